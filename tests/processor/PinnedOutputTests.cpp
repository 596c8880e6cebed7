#include "support/SettledProcessor.h"
#include "processor/PinnedOutputReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

// Pins the processor's output for fixed inputs and parameters, so that changes
// made for speed provably leave the sound alone. The reference was recorded from
// the unoptimised engine; set ZELVOR_RECORD_PINNED_OUTPUT to a file name to
// write a new table in place of comparing. The tolerance, 1e-5 of full scale
// (-100 dB), admits the rounding of another partitioning of the convolution
// (its transforms differ in size, not its result) and, off Intel processors,
// the unsnapped filter states of the silent end (JUCE snaps them on Intel
// only); everything else is expected to match exactly.
namespace
{
struct PinnedCase
{
    const char* name;
    double sampleRate;
    int channels;
    int blockLength;
    std::vector<std::pair<const char*, float>> parameters;
};

constexpr int segmentLength = 512;

const PinnedCase pinnedCases[] = {
    { "defaults48kStereo", 48000.0, 2, 512, {} },
    { "bright44kMono", 44100.0, 1, 100,
      { { "decay", 0.9f }, { "dampingFreq_plate", 8000.0f }, { "character", 0.8f }, { "modulationWidth", 1.0f },
        { "highCut", 5000.0f }, { "mix", 1.0f } } },
    { "endless96kStereo", 96000.0, 2, 64,
      { { "decay", 1.0f }, { "size", 0.2f }, { "diffusion", 0.2f }, { "duckingAmount", 0.3f }, { "tilt", 0.8f },
        { "lowCut", 200.0f }, { "predelayMs", 100.0f }, { "modulationFrequency", 3.0f } } },
};

/** Per channel and 512-sample segment: the energy, and the segment's 257th sample. */
struct Fingerprint
{
    std::vector<double> energies;
    std::vector<float> samples;
};

Fingerprint runCase (const PinnedCase& pinned)
{
    ZelvorAudioProcessor processor;
    const auto set = pinned.channels == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    EXPECT_TRUE (processor.setBusesLayout (layout));

    auto& tree = processor.getParameterTree();
    for (const auto& [id, value] : pinned.parameters)
    {
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    processor.prepareToPlay (pinned.sampleRate, pinned.blockLength);
    const auto unsettled = SettledProcessor::settle (processor, pinned.blockLength);
    EXPECT_EQ (unsettled, "");
    SettledProcessor::pin (processor);

    // Three quarters of a second of noise, then a quarter of silence.
    const auto length = static_cast<int> (pinned.sampleRate);
    juce::AudioBuffer<float> audio (pinned.channels, length);
    audio.clear();
    juce::Random random (20261212);
    for (int channel = 0; channel < pinned.channels; ++channel)
        for (int i = 0; i < length * 3 / 4; ++i)
            audio.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += pinned.blockLength)
    {
        const auto n = std::min (pinned.blockLength, length - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), pinned.channels, start, n);
        processor.processBlock (block, midi);
    }

    Fingerprint print;
    for (int channel = 0; channel < pinned.channels; ++channel)
    {
        for (int start = 0; start + segmentLength <= length; start += segmentLength)
        {
            const auto* samples = audio.getReadPointer (channel, start);
            double energy = 0.0;
            for (int i = 0; i < segmentLength; ++i)
                energy += static_cast<double> (samples[i]) * samples[i];

            print.energies.push_back (energy);
            print.samples.push_back (samples[256]);
        }
    }
    return print;
}

void record (const char* path)
{
    std::ofstream out (path);
    out << "#pragma once\n\n#include <vector>\n\n"
           "// Written by PinnedOutputTests with ZELVOR_RECORD_PINNED_OUTPUT set; do not edit.\n"
           "struct PinnedReference\n{\n    const char* name;\n    std::vector<double> energies;\n    std::vector<float> samples;\n};\n\n"
           "inline const std::vector<PinnedReference> pinnedReferences = {\n";
    out << std::hexfloat;

    for (const auto& pinned : pinnedCases)
    {
        const auto print = runCase (pinned);
        out << "    { \"" << pinned.name << "\",\n      {";
        for (const auto energy : print.energies)
            out << ' ' << energy << ',';
        out << " },\n      {";
        for (const auto sample : print.samples)
            out << ' ' << sample << "f,";
        out << " } },\n";
    }

    out << "};\n";
}
} // namespace

TEST (PinnedOutput, MatchesTheRecordedReference)
{
    if (const auto* path = std::getenv ("ZELVOR_RECORD_PINNED_OUTPUT"))
    {
        record (path);
        GTEST_SKIP() << "reference written to " << path;
    }

    ASSERT_EQ (pinnedReferences.size(), std::size (pinnedCases));

    for (size_t c = 0; c < std::size (pinnedCases); ++c)
    {
        const auto& reference = pinnedReferences[c];
        SCOPED_TRACE (reference.name);
        const auto print = runCase (pinnedCases[c]);

        ASSERT_EQ (print.energies.size(), reference.energies.size());
        for (size_t i = 0; i < print.energies.size(); ++i)
        {
            EXPECT_NEAR (print.energies[i], reference.energies[i], 1e-5 * std::max (1.0, reference.energies[i])) << "segment " << i;
            EXPECT_NEAR (print.samples[i], reference.samples[i], 1e-5f * std::max (1.0f, std::abs (reference.samples[i]))) << "segment " << i;
        }
    }
}
