#pragma once

#include "engine/AbstractDelayLine.h"

/** Delay line that reads whole samples only; the fraction of its delay is ignored. */
template <typename SampleType>
class DelayLine final : public AbstractDelayLine<SampleType>
{
public:
    void setDelay (DelayTime t) override;

    /** The sample written delayTime.samples writes before the newest one. */
    SampleType popSample() override
    {
        // The delay stays below the ring size, so one subtraction wraps the
        // index; the modulo is kept for anything else.
        const auto size = static_cast<int> (this->buffer.size());
        auto index = this->writeIndex + this->delayTime.samples;

        if (index >= size)
            index = index - size < size ? index - size : index % size;

        return this->buffer[static_cast<std::size_t> (index)];
    }
};

extern template class DelayLine<float>;
