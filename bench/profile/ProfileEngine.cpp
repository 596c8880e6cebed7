#include "bench/PinkNoise.h"
#include "tests/support/SettledProcessor.h"

// Without valgrind's header (other systems) the program still runs, for other profilers.
#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#else
 #define CALLGRIND_ZERO_STATS do {} while (false)
 #define CALLGRIND_TOGGLE_COLLECT do {} while (false)
 #define CALLGRIND_DUMP_STATS do {} while (false)
#endif

#include <cstdio>
#include <cstdlib>

// Runs the processor over pink noise for profilers (callgrind, perf), without
// a benchmark loop around it:
//   zelvor_profile <rate> <channels> <block> <seconds> [per-block]
// Under callgrind, collection starts after the settling; with "per-block" the
// counts are dumped after every host block, for the spread of per-block cost.
int main (int argc, char* argv[])
{
    if (argc < 5)
    {
        std::fprintf (stderr, "usage: zelvor_profile <rate> <channels> <block> <seconds> [per-block]\n");
        return 2;
    }

    const auto sampleRate = std::atof (argv[1]);
    const auto channels = std::atoi (argv[2]);
    const auto blockLength = std::atoi (argv[3]);
    const auto seconds = std::atof (argv[4]);
    const auto perBlock = argc > 5 && juce::String (argv[5]) == "per-block";

    const juce::ScopedJuceInitialiser_GUI juce;
    ZelvorAudioProcessor processor;
    const auto set = channels == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    processor.prepareToPlay (sampleRate, blockLength);

    if (const auto unsettled = SettledProcessor::settle (processor, blockLength); ! unsettled.empty())
    {
        std::fprintf (stderr, "%s\n", unsettled.c_str());
        return 1;
    }

    PinkNoise pink (1234);
    juce::AudioBuffer<float> block (channels, blockLength);
    juce::MidiBuffer midi;
    const auto blocks = static_cast<int> (seconds * sampleRate / blockLength);

    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;

    for (int b = 0; b < blocks; ++b)
    {
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < blockLength; ++i)
            for (int channel = 0; channel < channels; ++channel)
                block.setSample (channel, i, pink.next());
        CALLGRIND_TOGGLE_COLLECT;

        processor.processBlock (block, midi);

        if (perBlock)
            CALLGRIND_DUMP_STATS;
    }

    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}
