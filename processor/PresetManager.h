#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace Service
{
/** Preset names in listing order (user presets first, then factory presets),
    with the category of each name: "User Presets" or the factory category
    folder's name.
*/
struct PresetList
{
    juce::StringArray names;
    std::map<juce::String, juce::String> categories;
};

/** Saves, deletes, lists and loads preset files, and keeps the current
    preset's name in the parameter tree's "presetName" property.

    The presets folder holds "User Presets" with one file per user preset and
    "Factory Presets" with one folder per factory category. Every operation
    runs on the message thread.
*/
class PresetManager : public juce::ValueTree::Listener
{
public:
    /** Works on the given parameter tree and presets folder (the processor
        passes `defaultDirectory`). Prints the folder and creates it when it is
        missing.
    */
    PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& presetsFolder);
    ~PresetManager() override;

    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** Writes the current tree as a user preset under the given name, replacing
        a preset of that name, and makes the name current once the file is written.
    */
    void savePreset (const juce::String& name);

    /** Deletes a user preset's file; the current name becomes empty when it was deleted. */
    void deletePreset (const juce::String& name);

    /** Replaces the tree with a listed preset's file and makes the name current. */
    void loadPreset (const juce::String& name);

    PresetList getUserPresets() const;
    PresetList getFactoryPresets() const;
    PresetList getAllPresets() const;

    juce::String getCurrentPreset() const;

private:
    bool isUsableName (const juce::String& name) const;
    juce::File getUserPresetsFolder() const;
    juce::File getFactoryPresetsFolder() const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::File presetsFolder;
    juce::Value currentPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace Service
