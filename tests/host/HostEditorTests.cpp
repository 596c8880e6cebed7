#include "PluginHost.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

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

/** Runs the host's message thread until done() holds, for ten seconds at most:
    how soon the display or another thread gets there depends on the machine.
    Returns whether done() held.
*/
template <typename Condition>
bool runMessagesUntil (Condition&& done)
{
    for (int waited = 0; ! done(); waited += 10)
    {
        if (waited >= 10000)
            return false;

        runMessagesFor (10);
    }

    return true;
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

/** A plain top-level window holding the plug-in's editor, as a DAW shows it,
    at a place on the display (tools/test.sh gives 1920 x 1080).
*/
class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow (juce::AudioProcessorEditor* editor, juce::Point<int> position)
        : juce::DocumentWindow ("Zelvor Plate", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (editor, true);
        setTopLeftPosition (position);
        setVisible (true);
    }
};

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

/** The display as the user sees it: a pointer driven through the display's
    test extension, a keyboard likewise, and this process's windows on show.
*/
class DisplayUnderTest
{
public:
    DisplayUnderTest() : display (XOpenDisplay (nullptr)) {}
    ~DisplayUnderTest() { XCloseDisplay (display); }

    /** Clicks at the screen position; false when the click may have gone
        elsewhere: other tests share the display, and may move the pointer or
        cover this test's windows meanwhile.
    */
    bool click (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XFlush (display);
        runMessagesFor (150);
        const auto pressedOnTarget = isOverOurWindow (screenPosition);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
        runMessagesFor (60);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
        const auto releasedOnTarget = isOverOurWindow (screenPosition);
        runMessagesFor (400);
        return pressedOnTarget && releasedOnTarget;
    }

    /** Types the text (lower-case letters, and a line end for Return) into
        the focused window; false when something else moved the pointer meanwhile.
    */
    bool type (const juce::String& text)
    {
        const auto start = pointerPosition();

        for (const auto character : text)
        {
            const char name[2] = { (char) character, 0 };
            const auto keySymbol = character == '\n' ? XK_Return : XStringToKeysym (name);
            const auto keyCode = XKeysymToKeycode (display, keySymbol);
            XTestFakeKeyEvent (display, keyCode, True, CurrentTime);
            XTestFakeKeyEvent (display, keyCode, False, CurrentTime);
            XFlush (display);
            runMessagesFor (30);
        }

        runMessagesFor (300);
        return pointerPosition() == start;
    }

    /** The bounds of this process's top-level windows on show. */
    juce::Array<juce::Rectangle<int>> boundsOfOurWindowsOnShow() const
    {
        juce::Array<juce::Rectangle<int>> found;

        forEachOfOurWindowsOnShow ([&found] (const XWindowAttributes& attributes)
        {
            found.add ({ attributes.x, attributes.y, attributes.width, attributes.height });
        });

        return found;
    }

    /** How many top-level windows of this process are on show, the host's and the plug-in's. */
    int countOurWindowsOnShow() const
    {
        return boundsOfOurWindowsOnShow().size();
    }

private:
    template <typename Callback>
    void forEachOfOurWindowsOnShow (Callback&& callback) const
    {
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;

            if (isOurs (children[i]) && XGetWindowAttributes (display, children[i], &attributes) != 0
                && attributes.map_state == IsViewable)
                callback (attributes);
        }

        if (children != nullptr)
            XFree (children);
    }

    juce::Point<int> pointerPosition() const
    {
        Window root, child;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        XQueryPointer (display, DefaultRootWindow (display), &root, &child, &x, &y, &windowX, &windowY, &mask);
        return { x, y };
    }

    /** Whether the pointer is at the position, over a top-level window of
        this process: the host's window or the plug-in's drop-down list.
    */
    bool isOverOurWindow (juce::Point<int> screenPosition) const
    {
        Window root, child;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        XQueryPointer (display, DefaultRootWindow (display), &root, &child, &x, &y, &windowX, &windowY, &mask);

        return juce::Point<int> (x, y) == screenPosition && child != None && isOurs (child);
    }

    /** Whether the window was made by this process. */
    bool isOurs (Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                            &type, &format, &count, &remaining, &data);

        const auto ours = data != nullptr && count == 1 && format == 32
                       && *reinterpret_cast<unsigned long*> (data) == (unsigned long) getpid();

        if (data != nullptr)
            XFree (data);

        return ours;
    }

    Display* display;
};

