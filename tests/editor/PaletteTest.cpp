/*
 * Pins the ZelColors palette to exact ARGB values: eight entries for each of Hall, Room, Plate and
 * Air, and ten general entries. expectFullPalette runs on a plain ZelColors and on a DuckingMeter
 * and a PlateLookAndFeel passed as ZelColors. Each of them must therefore hold the whole palette
 * from construction. Lookups go through operator[], so a missing key reads transparent black and
 * adds an entry to that one object only.
 */
#include "editor/AlgorithmLookAndFeel.h"
#include "editor/DuckingMeter.h"
#include "editor/ZelColors.h"

#include <gtest/gtest.h>

namespace
{
struct AlgorithmEntry
{
    const char* key;
    std::array<juce::uint32, 4> colours; // Hall, Room, Plate, Air
};

// Columns follow the algorithm index of algorithmColours, 0 to 3.
const AlgorithmEntry algorithmTable[] {
    { "background", { 0xff0f0f0f, 0xff0f0f0f, 0xff0f0f0f, 0xff0f0f0f } },
    { "tone", { 0xff260b2b, 0xff05251e, 0xff595975, 0xff282828 } },
    { "shape", { 0xff490455, 0xff003d2e, 0xff69698a, 0xff505050 } },
    { "damping", { 0xff6a007e, 0xff00664a, 0xff8d8da9, 0xff787878 } },
    { "mod", { 0xff8c00aa, 0xff00986d, 0xffa7a7ba, 0xffa0a0a0 } },
    { "ducking", { 0xffad00d1, 0xff00d4a8, 0xffbabac0, 0xffc8c8c8 } },
    { "knobs", { 0xff5a5a5a, 0xff5a5a5a, 0xffa99c7e, 0xff202a35 } },
    { "gradient", { 0x2effffff, 0x2effffff, 0x2effffff, 0x2effffff } },
};

const std::pair<const char*, juce::uint32> generalTable[] {
    { "categoryLettering", 0xb2ffffff },
    { "disabledButton", 0x7c5c5c5c },
    { "idleButton", 0xff5c5c5c },
    { "mouseHoverButton", 0xff8f8f8f },
    { "selectedButton", 0xffffffff },
    { "duckingMeterBackground", 0x4cffffff },
    { "duckingBarColor", 0x99ffffff },
    { "sliderCarColor", 0xff000000 },
    { "backgroundOverlay", 0x80000000 },
    { "textBoxColor", 0xff2b2b2b },
};

// Sizes are checked before the lookups because operator[] would insert any missing key and hide it
// from a later count.
void expectFullPalette (ZelColors& palette)
{
    for (size_t algorithm = 0; algorithm < 4; ++algorithm)
    {
        EXPECT_EQ (palette.algorithmColours[algorithm].size(), std::size (algorithmTable));

        for (const auto& entry : algorithmTable)
            EXPECT_EQ (palette.algorithmColours[algorithm][entry.key].getARGB(), entry.colours[algorithm])
                << "algorithm " << algorithm << ", key " << entry.key;
    }

    EXPECT_EQ (palette.generalColours.size(), std::size (generalTable));

    for (const auto& [key, colour] : generalTable)
        EXPECT_EQ (palette.generalColours[key].getARGB(), colour) << key;
}
} // namespace

TEST (Palette, EveryFreshObjectHoldsTheWholePalette)
{
    ZelColors palette;
    expectFullPalette (palette);

    DuckingMeter meter ({ -60.0f, 0.0f }, { 0.0f, -60.0f });
    // DuckingMeter and PlateLookAndFeel bind to the ZelColors& parameter, so their palettes are
    // checked the same way as a plain ZelColors.
    expectFullPalette (meter);

    PlateLookAndFeel lookAndFeel;
    expectFullPalette (lookAndFeel);
}

TEST (Palette, TranslucentEntriesUseTheFrameworksAlphaConversion)
{
    ZelColors palette;

    // Equality is exact, so each translucent table constant must be the exact byte that withAlpha
    // yields for that fraction.
    EXPECT_EQ (palette.algorithmColours[2]["gradient"], juce::Colours::white.withAlpha (0.18f));
    EXPECT_EQ (palette.generalColours["categoryLettering"], juce::Colours::white.withAlpha (0.7f));
    EXPECT_EQ (palette.generalColours["duckingMeterBackground"], juce::Colours::white.withAlpha (0.3f));
    EXPECT_EQ (palette.generalColours["duckingBarColor"], juce::Colours::white.withAlpha (0.6f));
    EXPECT_EQ (palette.generalColours["backgroundOverlay"], juce::Colours::black.withAlpha (0.5f));
}

TEST (Palette, MissingKeyReadsTransparentBlackAndIsAddedToThatObjectOnly)
{
    ZelColors first;
    ZelColors second;

    // Keys are case-sensitive: "Tone" is not "tone", so it reads transparent black.
    EXPECT_EQ (first.algorithmColours[2]["Tone"].getARGB(), 0x00000000u);
    EXPECT_EQ (first.generalColours["noSuchColour"].getARGB(), 0x00000000u);

    // Each read inserted one entry: Plate grows from 8 to 9 and the general map from 10 to 11,
    // while Room stays at 8.
    EXPECT_EQ (first.algorithmColours[2].size(), 9u);
    EXPECT_EQ (first.algorithmColours[2].count ("Tone"), 1u);
    EXPECT_EQ (first.algorithmColours[1].size(), 8u);
    EXPECT_EQ (first.generalColours.size(), 11u);

    // A second object still has the original sizes, so the maps are not shared between objects.
    EXPECT_EQ (second.algorithmColours[2].size(), 8u);
    EXPECT_EQ (second.generalColours.size(), 10u);
    EXPECT_EQ (second.algorithmColours[2]["tone"].getARGB(), 0xff595975u);
}
