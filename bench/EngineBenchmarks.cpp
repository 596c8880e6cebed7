#include "PinkNoise.h"
#include "tests/support/SettledProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// The whole engine through the processor, as a host runs it: one second of
// pink noise (or of silence after a noise burst) per iteration, in host blocks
// of 64 or 512 samples. Arguments: sample rate, channels, block length. The
// time per iteration in milliseconds, divided by 10, is the share of one core
// in percent; the counters give the median, 99th percentile and worst block.
namespace
{
struct EngineBench
{
    EngineBench (double sampleRate, int channels, int blockLength)
        : blockLength (blockLength), audio (channels, static_cast<int> (sampleRate))
    {
        const auto set = channels == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor.setBusesLayout (layout);
        processor.prepareToPlay (sampleRate, blockLength);
        SettledProcessor::settle (processor, blockLength);

        PinkNoise pink (1234);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (int channel = 0; channel < channels; ++channel)
                audio.setSample (channel, i, pink.next());
    }

    /** Runs the whole buffer through the processor in host blocks; returns each block's duration in ns. */
    template <typename Sink>
    void processAll (juce::AudioBuffer<float>& buffer, Sink&& blockDuration)
    {
        using Clock = std::chrono::steady_clock;

        for (int start = 0; start < buffer.getNumSamples(); start += blockLength)
        {
            const auto n = std::min (blockLength, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            const auto before = Clock::now();
            processor.processBlock (block, midi);
            blockDuration (std::chrono::duration<double, std::nano> (Clock::now() - before).count());
        }
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    int blockLength;
    ZelvorAudioProcessor processor;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> audio;
};

std::unique_ptr<EngineBench> makeBench (const benchmark::State& state)
{
    return std::make_unique<EngineBench> (static_cast<double> (state.range (0)), static_cast<int> (state.range (1)), static_cast<int> (state.range (2)));
}

void reportSpread (benchmark::State& state, std::vector<double>& durations)
{
    std::sort (durations.begin(), durations.end());
    const auto median = durations[durations.size() / 2];
    state.counters["block_median_us"] = median / 1000.0;
    state.counters["block_p99_us"] = durations[durations.size() * 99 / 100] / 1000.0;
    state.counters["block_worst_us"] = durations.back() / 1000.0;
    state.counters["worst_over_median"] = durations.back() / median;
}

/** One second of pink noise per iteration; the time per iteration is the cost of one second of audio. */
void BM_EnginePinkNoise (benchmark::State& state)
{
    auto bench = makeBench (state);
    juce::AudioBuffer<float> buffer;
    std::vector<double> durations;

    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.makeCopyOf (bench->audio, true);
        state.ResumeTiming();

        bench->processAll (buffer, [&] (double ns) { durations.push_back (ns); });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportSpread (state, durations);
}

/** One second of silence per iteration, after one second of noise and a further range(3) seconds of
    silence: the reverb tail decays through the denormal range and must cost no more than noise.
*/
void BM_EngineSilenceAfterNoise (benchmark::State& state)
{
    auto bench = makeBench (state);
    juce::AudioBuffer<float> buffer;
    std::vector<double> durations;

    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.makeCopyOf (bench->audio, true);
        bench->processAll (buffer, [] (double) {});
        buffer.clear();
        for (auto i = state.range (3); --i >= 0;)
            bench->processAll (buffer, [] (double) {});
        buffer.clear();
        state.ResumeTiming();

        bench->processAll (buffer, [&] (double ns) { durations.push_back (ns); });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportSpread (state, durations);
}

void engineArguments (benchmark::internal::Benchmark* b)
{
    for (const auto rate : { 44100, 48000, 96000 })
        for (const auto channels : { 1, 2 })
            for (const auto block : { 64, 512 })
                b->Args ({ rate, channels, block });
}
} // namespace

BENCHMARK (BM_EnginePinkNoise)->Apply (engineArguments)->ArgNames ({ "rate", "channels", "block" })->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (BM_EngineSilenceAfterNoise)
    ->Args ({ 48000, 2, 512, 0 })
    ->Args ({ 48000, 2, 512, 40 })
    ->ArgNames ({ "rate", "channels", "block", "after" })->Unit (benchmark::kMillisecond)->MinTime (1.0);
