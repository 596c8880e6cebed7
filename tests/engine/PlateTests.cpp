/*
 * Tests for the Plate reverb algorithm, run through a PlateFixture. Each test prepares the plate
 * at a host rate, pushes parameter values, and checks the fields that the parameter callbacks set.
 * In every case shown, the internal rate is half the host rate: 24000 Hz for 48 kHz, 22050 Hz for
 * 44.1 kHz and 8000 Hz for 16 kHz. Preparation sizes the delay lines, diffusers, filters and
 * output delay for that internal rate. Later pushes of size, decay, damping and modulation set
 * pending lengths, feedback, gains and filter coefficients. The last tests run audio through the
 * prepared plate.
 */
#include "PlateFixture.h"
#include "engine/parameters/ParameterIds.h"

#include <cmath>

namespace
{
using PlateMapping = PlateFixture;

// The magnitude of the four cascaded sections of the anti-alias filter.
float inputFilterMagnitude (PlateAlgorithm& plate, double frequency)
{
    // The response is taken at the plate's own sampleRate. The 48 kHz test expects the -3 dB point
    // at 10920 Hz, which is 0.2275 × 48000, the same factor the 44.1 kHz test uses.
    const auto rate = static_cast<double> (plate.sampleRate);
    auto magnitude = 1.0;

    // Magnitudes of cascaded sections multiply, so the product is the whole filter's gain at that
    // frequency. Starting from 1 means an empty cascade reads as unity gain.
    for (const auto& section : plate.inputFilters.sections)
        magnitude *= section.coefficients->getMagnitudeForFrequency (frequency, rate);

    return static_cast<float> (magnitude);
}

// Counts the callbacks the model holds for an id by mapping the id to its index and taking that
// index's list.
size_t callbackCount (ZelvorParameterHandler& model, const char* id)
{
    return model.callbacks[model.parameterIndices.at (id)].size();
}
} // namespace

// Exact float comparisons pin what construction alone produces. decayShape equals (2.5 - 0.8) /
// 39.2, the share of the 0.8 to 40 s range that a 2.5 s time takes.
TEST_F (PlateMapping, ConstructionFoldsTheOutputGainIntoTheLevelsInSinglePrecision)
{
    EXPECT_EQ (plate->earlyLevel, 1.2959999f);
    EXPECT_EQ (plate->tailLevel, 1.6199999f);
    EXPECT_FLOAT_EQ (plate->characterSkew, 0.66025203f);
    EXPECT_EQ (plate->internalBlockSize, 16u);
    EXPECT_EQ (plate->internalBlock.getNumSamples(), 16u);
    EXPECT_EQ (plate->internalBlock.getNumChannels(), 8u);
    EXPECT_FLOAT_EQ (plate->decayShape, 0.043367349f);
}

TEST_F (PlateMapping, CharacterSetsTheConvolutionAndDirectGains)
{
    // Each case pairs a character value with the gains getCharacterGains must return. The direct
    // gain goes from negative at 0 to slightly positive at 1.
    struct Case { float character, convolution, direct; };
    const Case cases[] = {
        { 0.0f, 0.46875f, -0.34999996f },
        { 0.5f, 1.4531249f, -0.20299999f },
        { 1.0f, 3.2812498f, 0.07000002f },
    };

    for (const auto& c : cases)
    {
        const auto gains = plate->getCharacterGains (c.character);
        EXPECT_FLOAT_EQ (gains.convolution, c.convolution) << c.character;
        EXPECT_FLOAT_EQ (gains.direct, c.direct) << c.character;
    }

    // The direct share changes sign near 0.8866.
    EXPECT_LT (plate->getCharacterGains (0.88f).direct, 0.0f);
    EXPECT_GT (plate->getCharacterGains (0.89f).direct, 0.0f);
}

