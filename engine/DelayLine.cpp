#include "engine/DelayLine.h"

template <typename SampleType>
void DelayLine<SampleType>::setDelay (DelayTime t)
{
    this->growFor (t.samples);
    this->delayTime = t;
}

template <typename SampleType>
SampleType DelayLine<SampleType>::popSample()
{
    const auto size = static_cast<int> (this->buffer.size());
    return this->buffer[static_cast<std::size_t> ((this->writeIndex + this->delayTime.samples) % size)];
}

template class DelayLine<float>;
