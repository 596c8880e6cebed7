/*
 * Renders the whole editor to PNG files in the test output folder for a person to inspect, then
 * probes single pixels of each picture. SetUp moves the parameters off their defaults, writes one
 * user preset and loads it through the panel's next arrow. It then stops the main page's timer and
 * fixes the meter readings, so the picture does not depend on timing. Each test may change the
 * editor further before calling writeSnapshot, which also keeps the picture for the pixel checks.
 */
#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
/** The whole editor at its default size, with its controls away from their
    defaults and live meters, rendered without a display for a person to look at.
*/
class EditorSnapshot : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();

        // Stops if the base setup failed, since the editor it builds may not exist.
        if (HasFatalFailure())
            return;

        // Values are normalised 0 to 1 proportions, as setValueNotifyingHost takes them.
        const std::pair<const char*, float> values[] {
            { ParameterIds::mix, 0.35f }, { ParameterIds::predelayMs, 0.1f }, { ParameterIds::decay, 0.6f },
            { ParameterIds::tilt, 0.5f }, { ParameterIds::highCut, 1.0f },
            { ParameterIds::size, 0.4f }, { ParameterIds::dampingFreq_plate, 0.7f }, { ParameterIds::modulationWidth, 0.2f },
            { ParameterIds::lowCut, 0.0f },
            { ParameterIds::character, 0.8f }, { ParameterIds::dampingIntensity, 0.5f }, { ParameterIds::modulationFrequency, 0.3f },
            { ParameterIds::duckingSpeed, 0.5f }, { ParameterIds::duckingAmount, 0.6f },
        };

        for (const auto& [id, proportion] : values)
            tree().getParameter (id)->setValueNotifyingHost (proportion);

        presets.writeUserPreset (tree(), "Warm Plate");
        // The panel must re-read the folders to list the new preset; with no preset current, next
        // then loads the first listed, the only one. Delete is enabled as a result, which the
        // deletion-overlay test relies on.
        editor->presetPanel.refreshPresetList();
        click (editor->presetPanel.nextButton);

        auto& page = editor->mainComponent;
        // Stopped first, so nothing the timer drives can change the page between setting the meter
        // values below and taking the snapshot.
        page.stopTimer();
        page.inputMeter.level = -18.0f;
        page.duckingMeter->reverbLevel = -24.0f;
        page.duckingMeter->duckingGain = -12.0f;
    }

    /** Writes the editor's picture to the test output folder under the name. */
    void writeSnapshot (const juce::String& fileName)
    {
        const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
        // 920 x 420 is the editor's default size; a different size would make the pixel probes
        // meaningless.
        ASSERT_EQ (snapshot.getWidth(), 920);
        ASSERT_EQ (snapshot.getHeight(), 420);

        const auto directory = juce::File (ZELVOR_TEST_OUTPUT_DIR);
        ASSERT_TRUE (directory.createDirectory());
        const auto file = directory.getChildFile (fileName);
        // The framework's file stream appends to an existing file, so an earlier run's picture is
        // removed first.
        file.deleteFile();

        {
            // The stream is scoped so it is closed and flushed before the file size is checked.
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, stream));
        }

        EXPECT_GT (file.getSize(), 0);
        // Kept so each test can probe the exact image that was written.
        picture = snapshot;
    }

    juce::Image picture;
};
} // namespace

TEST_F (EditorSnapshot, MainPage)
{
    writeSnapshot ("editor.png");

    // The help icon rests in "idleButton" without its ring.
    EXPECT_EQ (picture.getPixelAt (19, 391), juce::Colour (0xff5c5c5c));
}

TEST_F (EditorSnapshot, HelpModeWithATip)
{
    if (! hasDisplay())
        GTEST_SKIP() << "switching help mode on moves the pointer, which needs an X display";

    editor->helpModeToggle.setToggleState (true, juce::sendNotificationSync);
    ASSERT_NE (editor->tooltipWindow, nullptr);

    const auto knob = editor->mainComponent.shapeKnob;
    // Shows the shape knob's own tooltip at the knob's centre, so the snapshot includes a tip.
    editor->tooltipWindow->displayTip (knob->getScreenBounds().getCentre(), knob->slider.getTooltip());

    writeSnapshot ("editor-help-mode.png");
    // The same pixel as on the main page now differs, showing the help icon's state has changed.
    EXPECT_EQ (picture.getPixelAt (19, 391), juce::Colour (0xffffffff));
}

TEST_F (EditorSnapshot, DeletionOverlay)
{
    // Works only because SetUp left a user preset current, which enables Delete.
    click (editor->presetPanel.deleteButton);
    ASSERT_TRUE (editor->presetDeletionOverlay.isVisible());

    writeSnapshot ("editor-delete-preset.png");
    EXPECT_EQ (picture.getPixelAt (290, 150), juce::Colour (0xff2b2b2b));
}
