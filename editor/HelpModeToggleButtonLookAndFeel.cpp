/*
 * Draws the help toggle as an SVG icon scaled into a centred area and coloured by the button's
 * state, with a ring image stretched behind it while the button is pressed or toggled on. The ring
 * is loaded once from embedded data, but the icon path is parsed again on every paint.
 */
#include "editor/HelpModeToggleButtonLookAndFeel.h"

#include "editor/ZelLookAndFeel.h"
#include "resources/ZelvorResources.h"

HelpModeToggleButtonLookAndFeel::HelpModeToggleButtonLookAndFeel()
    : ringImage (juce::ImageCache::getFromMemory (ZelvorResources::ringPng, ZelvorResources::ringPngSize))
{
}

juce::Rectangle<float> HelpModeToggleButtonLookAndFeel::getIconArea (const juce::Button& button)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    // Each side moves in by 2w/12, so a 36-pixel-wide button loses 6 pixels on each side, leaving
    // 24.
    return button.getLocalBounds().toFloat().reduced ((width + width) / 12.0f, (height + height) / 12.0f);
}

juce::Colour HelpModeToggleButtonLookAndFeel::getIconColour (const juce::Button& button,
                                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Pressed or toggled on wins over hover.
    if (shouldDrawButtonAsDown || button.getToggleState())
        return generalColours["selectedButton"];

    if (shouldDrawButtonAsHighlighted)
        return generalColours["mouseHoverButton"];

    return generalColours["idleButton"];
}

void HelpModeToggleButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto icon = createPathFromSvg (ZelvorResources::helpIconSvg);
    const auto area = getIconArea (button);
    // An outline with no width or height is left unscaled, because dividing by it would not give a
    // finite scale.
    const auto outline = icon->getBounds();

    // The outline fills the area exactly, x and y scaled independently.
    if (outline.getWidth() > 0.0f && outline.getHeight() > 0.0f)
        icon->applyTransform (juce::AffineTransform::translation (-outline.getX(), -outline.getY())
                                  .scaled (area.getWidth() / outline.getWidth(), area.getHeight() / outline.getHeight())
                                  .translated (area.getX(), area.getY()));

    g.setColour (getIconColour (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));

    // The ring covers the whole button, not just the icon area, and is drawn before the icon so
    // the icon sits on top.
    if ((shouldDrawButtonAsDown || button.getToggleState()) && ringImage.isValid())
        g.drawImage (ringImage, { 0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight() },
                     juce::RectanglePlacement::stretchToFit);

    g.fillPath (*icon);
}
