#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Service
{
/** Turns the XML of a host state or a preset file into a parameter tree.

    Gives an invalid tree when the element's tag is not the tree's type
    (compared without regard to letter case), so that foreign XML can never
    replace the tree. A child's "value" that does not read as a finite number
    is dropped (so is one whose exponent has ten or more digits, which JUCE
    cannot read): that parameter then takes its default, as if the value were
    missing.
*/
juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml, const juce::Identifier& treeType);

/** Parses the XML text of a host state or a preset file. Text with a document
    type declaration, with a processing instruction other than the leading XML
    declaration, or with a numeric character reference that is not well formed
    gives nothing: the plug-in never writes any of these, and JUCE's parser loops
    forever on the first two (on entities that refer to others, and on a
    processing instruction followed by text inside an element) and reads past
    the end of the text on the third.
*/
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

/** Reads the XML of a host state block as juce::AudioProcessor::getXmlFromBinary
    does, through parseXmlText, except that text which is not valid UTF-8 gives
    nothing: it is no well-formed XML, and JUCE's parser reads past the end of
    such text.
*/
std::unique_ptr<juce::XmlElement> xmlFromStateBlock (const void* data, int sizeInBytes);
} // namespace Service
