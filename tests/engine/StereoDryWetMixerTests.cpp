/*
 * Differential test: the project's StereoDryWetMixer must match JUCE's DryWetMixer with the sin3dB
 * rule bit for bit, at every rate in sampleRates, for one and two channels. Both get the same
 * seeded dry and wet noise in uneven blocks. JUCE takes each dry block, then mixes the wet block
 * in place. Ours opens a pass per block and mixes each frame.
 */
#include "DifferentialSupport.h"
#include "engine/StereoDryWetMixer.h"

#include <gtest/gtest.h>

using namespace DifferentialSupport;

// New proportions between calls, some while the previous ramp still runs,
// out-of-range values and a reset.
TEST (StereoDryWetMixer, ComputesWhatJucesSineMixerComputesBitForBit)
{
    constexpr int length = 48000, maximumBlock = 512;
    const float proportions[] = { 0.3f, 0.3f, 1.0f, 0.0f, 0.77f, -0.5f, 1.5f, 0.5f };

    for (const auto sampleRate : sampleRates)
    {
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << channels << " channel(s)");

            juce::dsp::DryWetMixer<float> reference;
            reference.setMixingRule (juce::dsp::DryWetMixingRule::sin3dB);
            reference.prepare ({ sampleRate, maximumBlock, static_cast<juce::uint32> (channels) });
            StereoDryWetMixer ours;
            ours.prepare (sampleRate);

            const auto dry = decayingNoise (channels, length, 15);
            auto expected = decayingNoise (channels, length, 16);
            auto actual = expected;
            size_t start = 0;
            int call = 0;

            for (const auto n : unevenLengths (length, maximumBlock, 17))
            {
                const auto count = static_cast<size_t> (n);

                // Every ninth call, from call 4 on, sets the next proportion. JUCE gets it clamped
                // to 0..1 while ours gets the raw value, so -0.5 and 1.5 must be clamped inside
                // ours.
                if (call % 9 == 4)
                {
                    const auto proportion = proportions[(call / 9) % std::size (proportions)];
                    reference.setWetMixProportion (juce::jlimit (0.0f, 1.0f, proportion));
                    ours.setWetMixProportion (proportion);
                }

                // Both reset once, at call 150, partway through the stream.
                if (call++ == 150)
                {
                    reference.reset();
                    ours.reset();
                }

                const auto dryBlock = juce::dsp::AudioBlock<const float> (dry).getSubBlock (start, count);
                reference.pushDrySamples (dryBlock);
                reference.mixWetSamples (juce::dsp::AudioBlock<float> (expected).getSubBlock (start, count));

                auto pass = ours.startPass();
                const auto* dryChannels = dry.getArrayOfReadPointers();
                size_t i = start;
                forEachFrame (juce::dsp::AudioBlock<float> (actual).getSubBlock (start, count), [&] (SamplePair wet)
                {
                    // Loads frame i of the dry signal to pair with the wet frame at the same
                    // position.
                    const auto drySample = channels == 2 ? SamplePair::loadFrame<2> (dryChannels, i) : SamplePair::loadFrame<1> (dryChannels, i);
                    ++i;
                    return pass.mixSample (drySample, wet);
                });

                start += count;
            }

            // No sample may differ in any bit.
            EXPECT_EQ (differingSamples (expected, actual), 0);
        }
    }
}
