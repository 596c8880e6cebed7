/*
 * Checks the resources embedded in the binary: each block has a zero byte after its declared size,
 * the icons are plain SVG shapes whose filled outlines have the expected geometry, the PNGs have
 * the expected headers, sizes, colour and alpha, and the two fonts are the regular and bold
 * weights of one family. Shapes are compared by sampling the filled outline at grid points, and
 * images and fonts are checked both by their raw bytes and by decoding them through JUCE.
 */
#include "resources/ZelvorResources.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

namespace
{
    using namespace ZelvorResources;

    // One embedded resource: a name for failure traces, its bytes and its declared size in bytes.
    struct Block
    {
        const char* name;
        const char* data;
        int size;
    };

    // Every embedded resource, so the terminator check covers all twelve.
    const Block allBlocks[] {
        { "plateImpulseResponseWav", plateImpulseResponseWav, plateImpulseResponseWavSize },
        { "regularFontTtf", regularFontTtf, regularFontTtfSize },
        { "boldFontTtf", boldFontTtf, boldFontTtfSize },
        { "helpIconSvg", helpIconSvg, helpIconSvgSize },
        { "saveIconSvg", saveIconSvg, saveIconSvgSize },
        { "deleteIconSvg", deleteIconSvg, deleteIconSvgSize },
        { "previousIconSvg", previousIconSvg, previousIconSvgSize },
        { "nextIconSvg", nextIconSvg, nextIconSvgSize },
        { "knobPng", knobPng, knobPngSize },
        { "ringPng", ringPng, ringPngSize },
        { "thresholdLabelPng", thresholdLabelPng, thresholdLabelPngSize },
        { "productWordmarkPng", productWordmarkPng, productWordmarkPngSize },
    };

    // The five SVG icons, a subset of allBlocks, checked as text.
    const Block svgBlocks[] {
        { "helpIconSvg", helpIconSvg, helpIconSvgSize },
        { "saveIconSvg", saveIconSvg, saveIconSvgSize },
        { "deleteIconSvg", deleteIconSvg, deleteIconSvgSize },
        { "previousIconSvg", previousIconSvg, previousIconSvgSize },
        { "nextIconSvg", nextIconSvg, nextIconSvgSize },
    };

    std::uint32_t readBigEndian32 (const char* bytes)
    {
        return juce::ByteOrder::bigEndianInt (bytes);
    }

    // The outline the editor fills: the drawable's outline, as createPathFromSvg takes it.
    juce::Path outlineOf (const char* svgText)
    {
        // Returns an empty path when the text does not parse or gives no drawable, so a broken
        // icon shows up as an empty outline instead of a crash.
        const auto xml = juce::parseXML (juce::String::fromUTF8 (svgText));
        if (xml == nullptr)
            return {};
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        return drawable != nullptr ? drawable->getOutlineAsPath() : juce::Path();
    }
}

TEST (EmbeddedBlocks, EveryBlockIsFollowedByAZeroByteOutsideItsSize)
{
    for (const auto& block : allBlocks)
    {
        SCOPED_TRACE (block.name);
        EXPECT_GT (block.size, 0);
        // Reads one byte past the declared size: it must be zero, so the block can also be used as
        // a zero-terminated string.
        EXPECT_EQ (block.data[block.size], '\0');
    }
}

TEST (EmbeddedBlocks, SvgBlocksAreZeroTerminatedTextWithOnlyShapeElements)
{
    for (const auto& block : svgBlocks)
    {
        SCOPED_TRACE (block.name);
        // strlen matching the size means no zero byte comes before the end, so the whole icon is
        // read as text.
        EXPECT_EQ (std::strlen (block.data), (size_t) block.size);

        const auto xml = juce::parseXML (juce::String::fromUTF8 (block.data));
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("svg"));
        // getChildByName looks only at direct children of the root, so these checks cover the top
        // level of the SVG.
        EXPECT_EQ (xml->getChildByName ("text"), nullptr);
        EXPECT_EQ (xml->getChildByName ("image"), nullptr);
        EXPECT_NE (xml->getChildByName ("path"), nullptr);

        const auto outline = outlineOf (block.data);
        EXPECT_FALSE (outline.isEmpty());
        // Every icon draws inside a 100 by 100 box, the space the shape tests below sample.
        EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f).contains (outline.getBounds()));
    }
}

