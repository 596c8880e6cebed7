#include "bench/PinkNoise.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

// Runs our VST3 bundle and Dragonfly Plate Reverb (LV2, at its defaults), or
// another build of ours given as a VST3 bundle (an earlier one, say), in one
// process on the same stereo pink noise, block by block in turn (which one goes
// first alternates), so that both see the same machine load and the same cache
// conditions. Each block is timed in CPU time of this thread. Prints, per set-up
// (48 kHz with 512-sample blocks, 44.1 kHz with 64), each plug-in's share of one
// core, the median, 99th percentile and worst block, and per round the ratio of
// the totals and of the median blocks, then the median of each over the rounds.
//   zelvor_sidebyside [seconds per round] [rounds] [reference.vst3]
namespace
{
constexpr int channels = 2;

struct SetUp
{
    double sampleRate;
    int blockLength;
};

constexpr SetUp setUps[] = { { 48000.0, 512 }, { 44100.0, 64 } };

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier, const SetUp& setUp)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, fileOrIdentifier);

    if (found.isEmpty())
    {
        std::fprintf (stderr, "not found: %s\n", fileOrIdentifier.toRawUTF8());
        return {};
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found.getFirst(), setUp.sampleRate, setUp.blockLength, error);

    if (instance == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", fileOrIdentifier.toRawUTF8(), error.toRawUTF8());
        return {};
    }

    instance->setPlayConfigDetails (channels, channels, setUp.sampleRate, setUp.blockLength);
    instance->prepareToPlay (setUp.sampleRate, setUp.blockLength);
    return instance;
}

/** Per-block CPU times of one plug-in. */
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
    Contender (const char* nameToShow, std::unique_ptr<juce::AudioPluginInstance> instance, int blockLength)
        : name (nameToShow), plugin (std::move (instance)), buffer (channels, blockLength)
    {
    }

    const char* name;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    double process (const float* left, const float* right)
    {
        const auto n = buffer.getNumSamples();
        buffer.copyFrom (0, 0, left, n);
        buffer.copyFrom (1, 0, right, n);
        const auto before = threadSeconds();
        plugin->processBlock (buffer, midi);
        return threadSeconds() - before;
    }
};

/** Alternates the two plug-ins over `seconds` of input; silence when noise is null. */
void runPhase (std::array<Contender, 2>& contenders, const SetUp& setUp, PinkNoise* noise, double seconds, std::array<Timings, 2>* timings)
{
    const auto n = static_cast<size_t> (setUp.blockLength);
    std::vector<float> left (n), right (n);
    const auto blocks = static_cast<int> (seconds * setUp.sampleRate / setUp.blockLength);

    for (int b = 0; b < blocks; ++b)
    {
        for (size_t i = 0; i < n; ++i)
        {
            left[i] = noise != nullptr ? noise->next() : 0.0f;
            right[i] = noise != nullptr ? noise->next() : 0.0f;
        }

        for (size_t k = 0; k < 2; ++k)
        {
            const auto c = (static_cast<size_t> (b) + k) % 2;
            const auto seconds = contenders[c].process (left.data(), right.data());

            if (timings != nullptr)
                (*timings)[c].blocks.push_back (seconds);
        }
    }
}

/** The plug-in ours is measured against: Dragonfly Plate, or a VST3 bundle when one is named. */
struct Reference
{
    juce::AudioPluginFormat& format;
    juce::String fileOrIdentifier;
    const char* name;
};

bool compare (juce::AudioPluginFormat& vst3, const Reference& reference, const SetUp& setUp, double seconds, int rounds)
{
    std::array<Contender, 2> contenders { Contender { "Zelvor Plate (VST3)", load (vst3, ZELVOR_VST3_BUNDLE, setUp), setUp.blockLength },
                                          Contender { reference.name, load (reference.format, reference.fileOrIdentifier, setUp), setUp.blockLength } };

    for (const auto& c : contenders)
        if (c.plugin == nullptr)
            return false;

    // Our convolution takes up its impulse response on a background thread: give it a second
    // of wall-clock time, then warm up.
    for (const auto until = juce::Time::getMillisecondCounter() + 1000; juce::Time::getMillisecondCounter() < until;)
    {
        runPhase (contenders, setUp, nullptr, 0.05, nullptr);
        juce::Thread::sleep (5);
    }

    PinkNoise warmUp (1);
    runPhase (contenders, setUp, &warmUp, 2.0, nullptr);

    std::printf ("%.1f kHz, stereo, %d-sample blocks, pink noise, %d rounds of %.0f s\n", setUp.sampleRate / 1000.0, setUp.blockLength, rounds, seconds);

    PinkNoise noise (1234);
    std::vector<double> ratios, medianRatios;

    for (int round = 0; round < rounds; ++round)
    {
        std::array<Timings, 2> timings;
        runPhase (contenders, setUp, &noise, seconds, &timings);

        for (size_t c = 0; c < 2; ++c)
        {
            const auto& t = timings[c];
            std::printf ("  %-22s %6.3f %% of one core   median block %7.2f us   p99 %7.2f us   worst %8.2f us\n",
                         contenders[c].name,
                         100.0 * t.total() / seconds,
                         1e6 * t.percentile (0.5),
                         1e6 * t.percentile (0.99),
                         1e6 * t.percentile (1.0));
        }

        ratios.push_back (timings[0].total() / timings[1].total());
        medianRatios.push_back (timings[0].percentile (0.5) / timings[1].percentile (0.5));
        std::printf ("  round %d: Zelvor / reference = %.2f in total, %.2f in the median block\n", round + 1, ratios.back(), medianRatios.back());
    }

    // A shared machine slows single blocks now and then; the median block is the steadier measure.
    for (auto* values : { &ratios, &medianRatios })
        std::sort (values->begin(), values->end());

    std::printf ("  over %d rounds: median ratio of the totals %.2f (lowest %.2f, highest %.2f), of the median blocks %.2f (lowest %.2f, highest %.2f)\n\n",
                 rounds,
                 ratios[ratios.size() / 2], ratios.front(), ratios.back(),
                 medianRatios[medianRatios.size() / 2], medianRatios.front(), medianRatios.back());

    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 20.0;
    const auto rounds = argc > 2 ? std::atoi (argv[2]) : 3;
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    const auto reference = argc > 3 ? Reference { vst3, argv[3], "reference (VST3)" }
                                    : Reference { lv2, "urn:dragonfly:plate", "Dragonfly Plate (LV2)" };

    for (const auto& setUp : setUps)
        if (! compare (vst3, reference, setUp, seconds, rounds))
            return 1;

    return 0;
}
