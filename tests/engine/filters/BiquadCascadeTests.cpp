/*
 * Checks that BiquadCascade gives bit-identical output to a JUCE ProcessorChain of four IIR
 * filters for each channel. For each sample rate and for one and two channels, random designs are
 * copied into both. Noise runs in uneven blocks, with extra blocks of 2, 3 and 1 samples.
 * Coefficients are redesigned every eleventh call and state is reset every thirty-seventh, and no
 * output sample may differ.
 */
#include "../DifferentialSupport.h"
#include "engine/filters/BiquadCascade.h"

#include <gtest/gtest.h>

namespace
{
using namespace DifferentialSupport;
using Filter = juce::dsp::IIR::Filter<float>;
using Chain = juce::dsp::ProcessorChain<Filter, Filter, Filter, Filter>;

// New coefficients for the cascade and, as copies, for each channel's chain:
// a Butterworth low-pass in four sections, or four unrelated sections.
void designRandomly (BiquadCascade& cascade, std::array<Chain, 2>& chains, double sampleRate, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto rate = static_cast<float> (sampleRate);
    // An order-8 Butterworth design gives four second-order sections, with the cutoff between 5%
    // and 45% of the rate.
    auto sections = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod (rate * (0.05f + 0.4f * unit (random)), rate, 8);

    // Half the time each section is replaced by an unrelated peak filter with a random frequency
    // up to 45% of the rate, a random Q and a random gain.
    if (unit (random) < 0.5f)
        for (int k = 0; k < sections.size(); ++k)
            sections.set (k, juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, 20.0f + unit (random) * rate * 0.45f,
                                                                                 0.3f + 2.0f * unit (random), 0.1f + 4.0f * unit (random)));

    // The coefficient values are assigned into existing coefficient objects, so the running filter
    // state is kept.
    for (size_t k = 0; k < BiquadCascade::numSections; ++k)
        *cascade.sections[k].coefficients = *sections[static_cast<int> (k)];

    for (auto& chain : chains)
    {
        *chain.get<0>().coefficients = *sections[0];
        *chain.get<1>().coefficients = *sections[1];
        *chain.get<2>().coefficients = *sections[2];
        *chain.get<3>().coefficients = *sections[3];
    }
}
} // namespace

// Blocks of one, two and three samples fill and drain the pipeline in the same steps.
TEST (BiquadCascade, ComputesWhatJucesFilterChainsComputeBitForBit)
{
    constexpr int length = 48000, maximumBlock = 512;

    for (const auto sampleRate : sampleRates)
    {
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << channels << " channel(s)");
            std::mt19937 random (18);

            BiquadCascade ours;
            std::array<Chain, 2> chains;
            designRandomly (ours, chains, sampleRate, random);

            for (auto& chain : chains)
                chain.prepare ({ sampleRate, maximumBlock, 1 });

            auto expected = decayingNoise (channels, length, 19);
            auto actual = expected;
            size_t start = 0;
            int call = 0;
            // Six samples are held back for the inserted blocks of 2, 3 and 1, which follow the
            // seventh block, so the total is still length.
            auto lengths = unevenLengths (length - 6, maximumBlock, 20);
            lengths.insert (lengths.begin() + 7, { 2, 3, 1 });

            for (const auto n : lengths)
            {
                const auto count = static_cast<size_t> (n);

                // A redesign happens without a reset, so both must apply new coefficients to the
                // running state the same way.
                if (call % 11 == 6)
                    designRandomly (ours, chains, sampleRate, random);

                // Resets fall on calls 20, 57, 94 and so on, apart from the redesign calls.
                if (call++ % 37 == 20)
                {
                    ours.reset();
                    for (auto& chain : chains)
                        chain.reset();
                }

                auto referenceBlock = juce::dsp::AudioBlock<float> (expected).getSubBlock (start, count);
                for (size_t channel = 0; channel < static_cast<size_t> (channels); ++channel)
                {
                    auto channelBlock = referenceBlock.getSingleChannelBlock (channel);
                    chains[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
                }

                DifferentialSupport::processOneOrTwo (ours, juce::dsp::AudioBlock<float> (actual).getSubBlock (start, count), count);

                start += count;
            }

            EXPECT_EQ (differingSamples (expected, actual), 0);
        }
    }
}
