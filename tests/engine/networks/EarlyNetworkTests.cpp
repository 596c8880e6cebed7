/*
 * Tests EarlyNetwork, which feeds the diffuser's output back through per-channel delay lines,
 * scaled by earlyGain, into the diffuser. It checks how allocate sizes the lines and the diffuser
 * and how prepare sets the rate and fade. It also checks that applyLength sets every line, that
 * with no gain the output equals the diffuser alone, and when fed-back signal first shows. Finally
 * it checks how dampingIntensity weighs low-passed line output. Networks come from
 * makeEarlyNetwork in the shared test support.
 */
#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace networktest;

namespace
{
// First sample at which two networks' outputs differ, or -1.
int firstDifference (EarlyNetwork& a, EarlyNetwork& b, const Frame& input, int samples)
{
    for (int n = 0; n < samples; ++n)
    {
        // Only frame 0 carries the input; both networks get the same frames, so the first
        // differing output marks where their settings first matter.
        const auto frame = n == 0 ? input : Frame {};

        if (processFrame (a, frame) != processFrame (b, frame))
            return n;
    }

    return -1;
}

juce::dsp::IIR::Coefficients<float>::Ptr silentFilter()
{
    // Both numerator terms are zero, so the filter outputs zeros whatever its input; 1.0f is the
    // a0 term.
    return new juce::dsp::IIR::Coefficients<float> (0.0f, 0.0f, 1.0f, 0.0f);
}

void setDamping (EarlyNetwork& network, juce::dsp::IIR::Coefficients<float>::Ptr coefficients, float intensity)
{
    network.dampingIntensity = intensity;
    network.dampingCoefficients = coefficients;

    // The damping filters get the same coefficient pointer that the network stores.
    network.dampingFilters.coefficients = coefficients;
}
} // namespace

TEST (EarlyNetwork, AllocateSizesLinesAndDiffuserForTheLongestLength)
{
    EarlyNetwork network (16);
    network.allocate (648.0f);

    // The longest length plus one: 648 gives 649 for the diffuser's maximum base length and for
    // each line, and the buffers hold 651.
    EXPECT_EQ (network.diffuser.maxBaseLength, 649.0f);

    for (std::size_t ch = 0; ch < EarlyNetwork::numChannels; ++ch)
    {
        EXPECT_EQ (network.lines.capacity[ch], 649);
        EXPECT_EQ (network.lines.bufferSize (ch), 651);
    }
}

TEST (EarlyNetwork, PrepareSetsAFullFade)
{
    EarlyNetwork network (16);
    network.allocate (648.0f);
    network.prepare (rate);

    EXPECT_EQ (network.sampleRate, rate);
    EXPECT_EQ (network.fade.getCurrentValue(), 1.0f);
    EXPECT_FALSE (network.fade.isSmoothing());
}

TEST (EarlyNetwork, ApplyLengthSetsEveryLineAndTheDiffuserStagger)
{
    auto network = makeEarlyNetwork();
    network->applyLength (300.9f);

    // The fraction stays in baseLength, but the diffuser and every line take the truncated length,
    // so 300.9 gives 300.
    EXPECT_EQ (network->baseLength, 300.9f);
    EXPECT_EQ (network->diffuser.baseLength, 300.0f);

    for (const auto& time : network->lines.delayTime)
        EXPECT_EQ (time.samples, 300);
}

TEST (EarlyNetwork, WithoutGainTheOutputIsTheDiffusedInputAlone)
{
    auto network = makeEarlyNetwork();
    // A copy of the network's diffuser, taken before any processing, yields the expected output
    // when fed the same frames.
    auto reference = network->diffuser;
    juce::Random random (7);

    for (int n = 0; n < 3000; ++n)
    {
        Frame input;

        for (auto& sample : input)
            sample = random.nextFloat() - 0.5f;

        auto expected = input;
        expected = processFrame (reference, expected);

        ASSERT_EQ (processFrame (*network, input), expected) << "sample " << n;
    }
}

class EarlyNetworkLoopDelay : public ::testing::TestWithParam<float>
{
};

// An impulse in channel 0 leaves the diffuser after lineLengths[0] + 1
// samples, returns from the lines floor(length) + 1 samples later and leaves
// the diffuser again, soonest through line 0.
TEST_P (EarlyNetworkLoopDelay, FeedbackReturnsAfterTheLineLengthPlusOne)
{
    const auto length = GetParam();
    auto withGain = makeEarlyNetwork (length);
    auto withoutGain = makeEarlyNetwork (length);
    withGain->earlyGain = 0.5f;

    const auto throughDiffuser = withGain->diffuser.lineLengths[0] + 1;
    // Truncating the length means 336.99 gives the same loop delay as 336.
    const auto expected = throughDiffuser + static_cast<int> (std::floor (length)) + 1 + throughDiffuser;

    EXPECT_EQ (firstDifference (*withGain, *withoutGain, impulseFrame (0), 4000), expected);
}

INSTANTIATE_TEST_SUITE_P (Lengths, EarlyNetworkLoopDelay, ::testing::Values (336.0f, 336.99f, 588.72f, 648.0f));

struct DampingCase
{
    float intensity;
    bool silentFilters;
    float referenceGain;
};

class EarlyNetworkDamping : public ::testing::TestWithParam<DampingCase>
{
};

// With filters that output nothing, intensity 1 leaves no line output in the
// sum (as if nothing re-entered), and intensity 0 ignores the filters.
TEST_P (EarlyNetworkDamping, IntensityWeighsTheLowPassedLineOutput)
{
    const auto& c = GetParam();
    auto network = makeEarlyNetwork (300.0f, 300);
    auto reference = makeEarlyNetwork (300.0f, 300);

    network->earlyGain = 0.7f;
    reference->earlyGain = c.referenceGain;
    setDamping (*network,
                c.silentFilters ? silentFilter() : juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (rate, 2000.0f),
                c.intensity);
    // The reference keeps its own damping filters and shares only the intensity, so it shows what
    // each mix should sound like.
    reference->dampingIntensity = c.intensity;

    for (int n = 0; n < 3000; ++n)
    {
        const auto frame = n == 0 ? impulseFrame (2) : Frame {};
        ASSERT_EQ (processFrame (*network, frame), processFrame (*reference, frame)) << "sample " << n;
    }
}

// Intensity 0 must match a reference at the same gain, whether the filters are silent or a 2 kHz
// low pass. Intensity 1 with silent filters must match a reference whose gain is 0.
INSTANTIATE_TEST_SUITE_P (Mixes, EarlyNetworkDamping,
                          ::testing::Values (DampingCase { 0.0f, true, 0.7f },
                                             DampingCase { 0.0f, false, 0.7f },
                                             DampingCase { 1.0f, true, 0.0f }));
