/*
 * Draws the preset bar's four buttons as filled SVG icons, choosing each icon by comparing the
 * button's address with the four pointers given to the constructor. drawButtonBackground picks the
 * icon, scales it into getIconArea and fills it in getIconColour; any other button gets nothing
 * drawn behind it. The constructor also sets the combo box and pop-up menu colours, and menu rows
 * are shortened.
 */
#include "editor/PanelButtonsLookAndFeel.h"

#include "editor/ZelLookAndFeel.h"
#include "resources/ZelvorResources.h"

PanelButtonsLookAndFeel::PanelButtonsLookAndFeel (juce::Button* save, juce::Button* deleteButtonToDraw,
                                                  juce::Button* previous, juce::Button* next)
    : saveButton (save),
      deleteButton (deleteButtonToDraw),
      previousButton (previous),
      nextButton (next)
{
    // The outline colour has zero alpha, so the combo box shows no visible outline.
    setColour (juce::ComboBox::backgroundColourId, generalColours["disabledButton"]);
    setColour (juce::ComboBox::arrowColourId, generalColours["mouseHoverButton"]);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::red.withAlpha (0.0f));
    setColour (juce::PopupMenu::backgroundColourId, generalColours["idleButton"].darker (0.4f));
}

const char* PanelButtonsLookAndFeel::getIconSvg (const juce::Button& button) const
{
    if (&button == saveButton)
        return ZelvorResources::saveIconSvg;

    if (&button == deleteButton)
        return ZelvorResources::deleteIconSvg;

    if (&button == previousButton)
        return ZelvorResources::previousIconSvg;

    if (&button == nextButton)
        return ZelvorResources::nextIconSvg;

    return nullptr;
}

juce::Rectangle<int> PanelButtonsLookAndFeel::getIconArea (const juce::Button& button) const
{
    const auto height = (float) button.getHeight();
    const auto bounds = button.getLocalBounds();

    // For a 30 px high button, save insets 6 px on every side and delete insets (int) 8.72 = 8 px.
    // The arrows inset 3 px left and right, and 3 · 3 / 2 = 4 px top and bottom by integer
    // division.
    if (&button == saveButton)
        return bounds.reduced ((int) (height * 0.2f));

    if (&button == deleteButton)
        return bounds.reduced ((int) (height * 0.29078013f));

    if (&button == previousButton || &button == nextButton)
    {
        const auto inset = (int) (height * 0.12f);
        return bounds.reduced (inset, 3 * inset / 2);
    }

    return {};
}

juce::Colour PanelButtonsLookAndFeel::getIconColour (const juce::Button& button,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Hover wins over pressed, and pressed wins over disabled, so a disabled button reported as
    // highlighted takes the hover colour.
    if (shouldDrawButtonAsHighlighted)
        return generalColours["mouseHoverButton"];

    if (shouldDrawButtonAsDown)
        return generalColours["selectedButton"];

    if (! button.isEnabled())
        return generalColours["disabledButton"];

    return generalColours["idleButton"];
}

// The background colour argument is unused, because the icon takes the background's place.
void PanelButtonsLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto* svg = getIconSvg (button);

    if (svg == nullptr)
        return;

    auto icon = createPathFromSvg (svg);

    if (icon->isEmpty())
        return;

    // The icon is scaled to fit the area with its aspect ratio kept, centred.
    icon->applyTransform (icon->getTransformToScaleToFit (getIconArea (button).toFloat(), true, juce::Justification::centred));

    g.setColour (getIconColour (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));
    g.fillPath (*icon);
}

void PanelButtonsLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                         int& idealWidth, int& idealHeight)
{
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    // The height is truncated after scaling, so a 24 px row becomes (int) 21.6 = 21 px.
    idealHeight = (int) ((float) idealHeight * 0.9f);
}
