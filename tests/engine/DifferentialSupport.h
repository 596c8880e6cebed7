#pragma once

#include "engine/convolution/ImpulseResponseLoader.h"
#include "engine/simd/SamplePair.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

/** Helpers for tests that run one of JUCE's processors and our two-channel
    replacement on the same input and compare the outputs bit for bit.
*/
namespace DifferentialSupport
{
/** The embedded plate response trimmed to length samples as the Plate trims it (0: the whole response). */
inline juce::AudioBuffer<float> plateResponse (int length)
{
    ImpulseResponseLoader loader;
    loader.load();

    if (length > 0)
        loader.makeTrimmedCopy (length);

    return loader.getActiveResponse();
}

/** Runs one of our two-channel processors on a block of one or two channels. */
template <typename Processor>
void processOneOrTwo (Processor& processor, const juce::dsp::AudioBlock<float>& block, std::size_t count)
{
    float* channels[] = { block.getChannelPointer (0), block.getChannelPointer (block.getNumChannels() - 1) };

    if (block.getNumChannels() == 2)
        processor.template process<2> (channels, count);
    else
        processor.template process<1> (channels, count);
}

inline const double sampleRates[] = { 44100.0, 48000.0, 96000.0 };

/** Noise at full scale, then decaying through the range in which JUCE's
    filters snap their states to zero (|x| <= 1e-8) into silence, then a
    burst and silence again.
*/
inline juce::AudioBuffer<float> decayingNoise (int channels, int length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer (channels, length);

    for (int channel = 0; channel < channels; ++channel)
    {
        for (int i = 0; i < length; ++i)
        {
            const auto position = static_cast<float> (i) / static_cast<float> (length);
            auto level = 0.0f;

            if (position < 0.2f)
                level = 0.8f;
            else if (position < 0.6f)
                level = 0.8f * std::pow (10.0f, -14.0f * (position - 0.2f) / 0.4f);
            else if (position > 0.75f && position < 0.78f)
                level = 0.5f;

            buffer.setSample (channel, i, level * noise (random));
        }
    }

    return buffer;
}

/** Call lengths that add up to total: single samples, odd sizes and the maximum. */
inline std::vector<int> unevenLengths (int total, int maximum, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_int_distribution<int> length (1, maximum);
    const int fixed[] = { 1, 1, maximum, 3, maximum - 1, 17 };
    std::vector<int> lengths;

    for (int done = 0, k = 0; done < total; ++k)
    {
        const auto next = std::min (total - done, k < 6 ? std::max (1, fixed[k]) : length (random));
        lengths.push_back (next);
        done += next;
    }

    return lengths;
}

/** The number of samples whose bit patterns differ (the buffers have the same shape). */
inline int differingSamples (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual)
{
    int differing = 0;

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            if (std::memcmp (expected.getReadPointer (channel) + i, actual.getReadPointer (channel) + i, sizeof (float)) != 0)
                ++differing;

    return differing;
}

/** Replaces each sample of a block of one or two channels by process (sample pair). */
template <typename Process>
void forEachFrame (const juce::dsp::AudioBlock<float>& block, Process&& process)
{
    float* channels[] = { block.getChannelPointer (0), block.getChannelPointer (block.getNumChannels() - 1) };

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        if (block.getNumChannels() == 2)
            SamplePair (process (SamplePair::loadFrame<2> (channels, i))).storeFrame<2> (channels, i);
        else
            SamplePair (process (SamplePair::loadFrame<1> (channels, i))).storeFrame<1> (channels, i);
    }
}
} // namespace DifferentialSupport