// A 48 kHz host rate gives the 24000 Hz internal rate, and two channels set isStereo.
TEST_F (PlateMapping, PrepareAt48kHzSizesEverythingForTheInternalRate)
{
    prepare (48000.0, 2);

    EXPECT_EQ (plate->internalSampleRate, 24000.0f);
    EXPECT_EQ (plate->internalMaxBlockSize, 256u);
    EXPECT_EQ (plate->isStereo, 1);

    // rtBottom and rtRange are 0.8 s and 39.2 s in internal samples (0.8 × 24000 = 19200, 39.2 ×
    // 24000 = 940800), so times run from 0.8 to 40 s. decaySkew is log10(0.5) / log10(1.7 / 39.2),
    // which maps decay 0.5 to 2.5 s. modulationSkew is log10(2).
    const auto values = plate->makeCallbackValues();
    EXPECT_FLOAT_EQ (values.earlyGainBottom, 0.1f);
    EXPECT_FLOAT_EQ (values.earlyGainRange, 0.7f);
    EXPECT_FLOAT_EQ (values.rtBottom, 19200.0f);
    EXPECT_FLOAT_EQ (values.rtRange, 940800.0f);
    EXPECT_FLOAT_EQ (values.decaySkew, 0.22088481f);
    EXPECT_FLOAT_EQ (values.sizeSkew, 0.5f);
    EXPECT_FLOAT_EQ (values.dampingSkew, 1.9433582f);
    EXPECT_FLOAT_EQ (values.modulationSkew, 0.30103f);
    EXPECT_FLOAT_EQ (values.earlyLineBottom, 14.0f);
    EXPECT_FLOAT_EQ (values.earlyLineRange, 13.0f);
    EXPECT_FLOAT_EQ (values.earlyDiffuserBottom, 14.0f);
    EXPECT_FLOAT_EQ (values.earlyDiffuserRange, 13.0f);
    EXPECT_FLOAT_EQ (values.tailLineBottom, 50.0f);
    EXPECT_FLOAT_EQ (values.tailLineRange, 15.0f);
    EXPECT_FLOAT_EQ (values.tailDiffuserBottom, 40.0f);
    EXPECT_FLOAT_EQ (values.tailDiffuserRange, 40.0f);

    // Room for the longest lengths; the modulated lines also for their sweep.
    for (const auto capacity : plate->earlyNetwork.lines.capacity)
        EXPECT_EQ (capacity, 649);

    // Capacity is one above the longest length: 65 ms × 24 = 1560 gives 1561, and 27 ms × 24 = 648
    // gives 649 for the early lines.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (plate->tailNetwork.delays.capacity[i], 1561) << i;

    EXPECT_EQ (plate->tailNetwork.delays.capacity[6], 1576);
    EXPECT_EQ (plate->tailNetwork.delays.capacity[7], 1576);
    // The diffusers follow the same rule: 27 ms gives 648 + 1, and 80 ms gives 1920 + 1.
    EXPECT_EQ (plate->earlyNetwork.diffuser.maxTotalLength, 649);
    EXPECT_EQ (plate->tailNetwork.diffuser.maxTotalLength, 1921);

    // "size" 0.5 and "diffusion" 0.5, linearly; the networks then count the next pending values as changes.
    EXPECT_EQ (plate->earlyNetwork.lines.delayTime[0].samples, 492);
    EXPECT_EQ (plate->tailNetwork.delays.delayTime[0].samples, 1380);
    EXPECT_EQ (plate->earlyNetwork.diffuser.totalLength, 492);
    EXPECT_EQ (plate->tailNetwork.diffuser.totalLength, 1440);
    EXPECT_EQ (plate->earlyNetwork.baseLength, 10.0f);
    EXPECT_EQ (plate->tailNetwork.baseLength, 10.0f);
    EXPECT_EQ (plate->earlyNetwork.diffuserTotal, 10.0f);
    EXPECT_EQ (plate->tailNetwork.diffuserTotal, 10.0f);
    EXPECT_FLOAT_EQ (plate->earlyNetwork.dampingIntensity, 0.6f);

    // Channel 1 is delayed by 5 ms.
    EXPECT_EQ (plate->outputDelay.delaySamples, 240);

    // The anti-alias low-pass is the eighth-order Butterworth at 10920 Hz.
    EXPECT_NEAR (inputFilterMagnitude (*plate, 10920.0), std::sqrt (0.5f), 1.0e-3f);
    // The passband is near unity at 100 Hz, and the gain falls below 0.01 by 16 kHz.
    EXPECT_NEAR (inputFilterMagnitude (*plate, 100.0), 1.0f, 1.0e-3f);
    EXPECT_LT (inputFilterMagnitude (*plate, 16000.0), 0.01f);
}

