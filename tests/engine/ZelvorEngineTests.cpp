/*
 * Tests for the Zelvor engine through an EngineTest fixture that owns an engine on a
 * NullProcessor. Tests set parameter values through the tree in plain units and prepare the
 * engine. They then read the model's callback lists and smoothers, or the engine's filters,
 * ducker, predelay and level meters. Some run seeded noise through process in blocks of a chosen
 * length. Preparation must register each set of callbacks once and push the current values, and
 * each process call dispatches parameter changes, even for an empty block.
 */
#include "engine/Zelvor.h"
#include "support/NullProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
struct EngineTest : ::testing::Test
{
    NullProcessor processor;
    Zelvor<float> engine { processor };

    ZelvorParameterHandler& model() { return *engine.parameterHandler; }

    void set (const char* id, float value)
    {
        auto* parameter = model().parameterTree->getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Looks up the list for the id's index, and counts 0 when the model holds no list.
    size_t callbackCount (const char* id)
    {
        const auto list = model().callbacks.find (model().parameterIndices.at (id));
        return list == model().callbacks.end() ? 0 : list->second.size();
    }

    // Processes a buffer in place in blocks of the given length.
    void process (juce::AudioBuffer<float>& buffer, int blockLength)
    {
        // The last block takes whatever is left, so a length that does not divide the buffer still
        // covers it.
        for (int start = 0; start < buffer.getNumSamples(); start += blockLength)
        {
            const auto length = std::min (blockLength, buffer.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (buffer);
            auto sub = block.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
            engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
    }
};

// Seeded, so every run gets the same uniform noise in -level..level on each channel.
juce::AudioBuffer<float> noise (int channels, int length, unsigned seed, float level = 0.5f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (-level, level);
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, distribution (random));
    return buffer;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace

TEST_F (EngineTest, PreparationRegistersOneSetOfCallbacksAndPushesTheCurrentValues)
{
    // Values set before preparation must reach the ducker and high cut at each preparation.
    set (ParameterIds::duckingSpeed, 1.0f);
    set (ParameterIds::highCut, 5000.0f);

    // Three preparations on the same engine, at different rates.
    for (const auto sampleRate : { 48000.0, 96000.0, 44100.0 })
    {
        SCOPED_TRACE (sampleRate);
        engine.prepare ({ sampleRate, 256, 2 });

        // One set of callbacks per registrant, however often the engine is prepared.
        using namespace ParameterIds;

        for (const auto* id : { predelayMs, highCut, lowCut, mix, duckingAmount, duckingSpeed, tilt, decay, size, modulationFrequency, modulationWidth })
            EXPECT_EQ (callbackCount (id), 1u) << id;
        // The damping ids carry two callbacks each; diffusion and character carry none.
        for (const auto* id : { dampingFreq_plate, dampingIntensity })
            EXPECT_EQ (callbackCount (id), 2u) << id;
        for (const auto* id : { diffusion, character })
            EXPECT_EQ (callbackCount (id), 0u) << id;

        // Values pushed through the callbacks, for this rate.
        EXPECT_FLOAT_EQ (engine.ducker.getThresholdDb(), 0.0f);
        EXPECT_FLOAT_EQ (engine.ducker.getRatio(), 20.0f);
        EXPECT_FLOAT_EQ (engine.ducker.getAttackMs(), 20.0f);
        EXPECT_FLOAT_EQ (engine.ducker.getReleaseMs(), 120.0f);
        EXPECT_NEAR (engine.tiltFilter.tilt, 0.6f, 1e-5f);
        EXPECT_DOUBLE_EQ (engine.tiltFilter.sampleRate, sampleRate);
        // A 20 ms predelay, e.g. 20 × 48 = 960 samples at 48 kHz.
        EXPECT_EQ (engine.predelay.delayTime.samples, static_cast<int> (20.0 * sampleRate / 1000.0));

        // The high cut must be a first-order low-pass at 5000 Hz for the current rate.
        const auto expectedHighCut = juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (sampleRate, 5000.0f);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ (engine.highCut.coefficients->coefficients[k], expectedHighCut->coefficients[k]) << k;

        // The smoothed parameters stand at their values: no sweep from 0.
        EXPECT_FLOAT_EQ (model().highCutSmoother->getCurrentValue(), 5000.0f);
        EXPECT_FLOAT_EQ (model().tiltSmoother->getCurrentValue(), 0.5f);
        EXPECT_FLOAT_EQ (model().dampingFrequencySmoother->getCurrentValue(), 3000.0f);
        EXPECT_FLOAT_EQ (model().modulationWidthSmoother->getCurrentValue(), 0.33f);
    }
}

TEST_F (EngineTest, FirstBlockRepeatsNothingThePreparationPushed)
{
    engine.prepare ({ 48000.0, 512, 2 });

    // After preparation, a counter is added to every id that already has a callback. The first
    // block must fire none, so preparation leaves no change pending.
    int calls = 0;
    for (const auto& [id, index] : model().parameterIndices)
        if (callbackCount (id.c_str()) > 0)
            model().addCallback (id, [&calls] (float) { ++calls; });

    auto buffer = noise (2, 512, 1);
    process (buffer, 512);
    EXPECT_EQ (calls, 0);
}

TEST_F (EngineTest, PredelayGlidesToANewValue)
{
    engine.prepare ({ 48000.0, 512, 2 });
    // The default predelay is 20 ms, 960 samples.
    EXPECT_EQ (engine.predelay.delayTime.samples, 960);

    set (ParameterIds::predelayMs, 100.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    process (buffer, 512);

    // 300 ms glide: 14400 samples from 960 to 4800 samples of delay.
    const auto afterOneBlock = 960.0f + (4800.0f - 960.0f) * 512.0f / 14400.0f;
    // One block in, the delay has moved 512 / 14400 of the way: 960 + 3840 × 512 / 14400 ≈ 1096.5
    // samples.
    EXPECT_NEAR (engine.predelay.delayTime.samples + engine.predelay.delayTime.fraction, afterOneBlock, 1.0f);

    // 31 blocks in all are 15872 samples, more than 14400, so the glide has ended on 4800.
    for (int block = 0; block < 30; ++block)
        process (buffer, 512);
    EXPECT_EQ (engine.predelay.delayTime.samples, 4800);
}

TEST_F (EngineTest, MixExtremesGiveDryOrWetOnly)
{
    struct Case { float mix; bool dryOnly; };
    for (const auto& c : { Case { 0.0f, true }, Case { 1.0f, false } })
    {
        set (ParameterIds::mix, c.mix);
        // Mix is set before preparation, so the engine starts at the extreme.
        engine.prepare ({ 48000.0, 480, 2 });

        auto input = noise (2, 48000, 2);
        auto output = input;
        process (output, 480);

        // Only the last 1000 samples are compared, well after any transition.
        const auto last = 47000;
        if (c.dryOnly)
        {
            for (int i = last; i < 48000; ++i)
                ASSERT_EQ (output.getSample (0, i), input.getSample (0, i)) << i;
        }
        else
        {
            // Nothing of the dry signal is left: the output does not follow the input.
            double correlation = 0.0, energy = 0.0;
            for (int i = last; i < 48000; ++i)
            {
                correlation += output.getSample (0, i) * input.getSample (0, i);
                energy += input.getSample (0, i) * input.getSample (0, i);
            }
            // Correlation divided by input energy must stay under 0.1.
            EXPECT_LT (std::abs (correlation / energy), 0.1);
        }
    }
}

TEST_F (EngineTest, DuckingAmountSetsThresholdAndRatio)
{
    struct Case { float amount, thresholdDb, ratio; };
    // A full amount gives a 0 dB threshold and ratio 20; 0.1 gives -72 dB and 2.9.
    for (const auto& c : { Case { 1.0f, 0.0f, 20.0f }, Case { 0.1f, -72.0f, 2.9f } })
    {
        set (ParameterIds::duckingAmount, c.amount);
        engine.prepare ({ 48000.0, 512, 2 });
        EXPECT_NEAR (engine.ducker.getThresholdDb(), c.thresholdDb, 1e-4f);
        EXPECT_NEAR (engine.ducker.getRatio(), c.ratio, 1e-5f);
    }
}

TEST_F (EngineTest, MonoTouchesOnlyTheFirstLevelSlot)
{
    // In mono only slot 0 of each level array may change.
    engine.prepare ({ 48000.0, 512, 1 });
    auto buffer = noise (1, 4096, 3);
    process (buffer, 512);

    EXPECT_GT (engine.dryRms[0], 0.1f);
    EXPECT_EQ (engine.dryRms[1], 0.0f);
    EXPECT_EQ (engine.wetRms[1], 0.0f);
    EXPECT_EQ (engine.meanDuckingGain[1], 0.0f);
}

TEST_F (EngineTest, LongBlocksRunInChunksAndEmptyBlocksOnlyDispatch)
{
    // The maximum block is 64, yet the 1000-sample block goes in as one call.
    engine.prepare ({ 48000.0, 64, 2 });

    auto buffer = noise (2, 1000, 4);
    process (buffer, 1000);
    EXPECT_TRUE (allFinite (buffer));
    // Uniform noise in ±0.5 has an RMS of 0.5 / sqrt 3 ≈ 0.289.
    EXPECT_NEAR (engine.dryRms[0], 0.5f / std::sqrt (3.0f), 0.02f);

    // A block without samples passes parameter changes on, as every block does, and leaves the levels.
    const auto levels = engine.dryRms;
    const auto wetLevels = engine.wetRms;
    const auto gains = engine.meanDuckingGain;
    set (ParameterIds::duckingAmount, 0.1f);
    // The zero-length block must still pass the ducking change on, reaching -72 dB, while the
    // meters keep their values.
    juce::AudioBuffer<float> empty (2, 0);
    juce::dsp::AudioBlock<float> block (empty);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_FLOAT_EQ (engine.ducker.getThresholdDb(), -72.0f);
    EXPECT_EQ (engine.dryRms, levels);
    EXPECT_EQ (engine.wetRms, wetLevels);
    EXPECT_EQ (engine.meanDuckingGain, gains);
}

TEST_F (EngineTest, HighCutAboveHalfTheRateStaysStable)
{
    // 22000 Hz is above the 16000 Hz Nyquist of 32 kHz. The output must stay finite and under 4 in
    // its last 1000 samples.
    set (ParameterIds::highCut, 22000.0f);
    engine.prepare ({ 32000.0, 256, 2 });

    auto buffer = noise (2, 32000, 5);
    process (buffer, 256);
    EXPECT_TRUE (allFinite (buffer));
    EXPECT_LT (buffer.getMagnitude (0, 31000, 1000), 4.0f);
}

TEST_F (EngineTest, NonFiniteInputDoesNotPoisonTheReverb)
{
    engine.prepare ({ 48000.0, 256, 2 });
    auto buffer = noise (2, 256, 6);
    // NaN and infinity go into the first block; the following second of noise must come out
    // finite.
    buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
    process (buffer, 256);

    auto later = noise (2, 48000, 7);
    process (later, 256);
    EXPECT_TRUE (allFinite (later));
}

TEST_F (EngineTest, ResetKeepsTheAdapterRunning)
{
    engine.prepare ({ 48000.0, 512, 2 });
    // Processing 100 samples and then resetting must leave the held count at (held + 100) mod 32,
    // so reset does not clear it; from 0 that is 4.
    const auto held = engine.adapter.heldSamples;
    auto buffer = noise (2, 100, 8);
    process (buffer, 100);

    engine.reset();
    EXPECT_EQ (engine.adapter.heldSamples, (held + 100) % 32);
}

TEST_F (EngineTest, SmootherRampsCountBlocksForTheRate)
{
    struct Case { double sampleRate; int highCut, tilt, damping, modulationWidth; };
    // The expected number of steps for each smoother's ramp, per rate.
    for (const auto& c : { Case { 44100.0, 4, 44, 44, 441 }, Case { 48000.0, 4, 48, 48, 480 }, Case { 96000.0, 9, 96, 96, 960 } })
    {
        engine.prepare ({ c.sampleRate, 512, 2 });

        const std::pair<juce::SmoothedValue<float>*, int> ramps[] = {
            { model().highCutSmoother.get(), c.highCut },
            { model().tiltSmoother.get(), c.tilt },
            { model().dampingFrequencySmoother.get(), c.damping },
            { model().modulationWidthSmoother.get(), c.modulationWidth },
        };

        for (const auto& [smoother, steps] : ramps)
        {
            // Raising the target by 1 starts a ramp, and counting getNextValue calls until
            // smoothing stops gives its length.
            smoother->setTargetValue (smoother->getTargetValue() + 1.0f);
            int counted = 0;
            while (smoother->isSmoothing())
            {
                smoother->getNextValue();
                ++counted;
            }
            EXPECT_EQ (counted, steps) << c.sampleRate;
        }
    }
}

TEST_F (EngineTest, ZeroMaximumBlockSizeStillRuns)
{
    // A maximum block size of 0 at preparation must still process a 300-sample block to finite
    // output.
    engine.prepare ({ 48000.0, 0, 2 });
    auto buffer = noise (2, 300, 9);
    process (buffer, 300);
    EXPECT_TRUE (allFinite (buffer));
}

TEST_F (EngineTest, PreparationPushesTheLastFiniteValueOfABrokenParameter)
{
    set (ParameterIds::lowCut, 400.0f);
    engine.prepare ({ 44100.0, 256, 2 });
    auto buffer = noise (2, 256, 10);
    process (buffer, 256);

    // Stores NaN straight into the raw value, past the tree. The next preparation must use the
    // last finite value, 400 Hz.
    model().rawValues[model().parameterIndices.at (ParameterIds::lowCut)]->store (std::numeric_limits<float>::quiet_NaN());
    engine.prepare ({ 96000.0, 256, 2 });

    const auto expected = juce::dsp::IIR::Coefficients<float>::makeFirstOrderHighPass (96000.0, 400.0f);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ (engine.lowCut.coefficients->coefficients[k], expected->coefficients[k]) << k;
}
