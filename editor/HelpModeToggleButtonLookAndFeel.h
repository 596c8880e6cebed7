#pragma once

#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Look of the help-mode toggle: the help icon stretched over the middle two
    thirds of the button, over a ring while help mode is on or the button is
    pressed. No tick box and no text.
*/
class HelpModeToggleButtonLookAndFeel : public juce::LookAndFeel_V4,
                                        public ZelColors
{
public:
    HelpModeToggleButtonLookAndFeel();

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The area the icon fills: a sixth of each dimension in from every side. */
    static juce::Rectangle<float> getIconArea (const juce::Button& button);

    /** The icon colour for the button's state. */
    juce::Colour getIconColour (const juce::Button& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown);

    juce::Image ringImage;
};
