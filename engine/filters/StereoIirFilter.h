#pragma once

#include "engine/filters/IirSection.h"
#include "engine/simd/SamplePair.h"

#include <juce_dsp/juce_dsp.h>

/** One first- or second-order IIR section for both channels at once, on one
    set of JUCE coefficients shared by the two channels.

    Computes exactly what juce::dsp::IIR::Filter computes in its block
    processing, one filter per channel: transposed direct form II with the
    same operations in the same order, the coefficients read once per block,
    and the state snapped to zero at the end of each block.
*/
template <int order>
class StereoIirFilter
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    /** One block's processing: startPass at its start, the pass's
        processSample on each sample, finishPass at its end.
    */
    using Pass = IirSection<order, SamplePair>;

    /** A pass-through until the coefficients are replaced. */
    StereoIirFilter()
        : coefficients (order == 1 ? new Coefficients (1.0f, 0.0f, 1.0f, 0.0f)
                                   : new Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f))
    {
    }

    explicit StereoIirFilter (Coefficients::Ptr coefficientsToUse) : coefficients (std::move (coefficientsToUse)) {}

    void prepare (const juce::dsp::ProcessSpec&) noexcept { reset(); }

    void reset() noexcept
    {
        state1 = {};
        state2 = {};
    }

    /** Starts a block with the current coefficients. */
    Pass startPass() const noexcept
    {
        jassert (coefficients->getFilterOrder() == static_cast<size_t> (order));
        const auto* c = coefficients->getRawCoefficients();

        Pass pass;
        pass.b0 = SamplePair (c[0]);
        pass.b1 = SamplePair (c[1]);

        if constexpr (order == 1)
        {
            pass.a1 = SamplePair (c[2]);
        }
        else
        {
            pass.b2 = SamplePair (c[2]);
            pass.a1 = SamplePair (c[3]);
            pass.a2 = SamplePair (c[4]);
        }

        pass.state1 = state1;
        pass.state2 = state2;
        return pass;
    }

    /** Ends a block: keeps its state, with tiny values set to 0 as JUCE's filter does. */
    void finishPass (const Pass& pass) noexcept
    {
        state1 = pass.state1;
        state1.snapToZero();

        if constexpr (order == 2)
        {
            state2 = pass.state2;
            state2.snapToZero();
        }
    }

    Coefficients::Ptr coefficients;

private:
    SamplePair state1, state2;
};
