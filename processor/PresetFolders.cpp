#include "processor/PresetFolders.h"

namespace Service
{
// Defined together, in this order, so that each one is built from the one before.
const juce::File makerDirectory = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                      .getChildFile ("Vantrel Effects");
const juce::File defaultDirectory = makerDirectory.getChildFile ("Zelvor Plate").getChildFile ("Presets");
const juce::String presetFileExtension = "zelpreset";
const juce::String presetNameProperty = "presetName";
} // namespace Service
