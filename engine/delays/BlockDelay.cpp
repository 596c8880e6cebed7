/*
 * Delays one channel by delaySamples through a ring of delay plus maximum block length samples.
 * process writes the whole block in at writePosition, then reads as many samples starting
 * delaySamples behind that position. Each copy is split in two where it wraps. prepare must run
 * first to size the ring; clear zeros it without moving the position.
 */
#include "engine/delays/BlockDelay.h"

#include <juce_core/juce_core.h>

#include <algorithm>

void BlockDelay::prepare (int delayInSamples, std::size_t maximumBlockLength)
{
    // A negative delay is treated as 0.
    delaySamples = std::max (0, delayInSamples);
    ring.assign (static_cast<std::size_t> (delaySamples) + maximumBlockLength, 0.0f);
    writePosition = 0;
}

void BlockDelay::process (float* samples, std::size_t numSamples) noexcept
{
    // The ring holds the delay plus a block, so the oldest sample read is never overwritten first.
    const auto size = ring.size();
    jassert (numSamples <= size - static_cast<std::size_t> (delaySamples));

    const auto copyIn = [this, size] (const float* source, std::size_t position, std::size_t count)
    {
        const auto first = std::min (count, size - position);
        std::copy (source, source + first, ring.data() + position);
        std::copy (source + first, source + count, ring.data());
    };

    const auto copyOut = [this, size] (float* destination, std::size_t position, std::size_t count)
    {
        const auto first = std::min (count, size - position);
        std::copy (ring.data() + position, ring.data() + position + first, destination);
        std::copy (ring.data(), ring.data() + (count - first), destination + first);
    };

    copyIn (samples, writePosition, numSamples);
    // Example: size 10, delay 4, write position 2: reading starts at (2 + 10 - 4) % 10 = 8. With a
    // delay of 0 it reads back the block just written.
    copyOut (samples, (writePosition + size - static_cast<std::size_t> (delaySamples)) % size, numSamples);
    writePosition = (writePosition + numSamples) % size;
}

void BlockDelay::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
}