TEST (EmbeddedBlocks, HelpIconIsADiscWithAQuestionMarkCutOut)
{
    const auto outline = outlineOf (helpIconSvg);
    const auto bounds = outline.getBounds();
    const auto centre = bounds.getCentre();
    const auto radius = bounds.getWidth() * 0.5f;
    EXPECT_NEAR (bounds.getWidth(), bounds.getHeight(), 0.01f);

    // Sample the disc: the ring around the mark is filled, the mark is a hole.
    int inside = 0, holes = 0;
    // Walks the bounds in 1-unit steps and counts only points within 95% of the radius, so points
    // on or near the rim are left out.
    for (float y = bounds.getY(); y <= bounds.getBottom(); y += 1.0f)
    {
        for (float x = bounds.getX(); x <= bounds.getRight(); x += 1.0f)
        {
            const auto distance = juce::Point<float> (x, y).getDistanceFrom (centre);
            if (distance > radius * 0.95f)
                continue;
            ++inside;
            if (! outline.contains (x, y))
                ++holes;
            // The band from 75% to 95% of the radius must be solid, so the question mark stays
            // inside an unbroken ring.
            if (distance > radius * 0.75f)
            {
                ASSERT_TRUE (outline.contains (x, y)) << x << ", " << y;
            }
        }
    }

    // Holes must be more than a twentieth and less than a third of the sampled points: enough for
    // a visible mark, too few to hollow out the disc.
    EXPECT_GT (holes, inside / 20);
    EXPECT_LT (holes, inside / 3);
    // Screen y grows downwards, so 0.45 of the radius below the centre is where the dot sits.
    EXPECT_FALSE (outline.contains (centre.x, centre.y + radius * 0.45f)) << "the dot of the question mark";
}

TEST (EmbeddedBlocks, SaveIconIsAPlusAndDeleteIconTheSamePlusTurnedByAnEighth)
{
    const auto plus = outlineOf (saveIconSvg);
    const auto cross = outlineOf (deleteIconSvg);
    // A quarter of pi is an eighth of a full turn, taken about the centre of the 100-unit box.
    const auto turn = juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 0.25f, 50.0f, 50.0f);

    // A 25 by 25 grid from 2 to 98 in steps of 4; each point of the plus must match the cross at
    // its rotated position, so the two icons are one shape turned.
    for (float y = 2.0f; y < 100.0f; y += 4.0f)
    {
        for (float x = 2.0f; x < 100.0f; x += 4.0f)
        {
            auto tx = x, ty = y;
            turn.transformPoint (tx, ty);
            ASSERT_EQ (plus.contains (x, y), cross.contains (tx, ty)) << x << ", " << y;
        }
    }

    EXPECT_TRUE (plus.contains (50.0f, 15.0f));
    EXPECT_TRUE (plus.contains (15.0f, 50.0f));
    // Points on the axes lie in the plus's arms and the corner between them is empty; the cross
    // leaves the axis point empty and fills the diagonal point (25, 25).
    EXPECT_FALSE (plus.contains (20.0f, 20.0f));
    EXPECT_TRUE (cross.contains (25.0f, 25.0f));
    EXPECT_FALSE (cross.contains (50.0f, 15.0f));
}