TEST_F (PlateMapping, TheOutputDelayDropsTheHalfSampleAt44100Hz)
{
    prepare (44100.0, 2);
    // 5 ms at 44100 Hz is 220.5 samples; the half sample is dropped, giving 220.
    EXPECT_EQ (plate->outputDelay.delaySamples, 220);
}

TEST_F (PlateMapping, SizeSetsTheResponseLengthsDiffusersAndFeedback)
{
    // Decay 0.5 is 2.5 s, or 60000 internal samples, so across the cases the feedback depends on
    // the loop delay alone.
    prepare (48000.0, 2);
    push (ParameterIds::decay, 0.5f);

    struct Case
    {
        float size;
        int responseLength;
        float earlyLength, earlyDiffuser, tailLength, tailDiffuser, loopDelay, tailFeedback;
    };
    // tailFeedback is 0.001 ^ (loopDelay / 60000). For size 0 that is 0.001 ^ (2217.4 / 60000) ≈
    // 0.7747. A longer loop gets less feedback per trip and keeps the same 60 dB time. The
    // response length shrinks from 2160 to 600 samples as size grows.
    const Case cases[] = {
        { 0.0f, 2160, 535.68f, 535.0f, 1430.4f, 1574.0f, 2217.4f, 0.77469f },
        { 0.5f, 960, 588.72f, 588.0f, 1491.6f, 1737.0f, 2360.1f, 0.76207f },
        { 1.0f, 600, 648.0f, 648.0f, 1560.0f, 1920.0f, 2520.0f, 0.74817f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        push (ParameterIds::size, c.size);

        EXPECT_EQ (plate->impulseResponse.getActiveResponse().getNumSamples(), c.responseLength);
        EXPECT_NEAR (plate->earlyNetwork.pendingBaseLength, c.earlyLength, 1.0e-3f);
        EXPECT_EQ (plate->earlyNetwork.pendingDiffuserTotal, c.earlyDiffuser);
        EXPECT_NEAR (plate->tailNetwork.pendingBaseLength, c.tailLength, 1.0e-3f);
        EXPECT_EQ (plate->tailNetwork.pendingDiffuserTotal, c.tailDiffuser);
        // The tail keeps half its pending diffuser total as a separate field.
        EXPECT_EQ (plate->tailNetwork.halfDiffuserTotal, c.tailDiffuser * 0.5f);
        EXPECT_NEAR (plate->tailNetwork.loopDelay, c.loopDelay, 1.0e-2f);
        EXPECT_NEAR (plate->tailNetwork.tailFeedback, c.tailFeedback, 1.0e-5f);
        // After each size change, both networks' fades aim at 0.
        EXPECT_EQ (plate->earlyNetwork.fade.getTargetValue(), 0.0f);
        EXPECT_EQ (plate->tailNetwork.fade.getTargetValue(), 0.0f);

        // The swept lines take the new base at once.
        EXPECT_NEAR (plate->tailNetwork.sineBaseLength, c.tailLength, 1.0e-3f);
    }
}

TEST_F (PlateMapping, DecaySetsTheEarlyGainAndTheTailFeedbackFromAReverberationTime)
{
    prepare (48000.0, 2);
    push (ParameterIds::size, 1.0f); // loopDelay 2520

    // Decay 0.5: 60000 samples for the feedback, and an early gain of 0.1 + 0.7 × 0.5 = 0.45.
    push (ParameterIds::decay, 0.5f);
    EXPECT_FLOAT_EQ (plate->earlyNetwork.earlyGain, 0.45f);
    EXPECT_NEAR (plate->tailNetwork.tailFeedback, std::pow (0.001f, 2520.0f / 60000.0f), 1.0e-6f);

    // Decay 0 is the floor: 0.8 s is 19200 samples, and the early gain is 0.1.
    push (ParameterIds::decay, 0.0f);
    EXPECT_FLOAT_EQ (plate->earlyNetwork.earlyGain, 0.1f);
    EXPECT_NEAR (plate->tailNetwork.tailFeedback, std::pow (0.001f, 2520.0f / 19200.0f), 1.0e-6f);

    // 0.999 gives a reverberation time of 39.82 s.
    push (ParameterIds::decay, 0.999f);
    // Rebuilds the time from decayShape with the rtRange and rtBottom of the 48 kHz preparation
    // test, then converts internal samples to seconds.
    const auto seconds = (plate->decayShape * 940800.0f + 19200.0f) / 24000.0f;
    EXPECT_NEAR (seconds, 39.82f, 0.01f);

    // 1 is an endless tail and keeps the last decay time, also through a size change.
    const auto shapeBefore = plate->decayShape;
    push (ParameterIds::decay, 1.0f);
    // At 1 the feedback is exactly 1, the early gain reaches its 0.1 + 0.7 = 0.8 top, and
    // decayShape keeps the 0.999 value.
    EXPECT_EQ (plate->tailNetwork.tailFeedback, 1.0f);
    EXPECT_FLOAT_EQ (plate->earlyNetwork.earlyGain, 0.8f);
    EXPECT_EQ (plate->decayShape, shapeBefore);

    // A size change recomputes feedback from the loop delay in the cases above, but at decay 1 it
    // must stay 1.
    push (ParameterIds::size, 0.3f);
    EXPECT_EQ (plate->tailNetwork.tailFeedback, 1.0f);
}

TEST_F (PlateMapping, DampingAndModulationReachTheirNetworks)
{
    prepare (48000.0, 2);

    // Both networks get the same integer frequency, but each keeps its own coefficient object,
    // shared with its damping filters.
    push (ParameterIds::dampingFreq_plate, 3000.0f);
    EXPECT_EQ (plate->earlyNetwork.dampingFrequency, 3000);
    EXPECT_EQ (plate->tailNetwork.dampingFrequency, 3000);
    EXPECT_NE (plate->earlyNetwork.dampingCoefficients, plate->tailNetwork.dampingCoefficients);

    EXPECT_EQ (plate->earlyNetwork.dampingFilters.coefficients, plate->earlyNetwork.dampingCoefficients);
    EXPECT_EQ (plate->tailNetwork.dampingFilters.coefficients, plate->tailNetwork.dampingCoefficients);

    // The tail's damping filter is designed at the 24000 Hz internal rate and is 3 dB down (sqrt
    // 0.5) at 3000 Hz.
    EXPECT_NEAR (plate->tailNetwork.dampingCoefficients->getMagnitudeForFrequency (3000.0, 24000.0), std::sqrt (0.5), 1.0e-3);

    // A fractional value is truncated.
    push (ParameterIds::dampingFreq_plate, 2999.9f);
    EXPECT_EQ (plate->tailNetwork.dampingFrequency, 2999);

    // Intensity 0.5 maps to 0.7 and 0 maps to 0; preparation had left 0.6.
    push (ParameterIds::dampingIntensity, 0.5f);
    EXPECT_FLOAT_EQ (plate->earlyNetwork.dampingIntensity, 0.7f);
    EXPECT_FLOAT_EQ (plate->tailNetwork.dampingIntensity, 0.7f);
    push (ParameterIds::dampingIntensity, 0.0f);
    EXPECT_EQ (plate->earlyNetwork.dampingIntensity, 0.0f);
    EXPECT_EQ (plate->tailNetwork.dampingIntensity, 0.0f);

    // Width 0.5 gives 0.5 ^ (1 / 0.30103) = 0.1 of the 0.01 top. A later push of 0 leaves the
    // intensity at the previous 0.01.
    push (ParameterIds::modulationWidth, 0.5f);
    EXPECT_FLOAT_EQ (plate->tailNetwork.modulationIntensity, 0.1f * 0.01f);
    push (ParameterIds::modulationWidth, 1.0f);
    EXPECT_FLOAT_EQ (plate->tailNetwork.modulationIntensity, 0.01f);
    push (ParameterIds::modulationWidth, 0.0f);
    EXPECT_FLOAT_EQ (plate->tailNetwork.modulationIntensity, 0.01f);

    push (ParameterIds::modulationFrequency, 2.0f);
    // Both LFOs take the same frequency.
    EXPECT_EQ (plate->tailNetwork.sineLfo.frequency, 2.0f);
    EXPECT_EQ (plate->tailNetwork.cosineLfo.frequency, 2.0f);
}

TEST_F (PlateMapping, DampingFrequencyStopsAtHalfTheInternalRate)
{
    // A 16 kHz host rate gives an 8000 Hz internal rate, so 5000 Hz is clamped to 4000.
    prepare (16000.0, 2);
    push (ParameterIds::dampingFreq_plate, 5000.0f);
    EXPECT_EQ (plate->earlyNetwork.dampingFrequency, 4000);
    EXPECT_EQ (plate->tailNetwork.dampingFrequency, 4000);
}

TEST_F (PlateMapping, EachPreparationReplacesThePlatesCallbacksOnly)
{
    auto foreignCalls = 0;
    // A callback from outside the plate must survive the plate's re-preparation and its
    // destruction.
    model->addCallback (ParameterIds::decay, [&foreignCalls] (float) { ++foreignCalls; });

    // Two preparations in a row; only the second set of the plate's callbacks may remain.
    plate->prepare ({ 48000.0, 512, 2 });
    plate->prepare ({ 44100.0, 512, 2 });

    // Decay holds the foreign callback plus one of the plate's. The damping ids keep two each, the
    // others one.
    EXPECT_EQ (callbackCount (*model, ParameterIds::decay), 2u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::size), 1u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::dampingFreq_plate), 2u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::dampingIntensity), 2u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::modulationFrequency), 1u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::modulationWidth), 1u);

    // The remaining set holds the latest rate.
    push (ParameterIds::size, 1.0f);
    // Decay 0 is 0.8 s, which at the 22050 Hz internal rate is 17640 samples, so this feedback can
    // only come from the latest callbacks. The foreign callback runs once, for this one decay
    // push.
    push (ParameterIds::decay, 0.0f);
    EXPECT_EQ (foreignCalls, 1);
    EXPECT_NEAR (plate->tailNetwork.tailFeedback, std::pow (0.001f, plate->tailNetwork.loopDelay / (0.8f * 22050.0f)), 1.0e-6f);

    // Destroying the plate takes its callbacks with it and leaves the foreign one.
    plate.reset();
    EXPECT_EQ (callbackCount (*model, ParameterIds::decay), 1u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::size), 0u);
    EXPECT_EQ (callbackCount (*model, ParameterIds::dampingFreq_plate), 0u);
}

