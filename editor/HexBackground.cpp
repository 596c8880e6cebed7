/*
 * Paints the editor's hexagon backdrop in layers: the colour grid, a top gradient over it, the
 * section titles, then the wordmark and threshold label images. Every position comes from the
 * geometry that resized computes from the component size and the constructor's fractions. Until
 * resized has run, paint and the area getters work with zero-sized cells. setGridColours and
 * setGradientColour only store values.
 */
#include "editor/HexBackground.h"

#include "resources/ZelvorResources.h"

#include <cmath>

namespace
{
// cos 30°, taken at run time of the single-precision angle.
float hexagonRadius (float halfWidthOfHexagon)
{
    // A hexagon of half-width 20 has radius 20 / 0.866 ≈ 23.09, the distance from its centre to a
    // vertex.
    return halfWidthOfHexagon / std::cos (0.5235988f);
}

juce::uint8 interpolateByte (juce::uint8 from, juce::uint8 to, float proportion)
{
    // Blends one channel and rounds it: 255 towards 0 at 0.25 gives 191.25, stored as 191.
    return (juce::uint8) juce::roundToInt ((float) from + ((float) to - (float) from) * proportion);
}

// JUCE 7.0.5 blends gradient stops as premultiplied colours, which makes a
// translucent white fading to transparent black stay white and look brighter
// than a blend of the plain ARGB values. Stops at short intervals, each the
// blend of the plain bytes, keep the fade as intended.
void addStraightAlphaStops (juce::ColourGradient& gradient, juce::Colour from, juce::Colour to)
{
    constexpr int numSteps = 16;

    // Steps 1 to 15 add the fifteen stops between the gradient's own two end colours, at
    // sixteenths of its length.
    for (int step = 1; step < numSteps; ++step)
    {
        const auto proportion = (float) step / (float) numSteps;
        gradient.addColour ((double) proportion,
                            juce::Colour (interpolateByte (from.getRed(), to.getRed(), proportion),
                                          interpolateByte (from.getGreen(), to.getGreen(), proportion),
                                          interpolateByte (from.getBlue(), to.getBlue(), proportion),
                                          interpolateByte (from.getAlpha(), to.getAlpha(), proportion)));
    }
}

struct SectionTitle
{
    const char* text;
    size_t column;
    size_t row;
};

// Each title sits on a row-2 cell that the colour manager paints in that section's colour.
constexpr SectionTitle sectionTitles[] { { "Tone", 5, 2 },
                                         { "Shape", 6, 2 },
                                         { "Damping", 7, 2 },
                                         { "Mod", 8, 2 },
                                         { "Ducking", 9, 2 } };
} // namespace

// Cells draw black until setGridColours supplies colours, and the wordmark is read only once,
// here.
HexBackground::HexBackground (size_t numColumns, size_t numRows,
                              float columnPitchFractionOfWidth, float xOffsetFractionOfWidth, float yOffsetFractionOfHeight)
    : columns (numColumns),
      rows (numRows),
      columnPitchFraction (columnPitchFractionOfWidth),
      xOffsetFraction (xOffsetFractionOfWidth),
      yOffsetFraction (yOffsetFractionOfHeight),
      gridColours (numColumns, numRows, 0, juce::Colours::black),
      wordmarkImage (juce::ImageCache::getFromMemory (ZelvorResources::productWordmarkPng,
                                                      ZelvorResources::productWordmarkPngSize))
{
}

HexBackground::~HexBackground()
{
    setLookAndFeel (nullptr);
}

void HexBackground::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // For a width of 800 and a pitch fraction of 0.1, this gives a half-width of 40, a column
    // pitch of 80, a radius of about 46.19 and a row pitch of about 69.28.
    halfWidth = width * columnPitchFraction * 0.5f;
    xOffset = width * xOffsetFraction;
    yOffset = height * yOffsetFraction;
    radius = hexagonRadius (halfWidth);
    columnPitch = halfWidth + halfWidth;
    // Rows 1.5 radii apart overlap by half a radius, so the pointed tops of one row fit between
    // the hexagons of the row above.
    rowPitch = radius * 1.5f;
}

juce::Point<float> HexBackground::getCellOrigin (size_t column, size_t row) const
{
    auto x = (float) column * columnPitch + xOffset;

    if (row % 2 == 1)
        x += halfWidth;

    return { x, (float) row * rowPitch + yOffset };
}

juce::Rectangle<int> HexBackground::getCellBounds (size_t column, size_t row) const
{
    const auto origin = getCellOrigin (column, row);
    // The height is the 1.5-radius band, not the full 2-radius hexagon, so the rectangles of
    // adjacent rows meet without overlapping.
    return { juce::roundToInt (origin.x), juce::roundToInt (origin.y),
             juce::roundToInt (2.0f * halfWidth), juce::roundToInt (1.5f * radius) };
}

