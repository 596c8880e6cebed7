/*
 * Runs an impulse through the hosted plug-in at each combination of sample rate, channel count and
 * block length listed at the bottom. It checks that the output stays finite, carries energy in a
 * tail and has less energy late than early. Each case instantiates a plug-in, sets matching mono
 * or stereo input and output buses, prepares it, processes two seconds of blocks and releases it.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct AudioCase
{
    double sampleRate;
    int channels;
    int blockLength;
};

// Names each case for the test output; for example, {44100.0, 2, 512} becomes 44100Hz_2ch_512.
std::string describe (const ::testing::TestParamInfo<AudioCase>& info)
{
    return std::to_string (static_cast<int> (info.param.sampleRate)) + "Hz_" + std::to_string (info.param.channels)
         + "ch_" + std::to_string (info.param.blockLength);
}

class HostAudio : public ::testing::TestWithParam<AudioCase>
{
};
} // namespace

TEST_P (HostAudio, ImpulseGivesAFiniteDecayingTail)
{
    const auto [sampleRate, channels, blockLength] = GetParam();

    auto plugin = PluginHost::instantiate (sampleRate, blockLength);
    ASSERT_NE (plugin, nullptr);

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (plugin->setBusesLayout (layout));

    plugin->prepareToPlay (sampleRate, blockLength);

    // Half a second for the impulse and its tail, then the rest of two seconds.
    const auto total = static_cast<int> (2.0 * sampleRate);
    juce::AudioBuffer<float> buffer (channels, blockLength);
    juce::MidiBuffer midi;
    double early = 0.0, late = 0.0;

    // The last block may run past two seconds. At 44100 Hz with 512-sample blocks, 88200 samples
    // take 173 blocks, 88576 samples in all, and the extra samples count as late.
    for (int start = 0; start < total; start += blockLength)
    {
        buffer.clear();
        // Only the first sample of the first block carries the impulse, in every channel; every
        // later block is silent input.
        if (start == 0)
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, 0, 1.0f);

        plugin->processBlock (buffer, midi);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockLength; ++i)
            {
                const auto sample = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (sample)) << "at " << start + i;
                const auto time = (start + i) / sampleRate;
                // Samples in the first 0.05 s, and those between 0.5 s and 1.5 s, fall into
                // neither sum.
                if (time > 0.05 && time < 0.5)
                    early += sample * sample;
                else if (time > 1.5)
                    late += sample * sample;
            }
    }

    plugin->releaseResources();

    EXPECT_GT (early, 1e-4) << "no reverb tail";
    EXPECT_LT (late, early) << "the tail does not decay";
}

INSTANTIATE_TEST_SUITE_P (RatesLayoutsAndBlocks,
                          HostAudio,
                          ::testing::Values (AudioCase { 44100.0, 2, 1 },
                                             AudioCase { 44100.0, 1, 64 },
                                             AudioCase { 44100.0, 2, 512 },
                                             AudioCase { 48000.0, 2, 64 },
                                             AudioCase { 48000.0, 1, 512 },
                                             AudioCase { 48000.0, 2, 4096 },
                                             AudioCase { 96000.0, 1, 1 },
                                             AudioCase { 96000.0, 2, 512 },
                                             AudioCase { 96000.0, 1, 4096 }),
                          describe);
