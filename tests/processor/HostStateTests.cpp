/*
 * Tests the processor's state block directly, without a host. The block getStateInformation writes
 * is a 4-byte magic word, a little-endian length word, the XML text and one zero byte; blockWith
 * builds blocks in that layout, with a length word that may lie. The tests cover the exact bytes
 * after construction, a round trip into a fresh processor, and blocks that must be ignored
 * entirely. They also cover lenient reading: root tag case, defaults for values that are missing
 * or not finite, unknown children, and the length word bounding the text. A last test covers the
 * presets folder each processor creates. The fixture's SetUp halts a test before any processor is
 * built unless that folder lies under the temporary directory.
 */
#include "processor/PresetFolders.h"
#include "processor/ZelvorAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
// The ids every restored tree must have one child for, in the order ParameterIds::all lists them.
const juce::StringArray parameterIds (ParameterIds::all.data(), static_cast<int> (ParameterIds::all.size()));

// The length word is a separate argument so tests can write one that disagrees with the text:
// zero, negative, too short or far too long.
juce::MemoryBlock blockWith (const juce::String& text, int lengthWord)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (lengthWord);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // A trailing zero byte, as in the blocks the processor writes.
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock blockWith (const juce::String& text)
{
    // The default length is the UTF-8 byte count, not the character count; the two differ for any
    // text outside ASCII.
    return blockWith (text, static_cast<int> (text.getNumBytesAsUTF8()));
}

class HostStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every processor creates the presets folder: it must lie in a scratch home.
        ASSERT_TRUE (Service::defaultDirectory.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
            << "Run the tests with HOME set to a scratch folder below the temporary folder";
    }

    static float value (ZelvorAudioProcessor& processor, const juce::String& id)
    {
        // The raw parameter value is in the parameter's own units, e.g. 4000 for highCut, not
        // normalised.
        return processor.getParameterTree().getRawParameterValue (id)->load();
    }

    static void setValue (ZelvorAudioProcessor& processor, const juce::String& id, float newValue)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        // Converts from parameter units to 0..1 first, so callers can pass values such as 4000 Hz.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    static float defaultOf (ZelvorAudioProcessor& processor, const juce::String& id)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        // The stored default is normalised, so it is converted back to parameter units to compare
        // with value().
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    static juce::MemoryBlock stateOf (ZelvorAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    static juce::String textOf (const juce::MemoryBlock& block)
    {
        // Skips the 8-byte header and drops the final zero byte: a 100-byte block yields 91 bytes
        // of text.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
    }

    /** The processor with some values and a preset name away from the defaults. */
    void moveAwayFromDefaults (ZelvorAudioProcessor& processor)
    {
        setValue (processor, ParameterIds::mix, 0.8f);
        setValue (processor, ParameterIds::highCut, 4000.0f);
        setValue (processor, ParameterIds::size, 0.25f);
        // The name is set directly on the tree, so no preset file is involved.
        processor.getParameterTree().state.setProperty ("presetName", "Before", nullptr);
    }

    void expectUnchanged (ZelvorAudioProcessor& processor)
    {
        EXPECT_FLOAT_EQ (value (processor, ParameterIds::mix), 0.8f);
        EXPECT_FLOAT_EQ (value (processor, ParameterIds::highCut), 4000.0f);
        EXPECT_FLOAT_EQ (value (processor, ParameterIds::size), 0.25f);
        EXPECT_EQ (processor.getPresetManager().getCurrentPreset(), "Before");
        // A rejected block must not replace the tree either, so the root type is still
        // "Parameters".
        EXPECT_EQ (processor.getParameterTree().state.getType().toString(), "Parameters");
    }
};

TEST_F (HostStateTest, BlockAfterConstructionHoldsTheDefaultTreeOnOneLine)
{
    ZelvorAudioProcessor processor;
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), 4), "VC2!");
    // The length word counts only the text: the block's size minus 8 header bytes and 1 zero byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    // The XML declaration and the root share one line, separated by a space, and the root carries
    // an empty presetName and the version.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters presetName=\"\" version=\"1.1.9\"><PARAM "))
        << text;
    EXPECT_TRUE (text.endsWith ("/></Parameters>")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n\t"));
    EXPECT_FALSE (text.contains ("  "));
    EXPECT_EQ (text.indexOfChar (0), -1);

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // Exactly one child per parameter, each found by its id below.
    EXPECT_EQ (xml->getNumChildElements(), parameterIds.size());

    for (const auto& id : parameterIds)
    {
        const auto* child = xml->getChildByAttribute ("id", id);
        ASSERT_NE (child, nullptr) << id;
        EXPECT_EQ (child->getTagName(), "PARAM");
        // Each child holds just id and value.
        EXPECT_EQ (child->getNumAttributes(), 2);
        EXPECT_FLOAT_EQ (static_cast<float> (child->getDoubleAttribute ("value")), defaultOf (processor, id)) << id;
    }
}

