/*
 * Feeds malformed host state blocks, preset files and parameter texts to the processor, the preset
 * manager and ParameterTexts, and checks that each one is either refused with nothing changed or
 * settled to a defined value. Host state is built by stateBlockWith and compared byte for byte
 * through stateOf before and after setStateInformation. Preset cases go through
 * MalformedPresetTest, which writes a file into the scratch folder's "User Presets" and loads it
 * by name through a PresetManager bound to a SmallParameterTree. A refused preset shows as an
 * empty current name and mix still at 0.333.
 */
#include "engine/parameters/ParameterTexts.h"
#include "processor/PresetManager.h"
#include "processor/ZelvorAudioProcessor.h"
#include "SmallParameterTree.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <limits>

// Inputs from outside (host state blocks, preset files, typed texts) that once
// made JUCE read past a buffer, read other files or overflow an int.
namespace
{
// Builds a block in the layout setStateInformation reads: a fixed leading int, the text's byte
// length as an int, the text itself and a closing zero byte. The length comes from strlen, so the
// text must not hold an embedded zero byte.
juce::MemoryBlock stateBlockWith (const char* text)
{
    juce::MemoryOutputStream out;
    const auto length = std::strlen (text);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (length));
    out.write (text, length);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Snapshots the processor's saved state, so two calls can be compared to show that a refused block
// changed nothing.
juce::MemoryBlock stateOf (ZelvorAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

TEST (MalformedInput, StateThatJuceCannotParseSafelyIsRefused)
{
    ZelvorAudioProcessor processor;
    const auto before = stateOf (processor);

    // Bytes that are not UTF-8 (the last one a lead byte whose sequence would
    // run past the end of the text), and a processing instruction between texts.
    for (const auto* text : { "<Parameters presetName=\"\xff\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>",
                              "<Parameters presetName=\"\">e<?pi?>e<PARAM id=\"mix\" value=\"0.9\"/></Parameters>",
                              "<Parameters presetName=\"\x8e\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>",
                              "<Parameters><PARAM id=\"mix\" value=\"0.9\"/></Parameters>\xe2" })
    {
        const auto block = stateBlockWith (text);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // A refused block must leave the saved state byte-for-byte equal to the one taken before
        // the loop, including the preset name.
        EXPECT_EQ (stateOf (processor), before) << text;
    }

    // A well-formed block must still load: the two UTF-8 bytes decode to one accented letter,
    // &#10; to a newline and &#x41; to "A", which gives the expected name "Séjour\nA".
    const auto valid = stateBlockWith ("<Parameters presetName=\"S\xc3\xa9jour&#10;&#x41;\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>");
    processor.setStateInformation (valid.getData(), static_cast<int> (valid.getSize()));
    EXPECT_FLOAT_EQ (processor.getParameterTree().getRawParameterValue (ParameterIds::mix)->load(), 0.9f);
    EXPECT_EQ (processor.getPresetManager().getCurrentPreset(), juce::String::fromUTF8 ("S\xc3\xa9jour\nA"));
}

class MalformedPresetTest : public ::testing::Test
{
protected:
    // The manager prints to stdout when it is built, so that output is captured and dropped to
    // keep test logs quiet.
    MalformedPresetTest()
    {
        ::testing::internal::CaptureStdout();
        manager = std::make_unique<Service::PresetManager> (processor.tree, scratch.folder);
        ::testing::internal::GetCapturedStdout();
    }

    void writeUserPreset (const juce::String& name, const juce::MemoryBlock& content) const
    {
        // Presets are written straight into the scratch folder's "User Presets" subfolder, where
        // loadPreset looks for user files.
        const auto file = scratch.folder.getChildFile ("User Presets").getChildFile (name + ".zelpreset");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
    }

    ScratchFolder scratch;
    SmallParameterTree processor;
    std::unique_ptr<Service::PresetManager> manager;
};

TEST_F (MalformedPresetTest, PresetFilesThatJuceCannotParseSafelyAreRefused)
{
    ASSERT_TRUE (scratch.folder.getChildFile ("User Presets").createDirectory().wasOk());
    // Had the DOCTYPE below been followed, this file would set the entity "level" to 0.9, and mix
    // would move away from 0.333.
    ASSERT_TRUE (scratch.folder.getChildFile ("User Presets/declarations.dtd").replaceWithText ("<!ENTITY level \"0.9\">"));

    // A declaration that would make the parser read another file, entities
    // that refer to one another, and a processing instruction between texts.
    const juce::String presets[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Parameters SYSTEM \"declarations.dtd\">\n"
        "<Parameters presetName=\"\"><PARAM id=\"mix\" value=\"&level;\"/></Parameters>\n",
        "<!doctype Parameters [<!ENTITY a \"&b;x\"><!ENTITY b \"&a;y\">]>\n"
        "<Parameters presetName=\"&a;\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>\n",
        "<Parameters presetName=\"\">e<?pi?>e<PARAM id=\"mix\" value=\"0.9\"/></Parameters>",
        "<Parameters presetName=\"&#x41\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>&#x",
        "<Parameters presetName=\"&#1114112;\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>",
    };

    for (const auto& preset : presets)
    {
        // Every case reuses the name "Refused", so each write replaces the file from the case
        // before it.
        writeUserPreset ("Refused", juce::MemoryBlock (preset.toRawUTF8(), preset.getNumBytesAsUTF8()));
        manager->loadPreset ("Refused");

        // Nothing has been loaded before, so a refused file leaves the name empty and mix at its
        // default.
        EXPECT_EQ (manager->getCurrentPreset(), "") << preset;
        EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.333f) << preset;
    }
}

TEST_F (MalformedPresetTest, PresetFileInWindows1252Loads)
{
    const char text[] = "<Parameters presetName=\"Caf\xe9\"><PARAM id=\"mix\" value=\"0.7\"/></Parameters>";
    // The subtraction drops the array's closing zero, so the file holds only the text. The single
    // byte 0xE9, which is "é" in Windows-1252, is not valid UTF-8 and must still be accepted. The
    // current name comes from the file name, not from the stored presetName.
    writeUserPreset ("Cafe", juce::MemoryBlock (text, sizeof (text) - 1));

    manager->loadPreset ("Cafe");

    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.7f);
    EXPECT_EQ (manager->getCurrentPreset(), "Cafe");
}

