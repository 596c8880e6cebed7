#include "processor/ParameterTreeXml.h"

#include "engine/parameters/ParameterTexts.h"

#include <cmath>

namespace Service
{
juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml, const juce::Identifier& treeType)
{
    if (! xml.hasTagName (treeType.toString()))
        return {};

    auto tree = juce::ValueTree::fromXml (xml);
    static const juce::Identifier valueProperty ("value");

    // Parameters hold floats: a value beyond the float range is as unusable as
    // a NaN. JUCE reads the value as a number again, so a huge exponent, which
    // its reader cannot take, is dropped too. An element may repeat the
    // attribute; each removal takes the first, which is the one JUCE reads.
    for (auto child : tree)
        while (child.hasProperty (valueProperty)
               && (ParameterTexts::valueOfHugeExponent (child[valueProperty].toString()).has_value()
                   || ! std::isfinite (static_cast<float> (child[valueProperty]))))
            child.removeProperty (valueProperty, nullptr);

    return tree;
}

namespace
{
/** True when every numeric character reference ("&#...;") is well formed: JUCE's
    parser steps past the end of the text on some that are not, and turns
    others into characters that are not valid.
*/
bool characterReferencesAreWellFormed (const juce::String& text)
{
    for (auto start = text.indexOf ("&#"); start >= 0; start = text.indexOf (start + 2, "&#"))
    {
        auto p = text.getCharPointer() + (start + 2);
        const auto hexadecimal = *p == 'x' || *p == 'X';

        if (hexadecimal)
            ++p;

        juce::int64 code = 0;
        auto digits = 0;

        for (; digits < 8; ++digits, ++p)
        {
            const auto digit = hexadecimal ? juce::CharacterFunctions::getHexDigitValue (*p)
                                           : (juce::CharacterFunctions::isDigit (*p) ? static_cast<int> (*p - '0') : -1);
            if (digit < 0)
                break;

            code = code * (hexadecimal ? 16 : 10) + digit;
        }

        if (digits == 0 || *p != ';' || code == 0 || code > 0x10ffff)
            return false;
    }

    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (! characterReferencesAreWellFormed (text))
        return {};

    auto afterDeclaration = text.trimStart();

    if (afterDeclaration.startsWith ("<?xml"))
        afterDeclaration = afterDeclaration.fromFirstOccurrenceOf ("?>", false, false);

    if (afterDeclaration.contains ("<?") || afterDeclaration.containsIgnoreCase ("<!DOCTYPE"))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto stringLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (stringLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto numBytes = juce::jmin (sizeInBytes - 8, stringLength);

    if (! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};

    return parseXmlText (juce::String::fromUTF8 (text, numBytes));
}
} // namespace Service
