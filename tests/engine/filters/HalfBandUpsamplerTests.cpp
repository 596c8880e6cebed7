/*
 * Checks that HalfBandUpsampler doubles the sample count exactly as JUCE's one-stage polyphase IIR
 * half-band oversampling does, bit for bit, for one and two channels. Input is cut into uneven
 * blocks of at most 64 samples. Each block's reference output lands in the expected buffer at
 * twice the input offset. Ours is given the matching double-length block of the actual buffer,
 * with the input copied into its front.
 */
#include "../DifferentialSupport.h"
#include "engine/filters/HalfBandUpsampler.h"

#include <gtest/gtest.h>

using namespace DifferentialSupport;

// The design does not depend on the sample rate, so one rate serves.
TEST (HalfBandUpsampler, ComputesWhatJucesOversamplingComputesBitForBit)
{
    constexpr int length = 24000, maximumBlock = 64;

    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << channels << " channel(s)");

        // Factor 1 means a single 2x stage; true and false select maximum quality and no integer
        // latency.
        juce::dsp::Oversampling<float> reference (static_cast<size_t> (channels), 1,
                                                  juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        reference.initProcessing (maximumBlock);
        HalfBandUpsampler ours;
        ours.prepare (maximumBlock);

        const auto input = decayingNoise (channels, length, 10);
        juce::AudioBuffer<float> expected (channels, 2 * length), actual (channels, 2 * length);
        size_t start = 0;
        int call = 0;

        for (const auto n : unevenLengths (length, maximumBlock, 11))
        {
            const auto count = static_cast<size_t> (n);

            // Resets fall on blocks 13, 42, 71 and so on, checking that both filters clear their
            // state alike.
            if (call++ % 29 == 13)
            {
                reference.reset();
                ours.reset();
            }

            const auto inputBlock = juce::dsp::AudioBlock<const float> (input).getSubBlock (start, count);
            juce::dsp::AudioBlock<float> (expected).getSubBlock (2 * start, 2 * count).copyFrom (reference.processSamplesUp (inputBlock));

            auto outputBlock = juce::dsp::AudioBlock<float> (actual).getSubBlock (2 * start, 2 * count);
            // Copying fills only the first count samples of the 2 * count block; that block and
            // count are what processOneOrTwo receives.
            outputBlock.copyFrom (inputBlock);
            DifferentialSupport::processOneOrTwo (ours, outputBlock, count);

            start += count;
        }

        EXPECT_EQ (differingSamples (expected, actual), 0);
    }
}
