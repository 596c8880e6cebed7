#pragma once

#include "processor/ZelvorAudioProcessor.h"

#include <cstdio>
#include <cstdlib>

/** What the fuzz targets share: one processor for the whole run, built with a
    JUCE message manager on the fuzzing thread as a host would have, and the
    checks every target makes after an input.
*/
namespace FuzzSupport
{
/** The processor every input goes to; built on the first call. */
ZelvorAudioProcessor& processor();

/** The processor's state block, as a host saves it. */
juce::MemoryBlock stateOf (ZelvorAudioProcessor& processor);

/** The XML text of a state block, for messages. */
juce::String textOf (const juce::MemoryBlock& block);

/** Makes the state what it was right after construction again. */
void restoreDefaults (ZelvorAudioProcessor& processor);

/** True when the XML is a parameter tree the processor takes in. */
bool isParameterTree (const juce::XmlElement* xml);

/** Stops the run with a message when any parameter holds a value outside its range. */
void requireParametersInRange (ZelvorAudioProcessor& processor);

/** Stops the run when the state changed across a refused input. */
void requireUnchanged (const juce::MemoryBlock& before, const juce::MemoryBlock& after, const char* what);

/** Prints the message and aborts, so that libFuzzer reports the input that led here. */
[[noreturn]] void fail (const juce::String& message);
} // namespace FuzzSupport
