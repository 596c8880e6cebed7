/*
 * Runs one second of uniform noise through each reverb network, eight channels per frame. Each
 * benchmark builds a network, allocates and sizes it and its diffuser by hand and sets damping;
 * runOneSecond then loads, processes and stores every frame of an interleaved buffer in place.
 */
#include "engine/networks/EarlyNetwork.h"
#include "engine/networks/TailNetwork.h"

#include <benchmark/benchmark.h>

#include <vector>

// One second of noise through each reverb network at the internal rate of a
// 48 kHz host, with the lengths and gains of a medium size and decay.
namespace
{
constexpr double internalRate = 24000.0;
constexpr int framesPerSecond = 24000;
constexpr std::size_t channels = 8;

std::vector<float> makeNoise()
{
    juce::Random random (1234);
    // The buffer holds 24000 frames of eight interleaved samples, each frame starting eight floats
    // after the one before.
    std::vector<float> noise (static_cast<std::size_t> (framesPerSecond) * channels);

    for (auto& sample : noise)
        sample = random.nextFloat() * 2.0f - 1.0f;

    return noise;
}

template <typename Network>
void runOneSecond (benchmark::State& state, Network& network)
{
    const auto noise = makeNoise();
    std::vector<float> frames (noise.size());

    for (auto _ : state)
    {
        // Each iteration starts again from the same noise, while the networks' delay state carries
        // over.
        frames = noise;

        for (std::size_t offset = 0; offset < frames.size(); offset += channels)
        {
            auto frame = NetworkFrame::load (frames.data() + offset);
            network.process (frame);
            frame.store (frames.data() + offset);
        }

        benchmark::DoNotOptimize (frames.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * framesPerSecond);
}

template <typename Network>
void setDamping (Network& network, float intensity)
{
    network.dampingIntensity = intensity;
    // A first-order 6 kHz lowpass at the internal rate; the damping filters then point to this
    // same coefficient object.
    network.dampingCoefficients = juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (internalRate, 6000.0f);

    network.dampingFilters.coefficients = network.dampingCoefficients;
}

void BM_EarlyNetworkOneSecond (benchmark::State& state)
{
    EarlyNetwork network (16);
    network.allocate (648.0f);
    network.prepare (internalRate);
    network.applyLength (588.72f);
    // The diffuser's capacity is set before it allocates, and its used length, 588 of 649, before
    // setDelays.
    network.diffuser.maxTotalLength = 649;
    network.diffuser.allocate();
    network.diffuser.totalLength = 588;
    network.diffuser.setDelays();
    network.earlyGain = 0.45f;
    setDamping (network, 0.6f);

    runOneSecond (state, network);
}

void BM_TailNetworkOneSecond (benchmark::State& state)
{
    TailNetwork network (16, 0.01f);
    network.allocate (1560.0f);
    network.prepare ({ internalRate, 512, 2 });
    network.setBaseLengths (1491.6f);
    network.applyLengths (1491.6f);
    network.diffuser.maxTotalLength = 1921;
    network.diffuser.allocate();
    // As in the early network: a used length of 1737 within a 1921 capacity, set before setDelays.
    network.diffuser.totalLength = 1737;
    network.diffuser.setDelays();
    network.tailFeedback = 0.76207f;
    network.setModulationDepth (1.0f);
    network.sineLfo.setFrequency (0.5f);
    network.cosineLfo.setFrequency (0.5f);
    setDamping (network, 0.7f);

    runOneSecond (state, network);
}
} // namespace

BENCHMARK (BM_EarlyNetworkOneSecond)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TailNetworkOneSecond)->Unit (benchmark::kMillisecond);
