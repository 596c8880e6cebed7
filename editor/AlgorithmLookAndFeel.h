#pragma once

#include "editor/ZelLookAndFeel.h"

#include <cstddef>
#include <tuple>

/** Draws the knobs of one algorithm in that algorithm's "knobs" colour, with a
    whitesmoke ring and pointer over the full-strength knob picture.
*/
template <size_t algorithmIndex>
class AlgorithmLookAndFeel : public ZelLookAndFeel
{
public:
    static_assert (algorithmIndex < std::tuple_size<decltype (ZelColors::algorithmColours)>::value,
                   "the palette has one colour map per algorithm");

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override
    {
        drawKnob (g, x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle,
                  algorithmColours[algorithmIndex]["knobs"], juce::Colours::whitesmoke, 1.0f);
    }
};

// Indices as in the palette.
using HallLookAndFeel = AlgorithmLookAndFeel<0>;
using RoomLookAndFeel = AlgorithmLookAndFeel<1>;
using PlateLookAndFeel = AlgorithmLookAndFeel<2>;
using AirLookAndFeel = AlgorithmLookAndFeel<3>;
