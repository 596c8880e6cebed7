/*
 * Checks that EnvelopeFollower gives, bit for bit, the same output as JUCE's BallisticsFilter in
 * peak mode, at each rate in sampleRates and for one and two channels. Both process the same
 * decaying noise in blocks of uneven length. On some blocks both first get the same new attack and
 * release times. The reference works in place, one sample at a time, while ours runs each block
 * through a pass object that is started before the block and finished after it.
 */
#include "../DifferentialSupport.h"
#include "engine/filters/EnvelopeFollower.h"

#include <gtest/gtest.h>

using namespace DifferentialSupport;

TEST (EnvelopeFollower, ComputesWhatJucesPeakBallisticsFilterComputesBitForBit)
{
    constexpr int length = 48000;

    for (const auto sampleRate : sampleRates)
    {
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << channels << " channel(s)");
            // The fixed seed makes the drawn times the same on every run, so a failure repeats.
            std::mt19937 random (6);
            std::uniform_real_distribution<float> milliseconds (0.0f, 1500.0f);

            juce::dsp::BallisticsFilter<float> reference;
            reference.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
            EnvelopeFollower ours;
            reference.prepare ({ sampleRate, 512, static_cast<juce::uint32> (channels) });
            ours.prepare (sampleRate);

            auto expected = decayingNoise (channels, length, 7);
            auto actual = expected;
            size_t start = 0;
            int call = 0;

            for (const auto n : unevenLengths (length, 512, 8))
            {
                // The test runs on the old value of call, so times change on blocks 2, 7, 12 and
                // so on; call % 3 then sees the incremented value. For example, block 2 makes call
                // 3 and gets the 0.0005 ms attack, while block 7 makes call 8 and draws one.
                if (call++ % 5 == 2)
                {
                    // Times below a microsecond make JUCE's coefficient 0.
                    const auto attack = call % 3 == 0 ? 0.0005f : milliseconds (random);
                    const auto release = milliseconds (random);
                    reference.setAttackTime (attack);
                    reference.setReleaseTime (release);
                    ours.setAttackTime (attack);
                    ours.setReleaseTime (release);
                }

                for (int channel = 0; channel < channels; ++channel)
                    for (size_t i = start; i < start + static_cast<size_t> (n); ++i)
                        expected.setSample (channel, static_cast<int> (i), reference.processSample (channel, expected.getSample (channel, static_cast<int> (i))));

                auto pass = ours.startPass();
                forEachFrame (juce::dsp::AudioBlock<float> (actual).getSubBlock (start, static_cast<size_t> (n)),
                              [&pass] (SamplePair x) { return pass.processSample (x); });
                // Each pass is finished before the next block, so any time change on that block
                // reaches ours between passes, as it reaches the reference between samples.
                ours.finishPass (pass);
                start += static_cast<size_t> (n);
            }

            EXPECT_EQ (differingSamples (expected, actual), 0);
        }
    }
}