TEST (EmbeddedBlocks, PreviousIconIsTheMirrorImageOfTheRightPointingNextIcon)
{
    const auto next = outlineOf (nextIconSvg);
    const auto previous = outlineOf (previousIconSvg);

    // Mirrors each x about the box's vertical centre line, x becoming 100 minus x, over a 50 by 50
    // grid of odd coordinates.
    for (float y = 1.0f; y < 100.0f; y += 2.0f)
        for (float x = 1.0f; x < 100.0f; x += 2.0f)
            ASSERT_EQ (next.contains (x, y), previous.contains (100.0f - x, y)) << x << ", " << y;

    // The tip of the next chevron is at mid height on its right side.
    const auto bounds = next.getBounds();
    // Four units in from each side at mid height: inside the tip on the right, outside on the open
    // left of the chevron.
    EXPECT_TRUE (next.contains (bounds.getRight() - 4.0f, bounds.getCentreY()));
    EXPECT_FALSE (next.contains (bounds.getX() + 4.0f, bounds.getCentreY()));
}

TEST (EmbeddedBlocks, PngBlocksDecodeToTheirSizesWithinTheirAlphaLimits)
{
    // Expected facts for one image: decoded size, exact highest alpha and the grey level of its
    // visible pixels.
    struct PngBlock
    {
        Block block;
        int width, height, maximumAlpha;
        juce::uint8 grey; // the colour of every visible pixel: white or black
    };

    const PngBlock pngs[] {
        { { "knobPng", knobPng, knobPngSize }, 215, 215, 121, 255 },
        { { "ringPng", ringPng, ringPngSize }, 237, 237, 106, 255 },
        { { "thresholdLabelPng", thresholdLabelPng, thresholdLabelPngSize }, 68, 422, 52, 0 },
        { { "productWordmarkPng", productWordmarkPng, productWordmarkPngSize }, 2027, 444, 255, 255 },
    };

    for (const auto& [block, width, height, maximumAlpha, grey] : pngs)
    {
        SCOPED_TRACE (block.name);

        // An 8-bit RGBA image, and the block ends exactly after the IEND chunk.
        ASSERT_GT (block.size, 33 + 12);
        EXPECT_EQ (std::memcmp (block.data, "\x89PNG\r\n\x1a\n", 8), 0);
        // After the signature come the IHDR length and type; width and height are its first two
        // big-endian fields, at 16 and 20, followed by bit depth and colour type.
        EXPECT_EQ (std::memcmp (block.data + 12, "IHDR", 4), 0);
        EXPECT_EQ (readBigEndian32 (block.data + 16), (std::uint32_t) width);
        EXPECT_EQ (readBigEndian32 (block.data + 20), (std::uint32_t) height);
        EXPECT_EQ (block.data[24], 8) << "bit depth";
        EXPECT_EQ (block.data[25], 6) << "colour type RGBA";
        // The last 12 bytes must be the complete zero-length IEND chunk, so nothing trails the
        // image.
        EXPECT_EQ (std::memcmp (block.data + block.size - 12, "\0\0\0\0IEND\xae\x42\x60\x82", 12), 0);

        const auto image = juce::ImageCache::getFromMemory (block.data, block.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), width);
        EXPECT_EQ (image.getHeight(), height);
        EXPECT_TRUE (image.hasAlphaChannel());

        int largestAlpha = 0;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                largestAlpha = juce::jmax (largestAlpha, (int) colour.getAlpha());
                // Only pixels with alpha of at least 32 are colour-checked, since almost
                // transparent pixels may carry any colour; only red is compared, within 8 of the
                // expected grey.
                if (colour.getAlpha() >= 32)
                {
                    ASSERT_NEAR (colour.getRed(), grey, 8) << x << ", " << y;
                }
            }
        }
        // The highest alpha must match exactly, which fixes how opaque each image is at its
        // strongest.
        EXPECT_EQ (largestAlpha, maximumAlpha);

        // Image equality compares the shared pixel data, so a second lookup of the same bytes must
        // return the cached image, not a new decode.
        EXPECT_EQ (juce::ImageCache::getFromMemory (block.data, block.size), image) << "the cache keeps the decoded image";
    }
}

