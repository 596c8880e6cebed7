/*
 * Tests TrigonometricLfo on its own: the first values of sine and cosine, the effect of a phase
 * offset, stepping once every update interval, and an immediate frequency change. setUp fills the
 * fields directly, then calls prepare at 24000 Hz before initialize.
 */
#include "engine/networks/TrigonometricLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
template <typename Lfo>
void setUp (Lfo& lfo, float depth, int updateInterval, float phaseOffset = 0.0f)
{
    lfo.frequency = 1.0f;
    lfo.depth = depth;
    lfo.phaseOffset = phaseOffset;
    lfo.updateInterval = updateInterval;
    lfo.tableSize = 4800;
    // A countdown equal to the interval makes the first step fall on the interval-th tick.
    lfo.countdown = updateInterval;
    lfo.prepare ({ 24000.0, 16, 2 });
    lfo.initialize();
}
} // namespace

TEST (TrigonometricLfo, StartsHalfAPeriodBeforeZeroPhase)
{
    TrigonometricLfo<float, TrigonometricFunctionTypes::sine> sine;
    TrigonometricLfo<float, TrigonometricFunctionTypes::cosine> cosine;
    setUp (sine, 21.0f, 1);
    setUp (cosine, 21.0f, 1);

    sine.tick();
    cosine.tick();

    EXPECT_NEAR (sine.value, 0.0f, 1.0e-5f);
    // The cosine starts at −depth/2, which is −10.5 for depth 21.
    EXPECT_FLOAT_EQ (cosine.value, -10.5f);
}

TEST (TrigonometricLfo, TableFollowsThePhaseOffsetAtInitialisation)
{
    TrigonometricLfo<float, TrigonometricFunctionTypes::sine> sine;
    setUp (sine, 4.0f, 1, juce::MathConstants<float>::halfPi);

    sine.tick();

    // A quarter-period phase offset moves the sine's start to −depth/2, which is −2 for depth 4.
    EXPECT_NEAR (sine.value, -2.0f, 1.0e-5f);
}

TEST (TrigonometricLfo, StepsOnceEveryUpdateInterval)
{
    TrigonometricLfo<float, TrigonometricFunctionTypes::cosine> cosine;
    setUp (cosine, 2.0f, 3);
    cosine.setFrequency (100.0f);

    std::vector<float> values;

    for (int n = 0; n < 9; ++n)
    {
        cosine.tick();
        values.push_back (cosine.value);
    }

    // Steps on ticks 3, 6 and 9; the value holds in between.
    EXPECT_EQ (values[0], 0.0f);
    EXPECT_EQ (values[1], 0.0f);
    // The first step gives −depth/2 = −1, the cosine's start.
    EXPECT_FLOAT_EQ (values[2], -1.0f);
    EXPECT_EQ (values[3], values[2]);
    EXPECT_EQ (values[4], values[2]);
    EXPECT_GT (values[5], values[2]);
    EXPECT_EQ (values[6], values[5]);
    EXPECT_EQ (values[7], values[5]);
    EXPECT_GT (values[8], values[5]);
}

TEST (TrigonometricLfo, SetFrequencyTakesEffectWithoutGlide)
{
    TrigonometricLfo<float, TrigonometricFunctionTypes::sine> sine;
    setUp (sine, 2.0f, 1);

    sine.setFrequency (3000.0f); // a quarter cycle per step at 12000 Hz

    std::vector<float> values;

    for (int n = 0; n < 5; ++n)
    {
        sine.tick();
        values.push_back (sine.value);
    }

    EXPECT_EQ (sine.frequency, 3000.0f);
    // A depth of 2 gives amplitude 1, so successive quarter cycles read −1, 0, 1, 0; values[0] is
    // not checked.
    EXPECT_NEAR (values[1], -1.0f, 1.0e-3f);
    EXPECT_NEAR (values[2], 0.0f, 1.0e-3f);
    EXPECT_NEAR (values[3], 1.0f, 1.0e-3f);
    EXPECT_NEAR (values[4], 0.0f, 1.0e-3f);
}
