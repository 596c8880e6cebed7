#pragma once

#include "editor/ZelColors.h"
#include "editor/ZelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The confirmation step before a preset is deleted: a veil over the whole
    window with a box asking whether `presetNameToDelete` should be deleted,
    and "OK" and "Cancel". Either button hides the overlay; whoever shows it
    listens to `okButton` and does the deleting.
*/
class PresetDeletionOverlay : public juce::Component,
                              public juce::Button::Listener,
                              public ZelColors
{
public:
    PresetDeletionOverlay();
    ~PresetDeletionOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    /** The question the box shows for `presetNameToDelete`. */
    juce::String getQuestion() const;

    /** Where the question is drawn, for the current `dialogArea`. */
    juce::Rectangle<int> getQuestionArea() const;

    /** The question's font height, for the current `dialogArea`. */
    float getQuestionFontHeight() const;

    ZelLookAndFeel overlayLookAndFeel;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    juce::String presetNameToDelete;
    juce::Rectangle<float> dialogArea;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetDeletionOverlay)
};
