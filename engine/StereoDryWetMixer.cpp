/*
 * Turns the wet proportion into sine-law gain targets and restarts the linear ramps toward them; a
 * Pass reads the ramping state and both targets once, when the block starts.
 */
#include "engine/StereoDryWetMixer.h"

#include <cmath>

StereoDryWetMixer::StereoDryWetMixer()
{
    update();
    reset();
}

void StereoDryWetMixer::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    update();
    reset();
}

void StereoDryWetMixer::reset()
{
    dryVolume.reset (sampleRate, 0.05);
    wetVolume.reset (sampleRate, 0.05);
}

void StereoDryWetMixer::setWetMixProportion (float proportion)
{
    mix = juce::jlimit (0.0f, 1.0f, proportion);
    update();
}

void StereoDryWetMixer::update()
{
    const auto halfPi = 0.5 * juce::MathConstants<double>::pi;
    // At mix 0.5 both gains are sin(π/4) ≈ 0.707, about -3 dB each; at mix 1 the dry gain is 0 and
    // the wet gain 1.
    dryVolume.setTargetValue (static_cast<float> (std::sin (halfPi * (1.0 - mix))));
    wetVolume.setTargetValue (static_cast<float> (std::sin (halfPi * mix)));
}

StereoDryWetMixer::Pass::Pass (StereoDryWetMixer& owner) noexcept
    : mixer (owner),
      ramping (owner.dryVolume.isSmoothing() || owner.wetVolume.isSmoothing()),
      wetTarget (owner.wetVolume.getTargetValue()),
      dryTarget (owner.dryVolume.getTargetValue())
{
}