TEST_F (PlateMapping, APreparationAtAnotherRateResizesEverything)
{
    // Prepared at 48 kHz stereo, then at 44.1 kHz mono; every size must follow the second call.
    prepare (48000.0, 2);
    pushAll();
    prepare (44100.0, 1);

    EXPECT_EQ (plate->isStereo, 0);
    EXPECT_EQ (plate->outputDelay.delaySamples, 220);
    // At 22050 Hz, 27 ms is 595.35 samples and 80 ms is 1764, giving capacities of 596 and 1765.
    EXPECT_EQ (plate->earlyNetwork.lines.capacity[0], 596);
    EXPECT_EQ (plate->earlyNetwork.diffuser.maxTotalLength, 596);
    EXPECT_EQ (plate->tailNetwork.diffuser.maxTotalLength, 1765);
    // The anti-alias cutoff scales with the host rate by the same 0.2275 factor.
    EXPECT_NEAR (inputFilterMagnitude (*plate, 0.2275 * 44100.0), std::sqrt (0.5f), 1.0e-3f);

    pushAll();
    // A one-second impulse through the re-prepared plate must come out non-silent and finite.
    juce::AudioBuffer<float> buffer (1, 44100);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    processBuffer (buffer);

    EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.0f);
    EXPECT_TRUE (std::isfinite (buffer.getRMSLevel (0, 0, buffer.getNumSamples())));
}

TEST_F (PlateMapping, HostBlocksShorterThanOneBlockStillGiveAWholeInternalBlock)
{
    // The Plate always hands 16 internal samples to the convolution, whatever the host's block.
    prepare (48000.0, 2, 16);
    // A 16-sample host maximum leaves the internal maximum at the 16-sample internal block.
    EXPECT_EQ (plate->internalMaxBlockSize, 16u);
    pushAll();

    // An impulse on both channels, 0.1 s at 48 kHz, processed in host blocks no longer than 16
    // samples.
    juce::AudioBuffer<float> buffer (2, 4800);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    processBuffer (buffer);

    EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.0f);
    EXPECT_TRUE (std::isfinite (buffer.getRMSLevel (0, 0, buffer.getNumSamples())));
    EXPECT_TRUE (std::isfinite (buffer.getRMSLevel (1, 0, buffer.getNumSamples())));
}
