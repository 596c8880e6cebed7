/*
 * Checks the plugin editor window built on a scratch presets folder: its default size and resize
 * limits, where its layers sit and in what order at three sizes, and the delete-preset overlay. It
 * also checks the help-mode toggle and its tooltips, the embedded fonts served through the default
 * look-and-feel, and that the processor creates this editor. Most tests read the editor's members
 * directly and press its buttons through the shared click helper; the pointer test runs only with
 * an X display.
 */
#include "EditorTestSupport.h"
#include "MessageLoop.h"

#include "editor/TooltipTexts.h"

#include <gtest/gtest.h>

namespace
{
// One window size with the expected preset bar and help toggle bounds; the three cases are the
// default size and the constrainer's minimum and maximum.
struct WindowLayoutCase
{
    int width;
    int height;
    juce::Rectangle<int> presetBar;
    juce::Rectangle<int> helpToggle;
};

const WindowLayoutCase windowLayoutCases[] {
    { 920, 420, { 15, 15, 368, 38 }, { 8, 370, 42, 42 } },
    { 694, 316, { 11, 11, 278, 28 }, { 6, 278, 32, 32 } },
    { 1500, 684, { 24, 24, 600, 62 }, { 14, 602, 68, 68 } },
};
} // namespace

TEST_F (EditorTest, OpensAtTheDefaultSizeWithinItsLimits)
{
    EXPECT_EQ (editor->getWidth(), 920);
    EXPECT_EQ (editor->getHeight(), 420);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 694);
    EXPECT_EQ (constrainer->getMinimumHeight(), 316);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1500);
    EXPECT_EQ (constrainer->getMaximumHeight(), 684);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 920.0 / 420.0);

    // The host and the corner resizer go through the constrainer, which keeps
    // the limits and the ratio to within a pixel of rounding.
    for (const auto asked : { juce::Rectangle<int> (0, 0, 100, 50), juce::Rectangle<int> (0, 0, 4000, 3000),
                              juce::Rectangle<int> (0, 0, 1100, 700), juce::Rectangle<int> (0, 0, 700, 600) })
    {
        editor->setBoundsConstrained (asked);
        const auto width = editor->getWidth();
        const auto height = editor->getHeight();

        EXPECT_GE (width, 694);
        EXPECT_GE (height, 316);
        EXPECT_LE (width, 1500);
        EXPECT_LE (height, 684);
        // The 2.2 tolerance lets the width be off by one pixel of height times the ratio of about
        // 2.19, which is what rounding can cost.
        EXPECT_NEAR (width, height * 920.0 / 420.0, 2.2) << width << " x " << height;
    }
}

TEST_F (EditorTest, LaysOutItsLayersAtEverySize)
{
    for (const auto& c : windowLayoutCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);

        const juce::Rectangle<int> whole (0, 0, c.width, c.height);
        EXPECT_EQ (editor->hexBackground.getBounds(), whole);
        EXPECT_EQ (editor->mainComponent.getBounds(), whole);
        EXPECT_EQ (editor->presetDeletionOverlay.getBounds(), whole);
        EXPECT_EQ (editor->presetPanel.getBounds(), c.presetBar);
        EXPECT_EQ (editor->helpModeToggle.getBounds(), c.helpToggle);
    }
}

TEST_F (EditorTest, StacksItsLayersWithTheOverlayHiddenOnTop)
{
    // Child order is painting order, so the overlay at index 4 is drawn above the preset bar and
    // everything else whenever it is shown.
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->hexBackground), 0);
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->mainComponent), 1);
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->helpModeToggle), 2);
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->presetPanel), 3);
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->presetDeletionOverlay), 4);

    EXPECT_EQ (editor->presetDeletionOverlay.getParentComponent(), editor.get());
    EXPECT_FALSE (editor->presetDeletionOverlay.isVisible());
    EXPECT_TRUE (editor->presetPanel.isVisible());

    // The background shows the Plate's colours.
    EXPECT_EQ (editor->hexBackground.gridColours.algorithmIndex, 2u);
    // The colour manager's current grid and the background's copy must carry the same algorithm
    // index.
    EXPECT_EQ (editor->hexGridColorManager.currentGrid.algorithmIndex, 2u);
    EXPECT_EQ (editor->hexBackground.gradientColour, juce::Colour (0x2effffff));
    // These are the same offsets the background tests build with: one column pitch of W/9 to the
    // left and 0.106 of the height upwards.
    EXPECT_FLOAT_EQ (editor->hexBackground.xOffsetFraction, -(1.0f / 9.0f));
    EXPECT_FLOAT_EQ (editor->hexBackground.yOffsetFraction, -0.106f);
}

