#pragma once

#include <juce_dsp/juce_dsp.h>

/** A first-order IIR section on shared JUCE coefficients.

    Computes exactly what juce::dsp::IIR::Filter computes for first-order
    coefficients (transposed direct form II, the same operations in the same
    order), inline: the networks run sixteen of them per sample, where the
    framework's filter costs a call and an order check each.
*/
struct FirstOrderFilter
{
    /** Normalised b0, b1, a1; a pass-through until replaced. */
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients { new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f) };
    float state = 0.0f;

    void reset() noexcept { state = 0.0f; }

    float processSample (float x) noexcept
    {
        const auto* c = coefficients->coefficients.begin();
        const auto y = c[0] * x + state;
        state = c[1] * x - c[2] * y;
        return y;
    }
};
