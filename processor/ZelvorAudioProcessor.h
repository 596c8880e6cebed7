#pragma once

#include "engine/Zelvor.h"
#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's audio processor: declares the buses, owns the reverb engine
    and answers the host's fixed questions.
*/
class ZelvorAudioProcessor : public juce::AudioProcessor
{
public:
    ZelvorAudioProcessor();
    ~ZelvorAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState& getParameterTree() { return *engine.parameterHandler->parameterTree; }
    Service::PresetManager& getPresetManager() { return *presetManager; }

    Zelvor<float> engine;

private:
    std::unique_ptr<Service::PresetManager> presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelvorAudioProcessor)
};
