#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <unordered_map>

/** The help text of every control of the editor, keyed by a short component
    key. Each owner holds its own copy; looking up an absent key adds it with an
    empty text, so such a control simply gets an empty tooltip. The texts are
    UTF-8.
*/
class TooltipTexts
{
public:
    TooltipTexts();

    /** The text of the key as a tooltip; empty (and added) when the key is absent. */
    juce::String helpTextFor (const std::string& key);

    std::unordered_map<std::string, std::string> texts;
};
