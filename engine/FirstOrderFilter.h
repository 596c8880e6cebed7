#pragma once

#include "engine/NetworkFrame.h"

#include <juce_dsp/juce_dsp.h>

/** Eight first-order IIR sections, one per network channel, on one shared set of
    JUCE coefficients.

    Each lane computes exactly what juce::dsp::IIR::Filter::processSample computes for
    first-order coefficients (transposed direct form II, the same operations in the
    same order), for all eight channels at once.
*/
struct FirstOrderFilterBank
{
    /** Normalised b0, b1, a1; a pass-through until replaced. */
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients { new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f) };
    NetworkFrame state = NetworkFrame::broadcast (0.0f);

    void reset() noexcept { state = NetworkFrame::broadcast (0.0f); }

    NetworkFrame processSample (const NetworkFrame& x) noexcept
    {
        const auto* c = coefficients->coefficients.begin();
        const auto y = x * c[0] + state;
        state = x * c[1] - y * c[2];
        return y;
    }
};
