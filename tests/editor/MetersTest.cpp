/*
 * Paints SimpleHorizontalMeter and DuckingMeter into a 10 by 120 image and counts bar rows down
 * the middle column, so each level maps to an exact number of rows over a -60 to 0 dB range. The
 * input meter grows its bar up from the bottom. The ducking meter hangs its gain bar from the top
 * and scales the reverb bar into the rows the gain bar leaves, drawing any excess over it.
 * Defaults are checked too: the input level starts at the range start, and a fresh ducking meter's
 * reverb bar fills the frame.
 */
#include "editor/DuckingMeter.h"
#include "editor/SimpleHorizontalMeter.h"

#include <gtest/gtest.h>

namespace
{
constexpr int meterWidth = 10;
constexpr int meterHeight = 120;

// Calls paint directly on a cleared, fully transparent image, so every pixel read comes from the
// meter's own drawing.
juce::Image paintMeter (juce::Component& meter)
{
    meter.setSize (meterWidth, meterHeight);
    juce::Image image (juce::Image::ARGB, meterWidth, meterHeight, true);
    juce::Graphics g (image);
    meter.paint (g);
    return image;
}

// The bars are measured down the middle column, away from the rounded corners.
juce::Colour pixelInMiddleColumn (const juce::Image& image, int y)
{
    return image.getPixelAt (meterWidth / 2, y);
}

struct InputMeterCase
{
    float level;
    int barRows;
};

// Linear over -60 to 0 dB in 120 rows, 2 rows per dB; for example -45 dB is 15 dB above the
// bottom, so 30 rows.
const InputMeterCase inputMeterCases[] {
    { -60.0f, 0 },
    { -45.0f, 30 },
    { -30.0f, 60 },
    { 0.0f, meterHeight },
    { 6.0f, meterHeight }, // taller than the meter: drawn up to its bounds
};

struct DuckingMeterCase
{
    float gain;
    float reverb;
    int gainRows;
    int reverbRows;
};

// Gain rows count 2 per dB below 0, from the top, and reverb takes the rest in proportion; with
// gain at -30 dB, 60 rows remain, so reverb at -30 dB fills half (30) and at +30 dB 1.5 times
// (90), covering 30 gain rows.
const DuckingMeterCase duckingMeterCases[] {
    { 0.0f, -60.0f, 0, 0 },
    { 0.0f, -30.0f, 0, 60 },
    { 0.0f, 0.0f, 0, meterHeight },
    { -30.0f, 0.0f, 60, 60 },
    { -30.0f, -30.0f, 60, 30 },
    { -15.0f, -60.0f, 30, 0 },
    { -60.0f, 0.0f, meterHeight, 0 },
    { -30.0f, 30.0f, 30, 90 }, // a reverb level above 0 dB is drawn over the gain bar
};
} // namespace

TEST (SimpleHorizontalMeter, BarGrowsFromTheBottomWithTheLevel)
{
    for (const auto& testCase : inputMeterCases)
    {
        SCOPED_TRACE (testCase.level);

        SimpleHorizontalMeter meter ({ -60.0f, 0.0f });
        meter.level = testCase.level;
        const auto image = paintMeter (meter);

        int barRows = 0;

        for (int y = 0; y < meterHeight; ++y)
        {
            const auto pixel = pixelInMiddleColumn (image, y);
            // Rows count from the top, so a bar of n rows starts at row 120 - n.
            const auto inBar = y >= meterHeight - testCase.barRows;

            if (inBar)
            {
                ++barRows;
                EXPECT_GT (pixel.getRed(), 200) << "row " << y;
                EXPECT_EQ (pixel.getAlpha(), 183) << "row " << y; // 0x99 white over 0x4c black
            }
            else
            {
                // Outside the bar only the translucent black frame shows.
                EXPECT_EQ (pixel.getARGB(), 0x4c000000u) << "row " << y;
            }
        }

        EXPECT_EQ (barRows, testCase.barRows);
    }
}

TEST (SimpleHorizontalMeter, StartsAtTheRangeStart)
{
    SimpleHorizontalMeter meter ({ -60.0f, 0.0f });

    EXPECT_EQ (meter.level, -60.0f);
    EXPECT_EQ (meter.range, juce::Range<float> (-60.0f, 0.0f));
}

TEST (DuckingMeter, GainHangsFromTheTopAndReverbFillsTheRest)
{
    for (const auto& testCase : duckingMeterCases)
    {
        SCOPED_TRACE ("gain " + std::to_string (testCase.gain) + ", reverb " + std::to_string (testCase.reverb));

        // An opaque red tint makes reverb pixels exact; the frame and gain colours match the
        // palette's duckingMeterBackground and duckingBarColor.
        DuckingMeter meter ({ -60.0f, 0.0f }, { 0.0f, -60.0f });
        meter.tintColour = juce::Colours::red;
        meter.duckingGain = testCase.gain;
        meter.reverbLevel = testCase.reverb;
        const auto image = paintMeter (meter);

        for (int y = 0; y < meterHeight; ++y)
        {
            const auto pixel = pixelInMiddleColumn (image, y);

            // Reverb is tested first, so rows covered by both bars count as reverb, as in the +30
            // dB case.
            if (y >= meterHeight - testCase.reverbRows)
                EXPECT_EQ (pixel.getARGB(), 0xffff0000u) << "row " << y;
            else if (y < testCase.gainRows)
                EXPECT_TRUE (pixel.getAlpha() == 183 && pixel.getBlue() > 250) << "row " << y; // 0x99 white over 0x4c white
            else
                EXPECT_EQ (pixel.getARGB(), 0x4cffffffu) << "row " << y;
        }
    }
}

TEST (DuckingMeter, BeforeTheFirstRefreshTheReverbBarFillsTheFrame)
{
    // With no refresh both values are 0 dB, so no gain rows hang and the reverb bar takes all 120
    // rows; the tint stays transparent until it is set.
    DuckingMeter meter ({ -60.0f, 0.0f }, { 0.0f, -60.0f });

    EXPECT_EQ (meter.reverbLevel, 0.0f);
    EXPECT_EQ (meter.duckingGain, 0.0f);
    EXPECT_EQ (meter.tintColour.getARGB(), 0x00000000u);

    meter.tintColour = juce::Colours::red;
    const auto image = paintMeter (meter);

    // The top and bottom rows are both red, so the bar spans the full height.
    EXPECT_EQ (pixelInMiddleColumn (image, 0).getARGB(), 0xffff0000u);
    EXPECT_EQ (pixelInMiddleColumn (image, meterHeight - 1).getARGB(), 0xffff0000u);
}
