/*
 * Prepares an impulse response in two stages. load selects the channels and optionally trims
 * silence, then stores the result in a Loaded together with the rate and the normalise choice.
 * forRate derives the samples for one processing rate from a Loaded: it resamples, then either
 * normalises or scales by the rate ratio. The helpers take the caller's response only by const
 * reference and build new buffers from it. forRate can be called again for each new processing
 * rate without loading again.
 */
#include "engine/convolution/ImpulseResponsePreparation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace ImpulseResponsePreparation
{
namespace
{
// Copies the first channel, or the first two when stereo. A buffer with no channels or no samples
// becomes a one-sample unit impulse, so the later stages always get at least one sample.
juce::AudioBuffer<float> selectChannels (const juce::AudioBuffer<float>& response, bool stereo)
{
    const auto numChannels = std::min (response.getNumChannels(), stereo ? 2 : 1);
    const auto numSamples = response.getNumSamples();

    juce::AudioBuffer<float> result (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        result.copyFrom (channel, 0, response.getReadPointer (channel), numSamples);

    if (result.getNumSamples() == 0 || result.getNumChannels() == 0)
    {
        result.setSize (1, 1);
        result.setSample (0, 0, 1.0f);
    }

    return result;
}

/** Cuts what all channels have below -80 dB at the start and at the end; a
    response below it throughout becomes one zero sample per channel.
*/
juce::AudioBuffer<float> trimSilence (const juce::AudioBuffer<float>& response)
{
    const auto threshold = juce::Decibels::decibelsToGain (-80.0f);
    const auto numChannels = response.getNumChannels();
    const auto numSamples = response.getNumSamples();

    // Both start at numSamples and shrink to the shortest silent run over all channels, so a
    // sample audible in any channel is kept.
    std::ptrdiff_t silentStart = numSamples;
    std::ptrdiff_t silentEnd = numSamples;

    const auto isAudible = [threshold] (float sample) { return std::abs (sample) >= threshold; };

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* begin = response.getReadPointer (channel);
        const auto* end = begin + numSamples;
        // When a channel has no audible sample, find_if returns end and the distance is
        // numSamples, so that channel does not shorten the cut.
        silentStart = std::min (silentStart, std::distance (begin, std::find_if (begin, end, isAudible)));
        silentEnd = std::min (silentEnd, std::distance (std::make_reverse_iterator (end),
                                                        std::find_if (std::make_reverse_iterator (end), std::make_reverse_iterator (begin), isAudible)));
    }

    // Only when every channel is silent throughout.
    if (silentStart == numSamples)
    {
        juce::AudioBuffer<float> result (numChannels, 1);
        result.clear();
        return result;
    }

    // Example: 10 samples, channel 0 audible at 3 to 6, channel 1 at 2 to 5. silentStart is min
    // (3, 2) = 2 and silentEnd is min (3, 4) = 3, giving 5 samples, indices 2 to 6.
    juce::AudioBuffer<float> result (numChannels, std::max (1, numSamples - static_cast<int> (silentStart + silentEnd)));

    for (int channel = 0; channel < numChannels; ++channel)
        result.copyFrom (channel, 0, response.getReadPointer (channel, static_cast<int> (silentStart)), result.getNumSamples());

    return result;
}

/** Through JUCE's resampling source, which filters and interpolates. */
juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& response, double sourceRate, double targetRate)
{
    // Only the very same rate is left alone, as in JUCE's convolution.
    if (sourceRate == targetRate)
        return response;

    // Example: 48000 Hz to 96000 Hz gives a ratio of 0.5 and twice as many samples.
    const auto ratio = sourceRate / targetRate;

    // The memory source needs a non-const buffer, so it reads from this local copy.
    juce::AudioBuffer<float> source (response);
    juce::MemoryAudioSource memorySource (source, false);
    juce::ResamplingAudioSource resampler (&memorySource, false, response.getNumChannels());

    const auto length = juce::roundToInt (std::max (1.0, response.getNumSamples() / ratio));
    resampler.setResamplingRatio (ratio);
    // The block size is the whole output length, so the single getNextAudioBlock call below
    // renders the complete result.
    resampler.prepareToPlay (length, sourceRate);

    juce::AudioBuffer<float> result (response.getNumChannels(), length);
    resampler.getNextAudioBlock ({ &result, 0, result.getNumSamples() });
    return result;
}

/** Scales every channel by 0.125 / sqrt (the largest channel energy), summed
    in single precision; a near-silent response stays as it is.
*/
void normalise (juce::AudioBuffer<float>& response)
{
    const auto numSamples = response.getNumSamples();
    auto* const* channels = response.getArrayOfWritePointers();
    auto* const* const channelsEnd = channels + response.getNumChannels();

    // Each channel's energy is its sum of squares; only the largest is kept, so all channels share
    // one factor.
    const auto largestEnergy = std::accumulate (channels, channelsEnd, 0.0f, [numSamples] (float largest, const float* channel)
    {
        return std::max (largest, std::accumulate (channel, channel + numSamples, 0.0f, [] (float sum, float sample)
        {
            return sum + sample * sample;
        }));
    });

    // Example: a largest energy of 4 gives 0.125 / 2 = 0.0625. Below the threshold the factor is
    // 1, which avoids dividing by a near-zero root.
    const auto factor = largestEnergy < 1.0e-8f ? 1.0f : 0.125f / std::sqrt (largestEnergy);

    std::for_each (channels, channelsEnd, [factor, numSamples] (float* channel)
    {
        juce::FloatVectorOperations::multiply (channel, factor, numSamples);
    });
}
} // namespace

Loaded load (const juce::AudioBuffer<float>& response, double sampleRate, bool stereo, bool trim, bool normalise)
{
    auto selected = selectChannels (response, stereo);
    return { trim ? trimSilence (selected) : std::move (selected), sampleRate, normalise };
}

Loaded unitImpulse()
{
    juce::AudioBuffer<float> impulse (1, 1);
    impulse.setSample (0, 0, 1.0f);
    return { std::move (impulse), 44100.0, false };
}

// Without normalising, the gain is the source rate over the processing rate. Example: a 44100 Hz
// response at 88200 Hz becomes twice as long and is scaled by 0.5, keeping about the same sum of
// samples.
juce::AudioBuffer<float> forRate (const Loaded& loaded, double processingRate)
{
    auto result = resample (loaded.samples, loaded.sampleRate, processingRate);

    if (loaded.normalise)
        normalise (result);
    else
        result.applyGain (static_cast<float> (loaded.sampleRate / processingRate));

    return result;
}
} // namespace ImpulseResponsePreparation
