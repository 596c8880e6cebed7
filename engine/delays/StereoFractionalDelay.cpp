/*
 * Keeps the interleaved stereo ring and its read settings in step: setDelay clamps the delay,
 * grows the ring when needed, then derives the read delay and allpass coefficient that
 * processSample uses.
 */
#include "engine/delays/StereoFractionalDelay.h"

#include <algorithm>

void StereoFractionalDelay::allocate (int n)
{
    capacity = n;
    resizeForCapacity();
}

void StereoFractionalDelay::setDelay (float d)
{
    delayTime = DelayTime::clamped (d, ringSize());

    // Growing makes the ring samples + 3 frames long, so both taps, at samples and samples + 1,
    // fit.
    if (delayTime.samples >= capacity)
    {
        capacity = delayTime.samples + 1;
        resizeForCapacity();
    }

    readTime = delayTime.withBorrowedSample();
    allpassCoefficient = SamplePair (readTime.allpassCoefficient());
}

void StereoFractionalDelay::clear() noexcept
{
    std::fill (frames.begin(), frames.end(), 0.0f);
    lastOutput = {};
}

void StereoFractionalDelay::resizeForCapacity()
{
    const auto size = std::max (capacity + 2, 3);
    frames.resize (2 * static_cast<std::size_t> (size));

    // A smaller ring must not leave the next write outside it.
    if (writeIndex >= size)
        writeIndex = 0;
}
