/*
 * Unit tests for the single-channel delay lines. They cover how an impulse is delayed depending on
 * whether a sample is written before or after it is read, and how the write index counts down
 * through a ring of capacity plus two. They also cover how allocate and setDelay size and grow
 * that ring while keeping stored samples, what clear resets, and how the fractional line moves
 * part of its delay into an allpass interpolator. Many checks set or read public fields such as
 * buffer, writeIndex, capacity and lastOutput directly.
 */
#include "support/SingleChannelDelays.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
enum class LineKind
{
    integer,
    fractional
};

enum class UseOrder
{
    pushThenPop,
    popThenPush
};

// Both kinds are returned through the AbstractDelayLine base, so each parameterised case can run
// either type.
std::unique_ptr<AbstractDelayLine<float>> makeLine (LineKind kind)
{
    if (kind == LineKind::integer)
        return std::make_unique<DelayLine<float>>();

    return std::make_unique<FractionalDelayLine<float>>();
}

// Index of the first output sample that carries an impulse fed at index 0.
int measureImpulseDelay (AbstractDelayLine<float>& line, UseOrder order, int length = 32)
{
    // The first nonzero output must be exactly 1, so an impulse smeared by interpolation fails.
    // Returns -1 if nothing arrives within length samples.
    for (int n = 0; n < length; ++n)
    {
        const auto input = n == 0 ? 1.0f : 0.0f;
        float output = 0.0f;

        // Writing first lets a delay of d return the impulse d samples later. Reading first sees
        // the ring before this write, which adds one sample, as the cases below expect.
        if (order == UseOrder::pushThenPop)
        {
            line.pushSample (input);
            output = line.popSample();
        }
        else
        {
            output = line.popSample();
            line.pushSample (input);
        }

        if (output != 0.0f)
        {
            EXPECT_FLOAT_EQ (output, 1.0f);
            return n;
        }
    }

    return -1;
}
} // namespace

struct UseOrderCase
{
    LineKind kind;
    UseOrder order;
    int delay;
    int expectedDelay;
};

class DelayLineUseOrder : public ::testing::TestWithParam<UseOrderCase>
{
};

TEST_P (DelayLineUseOrder, DelaysByTheSettingOrOneMoreWhenReadFirst)
{
    const auto& c = GetParam();
    auto line = makeLine (c.kind);
    line->allocate (16);
    line->setDelay (DelayTime (c.delay, 0.0f));

    EXPECT_EQ (measureImpulseDelay (*line, c.order), c.expectedDelay);
}

// Each delay is measured in both orders; reading first always yields the setting plus one.
INSTANTIATE_TEST_SUITE_P (Lines, DelayLineUseOrder,
                          ::testing::Values (UseOrderCase { LineKind::integer, UseOrder::pushThenPop, 0, 0 },
                                             UseOrderCase { LineKind::integer, UseOrder::popThenPush, 0, 1 },
                                             UseOrderCase { LineKind::integer, UseOrder::pushThenPop, 1, 1 },
                                             UseOrderCase { LineKind::integer, UseOrder::popThenPush, 1, 2 },
                                             UseOrderCase { LineKind::integer, UseOrder::pushThenPop, 7, 7 },
                                             UseOrderCase { LineKind::integer, UseOrder::popThenPush, 7, 8 },
                                             UseOrderCase { LineKind::fractional, UseOrder::pushThenPop, 0, 0 },
                                             UseOrderCase { LineKind::fractional, UseOrder::pushThenPop, 3, 3 },
                                             UseOrderCase { LineKind::fractional, UseOrder::popThenPush, 3, 4 }));

TEST (DelayLine, WriteIndexCountsDownAndWrapsAndReadsAddToIt)
{
    DelayLine<float> line;
    line.allocate (3);
    // allocate(3) sets capacity 3 and a ring of N = 5.
    ASSERT_EQ (line.buffer.size(), 5u);
    line.delayTime = DelayTime (3, 0.0f);

    // The first push leaves writeIndex at N - 1 = 4, each push moves it down by one, and after 0
    // it wraps back to 4.
    const std::vector<int> expectedIndices { 4, 3, 2, 1, 0, 4, 3 };

    for (std::size_t n = 0; n < expectedIndices.size(); ++n)
    {
        line.pushSample (static_cast<float> (n + 1));
        EXPECT_EQ (line.writeIndex, expectedIndices[n]);

        // A read adds the delay of 3 to writeIndex, modulo 5, so write n returns the value pushed
        // three writes earlier, n + 1 - 3. It is zero until three writes have been made.
        const auto expected = n >= 3 ? static_cast<float> (n + 1 - 3) : 0.0f;
        EXPECT_EQ (line.popSample(), expected) << "after write " << n;
    }
}

// expectedCapacity is the capacity after setDelay; expectedSize is the ring length, which is that
// capacity plus two.
struct GrowthCase
{
    LineKind kind;
    int allocated;
    DelayTime delay;
    int expectedCapacity;
    std::size_t expectedSize;
};

class DelayLineGrowth : public ::testing::TestWithParam<GrowthCase>
{
};

