#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The host tests run as a DAW would: a JUCE message manager on the main thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
