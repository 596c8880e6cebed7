/*
 * Keeps the user settings and their derived values in step: each setter stores its value and calls
 * update. update converts the threshold to gain and inverts the threshold and ratio. startPass
 * copies these into a Pass.
 */
#include "engine/Ducker.h"

Ducker::Ducker()
{
    update();
}

void Ducker::prepare (const juce::dsp::ProcessSpec& spec)
{
    envelopeFilter.prepare (spec.sampleRate);
    update();
    reset();
}

void Ducker::reset()
{
    envelopeFilter.reset();
}

void Ducker::setThreshold (float newThresholdDb)
{
    thresholdDb = newThresholdDb;
    update();
}

void Ducker::setRatio (float newRatio)
{
    ratio = newRatio;
    update();
}

void Ducker::setAttack (float newAttackMs)
{
    attackMs = newAttackMs;
    update();
}

void Ducker::setRelease (float newReleaseMs)
{
    releaseMs = newReleaseMs;
    update();
}

void Ducker::update()
{
    // For example, 0 dB gives a threshold of 1, and -6 dB gives about 0.5.
    threshold = juce::Decibels::decibelsToGain (thresholdDb, -200.0f);
    thresholdInverse = 1.0f / threshold;
    // A ratio of 4 gives 0.25, so the gain law raises envelope / threshold to the power -0.75.
    ratioInverse = 1.0f / ratio;

    envelopeFilter.setAttackTime (attackMs);
    envelopeFilter.setReleaseTime (releaseMs);
}

Ducker::Pass Ducker::startPass() const noexcept
{
    Pass pass;
    pass.follower = envelopeFilter.startPass();
    pass.thresholdPair = SamplePair (threshold);
    pass.threshold = threshold;
    pass.thresholdInverse = thresholdInverse;
    pass.ratioInverse = ratioInverse;
    return pass;
}
