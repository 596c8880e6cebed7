#pragma once

#include "engine/convolution/UniformConvolver.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

/** One prepared response applied to a mono or stereo block: channel i
    convolves with channel min (i, response channels - 1) of the response, so
    a mono response serves both channels. Built off the audio thread, then
    handed to it whole.
*/
class MultichannelConvolver
{
public:
    static constexpr size_t maxChannels = 2;

    /** Allocates; response has one or two channels. */
    explicit MultichannelConvolver (const juce::AudioBuffer<float>& response);

    /** Convolves the first min (input, output) samples of each of the 1 or 2 channels. */
    void process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output) noexcept;

    void reset() noexcept;

    /** Samples of the response, at the processing rate. */
    int getResponseLength() const noexcept { return responseLength; }

private:
    std::array<UniformConvolver, maxChannels> channels;
    int responseLength;
};
