/*
 * Builds a whole-sample delay by giving AbstractDelay its own DelayLine.
 */
#include "engine/Delay.h"

#include "engine/DelayLine.h"

template <typename SampleType>
Delay<SampleType>::Delay()
    : AbstractDelay<SampleType> (std::make_unique<DelayLine<SampleType>>())
{
}

template class Delay<float>;
