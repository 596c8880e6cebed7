/*
 * Drives the preset bar from the preset manager. The constructor wires the four buttons and the
 * combo box to this listener, also listens to the overlay's OK button, fills the list and adds the
 * overlay as a hidden child. Delete only records the current preset and shows the overlay;
 * deletion happens when OK reaches buttonClicked. After a load, save or delete the list or the
 * Delete button is refreshed, and Delete is enabled only for a preset found among the user
 * presets.
 */
#include "editor/PresetPanel.h"

#include "processor/PresetFolders.h"

#include <iostream>

namespace Gui
{
PresetPanel::PresetPanel (Service::PresetManager& manager, PresetDeletionOverlay* overlay)
    : presetManager (manager),
      deletionOverlay (overlay)
{
    setLookAndFeel (&panelLookAndFeel);

    setupPanelButton (saveButton, "Save");
    setupPanelButton (deleteButton, "Delete");
    setupPanelButton (previousButton, "<");
    setupPanelButton (nextButton, ">");

    presetComboBox.setTextWhenNothingSelected ("None");
    presetComboBox.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (presetComboBox);
    presetComboBox.addListener (this);
    presetComboBox.setTooltip (helpTextFor ("presetList"));

    // The panel and the overlay both listen to OK: the overlay hides itself and the panel deletes.
    deletionOverlay->okButton.addListener (this);

    refreshPresetList();
    presetComboBox.setAlwaysOnTop (true);
    updateDeleteButton();

    // The overlay is added hidden, and only the Delete button makes it visible.
    addChildComponent (deletionOverlay);
}

PresetPanel::~PresetPanel()
{
    for (auto* button : { &saveButton, &deleteButton, &previousButton, &nextButton })
        button->removeListener (this);

    presetComboBox.removeListener (this);
    // The overlay is not owned here, so the listener registered on its OK button is removed
    // explicitly.
    deletionOverlay->okButton.removeListener (this);

    setLookAndFeel (nullptr);
}

void PresetPanel::setupPanelButton (juce::Button& button, const juce::String& helpKey)
{
    // helpTextFor is given a standard string here.
    button.setTooltip (helpTextFor (helpKey.toStdString()));
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (button);
    button.addListener (this);
}

void PresetPanel::paint (juce::Graphics&)
{
}

void PresetPanel::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto gap = 0.018f * width;
    const auto margin = 0.01f * width;
    const auto arrowWidth = 0.6f * height;

    // At 600 × 30, a gap of 10.8, a margin of 6 and 18 px arrows give the combo box x 57.6 and
    // width 600 − 21.6 − 12 − 36 − 60 = 470.4. Save lands at x 534 and Delete at 534 + 30 − 12 =
    // 552, two margins before Save's right edge.
    const auto comboX = 2.0f * (arrowWidth + gap);
    const auto comboWidth = width - 2.0f * gap - 2.0f * margin - 2.0f * arrowWidth - 2.0f * height;
    const auto saveX = comboX + margin + comboWidth;

    const auto n = [] (float value) { return juce::roundToInt (value); };

    previousButton.setBounds (0, 0, n (arrowWidth), n (height));
    nextButton.setBounds (n (arrowWidth + gap), 0, n (arrowWidth), n (height));
    presetComboBox.setBounds (n (comboX), n ((height - 0.8f * height) * 0.5f), n (comboWidth), n (0.8f * height));
    saveButton.setBounds (n (saveX), 0, n (height), n (height));
    deleteButton.setBounds (n (saveX + height - 2.0f * margin), 0, n (height), n (height));

    // As a child of the panel, the overlay covers only the panel's own bounds.
    deletionOverlay->setBounds (0, 0, getWidth(), getHeight());
}

