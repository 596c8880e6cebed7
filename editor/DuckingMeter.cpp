/*
 * Paints the gain bar from the top, then the reverb bar from the bottom within the height the gain
 * bar leaves.
 */
#include "editor/DuckingMeter.h"

DuckingMeter::DuckingMeter (ValueRange reverbValueRange, ValueRange gainValueRange)
    : reverbRange (reverbValueRange),
      gainRange (gainValueRange)
{
}

DuckingMeter::~DuckingMeter() = default;

void DuckingMeter::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (generalColours["duckingMeterBackground"]);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 2.0f);

    // With a gain range of 0 to -24 and a gain of -6, the bar is (-6 - 0) × height / -24, a
    // quarter of the height.
    const auto gainBar = ((duckingGain - gainRange.start) * height) / (gainRange.end - gainRange.start);

    g.setColour (generalColours["duckingBarColor"]);
    g.fillRoundedRectangle (0.0f, 0.0f, width, gainBar, 2.0f);

    // The reverb bar is scaled into that remainder, so the two bars never overlap while the values
    // stay within their ranges.
    const auto reverbBar = ((height - gainBar) * (reverbLevel - reverbRange.start))
                         / (reverbRange.end - reverbRange.start);

    g.setColour (tintColour);
    g.fillRoundedRectangle (0.0f, height - reverbBar, width, reverbBar, 2.0f);
}
