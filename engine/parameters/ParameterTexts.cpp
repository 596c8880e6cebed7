/*
 * Turns parameter values into display text and display text back into values, for the parameter
 * model to attach to each parameter. Numbers are read either by parseFloat, which uses std::stof,
 * or by parseFrameworkFloat, which uses JUCE's reader behind the valueOfHugeExponent guard. Either
 * way a NaN becomes 0 plus one line on the error stream. decayToText stores 2 in the model's
 * displayAlgorithm and reads those ranges. textToDecay and both size functions read the ranges of
 * whichever algorithm displayAlgorithm holds.
 */
#include "engine/parameters/ParameterTexts.h"

#include "engine/parameters/ZelvorParameterHandler.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace ParameterTexts
{
namespace
{
    void reportInvalidInput (const char* reason)
    {
        std::cerr << "Invalid input: " << reason << std::endl;
    }

    // Decay position to seconds follows a power curve through the range's default at 0.5.
    struct DecayCurve
    {
        float bottom, top, skew;
    };

    // Solves bottom + (top - bottom) * x^(1/skew) = centre at x = 0.5. For example, bottom 0, top
    // 10 and centre 2.5 give skew log10 0.5 / log10 0.25 = 0.5, and position 0.5 then maps back to
    // 10 * 0.25 = 2.5 seconds. The subscripts run on the copy made first, not on the const
    // argument.
    DecayCurve decayCurveOf (const AlgorithmRanges::RangeMap& constRanges)
    {
        auto ranges = constRanges;
        const auto bottom = ranges["decayTime_bottom"];
        const auto top = ranges["decayTime_top"];
        const auto centre = ranges["decayTime_default"];
        return { bottom, top, std::log10 (0.5f) / std::log10 ((centre - bottom) / (top - bottom)) };
    }

    // "n% word" on either side of 0.5, truncating the percentage toward zero.
    juce::String balanceText (float value, const char* belowWord, const char* aboveWord, const char* centreText)
    {
        // Example: 0.25 gives (0.5 - 0.25) * 200 = 50, so tilt reads "50% drk"; 0.75 gives "50%
        // brt"; exactly 0.5 gives the centre text.
        if (value < 0.5f)
            return juce::String (static_cast<int> ((0.5f - value) * 200.0f)) + belowWord;

        if (value > 0.5f)
            return juce::String (static_cast<int> ((value - 0.5f) * 200.0f)) + aboveWord;

        return centreText;
    }
} // namespace

// Walks the text by hand: optional sign, then digits with at most one point, then e or E, then an
// optional exponent sign. Leading exponent zeros are skipped and the remaining exponent digits are
// counted. So "1e0000000005" counts one digit and gives nothing. "2e1234567890" gives infinity and
// "-2e1234567890" minus infinity. "0e9999999999" and "2e-1234567890" both give 0.
std::optional<float> valueOfHugeExponent (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    auto negative = false;

    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    auto digitsFound = false;
    auto nonZero = false;

    for (auto pointFound = false;; ++p)
    {
        if (p.isDigit())
        {
            digitsFound = true;
            nonZero = nonZero || *p != '0';
        }
        else if (*p == '.' && ! pointFound)
        {
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    // Text with no mantissa digit, such as ".e5", or with no exponent mark is left to the ordinary
    // reader.
    if (! digitsFound || (*p != 'e' && *p != 'E'))
        return {};

    ++p;
    auto negativeExponent = false;

    if (*p == '-' || *p == '+')
        negativeExponent = p.getAndAdvance() == '-';

    while (*p == '0')
        ++p;

    auto exponentDigits = 0;

    for (; p.isDigit(); ++p)
        ++exponentDigits;

    if (exponentDigits < 10)
        return {};

    if (! nonZero || negativeExponent)
        return 0.0f;

    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
}

float skewForCentre (float start, float end, float centre, float proportion)
{
    return std::log10 (proportion) / std::log10 ((centre - start) / (end - start));
}

float parseFloat (const juce::String& text)
{
    try
    {
        // stof skips leading whitespace and reads only the leading number, so "12 ms" reads as 12.
        const auto value = std::stof (text.toStdString());

        // stof reads "nan" as a NaN, which no parameter can take; "inf" reads as
        // infinity, which the caller's limits turn into the end of the range.
        if (std::isnan (value))
        {
            reportInvalidInput ("invalid stof argument");
            return 0.0f;
        }

        return value;
    }
    catch (const std::invalid_argument&)
    {
        reportInvalidInput ("invalid stof argument");
    }
    catch (const std::out_of_range&)
    {
        reportInvalidInput ("stof argument out of range");
    }

    return 0.0f;
}

float parseFrameworkFloat (const juce::String& text)
{
    const auto settled = valueOfHugeExponent (text);
    const auto value = settled.has_value() ? *settled : text.getFloatValue();

    // A number beyond the float range reads as infinity, which the parameter
    // limits to the end of its range; only a NaN is refused.
    if (! std::isnan (value))
        return value;

    reportInvalidInput ("invalid stof argument");
    return 0.0f;
}

juce::String percentToText (float value, int)
{
    return juce::String::formatted ("%0.1f", static_cast<double> (value * 100.0f));
}

float textToPercent (const juce::String& text)
{
    return parseFloat (text) / 100.0f;
}

juce::String decayToText (ZelvorParameterHandler& model, float value, int)
{
    model.displayAlgorithm = 2.0f;
    const auto curve = decayCurveOf (model.getAlgorithmRanges (2.0f));
    // When the default lies inside the range the skew is positive, so position 0 gives 10^(-inf) =
    // 0, that is, bottom seconds.
    const auto seconds = curve.bottom + (curve.top - curve.bottom) * std::pow (10.0f, std::log10 (value) / curve.skew);

    // NaN takes this branch too, since ! (NaN < 1) holds.
    if (! (value < 1.0f))
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));

    // 1.234 seconds prints "1.23 sec"; 12.34 prints "12.3 sec".
    return juce::String::formatted (seconds < 2.0f ? "%0.2f" : "%0.1f", static_cast<double> (seconds)) + " sec";
}

float textToDecay (ZelvorParameterHandler& model, const juce::String& text)
{
    const auto curve = decayCurveOf (model.getAlgorithmRanges (model.displayAlgorithm));
    const auto seconds = parseFloat (text);
    // Inverts decayToText's curve: with bottom 0, top 10 and skew 0.5, "2.5" gives 10^(0.5 * log10
    // 0.25) = 0.5. Seconds below bottom make the log NaN, which becomes 0 below. Seconds past top,
    // and "inf", give more than 1 and are limited to 1.
    auto position = std::pow (10.0f, curve.skew * std::log10 ((seconds - curve.bottom) / (curve.top - curve.bottom)));

    if (std::isnan (position))
        position = 0.0f;

    return juce::jlimit (0.0f, 1.0f, position);
}

juce::String sizeToText (ZelvorParameterHandler& model, float value, int)
{
    auto ranges = model.getAlgorithmRanges (model.displayAlgorithm);
    const auto bottom = ranges["size_bottom"];
    const auto top = ranges["size_top"];
    const auto size = bottom + value * (top - bottom);
    return juce::String::formatted (size < 5.0f ? "%.1f" : "%.0f", static_cast<double> (size));
}

float textToSize (ZelvorParameterHandler& model, const juce::String& text)
{
    auto ranges = model.getAlgorithmRanges (model.displayAlgorithm);
    const auto bottom = ranges["size_bottom"];
    const auto top = ranges["size_top"];
    // Not limited to 0..1 here; a size outside the algorithm's range gives a position outside it.
    return (parseFloat (text) - bottom) / (top - bottom);
}

juce::String tiltToText (float value, int)
{
    return balanceText (value, "% drk", "% brt", "none");
}

juce::String characterToText (float value, int)
{
    return balanceText (value, "% dgtl", "% vntg", "balanced");
}
} // namespace ParameterTexts
