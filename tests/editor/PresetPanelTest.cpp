/*
 * Checks the preset bar: previous and next arrows, a combo box listing user and factory presets,
 * and Save and Delete buttons, built over the fixture's preset manager and deletion overlay. Each
 * test writes presets through the fixture's helpers and only then calls makePanel, so the panel's
 * listing is read with those presets in place. It then drives the bar by clicks, combo selections
 * or saveAsChosenFile. Afterwards it checks the manager's current preset, the text the box shows,
 * the listing and whether Delete is enabled. The order of user presets, factory presets and the
 * IDs that MenuEntry records is what the listing tests pin down.
 */
#include "EditorTestSupport.h"
#include "MessageLoop.h"

#include "editor/PresetPanel.h"
#include "editor/TooltipTexts.h"

#include <gtest/gtest.h>

namespace
{
/** One entry of the combo box's menu as the user sees it. */
struct MenuEntry
{
    // Headings and separators carry id 0, so an entry compares equal only when kind, text and id
    // all match.
    enum Kind { heading, item, separator } kind;
    juce::String text;
    int id = 0;

    // All three fields take part, so EXPECT_EQ on whole vectors catches a wrong ID as well as
    // wrong text.
    bool operator== (const MenuEntry& other) const { return kind == other.kind && text == other.text && id == other.id; }
};

// Lets gtest print entries when a vector comparison fails; the unscoped enum prints as its
// integer, 0 heading, 1 item, 2 separator.
std::ostream& operator<< (std::ostream& stream, const MenuEntry& entry)
{
    return stream << "(" << entry.kind << ", \"" << entry.text << "\", " << entry.id << ")";
}

// Walks the root menu item by item with the framework's iterator and flattens it in display order,
// keeping the ID only for selectable items.
std::vector<MenuEntry> menuOf (juce::ComboBox& box)
{
    std::vector<MenuEntry> entries;

    for (juce::PopupMenu::MenuItemIterator iterator (*box.getRootMenu()); iterator.next();)
    {
        const auto& item = iterator.getItem();

        // A separator is checked before a section header, so an item flagged as both is recorded
        // as a separator.
        if (item.isSeparator)
            entries.push_back ({ MenuEntry::separator, {}, 0 });
        else if (item.isSectionHeader)
            entries.push_back ({ MenuEntry::heading, item.text, 0 });
        else
            entries.push_back ({ MenuEntry::item, item.text, item.itemID });
    }

    return entries;
}

// Tests build at most one panel at a time through makePanel; the fixture keeps it alive until
// TearDown.
class PresetPanelTest : public ProcessorWithPresetsTest
{
protected:
    // Resets the panel before the base fixture's own teardown runs, so the panel, built from the
    // manager and the overlay, is gone before anything that teardown releases.
    void TearDown() override
    {
        panel.reset();
        ProcessorWithPresetsTest::TearDown();
    }

    /** Users "b" and "A", factory "F1" (category "Warm") and "F0" (category "Bright"). */
    void writeFourPresets()
    {
        // Written out of listing order (b before A, the Warm category before Bright), so the
        // listing tests show that the panel sorts rather than keeping write order.
        presets.writeUserPreset (tree(), "b");
        presets.writeUserPreset (tree(), "A");
        presets.writeFactoryPreset (tree(), "Warm", "F1");
        presets.writeFactoryPreset (tree(), "Bright", "F0");
    }

    // Replaces any earlier panel. 368 x 38 is the first layout case, the bar's size in the editor
    // at 920 x 420.
    Gui::PresetPanel& makePanel()
    {
        panel = std::make_unique<Gui::PresetPanel> (*presetManager, &overlay);
        panel->setSize (368, 38);
        return *panel;
    }

    // Empty when no preset is current, as on a fresh fixture.
    juce::String current() const { return presetManager->getCurrentPreset(); }
    juce::String shown() const { return panel->presetComboBox.getText(); }

