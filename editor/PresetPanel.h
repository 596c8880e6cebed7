#pragma once

#include "editor/PanelButtonsLookAndFeel.h"
#include "editor/PresetDeletionOverlay.h"
#include "editor/TooltipTexts.h"
#include "processor/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Gui
{
/** The preset bar: "<" and ">" step through the presets with wrap-around, the
    combo box lists the user presets and then the factory presets and loads
    the one picked, Save asks for a name in a file dialog, and Delete asks for
    confirmation through the deletion overlay before deleting the current user
    preset. All preset work is the preset manager's; the bar keeps its display
    in step and lists the folders anew for every action.
*/
class PresetPanel : public juce::Component,
                    public juce::Button::Listener,
                    public juce::ComboBox::Listener,
                    public TooltipTexts
{
public:
    PresetPanel (Service::PresetManager& manager, PresetDeletionOverlay* overlay);
    ~PresetPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    /** Rebuilds the list from the preset folders and selects the current preset. */
    void refreshPresetList();

    void setupPanelButton (juce::Button& button, const juce::String& helpKey);

    /** What the save dialog does when it closes: saves the current state as a
        user preset named after the chosen file (nothing for an empty file, as
        after a cancel), then refreshes the list and the Delete button.
    */
    void saveAsChosenFile (const juce::File& chosenFile);

    Service::PresetManager& presetManager;
    juce::TextButton saveButton { {} }, deleteButton { {} }, previousButton { {} }, nextButton { {} };
    juce::ComboBox presetComboBox { {} };
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::String presetToDelete;
    PresetDeletionOverlay* deletionOverlay;
    PanelButtonsLookAndFeel panelLookAndFeel { &saveButton, &deleteButton, &previousButton, &nextButton };

private:
    void launchSaveDialog();
    void stepPreset (int step);
    void confirmDeletion();
    bool isUserPreset (const juce::String& name) const;
    void updateDeleteButton();

    JUCE_DECLARE_NON_COPYABLE (PresetPanel)
};
} // namespace Gui
