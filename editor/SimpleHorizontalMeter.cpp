/*
 * Paints a translucent black rounded backdrop over the whole meter. It then paints a translucent
 * bar in the general palette's selected-button colour, rising from the bottom in proportion to
 * level within range.
 */
#include "editor/SimpleHorizontalMeter.h"

SimpleHorizontalMeter::SimpleHorizontalMeter (juce::Range<float> valueRange)
    : level (valueRange.getStart()),
      range (valueRange)
{
}

SimpleHorizontalMeter::~SimpleHorizontalMeter() = default;

void SimpleHorizontalMeter::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 2.0f);

    // Linear map of level onto the height: with range −60 to 0 and a 100-pixel meter, a level of
    // −15 gives (45 × 100) / 60 = 75 pixels of bar.
    const auto bar = ((level - range.getStart()) * height) / (range.getEnd() - range.getStart());

    g.setColour (generalColours["selectedButton"].withAlpha ((juce::uint8) 0x99));
    g.fillRect (0.0f, height - bar, width, bar);
}