    // Passed to the panel by address; the tests click its Cancel and OK buttons and read
    // presetNameToDelete from it.
    PresetDeletionOverlay overlay;
    std::unique_ptr<Gui::PresetPanel> panel;
};

// Expected child bounds for one bar size, plus the icon areas the panel's look-and-feel reports
// for Save, Delete and the arrows. Both arrows expect the same arrow area though their buttons sit
// at different x positions, so icon areas do not depend on a button's position.
struct BarLayoutCase
{
    int width;
    int height;
    // At 368 x 38: previous spans x 0 to 23, next 29 to 52, the box 59 to 285 inset 4 px top and
    // bottom, Save 288 to 326, and Delete 319 to 357, so Delete overlaps Save by 7 px.
    juce::Rectangle<int> previous, next, comboBox, save, remove;
    juce::Rectangle<int> saveIcon, deleteIcon, arrowIcon;
};

// The bar's sizes in the editor at 920 x 420, 694 x 316 and 1500 x 684.
const BarLayoutCase barLayoutCases[] {
    { 368, 38, { 0, 0, 23, 38 }, { 29, 0, 23, 38 }, { 59, 4, 226, 30 }, { 288, 0, 38, 38 }, { 319, 0, 38, 38 },
      { 7, 7, 24, 24 }, { 11, 11, 16, 16 }, { 4, 6, 15, 26 } },
    { 278, 28, { 0, 0, 17, 28 }, { 22, 0, 17, 28 }, { 44, 3, 173, 22 }, { 219, 0, 28, 28 }, { 242, 0, 28, 28 },
      { 5, 5, 18, 18 }, { 8, 8, 12, 12 }, { 3, 4, 11, 20 } },
    { 600, 62, { 0, 0, 37, 62 }, { 48, 0, 37, 62 }, { 96, 6, 368, 50 }, { 470, 0, 62, 62 }, { 520, 0, 62, 62 },
      { 12, 12, 38, 38 }, { 18, 18, 26, 26 }, { 7, 10, 23, 42 } },
};
} // namespace

// One panel is resized through all three cases, so the layout must be recomputed on each resize
// rather than fixed at construction.
TEST_F (PresetPanelTest, LaysOutItsControlsAndIconAreas)
{
    auto& bar = makePanel();

    for (const auto& c : barLayoutCases)
    {
        // Labels any failure with the size that produced it.
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        bar.setSize (c.width, c.height);

        EXPECT_EQ (bar.previousButton.getBounds(), c.previous);
        EXPECT_EQ (bar.nextButton.getBounds(), c.next);
        EXPECT_EQ (bar.presetComboBox.getBounds(), c.comboBox);
        EXPECT_EQ (bar.saveButton.getBounds(), c.save);
        EXPECT_EQ (bar.deleteButton.getBounds(), c.remove);

        auto& look = bar.panelLookAndFeel;
        EXPECT_EQ (look.getIconArea (bar.saveButton), c.saveIcon);
        EXPECT_EQ (look.getIconArea (bar.deleteButton), c.deleteIcon);
        EXPECT_EQ (look.getIconArea (bar.previousButton), c.arrowIcon);
        EXPECT_EQ (look.getIconArea (bar.nextButton), c.arrowIcon);
    }

    // Delete lies over Save where they overlap.
    EXPECT_GT (bar.getIndexOfChildComponent (&bar.deleteButton), bar.getIndexOfChildComponent (&bar.saveButton));
    // Keeps the box above its siblings regardless of child order.
    EXPECT_TRUE (bar.presetComboBox.isAlwaysOnTop());
}

