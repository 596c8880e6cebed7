#pragma once

#include "engine/filters/SectionPipeline.h"
#include "engine/filters/StereoIirFilter.h"

#include <array>
#include <cstddef>

/** Four second-order IIR sections in series on one or two channels, each
    section with its own JUCE coefficients.

    Computes exactly what a juce::dsp::ProcessorChain of four
    juce::dsp::IIR::Filter<float> per channel computes: every section is a
    StereoIirFilter, with its coefficients read at the start of a block and its
    state snapped to zero at the end. Inside a block the four run as a
    pipeline (runSectionPipeline).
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

        runSectionPipeline (passes[0], passes[1], passes[2], passes[3], numSamples,
                            [channels] (std::size_t i) { return SamplePair::loadFrame<numChannels> (channels, i); },
                            [channels] (SamplePair x, std::size_t i) { x.template storeFrame<numChannels> (channels, i); });

        for (std::size_t k = 0; k < numSections; ++k)
            sections[k].finishPass (passes[k]);
    }

    /** The sections in processing order. */
    std::array<Biquad, numSections> sections;
};
