/*
 * Grows the line, stores the delay and derives the allpass coefficient; clear also zeros the
 * interpolator's previous output.
 */
#include "engine/FractionalDelayLine.h"

template <typename SampleType>
void FractionalDelayLine<SampleType>::setDelay (DelayTime t)
{
    this->growFor (t.samples);
    this->delayTime = t;

    auto& time = this->delayTime;

    if (time.fraction < 0.618f && time.samples >= 1)
    {
        // E.g. 3.25 becomes 2 + 1.25, giving a coefficient of -0.25 / 2.25 ≈ -0.111.
        time.samples -= 1;
        time.fraction += 1.0f;
    }

    allpassCoefficient = (1.0f - time.fraction) / (1.0f + time.fraction);
}

template <typename SampleType>
void FractionalDelayLine<SampleType>::clear() noexcept
{
    AbstractDelayLine<SampleType>::clear();
    lastOutput = 0;
}

template class FractionalDelayLine<float>;
