#include "engine/FractionalDelayLine.h"

template <typename SampleType>
void FractionalDelayLine<SampleType>::setDelay (DelayTime t)
{
    this->growFor (t.samples);
    this->delayTime = t;

    auto& time = this->delayTime;

    if (time.fraction < 0.618f && time.samples >= 1)
    {
        time.samples -= 1;
        time.fraction += 1.0f;
    }

    allpassCoefficient = (1.0f - time.fraction) / (1.0f + time.fraction);
}

template <typename SampleType>
SampleType FractionalDelayLine<SampleType>::popSample()
{
    const auto size = static_cast<int> (this->buffer.size());
    auto i = this->writeIndex + this->delayTime.samples;
    auto j = i + 1;

    if (j >= size)
    {
        i %= size;
        j %= size;
    }

    const auto newer = this->buffer[static_cast<std::size_t> (i)];
    auto y = newer;

    if (this->delayTime.fraction != 0.0f)
        y = (newer - lastOutput) * allpassCoefficient + this->buffer[static_cast<std::size_t> (j)];

    lastOutput = y;
    return y;
}

template <typename SampleType>
void FractionalDelayLine<SampleType>::clear() noexcept
{
    AbstractDelayLine<SampleType>::clear();
    lastOutput = 0;
}

template class FractionalDelayLine<float>;
