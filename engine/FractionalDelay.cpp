/*
 * Builds a fractional delay over a FractionalDelayLine. clear reaches that line through the base
 * class's line pointer.
 */
#include "engine/FractionalDelay.h"

#include "engine/FractionalDelayLine.h"

template <typename SampleType>
FractionalDelay<SampleType>::FractionalDelay()
    : AbstractDelay<SampleType> (std::make_unique<FractionalDelayLine<SampleType>>())
{
}

template <typename SampleType>
void FractionalDelay<SampleType>::clear() noexcept
{
    // The downcast relies on the constructor having installed a FractionalDelayLine.
    static_cast<FractionalDelayLine<SampleType>&> (*this->line).clear();
}

template class FractionalDelay<float>;
