/*
 * Tests the Plate's signal path on PlateFixture. It checks how spreadInput filters the input,
 * halves its rate and spreads one or two input channels over the eight internal network channels,
 * the 5 ms offset of channel 1 in stereo, and a bit-exact match of the anti-alias filter with JUCE
 * IIR chains. It also checks the shape of the impulse tail, that processing allocates nothing, and
 * that reset silences the audio but keeps the settings. Tests that need the size-mapped response
 * call prepareWithDefaults, which waits for the convolution's background load.
 */
#include "DifferentialSupport.h"
#include "PlateFixture.h"
#include "support/AllocationCounter.h"
#include "support/WhiteNoise.h"
#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
using PlateSignal = PlateFixture;

// Returns the index of the first non-zero sample, or the buffer length if every sample is zero.
int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer (channel);
    return static_cast<int> (std::find_if (samples, samples + buffer.getNumSamples(), [] (float x) { return x != 0.0f; }) - samples);
}

// RMS of both channels together over [start, end) seconds at 48 kHz.
float rms (const juce::AudioBuffer<float>& buffer, double start, double end)
{
    // Seconds become sample indices at 48 kHz, so 0.5 to 1.0 s is 24000 samples starting at 24000.
    const auto first = static_cast<int> (start * 48000.0);
    const auto length = static_cast<int> ((end - start) * 48000.0);
    const auto left = buffer.getRMSLevel (0, first, length);
    const auto right = buffer.getRMSLevel (1, first, length);
    // Averaging the two squared RMS values before taking the root gives the RMS of all samples of
    // both equal-length channels.
    return std::sqrt (0.5f * (left * left + right * right));
}

// Computes the normalised cross-correlation at zero lag: 1 for identical signals, -1 for inverted
// ones and near 0 for unrelated ones. Doubles keep the sums of 48000 products accurate.
float correlation (const float* a, const float* b, int length)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;

    for (int i = 0; i < length; ++i)
    {
        ab += static_cast<double> (a[i]) * b[i];
        aa += static_cast<double> (a[i]) * a[i];
        bb += static_cast<double> (b[i]) * b[i];
    }

    return static_cast<float> (ab / std::sqrt (aa * bb));
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        if (! std::all_of (samples, samples + buffer.getNumSamples(), [] (float x) { return std::isfinite (x); }))
            return false;
    }

    return true;
}
} // namespace

TEST_F (PlateSignal, MonoConvolvesOnlyChannelZeroAndSpreadsItOverTheOddChannels)
{
    prepare (48000.0, 1);

    juce::AudioBuffer<float> buffer (1, 32);
    fillWithWhiteNoise (buffer, 3);
    juce::dsp::AudioBlock<float> block (buffer);
    const auto gains = plate->getCharacterGains (0.5f);
    plate->spreadInput (block, gains);

    // The block now holds the filtered input; channel 1 is its decimated mix without convolution.
    auto& internal = plate->internalBlock;
    auto convolutionChangedChannelZero = false;

    // 32 input samples become 16 internal ones, and internal sample i comes from filtered sample
    // 2i.
    for (size_t i = 0; i < 16; ++i)
    {
        const auto filtered = buffer.getSample (0, static_cast<int> (2 * i));
        EXPECT_NEAR (internal.getSample (1, static_cast<int> (i)), (gains.convolution + gains.direct) * filtered, 1.0e-6f);
        // Channel 0 holds the convolved signal, so at least one of its samples must differ from
        // channel 1's unconvolved mix by more than 1e-4.
        convolutionChangedChannelZero |= std::abs (internal.getSample (0, static_cast<int> (i)) - internal.getSample (1, static_cast<int> (i))) > 1.0e-4f;

        // Channels 2 to 7 must be exact copies of channel 0.
        for (size_t copy = 2; copy < 8; ++copy)
            EXPECT_EQ (internal.getSample (static_cast<int> (copy), static_cast<int> (i)), internal.getSample (0, static_cast<int> (i))) << copy;
    }

    EXPECT_TRUE (convolutionChangedChannelZero);
}

TEST_F (PlateSignal, StereoSpreadsEachConvolvedChannelOverHalfTheNetworkChannels)
{
    prepare (48000.0, 2);

    juce::AudioBuffer<float> buffer (2, 32);
    fillWithWhiteNoise (buffer, 4);
    juce::dsp::AudioBlock<float> block (buffer);
    const auto gains = plate->getCharacterGains (0.5f);
    plate->spreadInput (block, gains);

    auto& internal = plate->internalBlock;
    auto convolutionChangedChannelOne = false;

    for (int i = 0; i < 16; ++i)
    {
        // This is stereo channel 1 filtered, decimated and weighted as it would be without
        // convolution.
        const auto unconvolved = (gains.convolution + gains.direct) * buffer.getSample (1, 2 * i);
        convolutionChangedChannelOne |= std::abs (internal.getSample (1, i) - unconvolved) > 1.0e-4f;

        // Even network channels must copy channel 0 and odd ones must copy channel 1.
        for (int copy = 2; copy < 8; ++copy)
            EXPECT_EQ (internal.getSample (copy, i), internal.getSample (copy % 2, i)) << copy;
    }

    EXPECT_TRUE (convolutionChangedChannelOne);
}

