#pragma once

#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The input meter: one vertical bar growing from the bottom with `level`,
    mapped linearly from `range` start (empty) to `range` end (whole height).
    The owner writes `level` and repaints.
*/
class SimpleHorizontalMeter : public juce::Component,
                              public ZelColors
{
public:
    explicit SimpleHorizontalMeter (juce::Range<float> valueRange);
    ~SimpleHorizontalMeter() override;

    void paint (juce::Graphics& g) override;

    float level;
    juce::Range<float> range;
};
