#pragma once

#include "engine/SampleQuad.h"
#include "engine/StereoIirFilter.h"

#include <array>
#include <cstddef>

/** Four second-order IIR sections in series on one or two channels, each
    section with its own JUCE coefficients.

    Computes exactly what a juce::dsp::ProcessorChain of four
    juce::dsp::IIR::Filter<float> per channel computes: every section is a
    StereoIirFilter, with its coefficients read at the start of a block and its
    state snapped to zero at the end.

    Inside a block the sections run as a pipeline, two to a register: at each
    step every section takes the sample that the section before it gave one
    step earlier, so the four work side by side on four successive samples.
    The first and last samples of the block fill and drain the pipeline one
    section at a time; each section still sees its samples in order.
*/
class BiquadCascade
{
public:
    using Biquad = StereoIirFilter<2>;

    static constexpr std::size_t numSections = 4;

    void reset() noexcept
    {
        for (auto& section : sections)
            section.reset();
    }

    /** Filters the first numSamples samples of numChannels (1 or 2) channels in place. */
    template <std::size_t numChannels>
    void process (float* const* channels, std::size_t numSamples) noexcept
    {
        std::array<Biquad::Pass, numSections> passes;

        for (std::size_t k = 0; k < numSections; ++k)
            passes[k] = sections[k].startPass();

        const auto read = [channels] (std::size_t i) { return SamplePair::loadFrame<numChannels> (channels, i); };
        const auto write = [channels] (SamplePair x, std::size_t i) { x.template storeFrame<numChannels> (channels, i); };

        if (numSamples < numSections - 1)
        {
            // Too short to fill the pipeline: each sample through the sections in turn.
            for (std::size_t i = 0; i < numSamples; ++i)
            {
                auto x = read (i);

                for (auto& pass : passes)
                    x = pass.processSample (x);

                write (x, i);
            }
        }
        else
        {
            // Fill: sample 0 through sections 0 to 2, sample 1 through 0 and 1, sample 2 through 0.
            const auto zeroAfterSecond = passes[2].processSample (passes[1].processSample (passes[0].processSample (read (0))));
            const auto oneAfterFirst = passes[1].processSample (passes[0].processSample (read (1)));
            const auto twoAfterZeroth = passes[0].processSample (read (2));

            // Sections 0 and 1 in the front stage, 2 and 3 in the back stage.
            auto front = join (passes[0], passes[1]);
            auto back = join (passes[2], passes[3]);
            SampleQuad frontOutput (twoAfterZeroth, oneAfterFirst), backOutput (zeroAfterSecond, SamplePair());

            for (std::size_t t = numSections - 1; t < numSamples; ++t)
            {
                const SampleQuad backInput (frontOutput.high(), backOutput.low());
                frontOutput = front.processSample (SampleQuad (read (t), frontOutput.low()));
                backOutput = back.processSample (backInput);
                write (backOutput.high(), t - (numSections - 1));
            }

            split (front, passes[0], passes[1]);
            split (back, passes[2], passes[3]);

            // Drain: the last three samples through the sections they have not passed yet.
            const auto last = numSamples - 1;
            const auto lastAfterFirst = passes[1].processSample (frontOutput.low());
            const auto secondLastAfterSecond = passes[2].processSample (frontOutput.high());
            const auto lastAfterSecond = passes[2].processSample (lastAfterFirst);
            write (passes[3].processSample (backOutput.low()), last - 2);
            write (passes[3].processSample (secondLastAfterSecond), last - 1);
            write (passes[3].processSample (lastAfterSecond), last);
        }

        for (std::size_t k = 0; k < numSections; ++k)
            sections[k].finishPass (passes[k]);
    }

    /** The sections in processing order. */
    std::array<Biquad, numSections> sections;

private:
    /** Two successive sections, the first in the low pair and the second in the high pair. */
    using Stage = Biquad::Section<SampleQuad>;

    static Stage join (const Biquad::Pass& low, const Biquad::Pass& high) noexcept
    {
        return { { low.b0, high.b0 }, { low.b1, high.b1 }, { low.b2, high.b2 }, { low.a1, high.a1 },
                 { low.a2, high.a2 }, { low.state1, high.state1 }, { low.state2, high.state2 } };
    }

    static void split (const Stage& stage, Biquad::Pass& low, Biquad::Pass& high) noexcept
    {
        low.state1 = stage.state1.low();
        low.state2 = stage.state2.low();
        high.state1 = stage.state1.high();
        high.state2 = stage.state2.high();
    }
};