void HexBackground::setGridColours (ColourGrid newColours)
{
    gridColours = std::move (newColours);
}

void HexBackground::setGradientColour (juce::Colour newColour)
{
    gradientColour = newColour;
}

juce::ColourGradient HexBackground::createTopGradient() const
{
    const auto centreX = (float) (getWidth() / 2);
    const auto end = juce::Colours::transparentBlack;

    // For a height of 500 the fade ends at 200, and the final false makes it linear rather than
    // radial.
    juce::ColourGradient gradient (gradientColour, centreX, 0.0f, end, centreX, (float) ((2 * getHeight()) / 5), false);
    addStraightAlphaStops (gradient, gradientColour, end);
    return gradient;
}

juce::Rectangle<float> HexBackground::getWordmarkArea() const
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto wordmarkWidth = 0.45f * width;

    // For 800 by 500 this gives 360 wide with the left edge at 422.5, which puts the right edge
    // 17.5 in from the side, 16.5 from the top, and about 78.9 tall.
    return { width - wordmarkWidth - 0.035f * height, 0.033f * height, wordmarkWidth, wordmarkWidth * 0.21904293f };
}

juce::Rectangle<float> HexBackground::getThresholdLabelArea() const
{
    const auto cell = getCellBounds (8, 3);
    const auto labelHeight = 0.18f * (float) getHeight();
    const auto labelWidth = labelHeight * 0.16113745f;

    // The centre comes from the integer cell rectangle with integer halving, and the label is
    // centred on it with a width that is a fixed fraction of its height.
    return { (float) (cell.getWidth() / 2 + cell.getX()) - labelWidth * 0.5f,
             (float) (cell.getHeight() / 2 + cell.getY()) - labelHeight * 0.5f,
             labelWidth, labelHeight };
}

juce::Font HexBackground::getTitleFont() const
{
    return { 0.05f * (float) getHeight(), juce::Font::bold };
}

void HexBackground::drawHexagon (juce::Graphics& g, float x, float y, float halfWidthOfHexagon)
{
    const auto h = halfWidthOfHexagon;
    // The six vertices run clockwise from the upper-left corner; the top vertex is r/4 above y and
    // the bottom one 7r/4 below it, so the hexagon is 2r tall.
    const auto r = hexagonRadius (h);

    juce::Path hexagon;
    hexagon.startNewSubPath (x, y + r / 4.0f);
    hexagon.lineTo (x + h, y - r / 4.0f);
    hexagon.lineTo (x + 2.0f * h, y + r / 4.0f);
    hexagon.lineTo (x + 2.0f * h, y + 5.0f * r / 4.0f);
    hexagon.lineTo (x + h, y + 7.0f * r / 4.0f);
    hexagon.lineTo (x, y + 5.0f * r / 4.0f);
    hexagon.lineTo (x, y + r / 4.0f);
    g.fillPath (hexagon);
}

void HexBackground::paint (juce::Graphics& g)
{
    for (size_t row = 0; row < rows; ++row)
    {
        for (size_t column = 0; column < columns; ++column)
        {
            // The grid may be smaller than rows × columns, and any cell it lacks is drawn black.
            const auto inGrid = row < gridColours.cells.size() && column < gridColours.cells[row].size();
            g.setColour (inGrid ? gridColours.cells[row][column] : juce::Colours::black);

            const auto origin = getCellOrigin (column, row);
            drawHexagon (g, origin.x, origin.y, halfWidth);
        }
    }

    // Painted after the hexagons so it tints them, and before the titles so they stay untinted.
    g.setGradientFill (createTopGradient());
    g.fillRect (getLocalBounds());

    g.setFont (getTitleFont());
    g.setColour (generalColours["categoryLettering"]);

    for (const auto& title : sectionTitles)
        g.drawText (title.text, getCellBounds (title.column, title.row).toFloat(), juce::Justification::centred, true);

    // Images are drawn at the context's opacity, so an opaque colour draws them at full strength.
    g.setColour (juce::Colours::white);

    if (wordmarkImage.isValid())
        g.drawImage (wordmarkImage, getWordmarkArea(), juce::RectanglePlacement::stretchToFit);

    const auto thresholdLabel = juce::ImageCache::getFromMemory (ZelvorResources::thresholdLabelPng,
                                                                 ZelvorResources::thresholdLabelPngSize);

    if (thresholdLabel.isValid())
        g.drawImage (thresholdLabel, getThresholdLabelArea(), juce::RectanglePlacement::stretchToFit);
}
