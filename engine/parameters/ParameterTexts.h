#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class ZelvorParameterHandler;

/** Display texts of the parameters and their inverses. */
namespace ParameterTexts
{
/** The skew that puts `centre` at the normalised position `proportion`. */
float skewForCentre (float start, float end, float centre, float proportion);

/** Reads the leading number of a text as std::stof does ("inf" gives infinity,
    which the caller limits). Text without a number, a number beyond the float
    range or a NaN gives 0 and one "Invalid input: " line on the error stream.
*/
float parseFloat (const juce::String& text);

/** The value of a text whose leading number has an exponent of ten or more
    digits: infinite, or 0 for a zero or a negative exponent, as JUCE's number
    reader means to read it; that reader overflows an int on such a text, so it
    must never see one. Nothing for any other text.
*/
std::optional<float> valueOfHugeExponent (const juce::String& text);

/** JUCE's own text-to-value conversion: an infinite number passes (the parameter
    limits it to its range end); a NaN gives 0 and one "Invalid input: " line.
*/
float parseFrameworkFloat (const juce::String& text);

juce::String percentToText (float value, int maximumLength);
float textToPercent (const juce::String& text);

juce::String decayToText (ZelvorParameterHandler& model, float value, int maximumLength);
float textToDecay (ZelvorParameterHandler& model, const juce::String& text);

juce::String sizeToText (ZelvorParameterHandler& model, float value, int maximumLength);
float textToSize (ZelvorParameterHandler& model, const juce::String& text);

juce::String tiltToText (float value, int maximumLength);
juce::String characterToText (float value, int maximumLength);
} // namespace ParameterTexts
