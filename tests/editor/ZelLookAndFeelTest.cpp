/*
 * Checks the shared look-and-feel by drawing into cleared offscreen ARGB images and measuring the
 * pixels. The helpers draw a knob or a vertical slider and reduce the result to a pointer angle,
 * or to a column's covered centre and height. Further tests cover the disc's size and centring,
 * the look's colours and knob picture, and the per-algorithm knob colours, each matched pixel for
 * pixel against the base drawKnob. The last tests cover createPathFromSvg, which turns SVG text
 * into an outline path.
 */
#include "editor/AlgorithmLookAndFeel.h"
#include "editor/ZelLookAndFeel.h"

#include "resources/ZelvorResources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The image is created cleared, so every pixel with alpha comes from drawKnob.
juce::Image drawKnobImage (ZelLookAndFeel& lookAndFeel, int width, int height, float position,
                           float startAngle, float endAngle, juce::Colour knob, juce::Colour line, float imageAlpha)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    lookAndFeel.drawKnob (g, 0, 0, width, height, position, startAngle, endAngle, knob, line, imageAlpha);
    return image;
}

/** The pointer's direction, clockwise from straight up, from the alpha-weighted
    centre of the pixels between 0.3 r and 0.7 r from the pivot (x + width / 2, r),
    where nothing but the pointer is drawn.
*/
float measurePointerAngle (const juce::Image& image, float radius)
{
    // Integer division gives a whole-pixel centre; the pivot's y equals the radius, so the disc
    // sits at the top of the image.
    const auto pivot = juce::Point<float> ((float) (image.getWidth() / 2), radius);
    juce::Point<double> sum;
    double weight = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Each pixel is measured from its centre, hence the added half pixel.
            const auto offset = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f) - pivot;
            const auto distance = offset.getDistanceFromOrigin();

            // The ring between 0.3 r and 0.7 r leaves out the pivot area and the rim, so only the
            // pointer contributes.
            if (distance > 0.3f * radius && distance < 0.7f * radius)
            {
                const auto alpha = (double) image.getPixelAt (x, y).getAlpha();
                sum += offset.toDouble() * alpha;
                weight += alpha;
            }
        }
    }

    // Screen y grows downward, so −y points up: a pointer to the right gives atan2(+x, 0) = π / 2,
    // a pointer straight up gives 0.
    return (float) std::atan2 (sum.x / weight, -sum.y / weight);
}

struct PointerCase
{
    float position;
    float startAngle;
    float endAngle;
    float expectedAngle;
};

// Angles from 1.2π to 2.8π are the same range shifted by a full turn: position 0 lands at 1.2π,
// which the test compares as −0.8π after wrapping.
const PointerCase pointerCases[] {
    { 0.0f, -0.75f * pi, 0.75f * pi, -0.75f * pi },
    { 1.0f, -0.75f * pi, 0.75f * pi, 0.75f * pi },
    { 0.5f, -0.75f * pi, 0.75f * pi, 0.0f },
    { 0.0f, 1.2f * pi, 2.8f * pi, -0.8f * pi },
    { 1.0f, 1.2f * pi, 2.8f * pi, 0.8f * pi },
};

/** The rows that the car covers in one column: the alpha-weighted centre and the covered height. */
std::pair<float, float> measureCarColumn (const juce::Image& image, int x)
{
    double sum = 0.0;
    double coverage = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        // Alpha is scaled to 0 to 1, so the summed coverage is the column's covered height in
        // pixels.
        const auto alpha = image.getPixelAt (x, y).getAlpha() / 255.0;
        // Rows are weighted at their centres, y + 0.5.
        sum += ((double) y + 0.5) * alpha;
        coverage += alpha;
    }

    return { (float) (sum / coverage), (float) coverage };
}

juce::Image drawCar (ZelLookAndFeel& lookAndFeel, int y, int width, int height, float sliderPos, float maxSliderPos)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    // The image is y rows taller at both top and bottom than the slider area, which starts at row
    // y, so the whole track fits.
    juce::Image image (juce::Image::ARGB, width, height + 2 * y, true);
    juce::Graphics g (image);
    lookAndFeel.drawLinearSlider (g, 0, y, width, height, sliderPos, 0.0f, maxSliderPos, juce::Slider::LinearVertical, slider);
    return image;
}
} // namespace

