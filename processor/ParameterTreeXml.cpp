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

    // Parameters hold floats: a value beyond the float range is as unusable as a NaN.
    for (auto child : tree)
        if (child.hasProperty (valueProperty) && ! std::isfinite (static_cast<float> (child[valueProperty])))
            child.removeProperty (valueProperty, nullptr);

    return tree;
}
} // namespace Service
