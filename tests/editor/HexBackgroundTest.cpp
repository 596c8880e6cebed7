/*
 * Checks the hexagon background as the editor builds it, ten columns by six rows, with its pitch
 * and offsets derived from the component size. The tests cover the derived geometry and cell
 * bounds, how they rescale, the title font, wordmark and label areas, the top gradient and the
 * painted pixels. The painting tests render into an offscreen image and sample hexagon centres to
 * see which grid colour each cell received.
 */
#include "editor/HexBackground.h"
#include "editor/HexGridColorManager.h"

#include <gtest/gtest.h>

namespace
{
// The editor's arguments: a column pitch of W/9, one column pitch to the left
// and the grid origin 0.106 H above the top edge.
constexpr float columnPitchFraction = 1.0f / 9.0f;

std::unique_ptr<HexBackground> makeEditorBackground (int width, int height)
{
    // At 920 x 420 these give a pitch of 920 / 9 = 102.22, an x offset of -102.22 and a y offset
    // of -0.106 * 420 = -44.52.
    auto background = std::make_unique<HexBackground> (10, 6, columnPitchFraction, -(columnPitchFraction * 1.0f), -0.106f);
    background->setSize (width, height);
    return background;
}

struct CellCase
{
    size_t column;
    size_t row;
    juce::Rectangle<int> bounds;
};

// Each cell starts at xOffset + column * pitch, plus half a pitch on odd rows, and at yOffset +
// row * rowPitch, rounded. For cell (4, 3) that is -102.22 + 408.89 + 51.11 = 357.78, so 358, and
// -44.52 + 3 * 88.53 = 221.06, so 221.
const CellCase defaultSizeCells[] {
    { 0, 0, { -102, -45, 102, 89 } },
    { 1, 2, { 0, 133, 102, 89 } },
    { 4, 2, { 307, 133, 102, 89 } },
    { 5, 2, { 409, 133, 102, 89 } },
    { 4, 3, { 358, 221, 102, 89 } }, // odd rows lie half a column further right
    { 8, 3, { 767, 221, 102, 89 } },
    { 9, 3, { 869, 221, 102, 89 } },
};

juce::Image paintBackground (HexBackground& background)
{
    // The image starts cleared, so anything the background does not paint keeps alpha zero.
    juce::Image image (juce::Image::ARGB, background.getWidth(), background.getHeight(), true);
    juce::Graphics g (image);
    background.paint (g);
    return image;
}

juce::Point<int> hexagonCentre (const HexBackground& background, size_t column, size_t row)
{
    const auto origin = background.getCellOrigin (column, row);
    // Samples half a width right of the cell origin and three quarters of the radius down, rounded
    // to a pixel.
    return juce::Point<float> (origin.x + background.halfWidth, origin.y + 0.75f * background.radius).roundToInt();
}
} // namespace

TEST (HexBackground, GeometryAtTheDefaultEditorSize)
{
    const auto background = makeEditorBackground (920, 420);

    EXPECT_NEAR (background->halfWidth, 51.111111f, 1.0e-4f);
    EXPECT_NEAR (background->columnPitch, 102.22222f, 1.0e-4f);
    // The radius is halfWidth * 2 / sqrt 3, so 51.111 * 1.1547 = 59.018, and the row pitch is 1.5
    // radii, 88.527.
    EXPECT_NEAR (background->radius, 59.018028f, 1.0e-4f);
    EXPECT_NEAR (background->rowPitch, 88.52704f, 1.0e-4f);
    EXPECT_NEAR (background->xOffset, -102.22222f, 1.0e-4f);
    EXPECT_NEAR (background->yOffset, -44.52f, 1.0e-4f);

    for (const auto& cell : defaultSizeCells)
        EXPECT_EQ (background->getCellBounds (cell.column, cell.row), cell.bounds)
            << "cell (" << cell.column << ", " << cell.row << ")";
}

TEST (HexBackground, CellsFollowTheSize)
{
    const auto background = makeEditorBackground (694, 316);
    // At 694 the pitch is 77.11, so a cell is 77 wide; column 1 of an even row starts at 0 at any
    // size because the x offset is exactly one pitch.
    const auto cell = background->getCellBounds (9, 3);

    EXPECT_EQ (cell.getWidth(), 77);
    EXPECT_EQ (background->getCellBounds (1, 2).getX(), 0);

    background->setSize (1500, 684);
    EXPECT_EQ (background->getCellBounds (1, 2).getX(), 0);
    EXPECT_EQ (background->getCellBounds (1, 2).getWidth(), 167);
    // Row 1 is odd, so its column 2 lies one and a half pitches right of column 1 in row 2: 1.5 *
    // 166.67 = 250.
    EXPECT_EQ (background->getCellBounds (2, 1).getX() - background->getCellBounds (1, 2).getX(), 250);
}

