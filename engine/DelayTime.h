#pragma once

/** floor (x) as an int, for x within the int range. The conversion truncates
    toward zero; a negative x with a fraction then lies one below. Cheaper than
    std::floor without SSE4.1, and the same result.
*/
inline int floorToInt (float x) noexcept
{
    const auto truncated = static_cast<int> (x);
    return static_cast<float> (truncated) > x ? truncated - 1 : truncated;
}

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
        : samples (floorToInt (delayInSamples)),
          fraction (delayInSamples - static_cast<float> (samples))
    {
    }

    int samples = 0;
    float fraction = 0.0f;
};
