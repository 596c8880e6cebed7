#pragma once

#include "engine/AbstractDelayLine.h"

/** Delay line that reads whole samples only; the fraction of its delay is ignored. */
template <typename SampleType>
class DelayLine final : public AbstractDelayLine<SampleType>
{
public:
    void setDelay (DelayTime t) override;

    /** The sample written delayTime.samples writes before the newest one. */
    SampleType popSample() override;
};

extern template class DelayLine<float>;
