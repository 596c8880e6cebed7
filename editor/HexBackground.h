#pragma once

#include "editor/ColourGrid.h"
#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's back-most layer: a grid of pointy-top hexagons in the colours
    of a `ColourGrid`, a translucent gradient over the top, the section titles,
    the product wordmark and the upright threshold label. Odd rows are shifted
    right by half a column; `getCellBounds` gives the layout rectangle of a cell
    for the size of the last `resized`.
*/
class HexBackground : public juce::Component,
                      public ZelColors
{
public:
    HexBackground (size_t numColumns, size_t numRows,
                   float columnPitchFractionOfWidth, float xOffsetFractionOfWidth, float yOffsetFractionOfHeight);
    ~HexBackground() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The hexagon's whole width by the 1.5 × radius band around its centre,
        each value rounded to the nearest integer.
    */
    juce::Rectangle<int> getCellBounds (size_t column, size_t row) const;

    /** Where the cell's hexagon starts: its left edge, and a quarter radius
        below its top vertex.
    */
    juce::Point<float> getCellOrigin (size_t column, size_t row) const;

    void setGridColours (ColourGrid newColours);
    void setGradientColour (juce::Colour newColour);

    /** The gradient over the top of the component: `gradientColour` at the top
        fading to transparent black at two fifths of the height.
    */
    juce::ColourGradient createTopGradient() const;

    /** Where the product wordmark is drawn. */
    juce::Rectangle<float> getWordmarkArea() const;

    /** Where the threshold label is drawn: centred on cell (8, 3), 0.18 × height tall. */
    juce::Rectangle<float> getThresholdLabelArea() const;

    /** The font of the section titles. */
    juce::Font getTitleFont() const;

    /** Fills the hexagon whose cell origin is (x, y) in the current colour. */
    static void drawHexagon (juce::Graphics& g, float x, float y, float halfWidthOfHexagon);

    size_t columns;
    size_t rows;
    float columnPitchFraction;
    float xOffsetFraction;
    float yOffsetFraction;

    float halfWidth = 0.0f;
    float radius = 0.0f;
    float rowPitch = 0.0f;
    float columnPitch = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;

    ColourGrid gridColours;
    juce::Image wordmarkImage;
    juce::Colour gradientColour;
};
