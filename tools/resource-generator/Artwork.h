#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's icons (SVG text) and images (PNG), drawn from geometry and
    from the embedded bold font.

    Every icon is one outline on a 100 x 100 drawing, written as path elements
    only; the editor keeps only the outline and fills it in a colour of its own.
*/
namespace Artwork
{
    /** A disc with a question mark cut out of it. */
    juce::String makeHelpIcon (const juce::Font& boldFont);
    /** A plus sign: two crossing bars. */
    juce::String makeSaveIcon();
    /** The plus sign turned by 45 degrees. */
    juce::String makeDeleteIcon();
    /** A chevron pointing left: the mirror image of the next icon. */
    juce::String makePreviousIcon();
    /** A chevron pointing right. */
    juce::String makeNextIcon();

    /** 215 x 215: the knob body, a disc with a notch at the top and at the
        bottom, white at alpha up to 121, in the top-left 212 x 212 pixels. */
    juce::Image makeKnobImage();
    /** 237 x 237: a ring, white at alpha 106. */
    juce::Image makeRingImage();
    /** 68 x 422: the word Threshold reading from bottom to top, black at alpha 52. */
    juce::Image makeThresholdLabelImage (const juce::Font& boldFont);
    /** 2027 x 444: the product name in white. */
    juce::Image makeProductWordmarkImage (const juce::Font& boldFont);
}
