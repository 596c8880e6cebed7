#pragma once

#include "engine/parameters/AlgorithmRanges.h"
#include "engine/Plate.h"
#include "engine/parameters/ZelvorParameterHandler.h"
#include "support/NullProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using PlateAlgorithm = Plate<float, 2, 8, 8>;

/** A Plate on a parameter model of its own, driven as the engine drives it. */
struct PlateFixture : ::testing::Test
{
    static constexpr size_t blockSize = 32;

    NullProcessor processor;
    std::shared_ptr<ZelvorParameterHandler> model = std::make_shared<ZelvorParameterHandler> (processor);
    std::unique_ptr<PlateAlgorithm> plate;

    void SetUp() override
    {
        model->initiate();
        plate = std::make_unique<PlateAlgorithm> (model, blockSize, AlgorithmRanges().plateMap);
    }

    /** The engine's preparation: the callback table is cleared before the Plate registers. */
    void prepare (double sampleRate, juce::uint32 channels, juce::uint32 maximumBlockSize = 512)
    {
        model->callbacks.clear();
        plate->prepare ({ sampleRate, maximumBlockSize, channels });
    }

    void setRaw (const char* id, float value) { model->rawValues[model->parameterIndices.at (id)]->store (value); }

    /** Sets a parameter's raw value and calls its callbacks with it. */
    void push (const char* id, float value)
    {
        setRaw (id, value);

        for (auto& callback : model->callbacks[model->parameterIndices.at (id)])
            callback (value);
    }

    /** Calls every callback with its parameter's current value, as the engine
        does after its first preparation, in the model's creation order.
    */
    void pushAll()
    {
        for (const auto index : model->indices)
            for (auto& callback : model->callbacks[index])
                callback (model->rawValues[index]->load());
    }

    /** Runs the Plate over a whole buffer in blocks of 32 samples. */
    void processBuffer (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> whole (buffer);

        for (size_t start = 0; start + blockSize <= whole.getNumSamples(); start += blockSize)
        {
            auto block = whole.getSubBlock (start, blockSize);
            plate->process (block);
        }
    }

    /** Processes silence until the convolution runs with a response of another
        size than the given one (it prepares new responses on its own thread),
        then long enough for its crossfade, and clears the audio state.
    */
    void waitForResponseOtherThan (int previousSize, juce::uint32 channels)
    {
        juce::AudioBuffer<float> silence (static_cast<int> (channels), static_cast<int> (blockSize));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (plate->convolution.getCurrentIRSize() == previousSize && std::chrono::steady_clock::now() < deadline)
        {
            silence.clear();
            processBuffer (silence);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        ASSERT_NE (plate->convolution.getCurrentIRSize(), previousSize) << "the new response never arrived";

        juce::AudioBuffer<float> crossfade (static_cast<int> (channels), 48000);
        crossfade.clear();
        processBuffer (crossfade);
        plate->reset();
    }

    /** Prepares at 48 kHz, pushes every default value and waits for the
        response that the size mapping loads.
    */
    void prepareWithDefaults (juce::uint32 channels)
    {
        prepare (48000.0, channels);
        const auto preparedSize = plate->convolution.getCurrentIRSize();
        pushAll();
        waitForResponseOtherThan (preparedSize, channels);
    }
};
