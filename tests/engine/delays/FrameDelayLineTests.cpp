/*
 * Tests FrameDelayLine, which stores NetworkFrame values with a capacity and a delay for each
 * channel. Each channel must read at its own whole-sample delay, and ring sizes must follow each
 * channel's allocate and setDelay. Growth must keep samples where they are, so one channel matches
 * a DelayLine<float>, and clear must zero samples but keep the delays. Channel ch of frame n
 * carries n + ch / 10, so each value shows both the write it came from and its channel.
 */
#include "support/SingleChannelDelays.h"
#include "engine/delays/FrameDelayLine.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Frame = std::array<float, FrameDelayLine::numChannels>;

NetworkFrame frameOf (float base)
{
    Frame frame;

    for (std::size_t ch = 0; ch < frame.size(); ++ch)
        frame[ch] = base + static_cast<float> (ch) / 10.0f;

    return NetworkFrame::load (frame.data());
}

Frame toArray (const NetworkFrame& frame)
{
    Frame samples;
    frame.store (samples.data());
    return samples;
}
} // namespace

// Channel ch reads the frame written delayTime[ch] writes before the newest, as a DelayLine does.
TEST (FrameDelayLine, EachChannelReadsAtItsOwnDelay)
{
    FrameDelayLine line;
    const std::array<int, 8> delays { 0, 1, 2, 3, 5, 8, 13, 20 };

    for (std::size_t ch = 0; ch < delays.size(); ++ch)
    {
        line.allocate (ch, 21);
        // The 0.4 fraction has no effect: the expected values all lie on whole samples.
        line.setDelay (ch, DelayTime (delays[ch], 0.4f));
    }

    for (int n = 0; n < 100; ++n)
    {
        line.push (frameOf (static_cast<float> (n)));
        const auto each = toArray (line.read());

        for (std::size_t ch = 0; ch < delays.size(); ++ch)
        {
            // Before the delay has elapsed, the channel reads the silence it started with.
            const auto expected = n >= delays[ch] ? static_cast<float> (n - delays[ch]) + static_cast<float> (ch) / 10.0f : 0.0f;
            ASSERT_EQ (each[ch], expected) << "sample " << n << " channel " << ch;
            // Reading one channel at an explicit delay must agree with the whole-frame read.
            ASSERT_EQ (line.read (ch, delays[ch]), expected);
        }

        // read(3) reads every channel at the same delay of 3.
        ASSERT_EQ (toArray (line.read (3)), toArray (n >= 3 ? frameOf (static_cast<float> (n - 3)) : NetworkFrame::broadcast (0.0f)));
    }
}

TEST (FrameDelayLine, CapacityAndSizeFollowEachChannel)
{
    FrameDelayLine line;
    line.allocate (0, 4);
    // Allocating 0 still gives the minimum ring of 3, and 4 gives 6, the same sizes as DelayLine.
    line.allocate (1, 0);

    EXPECT_EQ (line.bufferSize (0), 6);
    EXPECT_EQ (line.bufferSize (1), 3);

    // A delay of 10 grows only channel 1, to capacity 11 and size 13.
    line.setDelay (1, DelayTime (10, 0.0f));

    EXPECT_EQ (line.capacity[1], 11);
    EXPECT_EQ (line.bufferSize (1), 13);
    EXPECT_EQ (line.capacity[0], 4) << "the other channels keep their capacity";
}

// Growing keeps the stored samples where they are and adds silence, as a single line does:
// a channel whose growth sets the ring's length reads what a DelayLine of its size reads.
TEST (FrameDelayLine, GrowingKeepsTheSamplesAtTheirPlaces)
{
    FrameDelayLine frames;
    DelayLine<float> single;

    for (std::size_t ch = 0; ch < FrameDelayLine::numChannels; ++ch)
        frames.allocate (ch, 4);

    single.allocate (4);
    frames.setDelay (0, DelayTime (3, 0.0f));
    single.setDelay (DelayTime (3, 0.0f));

    for (int n = 0; n < 40; ++n)
    {
        if (n == 17)
        {
            // Both grow from capacity 4 to 11 mid-stream. The outputs must still agree, so any
            // samples already stored must sit where the single line keeps them.
            frames.setDelay (0, DelayTime (10, 0.0f));
            single.setDelay (DelayTime (10, 0.0f));
        }

        frames.push (frameOf (static_cast<float> (n + 1)));
        single.pushSample (static_cast<float> (n + 1));
        ASSERT_EQ (frames.read (0, frames.delayTime[0].samples), single.popSample()) << "sample " << n;
    }
}

TEST (FrameDelayLine, ClearSilencesWithoutMovingDelays)
{
    FrameDelayLine line;

    for (std::size_t ch = 0; ch < FrameDelayLine::numChannels; ++ch)
    {
        line.allocate (ch, 8);
        line.setDelay (ch, DelayTime (static_cast<int> (ch), 0.0f));
    }

    for (int n = 0; n < 20; ++n)
        line.push (frameOf (1.0f));

    line.clear();

    EXPECT_EQ (toArray (line.read()), Frame {});
    // Channel 7 keeps its delay of 7 after clear.
    EXPECT_EQ (line.delayTime[7].samples, 7);
}
