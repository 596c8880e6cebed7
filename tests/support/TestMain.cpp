#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test program runs with a JUCE message manager on the main thread, as
// the plug-in does inside a host; no display is needed.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
