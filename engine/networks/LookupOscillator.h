#pragma once

#include <juce_dsp/juce_dsp.h>

#include <functional>

/** A table-driven oscillator that computes exactly what juce::dsp::Oscillator<float>
    computes for a lookup-table generator, sample by sample, with the table read
    inline instead of through a std::function.

    Its phase runs from -pi to pi; the output for an input x is x plus the table's
    value at the phase before each step.
*/
class LookupOscillator
{
public:
    /** Builds the table of `points` values of `function` over [-pi, pi]. */
    void initialise (const std::function<float (float)>& function, std::size_t points);

    /** Sets the frequency in Hz: at once when forced, otherwise along a 50 ms ramp. */
    void setFrequency (float newFrequency, bool force = false) noexcept;

    /** Takes the rate and restarts the phase. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** Restarts the phase; a running frequency ramp jumps to its target. */
    void reset() noexcept;

    float processSample (float input) noexcept
    {
        // A steady frequency gives the same increment every step; only a ramp needs it anew.
        const auto increment = frequency.isSmoothing() ? incrementFor (frequency.getNextValue()) : steadyIncrement;
        return input + table (phase.advance (increment) - juce::MathConstants<float>::pi);
    }

private:
    float incrementFor (float hertz) const noexcept { return juce::MathConstants<float>::twoPi * hertz / sampleRate; }
    void updateSteadyIncrement() noexcept { steadyIncrement = incrementFor (frequency.getTargetValue()); }

    juce::dsp::LookupTableTransform<float> table;
    juce::dsp::Phase<float> phase;
    juce::SmoothedValue<float> frequency { 440.0f };
    float sampleRate = 48000.0f;
    float steadyIncrement = incrementFor (440.0f);
};