TEST_F (PlateSignal, InputAtOddSamplesOnlyReachesTheOutputThroughTheFilter)
{
    prepare (48000.0, 2);
    pushAll();

    juce::AudioBuffer<float> buffer (2, 48000);
    buffer.clear();
    // The impulse sits at sample 1, which decimation to samples 2i skips, so only the filter's
    // spreading onto even samples can carry it to the output.
    buffer.setSample (0, 1, 1.0f);
    buffer.setSample (1, 1, 1.0f);
    processBuffer (buffer);

    EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 1.0e-3f);
    EXPECT_GT (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 1.0e-3f);
}

TEST_F (PlateSignal, StereoDelaysChannelOneByFiveMilliseconds)
{
    prepareWithDefaults (2);

    juce::AudioBuffer<float> buffer (2, 4800);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    processBuffer (buffer);

    const auto left = firstNonZero (buffer, 0);
    ASSERT_LT (left, 1000);
    // 240 samples is 5 ms at 48 kHz. The ASSERT_LT above makes sure channel 0 produced output
    // before the gap is measured.
    EXPECT_EQ (firstNonZero (buffer, 1) - left, 240);
}

TEST_F (PlateSignal, MonoOutputIsNotDelayed)
{
    prepareWithDefaults (1);

    juce::AudioBuffer<float> buffer (1, 4800);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    processBuffer (buffer);

    // Output must begin within the 240 samples that the 5 ms delay would add.
    EXPECT_LT (firstNonZero (buffer, 0), 240);
    EXPECT_TRUE (allFinite (buffer));

    // Nothing went into the 5 ms delay: cleared, it still gives silence.
    std::vector<float> delayed (blockSize, 1.0f);
    plate->outputDelay.process (delayed.data(), delayed.size());
    EXPECT_TRUE (std::all_of (delayed.begin(), delayed.end(), [] (float x) { return x == 0.0f; }));
}

// Against one chain of four JUCE filters per channel, each with a copy of its
// section of the eighth-order design, as the anti-alias filter is defined.
TEST_F (PlateSignal, TheAntiAliasFilterComputesWhatJucesFilterChainsComputeBitForBit)
{
    using Filter = juce::dsp::IIR::Filter<float>;
    using Chain = juce::dsp::ProcessorChain<Filter, Filter, Filter, Filter>;

    for (const auto sampleRate : DifferentialSupport::sampleRates)
    {
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << channels << " channel(s)");
            prepare (sampleRate, static_cast<juce::uint32> (channels));

            const auto rate = static_cast<float> (sampleRate);
            // An eighth-order Butterworth at 0.2275 of the sample rate (10920 Hz at 48 kHz) comes
            // back as four second-order sections, one per chain stage.
            const auto sections = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod (rate * 0.91f * 0.25f, rate, 8);
            std::array<Chain, 2> chains;

            for (auto& chain : chains)
            {
                *chain.get<0>().coefficients = *sections[0];
                *chain.get<1>().coefficients = *sections[1];
                *chain.get<2>().coefficients = *sections[2];
                *chain.get<3>().coefficients = *sections[3];
                // Each chain is single-channel, so stereo uses one chain per channel.
                chain.prepare ({ sampleRate, blockSize, 1 });
            }

            auto expected = DifferentialSupport::decayingNoise (channels, 24000, 14);
            auto actual = expected;

            // Both sides run in 32-sample blocks over 24000 samples, or 750 blocks. The zero gains
            // passed to spreadInput leave only the filtered signal in the block for comparison.
            for (size_t start = 0; start + blockSize <= 24000; start += blockSize)
            {
                auto referenceBlock = juce::dsp::AudioBlock<float> (expected).getSubBlock (start, blockSize);
                for (size_t channel = 0; channel < static_cast<size_t> (channels); ++channel)
                {
                    auto channelBlock = referenceBlock.getSingleChannelBlock (channel);
                    chains[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
                }

                auto block = juce::dsp::AudioBlock<float> (actual).getSubBlock (start, blockSize);
                plate->spreadInput (block, { 0.0f, 0.0f });
            }

            EXPECT_EQ (DifferentialSupport::differingSamples (expected, actual), 0);
        }
    }
}