// Checks the look-and-feel the panel installs on its children, its colours, icon colours,
// drop-down row sizes, and the tooltips and cursors of its controls.
TEST_F (PresetPanelTest, LooksAndHelpTexts)
{
    auto& bar = makePanel();
    auto& look = bar.panelLookAndFeel;
    TooltipTexts texts;

    EXPECT_EQ (&bar.saveButton.getLookAndFeel(), &look);
    EXPECT_EQ (&bar.presetComboBox.getLookAndFeel(), &look);
    EXPECT_EQ (look.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0x7c5c5c5c));
    EXPECT_EQ (look.findColour (juce::ComboBox::arrowColourId), juce::Colour (0xff8f8f8f));
    EXPECT_EQ (look.findColour (juce::ComboBox::outlineColourId).getAlpha(), 0);
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff414141)); // 0x5c / 1.4, truncated

    // Hover wins over pressed; a disabled button is dimmed.
    EXPECT_EQ (look.getIconColour (bar.saveButton, true, true), juce::Colour (0xff8f8f8f));
    EXPECT_EQ (look.getIconColour (bar.saveButton, false, true), juce::Colour (0xffffffff));
    EXPECT_EQ (look.getIconColour (bar.saveButton, false, false), juce::Colour (0xff5c5c5c));
    // No preset is current on a fresh fixture, so Delete starts disabled; its icon colour below is
    // the disabled one.
    EXPECT_FALSE (bar.deleteButton.isEnabled());
    EXPECT_EQ (look.getIconColour (bar.deleteButton, false, false), juce::Colour (0x7c5c5c5c));

    // A button that does not belong to the panel gets an empty icon area, so the look draws icons
    // only for the panel's own buttons.
    juce::TextButton stranger;
    stranger.setSize (38, 38);
    EXPECT_TRUE (look.getIconArea (stranger).isEmpty());

    // Drop-down rows, separators included, are 90 % of the framework's, truncated.
    juce::LookAndFeel_V4 framework;
    // Ordinary rows and separator rows are both checked, since the framework sizes them
    // differently.
    for (const auto isSeparator : { false, true })
    {
        int frameworkWidth = 0, frameworkHeight = 0, width = 0, height = 0;
        framework.getIdealPopupMenuItemSize ("Warm Plate", isSeparator, 25, frameworkWidth, frameworkHeight);
        look.getIdealPopupMenuItemSize ("Warm Plate", isSeparator, 25, width, height);
        EXPECT_EQ (width, frameworkWidth);
        // The width is left as the framework's, and only the height is scaled: were the
        // framework's height 25, 25 × 0.9 = 22.5 truncates to 22.
        EXPECT_EQ (height, (int) ((float) frameworkHeight * 0.9f));
        // Guards against a framework height of 0, where 0 × 0.9 would still pass the equality.
        EXPECT_LT (height, frameworkHeight);
    }

    EXPECT_EQ (bar.saveButton.getTooltip(), texts.helpTextFor ("Save"));
    EXPECT_EQ (bar.deleteButton.getTooltip(), texts.helpTextFor ("Delete"));
    // The arrows and the box are compared with literal text that matches the "<", ">" and
    // "presetList" entries of the help-text table.
    EXPECT_EQ (bar.previousButton.getTooltip(), "Select previous preset");
    EXPECT_EQ (bar.nextButton.getTooltip(), "Select next preset");
    EXPECT_EQ (bar.presetComboBox.getTooltip(), "List of user and factory presets");

    for (auto* button : { &bar.saveButton, &bar.deleteButton, &bar.previousButton, &bar.nextButton })
    {
        // The buttons show icons only and carry no caption.
        EXPECT_TRUE (button->getButtonText().isEmpty());
        EXPECT_EQ (button->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
}

// The listing shows A, b, F0, F1, against the write order b, A, F1, F0, so entries are sorted
// within each section. IDs run on from 1 across both sections, leaving 0 for nothing selected.
TEST_F (PresetPanelTest, ListsUserThenFactoryPresetsUnderHeadings)
{
    writeFourPresets();
    auto& bar = makePanel();

    const std::vector<MenuEntry> expected {
        { MenuEntry::heading, "USER PRESETS", 0 },
        { MenuEntry::item, "A", 1 },
        { MenuEntry::item, "b", 2 },
        { MenuEntry::separator, {}, 0 },
        { MenuEntry::heading, "FACTORY PRESETS", 0 },
        { MenuEntry::item, "F0", 3 },
        { MenuEntry::item, "F1", 4 },
    };
    EXPECT_EQ (menuOf (bar.presetComboBox), expected);

    // A fresh plug-in has no current preset.
    EXPECT_EQ (bar.presetComboBox.getSelectedId(), 0);
    EXPECT_EQ (bar.presetComboBox.getTextWhenNothingSelected(), "None");
    EXPECT_FALSE (bar.deleteButton.isEnabled());
}

// With both folders empty, the headings and the separator between them still appear.
TEST_F (PresetPanelTest, EmptyFoldersListOnlyTheHeadings)
{
    auto& bar = makePanel();

    const std::vector<MenuEntry> expected {
        { MenuEntry::heading, "USER PRESETS", 0 },
        { MenuEntry::separator, {}, 0 },
        { MenuEntry::heading, "FACTORY PRESETS", 0 },
    };
    EXPECT_EQ (menuOf (bar.presetComboBox), expected);
    EXPECT_EQ (bar.presetComboBox.getSelectedId(), 0);
    EXPECT_FALSE (bar.deleteButton.isEnabled());

    // The arrows load nothing and leave the box on "None".
    click (bar.nextButton);
    click (bar.previousButton);
    EXPECT_EQ (current(), "");
    EXPECT_EQ (bar.presetComboBox.getSelectedId(), 0);
}

// The arrows step through the flat listing A, b, F0, F1 across both sections, wrap at either end
// and keep Delete enabled only for user presets.
TEST_F (PresetPanelTest, ArrowsStepThroughTheListingAndWrapAround)
{
    writeFourPresets();
    auto& bar = makePanel();

    // Each step names the button clicked, the preset it must load, and whether Delete must then be
    // enabled.
    struct Step { juce::Button* button; const char* loaded; bool deletable; };
    const Step steps[] {
        { &bar.previousButton, "F1", false }, // no current preset: "<" loads the last
        { &bar.nextButton, "A", true },       // past the last: back to the first
        { &bar.nextButton, "b", true },
        { &bar.nextButton, "F0", false },
        { &bar.previousButton, "b", true },
        { &bar.previousButton, "A", true },
        { &bar.previousButton, "F1", false }, // before the first: on to the last
    };

    for (const auto& step : steps)
    {
        click (*step.button);
        EXPECT_EQ (current(), step.loaded);
        EXPECT_EQ (shown(), step.loaded);
        // Streams the loaded name so a failure names the step.
        EXPECT_EQ (bar.deleteButton.isEnabled(), step.deletable) << step.loaded;
    }

    // Without a current preset ">" loads the first.
    tree().state.setProperty (Service::presetNameProperty, juce::String(), nullptr);
    click (bar.nextButton);
    EXPECT_EQ (current(), "A");
    EXPECT_EQ (shown(), "A");
}

// The box selects by index over items only, skipping headings and the separator: index 1 is "b"
// and index 2 is "F0".
TEST_F (PresetPanelTest, PickingAPresetLoadsItWithoutRefreshing)
{
    writeFourPresets();
    auto& bar = makePanel();

    // A preset written after the last refresh is not listed until the next one.
    presets.writeUserPreset (tree(), "C");

    // The synchronous notification makes the load happen before the next line checks it.
    bar.presetComboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (current(), "b");
    EXPECT_TRUE (bar.deleteButton.isEnabled());
    // "C" was written after the panel was built, and selection does not re-read the folders, so
    // the count stays at 4.
    EXPECT_EQ (bar.presetComboBox.getNumItems(), 4);

    bar.presetComboBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (current(), "F0");
    EXPECT_FALSE (bar.deleteButton.isEnabled());
}

// Only the file name of the chosen path matters: "my.sound.zelpreset" becomes the preset
// "my.sound", written into the user folder, while the path under "Elsewhere" is never created.
TEST_F (PresetPanelTest, SavingTakesTheChosenNameIntoTheUserFolder)
{
    writeFourPresets();
    auto& bar = makePanel();

    // Everything before the last dot counts; the chosen folder does not.
    const auto elsewhere = presets.folder.getChildFile ("Elsewhere").getChildFile ("my.sound.zelpreset");
    bar.saveAsChosenFile (elsewhere);

    EXPECT_TRUE (presets.userFile ("my.sound").existsAsFile());
    EXPECT_FALSE (elsewhere.exists());
    EXPECT_EQ (current(), "my.sound");
    EXPECT_EQ (shown(), "my.sound");
    // Four written presets plus the new one give 5 items; Delete is enabled because the new
    // current preset is a user preset.
    EXPECT_EQ (bar.presetComboBox.getNumItems(), 5);
    EXPECT_TRUE (bar.deleteButton.isEnabled());
}

// A save given an empty File, as a cancelled chooser returns, writes nothing but still re-reads
// the folders.
TEST_F (PresetPanelTest, CancelledSaveStillRefreshes)
{
    writeFourPresets();
    auto& bar = makePanel();
    presetManager->loadPreset ("F0");
    presets.writeUserPreset (tree(), "C");

    bar.saveAsChosenFile (juce::File());

    // The user folder holds only b, A and C; nothing was added by the cancelled save.
    EXPECT_EQ (presets.folder.getChildFile ("User Presets").getNumberOfChildFiles (juce::File::findFiles), 3);
    EXPECT_EQ (current(), "F0");
    EXPECT_EQ (bar.presetComboBox.getNumItems(), 5);
    // After the refresh the items are A, b, C, F0, F1, so "C" sits at index 2.
    EXPECT_EQ (bar.presetComboBox.getItemText (2), "C");
    EXPECT_EQ (shown(), "F0");
    EXPECT_FALSE (bar.deleteButton.isEnabled());
}

// Delete first opens the overlay with the current preset's name. Cancel hides it and keeps the
// file. OK removes the file, clears the current preset and refreshes the listing to 3 items.
TEST_F (PresetPanelTest, DeletesOnlyAfterOk)
{
    writeFourPresets();
    auto& bar = makePanel();
    bar.presetComboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_EQ (current(), "b");

    // Enabled because "b" is a user preset.
    click (bar.deleteButton);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.presetNameToDelete, "b");

    click (overlay.cancelButton);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (presets.userFile ("b").existsAsFile());
    EXPECT_EQ (current(), "b");

    click (bar.deleteButton);
    click (overlay.okButton);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (presets.userFile ("b").exists());
    EXPECT_TRUE (presets.userFile ("A").existsAsFile());
    // After the deletion no preset is current, so the box falls back to nothing selected.
    EXPECT_EQ (current(), "");
    EXPECT_EQ (bar.presetComboBox.getSelectedId(), 0);
    EXPECT_EQ (bar.presetComboBox.getNumItems(), 3);
    EXPECT_FALSE (bar.deleteButton.isEnabled());
}

// Delete is disabled for a factory preset, and the OK path also refuses a factory name on its own,
// printing a message to standard output and leaving files and state alone.
TEST_F (PresetPanelTest, FactoryPresetsAreNeverDeleted)
{
    writeFourPresets();
    auto& bar = makePanel();
    presetManager->loadPreset ("F1");

    // Delete stays disabled for a factory preset, so its click does nothing.
    click (bar.deleteButton);
    EXPECT_FALSE (overlay.isVisible());

    // Were "OK" reached for it all the same, nothing is touched.
    bar.presetToDelete = "F1";
    overlay.setVisible (true);
    ::testing::internal::CaptureStdout();
    click (overlay.okButton);
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Unable to delete factory preset.\n");

    EXPECT_EQ (current(), "F1");
    // The search is recursive because factory presets sit in category subfolders, here Warm and
    // Bright; both files must survive.
    EXPECT_EQ (presets.folder.getChildFile ("Factory Presets").findChildFiles (juce::File::findFiles, true).size(), 2);
}
