#pragma once

#include <juce_core/juce_core.h>

namespace Service
{
/** Folders and names fixed when the module is loaded. */

/** The maker's folder below the user's roaming application-data folder. */
extern const juce::File makerDirectory;

/** The presets folder: "User Presets" and "Factory Presets" live below it. */
extern const juce::File defaultDirectory;

/** Preset file extension, without the dot. */
extern const juce::String presetFileExtension;

/** The parameter tree property that holds the current preset's name. */
extern const juce::String presetNameProperty;
} // namespace Service
