#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/** The editor's knob: a rotary slider with its value text box below and a
    centred name label above, sized from three fractions of the widget's height.
    It draws nothing itself; slider and label take the look-and-feel they
    inherit.
*/
class ZelButtonComponent : public juce::Component
{
public:
    ZelButtonComponent (std::string name, std::string suffix);
    ~ZelButtonComponent() override;

    void resized() override;

    /** Gives the text to the slider as its tooltip. */
    void setTooltip (const juce::String& text);

    juce::Slider slider;
    juce::Label nameLabel { {}, {} };

    float labelHeightFraction = 0.23f;
    float textBoxHeightFraction = 0.23f;
    float textBoxWidthFraction = 0.75f;
};
