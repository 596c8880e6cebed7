#include "processor/ParameterTreeXml.h"

#include <cmath>

namespace Service
{
juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml, const juce::Identifier& treeType)
{
    if (! xml.hasTagName (treeType.toString()))
        return {};

    auto tree = juce::ValueTree::fromXml (xml);
    static const juce::Identifier valueProperty ("value");

    for (auto child : tree)
        if (child.hasProperty (valueProperty) && ! std::isfinite (static_cast<double> (child[valueProperty])))
            child.removeProperty (valueProperty, nullptr);

    return tree;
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

    return juce::parseXML (juce::String::fromUTF8 (text, numBytes));
}
} // namespace Service