TEST (EmbeddedBlocks, KnobIsANotchedDiscInTheTopLeftCornerAndRingAnAnnulus)
{
    const auto knob = juce::ImageCache::getFromMemory (knobPng, knobPngSize);
    const auto alphaAt = [] (const juce::Image& image, int x, int y) { return (int) image.getPixelAt (x, y).getAlpha(); };

    // The disc is centred near (106, 106) in its 215-pixel square, with transparent notches at the
    // top and bottom of its vertical axis.
    EXPECT_EQ (alphaAt (knob, 106, 106) > 0, true);
    EXPECT_EQ (alphaAt (knob, 106, 4), 0) << "notch at the top";
    EXPECT_EQ (alphaAt (knob, 106, 208), 0) << "notch at the bottom";
    EXPECT_GT (alphaAt (knob, 90, 4), 0) << "beside the notch";
    EXPECT_EQ (alphaAt (knob, 5, 5), 0) << "outside the disc";
    // Columns and rows 212 to 214 must be fully transparent: the sum of two alphas is zero only
    // when both are.
    for (int i = 0; i < 215; ++i)
        for (int edge = 212; edge < 215; ++edge)
            ASSERT_EQ (alphaAt (knob, edge, i) + alphaAt (knob, i, edge), 0) << "the knob is drawn from the top-left 212 pixels";

    const auto ring = juce::ImageCache::getFromMemory (ringPng, ringPngSize);
    // The ring is transparent at its centre (118, 118) and at (118, 40) inside its hole, and
    // reaches its maximum alpha of 106 on the band 112 pixels above and left of the centre.
    EXPECT_EQ (alphaAt (ring, 118, 118), 0);
    EXPECT_EQ (alphaAt (ring, 118, 6), 106);
    EXPECT_EQ (alphaAt (ring, 6, 118), 106);
    EXPECT_EQ (alphaAt (ring, 118, 40), 0);
}

TEST (EmbeddedBlocks, FontsAreTheRegularAndBoldWeightsOfOneFamily)
{
    struct FontBlock
    {
        Block block;
        const char* style;
        int weightClass;
        bool boldBit;
    };

    const FontBlock fonts[] {
        { { "regularFontTtf", regularFontTtf, regularFontTtfSize }, "Regular", 400, false },
        { { "boldFontTtf", boldFontTtf, boldFontTtfSize }, "Bold", 700, true },
    };

    juce::StringArray families;
    for (const auto& [block, style, weightClass, boldBit] : fonts)
    {
        SCOPED_TRACE (block.name);
        // 0x00010000 at the start of an sfnt file marks TrueType outlines rather than CFF ones.
        EXPECT_EQ (readBigEndian32 (block.data), 0x00010000u) << "TrueType outlines";

        // The OS/2 table: weight class at offset 4, style bits at offset 62 (bit 5: bold).
        const auto numTables = (int) juce::ByteOrder::bigEndianShort (block.data + 4);
        const char* os2 = nullptr;
        for (int i = 0; i < numTables; ++i)
            if (std::memcmp (block.data + 12 + 16 * i, "OS/2", 4) == 0)
                os2 = block.data + readBigEndian32 (block.data + 12 + 16 * i + 8);
        ASSERT_NE (os2, nullptr);
        EXPECT_EQ ((int) juce::ByteOrder::bigEndianShort (os2 + 4), weightClass);
        EXPECT_EQ ((juce::ByteOrder::bigEndianShort (os2 + 62) & 0x20) != 0, boldBit);

        // The typeface is built from the block's bytes in memory, not from an installed font.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (block.data, (size_t) block.size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getStyle(), style);
        families.add (typeface->getName());

        const juce::Font font (typeface);
        EXPECT_GT (font.getStringWidthFloat ("Zelvor Plate"), 0.0f);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Shaping a single "Z" must give one glyph, and its outline must be non-empty, so the font
        // really draws letters.
        typeface->getGlyphPositions ("Z", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        juce::Path outline;
        EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline));
        EXPECT_FALSE (outline.isEmpty());
    }

    // Both weights must report the same family name.
    EXPECT_EQ (families[0], families[1]);
}
