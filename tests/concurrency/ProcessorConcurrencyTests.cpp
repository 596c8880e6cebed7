#include "processor/PresetManager.h"
#include "processor/ZelvorAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** Runs a host's audio thread: noise blocks through the processor under its
    callback lock until stopped, checking that every output sample is finite.
*/
class AudioThread
{
public:
    explicit AudioThread (ZelvorAudioProcessor& processorToRun)
        : processor (processorToRun),
          thread ([this] { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        keepRunning.store (false);

        if (thread.joinable())
            thread.join();
    }

    /** Waits until the thread has processed count blocks; false if it has not
        within a minute (a sanitizer slows it, a stalled thread never gets there).
    */
    bool waitForBlocks (int count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);

        while (blocks.load() < count)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    int getBlocks() const { return blocks.load(); }
    bool allOutputWasFinite() const { return outputFinite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (1);

        while (keepRunning.load())
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int sample = 0; sample < blockSize; ++sample)
                    buffer.setSample (channel, sample, noise.nextFloat() * 0.5f - 0.25f);

            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int sample = 0; sample < blockSize; ++sample)
                    if (! std::isfinite (buffer.getSample (channel, sample)))
                        outputFinite.store (false);

            blocks.fetch_add (1);
        }
    }

    ZelvorAudioProcessor& processor;
    std::atomic<bool> keepRunning { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> outputFinite { true };
    std::thread thread;
};

/** Moves every parameter to pseudo-random positions and asks for its text, as
    a host's automation and display may do from a thread of their own, until stopped.
*/
class AutomationThread
{
public:
    explicit AutomationThread (ZelvorAudioProcessor& processor)
        : parameters (processor.getParameters()),
          thread ([this] { run(); })
    {
    }

    ~AutomationThread() { stop(); }

    void stop()
    {
        keepRunning.store (false);

        if (thread.joinable())
            thread.join();
    }

private:
    void run()
    {
        juce::Random random (2);

        while (keepRunning.load())
        {
            for (auto* parameter : parameters)
            {
                parameter->setValueNotifyingHost (random.nextFloat());
                texts += parameter->getCurrentValueAsText().length();
            }

            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    std::atomic<bool> keepRunning { true };
    int texts = 0;
    std::thread thread;
};

juce::MemoryBlock stateOf (ZelvorAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void setParameter (ZelvorAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The message thread saves and restores the state, saves and loads presets,
// reads the meters and the parameter texts, while the audio thread processes
// and another thread automates every parameter. Built with ThreadSanitizer,
// this finds data races between those threads; in every build, the output
// stays finite throughout.
TEST (ProcessorConcurrency, AudioKeepsRunningWhileTheMessageThreadWorksOnTheState)
{
    const juce::TemporaryFile scratch;
    const auto presetsFolder = scratch.getFile();
    ZelvorAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    ::testing::internal::CaptureStdout();
    Service::PresetManager presets (processor.getParameterTree(), presetsFolder);
    ::testing::internal::GetCapturedStdout();

    setParameter (processor, ParameterIds::size, 0.2f);
    presets.savePreset ("Small");
    setParameter (processor, ParameterIds::size, 0.9f);
    setParameter (processor, ParameterIds::decay, 0.8f);
    presets.savePreset ("Large");
    const auto savedState = stateOf (processor);

    AudioThread audio (processor);
    ASSERT_TRUE (audio.waitForBlocks (4)) << "the audio thread stalled";
    AutomationThread automation (processor);

    float meterSum = 0.0f;

    for (int round = 0; round < 200; ++round)
    {
        const auto state = stateOf (processor);
        processor.setStateInformation (round % 2 == 0 ? savedState.getData() : state.getData(),
                                       static_cast<int> (round % 2 == 0 ? savedState.getSize() : state.getSize()));

        presets.loadPreset (round % 3 == 0 ? "Small" : "Large");

        if (round % 10 == 0)
            presets.savePreset ("Round");

        for (int channel = 0; channel < 2; ++channel)
            meterSum += processor.getInputLevel (channel) + processor.getWetLevel (channel) + processor.getDuckingGain (channel);

        for (auto* parameter : processor.getParameters())
            EXPECT_FALSE (parameter->getCurrentValueAsText().isEmpty());

        const auto blocksBefore = audio.getBlocks();
        ASSERT_TRUE (audio.waitForBlocks (blocksBefore + 1)) << "the audio thread stalled in round " << round;
    }

    automation.stop();
    audio.stop();

    presetsFolder.deleteRecursively();

    EXPECT_TRUE (audio.allOutputWasFinite());
    EXPECT_TRUE (std::isfinite (meterSum));
    EXPECT_GE (audio.getBlocks(), 200);
}
} // namespace
