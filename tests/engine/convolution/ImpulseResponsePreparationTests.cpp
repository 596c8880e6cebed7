/*
 * Checks that ImpulseResponsePreparation's load followed by forRate gives the response JUCE's
 * convolution actually uses. juceResponse recovers that response by convolving a unit impulse with
 * a JUCE convolution loaded and prepared with the same options, because an impulse convolved with
 * a response returns the response. Nine cases vary the declared and processing rates, mono or
 * stereo, trimming and normalising. They include a response with padded silence, an all-silent one
 * and one with no samples at all.
 */
#include "../DifferentialSupport.h"
#include "engine/convolution/ImpulseResponsePreparation.h"

#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace
{
using JuceConvolution = juce::dsp::Convolution;

/** JUCE's convolution run over a unit impulse, so its output is the response
    it prepared (to the rounding of its transforms), one output channel per
    processing channel.
*/
juce::AudioBuffer<float> juceResponse (const juce::AudioBuffer<float>& response,
                                       double declaredRate,
                                       double processingRate,
                                       bool stereo,
                                       bool trim,
                                       bool normalise,
                                       int& responseLength)
{
    JuceConvolution convolution (JuceConvolution::NonUniform { 0 });
    convolution.loadImpulseResponse (juce::AudioBuffer<float> (response),
                                     declaredRate,
                                     stereo ? JuceConvolution::Stereo::yes : JuceConvolution::Stereo::no,
                                     trim ? JuceConvolution::Trim::yes : JuceConvolution::Trim::no,
                                     normalise ? JuceConvolution::Normalise::yes : JuceConvolution::Normalise::no);
    convolution.prepare ({ processingRate, 16, 2 });
    responseLength = convolution.getCurrentIRSize();

    // 16 samples beyond the response length let the test check that JUCE's output falls silent
    // past juceLength.
    juce::AudioBuffer<float> output (2, responseLength + 16);
    output.clear();
    // An impulse at sample 0 of both channels makes each output channel the response that channel
    // convolves with.
    output.setSample (0, 0, 1.0f);
    output.setSample (1, 0, 1.0f);

    juce::dsp::AudioBlock<float> whole (output);
    // 16-sample blocks match the block size given to prepare; the last block is shortened when the
    // length is not a multiple of 16.
    for (size_t start = 0; start < whole.getNumSamples(); start += 16)
    {
        auto block = whole.getSubBlock (start, std::min<size_t> (16, whole.getNumSamples() - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    return output;
}

using DifferentialSupport::plateResponse;

/** A stereo response whose channels start and end at different times, with silence around them. */
juce::AudioBuffer<float> paddedResponse()
{
    // Channel 0 holds decaying noise over samples 40 to 499 and channel 1 flat noise over 90 to
    // 619, so the channels have different leading and trailing silence for trimming to handle.
    juce::AudioBuffer<float> response (2, 700);
    response.clear();
    juce::Random random (8);

    for (int i = 40; i < 500; ++i)
        response.setSample (0, i, (random.nextFloat() - 0.5f) * std::exp (-0.01f * static_cast<float> (i - 40)));

    for (int i = 90; i < 620; ++i)
        response.setSample (1, i, (random.nextFloat() - 0.5f) * 0.3f);

    return response;
}
// An all-zero stereo response, to test trimming and normalising when there is nothing to find.
juce::AudioBuffer<float> silence()
{
    juce::AudioBuffer<float> response (2, 300);
    response.clear();
    return response;
}
} // namespace

TEST (ImpulseResponsePreparation, GivesTheResponseThatJuceConvolvesWith)
{
    struct Case
    {
        const char* name;
        juce::AudioBuffer<float> response;
        double declaredRate, processingRate;
        bool stereo, trim, normalise;
        int expectedChannels;
    };

    // Besides the mono case, the empty buffer is also expected to come out with one channel.
    const Case cases[] = {
        { "whole at 44.1k", plateResponse (0), 44100.0, 24000.0, true, true, true, 2 },
        { "size 1 at 22.05k", plateResponse (600), 24000.0, 22050.0, true, true, true, 2 },
        { "size 0.5 mono", plateResponse (960), 48000.0, 24000.0, false, true, true, 1 },
        { "size 0 at 48k", plateResponse (2160), 144000.0, 48000.0, true, true, true, 2 },
        { "same rate", plateResponse (960), 48000.0, 48000.0, true, true, true, 2 },
        { "padded, trimmed", paddedResponse(), 44100.0, 24000.0, true, true, true, 2 },
        { "padded, untrimmed, not normalised", paddedResponse(), 44100.0, 24000.0, true, false, false, 2 },
        { "silent", silence(), 48000.0, 24000.0, true, true, true, 2 },
        { "empty", juce::AudioBuffer<float>(), 48000.0, 24000.0, true, true, true, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto& response = c.response;
        int juceLength = 0;
        const auto reference = juceResponse (response, c.declaredRate, c.processingRate, c.stereo, c.trim, c.normalise, juceLength);
        const auto prepared = ImpulseResponsePreparation::forRate (
            ImpulseResponsePreparation::load (response, c.declaredRate, c.stereo, c.trim, c.normalise), c.processingRate);

        ASSERT_EQ (prepared.getNumChannels(), c.expectedChannels);
        ASSERT_EQ (prepared.getNumSamples(), juceLength);

        // Tolerance scales with the reference's peak, floored at 1e-3 so the silent and empty
        // cases get a fixed 1e-9.
        const auto peak = std::max (reference.getMagnitude (0, reference.getNumSamples()), 1.0e-3f);

        for (int channel = 0; channel < 2; ++channel)
        {
            // Clamping the channel index makes a one-channel prepared response the expectation for
            // both output channels.
            const auto source = std::min (channel, prepared.getNumChannels() - 1);

            for (int i = 0; i < reference.getNumSamples(); ++i)
            {
                // Past juceLength the reference must be zero to within tolerance.
                const auto expected = i < juceLength ? prepared.getSample (source, i) : 0.0f;
                ASSERT_NEAR (reference.getSample (channel, i), expected, 1.0e-6f * peak) << "channel " << channel << ", sample " << i;
            }
        }
    }
}