TEST_F (EditorTest, DeleteShowsTheOverlayOverTheWholeWindow)
{
    // Writing the preset before refreshing puts it on the list; the next button then makes it
    // current, which the assertion checks before anything is deleted.
    presets.writeUserPreset (tree(), "Warm Plate");
    editor->presetPanel.refreshPresetList();
    click (editor->presetPanel.nextButton);
    ASSERT_EQ (presetManager->getCurrentPreset(), "Warm Plate");

    click (editor->presetPanel.deleteButton);

    auto& overlay = editor->presetDeletionOverlay;
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (overlay.presetNameToDelete, "Warm Plate");
    // At the default 920 x 420 window the two buttons sit side by side at the same height, with
    // cancel left of OK.
    EXPECT_EQ (overlay.okButton.getBounds(), juce::Rectangle<int> (478, 238, 127, 28));
    EXPECT_EQ (overlay.cancelButton.getBounds(), juce::Rectangle<int> (314, 238, 127, 28));

    click (overlay.okButton);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (presets.userFile ("Warm Plate").exists());
}

TEST_F (EditorTest, HelpModeToggleLooksAndTexts)
{
    auto& toggle = editor->helpModeToggle;
    auto& look = editor->helpModeToggleLookAndFeel;

    EXPECT_FALSE (toggle.getToggleState());
    // No tooltip window exists until help mode is switched on.
    EXPECT_EQ (editor->tooltipWindow, nullptr);
    EXPECT_TRUE (toggle.getButtonText().isEmpty());
    EXPECT_EQ (&toggle.getLookAndFeel(), &look);
    EXPECT_EQ (toggle.getTooltip(), "Help mode enabled. Hover over elements for information on their use.");
    EXPECT_EQ (editor->presetPanel.presetComboBox.getTooltip(), TooltipTexts().helpTextFor ("presetList"));

    // For the 42-pixel default toggle a sixth is 7 pixels on each side, leaving a 28 x 28 icon.
    EXPECT_EQ (HelpModeToggleButtonLookAndFeel::getIconArea (toggle), juce::Rectangle<float> (7.0f, 7.0f, 28.0f, 28.0f));
    // While off, the icon brightens with hover and again with press; once on, it is white with or
    // without hover.
    EXPECT_EQ (look.getIconColour (toggle, false, false), juce::Colour (0xff5c5c5c));
    EXPECT_EQ (look.getIconColour (toggle, true, false), juce::Colour (0xff8f8f8f));
    EXPECT_EQ (look.getIconColour (toggle, true, true), juce::Colour (0xffffffff));
    EXPECT_TRUE (look.ringImage.isValid());

    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (look.getIconColour (toggle, false, false), juce::Colour (0xffffffff));
    EXPECT_EQ (look.getIconColour (toggle, true, false), juce::Colour (0xffffffff));

    // A non-square button keeps a sixth of each dimension on each side.
    juce::ToggleButton wide;
    wide.setSize (120, 60);
    // 120 / 6 = 20 and 60 / 6 = 10, so the icon is 80 x 40 at (20, 10).
    EXPECT_EQ (HelpModeToggleButtonLookAndFeel::getIconArea (wide), juce::Rectangle<float> (20.0f, 10.0f, 80.0f, 40.0f));
}