TEST (ZelLookAndFeel, SetsItsColoursAndLoadsTheKnobPicture)
{
    ZelLookAndFeel lookAndFeel;

    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxOutlineColourId).getAlpha(), 0);
    EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff5c5c5cu);

    ASSERT_TRUE (lookAndFeel.knobImage.isValid());
    EXPECT_EQ (lookAndFeel.knobImage.getWidth(), 215);
    EXPECT_EQ (lookAndFeel.knobImage.getHeight(), 215);

    ZelLookAndFeel later;
    EXPECT_EQ (later.knobImage, lookAndFeel.knobImage) << "the image cache hands out one picture";
}

TEST (ZelLookAndFeel, PointerFollowsTheRotaryAngles)
{
    ZelLookAndFeel lookAndFeel;
    constexpr int size = 200;
    // 0.95 × (200 / 2) = 95 px, the knob radius for a 200-pixel square.
    const auto radius = 0.95f * (float) (size / 2);

    for (const auto& testCase : pointerCases)
    {
        SCOPED_TRACE ("position " + std::to_string (testCase.position) + ", start " + std::to_string (testCase.startAngle));

        // The disc colour and image alpha are both zero, so only the pointer line is drawn and
        // measured.
        const auto image = drawKnobImage (lookAndFeel, size, size, testCase.position, testCase.startAngle, testCase.endAngle,
                                          juce::Colours::transparentBlack, juce::Colours::white, 0.0f);
        const auto angle = measurePointerAngle (image, radius);
        // Wraps the difference into −π to π, so angles a full turn apart compare as equal.
        const auto difference = std::remainder (angle - testCase.expectedAngle, 2.0f * pi);

        EXPECT_NEAR (difference, 0.0f, 0.01f);
    }
}

// A 300 x 100 area must give a disc sized by the shorter side and centred horizontally.
TEST (ZelLookAndFeel, DiscIsCentredAndSizedByTheShorterSide)
{
    ZelLookAndFeel lookAndFeel;
    const auto image = drawKnobImage (lookAndFeel, 300, 100, 0.0f, 0.0f, 1.0f,
                                      juce::Colours::red, juce::Colours::transparentBlack, 0.0f);

    // r = 0.95 × 50; the disc spans 2r minus one line width, starting half a line width in.
    const auto radius = 47.5f;
    const auto lineWidth = 0.02f * radius;
    const auto bounds = image.getBounds();
    int left = bounds.getWidth(), right = 0, top = bounds.getHeight(), bottom = 0;

    for (int y = 0; y < bounds.getHeight(); ++y)
    {
        for (int x = 0; x < bounds.getWidth(); ++x)
        {
            // Only pixels at least half opaque count towards the disc's extent.
            if (image.getPixelAt (x, y).getAlpha() > 127)
            {
                left = std::min (left, x);
                right = std::max (right, x + 1);
                top = std::min (top, y);
                bottom = std::max (bottom, y + 1);
            }
        }
    }

    EXPECT_NEAR ((float) (left + right) * 0.5f, 150.0f, 0.5f);
    EXPECT_NEAR ((float) (right - left), 2.0f * radius - lineWidth, 1.5f);
    EXPECT_NEAR ((float) top, lineWidth / 2.0f, 1.0f);
    EXPECT_NEAR ((float) (bottom - top), 2.0f * radius - lineWidth, 1.5f);
}

// Each algorithm's rotary slider must equal the base drawKnob with that algorithm's knob colour,
// the line colour given below and full image alpha; two of the four algorithms share a knob
// colour.
TEST (ZelLookAndFeel, EachAlgorithmPaintsItsKnobsInItsOwnColour)
{
    HallLookAndFeel hall;
    RoomLookAndFeel room;
    PlateLookAndFeel plate;
    AirLookAndFeel air;

    const std::pair<ZelLookAndFeel*, juce::uint32> cases[] {
        { &hall, 0xff5a5a5a }, { &room, 0xff5a5a5a }, { &plate, 0xffa99c7e }, { &air, 0xff202a35 },
    };

    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    ZelLookAndFeel reference;

    for (const auto& [lookAndFeel, knobColour] : cases)
    {
        juce::Image drawn (juce::Image::ARGB, 120, 100, true);
        {
            juce::Graphics g (drawn);
            lookAndFeel->drawRotarySlider (g, 0, 0, 120, 100, 0.3f, -2.0f, 2.0f, slider);
        }

        const auto expected = drawKnobImage (reference, 120, 100, 0.3f, -2.0f, 2.0f,
                                             juce::Colour (knobColour), juce::Colour (0xfff5f5f5), 1.0f);

        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ (drawn.getPixelAt (x, y), expected.getPixelAt (x, y)) << knobColour << " at " << x << ", " << y;
    }
}

