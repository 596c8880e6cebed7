#pragma once

#include "engine/delays/DelayTime.h"
#include "engine/simd/NetworkFrame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

/** The eight delay lines of a network or diffuser as one ring of frames.

    Channel by channel it behaves as a DelayLine<float>: whole-sample delays, a
    capacity per channel that a longer delay grows, and a write position that moves
    down, so the sample written k writes ago is read at delay k. All channels are
    written together, one frame per sample, with a single write position; each
    channel reads at its own delay. Every frame is stored twice, one ring length
    apart, so no read ever wraps.

    The ring is as long as the largest channel needs: a delay from a channel's
    capacity on grows that channel (and, when it needs more room, the ring, which
    allocates), keeping the stored frames at their positions and adding silence.
    A channel reads what a single line of its own would read as long as no line
    grows while it holds samples: a grown single line shifts its older samples,
    the shared ring does so only when the ring itself grows, and then for every
    channel. The networks size their lines for their longest delays and are
    cleared whenever they are prepared, so their lines never grow while they hold
    samples.
*/
class FrameDelayLine
{
public:
    static constexpr std::size_t numChannels = NetworkFrame::numChannels;

    /** Sizes channel ch for whole delays below n. */
    void allocate (std::size_t ch, int n);

    /** Makes t the delay of channel ch (whole samples are read; the fraction is kept
        for the owner), growing the channel first when t needs room.
    */
    void setDelay (std::size_t ch, DelayTime t)
    {
        makeRoomFor (ch, t.samples);
        delayTime[ch] = t;
        readOffsets[ch] = static_cast<std::size_t> (t.samples) * numChannels + ch;
    }

    /** Grows channel ch when a delay of this many whole samples does not fit. */
    void makeRoomFor (std::size_t ch, int samples)
    {
        if (samples >= capacity[ch])
            grow (ch, samples);
    }

    /** The ring size a single line of this channel's capacity would have: capacity + 2, at least 3. */
    int bufferSize (std::size_t ch) const noexcept { return std::max (capacity[ch] + 2, 3); }

    /** Writes a frame as the newest one. */
    void push (const NetworkFrame& frame) noexcept
    {
        writeIndex = (writeIndex == 0 ? length : writeIndex) - 1;
        auto* newest = ring.data() + static_cast<std::size_t> (writeIndex) * numChannels;
        frame.store (newest);
        frame.store (newest + static_cast<std::size_t> (length) * numChannels);
    }

    /** Every channel at its own delay. */
    NetworkFrame read() const noexcept
    {
        const auto* newest = ring.data() + static_cast<std::size_t> (writeIndex) * numChannels;
        alignas (16) float samples[numChannels];

        for (std::size_t ch = 0; ch < numChannels; ++ch)
            samples[ch] = newest[readOffsets[ch]];

        return NetworkFrame::load (samples);
    }

    /** Every channel at the same whole delay. */
    NetworkFrame read (int delay) const noexcept
    {
        return NetworkFrame::load (ring.data() + static_cast<std::size_t> (writeIndex + delay) * numChannels);
    }

    /** One channel at a whole delay. */
    float read (std::size_t ch, int delay) const noexcept
    {
        return ring[static_cast<std::size_t> (writeIndex + delay) * numChannels + ch];
    }

    /** Zeros every stored sample; the write position, delays and capacities stay. */
    void clear() noexcept;

    /** Per channel: one more than the largest whole delay it was sized for. */
    std::array<int, numChannels> capacity {};
    std::array<DelayTime, numChannels> delayTime {};

private:
    void grow (std::size_t ch, int samples);
    void resizeRing();

    /** Frames held, and the distance between a frame and its copy. */
    int length = 0;
    /** Frame index of the most recent write. */
    int writeIndex = 0;
    /** Per channel: offset from the newest frame's first sample to the sample read. */
    std::array<std::size_t, numChannels> readOffsets {};
    std::vector<float> ring;
};
