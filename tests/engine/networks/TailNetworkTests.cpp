/*
 * Tests TailNetwork's setup and running behaviour: the buffer sizes allocate leaves, the state
 * after prepare, the base lengths and mean loop delay, and the two LFOs that sweep the fractional
 * lines. Most tests start from makeTailNetwork and step it with silent frames through
 * processFrame, then read the delay times back. The last tests check that, without feedback, a
 * frame is only delayed and diffused, and that with feedback an impulse comes back on a fixed
 * schedule.
 */
#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

using namespace networktest;

namespace
{
// The delay in force on a line, in samples (a swept line's borrowed sample included).
float delayOf (const TailNetwork& network, std::size_t line)
{
    // The delay time has a whole-sample part and a fraction, so 1491.6 reads back as 1491 + 0.6.
    const auto time = network.delays.delayTime[line];
    return static_cast<float> (time.samples) + time.fraction;
}
} // namespace

TEST (TailNetwork, AllocateLeavesRoomForTheSweepOnTheModulatedLines)
{
    TailNetwork network (16, 0.01f);
    network.allocate (1560.0f);

    // Allocating 1560 gives 1561 for the diffuser's base and the six fixed lines; the two swept
    // lines get 1576.
    EXPECT_EQ (network.diffuser.maxBaseLength, 1561.0f);

    for (std::size_t i = 0; i < TailNetwork::numChannels; ++i)
        EXPECT_EQ (network.delays.capacity[i], i < 6 ? 1561 : 1576) << "line " << i;
}

TEST (TailNetwork, PrepareSetsUpLfosFadeAndFeedback)
{
    TailNetwork network (16, 0.01f);
    network.allocate (1560.0f);
    // Filled with a nonzero value so that the check below proves prepare clears it.
    network.feedbackState.fill (0.3f);
    network.prepare ({ rate, 16, 2 });

    EXPECT_EQ (network.sampleRate, rate);
    EXPECT_EQ (network.feedbackState, Frame {});
    EXPECT_EQ (network.fade.getCurrentValue(), 1.0f);
    EXPECT_FALSE (network.fade.isSmoothing());

    for (const auto* lfo : { &network.sineLfo.frequency, &network.cosineLfo.frequency })
        EXPECT_EQ (*lfo, 1.0f);

    EXPECT_EQ (network.sineLfo.depth, 21.0f);
    // With an update interval of 2 and a countdown starting at 2, the first LFO step falls on the
    // second tick.
    EXPECT_EQ (network.cosineLfo.updateInterval, 2);
    EXPECT_EQ (network.sineLfo.countdown, 2);
    EXPECT_EQ (network.sineLfo.tableSize, 4800u);
    EXPECT_EQ (network.cosineLfo.tableSize, 4800u);
}

struct LoopDelayCase
{
    float length;
    float halfTotal;
    float meanBase;
    float loopDelay;
};

class TailNetworkLoopDelay : public ::testing::TestWithParam<LoopDelayCase>
{
};

TEST_P (TailNetworkLoopDelay, SetBaseLengthsRecomputesTheMeanLoopDelay)
{
    const auto& c = GetParam();
    TailNetwork network (16, 0.01f);
    network.halfDiffuserTotal = c.halfTotal;
    network.setBaseLengths (c.length);

    for (const auto base : network.baseLengths)
        EXPECT_EQ (base, c.length);

    EXPECT_EQ (network.sineBaseLength, c.length);
    EXPECT_EQ (network.cosineBaseLength, c.length);
    EXPECT_FLOAT_EQ (network.meanBaseLength, c.meanBase);
    EXPECT_FLOAT_EQ (network.loopDelay, c.loopDelay);
}

// In every case the mean base is the length and the loop delay is length plus half total, e.g.
// 1491.6 + 868.5 = 2360.1; a half total of zero leaves the loop delay at the length.
INSTANTIATE_TEST_SUITE_P (Lengths, TailNetworkLoopDelay,
                          ::testing::Values (LoopDelayCase { 1491.6f, 868.5f, 1491.6f, 2360.1f },
                                             LoopDelayCase { 1560.0f, 960.0f, 1560.0f, 2520.0f },
                                             LoopDelayCase { 1200.0f, 0.0f, 1200.0f, 1200.0f }));

