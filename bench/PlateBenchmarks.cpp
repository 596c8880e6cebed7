/*
 * Times the whole Plate at 44.1 and 48 kHz on one second of white noise, after giving it a shared
 * parameter handler and firing every parameter callback once with its current value.
 */
#include "tests/support/WhiteNoise.h"
#include "engine/parameters/AlgorithmRanges.h"
#include "engine/Plate.h"
#include "engine/parameters/ZelvorParameterHandler.h"
#include "tests/support/NullProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

// One second of stereo noise through the whole Plate, in its 32-sample blocks,
// after a preparation and one pass of the default parameter values.
namespace
{
void BM_PlateOneSecond (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto sampleRate = static_cast<double> (state.range (0));
    // The argument is both the rate and the sample count, so each buffer holds one second.
    const auto samples = static_cast<int> (state.range (0));

    NullProcessor processor;
    auto model = std::make_shared<ZelvorParameterHandler> (processor);
    model->initiate();

    Plate<float, 2, 8, 8> plate (model, 32, AlgorithmRanges().plateMap);
    plate.prepare ({ sampleRate, 512, 2 });

    // Every callback receives its parameter's current raw value once, before any timing starts.
    for (const auto index : model->indices)
        for (auto& callback : model->callbacks[index])
            callback (model->rawValues[index]->load());

    const auto noise = whiteNoise (2, samples, 1234);
    juce::AudioBuffer<float> buffer (2, samples);

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        juce::dsp::AudioBlock<float> whole (buffer);

        // Only whole 32-sample blocks run: 48000 gives 1500, while 44100 leaves its last 4 samples
        // unprocessed, though the item count below includes them.
        for (size_t start = 0; start + 32 <= whole.getNumSamples(); start += 32)
        {
            auto block = whole.getSubBlock (start, 32);
            plate.process (block);
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * samples);
}
} // namespace

BENCHMARK (BM_PlateOneSecond)->Arg (44100)->Arg (48000)->Unit (benchmark::kMillisecond);
