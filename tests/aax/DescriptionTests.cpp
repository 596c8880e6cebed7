/*
 * Tests how the built AAX module describes itself to a host. Each test loads the module once
 * through AaxModule and passes it a recording collection from RecordingHost, which stores every
 * call the module makes. The recorded identity, procedures, context fields, properties and stem
 * pairs are then compared with fixed expectations. Parameterized suites vary the stem support the
 * host reports and inject throws or rejections at named host calls. For the injected faults, the
 * tests check the returned result and the line written to stderr.
 */
#include "AaxModule.h"
#include "RecordingHost.h"

#include "aax/StemFormats.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace zelvor::aax;

namespace
{
// Packs four characters big-endian with the first in the top byte, e.g. "abcd" gives 0x61626364.
constexpr PropertyValue fourCharCode (const char (&code)[5])
{
    return (PropertyValue (code[0]) << 24) | (PropertyValue (code[1]) << 16) | (PropertyValue (code[2]) << 8) | PropertyValue (code[3]);
}

// Gives one input/output pair per component in registration order; a missing property becomes -1
// cast to StemFormat, so it matches no expected pair.
std::vector<std::pair<StemFormat, StemFormat>> stemPairsOf (const recording::Effect& effect)
{
    std::vector<std::pair<StemFormat, StemFormat>> pairs;

    for (const auto* component : effect.components)
        pairs.emplace_back (static_cast<StemFormat> (component->property (property::inputStemFormat).value_or (-1)),
                            static_cast<StemFormat> (component->property (property::outputStemFormat).value_or (-1)));

    return pairs;
}

// Each call fills a fresh collection, but the module stays loaded, so state inside it carries over
// between tests.
Result registerWith (recording::Collection& collection)
{
    return AaxModule::get().registerPlugin (&collection);
}
} // namespace

TEST (AaxDescription, RegistersTheEffectsIdentityAndPackage)
{
    recording::Collection collection;
    ASSERT_EQ (registerWith (collection), result::ok);

    ASSERT_EQ (collection.effects.size(), 1u);
    EXPECT_EQ (collection.effects[0].first, "com.Vantrel_Effects.Zelvor_Plate");
    EXPECT_EQ (collection.manufacturer, "Vantrel Effects");
    // The test requires the package name to be recorded twice.
    EXPECT_EQ (collection.packageNames, (std::vector<std::string> { "Zelvor Plate", "Zelvor Plate" }));
    EXPECT_EQ (collection.version, 65801u);

    const auto& effect = collection.effect();
    EXPECT_EQ (effect.names, std::vector<std::string> { "Zelvor Plate" });
    EXPECT_EQ (effect.categories, std::vector<std::uint32_t> { 0 });

    // Procedures are recorded in registration order, so the GUI procedure must come before the
    // parameters procedure.
    ASSERT_EQ (effect.procedures.size(), 2u);
    EXPECT_EQ (effect.procedures[0].first, ProcedureId::createEffectGui);
    EXPECT_EQ (effect.procedures[1].first, ProcedureId::createEffectParameters);
    EXPECT_NE (effect.procedures[0].second, nullptr);
    EXPECT_NE (effect.procedures[1].second, nullptr);
}

TEST (AaxDescription, EachComponentDeclaresTheContextFieldsAndPropertiesInOrder)
{
    recording::Collection collection;
    ASSERT_EQ (registerWith (collection), result::ok);

    const auto& components = collection.effect().components;
    ASSERT_EQ (components.size(), 2u);

    // Whole entries are compared; the four private-data slots share one name and differ only in
    // the other two numbers, so their order is part of the check.
    const std::vector<recording::Field> expectedFields {
        { "audioIn", 0, 0 },      { "audioOut", 1, 0 },    { "bufferLength", 2, 0 }, { "dataInPort", 3, 4 },
        { "privateData", 4, 8 },  { "privateData", 5, 4 }, { "privateData", 6, 8 },  { "privateData", 7, 8 }
    };

    // Component i declares stems[i] as both its input and its output stem.
    const StemFormat stems[] { 0x00000001, 0x00010002 };
    const PropertyValue nativeIds[] { fourCharCode ("jcbb"), fourCharCode ("jccc") };
    const PropertyValue audioSuiteIds[] { fourCharCode ("jybb"), fourCharCode ("jycc") };

    for (size_t i = 0; i < components.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& component = *components[i];
        const auto stem = static_cast<PropertyValue> (stems[i]);

        EXPECT_EQ (component.fields, expectedFields);
        EXPECT_NE (component.process, nullptr);
        ASSERT_NE (component.properties, nullptr);

        // Properties are compared as an ordered vector, so adding the same values in another order
        // fails.
        const std::vector<std::pair<PropertyId, PropertyValue>> expectedProperties {
            { 11, 0x566E7472 }, { 12, 0x7A6C7174 }, { 60, 1 }, { 51, stem }, { 52, stem },
            { 13, nativeIds[i] }, { 14, audioSuiteIds[i] }, { 304, 1 }, { 309, 1 }
        };

        EXPECT_EQ (component.properties->entries, expectedProperties);
    }
}