TEST (TailNetwork, LfosStartAtZeroAndMinusHalfTheDepth)
{
    auto network = makeTailNetwork();
    network->setModulationDepth (1.0f);
    // Depth is 2 × base × intensity − 2: 2 × 1491.6 × 0.01 − 2 = 27.832, so the cosine line starts
    // 13.916 samples short, at 1477.684.
    const auto depth = 2.0f * 1491.6f * 0.01f - 2.0f;
    ASSERT_FLOAT_EQ (network->sineLfo.depth, depth);

    // One silent frame is enough to give both LFOs their first value.
    processFrame (*network, Frame {});

    EXPECT_NEAR (network->sineLfo.value, 0.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (network->cosineLfo.value, -depth / 2.0f);
    EXPECT_NEAR (delayOf (*network, TailNetwork::sineLine), 1491.6f, 1.0e-3f);
    EXPECT_NEAR (delayOf (*network, TailNetwork::cosineLine), 1491.6f - depth / 2.0f, 1.0e-3f);
}

class TailNetworkLfoRate : public ::testing::TestWithParam<float>
{
};

TEST_P (TailNetworkLfoRate, CompletesFourCyclesPerSecondPerHertz)
{
    const auto frequency = GetParam();
    auto network = makeTailNetwork();
    network->setModulationDepth (1.0f);
    network->sineLfo.setFrequency (frequency);
    network->cosineLfo.setFrequency (frequency);

    int risingCrossings = 0;
    auto previous = 0.0f;

    // Runs one second (24000 samples) and counts rising zero crossings of the sine value; 2.5 Hz
    // should give 10.
    for (int n = 0; n < static_cast<int> (rate); ++n)
    {
        processFrame (*network, Frame {});
        const auto value = network->sineLfo.value;

        if (n > 0 && previous < 0.0f && value >= 0.0f)
            ++risingCrossings;

        previous = value;
    }

    EXPECT_EQ (risingCrossings, static_cast<int> (4.0f * frequency));
}

INSTANTIATE_TEST_SUITE_P (Frequencies, TailNetworkLfoRate, ::testing::Values (0.5f, 1.0f, 2.5f, 8.0f));

struct DepthCase
{
    float length;
    float width;
    float intensity;
    float depth;
};

class TailNetworkModulationDepth : public ::testing::TestWithParam<DepthCase>
{
};

// The swept lines move by base × intensity − 1 either way, and not at all
// while that is 1 or less.
TEST_P (TailNetworkModulationDepth, SweepFollowsBaseAndIntensity)
{
    const auto& c = GetParam();
    auto network = makeTailNetwork (c.length);
    network->setModulationDepth (c.width);

    EXPECT_FLOAT_EQ (network->modulationIntensity, c.intensity);
    EXPECT_NEAR (network->sineLfo.depth, c.depth, 1.0e-3f);
    EXPECT_NEAR (network->cosineLfo.depth, c.depth, 1.0e-3f);

    // Starting the extremes at the base means a sweep of depth zero must leave both exactly there.
    auto lowest = c.length;
    auto highest = c.length;

    for (int n = 0; n < 12000; ++n) // two cycles at the default 1 Hz
    {
        processFrame (*network, Frame {});

        for (const auto line : { TailNetwork::sineLine, TailNetwork::cosineLine })
        {
            lowest = std::min (lowest, delayOf (*network, line));
            highest = std::max (highest, delayOf (*network, line));
        }
    }

    EXPECT_NEAR (lowest, c.length - c.depth / 2.0f, 2.0e-3f);
    EXPECT_NEAR (highest, c.length + c.depth / 2.0f, 2.0e-3f);
}

// In these cases intensity is width/100, and depth is 2 × length × intensity − 2, e.g. 1200 ×
// 0.005 × 2 − 2 = 10. At length 100 this is 0, and at 50 it would be −1, which the last case
// expects as 0.
INSTANTIATE_TEST_SUITE_P (Depths, TailNetworkModulationDepth,
                          ::testing::Values (DepthCase { 1491.6f, 1.0f, 0.01f, 27.832f },
                                             DepthCase { 1491.6f, 0.1f, 0.001f, 0.9832f },
                                             DepthCase { 1200.0f, 0.5f, 0.005f, 10.0f },
                                             DepthCase { 100.0f, 1.0f, 0.01f, 0.0f },
                                             DepthCase { 50.0f, 1.0f, 0.01f, 0.0f }));

TEST (TailNetwork, WidthOfZeroOrBelowKeepsTheIntensity)
{
    auto network = makeTailNetwork (1200.0f);
    network->setModulationDepth (0.5f);

    // A width of 0 or below leaves the earlier intensity of 0.005 and depth of 10 in place.
    for (const auto width : { 0.0f, -1.0f })
    {
        network->setModulationDepth (width);
        EXPECT_FLOAT_EQ (network->modulationIntensity, 0.005f);
        EXPECT_FLOAT_EQ (network->sineLfo.depth, 10.0f);
    }
}

TEST (TailNetwork, NewDepthRescalesTheRunningSweepWithoutAJump)
{
    auto network = makeTailNetwork (1200.0f);
    network->setModulationDepth (1.0f); // depth 22
    processSilence (*network, 1000);

    const auto sine = network->sineLfo.value;
    const auto cosine = network->cosineLfo.value;
    network->setModulationDepth (0.5f); // depth 10

    // Running values scale by new depth over old depth, 10/22, so each swept delay keeps its place
    // in the cycle without a jump.
    EXPECT_FLOAT_EQ (network->sineLfo.value, sine * (10.0f / 22.0f));
    EXPECT_FLOAT_EQ (network->cosineLfo.value, cosine * (10.0f / 22.0f));
}

TEST (TailNetwork, SweptLinesFollowANewBaseAtOnceTheOthersAfterTheFade)
{
    auto network = makeTailNetwork (1491.6f);
    network->setModulationDepth (0.1f);

    // Both the pending length and the base lengths move to 1300.3 and the fade starts down; the
    // swept lines take the new base within half the sweep.
    network->pendingBaseLength = 1300.3f;
    network->setBaseLengths (1300.3f);
    network->fade.setTargetValue (0.0f);

    processFrame (*network, Frame {});

    const auto swing = network->sineLfo.depth / 2.0f + 1.0e-3f;
    EXPECT_NEAR (delayOf (*network, TailNetwork::sineLine), 1300.3f, swing);
    EXPECT_NEAR (delayOf (*network, TailNetwork::cosineLine), 1300.3f, swing);

    // The fixed lines still read 1491 samples, 1491.6 truncated, until the fade has run.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ (network->delays.delayTime[i].samples, 1491);

    // 2880 samples in all after the change, the fixed lines read 1300.
    processSilence (*network, 2879);

    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ (network->delays.delayTime[i].samples, 1300);
}

// Without feedback each channel is delayed by exactly the base length (the
// sweep is off) and then diffused.
TEST (TailNetwork, WithoutFeedbackTheOutputIsTheDelayedDiffusedInput)
{
    constexpr int length = 1500;
    auto network = makeTailNetwork (static_cast<float> (length));
    // A copy of the network's diffuser, taken before any processing, starts in the same state and
    // serves as the reference.
    auto reference = network->diffuser;
    // Holds length zero frames: pushing the input and popping the front gives the input from 1500
    // samples earlier, and zero for the first 1500 samples.
    std::deque<Frame> delayed (length, Frame {});
    juce::Random random (11);

    for (int n = 0; n < 5000; ++n)
    {
        Frame input;

        for (auto& sample : input)
            sample = random.nextFloat() - 0.5f;

        delayed.push_back (input);
        auto expected = delayed.front();
        delayed.pop_front();
        expected = processFrame (reference, expected);

        ASSERT_EQ (processFrame (*network, input), expected) << "sample " << n;
    }
}

class TailNetworkLoop : public ::testing::TestWithParam<int>
{
};

// An impulse in channel 0 leaves the delays after the base length and the
// diffuser lineLengths[0] + 1 later; its feedback enters one sample after that
// and takes the same way round again.
TEST_P (TailNetworkLoop, FeedbackReturnsAfterDelayDiffuserAndOneSample)
{
    const auto length = GetParam();
    auto withFeedback = makeTailNetwork (static_cast<float> (length));
    auto withoutFeedback = makeTailNetwork (static_cast<float> (length));
    withFeedback->tailFeedback = 0.5f;

    // once is one trip round: length + lineLengths[0] + 1. The feedback first shows at 2 × once +
    // 1, e.g. at 2403 + 2L for length 1200 and a line length of L.
    const auto once = length + withFeedback->diffuser.lineLengths[0] + 1;
    int difference = -1;

    // Stops at the first differing sample, or after three trips with difference still −1.
    for (int n = 0; n < 3 * once && difference < 0; ++n)
    {
        const auto frame = n == 0 ? impulseFrame (0) : Frame {};

        if (processFrame (*withFeedback, frame) != processFrame (*withoutFeedback, frame))
            difference = n;
    }

    EXPECT_EQ (difference, once + 1 + once);
}

INSTANTIATE_TEST_SUITE_P (Lengths, TailNetworkLoop, ::testing::Values (1200, 1500, 1560));
