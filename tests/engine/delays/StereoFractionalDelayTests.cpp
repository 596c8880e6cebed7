/*
 * Compares StereoFractionalDelay, which carries two channels in SamplePair frames, with two
 * FractionalDelay<float> given the same settings. For one and two input channels, noise is fed in
 * uneven blocks of up to 300 samples, and the delay changes every seventh block from a list of
 * steps. Some blocks glide the delay after each sample, both are cleared at block 150, and both
 * rings shrink to 10 at block 200. After every setDelay the delay time, capacity and storage size
 * must match, and every output sample must be equal.
 */
#include "../DifferentialSupport.h"
#include "support/SingleChannelDelays.h"
#include "engine/delays/StereoFractionalDelay.h"

#include <gtest/gtest.h>

#include <array>

using namespace DifferentialSupport;

// Delays across the clamp, the growth of the ring, the borrowed sample and no
// interpolation at all, set between blocks (which run in one call) and per
// sample (a glide); a clear, and a ring made smaller than the delay in force.
TEST (StereoFractionalDelay, BehavesAsTwoFractionalDelaysSetAlike)
{
    constexpr int length = 40000, allocated = 100;
    // The steps go below zero, land on whole and fractional values, cross the capacity of 100 so
    // the ring grows, and go far beyond it so the delay is clamped.
    const float steps[] = { 20.0f, 0.3f, -0.4f, 2.5f, 3.7f, 50.61f, 101.0f, 102.5f, 104.0f, 5000.0f, 7.0f, 0.0f, 1.0f, 99.9f };

    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << channels << " channel(s)");

        std::array<FractionalDelay<float>, 2> reference;
        StereoFractionalDelay ours;

        for (auto& delay : reference)
            delay.line->allocate (allocated);
        ours.allocate (allocated);

        const auto input = decayingNoise (channels, length, 9);
        juce::AudioBuffer<float> expected (2, length), actual (2, length);
        expected.clear();
        actual.clear();

        const auto frame = [&input, channels] (size_t i)
        {
            const auto sample = static_cast<int> (i);
            // With one input channel, the right side of the frame is fed 0 and its output is not
            // kept.
            return SamplePair (input.getSample (0, sample), channels == 2 ? input.getSample (1, sample) : 0.0f);
        };

        const auto setDelay = [&] (float delay)
        {
            for (auto& line : reference)
                line.setDelay (delay);
            ours.setDelay (delay);

            ASSERT_EQ (ours.delayTime.samples, reference[0].delayTime.samples) << delay;
            ASSERT_EQ (ours.delayTime.fraction, reference[0].delayTime.fraction) << delay;
            ASSERT_EQ (ours.capacity, reference[0].line->capacity) << delay;
            // Two stored values per slot of the reference ring.
            ASSERT_EQ (ours.frames.size(), 2 * reference[0].line->buffer.size()) << delay;
        };

        size_t start = 0;
        int block = 0;

        for (const auto n : unevenLengths (length, 300, 21))
        {
            const auto count = static_cast<size_t> (n);

            const auto referenceSample = [&] (size_t i)
            {
                for (int channel = 0; channel < channels; ++channel)
                    expected.setSample (channel, static_cast<int> (i), reference[static_cast<size_t> (channel)].processSample (input.getSample (channel, static_cast<int> (i))));
            };

            // Blocks 30, 70, 110 and so on glide; the rest run as one process call.
            if (block % 40 == 30)
            {
                // A glide: a new delay after every sample.
                for (size_t i = start; i < start + count; ++i)
                {
                    referenceSample (i);
                    const auto output = ours.processSample (frame (i));
                    actual.setSample (0, static_cast<int> (i), output.left());
                    actual.setSample (1, static_cast<int> (i), channels == 2 ? output.right() : 0.0f);
                    // The delay moves 0.037 per sample from 10, wrapping every 1000 samples, so it
                    // stays between 10 and about 47.
                    setDelay (10.0f + static_cast<float> (i % 1000) * 0.037f);
                }
            }
            else
            {
                for (size_t i = start; i < start + count; ++i)
                    referenceSample (i);

                // process fetches input frame i through the first callback and hands output i to
                // the second. Both indices count from the block start.
                ours.process (
                    count,
                    [&frame, start] (size_t i) { return frame (start + i); },
                    [&actual, channels, start] (SamplePair output, size_t i)
                    {
                        actual.setSample (0, static_cast<int> (start + i), output.left());
                        actual.setSample (1, static_cast<int> (start + i), channels == 2 ? output.right() : 0.0f);
                    });
            }

            start += count;
            ++block;

            if (block == 150)
            {
                for (auto& line : reference)
                    line.clear();
                ours.clear();
            }

            if (block == 200)
            {
                // The new capacity of 10 is smaller than the delay in force, so the clamp and
                // sizing run on a ring made too short.
                for (auto& line : reference)
                    line.line->allocate (10);
                ours.allocate (10);
            }
            else if (block % 7 == 0)
            {
                // Every seventh block picks the next step, cycling through the list; block 7 takes
                // 0.3.
                setDelay (steps[(block / 7) % std::size (steps)]);
            }
        }

        EXPECT_EQ (differingSamples (expected, actual), 0);
    }
}
