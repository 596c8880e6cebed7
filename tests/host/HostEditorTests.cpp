#include "PluginHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <thread>

namespace juce
{
// The message queue's own dispatch step (Linux): it also runs the X events and
// the plug-in's run-loop handlers. The tests run no dispatch loop of their own.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Runs the host's message thread for a while, as a DAW's event loop would. */
void runMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Feeds noise through the plug-in on its own thread, as a DAW's audio thread does. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& pluginToRun)
        : plugin (pluginToRun),
          thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (running)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

            plugin.processBlock (buffer, midi);
            ++blocks;

            // About real time: 512 samples at 48 kHz.
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

/** A plain top-level window holding the plug-in's editor, as a DAW shows it. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow ("Zelvor Plate", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (editor, true);
        setVisible (true);
    }
};

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

/** The user's pointer, driven through the display's test extension. */
class Pointer
{
public:
    Pointer() : display (XOpenDisplay (nullptr)) {}
    ~Pointer() { XCloseDisplay (display); }

    void click (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XFlush (display);
        runMessagesFor (150);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
        runMessagesFor (60);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
        runMessagesFor (400);
    }

private:
    Display* display;
};
} // namespace

TEST (HostEditor, OpensResizesAndClosesWhileAudioRuns)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the editor window needs an X display";

    auto plugin = PluginHost::instantiate (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (48000.0, 512);

    {
        AudioThread audio (*plugin);

        auto* editor = plugin->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 920);
        EXPECT_EQ (editor->getHeight(), 420);

        auto window = std::make_unique<HostWindow> (editor);
        runMessagesFor (300);
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), 920);
        EXPECT_EQ (editor->getHeight(), 420);

        // The plug-in answers every size the host asks for with one within its
        // limits and at its ratio.
        for (const auto& asked : { juce::Point<int> (694, 316), juce::Point<int> (1500, 684), juce::Point<int> (1100, 502),
                                   juce::Point<int> (300, 200), juce::Point<int> (3000, 900), juce::Point<int> (920, 420) })
        {
            editor->setSize (asked.x, asked.y);
            runMessagesFor (100);

            const auto width = editor->getWidth();
            const auto height = editor->getHeight();
            SCOPED_TRACE (juce::String (asked.x) + " x " + juce::String (asked.y) + " gave "
                          + juce::String (width) + " x " + juce::String (height));

            EXPECT_GE (width, 694);
            EXPECT_GE (height, 316);
            EXPECT_LE (width, 1500);
            EXPECT_LE (height, 684);
            EXPECT_NEAR (width, height * 920.0 / 420.0, 2.2);
        }

        EXPECT_EQ (editor->getWidth(), 920);
        EXPECT_EQ (editor->getHeight(), 420);

        // Closing while the audio thread keeps processing.
        const auto blocksBeforeClosing = audio.blocksProcessed();
        window.reset();
        runMessagesFor (100);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        EXPECT_GT (audio.blocksProcessed(), blocksBeforeClosing);

        // And a second time, to see that a new editor opens as the first did.
        auto* again = plugin->createEditorIfNeeded();
        ASSERT_NE (again, nullptr);
        window = std::make_unique<HostWindow> (again);
        runMessagesFor (200);
        EXPECT_EQ (again->getWidth(), 920);
        window.reset();
        runMessagesFor (50);
    }

    plugin->releaseResources();
}

TEST (HostEditor, PicksAPresetFromTheListInTheWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the editor window needs an X display";

    const auto tempFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto userPresets = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                 .getChildFile ("Vantrel Effects/Zelvor Plate/Presets/User Presets");
    ASSERT_TRUE (userPresets.isAChildOf (tempFolder))
        << "Run the tests with HOME set to a scratch folder below the temporary folder";

    // Two presets that differ in their mix; names of their own, as other tests share the folder.
    ASSERT_TRUE (userPresets.createDirectory());
    const auto first = userPresets.getChildFile ("Host Editor A.zelpreset");
    const auto second = userPresets.getChildFile ("Host Editor B.zelpreset");
    ASSERT_TRUE (first.replaceWithText (R"(<Parameters><PARAM id="mix" value="0.8"/></Parameters>)"));
    ASSERT_TRUE (second.replaceWithText (R"(<Parameters><PARAM id="mix" value="0.2"/></Parameters>)"));

    auto plugin = PluginHost::instantiate (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto* mix = plugin->getParameters()[0];
    ASSERT_EQ (mix->getName (100), "mix");

    auto* editor = plugin->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    auto window = std::make_unique<HostWindow> (editor);
    runMessagesFor (300);

    // The bar's list box lies at (59, 4, 226, 30) in the bar at (15, 15); the
    // open list shows the "USER PRESETS" heading and then the user presets in
    // listing order, rows of 25 pixels, the first centred 91 pixels down.
    const auto origin = editor->getScreenPosition();
    Pointer pointer;
    pointer.click (origin + juce::Point<int> (600, 100)); // into the window first, as a user would
    pointer.click (origin + juce::Point<int> (15 + 59 + 100, 15 + 4 + 15));
    juce::StringArray listed;
    for (const auto& file : userPresets.findChildFiles (juce::File::findFiles, false, "*.zelpreset"))
        listed.add (file.getFileNameWithoutExtension());
    listed.sort (true);
    const auto row = listed.indexOf ("Host Editor A");
    pointer.click (origin + juce::Point<int> (15 + 59 + 40, 91 + 25 * row));
    runMessagesFor (200);

    EXPECT_NEAR (mix->getValue(), 0.8f, 1.0e-3f);

    window.reset();
    runMessagesFor (50);
    first.deleteFile();
    second.deleteFile();
}
