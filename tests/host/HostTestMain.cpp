#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

namespace
{
/** Carries on after an X error, as JUCE's own handler does: JUCE asks for
    properties that a bare display without a window manager lacks. Xlib's
    default handler would end the process.
*/
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

// The host tests run as a DAW would: a JUCE message manager on the main thread.
// Outside a JUCE application JUCE leaves Xlib's set-up to the host: the host
// program and the plug-in open their own connections to the display and use
// them from several threads, so Xlib's thread support comes before any other
// Xlib call, and an X error must not end the process.
int main (int argc, char** argv)
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
