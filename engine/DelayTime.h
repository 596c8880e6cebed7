#pragma once

#include <cmath>

/** A delay in samples, split into whole samples and the part below one sample. */
struct DelayTime
{
    DelayTime() = default;

    DelayTime (int wholeSamples, float fractionOfSample) noexcept
        : samples (wholeSamples), fraction (fractionOfSample)
    {
    }

    /** Splits d into floor(d) whole samples and the remainder d - floor(d). */
    explicit DelayTime (float delayInSamples) noexcept
        : samples (static_cast<int> (std::floor (delayInSamples))),
          fraction (delayInSamples - static_cast<float> (samples))
    {
    }

    int samples = 0;
    float fraction = 0.0f;
};
