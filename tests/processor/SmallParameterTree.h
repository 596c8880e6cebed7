/*
 * Provides fixtures for preset tests: a minimal processor whose tree has the plug-in's shape, with
 * mix, decay and high-cut parameters and the preset-name and version properties set on its state,
 * and a uniquely named scratch folder that is deleted when it goes out of scope. Tests read and
 * write parameters in their real units through value and setValue.
 */
#pragma once

#include "processor/PresetFolders.h"
#include "support/NullProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <memory>

/** A bare processor holding a parameter tree of type "Parameters" with three
    parameters, laid out as the plug-in's tree: "presetName" then "version".
*/
class SmallParameterTree : public NullProcessor
{
public:
    SmallParameterTree()
        : tree (*this, nullptr, "Parameters", createLayout())
    {
        tree.state.setProperty (Service::presetNameProperty, "", nullptr);
        tree.state.setProperty ("version", "1.1.9", nullptr);
    }

    /* Reads the parameter's current value in its own units, not the 0 to 1 form the host sees. */
    float value (const juce::String& id) const { return tree.getRawParameterValue (id)->load(); }

    void setValue (const juce::String& id, float newValue)
    {
        auto* parameter = tree.getParameter (id);
        /* The host-facing setter takes a 0 to 1 value, so the real value goes through the
           parameter's range first; the host and listeners are told of the change. */
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    juce::AudioProcessorValueTreeState tree;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (ParameterIds::mix, 1), ParameterIds::mix,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f), 0.333f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (ParameterIds::decay, 1), ParameterIds::decay,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f), 0.5f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (ParameterIds::highCut, 1), ParameterIds::highCut,
                                                                 juce::NormalisableRange<float> (20.0f, 22000.0f, 10.0f), 10000.0f));
        return layout;
    }
};

/** A fresh folder below the test output folder, removed again at the end. */
struct ScratchFolder
{
    /* The random UUID keeps folders from different tests and runs apart; the folder is only named
       here, not created. */
    ScratchFolder()
        : folder (juce::File (ZELVOR_TEST_OUTPUT_DIR).getChildFile ("scratch").getChildFile (juce::Uuid().toString()))
    {
    }

    /* Deletes the folder together with everything a test wrote into it. */
    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};
