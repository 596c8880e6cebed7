/*
 * Declares the JUCE audio processor, which owns the reverb engine publicly as `engine` and a
 * preset manager through a unique pointer, and gives other code the engine's parameter tree. Meter
 * data moves one way. Per channel, the audio thread smooths the input and wet levels with linear
 * smoothers and stores dB values in atomic floats. The editor then reads those values through the
 * getters without a lock. Whether the input is stereo is also stored atomically, so a getter
 * reading channel 1 can tell whether a second channel exists.
 */
#pragma once

#include "engine/Zelvor.h"
#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

    /* Dereferences the engine's parameter handler with no check, so this is usable only once the
       engine has built its tree. */
    juce::AudioProcessorValueTreeState& getParameterTree() { return *engine.parameterHandler->parameterTree; }
    /* Dereferences the owned preset manager, so presetManager must already hold one. */
    Service::PresetManager& getPresetManager() { return *presetManager; }

    /** Meter values in dB for the editor; channel 1 reports channel 0 for a mono input, other channels 0. */
    float getInputLevel (int channel) const;
    float getWetLevel (int channel) const;
    float getDuckingGain (int channel) const;

    Zelvor<float> engine;

private:
    using LevelSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** A meter value written by the audio thread and read whole by the editor. */
    using MeterValue = std::atomic<float>;

    /* Static, so it uses only the array, channel and stereo flag it is passed; the stereo flag
       decides what channel 1 yields. */
    static float readMeter (const std::array<MeterValue, 2>& values, int channel, bool stereo);
    /* Takes the smoother, the atomic that receives the meter value, the new level and the block
       length in samples. */
    void updateLevelMeter (LevelSmoother& smoother, MeterValue& published, float level, int numSamples);

    /* Floor in dB for the level meters. */
    float meterFloorDb = -60.0f;
    LevelSmoother inputLevelLeft, inputLevelRight, wetLevelLeft, wetLevelRight;
    std::array<MeterValue, 2> inputLevelDb {};
    std::array<MeterValue, 2> wetLevelDb {};
    /* Ducking gain in dB per channel; unlike the input and wet levels it has no smoother among
       these fields. */
    std::array<MeterValue, 2> duckingGainDb {};
    std::unique_ptr<Service::PresetManager> presetManager;
    /* Starts true, so until something clears it, channel 1 reports its own value. */
    std::atomic<bool> inputIsStereo { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelvorAudioProcessor)
};
