/*
 * Keeps one processor alive for the whole fuzzing run and gives the fuzz targets the checks they
 * share. The first call to instance() builds the JUCE GUI initialiser, then the processor, then a
 * copy of the processor's freshly built state. restoreDefaults feeds that copy back and checks
 * that it round-trips, while requireParametersInRange and requireUnchanged inspect the state
 * around each input. Every failed check goes through fail, which aborts the process.
 */
#include "FuzzSupport.h"

#include <cmath>
#include <memory>

namespace FuzzSupport
{
namespace
{
struct Instance
{
    // Declared first, so it is built before the processor and destroyed after it.
    juce::ScopedJuceInitialiser_GUI juce;
    ZelvorAudioProcessor processor;
    // Members initialise in declaration order, so this snapshot comes from the fully constructed
    // processor before any input reaches it.
    juce::MemoryBlock defaults = stateOf (processor);
};

Instance& instance()
{
    // Built once, on the first call, and kept until the program ends.
    static const auto created = std::make_unique<Instance>();
    return *created;
}
} // namespace

ZelvorAudioProcessor& processor()
{
    return instance().processor;
}

juce::MemoryBlock stateOf (ZelvorAudioProcessor& processorToSave)
{
    juce::MemoryBlock block;
    processorToSave.getStateInformation (block);
    return block;
}

juce::String textOf (const juce::MemoryBlock& block)
{
    // Drops the first 8 bytes and the last one, so a 20-byte block gives 11 bytes of text; a block
    // of 8 bytes or fewer gives an empty string.
    return block.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9)
                               : juce::String();
}

void restoreDefaults (ZelvorAudioProcessor& processorToReset)
{
    const auto& defaults = instance().defaults;
    processorToReset.setStateInformation (defaults.getData(), static_cast<int> (defaults.getSize()));

    // Loading the defaults must reproduce them byte for byte, or later inputs would start from a
    // drifted state.
    if (stateOf (processorToReset) != defaults)
        fail ("the default state does not restore");
}

bool isParameterTree (const juce::XmlElement* xml)
{
    return xml != nullptr && xml->hasTagName ("Parameters");
}

void requireParametersInRange (ZelvorAudioProcessor& processorToCheck)
{
    auto& tree = processorToCheck.getParameterTree();

    for (auto* parameter : processorToCheck.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        // The raw value is what the audio thread reads.
        const auto value = tree.getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();

        // A NaN fails isfinite here, before the range comparisons, both of which would be false
        // for it and let it through.
        if (! std::isfinite (value) || value < range.start || value > range.end)
            fail ("parameter " + ranged->getParameterID() + " holds " + juce::String (value));
    }
}

void requireUnchanged (const juce::MemoryBlock& before, const juce::MemoryBlock& after, const char* what)
{
    if (before != after)
        fail (juce::String ("the state changed after a refused ") + what + ":\n" + textOf (before) + "\n" + textOf (after));
}

void fail (const juce::String& message)
{
    std::fprintf (stderr, "FUZZ CHECK FAILED: %s\n", message.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}
} // namespace FuzzSupport