/** The plug-in's editor in a host window of its own, for one try at something
    on the display. The window closes at the end of the try or before.
*/
class EditorWindow
{
public:
    EditorWindow (juce::AudioProcessorEditor& editorToShow, juce::Point<int> position)
        : editor (editorToShow)
    {
        const DisplayUnderTest screen;
        const auto shownBefore = screen.countOurWindowsOnShow();
        window = std::make_unique<HostWindow> (&editorToShow, position);
        runMessagesUntil ([&] { return screen.countOurWindowsOnShow() > shownBefore; });
        runMessagesFor (300);
    }

    ~EditorWindow() { close(); }

    /** Closes the window, which deletes the editor, and lets everything that goes with it follow. */
    void close()
    {
        if (window == nullptr)
            return;

        window.reset();
        runMessagesFor (300);
    }

    /** The editor on show; it goes with the window. */
    juce::AudioProcessorEditor& editor;

private:
    std::unique_ptr<HostWindow> window;
};

/** Tries the action on the plug-in's editor in a new window at the position
    until a try reports that nothing else disturbed it, ten tries at most:
    other tests share the display, and may move the pointer or cover this
    test's windows meanwhile. Returns whether a try went undisturbed.
*/
template <typename Action>
bool tryInNewWindows (juce::AudioPluginInstance& plugin, juce::Point<int> position, Action&& action)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        auto* editor = plugin.createEditorIfNeeded();

        if (editor == nullptr)
        {
            ADD_FAILURE() << "the plug-in made no editor";
            return false;
        }

        EditorWindow shown (*editor, position);

        if (action (shown))
            return true;
    }

    return false;
}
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

        auto window = std::make_unique<HostWindow> (editor, juce::Point<int> { 1000, 560 });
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
        EXPECT_TRUE (runMessagesUntil ([&] { return audio.blocksProcessed() > blocksBeforeClosing; }));

        // And a second time, to see that a new editor opens as the first did.
        auto* again = plugin->createEditorIfNeeded();
        ASSERT_NE (again, nullptr);
        window = std::make_unique<HostWindow> (again, juce::Point<int> { 1000, 560 });
        runMessagesFor (200);
        EXPECT_EQ (again->getWidth(), 920);
        window.reset();
        runMessagesFor (50);
    }

    plugin->releaseResources();
}

/** A plug-in whose presets folder lies below a home of this test's own:
    other tests share HOME and clear the maker folder below it. A module that
    this process has loaded before keeps the folder it found then; the
    processor names its folder when it is made, so the test always knows it.
*/
class HostEditorPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "the editor window needs an X display";

        const auto tempFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);
        ownHome = tempFolder.getNonexistentChildFile ("zelvor-host-editor-home", {});
        const std::string sharedHome = juce::SystemStats::getEnvironmentVariable ("HOME", {}).toStdString();
        setenv ("HOME", ownHome.getFullPathName().toRawUTF8(), 1);

        ::testing::internal::CaptureStdout();
        plugin = PluginHost::instantiate (48000.0, 512);
        const auto printed = juce::String (::testing::internal::GetCapturedStdout());
        setenv ("HOME", sharedHome.c_str(), 1);
        ASSERT_NE (plugin, nullptr);

        const juce::File presetsFolder (printed.fromFirstOccurrenceOf ("defaultDirectory: ", false, false)
                                               .upToFirstOccurrenceOf ("\n", false, false));
        ASSERT_TRUE (presetsFolder.isAChildOf (tempFolder))
            << "Run the tests with HOME set to a scratch folder below the temporary folder";

        userPresets = presetsFolder.getChildFile ("User Presets");
        ASSERT_TRUE (userPresets.createDirectory());
    }

    void TearDown() override
    {
        plugin.reset();
        runMessagesFor (50);

        for (const auto& file : ownFiles)
            file.deleteFile();

        if (ownHome != juce::File())
            ownHome.deleteRecursively();
    }

    /** A user preset file of this test's, removed at the end. */
    juce::File userPreset (const juce::String& name)
    {
        ownFiles.add (userPresets.getChildFile (name + ".zelpreset"));
        return ownFiles.getLast();
    }

    juce::File ownHome;
    juce::File userPresets;
    juce::Array<juce::File> ownFiles;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostEditorPresets, PicksAPresetFromTheListInTheWindow)
{
    // Two presets that differ in their mix; names of their own, should the folder be shared.
    ASSERT_TRUE (userPreset ("Host Editor A").replaceWithText (R"(<Parameters><PARAM id="mix" value="0.8"/></Parameters>)"));
    ASSERT_TRUE (userPreset ("Host Editor B").replaceWithText (R"(<Parameters><PARAM id="mix" value="0.2"/></Parameters>)"));

    auto* mix = plugin->getParameters()[0];
    ASSERT_EQ (mix->getName (100), "mix");

    juce::StringArray listed;
    for (const auto& file : userPresets.findChildFiles (juce::File::findFiles, false, "*.zelpreset"))
        listed.add (file.getFileNameWithoutExtension());
    listed.sort (true);
    const auto row = listed.indexOf ("Host Editor A");

    const auto undisturbed = tryInNewWindows (*plugin, { 0, 0 }, [&] (EditorWindow& shown)
    {
        // Each try starts from the default mix, so that only its own pick brings 0.8.
        mix->setValueNotifyingHost (mix->getDefaultValue());

        // The bar's list box lies at (59, 4, 226, 30) in the bar at (15, 15);
        // the open list shows the "USER PRESETS" heading and then the user
        // presets in listing order, rows of 25 pixels, the first centred 91
        // pixels down. A click into the window comes first, as a user's would.
        const auto origin = shown.editor.getScreenPosition();
        DisplayUnderTest screen;
        const auto windowsBefore = screen.countOurWindowsOnShow();
        const auto picked = screen.click (origin + juce::Point<int> (600, 100))
                         && screen.click (origin + juce::Point<int> (15 + 59 + 100, 15 + 4 + 15))
                         && runMessagesUntil ([&] { return screen.countOurWindowsOnShow() > windowsBefore; })
                         && screen.click (origin + juce::Point<int> (15 + 59 + 40, 91 + 25 * row));

        // The pick reaches the host's copy of the parameter through the plug-in's controller.
        runMessagesUntil ([&] { return ! picked || std::abs (mix->getValue() - 0.8f) <= 1.0e-3f; });

        return picked;
    });

    EXPECT_TRUE (undisturbed);
    EXPECT_NEAR (mix->getValue(), 0.8f, 1.0e-3f);
}

