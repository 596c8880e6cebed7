#pragma once

#include "engine/filters/IirSection.h"
#include "engine/simd/NetworkFrame.h"

#include <juce_dsp/juce_dsp.h>

/** Eight first-order IIR sections, one per network channel, on one shared set of
    JUCE coefficients.

    Each lane computes exactly what juce::dsp::IIR::Filter::processSample computes for
    first-order coefficients, which it reads on every call: the filters follow a
    coefficient change at the next sample, and no state is snapped to zero.
*/
struct FirstOrderFilterBank
{
    /** Normalised b0, b1, a1; a pass-through until replaced. */
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients { new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f) };
    NetworkFrame state = NetworkFrame::broadcast (0.0f);

    void reset() noexcept { state = NetworkFrame::broadcast (0.0f); }

    NetworkFrame processSample (const NetworkFrame& x) noexcept
    {
        const auto* c = coefficients->getRawCoefficients();
        const auto zero = NetworkFrame::broadcast (0.0f);
        IirSection<1, NetworkFrame> section { NetworkFrame::broadcast (c[0]), NetworkFrame::broadcast (c[1]), zero,
                                              NetworkFrame::broadcast (c[2]), zero, state, zero };
        const auto y = section.processSample (x);
        state = section.state1;
        return y;
    }
};
