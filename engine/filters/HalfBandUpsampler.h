#pragma once

#include "engine/simd/SampleQuad.h"

#include <array>
#include <cstddef>
#include <vector>

/** Up-sampling by two of one or two channels at once.

    Computes exactly what juce::dsp::Oversampling<float> computes in
    processSamplesUp with one filterHalfBandPolyphaseIIR stage at maximum
    quality: the same coefficients from JUCE's half-band polyphase allpass
    design, two cascades of first-order allpass sections that give the even
    and the odd output samples, the same operations in the same order, and the
    states snapped to zero at the end of each call. The two cascades run side
    by side in one register.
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

        // The even cascade's first three stages beside the odd cascade's three, then its fourth alone.
        std::array<SampleQuad, numStages - directStages> pairedAlphas, paired;

        for (std::size_t n = 0; n < paired.size(); ++n)
        {
            pairedAlphas[n] = SampleQuad (alphas[n], alphas[directStages + n]);
            paired[n] = SampleQuad (states[n], states[directStages + n]);
        }

        const auto lastAlpha = alphas[directStages - 1];
        auto last = states[directStages - 1];

        for (std::size_t i = 0; i < numInputSamples; ++i)
        {
            SampleQuad x (input[i], input[i]);

            for (std::size_t n = 0; n < paired.size(); ++n)
                x = allpass (pairedAlphas[n], x, paired[n]);

            allpass (lastAlpha, x.low(), last).template storeFrame<numChannels> (channels, 2 * i);
            x.high().template storeFrame<numChannels> (channels, 2 * i + 1);
        }

        for (std::size_t n = 0; n < paired.size(); ++n)
        {
            states[n] = paired[n].low();
            states[directStages + n] = paired[n].high();
        }

        states[directStages - 1] = last;

        for (auto& state : states)
            state.snapToZero();
    }

    /** The stages of JUCE's design for the first 2x stage at maximum quality:
        the even output's cascade first, then the odd output's.
    */
    static constexpr std::size_t numStages = 7, directStages = numStages - numStages / 2;
    static_assert (directStages == numStages - directStages + 1, "the even cascade has one stage more");

private:
    /** One first-order allpass stage of the polyphase form. */
    template <typename Lanes>
    static Lanes allpass (Lanes alpha, Lanes x, Lanes& state) noexcept
    {
        const auto output = alpha * x + state;
        state = x - alpha * output;
        return output;
    }

    std::array<SamplePair, numStages> alphas, states;
    std::vector<SamplePair> input;
};
