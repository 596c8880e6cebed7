#pragma once

/** The arithmetic of one first- or second-order IIR section: its coefficients
    and state, carried in locals over a run of samples. Lanes is SamplePair for
    both channels of one section, SampleQuad for both channels of two sections
    side by side, or NetworkFrame for the eight channels of a network.
    Transposed direct form II with the operations of juce::dsp::IIR::Filter, in
    its order.
*/
template <int sectionOrder, typename Lanes>
struct IirSection
{
    static_assert (sectionOrder == 1 || sectionOrder == 2, "first- and second-order sections only");

    static constexpr int order = sectionOrder;

    Lanes b0, b1, b2, a1, a2, state1, state2;

    Lanes processSample (Lanes input) noexcept
    {
        const auto output = input * b0 + state1;

        if constexpr (order == 1)
        {
            state1 = input * b1 - output * a1;
        }
        else
        {
            state1 = input * b1 - output * a1 + state2;
            state2 = input * b2 - output * a2;
        }

        return output;
    }
};
