#pragma once

#include "editor/ZelLookAndFeel.h"

/** Draws the knobs of the Air algorithm in its "knobs" colour. */
class AirLookAndFeel : public ZelLookAndFeel
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;
};
