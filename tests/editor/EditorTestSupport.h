#pragma once

#include "editor/ZelvorAudioProcessorEditor.h"
#include "processor/PresetFolders.h"
#include "processor/PresetManager.h"
#include "processor/ZelvorAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

/** A presets folder below the temporary folder, removed again at the end,
    with helpers that write user and factory preset files.
*/
struct ScratchPresetFolder
{
    ScratchPresetFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zelvor-editor-presets", {}))
    {
        folder.createDirectory();
    }

    ~ScratchPresetFolder() { folder.deleteRecursively(); }

    juce::File userFile (const juce::String& name) const
    {
        return folder.getChildFile ("User Presets").getChildFile (name + "." + Service::presetFileExtension);
    }

    /** Writes the tree under the name, with the name as its preset name. */
    static void write (const juce::File& file, juce::AudioProcessorValueTreeState& tree, const juce::String& name)
    {
        auto state = tree.copyState();
        state.setProperty (Service::presetNameProperty, name, nullptr);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (state.createXml()->writeTo (file));
    }

    void writeUserPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& name) const
    {
        write (userFile (name), tree, name);
    }

    void writeFactoryPreset (juce::AudioProcessorValueTreeState& tree, const juce::String& category, const juce::String& name) const
    {
        write (folder.getChildFile ("Factory Presets").getChildFile (category).getChildFile (name + "." + Service::presetFileExtension), tree, name);
    }

    juce::File folder;
};

/** Every processor creates its presets folder below HOME, which the tests
    point at a scratch folder.
*/
inline void expectScratchHome()
{
    ASSERT_TRUE (Service::defaultDirectory.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
        << "Run the tests with HOME set to a scratch folder below the temporary folder";
}

/** A processor and a preset manager for its parameters on a scratch presets
    folder: what the editor and the preset bar are built on.
*/
class ProcessorWithPresetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        expectScratchHome();
        processor = std::make_unique<ZelvorAudioProcessor>();
        presetManager = std::make_unique<Service::PresetManager> (processor->getParameterTree(), presets.folder);
    }

    void TearDown() override
    {
        presetManager.reset();
        processor.reset();
    }

    /** A new editor on the processor and the scratch preset manager, at its default size. */
    std::unique_ptr<ZelvorAudioProcessorEditor> openEditor()
    {
        return std::make_unique<ZelvorAudioProcessorEditor> (*processor, tree(), *presetManager);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }

    float value (const juce::String& id) { return tree().getRawParameterValue (id)->load(); }

    ScratchPresetFolder presets;
    std::unique_ptr<ZelvorAudioProcessor> processor;
    std::unique_ptr<Service::PresetManager> presetManager;
};

/** The processor, its preset manager and an open editor. */
class EditorTest : public ProcessorWithPresetsTest
{
protected:
    void SetUp() override
    {
        ProcessorWithPresetsTest::SetUp();
        editor = openEditor();
    }

    void TearDown() override
    {
        editor.reset();
        ProcessorWithPresetsTest::TearDown();
    }

    std::unique_ptr<ZelvorAudioProcessorEditor> editor;
};

/** Whether an X display is there: moving the pointer needs one. */
inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}
