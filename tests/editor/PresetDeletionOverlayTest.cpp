/*
 * Lays out, paints and clicks a PresetDeletionOverlay at three window sizes. The box is centred in
 * the window, and the OK and Cancel buttons and the question text are placed inside it, scaling
 * with the size. The overlay starts hidden and either button hides it again. Clicks go through
 * click from MessageLoop.h, so they reach the overlay through the buttons' own listeners.
 */
#include "MessageLoop.h"

#include "editor/PresetDeletionOverlay.h"

#include <gtest/gtest.h>

namespace
{
// Expected layout for one window size: the box in fractional pixels, the buttons and question area
// in whole pixels, and the question's font height.
struct OverlayLayoutCase
{
    int width;
    int height;
    juce::Rectangle<float> box;
    juce::Rectangle<int> cancel;
    juce::Rectangle<int> ok;
    juce::Rectangle<int> question;
    float fontHeight;
};

// The box is centred: at 920 by 420, (920 - 364) / 2 = 278 and (420 - 140) / 2 = 140; at 694 by
// 316, (694 - 275.8) / 2 = 209.1.
const OverlayLayoutCase overlayLayoutCases[] {
    { 920, 420, { 278.0f, 140.0f, 364.0f, 140.0f }, { 314, 238, 127, 28 }, { 478, 238, 127, 28 }, { 314, 158, 291, 70 }, 20.02f },
    // "Cancel" truncates and "OK" rounds, so their widths and tops may differ by a pixel.
    { 694, 316, { 209.1f, 105.0f, 275.8f, 106.0f }, { 236, 179, 96, 21 }, { 361, 179, 97, 21 }, { 236, 118, 220, 53 }, 15.169f },
    { 1500, 684, { 453.0f, 228.0f, 594.0f, 228.0f }, { 512, 387, 207, 45 }, { 780, 388, 208, 46 }, { 512, 257, 475, 114 }, 32.67f },
};
} // namespace

TEST (PresetDeletionOverlay, BoxButtonsAndQuestionScaleWithTheWindow)
{
    for (const auto& c : overlayLayoutCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

        PresetDeletionOverlay overlay;
        // Setting the size runs the layout that fills dialogArea and places the buttons.
        overlay.setSize (c.width, c.height);

        // Compared field by field with a tolerance, since the box is computed in floats.
        EXPECT_NEAR (overlay.dialogArea.getX(), c.box.getX(), 1.0e-3f);
        EXPECT_NEAR (overlay.dialogArea.getY(), c.box.getY(), 1.0e-3f);
        EXPECT_NEAR (overlay.dialogArea.getWidth(), c.box.getWidth(), 1.0e-3f);
        EXPECT_NEAR (overlay.dialogArea.getHeight(), c.box.getHeight(), 1.0e-3f);
        EXPECT_EQ (overlay.cancelButton.getBounds(), c.cancel);
        EXPECT_EQ (overlay.okButton.getBounds(), c.ok);
        EXPECT_EQ (overlay.getQuestionArea(), c.question);
        EXPECT_NEAR (overlay.getQuestionFontHeight(), c.fontHeight, 1.0e-3f);
    }
}

TEST (PresetDeletionOverlay, BuildsHiddenWithItsButtonsAndLook)
{
    PresetDeletionOverlay overlay;

    // The overlay starts hidden, while its buttons are visible children, so they show as soon as
    // the overlay does.
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.okButton.getButtonText(), "OK");
    EXPECT_EQ (overlay.cancelButton.getButtonText(), "Cancel");
    EXPECT_TRUE (overlay.okButton.isVisible());
    EXPECT_TRUE (overlay.cancelButton.isVisible());
    // OK is child 0, behind Cancel in the z-order.
    EXPECT_EQ (overlay.getIndexOfChildComponent (&overlay.okButton), 0);
    EXPECT_EQ (overlay.getIndexOfChildComponent (&overlay.cancelButton), 1);
    EXPECT_EQ (&overlay.okButton.getLookAndFeel(), &overlay.overlayLookAndFeel);
    // dialogArea stays empty until the first resize computes it.
    EXPECT_TRUE (overlay.dialogArea.isEmpty());
}

TEST (PresetDeletionOverlay, QuestionQuotesTheNameEvenWhenEmpty)
{
    PresetDeletionOverlay overlay;
    // presetNameToDelete starts empty and getQuestion wraps whatever it holds in quotes, so an
    // empty name still yields the pair of quote marks.
    EXPECT_EQ (overlay.getQuestion(), "Are you sure you want to delete the preset \"\"?");

    overlay.presetNameToDelete = "Warm Plate";
    EXPECT_EQ (overlay.getQuestion(), "Are you sure you want to delete the preset \"Warm Plate\"?");
}

TEST (PresetDeletionOverlay, EitherButtonHidesIt)
{
    PresetDeletionOverlay overlay;
    overlay.setSize (920, 420);

    for (auto* button : { &overlay.okButton, &overlay.cancelButton })
    {
        // The overlay is shown again on each pass so the second button also starts from the
        // visible state.
        overlay.setVisible (true);
        click (*button);
        EXPECT_FALSE (overlay.isVisible()) << button->getButtonText();
    }
}

TEST (PresetDeletionOverlay, PaintsTheVeilAndTheBox)
{
    PresetDeletionOverlay overlay;
    overlay.setSize (920, 420);
    overlay.setVisible (true);

    juce::Image image (juce::Image::ARGB, 920, 420, true);
    {
        juce::Graphics g (image);
        // Paints the overlay together with its children into the image.
        overlay.paintEntireComponent (g, false);
    }

    // The veil is half-transparent black, the box opaque "textBoxColor" with a black outline.
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0x80);
    EXPECT_EQ (image.getPixelAt (10, 10).getRed(), 0);
    // (290, 150) lies inside the box at (278, 140) but above the question area and left of the
    // buttons, so only the box fill shows there.
    EXPECT_EQ (image.getPixelAt (290, 150), juce::Colour (0xff2b2b2b));
    // x 278 is the box's left edge at this size, so the pixel there is the outline.
    EXPECT_EQ (image.getPixelAt (278, 200), juce::Colours::black);
}
