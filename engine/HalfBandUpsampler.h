#pragma once

#include "engine/SamplePair.h"

#include <array>
#include <cstddef>
#include <vector>

/** Up-sampling by two of one or two channels at once.

    Computes exactly what juce::dsp::Oversampling<float> computes in
    processSamplesUp with one filterHalfBandPolyphaseIIR stage at maximum
    quality: the same coefficients from JUCE's half-band polyphase allpass
    design, two cascades of first-order allpass sections that give the even
    and the odd output samples, the same operations in the same order, and the
    states snapped to zero at the end of each call.
*/
class HalfBandUpsampler
{
public:
    HalfBandUpsampler();

    /** Readies calls of up to maximumInputSamples samples per channel, and resets. */
    void prepare (std::size_t maximumInputSamples);

    void reset() noexcept;

    /** Up-samples the first numInputSamples of each channel in place: they
        become the channel's first 2 * numInputSamples samples.
    */
    template <std::size_t numChannels>
    void process (float* const* channels, std::size_t numInputSamples) noexcept
    {
        jassert (numInputSamples <= input.size());

        for (std::size_t i = 0; i < numInputSamples; ++i)
            input[i] = SamplePair::loadFrame<numChannels> (channels, i);

        auto s = states;

        for (std::size_t i = 0; i < numInputSamples; ++i)
        {
            auto even = input[i];

            for (std::size_t n = 0; n < directStages; ++n)
            {
                const auto output = alphas[n] * even + s[n];
                s[n] = even - alphas[n] * output;
                even = output;
            }

            auto odd = input[i];

            for (std::size_t n = directStages; n < numStages; ++n)
            {
                const auto output = alphas[n] * odd + s[n];
                s[n] = odd - alphas[n] * output;
                odd = output;
            }

            even.template storeFrame<numChannels> (channels, 2 * i);
            odd.template storeFrame<numChannels> (channels, 2 * i + 1);
        }

        for (std::size_t n = 0; n < numStages; ++n)
        {
            s[n].snapToZero();
            states[n] = s[n];
        }
    }

    /** The stages of JUCE's design for the first 2x stage at maximum quality:
        the even output's cascade first, then the odd output's.
    */
    static constexpr std::size_t numStages = 7, directStages = numStages - numStages / 2;

private:
    std::array<SamplePair, numStages> alphas, states;
    std::vector<SamplePair> input;
};
