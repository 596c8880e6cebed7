/*
 * Builds a knob widget from a rotary slider and a name label. resized lays them out from the
 * component's height: the label on top, then a square rotary area with the value text box under
 * it, centred horizontally.
 */
#include "editor/ZelButtonComponent.h"

#include <algorithm>

ZelButtonComponent::ZelButtonComponent (std::string name, std::string suffix)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setRange (0.0, 1.0, 0.01);
    slider.setTextValueSuffix (juce::String::fromUTF8 (suffix.data(), (int) suffix.size()));

    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setText (juce::String::fromUTF8 (name.data(), (int) name.size()), juce::dontSendNotification);

    addAndMakeVisible (slider);
    addAndMakeVisible (nameLabel);
}

ZelButtonComponent::~ZelButtonComponent() = default;

void ZelButtonComponent::setTooltip (const juce::String& text)
{
    slider.setTooltip (text);
}

void ZelButtonComponent::resized()
{
    const auto width = getWidth();
    const auto height = (float) getHeight();

    const auto labelHeight = (int) (height * labelHeightFraction);
    const auto textBoxHeight = (int) (height * textBoxHeightFraction);
    const auto textBoxWidth = (int) (height * textBoxWidthFraction);

    nameLabel.setFont (juce::Font ((float) labelHeight * 0.85f, juce::Font::bold));
    nameLabel.setBounds (0, 0, width, labelHeight);

    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);

    // The rotary area is square: as high as the height left between label and
    // text box, unless the widget is narrower than that.
    const auto rotarySize = (int) std::min ((float) width, (1.0f - (labelHeightFraction + textBoxHeightFraction)) * height);
    const auto sliderWidth = std::max (rotarySize, textBoxWidth);

    // Example for a widget 80 wide and 100 high: the label is 23 high and the text box 75 × 23.
    // The rotary size is min(80, 0.54 × 100) = 54 and the slider width is max(54, 75) = 75. The
    // slider sits at x = (int) 2.5 = 2, y = 23, with height 54 + 23 = 77, so it ends exactly at
    // the bottom.
    slider.setBounds ((int) ((float) (width - sliderWidth) * 0.5f), labelHeight, sliderWidth, rotarySize + textBoxHeight);
}
