/*
 * Implements the delay's set-up and block processing, for float only. setDelay clamps the
 * whole-sample part before passing the split delay to the owned line.
 */
#include "engine/AbstractDelay.h"

#include <algorithm>
#include <cmath>

template <typename SampleType>
AbstractDelay<SampleType>::AbstractDelay (std::unique_ptr<AbstractDelayLine<SampleType>> lineToOwn) noexcept
    : line (std::move (lineToOwn))
{
}

template <typename SampleType>
void AbstractDelay<SampleType>::setDelay (SampleType d)
{
    auto samples = floorToInt (d);
    const auto fraction = d - static_cast<SampleType> (samples);
    const auto size = static_cast<int> (line->buffer.size());

    // Example with a ring of 100: 150.3 becomes 97 and 0.3, 0.5 becomes 0 and 0.5, and 99 passes
    // unchanged.
    if (samples > size || samples < 1)
        samples = std::max (0, std::min (size - 3, samples));

    delayTime = DelayTime (samples, fraction);
    line->setDelay (delayTime);
}

template <typename SampleType>
void AbstractDelay<SampleType>::process (SampleType* block) noexcept
{
    for (std::uint64_t i = 0; i < blockLength; ++i)
        block[i] = processSample (block[i]);
}

template class AbstractDelay<float>;
