#pragma once

#include "engine/simd/SamplePair.h"

/** Peak envelope of two channels with separate attack and release times.

    Computes exactly what juce::dsp::BallisticsFilter<float> computes sample
    by sample with peak level detection, one filter per channel: the same
    coefficients (exp (-2 pi 1000 / (rate * ms)), 0 below 1 microsecond) and the
    same operations in the same order.
*/
class EnvelopeFollower
{
public:
    EnvelopeFollower() noexcept;

    /** Recomputes the coefficients for the rate and clears the envelope. */
    void prepare (double newSampleRate) noexcept;

    void setAttackTime (float milliseconds) noexcept;
    void setReleaseTime (float milliseconds) noexcept;

    void reset() noexcept { envelope = {}; }

    /** One block's processing, with the envelope carried in a local. */
    struct Pass
    {
        SamplePair attack, release, envelope;

        /** The envelope after each channel's input sample. */
        SamplePair processSample (SamplePair input) noexcept
        {
            const auto level = SamplePair::abs (input);
            const auto coefficient = SamplePair::selectGreater (level, envelope, attack, release);
            envelope = level + coefficient * (envelope - level);
            return envelope;
        }
    };

    Pass startPass() const noexcept { return { attack, release, envelope }; }
    void finishPass (const Pass& pass) noexcept { envelope = pass.envelope; }

private:
    float coefficientFor (float milliseconds) const noexcept;

    // JUCE's values before the first preparation.
    double expFactor = -0.142;
    float attackMs = 1.0f, releaseMs = 100.0f;
    SamplePair attack, release, envelope;
};
