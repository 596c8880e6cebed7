/*
 * Applies a one- or two-channel response to a block by giving each of two UniformConvolvers its
 * own response channel. The second reuses the first channel when the response is mono. The
 * constructor prepares both convolvers whatever width later blocks have, so process can handle one
 * or two channels without allocating. reset clears both histories and keeps the response.
 */
#include "engine/convolution/MultichannelConvolver.h"

#include <algorithm>

MultichannelConvolver::MultichannelConvolver (const juce::AudioBuffer<float>& response)
    : responseLength (response.getNumSamples())
{
    jassert (response.getNumChannels() >= 1 && response.getNumChannels() <= static_cast<int> (maxChannels));

    for (size_t i = 0; i < maxChannels; ++i)
        channels[i].prepare (response.getReadPointer (std::min (static_cast<int> (i), response.getNumChannels() - 1)),
                             static_cast<size_t> (responseLength));
}

void MultichannelConvolver::process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output) noexcept
{
    // Output channels past this count are filled by copying channel 0 below.
    const auto numChannels = std::min ({ input.getNumChannels(), output.getNumChannels(), maxChannels });
    const auto numSamples = std::min (input.getNumSamples(), output.getNumSamples());

    for (size_t channel = 0; channel < numChannels; ++channel)
        channels[channel].process (input.getChannelPointer (channel), output.getChannelPointer (channel), numSamples);

    // Output channels beyond the convolved ones copy the first, as JUCE's convolution does.
    for (auto channel = numChannels; channel < output.getNumChannels(); ++channel)
        output.getSingleChannelBlock (channel).copyFrom (output.getSingleChannelBlock (0));
}

void MultichannelConvolver::reset() noexcept
{
    for (auto& channel : channels)
        channel.reset();
}
