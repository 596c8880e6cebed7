#pragma once

#include "aax/AaxLayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace zelvor::aax
{
/** The channel set a stem format stands for. Formats without a named JUCE set
    are treated as that many discrete channels.
*/
juce::AudioChannelSet channelSetForStem (StemFormat format);

/** The processor's current layout with its main buses set to the two stems'
    channel sets, when the processor accepts that layout; nothing otherwise.
*/
std::optional<juce::AudioProcessor::BusesLayout> layoutForStems (const juce::AudioProcessor& processor,
                                                                 StemFormat input,
                                                                 StemFormat output);
} // namespace zelvor::aax
