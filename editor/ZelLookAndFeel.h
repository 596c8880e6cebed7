#pragma once

#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Look-and-feel of the editor's controls: white labels, transparent text-box
    outlines, the palette's idle button colour, linear sliders drawn as a
    triangular car, and `drawKnob` for the per-algorithm subclasses.
*/
class ZelLookAndFeel : public juce::LookAndFeel_V4,
                       public ZelColors
{
public:
    ZelLookAndFeel();
    ~ZelLookAndFeel() override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;

    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** Paints one knob: a disc in the knob colour, the knob picture over it at
        the given opacity, an outline ring and a pointer bar, both in the line
        colour. The pointer's pivot is (x + width / 2, r) in the slider's own
        coordinates, r being the knob radius.
    */
    void drawKnob (juce::Graphics& g, int x, int y, int width, int height,
                   float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                   juce::Colour knobColour, juce::Colour lineColour, float imageAlpha);

    juce::Image knobImage;
};

/** The outline of an SVG document as one path; an empty path when the text is
    not an SVG document.
*/
std::unique_ptr<juce::Path> createPathFromSvg (const char* svgText);
