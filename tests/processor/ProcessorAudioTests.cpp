#include "processor/ZelvorAudioProcessor.h"
#include "engine/Plate.h"
#include "support/AllocationCounter.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
struct ProcessorAudioTest : ::testing::Test
{
    ZelvorAudioProcessor processor;
    juce::MidiBuffer midi;

    void prepare (double sampleRate, int blockLength, const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (sampleRate, blockLength);
    }

    // One block with a constant level per channel (a square wave of that RMS).
    void processLevels (int blockLength, float left, float right)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), blockLength);
        for (int i = 0; i < blockLength; ++i)
        {
            const auto sign = (i % 2 == 0) ? 1.0f : -1.0f;
            buffer.setSample (0, i, sign * left);
            if (buffer.getNumChannels() > 1)
                buffer.setSample (1, i, sign * right);
        }
        processor.processBlock (buffer, midi);
    }
};

float db (float gain) { return 20.0f * std::log10 (gain); }
} // namespace

TEST_F (ProcessorAudioTest, MetersRiseAtOnceAndFallAlongTheirRamp)
{
    prepare (48000.0, 512, juce::AudioChannelSet::stereo());
    EXPECT_FLOAT_EQ (processor.getInputLevel (0), -60.0f);
    EXPECT_FLOAT_EQ (processor.getWetLevel (1), -60.0f);

    processLevels (512, 0.5f, 0.25f);
    EXPECT_NEAR (processor.getInputLevel (0), db (0.5f), 1e-3f);
    EXPECT_NEAR (processor.getInputLevel (1), db (0.25f), 1e-3f);

    // Silence: the meter keeps its value for the block that starts the fall,
    // then covers 512 / 12000 of the distance per block.
    processLevels (512, 0.0f, 0.0f);
    EXPECT_NEAR (processor.getInputLevel (0), db (0.5f), 1e-3f);
    processLevels (512, 0.0f, 0.0f);
    EXPECT_NEAR (processor.getInputLevel (0), db (0.5f) + (-60.0f - db (0.5f)) * 512.0f / 12000.0f, 1e-3f);

    // Each channel decides by its own value: a louder right channel jumps at once.
    processLevels (512, 0.0f, 0.5f);
    EXPECT_NEAR (processor.getInputLevel (1), db (0.5f), 1e-3f);
    EXPECT_LT (processor.getInputLevel (0), db (0.5f) - 1.0f);

    // A new preparation puts every level meter at the floor and keeps the ducking values.
    const auto ducking = processor.getDuckingGain (0);
    processor.prepareToPlay (44100.0, 256);
    for (const auto channel : { 0, 1 })
    {
        EXPECT_FLOAT_EQ (processor.getInputLevel (channel), -60.0f);
        EXPECT_FLOAT_EQ (processor.getWetLevel (channel), -60.0f);
    }
    EXPECT_FLOAT_EQ (processor.getDuckingGain (0), ducking);
}

TEST_F (ProcessorAudioTest, GettersFollowTheChannelRule)
{
    EXPECT_FLOAT_EQ (processor.getDuckingGain (0), 0.0f);

    prepare (48000.0, 256, juce::AudioChannelSet::mono());
    processLevels (256, 0.5f, 0.0f);

    EXPECT_NEAR (processor.getInputLevel (0), db (0.5f), 1e-3f);
    EXPECT_FLOAT_EQ (processor.getInputLevel (1), processor.getInputLevel (0));
    EXPECT_FLOAT_EQ (processor.getWetLevel (1), processor.getWetLevel (0));
    EXPECT_FLOAT_EQ (processor.getDuckingGain (1), processor.getDuckingGain (0));

    for (const auto channel : { 2, -1 })
    {
        EXPECT_EQ (processor.getInputLevel (channel), 0.0f);
        EXPECT_EQ (processor.getWetLevel (channel), 0.0f);
        EXPECT_EQ (processor.getDuckingGain (channel), 0.0f);
    }
}