TEST (HexBackground, DecorationsAtTheDefaultEditorSize)
{
    const auto background = makeEditorBackground (920, 420);

    EXPECT_FLOAT_EQ (background->getTitleFont().getHeight(), 21.0f);
    EXPECT_TRUE (background->getTitleFont().isBold());

    const auto gradient = background->createTopGradient();
    // The gradient runs down the middle of the 920-wide window to 0.4 of the 420 height.
    EXPECT_EQ (gradient.point1, juce::Point<float> (460.0f, 0.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (460.0f, 168.0f));

    const auto wordmark = background->getWordmarkArea();
    EXPECT_NEAR (wordmark.getX(), 491.3f, 1.0e-3f);
    EXPECT_NEAR (wordmark.getY(), 13.86f, 1.0e-4f);
    EXPECT_NEAR (wordmark.getWidth(), 414.0f, 1.0e-4f);
    EXPECT_NEAR (wordmark.getHeight(), 90.68377f, 1.0e-4f);

    const auto label = background->getThresholdLabelArea();
    EXPECT_NEAR (label.getX(), 811.909f, 1.0e-3f);
    EXPECT_NEAR (label.getY(), 227.2f, 1.0e-4f);
    EXPECT_NEAR (label.getWidth(), 12.181992f, 1.0e-5f);
    EXPECT_NEAR (label.getHeight(), 75.6f, 1.0e-4f);
}

TEST (HexBackground, GradientFadesThePlainColourValues)
{
    auto background = makeEditorBackground (920, 420);
    background->setGradientColour (juce::Colour (0x2effffff));

    const auto gradient = background->createTopGradient();

    ASSERT_EQ (gradient.getNumColours(), 17);
    EXPECT_EQ (gradient.getColour (0).getARGB(), 0x2effffffu);
    EXPECT_EQ (gradient.getColour (16).getARGB(), 0x00000000u);
    EXPECT_DOUBLE_EQ (gradient.getColourPosition (8), 0.5);
    // Each channel fades linearly towards zero on its own, without premultiplying: a quarter of
    // the way along, alpha is 0.75 * 0x2e, about 0x22, and each colour channel is 0.75 * 255,
    // about 0xbf.
    EXPECT_EQ (gradient.getColour (8).getARGB(), 0x17808080u); // half alpha, half the grey
    EXPECT_EQ (gradient.getColour (4).getARGB(), 0x22bfbfbfu);
}

TEST (HexBackground, PaintsEachHexagonInItsGridColour)
{
    zel::HexGridColorManager manager (nullptr);
    auto background = makeEditorBackground (920, 420);

    auto image = paintBackground (*background);
    // Before any colours are set, every hexagon is painted opaque black.
    EXPECT_EQ (image.getPixelAt (613, 300).getARGB(), 0xff000000u) << "the grid starts black";

    // A manager constructed with nullptr still has its grids, and entry 2 is the one the editor
    // test expects the editor to show.
    background->setGridColours (manager.grids[2]);
    image = paintBackground (*background);

    // Centres below the gradient and away from the titles.
    const std::tuple<size_t, size_t, juce::uint32> expected[] {
        { 4, 3, 0xff595975 }, { 5, 3, 0xff69698a }, { 6, 3, 0xff8d8da9 }, { 7, 3, 0xffa7a7ba },
        { 8, 4, 0xffbabac0 }, { 3, 3, 0xff0f0f0f }, { 1, 4, 0xff0f0f0f }, { 5, 4, 0xff69698a },
    };

    for (const auto& [column, row, colour] : expected)
    {
        const auto centre = hexagonCentre (*background, column, row);
        EXPECT_EQ (image.getPixelAt (centre.x, centre.y).getARGB(), colour) << "cell (" << column << ", " << row << ")";
    }
}

TEST (HexBackground, CellsOutsideASmallerGridStayBlack)
{
    auto background = makeEditorBackground (920, 420);
    // A 2 x 4 red grid: the test expects cells beyond its second column or fourth row to stay
    // black.
    background->setGridColours (ColourGrid (2, 4, 1, juce::Colours::red));

    EXPECT_EQ (background->gridColours.columns, 2u);
    EXPECT_EQ (background->gridColours.rows, 4u);
    EXPECT_EQ (background->gridColours.algorithmIndex, 1u);

    const auto image = paintBackground (*background);
    const auto inside = hexagonCentre (*background, 1, 3);
    const auto outsideColumns = hexagonCentre (*background, 5, 3);
    const auto outsideRows = hexagonCentre (*background, 1, 4);

    EXPECT_EQ (image.getPixelAt (inside.x, inside.y).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (outsideColumns.x, outsideColumns.y).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (outsideRows.x, outsideRows.y).getARGB(), 0xff000000u);
}

TEST (HexBackground, NeighbouringHexagonsShareTheirEdges)
{
    auto background = makeEditorBackground (920, 420);
    // A white grid with the gradient turned off makes any gap between hexagons show up as low
    // alpha.
    background->setGridColours (ColourGrid (10, 6, 0, juce::Colours::white));
    background->setGradientColour (juce::Colours::transparentBlack);

    const auto image = paintBackground (*background);

    // Away from the titles, the wordmark and the label every pixel is covered;
    // a pixel on a shared edge is covered by both of its neighbours.
    for (int y = 320; y < 420; y += 3)
        for (int x = 0; x < 700; x += 3)
            ASSERT_GT (image.getPixelAt (x, y).getAlpha(), 170) << x << ", " << y;
}
