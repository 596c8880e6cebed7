/*
 * Keeps the attack and release coefficients matched to the sample rate; each setter stores its
 * time so that prepare can recompute both for a new rate.
 */
#include "engine/filters/EnvelopeFollower.h"

#include <cmath>

EnvelopeFollower::EnvelopeFollower() noexcept
{
    setAttackTime (attackMs);
    setReleaseTime (releaseMs);
}

void EnvelopeFollower::prepare (double newSampleRate) noexcept
{
    // Dividing expFactor by a time in ms gives -2 pi 1000 / (rate * ms): at 48000 Hz and 100 ms,
    // about -0.00131, so the coefficient is about 0.9987.
    expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / newSampleRate;
    setAttackTime (attackMs);
    setReleaseTime (releaseMs);
    reset();
}

void EnvelopeFollower::setAttackTime (float milliseconds) noexcept
{
    attackMs = milliseconds;
    attack = SamplePair (coefficientFor (milliseconds));
}

void EnvelopeFollower::setReleaseTime (float milliseconds) noexcept
{
    releaseMs = milliseconds;
    release = SamplePair (coefficientFor (milliseconds));
}

float EnvelopeFollower::coefficientFor (float milliseconds) const noexcept
{
    return milliseconds < 1.0e-3f ? 0.0f : static_cast<float> (std::exp (expFactor / milliseconds));
}