// The car's centre moves linearly from 15 to 185 in the 200-pixel image: sliderPos 100 gives 15 +
// (100 − 10) / 180 × 170 = 100.
TEST (ZelLookAndFeel, CarRunsFromTheTopToTheBottomOfTheComponent)
{
    ZelLookAndFeel lookAndFeel;

    // The framework insets the travel by y at both ends: T = 200, the car is 30 high.
    constexpr int y = 10, width = 20, height = 180;
    constexpr float top = (float) y, bottom = (float) (y + height);

    const std::tuple<float, float, float> cases[] {
        { top, bottom, 15.0f },
        { bottom, bottom, 185.0f },
        { 0.5f * (top + bottom), bottom, 100.0f },
        { top, top, 15.0f }, // no travel: the car rests at the top
    };

    for (const auto& [sliderPos, maxSliderPos, centre] : cases)
    {
        SCOPED_TRACE ("sliderPos " + std::to_string (sliderPos) + ", max " + std::to_string (maxSliderPos));

        const auto image = drawCar (lookAndFeel, y, width, height, sliderPos, maxSliderPos);
        const auto [baseCentre, baseHeight] = measureCarColumn (image, 0);

        EXPECT_NEAR (baseCentre, centre, 0.1f);
        // The car narrows linearly from 30 px at x 0 to a point at x 20, so the first column,
        // centred at x 0.5, averages 30 × (1 − 0.5 / 20) = 29.25.
        EXPECT_NEAR (baseHeight, 30.0f * (1.0f - 0.5f / (float) width), 0.3f); // the mean height over the first pixel column
        // The centre row of the first column is fully opaque black.
        EXPECT_EQ (image.getPixelAt (0, (int) centre).getARGB(), 0xff000000u);

        const auto [tipCentre, tipHeight] = measureCarColumn (image, width - 1);
        EXPECT_NEAR (tipCentre, centre, 0.1f);
        // The tip column is under 2 px high, so the car ends in a point.
        EXPECT_LT (tipHeight, 2.0f);
    }
}

// Fills are ignored and both shapes are merged into one path: x 2 to 18 and y 4 to 18 give bounds
// (2, 4, 16, 14).
TEST (CreatePathFromSvg, KeepsOnlyTheOutline)
{
    const auto path = createPathFromSvg (
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
        "<rect x=\"2\" y=\"4\" width=\"10\" height=\"6\" fill=\"red\"/>"
        "<path d=\"M 15 15 L 18 15 L 18 18 Z\" fill=\"blue\"/>"
        "</svg>");

    ASSERT_NE (path, nullptr);
    EXPECT_EQ (path->getBounds(), juce::Rectangle<float> (2.0f, 4.0f, 16.0f, 14.0f));
    // A point inside the rectangle lies within the path.
    EXPECT_TRUE (path->contains (5.0f, 5.0f));
}

TEST (CreatePathFromSvg, TextThatIsNoSvgGivesAnEmptyPath)
{
    // Empty text, plain text and XML that is not SVG each yield a non-null but empty path.
    for (const auto* text : { "", "not xml at all", "<html><body/></html>" })
    {
        const auto path = createPathFromSvg (text);
        ASSERT_NE (path, nullptr);
        EXPECT_TRUE (path->isEmpty()) << text;
    }
}

TEST (CreatePathFromSvg, EveryEmbeddedIconHasAnOutline)
{
    // Each embedded icon must parse to a path with non-empty bounds.
    for (const auto* icon : { ZelvorResources::helpIconSvg, ZelvorResources::saveIconSvg, ZelvorResources::deleteIconSvg,
                              ZelvorResources::previousIconSvg, ZelvorResources::nextIconSvg })
        EXPECT_FALSE (createPathFromSvg (icon)->getBounds().isEmpty());
}
