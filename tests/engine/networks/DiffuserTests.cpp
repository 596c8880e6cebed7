/*
 * Tests Diffuser, a stage of eight delay lines whose outputs are mixed. It covers how line lengths
 * follow totalLength, baseLength and spread, how allocate and prepare size the lines and raise the
 * maxima, and the mix itself. setDelays turns the settings into lengths. The mix tests first
 * shorten every line to one sample with alignLines, so an input frame comes out two samples later
 * with only the mix applied. That mix is checked against a scaled Sylvester Hadamard matrix with
 * per-channel sign flips, using unit inputs, equal inputs and energy.
 */
#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cmath>
#include <set>
#include <vector>

namespace
{
using networktest::Frame;
using networktest::processFrame;

// 1 / sqrt(8): each row of an 8 x 8 Hadamard matrix has norm sqrt(8), so this scale keeps the
// mix's energy.
constexpr float scale = 0.35355338f;

// Without a total or a base length every line is 1 sample long (the least
// random offset), so a frame leaves the lines whole.
void alignLines (Diffuser& diffuser)
{
    diffuser.totalLength = 0;
    diffuser.baseLength = 0.0f;
    diffuser.setDelays();
}

// Feeds one frame and then silence; returns the frame that leaves the lines
// 2 samples later, mixed.
Frame mixThroughAlignedLines (Diffuser& diffuser, Frame input)
{
    // The input frame is processed once, then two silent frames; the third call's output holds the
    // mixed input, matching the delay of length plus one.
    constexpr int length = 1;
    alignLines (diffuser);
    diffuser.clear();

    Frame frame = input;
    frame = processFrame (diffuser, frame);

    for (int n = 1; n <= length + 1; ++n)
    {
        frame.fill (0.0f);
        frame = processFrame (diffuser, frame);
    }

    return frame;
}

float signOf (const Diffuser& diffuser, std::size_t channel)
{
    return diffuser.signFlips[channel] ? -1.0f : 1.0f;
}
} // namespace

struct LengthCase
{
    float spread;
    int totalLength;
    float baseLength;
    std::array<int, 8> lengths;
};

class DiffuserLengths : public ::testing::TestWithParam<LengthCase>
{
};

