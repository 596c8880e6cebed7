#include "FuzzSupport.h"

#include "engine/parameters/ParameterTexts.h"
#include "engine/parameters/ZelvorParameterHandler.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>

namespace
{
void requireNumber (float value, const char* function, const juce::String& text)
{
    if (std::isnan (value))
        FuzzSupport::fail (juce::String (function) + " gives " + juce::String (value) + " for \"" + text + "\"");
}
} // namespace

// Typed parameter texts: every parameter turns any text into a normalised value
// between 0 and 1 that reads back as a text, and the text functions give a number
// (perhaps infinite, which the parameter limits) for any text, never a NaN.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Refused texts print one line each; the run would drown in them.
    static const auto silenced = [] { std::cerr.rdbuf (nullptr); return true; }();
    juce::ignoreUnused (silenced);

    auto& processor = FuzzSupport::processor();
    auto& model = *processor.engine.parameterHandler;
    const auto text = juce::String::createStringFromData (data, static_cast<int> (size));

    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValueForText (text);

        if (! (value >= 0.0f && value <= 1.0f))
            FuzzSupport::fail ("getValueForText of " + parameter->getName (64) + " gives " + juce::String (value)
                               + " for \"" + text + "\"");

        juce::ignoreUnused (parameter->getText (value, 1024));
    }

    requireNumber (ParameterTexts::parseFloat (text), "parseFloat", text);
    requireNumber (ParameterTexts::parseFrameworkFloat (text), "parseFrameworkFloat", text);
    requireNumber (ParameterTexts::textToPercent (text), "textToPercent", text);
    requireNumber (ParameterTexts::textToSize (model, text), "textToSize", text);

    const auto decay = ParameterTexts::textToDecay (model, text);

    if (! (decay >= 0.0f && decay <= 1.0f))
        FuzzSupport::fail ("textToDecay gives " + juce::String (decay) + " for \"" + text + "\"");

    return 0;
}