TEST_P (DelayLineGrowth, GrowsFromCapacityOnKeepingStoredSamples)
{
    const auto& c = GetParam();
    auto line = makeLine (c.kind);
    line->allocate (c.allocated);

    for (std::size_t i = 0; i < line->buffer.size(); ++i)
        line->buffer[i] = static_cast<float> (i + 1);

    const auto oldSize = line->buffer.size();
    // A nonzero write position shows that growth leaves writeIndex where it was.
    line->writeIndex = 2;
    line->setDelay (c.delay);

    EXPECT_EQ (line->capacity, c.expectedCapacity);
    ASSERT_EQ (line->buffer.size(), c.expectedSize);
    EXPECT_EQ (line->writeIndex, 2);

    // Samples below the old size keep their values at their indices, and every slot added by
    // growth is zero.
    for (std::size_t i = 0; i < line->buffer.size(); ++i)
        EXPECT_EQ (line->buffer[i], i < oldSize ? static_cast<float> (i + 1) : 0.0f) << "index " << i;
}

// A delay below the capacity leaves capacity 4 and ring 6. A delay d at or above the capacity
// grows the capacity to d + 1: 10 gives 11 and a ring of 13. The fractional cases grow by their
// whole part, so 4.2 gives 5 and 3.9 leaves 4.
INSTANTIATE_TEST_SUITE_P (Lines, DelayLineGrowth,
                          ::testing::Values (GrowthCase { LineKind::integer, 4, DelayTime (3, 0.0f), 4, 6 },
                                             GrowthCase { LineKind::integer, 4, DelayTime (4, 0.0f), 5, 7 },
                                             GrowthCase { LineKind::integer, 4, DelayTime (10, 0.0f), 11, 13 },
                                             // Tested before the fractional line borrows a sample.
                                             GrowthCase { LineKind::fractional, 4, DelayTime (4, 0.2f), 5, 7 },
                                             GrowthCase { LineKind::fractional, 4, DelayTime (3, 0.9f), 4, 6 }));

TEST (DelayLine, AllocateSizesTheRingToCapacityPlusTwoAndAtLeastThree)
{
    // The capacity is stored as given, even when negative, but the ring is capacity + 2 with a
    // minimum of 3: -5, 0 and 1 all give 3, and 600 gives 602.
    for (const auto& [n, size] : std::vector<std::pair<int, std::size_t>> { { -5, 3 }, { 0, 3 }, { 1, 3 }, { 5, 7 }, { 600, 602 } })
    {
        DelayLine<float> line;
        line.allocate (n);
        EXPECT_EQ (line.capacity, n);
        EXPECT_EQ (line.buffer.size(), size) << "allocate " << n;
    }
}

TEST (DelayLine, ShrinkingAllocationKeepsTheWritePositionInsideTheRing)
{
    DelayLine<float> line;
    line.allocate (10);

    for (int i = 0; i < 3; ++i)
        line.pushSample (1.0f);

    // Three pushes into a ring of 12 go to 11, 10 and 9.
    ASSERT_EQ (line.writeIndex, 9);
    // Shrinking to a ring of 4 must pull writeIndex back inside it. With a zero delay, the sample
    // just pushed is then read back.
    line.allocate (2);
    ASSERT_EQ (line.buffer.size(), 4u);
    EXPECT_LT (line.writeIndex, 4);

    line.setDelay (DelayTime (0, 0.0f));
    line.pushSample (5.0f);
    EXPECT_EQ (line.popSample(), 5.0f);
}

TEST (DelayLine, BlockProcessPushesThenPops)
{
    DelayLine<float> line;
    line.allocate (8);
    line.setDelay (DelayTime (2, 0.0f));
    // process handles exactly blockLength samples, pushing and popping each one. The fifth value
    // lies past the block and must stay 9.
    line.blockLength = 4;

    std::vector<float> block { 1.0f, 2.0f, 3.0f, 4.0f, 9.0f };
    line.process (block.data());

    EXPECT_EQ (block, (std::vector<float> { 0.0f, 0.0f, 1.0f, 2.0f, 9.0f }));
}

TEST (DelayLine, ClearZerosSamplesOnly)
{
    FractionalDelayLine<float> line;
    line.allocate (6);
    line.setDelay (DelayTime (2, 0.3f));

    // Five push and pop pairs leave a nonzero lastOutput, which clear must reset.
    for (int i = 0; i < 5; ++i)
    {
        line.pushSample (1.0f);
        line.popSample();
    }

    const auto writeIndex = line.writeIndex;
    ASSERT_NE (line.lastOutput, 0.0f);
    // Only the stored samples and lastOutput are zeroed; writeIndex, capacity and the delay
    // setting survive.
    line.clear();

    for (const auto sample : line.buffer)
        EXPECT_EQ (sample, 0.0f);

    EXPECT_EQ (line.lastOutput, 0.0f);
    EXPECT_EQ (line.writeIndex, writeIndex);
    EXPECT_EQ (line.capacity, 6);
    EXPECT_EQ (line.delayTime.samples, 1);
    // The requested 2.3 is held as 1 + 1.3 because its fraction is below the borrowing threshold.
    EXPECT_FLOAT_EQ (line.delayTime.fraction, 1.3f);
}