TEST_F (MalformedPresetTest, ValueWithAnExponentOfTenOrMoreDigitsTakesTheDefault)
{
    // Mix starts at 0.5, not its default, so the check below shows that the unreadable value was
    // replaced by 0.333 and not simply skipped. Decay still loads, so one bad value does not
    // refuse the whole file.
    processor.setValue (ParameterIds::mix, 0.5f);
    const juce::String preset = "<Parameters presetName=\"\"><PARAM id=\"mix\" value=\"4e99999999999\"/>"
                                "<PARAM id=\"decay\" value=\"0.25\"/></Parameters>";
    writeUserPreset ("Huge", juce::MemoryBlock (preset.toRawUTF8(), preset.getNumBytesAsUTF8()));

    manager->loadPreset ("Huge");

    EXPECT_EQ (manager->getCurrentPreset(), "Huge");
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.333f);
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::decay), 0.25f);
}

TEST (MalformedInput, RepeatedNonFiniteValueTakesTheDefault)
{
    ZelvorAudioProcessor processor;
    const auto block = stateBlockWith ("<Parameters presetName=\"\"><PARAM id=\"mix\" value=\"nan\" value=\"inf\" value=\"nan\"/>"
                                       "<PARAM id=\"decay\" value=\"0.25\" value=\"nan\"/></Parameters>");

    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    auto& tree = processor.getParameterTree();
    EXPECT_FLOAT_EQ (tree.getRawParameterValue (ParameterIds::mix)->load(), 0.333f);
    // Decay keeps 0.25 even though a later value is "nan", while mix, whose first value is "nan",
    // falls back to 0.333. Both results match reading the first value attribute of each PARAM.
    EXPECT_FLOAT_EQ (tree.getRawParameterValue (ParameterIds::decay)->load(), 0.25f);
    // State must still be saved with content, longer than the 8 bytes of the two leading ints
    // alone.
    EXPECT_TRUE (stateOf (processor).getSize() > 8);
}

TEST (MalformedInput, TextWithAnExponentOfTenOrMoreDigitsIsSettledWithoutJuce)
{
    struct Case
    {
        const char* text;
        float value;
        const char* errorLine;
    };

    // An empty errorLine means nothing may be written to stderr. 4294967297 is 2^32 + 1, so an
    // exponent held in a 32-bit int would wrap to 1; infinity shows the full exponent is kept.
    // "5e00000000001 Hz" has an exponent of 1 written with leading zeros, giving 50, and the
    // trailing unit is ignored. A zero mantissa stays 0 even with a huge exponent.
    const Case cases[] = {
        { "1e4294967297", std::numeric_limits<float>::infinity(), "" },
        { "-2.5E+99999999999", -std::numeric_limits<float>::infinity(), "" },
        { "1e-4294967297", 0.0f, "" },
        { "0e99999999999", 0.0f, "" },
        { "5e00000000001 Hz", 50.0f, "" },
        { "7e123456789x", std::numeric_limits<float>::infinity(), "" },
    };

    for (const auto& testCase : cases)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ (ParameterTexts::parseFrameworkFloat (testCase.text), testCase.value) << testCase.text;
        EXPECT_EQ (::testing::internal::GetCapturedStderr(), testCase.errorLine) << testCase.text;
    }
}
} // namespace