TEST (AaxDescription, NativeAndAudioSuiteIdsAreFourDistinctValues)
{
    recording::Collection collection;
    ASSERT_EQ (registerWith (collection), result::ok);

    // A set of all four ids; any duplicate leaves it with fewer than four.
    std::set<PropertyValue> ids;

    for (const auto* component : collection.effect().components)
    {
        // value() throws when the property is missing, which fails the test.
        ids.insert (component->property (property::nativePluginId).value());
        ids.insert (component->property (property::audioSuitePluginId).value());
    }

    EXPECT_EQ (ids.size(), 4u);
}

// Each line on stdout that starts with "defaultDirectory: " is taken as the trace of one processor
// built while a description is produced.
TEST (AaxDescription, EachDescriptionBuildsAndDestroysOneProcessor)
{
    constexpr int descriptions = 2;

    ::testing::internal::CaptureStdout();

    for (int i = 0; i < descriptions; ++i)
    {
        recording::Collection collection;
        ASSERT_EQ (registerWith (collection), result::ok);
    }

    const auto output = ::testing::internal::GetCapturedStdout();

    int lines = 0;

    // at + 1 starts the next search past the current match, so the loop stops at npos.
    for (auto at = output.find ("defaultDirectory: "); at != std::string::npos; at = output.find ("defaultDirectory: ", at + 1))
    {
        // A match counts only at the start of the output or right after a newline.
        EXPECT_TRUE (at == 0 || output[at - 1] == '\n');
        ++lines;
    }

    EXPECT_EQ (lines, descriptions) << output;
    // After both descriptions, no effect is held, so the module must report that it can unload.
    EXPECT_EQ (AaxModule::get().canUnloadNow(), result::ok);
}

//==============================================================================
struct StemCase
{
    const char* name;
    recording::StemSupport support;
    std::vector<std::pair<StemFormat, StemFormat>> expected;

    // Makes gtest print the case name instead of the struct's bytes.
    friend void PrintTo (const StemCase& stemCase, std::ostream* stream) { *stream << stemCase.name; }
};

class AaxStemSupport : public ::testing::TestWithParam<StemCase> {};

TEST_P (AaxStemSupport, RegistersOnlyPairsTheHostAndTheProcessorSupport)
{
    recording::Collection collection (GetParam().support);
    ASSERT_EQ (registerWith (collection), result::ok);
    EXPECT_EQ (stemPairsOf (collection.effect()), GetParam().expected);
}