// Each host preparation prepares the Plate once (so it hands the convolution one
// response), with one set of callbacks, and pushes the current values through them.
TEST_F (ProcessorAudioTest, APreparationPreparesThePlateOnce)
{
    using PlateAlgorithm = Plate<float, 2, 8, 8>;

    struct CountingPlate : PlateAlgorithm
    {
        using PlateAlgorithm::PlateAlgorithm;

        void prepare (const juce::dsp::ProcessSpec& spec) override
        {
            ++preparations;
            PlateAlgorithm::prepare (spec);
        }

        int preparations = 0;
    };

    auto& engine = processor.engine;
    engine.algorithms[0] = std::make_unique<CountingPlate> (engine.parameterHandler, 32, engine.algorithmRanges.plateMap);
    auto& plate = static_cast<CountingPlate&> (*engine.algorithms[0]);
    auto& model = *engine.parameterHandler;
    const auto callbacksOf = [&model] (const char* id) { return model.callbacks[model.parameterIndices.at (id)].size(); };

    for (const auto sampleRate : { 48000.0, 44100.0 })
    {
        const auto before = plate.preparations;
        prepare (sampleRate, 512, juce::AudioChannelSet::stereo());

        EXPECT_EQ (plate.preparations, before + 1) << sampleRate;
        EXPECT_EQ (callbacksOf (ParameterIds::size), 1u);
        EXPECT_EQ (callbacksOf (ParameterIds::dampingFreq_plate), 2u);
        EXPECT_EQ (callbacksOf (ParameterIds::mix), 1u);
        EXPECT_FLOAT_EQ (plate.earlyNetwork.earlyGain, 0.1f + 0.7f * 0.5f) << "the decay callback ran";
    }
}

TEST_F (ProcessorAudioTest, SilenceReadsAsTheFloor)
{
    prepare (48000.0, 512, juce::AudioChannelSet::stereo());
    processLevels (512, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (processor.getInputLevel (0), -60.0f);
    EXPECT_FLOAT_EQ (processor.getDuckingGain (0), 0.0f);
}

TEST_F (ProcessorAudioTest, ProcessBlockAllocatesNothingWithoutParameterChanges)
{
    prepare (48000.0, 512, juce::AudioChannelSet::stereo());

    // The preparation queues impulse responses for the convolution's loader
    // thread; the audio thread installs the last one (960 samples declared at
    // 48 kHz, 480 at the internal rate) when it is ready.
    auto* plate = dynamic_cast<Plate<float, 2, 8, 8>*> (processor.engine.algorithms[0].get());
    ASSERT_NE (plate, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (plate->convolution.getCurrentIRSize() > 480 && std::chrono::steady_clock::now() < deadline)
    {
        processLevels (512, 0.25f, 0.25f);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    ASSERT_LE (plate->convolution.getCurrentIRSize(), 480);
    processLevels (512, 0.25f, 0.25f);

    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, std::sin (0.01f * static_cast<float> (i + c)));

    AllocationCounter processing;
    for (int block = 0; block < 400; ++block)
        processor.processBlock (buffer, midi);

    EXPECT_EQ (processing.getAllocations(), 0u);
    EXPECT_EQ (processing.getDeallocations(), 0u);
}

// A "size" change makes the Plate's trimmed response copy, the copy it hands to the
// convolution and the load request (allowed on the audio thread); nothing else
// allocates or frees there: not the network length changes at the bottom of their
// fades, not the switch to the new response, its crossfade or the retirement of
// the old one, which the convolution's loader thread frees.
TEST_F (ProcessorAudioTest, ASizeChangeAllocatesOnlyTheResponseCopies)
{
    prepare (48000.0, 512, juce::AudioChannelSet::stereo());

    auto* plate = dynamic_cast<Plate<float, 2, 8, 8>*> (processor.engine.algorithms[0].get());
    ASSERT_NE (plate, nullptr);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random (5);
    const auto processNoise = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        processor.processBlock (buffer, midi);
    };

    const auto waitForResponse = [&] (auto&& arrived)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (! arrived() && std::chrono::steady_clock::now() < deadline)
        {
            processNoise();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return arrived();
    };

    ASSERT_TRUE (waitForResponse ([&] { return plate->convolution.getCurrentIRSize() == 480; }));

    // Past the first length changes and the first crossfade.
    for (int block = 0; block < 100; ++block)
        processNoise();

    processor.getParameterTree().getParameter (ParameterIds::size)->setValueNotifyingHost (0.9f);

    std::size_t allocations = 0, deallocations = 0;
    {
        AllocationCounter sizeBlock;
        processNoise();
        allocations = sizeBlock.getAllocations();
        deallocations = sizeBlock.getDeallocations();
    }

    // The trimmed copy (its buffer changes length, so the old storage goes) and the copy for the convolution.
    EXPECT_LE (allocations, 2u);
    EXPECT_LE (deallocations, 1u);

    AllocationCounter afterwards;
    ASSERT_TRUE (waitForResponse ([&] { return plate->convolution.getCurrentIRSize() != 480; }));

    // Through the crossfade (50 ms) and the networks' fades (120 ms), and well beyond.
    for (int block = 0; block < 200; ++block)
        processNoise();

    EXPECT_EQ (afterwards.getAllocations(), 0u);
    EXPECT_EQ (afterwards.getDeallocations(), 0u);
}
