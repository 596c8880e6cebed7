#pragma once

#include "engine/DelayTime.h"

#include <cstdint>
#include <vector>

/** Ring buffer of past input samples, read at a set delay.

    The write index counts down, so the sample written k writes ago lies at
    (writeIndex + k) mod N and every read index is a sum. Pushed first, a delay
    of d samples delays by d; popped first, by d + 1.

    A line must be sized (allocate, or setDelay) before the first push or pop.
    Delays from capacity on grow the buffer, which allocates.
*/
template <typename SampleType>
class AbstractDelayLine
{
public:
    virtual ~AbstractDelayLine() = default;

    /** Makes t the delay in force, growing the buffer first when t needs room. */
    virtual void setDelay (DelayTime t) = 0;

    /** Reads the output for the delay in force; the write index stays. */
    virtual SampleType popSample() = 0;

    /** For each of blockLength samples in place: push the sample, then pop. */
    virtual void process (SampleType* block);

    /** Writes x as the newest sample. */
    void pushSample (SampleType x) noexcept
    {
        writeIndex = (writeIndex == 0 ? static_cast<int> (buffer.size()) : writeIndex) - 1;
        buffer[static_cast<std::size_t> (writeIndex)] = x;
    }

    /** Sizes the ring for whole delays below n. */
    void allocate (int n);

    /** Zeros every stored sample; the write index, delay and capacity stay. */
    void clear() noexcept;

    /** One more than the largest whole delay the ring was sized for. */
    int capacity = 0;
    DelayTime delayTime;
    std::vector<SampleType> buffer;
    /** Index of the most recently written sample. */
    int writeIndex = 0;
    /** Samples handled by the block form of process. */
    std::uint64_t blockLength = 0;

protected:
    /** Grows the ring when a delay of this many whole samples does not fit. */
    void growFor (int samples);

    /** Resizes the ring to hold capacity + 2 samples (at least 3), keeping
        stored samples at their indices and the write index inside the ring.
    */
    void resizeForCapacity();
};

extern template class AbstractDelayLine<float>;