TEST_F (PlateSignal, AnImpulseGivesAFiniteDecayingDecorrelatedTail)
{
    prepareWithDefaults (2);

    juce::AudioBuffer<float> buffer (2, 5 * 48000);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    processBuffer (buffer);

    ASSERT_TRUE (allFinite (buffer));

    // Over 0.5 s windows, early energy must exist, be lower at 1.0 to 1.5 s and fall below 1% of
    // it (-40 dB) by 4 to 5 s.
    const auto early = rms (buffer, 0.0, 0.5);
    EXPECT_GT (early, 1.0e-4f);
    EXPECT_LT (rms (buffer, 1.0, 1.5), early);
    EXPECT_LT (rms (buffer, 4.0, 5.0), 0.01f * early);

    // Compared sample for sample and with channel 1's 5 ms delay taken out.
    const auto start = 4800, length = 48000;
    // From 0.1 s onward, one second of the two channels must correlate below 0.3 in magnitude,
    // both aligned and with channel 1 moved back by 240 samples.
    EXPECT_LT (std::abs (correlation (buffer.getReadPointer (0, start), buffer.getReadPointer (1, start), length)), 0.3f);
    EXPECT_LT (std::abs (correlation (buffer.getReadPointer (0, start), buffer.getReadPointer (1, start + 240), length)), 0.3f);
}

TEST_F (PlateSignal, FullDecayWithoutDampingHoldsTheTail)
{
    prepareWithDefaults (2);
    // Decay 1 and damping 0 are pushed after the defaults so their callbacks run with these
    // values.
    push (ParameterIds::decay, 1.0f);
    push (ParameterIds::dampingIntensity, 0.0f);

    juce::AudioBuffer<float> buffer (2, 6 * 48000);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    processBuffer (buffer);

    ASSERT_TRUE (allFinite (buffer));

    const auto held = rms (buffer, 1.0, 2.0);
    EXPECT_GT (held, 1.0e-4f);
    // The RMS at 5 to 6 s must stay within 5% of the RMS at 1 to 2 s, so the tail barely loses
    // energy.
    EXPECT_NEAR (rms (buffer, 5.0, 6.0) / held, 1.0f, 0.05f);
}

TEST_F (PlateSignal, ProcessAllocatesNothing)
{
    prepare (48000.0, 2);
    // The response size before the pushed defaults load theirs tells when the switch has happened.
    const auto preparedSize = plate->convolution.getCurrentIRSize();
    pushAll();

    // Covers the networks' length changes at the bottom of their fades and the
    // convolution's switch to the response that the size mapping loaded.
    juce::AudioBuffer<float> buffer (2, 48000);
    fillWithWhiteNoise (buffer, 5);
    juce::dsp::AudioBlock<float> whole (buffer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    // Counting starts after preparation and the parameter pushes, so only processing is measured.
    AllocationCounter counter;

    // 48000 samples in 1500 blocks of 32 cover the networks' length fades.
    for (size_t start = 0; start < whole.getNumSamples(); start += blockSize)
    {
        auto block = whole.getSubBlock (start, blockSize);
        plate->process (block);
    }

    // Reprocesses the first block, which now holds earlier output, until the new response is in
    // use or 20 s pass.
    while (plate->convolution.getCurrentIRSize() == preparedSize && std::chrono::steady_clock::now() < deadline)
    {
        auto block = whole.getSubBlock (0, blockSize);
        plate->process (block);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // A second full pass runs after the switch to the new response.
    for (size_t start = 0; start < whole.getNumSamples(); start += blockSize)
    {
        auto block = whole.getSubBlock (start, blockSize);
        plate->process (block);
    }

    const auto allocations = counter.getAllocations();
    const auto deallocations = counter.getDeallocations();
    // Confirms the switch happened, so the zero counts cover it.
    EXPECT_NE (plate->convolution.getCurrentIRSize(), preparedSize);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (deallocations, 0u);

    // The counter does see this thread's allocations.
    AllocationCounter check;
    auto allocated = std::make_unique<float[]> (16);
    allocated.reset();
    EXPECT_EQ (check.getAllocations(), 1u);
    EXPECT_EQ (check.getDeallocations(), 1u);
}

TEST_F (PlateSignal, ResetSilencesTheReverbAndKeepsItsSettings)
{
    prepareWithDefaults (2);

    juce::AudioBuffer<float> buffer (2, 24000);
    fillWithWhiteNoise (buffer, 6);
    processBuffer (buffer);

    // Records feedback, base length and response size before reset; finding the same values after
    // it shows that reset keeps the settings.
    const auto feedback = plate->tailNetwork.tailFeedback;
    const auto length = plate->tailNetwork.baseLength;
    const auto responseSize = plate->convolution.getCurrentIRSize();
    plate->reset();

    buffer.clear();
    processBuffer (buffer);

    // getMagnitude over all channels must be exactly zero, so no tail, filter or delay state
    // survives reset.
    EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
    EXPECT_EQ (plate->tailNetwork.tailFeedback, feedback);
    EXPECT_EQ (plate->tailNetwork.baseLength, length);
    EXPECT_EQ (plate->convolution.getCurrentIRSize(), responseSize);
}
