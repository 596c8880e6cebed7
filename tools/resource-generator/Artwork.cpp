/*
 * Builds the plug-in's artwork from vector outlines: the small icons as SVG text on a 100-unit
 * square, the knob, ring and text pieces as transparent bitmaps. Each shape starts as a juce::Path
 * made of lines, arcs, Bézier curves, a stroke or glyph outlines, and is then moved, scaled,
 * rotated or mirrored with affine transforms. For SVG, toSvgPathData writes the path's elements as
 * absolute commands through formatNumber, and makeSvg wraps them in a document with a white fill
 * and the fill rule the caller picks.
 */
#include "Artwork.h"

namespace
{
    constexpr float drawingSize = 100.0f;
    const juce::Point<float> drawingCentre { drawingSize * 0.5f, drawingSize * 0.5f };

    // Writes at most three decimals and trims trailing zeros and a bare point, so 12.500 becomes
    // "12.5" and 40.000 becomes "40"; the point check keeps the zeros of a whole number such as
    // "100", and a negative zero is written as "0".
    juce::String formatNumber (float value)
    {
        auto text = juce::String (value, 3);
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        return text == "-0" ? juce::String ("0") : text;
    }

    juce::String formatPoint (float x, float y)
    {
        return formatNumber (x) + " " + formatNumber (y);
    }

    juce::String toSvgPathData (const juce::Path& path)
    {
        juce::StringArray parts;
        // Each element becomes one absolute SVG command with its points, so the path data follows
        // the Path's own element order.
        for (juce::Path::Iterator it (path); it.next();)
        {
            using Element = juce::Path::Iterator::PathElementType;
            switch (it.elementType)
            {
                case Element::startNewSubPath: parts.add ("M" + formatPoint (it.x1, it.y1)); break;
                case Element::lineTo:          parts.add ("L" + formatPoint (it.x1, it.y1)); break;
                case Element::quadraticTo:     parts.add ("Q" + formatPoint (it.x1, it.y1) + " " + formatPoint (it.x2, it.y2)); break;
                case Element::cubicTo:         parts.add ("C" + formatPoint (it.x1, it.y1) + " " + formatPoint (it.x2, it.y2)
                                                          + " " + formatPoint (it.x3, it.y3)); break;
                case Element::closePath:       parts.add ("Z"); break;
            }
        }
        return parts.joinIntoString (" ");
    }

    juce::String makeSvg (const juce::String& title, const juce::Path& outline, const juce::String& fillRule)
    {
        const auto size = formatNumber (drawingSize);
        juce::String svg;
        svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
            << "\" viewBox=\"0 0 " << size << " " << size << "\">\n"
            << "  <title>" << title << "</title>\n"
            << "  <path fill=\"#ffffff\" fill-rule=\"" << fillRule << "\" d=\"" << toSvgPathData (outline) << "\"/>\n"
            << "</svg>\n";
        return svg;
    }

    // Twice the signed area enclosed by the path's flattened outline; the sign
    // tells the direction in which its contours run.
    float signedArea (const juce::Path& path)
    {
        float area = 0.0f;
        // Sums the cross product of each flattened segment's end points (the shoelace formula);
        // with y growing downwards, a positive total means the contours run clockwise on screen.
        for (juce::PathFlatteningIterator it (path); it.next();)
            area += it.x1 * it.y2 - it.x2 * it.y1;
        return area;
    }

    juce::Path makeDisc (juce::Point<float> centre, float radius, bool clockwise)
    {
        // Four cubic quarter arcs.
        constexpr float k = 0.55228475f;
        // k is the usual control-point distance for approximating a quarter circle with one cubic
        // curve.
        const auto c = radius * k;
        // Negating sx mirrors every x offset, so the same four arcs start at the top and run right
        // first (clockwise on screen) or left first.
        const auto sx = clockwise ? 1.0f : -1.0f;
        const auto x = centre.x, y = centre.y, r = radius;

        juce::Path disc;
        disc.startNewSubPath (x, y - r);
        disc.cubicTo (x + sx * c, y - r, x + sx * r, y - c, x + sx * r, y);
        disc.cubicTo (x + sx * r, y + c, x + sx * c, y + r, x, y + r);
        disc.cubicTo (x - sx * c, y + r, x - sx * r, y + c, x - sx * r, y);
        disc.cubicTo (x - sx * r, y - c, x - sx * c, y - r, x, y - r);
        disc.closeSubPath();
        return disc;
    }

    juce::Path makeTextOutline (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font.withHeight (200.0f), text, 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        return outline;
    }

    juce::Path makePlus()
    {
        // Bars 22 units wide and 80 long, crossing at the centre of the drawing.
        const float a = 10.0f, b = 39.0f, c = 61.0f, d = 90.0f;
        juce::Path plus;
        // One twelve-cornered contour traces the outside of both bars, so there is no overlap for
        // the fill rule to resolve.
        plus.startNewSubPath (b, a);
        for (auto [x, y] : { std::pair { c, a }, { c, b }, { d, b }, { d, c }, { c, c }, { c, d },
                             { b, d }, { b, c }, { a, c }, { a, b }, { b, b } })
            plus.lineTo (x, y);
        plus.closeSubPath();
        return plus;
    }

