#include "engine/filters/HalfBandUpsampler.h"

#include <juce_dsp/juce_dsp.h>

HalfBandUpsampler::HalfBandUpsampler()
{
    // JUCE's Oversampling takes these for its first stage at maximum quality:
    // transition width 0.10 x 0.5 and -90 dB in the stop band.
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (0.10f * 0.5f, -90.0f);

    std::vector<float> coefficients;

    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);

    // The delayed path's first section is its pure delay, which the polyphase form leaves out.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    jassert (coefficients.size() == numStages);

    for (std::size_t n = 0; n < numStages; ++n)
        alphas[n] = SamplePair (coefficients[n]);
}

void HalfBandUpsampler::prepare (std::size_t maximumInputSamples)
{
    input.assign (maximumInputSamples, SamplePair());
    reset();
}

void HalfBandUpsampler::reset() noexcept
{
    states.fill (SamplePair());
}