TEST_F (HostStateTest, FreshInstanceRestoresValuesAndPresetName)
{
    ZelvorAudioProcessor source;
    moveAwayFromDefaults (source);
    // Saving the preset makes "Saved" the current name before the block is taken; deleting the
    // file afterwards leaves the block unchanged.
    source.getPresetManager().savePreset ("Saved");
    const auto block = stateOf (source);
    source.getPresetManager().deletePreset ("Saved");

    ZelvorAudioProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    for (const auto& id : parameterIds)
        EXPECT_EQ (value (restored, id), value (source, id)) << id;

    // The name comes back even though its file is gone.
    EXPECT_EQ (restored.getPresetManager().getCurrentPreset(), "Saved");
    // Saving the restored processor must reproduce the original block byte for byte.
    EXPECT_EQ (stateOf (restored), block);
}

TEST_F (HostStateTest, UnreadableBlocksLeaveTheStateUnchanged)
{
    ZelvorAudioProcessor processor;
    moveAwayFromDefaults (processor);

    const juce::String tree = "<Parameters presetName=\"After\"><PARAM id=\"mix\" value=\"0.1\"/></Parameters>";
    auto wrongMagic = blockWith (tree);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    // Built with empty text and length 0; the case below keeps only its first 8 bytes, leaving no
    // text and no zero byte.
    const auto headerOnly = blockWith ({}, 0);

    struct Case { const char* what; juce::MemoryBlock block; };
    // "cut by its length word" keeps only the first 40 bytes of the tree, which ends before any
    // closing tag.
    const Case cases[] = {
        { "empty", {} },
        { "magic and length only", juce::MemoryBlock (headerOnly.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "length 0", blockWith (tree, 0) },
        { "negative length", blockWith (tree, -5) },
        { "not XML", blockWith ("not XML at all") },
        { "unclosed element", blockWith ("<Parameters presetName=\"After\"><PARAM id=\"mix\" value=\"0.1\"/>") },
        { "other root", blockWith ("<Settings presetName=\"After\"><PARAM id=\"mix\" value=\"0.1\"/></Settings>") },
        { "cut by its length word", blockWith (tree, 40) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.setStateInformation (c.block.getData(), static_cast<int> (c.block.getSize()));
        expectUnchanged (processor);
    }
}

TEST_F (HostStateTest, RootTagIsComparedWithoutCaseAndMissingValuesTakeDefaults)
{
    // The root tag matches in any case.
    for (const juce::String tag : { "parameters", "PARAMETERS", "Parameters" })
    {
        SCOPED_TRACE (tag.toStdString());
        ZelvorAudioProcessor processor;
        moveAwayFromDefaults (processor);

        // The values nan, inf and -1e39 (outside the float range) each fall back to the default.
        // size has no child, so its 0.25 also returns to the default rather than staying.
        const auto text = "<?xml version=\"1.0\"?><" + tag + " presetName=\"Restored\">"
                        + "<PARAM id=\"decay\" value=\"0.75\"/><PARAM id=\"mix\" value=\"nan\"/>"
                        + "<PARAM id=\"highCut\" value=\"inf\"/><PARAM id=\"tilt\" value=\"-1e39\"/>"
                        + "<PARAM id=\"unknown\" value=\"3\"/></" + tag + ">";
        const auto block = blockWith (text);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        EXPECT_EQ (processor.getPresetManager().getCurrentPreset(), "Restored");
        EXPECT_FLOAT_EQ (value (processor, ParameterIds::decay), 0.75f);

        for (const auto& id : { ParameterIds::mix, ParameterIds::highCut, ParameterIds::tilt, ParameterIds::size })
            EXPECT_FLOAT_EQ (value (processor, id), defaultOf (processor, id)) << id;

        // The unknown child stays; every parameter has its own child again.
        const auto xml = juce::parseXML (textOf (stateOf (processor)));
        ASSERT_NE (xml, nullptr);
        // One child per parameter plus the unknown one, which is kept as it was read.
        EXPECT_EQ (xml->getNumChildElements(), parameterIds.size() + 1);
        EXPECT_NE (xml->getChildByAttribute ("id", "unknown"), nullptr);
        // The block had no version attribute, and the restored tree is taken as read, so none is
        // added.
        EXPECT_FALSE (xml->hasAttribute ("version"));
    }
}

TEST_F (HostStateTest, LengthWordLimitsTheText)
{
    ZelvorAudioProcessor processor;
    const juce::String tree = "<Parameters presetName=\"Long\"><PARAM id=\"mix\" value=\"0.2\"/></Parameters>";

    // A length word past the end of the data reads up to the end.
    auto longer = blockWith (tree, 100000);
    // Only the 8-byte header is counted past; the text stops at the end of the data, not at the
    // length word.
    processor.setStateInformation (longer.getData(), static_cast<int> (longer.getSize()));
    EXPECT_EQ (processor.getPresetManager().getCurrentPreset(), "Long");
    EXPECT_FLOAT_EQ (value (processor, ParameterIds::mix), 0.2f);

    // A shorter one ignores what lies behind it.
    const auto shorter = blockWith (tree.replace ("Long", "Short").replace ("0.2", "0.4") + "<garbage",
                                    static_cast<int> (tree.length()) + 1);
    // Replacing "Long" with "Short" adds one byte and "0.2" to "0.4" adds none, so tree.length() +
    // 1 covers exactly the edited tree and leaves out "<garbage".
    processor.setStateInformation (shorter.getData(), static_cast<int> (shorter.getSize()));
    EXPECT_EQ (processor.getPresetManager().getCurrentPreset(), "Short");
    EXPECT_FLOAT_EQ (value (processor, ParameterIds::mix), 0.4f);
}

TEST_F (HostStateTest, RandomAndTruncatedBlocksAreIgnored)
{
    ZelvorAudioProcessor processor;
    moveAwayFromDefaults (processor);
    // The reference block is taken after moving away from the defaults. Truncated sizes run 0, 7,
    // 14, … below its size minus 1.
    const auto valid = stateOf (processor);
    juce::Random random (20261212);

    // Every truncation of a valid block cuts its closing tag.
    for (size_t size = 0; size < valid.getSize() - 1; size += 7)
        processor.setStateInformation (valid.getData(), static_cast<int> (size));

    for (int i = 0; i < 300; ++i)
    {
        // Random lengths from 0 to 599 bytes.
        juce::MemoryBlock block (static_cast<size_t> (random.nextInt (600)));
        random.fillBitsRandomly (block.getData(), block.getSize());

        // Half of the blocks long enough for a header get the valid block's first 8 bytes, so they
        // reach the length and XML parsing.
        if (block.getSize() >= 8 && random.nextBool())
            block.copyFrom (valid.getData(), 0, 8);

        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    expectUnchanged (processor);
    // Beyond the values and the name, the saved block must match the one taken before any bad
    // input, byte for byte.
    EXPECT_EQ (stateOf (processor), valid);
}

TEST_F (HostStateTest, EveryProcessorAnnouncesAndCreatesThePresetsFolder)
{
    // Removes the folder first, so the first processor must create it and the second finds it
    // already present.
    Service::makerDirectory.deleteRecursively();

    for (int i = 0; i < 2; ++i)
    {
        ::testing::internal::CaptureStdout();
        ZelvorAudioProcessor processor;
        // Each construction prints exactly one line naming the presets folder.
        EXPECT_EQ (::testing::internal::GetCapturedStdout(),
                   "defaultDirectory: " + Service::defaultDirectory.getFullPathName().toStdString() + "\n");
        EXPECT_TRUE (Service::defaultDirectory.isDirectory());
        // A new processor starts with an empty preset name and the version attribute set.
        EXPECT_EQ (processor.getParameterTree().state["presetName"].toString(), "");
        EXPECT_EQ (processor.getParameterTree().state["version"].toString(), "1.1.9");
    }

    EXPECT_EQ (Service::defaultDirectory,
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Vantrel Effects/Zelvor Plate/Presets"));
    // Only the Presets folder itself is created, with no "User Presets" subfolder.
    EXPECT_FALSE (Service::defaultDirectory.getChildFile ("User Presets").exists());
}
} // namespace