void PresetPanel::refreshPresetList()
{
    presetComboBox.clear (juce::dontSendNotification);

    juce::StringArray shownNames;
    // Item ids start at 1 and continue through both sections, because the combo box treats id 0 as
    // no selection.
    auto nextId = 1;

    const auto addSection = [&] (const juce::String& heading, const juce::StringArray& names)
    {
        presetComboBox.addSectionHeading (heading);

        for (const auto& name : names)
        {
            // An empty name shows no item but still uses up its id.
            if (name.isNotEmpty())
                presetComboBox.addItem (name, nextId);

            ++nextId;
            shownNames.add (name);
        }
    };

    addSection ("USER PRESETS", presetManager.getUserPresets().names);
    presetComboBox.addSeparator();
    addSection ("FACTORY PRESETS", presetManager.getFactoryPresets().names);

    // The selection is set by item index in user-then-factory order. A name that is not found
    // gives -1, which leaves nothing selected.
    presetComboBox.setSelectedItemIndex (shownNames.indexOf (presetManager.getCurrentPreset()), juce::dontSendNotification);
}

void PresetPanel::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (comboBox != &presetComboBox)
        return;

    // The preset is loaded by the chosen item's text, so that text must match the manager's preset
    // name.
    presetManager.loadPreset (presetComboBox.getItemText (presetComboBox.getSelectedItemIndex()));
    updateDeleteButton();
}

void PresetPanel::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        launchSaveDialog();
    else if (button == &previousButton)
        stepPreset (-1);
    else if (button == &nextButton)
        stepPreset (1);
    else if (button == &deleteButton)
    {
        // The name is captured now, so OK deletes the preset that was current when Delete was
        // pressed, even if another preset is loaded in between.
        presetToDelete = presetManager.getCurrentPreset();
        deletionOverlay->presetNameToDelete = presetToDelete;
        deletionOverlay->setVisible (true);
    }
    else if (button == &deletionOverlay->okButton)
        confirmDeletion();
}

void PresetPanel::launchSaveDialog()
{
    // The chooser is kept in a member so it lives while its asynchronous dialog is open; a second
    // Save replaces it.
    fileChooser = std::make_unique<juce::FileChooser> ("Save preset as...",
                                                       Service::defaultDirectory.getChildFile ("User Presets"),
                                                       "*." + Service::presetFileExtension);

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode,
                              [this] (const juce::FileChooser& chooser) { saveAsChosenFile (chooser.getResult()); });
}

void PresetPanel::saveAsChosenFile (const juce::File& chosenFile)
{
    presetManager.savePreset (chosenFile.getFileNameWithoutExtension());
    refreshPresetList();
    updateDeleteButton();
}

void PresetPanel::stepPreset (int step)
{
    const auto names = presetManager.getAllPresets().names;
    auto position = -1;

    if (! names.isEmpty())
    {
        // Stepping wraps at both ends. With five presets, +1 from index 4 gives 5, which wraps to
        // 0. A current preset missing from the list gives -1 + step, so "<" lands on the last
        // preset and ">" on the first.
        position = names.indexOf (presetManager.getCurrentPreset()) + step;

        if (position < 0)
            position = names.size() - 1;
        else if (position >= names.size())
            position = 0;

        presetManager.loadPreset (names[position]);
    }

    // With no presets the position stays -1, which clears the selection. Otherwise the combo box
    // index is the position in getAllPresets' list.
    presetComboBox.setSelectedItemIndex (position, juce::dontSendNotification);
    updateDeleteButton();
}

void PresetPanel::confirmDeletion()
{
    // A factory preset is refused with a message on standard output and nothing else changes; the
    // overlay has already hidden itself.
    if (! isUserPreset (presetToDelete))
    {
        std::cout << "Unable to delete factory preset." << std::endl;
        return;
    }

    presetManager.deletePreset (presetToDelete);
    refreshPresetList();
    // Delete stays disabled until a later load, step or save calls updateDeleteButton.
    deleteButton.setEnabled (false);
}

bool PresetPanel::isUserPreset (const juce::String& name) const
{
    return presetManager.getUserPresets().names.contains (name);
}

void PresetPanel::updateDeleteButton()
{
    deleteButton.setEnabled (isUserPreset (presetManager.getCurrentPreset()));
}
} // namespace Gui
