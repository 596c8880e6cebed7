/*
 * Sets up the table, the rate and the frequency ramp that processSample reads. Each frequency or
 * rate change refreshes the cached steady increment, so processSample recomputes the increment
 * only while a ramp runs.
 */
#include "engine/networks/LookupOscillator.h"

void LookupOscillator::initialise (const std::function<float (float)>& function, std::size_t points)
{
    table.initialise (function, -juce::MathConstants<float>::pi, juce::MathConstants<float>::pi, points);
}

void LookupOscillator::setFrequency (float newFrequency, bool force) noexcept
{
    if (force)
        frequency.setCurrentAndTargetValue (newFrequency);
    else
        frequency.setTargetValue (newFrequency);

    updateSteadyIncrement();
}

void LookupOscillator::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = static_cast<float> (spec.sampleRate);
    reset();
}

void LookupOscillator::reset() noexcept
{
    phase.reset();

    // The ramp length needs a positive rate; reset sets it to 50 ms at that rate, which also ends
    // any running ramp.
    if (sampleRate > 0)
        frequency.reset (sampleRate, 0.05);

    updateSteadyIncrement();
}
