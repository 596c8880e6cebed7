/*
 * Sizes the interleaved two-channel ring and turns a requested delay into the whole samples and
 * allpass coefficient that a Pass reads; a whole delay at or past the capacity grows the ring.
 */
#include "engine/StereoFractionalDelay.h"

#include <algorithm>
#include <cmath>

void StereoFractionalDelay::allocate (int n)
{
    capacity = n;
    resizeForCapacity();
}

void StereoFractionalDelay::setDelay (float d)
{
    auto samples = static_cast<int> (std::floor (d));
    const auto fraction = d - static_cast<float> (samples);
    const auto size = static_cast<int> (frames.size() / 2);

    // The clamp applies only outside [1, N]: with N = 10, d = 12.4 becomes 7 samples with its
    // fraction 0.4 kept.
    if (samples > size || samples < 1)
        samples = std::max (0, std::min (size - 3, samples));

    delayTime = DelayTime (samples, fraction);

    if (samples >= capacity)
    {
        capacity = samples + 1;
        resizeForCapacity();
    }

    readTime = delayTime;

    // For example, 5.3 is read as 4 samples plus 1.3, giving a coefficient of (1 - 1.3) / 2.3 ≈
    // -0.13.
    if (readTime.fraction < 0.618f && readTime.samples >= 1)
    {
        readTime.samples -= 1;
        readTime.fraction += 1.0f;
    }

    allpassCoefficient = SamplePair ((1.0f - readTime.fraction) / (1.0f + readTime.fraction));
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
