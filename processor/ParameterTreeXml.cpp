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
} // namespace Service
