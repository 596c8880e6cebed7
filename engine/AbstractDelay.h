#pragma once

#include "engine/AbstractDelayLine.h"

#include <cstdint>
#include <memory>

/** Owns one delay line and adds a clamped fractional set-up and a
    write-then-read process, so a delay of d samples delays by exactly d.
*/
template <typename SampleType>
class AbstractDelay
{
public:
    virtual ~AbstractDelay() = default;

    /** Sets a delay of d samples. Whole samples below 1 or above the ring
        size N are limited to [0, N - 3]; the fraction of d is kept. A delay
        from the line's capacity up to N grows the line.
    */
    void setDelay (SampleType d);

    /** Pushes x into the line and returns the line's output. */
    SampleType processSample (SampleType x) noexcept
    {
        line->pushSample (x);
        return line->popSample();
    }

    /** processSample on each of blockLength samples in place. */
    void process (SampleType* block) noexcept;

    /** Zeros the line's stored samples. */
    void clear() noexcept { line->clear(); }

    /** The delay last requested, after the clamp. */
    DelayTime delayTime;
    /** Samples handled by the block form of process; set by the owner. */
    std::uint64_t blockLength = 0;
    std::unique_ptr<AbstractDelayLine<SampleType>> line;

protected:
    explicit AbstractDelay (std::unique_ptr<AbstractDelayLine<SampleType>> lineToOwn) noexcept;
};

extern template class AbstractDelay<float>;
