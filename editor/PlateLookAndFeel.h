#pragma once

#include "editor/ZelLookAndFeel.h"

/** Draws the knobs of the Plate algorithm in its "knobs" colour. */
class PlateLookAndFeel : public ZelLookAndFeel
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;
};
