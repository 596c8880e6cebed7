/*
 * Checks the knob component: a rotary slider with an editable text box below it, and a bold,
 * centred name label above it. The label height, text box height and text box width are fractions
 * of the component's height, set before setSize. The slider is centred horizontally under the
 * label. Tooltips go to the slider alone, and the name and suffix are taken as UTF-8.
 */
#include "editor/ZelButtonComponent.h"

#include <gtest/gtest.h>

namespace
{
// The three fractions are inputs set on the knob; the remaining fields are the expected results.
struct KnobLayoutCase
{
    const char* name;
    int width;
    int height;
    float labelFraction;
    float textBoxHeightFraction;
    float textBoxWidthFraction;
    juce::Rectangle<int> label;
    float fontHeight;
    int textBoxWidth;
    int textBoxHeight;
    juce::Rectangle<int> slider;
};

// Worked case at 100 x 80: the label is 80 × 0.23 = 18.4, truncated to 18 high; the font is 18 ×
// 0.85 = 15.3; the text box is 60 wide (0.75 × 80) and 18 high; and the slider starts at x (100 −
// 60) / 2 = 20. At 40 wide the same text box still gives x (40 − 60) / 2 = −10, and at 300 wide it
// gives (300 − 66) / 2 = 117.
const KnobLayoutCase knobLayoutCases[] {
    { "default fractions", 100, 80, 0.23f, 0.23f, 0.75f, { 0, 0, 100, 18 }, 15.3f, 60, 18, { 20, 18, 60, 61 } },
    { "hexagon cell", 102, 89, 0.23f, 0.23f, 0.75f, { 0, 0, 102, 20 }, 17.0f, 66, 20, { 18, 20, 66, 68 } },
    { "mix knob", 143, 143, 0.18f, 0.15f, 0.5f, { 0, 0, 143, 25 }, 21.25f, 71, 21, { 24, 25, 95, 116 } },
    { "decay knob", 235, 227, 0.12f, 0.10f, 0.28f, { 0, 0, 235, 27 }, 22.95f, 63, 22, { 29, 27, 177, 199 } },
    { "predelay knob", 105, 105, 0.18f, 0.15f, 0.4f, { 0, 0, 105, 18 }, 15.3f, 42, 15, { 17, 18, 70, 85 } },
    { "narrower than its text box", 40, 80, 0.23f, 0.23f, 0.75f, { 0, 0, 40, 18 }, 15.3f, 60, 18, { -10, 18, 60, 58 } },
    { "wider than high", 300, 89, 0.23f, 0.23f, 0.75f, { 0, 0, 300, 20 }, 17.0f, 66, 20, { 117, 20, 66, 68 } },
};
} // namespace

TEST (ZelButtonComponent, LayoutFollowsTheHeightAndCentresTheSlider)
{
    for (const auto& testCase : knobLayoutCases)
    {
        SCOPED_TRACE (testCase.name);

        // A fresh knob for each case, so no layout from an earlier case carries over.
        ZelButtonComponent knob ("Mix", " %");
        knob.labelHeightFraction = testCase.labelFraction;
        knob.textBoxHeightFraction = testCase.textBoxHeightFraction;
        knob.textBoxWidthFraction = testCase.textBoxWidthFraction;
        // The fractions are set before setSize, so the layout triggered by the resize uses them.
        knob.setSize (testCase.width, testCase.height);

        EXPECT_EQ (knob.nameLabel.getBounds(), testCase.label);
        // The font height is a float product, so it is compared within a tolerance.
        EXPECT_NEAR (knob.nameLabel.getFont().getHeight(), testCase.fontHeight, 1.0e-4f);
        EXPECT_TRUE (knob.nameLabel.getFont().isBold());
        EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob.slider.isTextBoxEditable());
        EXPECT_EQ (knob.slider.getTextBoxWidth(), testCase.textBoxWidth);
        EXPECT_EQ (knob.slider.getTextBoxHeight(), testCase.textBoxHeight);
        EXPECT_EQ (knob.slider.getBounds(), testCase.slider);
    }
}

TEST (ZelButtonComponent, ConstructionSetsUpARotaryZeroToOneSlider)
{
    ZelButtonComponent knob ("Frequency", " Hz");

    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.slider.getMinimum(), 0.0);
    EXPECT_EQ (knob.slider.getMaximum(), 1.0);
    EXPECT_EQ (knob.slider.getInterval(), 0.01);
    EXPECT_EQ (knob.slider.getTextValueSuffix(), " Hz");
    EXPECT_EQ (knob.nameLabel.getText(), "Frequency");
    EXPECT_EQ (knob.nameLabel.getJustificationType(), juce::Justification::centred);

    knob.slider.setValue (0.25);
    // The value shows with two decimals and the suffix appended, matching the 0.01 interval.
    EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), "0.25 Hz");

    // The slider is added before the label, so it is child 0 and the label child 1.
    ASSERT_EQ (knob.getNumChildComponents(), 2);
    EXPECT_EQ (knob.getChildComponent (0), &knob.slider);
    EXPECT_EQ (knob.getChildComponent (1), &knob.nameLabel);
}

TEST (ZelButtonComponent, TooltipGoesToTheSliderOnly)
{
    ZelButtonComponent knob ("Tilt", "");
    knob.setTooltip ("Help text");

    EXPECT_EQ (knob.slider.getTooltip(), "Help text");
    EXPECT_EQ (knob.nameLabel.getTooltip(), "");
    EXPECT_EQ (knob.slider.getTextValueSuffix(), "");
}

TEST (ZelButtonComponent, NameAndSuffixAreReadAsUtf8)
{
    // The name and suffix contain non-ASCII bytes; the comparisons decode them as UTF-8, so the
    // knob must do the same.
    ZelButtonComponent knob ("Gr\xc3\xb6\xc3\x9f" "e", " \xc2\xb0");

    EXPECT_EQ (knob.nameLabel.getText(), juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e")));
    EXPECT_EQ (knob.slider.getTextValueSuffix(), juce::String (juce::CharPointer_UTF8 (" \xc2\xb0")));
}
