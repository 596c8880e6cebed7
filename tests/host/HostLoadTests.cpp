/*
 * Exercises the built bundle through JUCE's VST3 hosting, the way a DAW would. The tests check its
 * single description, the order and default texts of its parameters, how typed texts become
 * normalised values, and which bus layouts it accepts. The first test scans the bundle directly.
 * The other tests create a fresh instance through PluginHost::instantiate, so no test depends on
 * another's parameter changes.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

TEST (HostLoad, DescribesThePlugin)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // Scanning the bundle path yields one description per plug-in class the format finds. The next
    // assertion allows exactly one.
    format.findAllTypesForFile (found, PluginHost::bundle().getFullPathName());

    ASSERT_EQ (found.size(), 1);
    // The fields below are the name, vendor, version, category and channel counts a host would
    // show before creating an instance.
    const auto& description = *found.getFirst();
    EXPECT_EQ (description.name, "Zelvor Plate");
    EXPECT_EQ (description.manufacturerName, "Vantrel Effects");
    EXPECT_EQ (description.version, "1.1.9");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostLoad, ListsTheParametersInOrderWithTheirTexts)
{
    auto plugin = PluginHost::instantiate();
    ASSERT_NE (plugin, nullptr);

    // These are the names in the order the host adapter reports them; the loop below compares by
    // index, so inserting or moving a parameter breaks it.
    const juce::StringArray ids { "mix", "predelayMs", "decay", "highCut", "lowCut", "tilt",
                                  "duckingAmount", "duckingSpeed", "modulationFrequency", "modulationWidth",
                                  "size", "diffusion", "dampingFreq_plate", "character", "dampingIntensity" };

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), ids.size() + 1); // the host adapter adds "Bypass"

    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (parameters[i]->getName (100), ids[i]);

    // The adapter's extra parameter sits after all of the plug-in's own, at index ids.size(), here
    // 15.
    EXPECT_EQ (parameters[ids.size()]->getName (100), "Bypass");

    struct Case { int index; const char* text; };
    // These are the default texts of a fresh instance: index 2 is "decay", 0 is "mix", 5 is "tilt"
    // and 10 is "size". The id is streamed on failure so the message names the parameter.
    for (const auto& c : { Case { 2, "2.5 sec" }, Case { 0, "33.3" }, Case { 5, "none" }, Case { 10, "2.0" } })
        EXPECT_EQ (parameters[c.index]->getCurrentValueAsText(), c.text) << ids[c.index];
}

// Typed texts through the host's parameter interface: numbers beyond the float range
// or infinite end at the range's end, as the parameters limit them; only text without
// a number, a NaN, or (for the percent parameters' std::stof) a number beyond the
// float range is refused, with one line on the error stream.
TEST (HostLoad, TypedTextsBeyondTheRangeEndAtItsEnds)
{
    auto plugin = PluginHost::instantiate();
    ASSERT_NE (plugin, nullptr);

    struct Case { const char* id; const char* text; float normalised; const char* errorLine; };
    const Case cases[] = {
        { "predelayMs", "1e50", 1.0f, "" },
        { "highCut", "1e50", 1.0f, "" },
        { "mix", "inf", 1.0f, "" },
        { "decay", "inf", 1.0f, "" },
        { "size", "inf", 1.0f, "" },
        { "mix", "-inf", 0.0f, "" },
        { "mix", "nan", 0.0f, "Invalid input: invalid stof argument\n" },
        { "mix", "abc", 0.0f, "Invalid input: invalid stof argument\n" },
        { "mix", "1e50", 0.0f, "Invalid input: stof argument out of range\n" },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessorParameter* parameter = nullptr;

        // Looks a parameter up by its reported name; if two shared a name, the last match would
        // win.
        for (auto* candidate : plugin->getParameters())
            if (candidate->getName (100) == c.id)
                parameter = candidate;

        ASSERT_NE (parameter, nullptr) << c.id;

        ::testing::internal::CaptureStderr();
        // Stderr is captured around this one call only, so output from loading the plug-in is not
        // mistaken for the conversion's error line.
        const auto value = parameter->getValueForText (c.text);
        const auto errors = ::testing::internal::GetCapturedStderr();

        // A refused text yields 0, so refusal and a clamp to the bottom of the range look the same
        // here; the captured error line tells them apart.
        EXPECT_FLOAT_EQ (value, c.normalised) << c.id << " from " << c.text;
        EXPECT_EQ (errors, c.errorLine) << c.id << " from " << c.text;
    }
}

TEST (HostLoad, AcceptsOnlyMonoAndStereoPairs)
{
    auto plugin = PluginHost::instantiate();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool accepted; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Each layout has one input bus and one output bus. Only equal mono or stereo pairs may be
        // accepted; mixed widths and 5.1 are refused.
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}
