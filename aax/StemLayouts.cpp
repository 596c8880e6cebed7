/*
 * Turns AAX stem formats into JUCE channel sets and tries them as a bus layout: channelSetForStem
 * decodes a format's table index, and layoutForStems puts the two resulting sets on the first
 * input and output bus of the processor's current layout, keeping it only when the processor
 * accepts it.
 */
#include "aax/StemLayouts.h"

#include "aax/StemFormats.h"

namespace zelvor::aax
{
juce::AudioChannelSet channelSetForStem (StemFormat format)
{
    using Set = juce::AudioChannelSet;

    // Only the index in the upper 16 bits chooses the set; the lower 16 bits matter only in the
    // default case.
    switch (stem::indexOf (format))
    {
        case 0:  return Set::mono();
        case 1:  return Set::stereo();
        case 2:  return Set::createLCR();
        case 3:  return Set::createLCRS();
        case 4:  return Set::quadraphonic();
        case 5:  return Set::create5point0();
        case 6:  return Set::create5point1();
        case 7:  return Set::create6point0();
        case 8:  return Set::create6point1();
        case 9:  return Set::create7point0SDDS();
        case 10: return Set::create7point1SDDS();
        case 11: return Set::create7point0();
        case 12: return Set::create7point1();
        case 13: return Set::create7point0point2();
        case 14: return Set::create7point1point2();
        case 15: return Set::ambisonic (1);
        case 16: return Set::ambisonic (2);
        case 17: return Set::ambisonic (3);
        // Index 18 and above fall back to the stored count, so make (20, 9) yields nine discrete
        // channels.
        default: return Set::discreteChannels (static_cast<int> (stem::channelCountOf (format)));
    }
}

std::optional<juce::AudioProcessor::BusesLayout> layoutForStems (const juce::AudioProcessor& processor,
                                                                 StemFormat input,
                                                                 StemFormat output)
{
    auto layout = processor.getBusesLayout();

    // A processor with no input bus keeps an empty list; only bus 0 is replaced, so any later
    // buses keep their current sets.
    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = channelSetForStem (input);

    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = channelSetForStem (output);

    if (! processor.checkBusesLayoutSupported (layout))
        return std::nullopt;

    return layout;
}
} // namespace zelvor::aax
