/*
 * Grows the ring before storing the delay, so every later read fits inside it.
 */
#include "engine/DelayLine.h"

template <typename SampleType>
void DelayLine<SampleType>::setDelay (DelayTime t)
{
    this->growFor (t.samples);
    this->delayTime = t;
}

template class DelayLine<float>;
