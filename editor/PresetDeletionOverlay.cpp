/*
 * Shows a veil over the component that asks whether to delete a named preset. resized lays out the
 * dialog box and its two buttons from the component's size. paint draws the veil, the box and the
 * question, whose area and font size follow the box. Either button only hides the overlay here;
 * acting on OK is left to other listeners of okButton.
 */
#include "editor/PresetDeletionOverlay.h"

PresetDeletionOverlay::PresetDeletionOverlay()
{
    okButton.setButtonText ("OK");
    cancelButton.setButtonText ("Cancel");

    okButton.addListener (this);
    cancelButton.addListener (this);

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    setLookAndFeel (&overlayLookAndFeel);
}

PresetDeletionOverlay::~PresetDeletionOverlay()
{
    setLookAndFeel (nullptr);
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

// A click on either button hides the overlay, whichever button it was.
void PresetDeletionOverlay::buttonClicked (juce::Button*)
{
    setVisible (false);
}

juce::String PresetDeletionOverlay::getQuestion() const
{
    return "Are you sure you want to delete the preset \"" + presetNameToDelete + "\"?";
}

juce::Rectangle<int> PresetDeletionOverlay::getQuestionArea() const
{
    // The margin is a tenth of the box width. A 300 × 200 box gives a text area inset 30 px at the
    // sides and 15 px at the top, 240 px wide and 100 px high, with a font height of 0.055 · 300 =
    // 16.5.
    const auto margin = 0.1f * dialogArea.getWidth();

    return { (int) (dialogArea.getX() + margin),
             (int) (dialogArea.getY() + 0.5f * margin),
             (int) (dialogArea.getWidth() - 2.0f * margin),
             (int) (0.5f * dialogArea.getHeight()) };
}

float PresetDeletionOverlay::getQuestionFontHeight() const
{
    return 0.1f * dialogArea.getWidth() * 0.55f;
}

void PresetDeletionOverlay::paint (juce::Graphics& g)
{
    g.fillAll (generalColours["backgroundOverlay"]);

    g.setColour (generalColours["textBoxColor"]);
    g.fillRect (dialogArea);

    g.setColour (juce::Colours::black);
    g.drawRect (dialogArea, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (g.getCurrentFont().withHeight (getQuestionFontHeight()));
    // The question wraps to at most three lines and is squeezed horizontally to no less than 80 %
    // before truncating.
    g.drawFittedText (getQuestion(), getQuestionArea(), juce::Justification::centred, 3, 0.8f);
}

void PresetDeletionOverlay::resized()
{
    const auto width = (float) getWidth();

    dialogArea = getLocalBounds().toFloat();
    dialogArea.removeFromLeft (width * 0.15f);
    dialogArea.removeFromRight (width * 0.15f);
    // At 1000 × 600 the side cuts leave x 150 and width 700, then 600 / 3 = 200 comes off every
    // side, giving a 300 × 200 box at (350, 200). The buttons then sit at y 400 − 20 − 40 = 340,
    // with Cancel at x 380 and OK at x 515, each 105 × 40.
    dialogArea = dialogArea.reduced ((float) (getHeight() / 3));

    const auto x = dialogArea.getX();
    const auto y = dialogArea.getY();
    const auto w = dialogArea.getWidth();
    const auto h = dialogArea.getHeight();

    const auto buttonY = ((y + h) - 0.1f * h) - 0.2f * h;

    // "Cancel" truncates and "OK" rounds, so the two may differ by a pixel.
    cancelButton.setBounds ((int) (x + 0.1f * w), (int) buttonY, (int) (0.35f * w), (int) (0.2f * h));
    okButton.setBounds (juce::roundToInt (((w + x) - 0.1f * w) - 0.35f * w), juce::roundToInt (buttonY),
                        juce::roundToInt (0.35f * w), juce::roundToInt (0.2f * h));
}
