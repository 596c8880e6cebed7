#pragma once

#include <juce_dsp/juce_dsp.h>

/** Ducking of the reverb by the dry signal: a peak envelope follower with the
    downward-compressor gain law, fed by one signal and applied to another.
*/
class Ducker
{
public:
    Ducker();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    void setThreshold (float newThresholdDb);
    void setRatio (float newRatio);
    void setAttack (float newAttackMs);
    void setRelease (float newReleaseMs);

    /** Follows the key signal x on a channel and returns the gain for the ducked signal. */
    float processSample (int channel, float x) noexcept
    {
        const auto envelope = envelopeFilter.processSample (channel, x);

        if (envelope < threshold)
            return 1.0f;

        return std::pow (envelope * thresholdInverse, ratioInverse - 1.0f);
    }

    float getThresholdDb() const noexcept { return thresholdDb; }
    float getRatio() const noexcept { return ratio; }
    float getAttackMs() const noexcept { return attackMs; }
    float getReleaseMs() const noexcept { return releaseMs; }

private:
    void update();

    juce::dsp::BallisticsFilter<float> envelopeFilter;
    double sampleRate = 44100.0;
    float thresholdDb = 0.0f, ratio = 1.0f, attackMs = 1.0f, releaseMs = 100.0f;
    float threshold = 1.0f, thresholdInverse = 1.0f, ratioInverse = 1.0f;
};
