#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The message queue's own dispatch step (Linux); the tests run no dispatch loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers every message posted so far, such as a button's triggerClick. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Clicks the button as the user would, with the button's own checks (an
    enabled button only) and listeners.
*/
inline void click (juce::Button& button)
{
    button.triggerClick();
    dispatchPendingMessages();
}
