#pragma once

#include "engine/AbstractDelay.h"

/** A delay of whole samples over a DelayLine. */
template <typename SampleType>
class Delay final : public AbstractDelay<SampleType>
{
public:
    Delay();
};

extern template class Delay<float>;
