/*
 * Paints every rotary slider under this look-and-feel with the inherited drawKnob, using the knob
 * colour of algorithm map 1, a whitesmoke ring and pointer, and the knob picture fully opaque.
 */
#include "editor/RoomLookAndFeel.h"

void RoomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                        juce::Slider&)
{
    drawKnob (g, x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle,
              algorithmColours[1]["knobs"], juce::Colours::whitesmoke, 1.0f);
}
