#pragma once

#include "engine/AbstractDelayLine.h"

/** Delay line with first-order allpass (Thiran) interpolation.

    To keep the allpass coefficient small, a delay with at least one whole
    sample borrows one: the fraction in force lies in [0.618, 1.618). Pushed
    first, low frequencies are delayed by exactly the requested delay.
*/
template <typename SampleType>
class FractionalDelayLine final : public AbstractDelayLine<SampleType>
{
public:
    void setDelay (DelayTime t) override;

    SampleType popSample() override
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

    /** Zeros the stored samples and the interpolator's previous output. */
    void clear() noexcept;

    /** (1 - f) / (1 + f) for the fraction f in force. */
    SampleType allpassCoefficient = 0;
    /** The previous output of the interpolator. */
    SampleType lastOutput = 0;
};

extern template class FractionalDelayLine<float>;
