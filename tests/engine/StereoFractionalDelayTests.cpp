/*
 * Differential test: a StereoFractionalDelay must give the same bits as two FractionalDelay
 * objects set alike, for one and two channels. Each sample is processed before any new delay is
 * set, so a change takes effect from the next sample. After each setting, delay time, capacity and
 * storage size are checked against the reference.
 */
#include "DifferentialSupport.h"
#include "engine/FractionalDelay.h"
#include "engine/FractionalDelayLine.h"
#include "engine/StereoFractionalDelay.h"

#include <gtest/gtest.h>

#include <array>

using namespace DifferentialSupport;

// Delays across the clamp, the growth of the ring and the borrowed sample,
// set between samples and per sample (a glide), with a clear in between.
TEST (StereoFractionalDelay, BehavesAsTwoFractionalDelaysSetAlike)
{
    constexpr int length = 20000, allocated = 100;

    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << channels << " channel(s)");

        std::array<FractionalDelay<float>, 2> reference;
        StereoFractionalDelay ours;

        for (auto& delay : reference)
            delay.line->allocate (allocated);
        ours.allocate (allocated);

        // The steps include a negative delay, values just past the 100 allocated samples and one
        // far past it.
        const float steps[] = { 20.0f, 0.3f, -0.4f, 2.5f, 3.7f, 50.61f, 101.0f, 102.5f, 104.0f, 5000.0f, 7.0f, 0.0f };
        const auto input = decayingNoise (channels, length, 9);
        int differing = 0;

        for (int i = 0; i < length; ++i)
        {
            // -1 means no change this sample; the check below accepts anything from -0.5 up, so
            // the -0.4 step is applied.
            float delay = -1.0f;

            // Every 1000 samples the next step applies. Between 12000 and 14000 the delay glides
            // from 10 by 0.037 per sample.
            if (i % 1000 == 0)
                delay = steps[(i / 1000) % std::size (steps)];
            else if (i > 12000 && i < 14000)
                delay = 10.0f + static_cast<float> (i - 12000) * 0.037f;

            // Both sides clear at sample 15000.
            if (i == 15000)
            {
                for (auto& line : reference)
                    line.clear();
                ours.clear();
            }

            const auto left = input.getSample (0, i);
            // In mono the right sample reads channel 0, but it is compared as 0.
            const auto right = input.getSample (channels - 1, i);
            const auto pair = ours.processSample (channels == 2 ? SamplePair (left, right) : SamplePair (left, 0.0f));
            const float expected[] = { reference[0].processSample (left), channels == 2 ? reference[1].processSample (right) : 0.0f };
            const float actual[] = { pair.left(), channels == 2 ? pair.right() : 0.0f };

            if (std::memcmp (expected, actual, sizeof (expected)) != 0)
                ++differing;

            if (delay >= -0.5f)
            {
                for (auto& line : reference)
                    line.setDelay (delay);
                ours.setDelay (delay);

                ASSERT_EQ (ours.delayTime.samples, reference[0].delayTime.samples) << delay;
                ASSERT_EQ (ours.delayTime.fraction, reference[0].delayTime.fraction) << delay;
                ASSERT_EQ (ours.capacity, reference[0].line->capacity) << delay;
                // Our storage is twice the size of one reference line's buffer.
                ASSERT_EQ (ours.frames.size(), 2 * reference[0].line->buffer.size()) << delay;
            }
        }

        EXPECT_EQ (differing, 0);
    }
}
