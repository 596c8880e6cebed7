/*
 * Tests the Delay and FractionalDelay wrappers over a line allocated to capacity 10. They cover
 * how DelayTime splits a float into floor and remainder, how setDelay clamps a request and grows
 * the line, and that Delay moves signal by whole samples only. They also cover that block
 * processing covers blockLength samples, that FractionalDelay reports the requested time while its
 * line borrows a sample, and that clear also resets interpolator state.
 */
#include "support/SingleChannelDelays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int allocated = 10; // ring of N = 12 samples
constexpr int ringSize = allocated + 2;
} // namespace

TEST (DelayTime, SplitsIntoFloorAndRemainder)
{
    EXPECT_EQ (DelayTime().samples, 0);
    EXPECT_EQ (DelayTime().fraction, 0.0f);

    // A negative value floors downward, so -0.4 becomes -1 + 0.6 and the fraction stays in [0, 1).
    for (const auto d : { 0.0f, 3.25f, 588.72f, -0.4f, -2.0f })
    {
        const DelayTime time (d);
        EXPECT_EQ (time.samples, static_cast<int> (std::floor (d)));
        EXPECT_EQ (time.fraction, d - static_cast<float> (time.samples));
        EXPECT_GE (time.fraction, 0.0f);
        EXPECT_LT (time.fraction, 1.0f);
    }
}

struct ClampCase
{
    float requested;
    int samples;
    float fraction;
    std::size_t ringSizeAfter;
};

class DelayClamp : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P (DelayClamp, LimitsOnlyBelowOneAndAboveTheRingSize)
{
    const auto& c = GetParam();
    Delay<float> delay;
    delay.line->allocate (allocated);
    delay.setDelay (c.requested);

    EXPECT_EQ (delay.delayTime.samples, c.samples);
    EXPECT_FLOAT_EQ (delay.delayTime.fraction, c.fraction);
    // The line receives the same clamped whole part that the wrapper reports.
    EXPECT_EQ (delay.line->delayTime.samples, c.samples);
    EXPECT_EQ (delay.line->buffer.size(), c.ringSizeAfter);
}

// A negative whole part is raised to 0 and its fraction kept (-7.5 is -8 + 0.5). Up to N - 3
// nothing changes. From N - 2 to N the ring grows to d + 3, so 11 gives 14. Above N the whole part
// becomes 9.
INSTANTIATE_TEST_SUITE_P (Delays, DelayClamp,
                          ::testing::Values (ClampCase { -0.4f, 0, -0.4f + 1.0f, ringSize },
                                             ClampCase { -7.5f, 0, 0.5f, ringSize },
                                             ClampCase { 0.5f, 0, 0.5f, ringSize },
                                             ClampCase { 5.75f, 5, 0.75f, ringSize },
                                             ClampCase { ringSize - 3.0f, ringSize - 3, 0.0f, ringSize },
                                             // From capacity (N - 2) up to N the line grows.
                                             ClampCase { ringSize - 2.0f + 0.5f, ringSize - 2, 0.5f, ringSize + 1 },
                                             ClampCase { ringSize - 1.0f, ringSize - 1, 0.0f, ringSize + 2 },
                                             ClampCase { static_cast<float> (ringSize), ringSize, 0.0f, ringSize + 3 },
                                             // Above N: cut to N - 3, fraction kept.
                                             ClampCase { ringSize + 1.25f, ringSize - 3, 0.25f, ringSize },
                                             ClampCase { 1000.5f, ringSize - 3, 0.5f, ringSize }));

TEST (Delay, ProcessSampleDelaysByExactlyTheSetting)
{
    Delay<float> delay;
    delay.line->allocate (allocated);
    // The impulse arrives at sample 7 with no spreading, so Delay ignores the 0.9 fraction.
    delay.setDelay (7.9f);

    std::vector<float> output;

    for (int n = 0; n < 12; ++n)
        output.push_back (delay.processSample (n == 0 ? 1.0f : 0.0f));

    for (int n = 0; n < 12; ++n)
        EXPECT_EQ (output[static_cast<std::size_t> (n)], n == 7 ? 1.0f : 0.0f) << "sample " << n;
}

TEST (Delay, BlockProcessHandlesBlockLengthSamples)
{
    Delay<float> delay;
    delay.line->allocate (allocated);
    delay.setDelay (1.0f);
    // Only three samples are processed; the fourth stays 4.
    delay.blockLength = 3;

    std::vector<float> block { 1.0f, 2.0f, 3.0f, 4.0f };
    delay.process (block.data());

    EXPECT_EQ (block, (std::vector<float> { 0.0f, 1.0f, 2.0f, 4.0f }));
}

TEST (FractionalDelay, KeepsTheRequestedDelayWhileItsLineBorrowsASample)
{
    FractionalDelay<float> delay;
    delay.line->allocate (allocated);
    delay.setDelay (5.25f);

    EXPECT_EQ (delay.delayTime.samples, 5);
    EXPECT_FLOAT_EQ (delay.delayTime.fraction, 0.25f);
    // 5.25 has a fraction below the threshold, so the line holds 4 + 1.25 while the wrapper still
    // reports 5 + 0.25.
    EXPECT_EQ (delay.line->delayTime.samples, 4);
    EXPECT_FLOAT_EQ (delay.line->delayTime.fraction, 1.25f);
}

TEST (FractionalDelay, ClearAlsoForgetsTheInterpolatorState)
{
    FractionalDelay<float> delay;
    delay.line->allocate (allocated);
    delay.setDelay (2.3f);

    // A NaN enters the ring and, through the recursion, lastOutput. Exact zeros after clear show
    // that both were reset.
    delay.processSample (std::nanf (""));

    for (int n = 0; n < 4; ++n)
        delay.processSample (0.0f);

    delay.clear();

    for (int n = 0; n < 32; ++n)
        EXPECT_EQ (delay.processSample (0.0f), 0.0f) << "sample " << n;
}