    juce::Path makeRightChevron()
    {
        juce::Path centreLine;
        centreLine.startNewSubPath (32.0f, 12.0f);
        centreLine.lineTo (68.0f, 50.0f);
        centreLine.lineTo (32.0f, 88.0f);

        juce::Path chevron;
        // The outline is the centre line widened by 8 units on each side with rounded ends and
        // joint, so it spans roughly x 24 to 76 and y 4 to 96 of the canvas.
        juce::PathStrokeType (16.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (chevron, centreLine);
        return chevron;
    }

    juce::Image makeImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    juce::Image renderFitted (juce::Path outline, int width, int height, float margin, juce::Colour colour)
    {
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (margin);
        // Scales uniformly to fit the area left inside the margin and centres it there; e.g. the
        // threshold label's 68 x 422 image with margin 6 gives a 56 x 410 area.
        outline.applyTransform (outline.getTransformToScaleToFit (area, true, juce::Justification::centred));

        auto image = makeImage (width, height);
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillPath (outline);
        return image;
    }
}

namespace Artwork
{
    juce::String makeHelpIcon (const juce::Font& boldFont)
    {
        auto questionMark = makeTextOutline (boldFont, "?");
        const auto markHeight = drawingSize * 0.58f;
        const auto bounds = questionMark.getBounds();
        // Moves the glyph's bounds centre to the origin, scales it to 58 units tall and moves it
        // to the drawing's centre.
        questionMark.applyTransform (juce::AffineTransform::translation (-bounds.getCentre())
                                         .scaled (markHeight / bounds.getHeight())
                                         .translated (drawingCentre));

        // The disc runs against the glyph's contours, so the mark is a hole
        // under the non-zero rule as well as under the even-odd one.
        const auto markIsClockwise = signedArea (questionMark) > 0.0f;
        auto icon = makeDisc (drawingCentre, drawingSize * 0.48f, ! markIsClockwise);
        icon.addPath (questionMark);
        return makeSvg ("Help", icon, "evenodd");
    }

    juce::String makeSaveIcon()
    {
        return makeSvg ("Save", makePlus(), "nonzero");
    }

    juce::String makeDeleteIcon()
    {
        auto cross = makePlus();
        // Rotating 45 degrees about the centre turns the plus into a diagonal cross.
        cross.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 0.25f,
                                                               drawingCentre.x, drawingCentre.y));
        return makeSvg ("Delete", cross, "nonzero");
    }

    juce::String makePreviousIcon()
    {
        auto chevron = makeRightChevron();
        // This matrix maps x to 100 - x and keeps y, mirroring the chevron about the vertical
        // centre line so it points left.
        chevron.applyTransform (juce::AffineTransform (-1.0f, 0.0f, drawingSize, 0.0f, 1.0f, 0.0f));
        return makeSvg ("Previous", chevron, "nonzero");
    }

    juce::String makeNextIcon()
    {
        return makeSvg ("Next", makeRightChevron(), "nonzero");
    }

    juce::Image makeKnobImage()
    {
        // The knob is drawn from the top-left 212 x 212 pixels, so the body is
        // centred there; the last three rows and columns stay empty.
        const juce::Point<float> centre { 106.0f, 106.0f };
        const auto radius = 105.0f;
        const auto notchHalfAngle = 0.07f;
        const auto notchDepth = 12.0f;
        const auto pi = juce::MathConstants<float>::pi;

        juce::Path body;
        // With JUCE's angles measured clockwise from 12 o'clock, the first arc runs down the right
        // side and the second up the left; each stops 0.07 radians short of the bottom or top,
        // where the lines cut a V-shaped notch 12 pixels deep towards the centre.
        body.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, notchHalfAngle, pi - notchHalfAngle, true);
        body.lineTo (centre.x, centre.y + radius - notchDepth);
        body.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, pi + notchHalfAngle, 2.0f * pi - notchHalfAngle);
        body.lineTo (centre.x, centre.y - radius + notchDepth);
        body.closeSubPath();

        // Lit from above: full strength in the upper part, fading downwards.
        const auto white = juce::Colours::white;
        // A linear gradient: alpha 121 at 0.6 radius above the centre, falling to 40 at the bottom
        // edge.
        juce::ColourGradient sheen (white.withAlpha ((juce::uint8) 121), centre.x, centre.y - radius * 0.6f,
                                    white.withAlpha ((juce::uint8) 40), centre.x, centre.y + radius, false);

        auto image = makeImage (215, 215);
        juce::Graphics g (image);
        g.setGradientFill (sheen);
        g.fillPath (body);
        return image;
    }

    juce::Image makeRingImage()
    {
        const auto size = 237.0f;
        juce::Path ring;
        ring.addEllipse (1.0f, 1.0f, size - 2.0f, size - 2.0f);
        // With non-zero winding off, the inner ellipse is a hole, leaving a ring 12 pixels wide
        // inside a 1-pixel border.
        ring.addEllipse (13.0f, 13.0f, size - 26.0f, size - 26.0f);
        ring.setUsingNonZeroWinding (false);

        auto image = makeImage (237, 237);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 106));
        g.fillPath (ring);
        return image;
    }

    juce::Image makeThresholdLabelImage (const juce::Font& boldFont)
    {
        auto word = makeTextOutline (boldFont, "Threshold");
        // Rotated a quarter turn anticlockwise, so the word reads from bottom to top in the tall,
        // narrow image.
        word.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi));
        return renderFitted (word, 68, 422, 6.0f, juce::Colours::black.withAlpha ((juce::uint8) 52));
    }

    juce::Image makeProductWordmarkImage (const juce::Font& boldFont)
    {
        // The glyphs keep their proportions, so the word fills whichever of the width or height
        // runs out first inside the 24-pixel margin.
        return renderFitted (makeTextOutline (boldFont, "Zelvor Plate"), 2027, 444, 24.0f, juce::Colours::white);
    }
}
