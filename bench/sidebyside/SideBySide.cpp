#include "bench/PinkNoise.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// Runs our VST3 bundle and Dragonfly Plate Reverb (LV2, at its defaults) in one
// process on the same input, alternating block by block, so that both see the
// same machine load. Prints each plug-in's share of one core, the median and
// worst block, and the ratios.
//   zelvor_sidebyside [seconds]
namespace
{
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr int blockLength = 512;
constexpr int channels = 2;

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, fileOrIdentifier);

    if (found.isEmpty())
    {
        std::fprintf (stderr, "not found: %s\n", fileOrIdentifier.toRawUTF8());
        return {};
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockLength, error);

    if (instance == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", fileOrIdentifier.toRawUTF8(), error.toRawUTF8());
        return {};
    }

    instance->setPlayConfigDetails (channels, channels, sampleRate, blockLength);
    instance->prepareToPlay (sampleRate, blockLength);
    return instance;
}

/** Per-block durations of one plug-in in one phase. */
struct Timings
{
    std::vector<double> blocks;

    double total() const
    {
        double sum = 0.0;
        for (const auto b : blocks)
            sum += b;
        return sum;
    }

    double percentile (double p) const
    {
        auto sorted = blocks;
        std::sort (sorted.begin(), sorted.end());
        return sorted[std::min (sorted.size() - 1, static_cast<size_t> (p * static_cast<double> (sorted.size())))];
    }
};

struct Contender
{
    Contender (const char* nameToShow, std::unique_ptr<juce::AudioPluginInstance> instance)
        : name (nameToShow), plugin (std::move (instance))
    {
    }

    const char* name;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer { channels, blockLength };
    juce::MidiBuffer midi;

    double process (const float* left, const float* right)
    {
        buffer.copyFrom (0, 0, left, blockLength);
        buffer.copyFrom (1, 0, right, blockLength);
        const auto before = Clock::now();
        plugin->processBlock (buffer, midi);
        return std::chrono::duration<double> (Clock::now() - before).count();
    }
};

/** Alternates the two plug-ins over `seconds` of input; silent input when noise is null. */
std::array<Timings, 2> runPhase (std::array<Contender, 2>& contenders, PinkNoise* noise, double seconds)
{
    std::array<Timings, 2> timings;
    std::vector<float> left (blockLength), right (blockLength);
    const auto blocks = static_cast<int> (seconds * sampleRate / blockLength);

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockLength; ++i)
        {
            left[static_cast<size_t> (i)] = noise != nullptr ? noise->next() : 0.0f;
            right[static_cast<size_t> (i)] = noise != nullptr ? noise->next() : 0.0f;
        }

        // Alternate which one goes first, so neither always finds the caches warm.
        for (size_t k = 0; k < 2; ++k)
        {
            const auto c = (static_cast<size_t> (b) + k) % 2;
            timings[c].blocks.push_back (contenders[c].process (left.data(), right.data()));
        }
    }

    return timings;
}

void report (const char* phase, const std::array<Contender, 2>& contenders, const std::array<Timings, 2>& timings, double seconds)
{
    std::printf ("%s (%.0f s of audio at 48 kHz, stereo, %d-sample blocks)\n", phase, seconds, blockLength);

    for (size_t c = 0; c < 2; ++c)
    {
        const auto& t = timings[c];
        std::printf ("  %-22s %6.3f %% of one core   median block %7.1f us   p99 %7.1f us   worst %8.1f us\n",
                     contenders[c].name,
                     100.0 * t.total() / seconds,
                     1e6 * t.percentile (0.5),
                     1e6 * t.percentile (0.99),
                     1e6 * t.percentile (1.0));
    }

    std::printf ("  ratio Zelvor / Dragonfly: %.2f\n", timings[0].total() / timings[1].total());
}
} // namespace

int main (int argc, char* argv[])
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 30.0;
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;

    std::array<Contender, 2> contenders { Contender { "Zelvor Plate (VST3)", load (vst3, ZELVOR_VST3_BUNDLE) },
                                          Contender { "Dragonfly Plate (LV2)", load (lv2, "urn:dragonfly:plate") } };

    for (const auto& c : contenders)
        if (c.plugin == nullptr)
            return 1;

    // Our convolution takes up its impulse responses on a background thread: give it time.
    {
        PinkNoise warmUp (1);
        const auto until = Clock::now() + std::chrono::seconds (2);
        while (Clock::now() < until)
            runPhase (contenders, nullptr, 0.1);
        runPhase (contenders, &warmUp, 2.0);
    }

    PinkNoise noise (1234);
    report ("Pink noise", contenders, runPhase (contenders, &noise, seconds), seconds);
    report ("Silence after the noise", contenders, runPhase (contenders, nullptr, seconds), seconds);
    return 0;
}