TEST_F (EditorTest, HelpModeShowsTipsAndNudgesThePointer)
{
    if (! hasDisplay())
        GTEST_SKIP() << "moving the pointer needs an X display";

    // Each switch on nudges the pointer one pixel down; the position is read
    // right before, as other tests share the display and its pointer.
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    mouse.setScreenPosition ({ 200.0f, 200.0f });
    auto& toggle = editor->helpModeToggle;

    auto before = mouse.getScreenPosition();
    // The synchronous notification makes the editor react before the next line reads the pointer
    // position.
    toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (mouse.getScreenPosition(), before.translated (0.0f, 1.0f));
    ASSERT_NE (editor->tooltipWindow, nullptr);
    EXPECT_EQ (editor->tooltipWindow->getParentComponent(), editor.get());

    toggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (editor->tooltipWindow, nullptr);

    before = mouse.getScreenPosition();
    toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (mouse.getScreenPosition(), before.translated (0.0f, 1.0f));
    EXPECT_NE (editor->tooltipWindow, nullptr);

    // Closing the editor in help mode takes the tooltip window with it; a new one starts without.
    editor.reset();
    editor = openEditor();
    EXPECT_FALSE (editor->helpModeToggle.getToggleState());
    EXPECT_EQ (editor->tooltipWindow, nullptr);
}

TEST_F (EditorTest, EveryFontResolvesToAnEmbeddedFace)
{
    auto& look = editor->customFontLookAndFeel;
    // Opening the editor installs its look-and-feel as the process-wide default.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &look);

    // The requested family is ignored; only the bold flag picks the face.
    const auto bold = look.getTypefaceForFont (juce::Font ("Some Typeface", 14.0f, juce::Font::bold));
    const auto regular = look.getTypefaceForFont (juce::Font ("Some Typeface", 14.0f, juce::Font::plain));

    ASSERT_NE (bold, nullptr);
    ASSERT_NE (regular, nullptr);
    EXPECT_EQ (bold->getName(), "Open Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_EQ (regular->getName(), "Open Sans");
    EXPECT_EQ (regular->getStyle(), "Regular");

    struct Case { juce::Font font; bool isBold; };
    const Case cases[] {
        { juce::Font ("DejaVu Serif", 9.0f, juce::Font::bold), true },
        { juce::Font (juce::Font::getDefaultSansSerifFontName(), 30.0f, juce::Font::bold | juce::Font::italic), true },
        { juce::Font ("Liberation Mono", 12.0f, juce::Font::italic), false },
        { juce::Font (21.0f), false },
    };

    // Size, family and italic make no difference: bold italic still gives the bold face and italic
    // alone gives the regular one.
    for (const auto& c : cases)
        EXPECT_EQ (look.getTypefaceForFont (c.font), c.isBold ? bold : regular) << c.font.getTypefaceName();

    // The framework asks the default look-and-feel for every font it has not cached.
    juce::Typeface::clearTypefaceCache();
    // Once the cache is cleared, fonts built anywhere resolve through the installed default
    // look-and-feel to the same two faces.
    EXPECT_EQ (juce::Font ("Anything", 12.0f, juce::Font::bold).getTypefacePtr(), bold);
    EXPECT_EQ (juce::Font ("Anything Else", 12.0f, juce::Font::plain).getTypefacePtr(), regular);

    // Faces are made once and shared by every editor.
    const auto second = openEditor();
    // A second editor's look-and-feel returns the very same bold face object as the first.
    EXPECT_EQ (second->customFontLookAndFeel.getTypefaceForFont (juce::Font (10.0f, juce::Font::bold)), bold);
}

TEST_F (EditorTest, TheLatestEditorsLookIsTheDefaultUntilItCloses)
{
    auto second = openEditor();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->customFontLookAndFeel);

    second.reset();
    auto& fallback = juce::LookAndFeel::getDefaultLookAndFeel();
    // Closing the latest editor does not hand the default back to the earlier one; no editor
    // look-and-feel remains installed.
    EXPECT_NE (&fallback, &editor->customFontLookAndFeel);
    EXPECT_EQ (dynamic_cast<ZelvorAudioProcessorEditor::CustomFontLookAndFeel*> (&fallback), nullptr);
}

TEST_F (EditorTest, TheProcessorOpensThisEditor)
{
    // createEditorIfNeeded hands ownership to the test, which must call editorBeingDeleted before
    // the pointer frees the editor.
    std::unique_ptr<juce::AudioProcessorEditor> opened (processor->createEditorIfNeeded());

    ASSERT_NE (dynamic_cast<ZelvorAudioProcessorEditor*> (opened.get()), nullptr);
    EXPECT_EQ (opened->getWidth(), 920);
    processor->editorBeingDeleted (opened.get());
}