struct AdjustmentCase
{
    DelayTime requested;
    int samples;
    float fraction;
    float coefficient;
};

class FractionalDelayLineAdjustment : public ::testing::TestWithParam<AdjustmentCase>
{
};

TEST_P (FractionalDelayLineAdjustment, BorrowsASampleBelowTheGoldenFraction)
{
    const auto& c = GetParam();
    FractionalDelayLine<float> line;
    line.allocate (8);
    line.setDelay (c.requested);

    EXPECT_EQ (line.delayTime.samples, c.samples);
    EXPECT_FLOAT_EQ (line.delayTime.fraction, c.fraction);
    EXPECT_FLOAT_EQ (line.allpassCoefficient, c.coefficient);
}

// With at least one whole sample and a fraction up to 0.617, one sample moves into the fraction:
// 3.5 becomes 2 + 1.5. The coefficient is (1 - f) / (1 + f) of the stored fraction f, so 1.5 gives
// -0.5 / 2.5 = -0.2. At zero samples nothing is borrowed: 0.3 stays, and 0.0 gives coefficient 1.
// 0.618 and above keep their whole part.
INSTANTIATE_TEST_SUITE_P (Fractions, FractionalDelayLineAdjustment,
                          ::testing::Values (AdjustmentCase { DelayTime (3, 0.5f), 2, 1.5f, -0.2f },
                                             AdjustmentCase { DelayTime (0, 0.3f), 0, 0.3f, 0.7f / 1.3f },
                                             AdjustmentCase { DelayTime (0, 0.0f), 0, 0.0f, 1.0f },
                                             AdjustmentCase { DelayTime (1, 0.0f), 0, 1.0f, 0.0f },
                                             AdjustmentCase { DelayTime (5, 0.617f), 4, 1.617f, (1.0f - 1.617f) / (1.0f + 1.617f) },
                                             AdjustmentCase { DelayTime (5, 0.618f), 5, 0.618f, (1.0f - 0.618f) / (1.0f + 0.618f) },
                                             AdjustmentCase { DelayTime (5, 0.99f), 5, 0.99f, (1.0f - 0.99f) / (1.0f + 0.99f) }));

TEST (FractionalDelayLine, UnsetDelayReadsTheBufferDirectlyAndRemembersIt)
{
    FractionalDelayLine<float> line;
    line.allocate (4);
    // A stale lastOutput of 7 must not leak into the result when no delay is set.
    line.lastOutput = 7.0f;
    line.pushSample (0.25f);

    EXPECT_EQ (line.popSample(), 0.25f);
    EXPECT_EQ (line.lastOutput, 0.25f);
}

TEST (FractionalDelayLine, SecondReadIndexWrapsToZero)
{
    FractionalDelayLine<float> line;
    line.allocate (4);
    line.setDelay (DelayTime (3, 0.7f));
    ASSERT_EQ (line.buffer.size(), 6u);
    ASSERT_EQ (line.delayTime.samples, 3);

    line.buffer = { 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f };
    // The first read is index 2 + 3 = 5, and the second, one sample older, wraps to index 0.
    line.writeIndex = 2; // 2 + 3 = N - 1
    line.lastOutput = 0.5f;

    // The delay 3.7 is kept unborrowed, so a = 0.3 / 1.7. The pop is (first - lastOutput) * a +
    // second, which is 15 and 10 here.
    const auto a = line.allpassCoefficient;
    EXPECT_FLOAT_EQ (line.popSample(), (15.0f - 0.5f) * a + 10.0f);
}

class FractionalDelayLineGroupDelay : public ::testing::TestWithParam<float>
{
};

// The allpass interpolator delays low frequencies by exactly the requested
// delay: the impulse response's centre of mass (its group delay at 0 Hz).
TEST_P (FractionalDelayLineGroupDelay, EqualsTheRequestedDelayAtLowFrequency)
{
    const auto requested = GetParam();
    FractionalDelayLine<float> line;
    line.allocate (16);
    line.setDelay (DelayTime (requested));

    // sum is the DC gain of the impulse response. moment / sum is its centroid, which is the group
    // delay at 0 Hz.
    double sum = 0.0;
    double moment = 0.0;

    for (int n = 0; n < 200; ++n)
    {
        line.pushSample (n == 0 ? 1.0f : 0.0f);
        const auto y = static_cast<double> (line.popSample());
        sum += y;
        moment += n * y;
    }

    EXPECT_NEAR (sum, 1.0, 1.0e-5);
    EXPECT_NEAR (moment / sum, static_cast<double> (requested), 1.0e-4);
}

INSTANTIATE_TEST_SUITE_P (Delays, FractionalDelayLineGroupDelay,
                          ::testing::Values (0.3f, 0.7f, 1.0f, 1.25f, 1.618f, 2.5f, 3.617f, 5.9f, 7.05f, 12.999f));
