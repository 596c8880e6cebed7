/*
 * Implements the ring buffer's storage. allocate and growFor set the capacity, and
 * resizeForCapacity makes the ring two slots larger than that while keeping the write index inside
 * it.
 */
#include "engine/AbstractDelayLine.h"

#include <algorithm>

template <typename SampleType>
void AbstractDelayLine<SampleType>::process (SampleType* block)
{
    for (std::uint64_t i = 0; i < blockLength; ++i)
    {
        pushSample (block[i]);
        block[i] = popSample();
    }
}

template <typename SampleType>
void AbstractDelayLine<SampleType>::allocate (int n)
{
    capacity = n;
    resizeForCapacity();
}

template <typename SampleType>
void AbstractDelayLine<SampleType>::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), SampleType {});
}

template <typename SampleType>
void AbstractDelayLine<SampleType>::growFor (int samples)
{
    if (samples >= capacity)
    {
        // Example: a request for 50 samples at capacity 50 raises the capacity to 51 and the ring
        // to 53 slots.
        capacity = samples + 1;
        resizeForCapacity();
    }
}

template <typename SampleType>
void AbstractDelayLine<SampleType>::resizeForCapacity()
{
    // Even allocate(0) gives 3 slots.
    buffer.resize (static_cast<std::size_t> (std::max (capacity + 2, 3)));

    // A smaller ring must not leave the next write outside it.
    if (writeIndex >= static_cast<int> (buffer.size()))
        writeIndex = 0;
}

template class AbstractDelayLine<float>;
