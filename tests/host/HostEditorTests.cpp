#include "PluginHost.h"

#include <gtest/gtest.h>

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
