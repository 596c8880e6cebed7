/*
 * Checks that StereoIirFilter of order one and two computes the same samples, bit for bit, as
 * JUCE's IIR filter wrapped in ProcessorDuplicator, at each rate in sampleRates and for one and
 * two channels. randomDesign draws a first-order low or high pass, or a low or high shelf.
 * differingSamplesFor runs both filters over uneven blocks of decaying noise, swapping in new
 * coefficients and resetting both at fixed block counts. It then returns the number of samples
 * whose bits differ.
 */
#include "../DifferentialSupport.h"
#include "engine/filters/StereoIirFilter.h"

#include <gtest/gtest.h>

namespace
{
using namespace DifferentialSupport;
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Reference = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, Coefficients>;

template <int order>
Coefficients::Ptr randomDesign (double sampleRate, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // The corner lies between 20 Hz and 20 Hz plus 0.45 of the rate, so up to 21620 Hz at 48 kHz,
    // below Nyquist.
    const auto frequency = 20.0f + unit (random) * static_cast<float> (sampleRate) * 0.45f;

    if constexpr (order == 1)
        return unit (random) < 0.5f ? Coefficients::makeFirstOrderLowPass (sampleRate, frequency)
                                    : Coefficients::makeFirstOrderHighPass (sampleRate, frequency);
    else
        return unit (random) < 0.5f ? Coefficients::makeLowShelf (sampleRate, frequency, 0.4f + unit (random), 0.25f + 3.0f * unit (random))
                                    : Coefficients::makeHighShelf (sampleRate, frequency, 0.4f + unit (random), 0.25f + 3.0f * unit (random));
}

// Runs JUCE's duplicated filter and ours on one input, with new coefficients
// and resets between calls, and counts the samples whose bits differ.
template <int order>
int differingSamplesFor (double sampleRate, int channels)
{
    constexpr int length = 48000, maximumBlock = 512;
    // Seeding with rate plus channel count gives each case its own designs, the same on every run.
    std::mt19937 random (static_cast<unsigned> (sampleRate) + static_cast<unsigned> (channels));

    StereoIirFilter<order> ours (randomDesign<order> (sampleRate, random));
    // The reference is built from ours.coefficients and so shares that coefficient object; writing
    // through the pointer below therefore changes both filters at once.
    Reference reference (ours.coefficients);
    const juce::dsp::ProcessSpec spec { sampleRate, maximumBlock, static_cast<juce::uint32> (channels) };
    reference.prepare (spec);
    ours.prepare (spec);

    auto expected = decayingNoise (channels, length, 1);
    auto actual = expected;
    size_t start = 0;
    int call = 0;

    for (const auto n : unevenLengths (length, maximumBlock, 2))
    {
        // New designs arrive on blocks 3, 10, 17 and so on, and resets on blocks 11, 34, 57 and so
        // on.
        if (call % 7 == 3)
            *ours.coefficients = *randomDesign<order> (sampleRate, random);

        if (call % 23 == 11)
        {
            reference.reset();
            ours.reset();
        }

        auto referenceBlock = juce::dsp::AudioBlock<float> (expected).getSubBlock (start, static_cast<size_t> (n));
        reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));

        // The pass is started and finished around each block, so a design swap or reset always
        // falls between passes.
        auto pass = ours.startPass();
        forEachFrame (juce::dsp::AudioBlock<float> (actual).getSubBlock (start, static_cast<size_t> (n)),
                      [&pass] (SamplePair x) { return pass.processSample (x); });
        ours.finishPass (pass);

        start += static_cast<size_t> (n);
        ++call;
    }

    return differingSamples (expected, actual);
}
} // namespace

TEST (StereoIirFilter, ComputesWhatJucesFiltersComputeBitForBit)
{
    for (const auto sampleRate : sampleRates)
    {
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << channels << " channel(s)");
            EXPECT_EQ (differingSamplesFor<1> (sampleRate, channels), 0) << "first order";
            EXPECT_EQ (differingSamplesFor<2> (sampleRate, channels), 0) << "second order";
        }
    }
}
