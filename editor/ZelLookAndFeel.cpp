/*
 * The editor's base look-and-feel. The constructor sets label, text-box and button colours and
 * loads the embedded knob picture. drawLinearSlider paints only a triangular car positioned by the
 * slider value, and the background painter draws nothing. drawKnob paints rotary knobs for
 * subclasses, and a free helper turns SVG text into a path.
 */
#include "editor/ZelLookAndFeel.h"

#include "resources/ZelvorResources.h"

#include <algorithm>

ZelLookAndFeel::ZelLookAndFeel()
{
    setColour (juce::Label::textColourId, juce::Colours::white);
    // Red at alpha zero is fully transparent, so the outline vanishes whatever the colour channels
    // are.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::red.withAlpha (0.0f));
    setColour (juce::TextButton::buttonColourId, generalColours["idleButton"]);

    // If the embedded bytes do not decode, the image is invalid and drawKnob skips the picture.
    knobImage = juce::ImageCache::getFromMemory (ZelvorResources::knobPng, ZelvorResources::knobPngSize);
}

ZelLookAndFeel::~ZelLookAndFeel() = default;

void ZelLookAndFeel::drawLinearSlider (juce::Graphics& g, int /*x*/, int y, int width, int height,
                                       float sliderPos, float /*minSliderPos*/, float maxSliderPos,
                                       juce::Slider::SliderStyle /*style*/, juce::Slider& slider)
{
    // The framework insets the travel by y at both ends, so T is the whole height.
    const auto total = (float) (height + 2 * y);
    const auto halfCar = total * 0.15f * 0.5f;
    const auto top = (float) y;
    const auto travel = std::max (maxSliderPos, top) - top;

    // Without a travel the car rests at the top instead of dividing by zero.
    const auto proportion = travel > 0.0f ? (sliderPos - top) / travel : 0.0f;
    // Example: y 5 and height 90 give total 100 and half car 7.5. With maxSliderPos 95 the travel
    // is 90. sliderPos 50 then gives proportion 0.5 and centre 7.5 + (92.5 − 7.5) × 0.5 = 50,
    // which keeps the car inside the full height.
    const auto centre = halfCar + (std::max (total - halfCar, halfCar) - halfCar) * proportion;

    juce::Path car;
    car.startNewSubPath ((float) width, centre);
    car.lineTo (0.0f, centre + halfCar);
    car.lineTo (0.0f, centre - halfCar);
    car.lineTo ((float) width, centre);

    auto colour = generalColours["sliderCarColor"];

    if (slider.isMouseOver (false))
        colour = colour.brighter (0.4f);

    g.setColour (colour);
    g.fillPath (car);
}

// Left empty so no track is drawn; only the car shows.
void ZelLookAndFeel::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                 juce::Slider::SliderStyle, juce::Slider&)
{
}

void ZelLookAndFeel::drawKnob (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                               juce::Colour knobColour, juce::Colour lineColour, float imageAlpha)
{
    // Example: a 100 × 80 slider gives radius 0.95 × 40 = 38, line width 0.76 and left edge 50 −
    // 38 = 12. The halves use integer division, so odd sizes lose half a pixel.
    const auto radius = 0.95f * (float) std::min (width / 2, height / 2);
    const auto lineWidth = 0.02f * radius;
    const auto left = 0.5f * (float) width - radius;

    // The disc and ring are inset by half the line width, so the stroke stays inside the 2r
    // square.
    const auto discX = left + lineWidth / 2.0f;
    const auto discY = (float) y + lineWidth / 2.0f;
    const auto discSize = 2.0f * radius - lineWidth;

    g.setColour (knobColour);
    g.fillEllipse (discX, discY, discSize, discSize);

    // White with the given alpha makes drawImage draw the picture at that opacity.
    g.setColour (juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, imageAlpha));

    if (knobImage.isValid())
    {
        const auto imageSize = (int) (2.0f * radius);
        g.drawImage (knobImage, (int) left, y, imageSize, imageSize, 0, 0, 212, 212, false);
    }

    g.setColour (lineColour);
    g.drawEllipse (discX, discY, discSize, discSize, lineWidth);

    const auto pointerWidth = 4.0f * lineWidth;
    const auto pivotX = (float) (x + width / 2);

    juce::Path pointer;
    pointer.addRectangle (pivotX - pointerWidth / 2.0f, 2.0f, pointerWidth, 0.45f * radius);
    pointer.addRoundedRectangle (pivotX - pointerWidth / 2.0f, 2.0f, pointerWidth, 0.9f * radius,
                                 3.0f, 3.0f, true, true, true, true);

    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    pointer.applyTransform (juce::AffineTransform::rotation (angle, pivotX, radius));

    g.fillPath (pointer);
}

std::unique_ptr<juce::Path> createPathFromSvg (const char* svgText)
{
    auto path = std::make_unique<juce::Path>();

    if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
        if (const auto drawable = juce::Drawable::createFromSVG (*xml))
            *path = drawable->getOutlineAsPath();

    return path;
}
