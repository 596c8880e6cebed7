/*
 * Checks the Ducker's gain computation three ways: against the compressor gain formula on a
 * constant key, for independence of its two channels and clearing by reset, and sample for sample
 * against juce::dsp::Compressor under changing settings and uneven call lengths. The Ducker is
 * driven in passes: startPass gives an object whose processSample takes a key pair and returns a
 * gain pair, and finishPass hands that state back so the next pass resumes from it. Both
 * processors receive settings through the same four setters in apply.
 */
#include "DifferentialSupport.h"
#include "engine/Ducker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace DifferentialSupport;

struct Settings { float thresholdDb, ratio, attackMs, releaseMs; };

template <typename Processor>
void apply (Processor& processor, const Settings& s)
{
    processor.setThreshold (s.thresholdDb);
    processor.setRatio (s.ratio);
    processor.setAttack (s.attackMs);
    processor.setRelease (s.releaseMs);
}

// Maps two uniform draws onto settings: amount moves the threshold from -80 dB towards 0 dB and
// the ratio from 1 towards 20, and x lies in (0.1, 1], so attack stays within about 20 to 200 ms
// and release within 120 to 1200 ms. For example, amount 0.5 and speed 0.5 give -40 dB, ratio
// 10.5, x 0.55, 110 ms and 660 ms.
Settings randomSettings (std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto amount = unit (random), speed = unit (random);
    const auto x = (1.0f - speed) * 0.9f + 0.1f;
    return { (1.0f - amount) * -80.0f, 1.0f + 19.0f * amount, 200.0f * x, 1200.0f * x };
}
} // namespace

TEST (Ducker, FollowsTheCompressorGainLawOnASteadyKey)
{
    struct Case { float thresholdDb, ratio, key, gain; };
    // Above threshold T the expected gain is (key / T)^(1/ratio - 1), and at or below it the gain
    // stays 1. For example, key 2 over 0 dB at ratio 20 gives 2^-0.95, about 0.52.
    const Case cases[] = {
        { 0.0f, 20.0f, 0.5f, 1.0f },
        { 0.0f, 20.0f, 1.0f, 1.0f },
        { 0.0f, 20.0f, 2.0f, std::pow (2.0f, 1.0f / 20.0f - 1.0f) },
        { -72.0f, 2.9f, 0.001f, std::pow (0.001f / juce::Decibels::decibelsToGain (-72.0f), 1.0f / 2.9f - 1.0f) },
        { -72.0f, 2.9f, 0.0001f, 1.0f },
    };

    for (const auto& c : cases)
    {
        Ducker ducker;
        ducker.prepare ({ 48000.0, 512, 1 });
        apply (ducker, { c.thresholdDb, c.ratio, 20.0f, 120.0f });

        auto pass = ducker.startPass();
        auto gain = 0.0f;
        // One second at 48 kHz lets the 20 ms attack settle, and only the last gain is compared.
        for (int i = 0; i < 48000; ++i)
            gain = pass.processSample (SamplePair (c.key, 0.0f)).left();

        EXPECT_NEAR (gain, c.gain, 1e-4f) << c.thresholdDb << " dB, key " << c.key;
    }
}

TEST (Ducker, ChannelsFollowTheirOwnKeysAndResetClearsThem)
{
    Ducker ducker;
    ducker.prepare ({ 48000.0, 512, 2 });
    ducker.setThreshold (-40.0f);
    ducker.setRatio (20.0f);

    auto pass = ducker.startPass();
    for (int i = 0; i < 4800; ++i)
        pass.processSample (SamplePair (1.0f, 0.0f));
    // finishPass stores the envelope so the next pass starts ducked. The left key of 1 against -40
    // dB at ratio 20 tends to 100^-0.95, about 0.013, which is under the 0.02 bound, while the
    // silent right key leaves its gain at 1.
    ducker.finishPass (pass);

    pass = ducker.startPass();
    const auto gains = pass.processSample (SamplePair (1.0f, 0.0f));
    EXPECT_LT (gains.left(), 0.02f);
    EXPECT_FLOAT_EQ (gains.right(), 1.0f);

    // After reset a zero key must give exactly 1, so the envelope from the earlier key is gone.
    ducker.reset();
    EXPECT_FLOAT_EQ (ducker.startPass().processSample (SamplePair (0.0f, 0.0f)).left(), 1.0f);
}

// The compressor returns gain × input; fed the key, it shows the gain law and
// the envelope follower bit for bit.
TEST (Ducker, ComputesTheGainsOfJucesCompressorBitForBit)
{
    constexpr int length = 48000;

    for (const auto sampleRate : sampleRates)
    {
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << channels << " channel(s)");
            std::mt19937 random (3);

            juce::dsp::Compressor<float> reference;
            Ducker ducker;
            // Both processors get their settings before prepare, so preparation starts from
            // identical parameters.
            const auto first = Settings { -30.0f, 8.0f, 40.0f, 300.0f };
            apply (reference, first);
            apply (ducker, first);
            reference.prepare ({ sampleRate, 512, static_cast<juce::uint32> (channels) });
            ducker.prepare ({ sampleRate, 512, static_cast<juce::uint32> (channels) });

            auto key = decayingNoise (channels, length, 4);
            auto expected = key;
            auto actual = key;
            size_t start = 0;
            int call = 0;

            for (const auto n : unevenLengths (length, 512, 5))
            {
                // Settings change on calls 2, 7, 12 and so on, in the middle of the stream.
                if (call++ % 5 == 2)
                {
                    const auto settings = randomSettings (random);
                    apply (reference, settings);
                    apply (ducker, settings);
                }

                // The reference runs channel by channel over this call's sample range, and its
                // per-channel state keeps the channels apart.
                for (int channel = 0; channel < channels; ++channel)
                    for (size_t i = start; i < start + static_cast<size_t> (n); ++i)
                        expected.setSample (channel, static_cast<int> (i), reference.processSample (channel, expected.getSample (channel, static_cast<int> (i))));

                // Each call is its own pass closed by finishPass, so the envelope must carry
                // across passes exactly as the compressor's carries across samples.
                auto pass = ducker.startPass();
                forEachFrame (juce::dsp::AudioBlock<float> (actual).getSubBlock (start, static_cast<size_t> (n)),
                              [&pass] (SamplePair x) { return pass.processSample (x) * x; });
                ducker.finishPass (pass);
                start += static_cast<size_t> (n);
            }

            EXPECT_EQ (differingSamples (expected, actual), 0);
        }
    }
}
