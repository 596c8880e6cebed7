#pragma once

#include "engine/AbstractDelay.h"

/** A fractional delay over an allpass-interpolated FractionalDelayLine. */
template <typename SampleType>
class FractionalDelay final : public AbstractDelay<SampleType>
{
public:
    FractionalDelay();

    /** Zeros the line's stored samples and its interpolator state. Call it
        through this type: the base's clear leaves the interpolator alone.
    */
    void clear() noexcept;
};

extern template class FractionalDelay<float>;
