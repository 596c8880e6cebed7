#pragma once

#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The ducking meter: the ducking gain as a bar hanging from the top, and the
    reverb level as a bar in `tintColour` standing on the bottom in the height
    the gain bar leaves. The owner writes the values and repaints.

    The ranges are plain start/end pairs rather than juce::Range, which cannot
    hold a start above its end: the gain range runs from 0 dB (no bar) down to
    the meter floor (a bar of the whole height).
*/
class DuckingMeter : public juce::Component,
                     public ZelColors,
                     public juce::SettableTooltipClient
{
public:
    /** The value that gives an empty bar (start) and the one that gives a full bar (end). */
    struct ValueRange
    {
        float start = 0.0f;
        float end = 0.0f;
    };

    DuckingMeter (ValueRange reverbValueRange, ValueRange gainValueRange);
    ~DuckingMeter() override;

    void paint (juce::Graphics& g) override;

    float reverbLevel = 0.0f;
    float duckingGain = 0.0f;
    ValueRange reverbRange;
    ValueRange gainRange;
    juce::Colour tintColour;
};
