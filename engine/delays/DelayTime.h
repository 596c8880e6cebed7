#pragma once

#include <algorithm>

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

    /** A delay of d samples as a clamped delay line takes it: whole samples below 1
        or above the ring size N become max (0, min (N - 3, samples)); the fraction of
        d is kept. Up to N whole samples pass, and from the line's capacity on they
        make it grow.
    */
    static DelayTime clamped (float d, int ringSize) noexcept
    {
        DelayTime time (d);

        if (time.samples > ringSize || time.samples < 1)
            time.samples = std::max (0, std::min (ringSize - 3, time.samples));

        return time;
    }

    /** What an allpass-interpolated line reads for this delay: while a whole sample
        is to spare, one moves into a fraction below 0.618, so the fraction read lies
        in [0.618, 1.618) and the allpass coefficient stays small.
    */
    DelayTime withBorrowedSample() const noexcept
    {
        if (fraction < 0.618f && samples >= 1)
            return { samples - 1, fraction + 1.0f };

        return *this;
    }

    /** The first-order allpass coefficient (1 - f) / (1 + f) of the fraction. */
    float allpassCoefficient() const noexcept { return (1.0f - fraction) / (1.0f + fraction); }

    int samples = 0;
    float fraction = 0.0f;
};
