#pragma once

#include "engine/filters/EnvelopeFollower.h"
#include "engine/simd/SamplePair.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

/** Ducking of the reverb by the dry signal: a peak envelope follower with the
    downward-compressor gain law, fed by one signal and applied to another.
    Both channels run side by side; each follows its own key.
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

    /** One block's ducking, with the envelope carried in a local. */
    class Pass
    {
    public:
        /** Follows each channel's key sample and returns the gains for the ducked signal. */
        SamplePair processSample (SamplePair key) noexcept
        {
            const auto envelope = follower.processSample (key);

            // Below the threshold in both channels: no gain law to evaluate.
            if (SamplePair::bothBelow (envelope, thresholdPair))
                return SamplePair (1.0f);

            return { gainFor (envelope.left()), gainFor (envelope.right()) };
        }

    private:
        friend class Ducker;

        float gainFor (float envelope) const noexcept
        {
            if (envelope < threshold)
                return 1.0f;

            return std::pow (envelope * thresholdInverse, ratioInverse - 1.0f);
        }

        EnvelopeFollower::Pass follower;
        SamplePair thresholdPair;
        float threshold, thresholdInverse, ratioInverse;
    };

    Pass startPass() const noexcept;
    void finishPass (const Pass& pass) noexcept { envelopeFilter.finishPass (pass.follower); }

    float getThresholdDb() const noexcept { return thresholdDb; }
    float getRatio() const noexcept { return ratio; }
    float getAttackMs() const noexcept { return attackMs; }
    float getReleaseMs() const noexcept { return releaseMs; }

private:
    void update();

    EnvelopeFollower envelopeFilter;
    float thresholdDb = 0.0f, ratio = 1.0f, attackMs = 1.0f, releaseMs = 100.0f;
    float threshold = 1.0f, thresholdInverse = 1.0f, ratioInverse = 1.0f;
};