TEST_F (HostEditorPresets, SavesUnderTheNameTypedIntoTheDialog)
{
    const auto saved = userPreset ("hosteditorsave");

    const auto undisturbed = tryInNewWindows (*plugin, { 0, 500 }, [&] (EditorWindow& shown)
    {
        // Save lies at (288, 0, 38, 38) in the bar at (15, 15). The dialog is
        // 600 x 500 with its file name box 63 pixels above its bottom edge.
        DisplayUnderTest screen;
        const auto windowsBefore = screen.boundsOfOurWindowsOnShow();
        const auto clicked = screen.click (shown.editor.getScreenPosition() + juce::Point<int> (15 + 288 + 19, 15 + 19));

        juce::Rectangle<int> dialog;
        const auto dialogShown = [&]
        {
            for (const auto& bounds : screen.boundsOfOurWindowsOnShow())
                if (! windowsBefore.contains (bounds))
                    dialog = bounds;

            return dialog.getWidth() == 600;
        };

        const auto typed = clicked && runMessagesUntil (dialogShown)
                        && screen.click ({ dialog.getCentreX(), dialog.getBottom() - 63 })
                        && screen.type ("hosteditorsave\n");

        runMessagesUntil ([&] { return ! typed || saved.existsAsFile(); });

        return typed;
    });

    EXPECT_TRUE (undisturbed);
    EXPECT_TRUE (saved.existsAsFile());
}

TEST_F (HostEditorPresets, SaveDialogClosesWithTheEditor)
{
    const auto dialogOpened = tryInNewWindows (*plugin, { 1000, 0 }, [] (EditorWindow& shown)
    {
        // Save lies at (288, 0, 38, 38) in the bar at (15, 15); its dialog
        // is a window of its own next to the host's.
        DisplayUnderTest screen;
        const auto windowsBefore = screen.countOurWindowsOnShow();
        screen.click (shown.editor.getScreenPosition() + juce::Point<int> (15 + 288 + 19, 15 + 19));
        const auto opened = runMessagesUntil ([&] { return screen.countOurWindowsOnShow() == windowsBefore + 1; });

        // Closing the editor with the dialog open ends the dialog too.
        shown.close();
        EXPECT_TRUE (runMessagesUntil ([&] { return screen.countOurWindowsOnShow() == windowsBefore - 1; }))
            << screen.countOurWindowsOnShow() << " windows of ours on show, " << windowsBefore - 1 << " expected";

        return opened;
    });

    EXPECT_TRUE (dialogOpened);
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
}
