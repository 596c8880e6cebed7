#pragma once

#include "engine/simd/SamplePair.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The final dry/wet mix of both channels, with the sine (-3 dB) rule and
    50 ms gain ramps.

    Computes exactly what juce::dsp::DryWetMixer<float> with the sin3dB rule
    and no wet latency computes: the same gains, ramped by the same smoothed
    values, and each output sample wet × wet gain + dry × dry gain. The mix
    runs sample by sample inside its owner's pass over a block.
*/
class StereoDryWetMixer
{
public:
    StereoDryWetMixer();

    /** Sets the ramps for the rate; the gains jump to their targets. */
    void prepare (double newSampleRate);

    /** The gains jump to their targets. */
    void reset();

    /** 0 is dry only, 1 wet only; values outside are limited to that range. */
    void setWetMixProportion (float proportion);

    /** One block's mix: constant gains while neither ramps, else the ramps
        advanced one step per sample.
    */
    class Pass
    {
    public:
        SamplePair mixSample (SamplePair dry, SamplePair wet) noexcept
        {
            if (ramping)
            {
                const auto wetGain = mixer.wetVolume.getNextValue();
                const auto dryGain = mixer.dryVolume.getNextValue();
                return wet * SamplePair (wetGain) + dry * SamplePair (dryGain);
            }

            return wet * wetTarget + dry * dryTarget;
        }

    private:
        friend class StereoDryWetMixer;
        explicit Pass (StereoDryWetMixer& owner) noexcept;

        StereoDryWetMixer& mixer;
        bool ramping;
        SamplePair wetTarget, dryTarget;
    };

    Pass startPass() noexcept { return Pass (*this); }

private:
    void update();

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryVolume, wetVolume;
    float mix = 1.0f;
    double sampleRate = 44100.0;
};