// With a total below 16 every random offset is 1, so the lengths are fixed.
TEST_P (DiffuserLengths, FollowTheEighthsPlusStaggerInSinglePrecision)
{
    const auto& c = GetParam();
    Diffuser diffuser (c.spread);
    diffuser.totalLength = c.totalLength;
    diffuser.baseLength = c.baseLength;
    diffuser.allocate();
    diffuser.setDelays();

    EXPECT_EQ (diffuser.lineLengths, c.lengths);

    for (std::size_t i = 0; i < Diffuser::numChannels; ++i)
    {
        EXPECT_EQ (diffuser.lines.delayTime[i].samples, c.lengths[i]);

        // Read before written: one sample more than the length.
        diffuser.clear();
        Frame frame {};
        frame[i] = 1.0f;
        int arrival = -1;

        for (int n = 0; n < 40 && arrival < 0; ++n)
        {
            frame = processFrame (diffuser, frame);

            // Channel 0 is enough to detect arrival, because every Hadamard row 0 entry is
            // nonzero, so each input reaches output 0.
            if (frame[0] != 0.0f)
                arrival = n;

            frame.fill (0.0f);
        }

        EXPECT_EQ (arrival, c.lengths[i] + 1) << "channel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Examples, DiffuserLengths,
                          ::testing::Values (LengthCase { 0.04f, 16, 10.0f, { 1, 3, 5, 8, 10, 12, 15, 17 } },
                                             LengthCase { 0.0354f, 16, 10.0f, { 1, 3, 5, 8, 10, 12, 15, 17 } },
                                             LengthCase { 0.04f, 7, 10.0f, { 1, 1, 2, 4, 5, 6, 8, 9 } },
                                             LengthCase { 0.04f, 0, 0.0f, { 1, 1, 1, 1, 1, 1, 1, 1 } }));

TEST (Diffuser, RandomOffsetsStayWithinTheirEighthAndVaryBetweenDraws)
{
    Diffuser diffuser (0.04f);
    diffuser.totalLength = 800; // offsets from 1 to 99
    diffuser.baseLength = 300.0f;

    std::set<std::array<int, 8>> seen;

    for (int draw = 0; draw < 20; ++draw)
    {
        diffuser.setDelays();
        seen.insert (diffuser.lineLengths);

        for (std::size_t i = 0; i < Diffuser::numChannels; ++i)
        {
            // With a total of 800 the eighth of line i is i * 100. The stagger is computed in
            // floats just as the lengths are, so what is left is the random offset.
            const auto eighth = static_cast<int> (i) * 100;
            const auto stagger = static_cast<int> (static_cast<float> (i) * 0.04f * 300.0f);
            const auto offset = diffuser.lineLengths[i] - eighth - stagger;
            EXPECT_GE (offset, 1);
            EXPECT_LE (offset, 99);
        }
    }

    // If all twenty draws were alike, setDelays would not be drawing new offsets.
    EXPECT_GT (seen.size(), 1u);
}

TEST (Diffuser, AllocateSizesEachLineForTheLargestSettings)
{
    Diffuser diffuser (0.04f); // maxTotalLength 32, maxBaseLength 12
    diffuser.allocate();

    const std::array<int, 8> expected { 4, 8, 12, 17, 21, 26, 30, 35 };

    for (std::size_t i = 0; i < Diffuser::numChannels; ++i)
    {
        EXPECT_EQ (diffuser.lines.capacity[i], expected[i]) << "line " << i;
        EXPECT_EQ (diffuser.lines.bufferSize (i), expected[i] + 2);
    }
}

TEST (Diffuser, NoLineGrowsForSettingsUpToThePreparedMaximum)
{
    for (const auto spread : { 0.0354f, 0.04f })
    {
        Diffuser diffuser (spread);
        diffuser.maxTotalLength = 649;
        diffuser.maxBaseLength = 1561.0f;
        // prepare runs after the maxima are set by hand, and every setting up to them must fit the
        // capacities it chose.
        diffuser.prepare();

        const auto capacities = diffuser.lines.capacity;

        for (int total = 16; total <= diffuser.maxTotalLength; ++total)
        {
            for (const auto base : { 0.0f, 700.0f, diffuser.maxBaseLength })
            {
                diffuser.totalLength = total;
                diffuser.baseLength = base;
                diffuser.setDelays();

                ASSERT_EQ (diffuser.lines.capacity, capacities) << "total " << total << " base " << base;
            }
        }
    }
}

TEST (Diffuser, PrepareRaisesTheMaximaAndDrawsNewSigns)
{
    Diffuser diffuser (0.04f);
    diffuser.maxBaseLength = 12.7f;

    // In these calls each prepare adds one to maxTotalLength and sets maxBaseLength to its whole
    // part plus one: 32 becomes 33 and then 34, while 12.7 becomes 13 and then 14.
    diffuser.prepare();
    EXPECT_EQ (diffuser.maxTotalLength, 33);
    EXPECT_EQ (diffuser.maxBaseLength, 13.0f);

    diffuser.prepare();
    EXPECT_EQ (diffuser.maxTotalLength, 34);
    EXPECT_EQ (diffuser.maxBaseLength, 14.0f);

    std::set<std::array<bool, 8>> patterns;

    for (int n = 0; n < 40; ++n)
    {
        diffuser.prepare();
        // With eight flips there are 256 patterns, so forty prepares giving just one would mean
        // the signs are not redrawn.
        patterns.insert (diffuser.signFlips);
    }

    EXPECT_GT (patterns.size(), 1u);
}

TEST (Diffuser, MixIsTheScaledSylvesterHadamardTransformWithSignFlips)
{
    Diffuser diffuser (0.04f);
    diffuser.prepare();

    for (std::size_t j = 0; j < Diffuser::numChannels; ++j)
    {
        Frame unit {};
        unit[j] = 1.0f;
        const auto output = mixThroughAlignedLines (diffuser, unit);

        for (std::size_t k = 0; k < Diffuser::numChannels; ++k)
        {
            // Entry (k, j) of the Sylvester Hadamard matrix is +1 when k AND j has an even number
            // of set bits, else -1. For example, k 3 and j 1 give 3 & 1 = 1, one bit, so -1.
            const auto parity = std::bitset<8> (k & j).count() % 2 == 0 ? 1.0f : -1.0f;
            // Exact equality is expected: with one nonzero input every other term of each output
            // is zero.
            EXPECT_EQ (output[k], signOf (diffuser, k) * parity * scale) << "input " << j << " output " << k;
        }
    }
}

TEST (Diffuser, EqualChannelsGatherIntoChannelZero)
{
    Diffuser diffuser (0.04f);
    diffuser.prepare();

    Frame equal;
    equal.fill (0.5f);
    const auto output = mixThroughAlignedLines (diffuser, equal);

    // Every Hadamard row but row 0 has four +1 and four -1 entries, so equal inputs cancel there.
    // Row 0 sums to 8 * 0.5 * scale, which equals sqrt(8) * 0.5.
    EXPECT_FLOAT_EQ (output[0], signOf (diffuser, 0) * 2.828427f * 0.5f);

    for (std::size_t k = 1; k < Diffuser::numChannels; ++k)
        EXPECT_EQ (output[k], 0.0f);
}

TEST (Diffuser, MixKeepsTheEnergyOfAFrame)
{
    Diffuser diffuser (0.04f);
    diffuser.prepare();

    const std::vector<Frame> frames {
        Frame { 1.0f, -2.0f, 0.5f, 3.0f, -0.25f, 0.0f, 4.0f, -1.5f },
        Frame { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f },
        Frame { -1.0e-3f, 2.0e3f, 0.0f, 0.0f, 0.0f, 0.0f, 7.0f, -7.0f },
    };

    for (const auto& frame : frames)
    {
        const auto output = mixThroughAlignedLines (diffuser, frame);
        double energyIn = 0.0;
        double energyOut = 0.0;

        for (std::size_t i = 0; i < Diffuser::numChannels; ++i)
        {
            energyIn += static_cast<double> (frame[i]) * frame[i];
            energyOut += static_cast<double> (output[i]) * output[i];
        }

        // An orthogonal mix keeps the sum of squares, and sign flips do not change it; the
        // relative tolerance allows for single-precision rounding.
        EXPECT_NEAR (energyOut, energyIn, energyIn * 1.0e-6);
    }
}

TEST (Diffuser, ClearZerosSamplesButKeepsLengthsAndSigns)
{
    Diffuser diffuser (0.0354f);
    diffuser.prepare();

    Frame frame;
    frame.fill (1.0f);

    for (int n = 0; n < 10; ++n)
        frame = processFrame (diffuser, frame);

    const auto lengths = diffuser.lineLengths;
    const auto signs = diffuser.signFlips;
    diffuser.clear();

    EXPECT_EQ (diffuser.lineLengths, lengths);
    EXPECT_EQ (diffuser.signFlips, signs);

    // Any sample clear left in a line would show up here as a nonzero output.
    for (int n = 0; n < 40; ++n)
    {
        frame.fill (0.0f);
        frame = processFrame (diffuser, frame);

        for (const auto sample : frame)
            ASSERT_EQ (sample, 0.0f);
    }
}
