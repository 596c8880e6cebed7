#pragma once

#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Look of the preset bar: its four buttons drawn as one-colour icons without
    a background, the combo box's colours, and drop-down rows a tenth lower
    than the framework's.
*/
class PanelButtonsLookAndFeel : public juce::LookAndFeel_V4,
                                public ZelColors
{
public:
    PanelButtonsLookAndFeel (juce::Button* save, juce::Button* deleteButtonToDraw,
                             juce::Button* previous, juce::Button* next);

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    /** Where the button's icon is fitted, in the button's own coordinates;
        empty for a button that is not one of the four.
    */
    juce::Rectangle<int> getIconArea (const juce::Button& button) const;

    /** The icon colour for the button's state. */
    juce::Colour getIconColour (const juce::Button& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown);

    juce::Button* saveButton;
    juce::Button* deleteButton;
    juce::Button* previousButton;
    juce::Button* nextButton;

private:
    const char* getIconSvg (const juce::Button& button) const;
};
