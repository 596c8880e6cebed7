#include "tests/support/WhiteNoise.h"
#include "engine/convolution/ImpulseResponseConvolution.h"
#include "engine/convolution/ImpulseResponseLoader.h"

#include <benchmark/benchmark.h>

// One second of stereo noise through the Plate's convolution at the internal
// rate of a 48 kHz host, in the Plate's 16-sample calls, with the response of
// "size" 0.5 (960 samples declared at 48 kHz, 480 at the internal rate): ours
// and JUCE's, which it replaces. For a side-by-side comparison on a shared
// machine, interleave the repetitions:
//   zelvor_bench --benchmark_filter=Convolution --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
namespace
{
constexpr double internalRate = 24000.0;
constexpr int samplesPerSecond = 24000;

template <typename Convolution>
void runOneSecond (benchmark::State& state, Convolution& convolution)
{
    ImpulseResponseLoader loader;
    loader.load();
    loader.makeTrimmedCopy (960);
    convolution.loadImpulseResponse (juce::AudioBuffer<float> (loader.getActiveResponse()),
                                     48000.0,
                                     Convolution::Stereo::yes,
                                     Convolution::Trim::yes,
                                     Convolution::Normalise::yes);
    convolution.prepare ({ internalRate, 16, 2 });

    const auto noise = whiteNoise (2, samplesPerSecond, 1234);
    juce::AudioBuffer<float> buffer (2, samplesPerSecond);

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        juce::dsp::AudioBlock<float> whole (buffer);

        for (size_t start = 0; start < whole.getNumSamples(); start += 16)
        {
            auto block = whole.getSubBlock (start, 16);
            convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * samplesPerSecond);
}

void BM_ConvolutionOursOneSecond (benchmark::State& state)
{
    ImpulseResponseConvolution convolution;
    runOneSecond (state, convolution);
}

void BM_ConvolutionJuceOneSecond (benchmark::State& state)
{
    juce::dsp::Convolution convolution (juce::dsp::Convolution::NonUniform { 0 });
    runOneSecond (state, convolution);
}
} // namespace

BENCHMARK (BM_ConvolutionOursOneSecond)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ConvolutionJuceOneSecond)->Unit (benchmark::kMillisecond);