namespace
{
const std::pair<StemFormat, StemFormat> monoPair { stem::mono, stem::mono };
const std::pair<StemFormat, StemFormat> stereoPair { stem::stereo, stem::stereo };

// Builds host support that is always offered, with the given level, the properties flag and a
// level for each listed stem.
recording::StemSupport withLevel (SupportLevel level, bool hasProperties, std::vector<std::pair<StemFormat, SupportLevel>> stems)
{
    recording::StemSupport support;
    support.offered = true;
    support.level = level;
    support.hasProperties = hasProperties;
    support.stems = std::move (stems);
    return support;
}

recording::StemSupport byProperty (std::vector<std::pair<StemFormat, SupportLevel>> stems)
{
    return withLevel (SupportLevel::byProperty, true, std::move (stems));
}

// The per-stem levels matter only when the level is byProperty and the host has properties. A stem
// listed as unsupported or disabled is dropped, and unlisted stems are kept. For example,
// StereoUnsupported keeps only the mono pair.
std::vector<StemCase> stemCases()
{
    using Level = SupportLevel;
    std::vector<StemCase> cases;

    // A default StemSupport reports no features, so both pairs are registered.
    cases.push_back ({ "NoFeatureInformation", recording::StemSupport(), { monoPair, stereoPair } });
    cases.push_back ({ "SupportLevelNotByProperty", withLevel (Level::supported, true, { { stem::stereo, Level::unsupported } }),
                       { monoPair, stereoPair } });
    cases.push_back ({ "ByPropertyWithoutProperties", withLevel (Level::byProperty, false, {}), { monoPair, stereoPair } });
    // Only stem::all[5] is listed, so mono and stereo are both unlisted and both kept.
    cases.push_back ({ "ByPropertyWithoutTheseStems", byProperty ({ { stem::all[5], Level::unsupported } }), { monoPair, stereoPair } });
    cases.push_back ({ "StereoUnsupported", byProperty ({ { stem::stereo, Level::unsupported } }), { monoPair } });
    cases.push_back ({ "MonoUnsupported", byProperty ({ { stem::mono, Level::unsupported }, { stem::stereo, Level::supported } }),
                       { stereoPair } });
    cases.push_back ({ "StereoDisabled", byProperty ({ { stem::stereo, Level::disabled } }), { monoPair } });
    // With both stems refused, the component list must come out empty.
    cases.push_back ({ "NeitherSupported", byProperty ({ { stem::mono, Level::unsupported }, { stem::stereo, Level::unsupported } }), {} });

    return cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Hosts, AaxStemSupport, ::testing::ValuesIn (stemCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (AaxDescription, WithoutADescriptorNothingIsRegistered)
{
    recording::Collection collection;
    collection.givesDescriptors = false;

    // The result is checked as a bare number, and nothing at all may reach the collection.
    EXPECT_EQ (registerWith (collection), -20004);
    EXPECT_TRUE (collection.effects.empty());
    EXPECT_FALSE (collection.manufacturer.has_value());
    EXPECT_TRUE (collection.packageNames.empty());
    EXPECT_FALSE (collection.version.has_value());
}

TEST (AaxDescription, WithoutACollectionTheRegistrationFails)
{
    // A null collection is rejected with nullObject before any host call.
    EXPECT_EQ (AaxModule::get().registerPlugin (nullptr), result::nullObject);
}

struct FaultCase
{
    const char* name;
    recording::Faults faults;
    std::string logLine;

    friend void PrintTo (const FaultCase& faultCase, std::ostream* stream) { *stream << faultCase.name; }
};

class AaxRegistrationFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P (AaxRegistrationFaults, AreCaughtLoggedAndReportedAsFailure)
{
    recording::Collection collection;
    collection.faults = GetParam().faults;

    ::testing::internal::CaptureStderr();
    const auto result = registerWith (collection);
    const auto log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ (result, result::exceptionCaught);
    // The newline is included, so the logged message must end exactly at the expected text.
    EXPECT_NE (log.find (GetParam().logLine + "\n"), std::string::npos) << log;
    // A fault must leave the manufacturer unset, so nothing after the faulting call is recorded.
    EXPECT_FALSE (collection.manufacturer.has_value());
}

namespace
{
std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> cases;

    // A std::exception's what() text appears in the log line.
    cases.push_back ({ "StandardException",
                       { "addEffect", [] () -> Result { throw std::runtime_error ("host out of memory"); } },
                       "AAXRegisterPlugin exception caught: host out of memory" });
    // An exception not derived from std::exception is logged as "unknown".
    cases.push_back ({ "UnknownException",
                       { "addEffect", [] () -> Result { throw 42; } },
                       "AAXRegisterPlugin exception caught: unknown" });
    // A host call returning -1 is reported through the same exception path, with the code in the
    // message.
    cases.push_back ({ "RejectedProperty",
                       { "addProperty", [] () -> Result { return -1; } },
                       "AAXRegisterPlugin exception caught: host rejected property with -1" });

    return cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Faults, AaxRegistrationFaults, ::testing::ValuesIn (faultCases()),
                          [] (const auto& info) { return std::string (info.param.name); });
