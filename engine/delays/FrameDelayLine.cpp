/*
 * Sizes the ring shared by all eight channels: allocate and grow set one channel's capacity, then
 * resizeRing makes the ring as long as the largest channel's bufferSize needs, keeping the stored
 * frames.
 */
#include "engine/delays/FrameDelayLine.h"

#include <algorithm>

void FrameDelayLine::allocate (std::size_t ch, int n)
{
    capacity[ch] = n;
    resizeRing();
}

void FrameDelayLine::grow (std::size_t ch, int samples)
{
    // Capacity is one more than the largest whole delay, so a delay of 100 samples gives a
    // capacity of 101.
    capacity[ch] = samples + 1;
    resizeRing();
}

void FrameDelayLine::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
}

void FrameDelayLine::resizeRing()
{
    int newLength = 0;

    for (std::size_t ch = 0; ch < numChannels; ++ch)
        newLength = std::max (newLength, bufferSize (ch));

    if (newLength == length)
        return;

    // Frames keep their positions; new positions hold silence.
    std::vector<float> resized (2 * static_cast<std::size_t> (newLength) * numChannels, 0.0f);
    const auto kept = static_cast<std::size_t> (std::min (length, newLength)) * numChannels;
    std::copy (ring.begin(), ring.begin() + static_cast<std::ptrdiff_t> (kept), resized.begin());
    // Copies the kept frames one ring length further on, so reads at writeIndex plus a delay below
    // the length never wrap.
    std::copy (resized.begin(), resized.begin() + static_cast<std::ptrdiff_t> (kept), resized.begin() + newLength * static_cast<std::ptrdiff_t> (numChannels));

    ring = std::move (resized);
    length = newLength;

    if (writeIndex >= length)
        writeIndex = 0;
}
