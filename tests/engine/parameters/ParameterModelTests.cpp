/*
 * Tests ZelvorParameterHandler on a NullProcessor: the float tolerance used to spot changes, the
 * fifteen parameters it creates with their ranges and defaults, value-to-text and text-to-value
 * conversion, range tables looked up by algorithm index, and how raw values reach callbacks. The
 * fixture builds the handler, runs initiate before each test, and writes raw values directly so
 * tests can inject values the host range would not produce. Callbacks record every call, so
 * dispatch order, smoothing steps and the rejection of non-finite values can be compared with
 * exact lists.
 */
#include "engine/FloatComparison.h"
#include "engine/parameters/ParameterTexts.h"
#include "engine/parameters/ZelvorParameterHandler.h"
#include "support/NullProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ParameterModelTest : ::testing::Test
{
    NullProcessor processor;
    ZelvorParameterHandler model { processor };

    void SetUp() override { model.initiate(); }

    // The id must be registered, because the pointer is dereferenced without a check.
    juce::RangedAudioParameter& parameter (const char* id) { return *model.parameterTree->getParameter (id); }

    // Stores straight into the raw value behind the host parameter, skipping its range and
    // interval.
    void setRaw (const char* id, float value) { model.rawValues[model.parameterIndices.at (id)]->store (value); }

    // Records every call of a parameter's callbacks as (id, value).
    std::vector<std::pair<std::string, float>> calls;

    void record (const std::string& id)
    {
        // The id is captured by value, so each recorded call carries its own parameter's id.
        model.addCallback (id, [this, id] (float v) { calls.emplace_back (id, v); });
    }
};

const auto& parameterIds = ParameterIds::all;
} // namespace

TEST (ChangeTest, FollowsTheAbsoluteAndRelativeTolerances)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // The next two floats above 1000: one step is inside the tolerance and two steps are not.
    const auto oneStep = std::nextafter (1000.0f, 2000.0f);
    const auto twoSteps = std::nextafter (oneStep, 2000.0f);

    struct Case { float a, b; bool equal; };
    const Case cases[] = {
        { 1000.0f, oneStep, true },
        { 1000.0f, twoSteps, false },
        { 0.0f, std::numeric_limits<float>::min(), true },
        { 0.0f, 2.0f * std::numeric_limits<float>::min(), false },
        { nan, nan, false },
        { nan, 0.0f, false },
        { inf, inf, true },
        { inf, std::numeric_limits<float>::max(), false },
        { -1.0f, 1.0f, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zelvor::approximatelyEqual (c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST_F (ParameterModelTest, CreatesFifteenParametersInOrderWithRangesAndDefaults)
{
    struct Expected { float start, end, interval, skew, defaultValue; };
    const Expected expected[] = {
        { 0, 1, 0.001f, 1, 0.333f },
        { 0, 250, 1, 0.4389476f, 20 },
        { 0, 1, 0.001f, 1, 0.5f },
        { 20, 22000, 10, 0.4668592f, 10000 },
        { 20, 2000, 10, 0.4891425f, 20 },
        { 0, 1, 0.001f, 1, 0.5f },
        { 0.1f, 1, 0.001f, 1, 1 },
        { 0, 1, 0.001f, 1, 0.5f },
        { 0, 8, 0.01f, 0.3333333f, 0.5f },
        { 0, 1, 0.001f, 1, 0.33f },
        { 0, 1, 0.01f, 1, 0.5f },
        { 0, 1, 0.001f, 1, 0.5f },
        { 20, 11000, 10, 0.5314926f, 3000 },
        { 0, 1, 0.01f, 1, 0.5f },
        { 0, 1, 0.001f, 1, 0.5f },
    };

    const auto& hostParameters = processor.getParameters();
    ASSERT_EQ (hostParameters.size(), 15);
    // Creating all fifteen parameters leaves nextIndex at 15; four of them get smoothers, listed
    // at the end.
    EXPECT_EQ (model.nextIndex, 15);
    EXPECT_EQ (model.smoothers.size(), 4u);

    for (int i = 0; i < 15; ++i)
    {
        SCOPED_TRACE (parameterIds[i]);
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (hostParameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, parameterIds[i]);
        EXPECT_EQ (p->getName (100), parameterIds[i]);
        EXPECT_EQ (p->getLabel(), parameterIds[i]);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (model.parameterIndices.at (parameterIds[i]), i);
        EXPECT_EQ (model.indices[static_cast<size_t> (i)], i);
        EXPECT_EQ (model.parameterTree->state.getChild (i).getProperty ("id").toString(), parameterIds[i]);

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected[i].start);
        EXPECT_FLOAT_EQ (range.end, expected[i].end);
        EXPECT_FLOAT_EQ (range.interval, expected[i].interval);
        EXPECT_NEAR (range.skew, expected[i].skew, 1e-6f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_FLOAT_EQ (p->get(), expected[i].defaultValue);
        EXPECT_FLOAT_EQ (model.getRawValue (parameterIds[i]), expected[i].defaultValue);
    }

    for (const auto* smoothed : { ParameterIds::highCut, ParameterIds::tilt, ParameterIds::modulationWidth, ParameterIds::dampingFreq_plate })
        EXPECT_EQ (model.smoothers.count (model.parameterIndices.at (smoothed)), 1u) << smoothed;
}

TEST_F (ParameterModelTest, TurnsValuesIntoTexts)
{
    struct Case { const char* id; float value; const char* text; };
    const Case cases[] = {
        { ParameterIds::mix, 0.333f, "33.3" },
        { ParameterIds::modulationWidth, 0.33f, "33.0" },
        { ParameterIds::duckingAmount, 1.0f, "100.0" },
        { ParameterIds::decay, 0.0f, "0.80 sec" },
        { ParameterIds::decay, 0.25f, "0.87 sec" },
        { ParameterIds::decay, 0.5f, "2.5 sec" },
        { ParameterIds::decay, 0.75f, "11.5 sec" },
        { ParameterIds::decay, 0.999f, "39.8 sec" },
        { ParameterIds::decay, 1.0f, "\xe2\x88\x9e" },
        { ParameterIds::size, 0.0f, "1.0" },
        { ParameterIds::size, 0.5f, "2.0" },
        { ParameterIds::size, 1.0f, "3.0" },
        { ParameterIds::tilt, 0.5f, "none" },
        { ParameterIds::tilt, 0.25f, "50% drk" },
        { ParameterIds::tilt, 0.49f, "1% drk" },
        { ParameterIds::tilt, 0.499f, "0% drk" },
        { ParameterIds::tilt, 0.0f, "100% drk" },
        { ParameterIds::tilt, 1.0f, "100% brt" },
        { ParameterIds::character, 0.5f, "balanced" },
        { ParameterIds::character, 0.0f, "100% dgtl" },
        { ParameterIds::character, 1.0f, "100% vntg" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // A short maximum length never shortens a text.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.value), 2), juce::String (juce::CharPointer_UTF8 (c.text)))
            << c.id << " at " << c.value;
    }
}

TEST (ParameterTexts, TruncateBalancePercentages)
{
    // Percentages are truncated, not rounded: 0.49f is stored slightly above 0.49, so its distance
    // from the middle, on the scale where 0.75 reads 50%, falls just under 2 and shows as 1%.
    EXPECT_EQ (ParameterTexts::characterToText (0.49f, 0), "1% dgtl");
    EXPECT_EQ (ParameterTexts::characterToText (0.499f, 0), "0% dgtl");
    EXPECT_EQ (ParameterTexts::characterToText (0.75f, 0), "50% vntg");
    EXPECT_EQ (ParameterTexts::tiltToText (0.501f, 0), "0% brt");
}

TEST_F (ParameterModelTest, ReadsTypedTextsBack)
{
    struct Case { const char* id; const char* text; float value; const char* errorLine; };
    const Case cases[] = {
        { ParameterIds::mix, "50 %", 0.5f, "" },
        { ParameterIds::mix, "abc", 0.0f, "Invalid input: invalid stof argument\n" },
        { ParameterIds::mix, "1e50", 0.0f, "Invalid input: stof argument out of range\n" },
        { ParameterIds::mix, "nan", 0.0f, "Invalid input: invalid stof argument\n" },
        // stof reads "inf" as infinity, which the range limits.
        { ParameterIds::mix, "inf", 1.0f, "" },
        { ParameterIds::mix, "-inf", 0.0f, "" },
        { ParameterIds::decay, "2.5 sec", 0.5f, "" },
        { ParameterIds::decay, "0.8", 0.0f, "" },
        { ParameterIds::decay, "40", 1.0f, "" },
        { ParameterIds::decay, "100", 1.0f, "" },
        { ParameterIds::decay, "-5", 0.0f, "" },
        { ParameterIds::decay, "\xe2\x88\x9e", 0.0f, "Invalid input: invalid stof argument\n" },
        { ParameterIds::decay, "inf", 1.0f, "" },
        { ParameterIds::size, "2.0", 0.5f, "" },
        { ParameterIds::size, "5", 1.0f, "" },
        { ParameterIds::size, "inf", 1.0f, "" },
        { ParameterIds::highCut, "5000", 5000.0f, "" },
        { ParameterIds::highCut, "nan", 20.0f, "Invalid input: invalid stof argument\n" },
        { ParameterIds::highCut, "abc", 20.0f, "" },
        // JUCE's own conversion reads numbers beyond the float range as infinite, which the range limits.
        { ParameterIds::highCut, "1e50", 22000.0f, "" },
        { ParameterIds::predelayMs, "1e39", 250.0f, "" },
        { ParameterIds::predelayMs, "-inf", 0.0f, "" },
        { ParameterIds::character, "-1e50", 0.0f, "" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        ::testing::internal::CaptureStderr();
        // The parsed text comes back normalised and is converted to the parameter's real range, so
        // an unreadable text ends at the range start, e.g. 20 for highCut.
        const auto value = p.convertFrom0to1 (p.getValueForText (juce::CharPointer_UTF8 (c.text)));
        const auto errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NEAR (value, c.value, 1e-4f) << c.id << " from " << c.text;
        EXPECT_EQ (errors, c.errorLine) << c.id << " from " << c.text;
    }
}

TEST_F (ParameterModelTest, LooksUpRangeTablesWithTolerance)
{
    auto plate = model.getAlgorithmRanges (2.0f);
    EXPECT_FLOAT_EQ (plate["decayTime_default"], 2.5f);
    EXPECT_FLOAT_EQ (plate["size_top"], 3.0f);
    EXPECT_FLOAT_EQ (plate["character"], 0.35f);

    auto air = model.getAlgorithmRanges (3.0f);
    EXPECT_FLOAT_EQ (air["size_top"], 8.0f);
    EXPECT_EQ (air.count ("character"), 0u);

    // 1.0000001 is within the tolerance of 1, so it finds the same table as index 1.
    auto room = model.getAlgorithmRanges (1.0000001f);
    EXPECT_FLOAT_EQ (room["size_top"], 20.0f);

    for (const auto index : { 1.5f, 4.0f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_TRUE (model.getAlgorithmRanges (index).empty()) << index;

    // hall is a copy (plain auto), so operator[] inserting a zero there leaves the stored table
    // without a character entry.
    auto hall = model.getAlgorithmRanges (0.0f);
    EXPECT_FLOAT_EQ (hall["character"], 0.0f);
    EXPECT_EQ (model.getAlgorithmRanges (0.0f).count ("character"), 0u);
}

TEST_F (ParameterModelTest, DispatchesChangedValuesInCreationOrder)
{
    record (ParameterIds::size);
    record (ParameterIds::mix);
    record (ParameterIds::lowCut);
    model.addCallback (ParameterIds::mix, [this] (float v) { calls.emplace_back ("mix again", v); });

    // lowCut is set to its own default of 20, yet it is still called, because the first dispatch
    // reports every parameter that has a callback.
    setRaw (ParameterIds::lowCut, 20.0f);
    model.dispatchParameterChanges();

    // Calls follow creation order (mix, lowCut, size), not the order in which the callbacks were
    // added; mix's two callbacks run in the order added.
    const std::vector<std::pair<std::string, float>> first {
        { ParameterIds::mix, 0.333f }, { "mix again", 0.333f }, { ParameterIds::lowCut, 20.0f }, { ParameterIds::size, 0.5f }
    };
    EXPECT_EQ (calls, first);

    // Unchanged values, a value one float step away and parameters without callbacks cause no call.
    calls.clear();
    setRaw (ParameterIds::lowCut, std::nextafter (20.0f, 100.0f));
    setRaw (ParameterIds::decay, 0.9f);
    model.dispatchParameterChanges();
    EXPECT_TRUE (calls.empty());
    // decay has no callback, so dispatch keeps no last value for it.
    EXPECT_EQ (model.lastValues.count (model.parameterIndices.at (ParameterIds::decay)), 0u);

    // Two float steps from the last dispatched 20 exceed the tolerance, so this one causes a call.
    setRaw (ParameterIds::lowCut, std::nextafter (std::nextafter (20.0f, 100.0f), 100.0f));
    model.dispatchParameterChanges();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].first, ParameterIds::lowCut);
}

TEST_F (ParameterModelTest, ParameterStandingAtZeroIsNotDispatchedFirst)
{
    record (ParameterIds::predelayMs);
    // On the first dispatch a value of zero causes no call, unlike the defaults above.
    setRaw (ParameterIds::predelayMs, 0.0f);
    model.dispatchParameterChanges();
    EXPECT_TRUE (calls.empty());
}

TEST_F (ParameterModelTest, SmoothedParametersMoveOneStepPerBlock)
{
    record (ParameterIds::highCut);
    model.sampleRate = 48000.0;
    // 48000 × 0.0001 = 4.8, truncated to a four-step ramp.
    model.highCutSmoother->reset (static_cast<int> (model.sampleRate * 0.0001));

    std::vector<float> received;
    for (int block = 0; block < 6; ++block)
    {
        calls.clear();
        model.dispatchParameterChanges();
        for (const auto& call : calls)
            received.push_back (call.second);
    }
    // Ramps from 0 to the default of 10000 in four steps of 2500; the last two blocks send
    // nothing.
    EXPECT_EQ (received, (std::vector<float> { 2500.0f, 5000.0f, 7500.0f, 10000.0f }));

    // Settle at 2000 Hz, then ramp to 10000 Hz: a move to 5000 Hz during the
    // ramp lets it reach 10000 Hz first, and the next block heads for 5000 Hz.
    setRaw (ParameterIds::highCut, 2000.0f);
    for (int block = 0; block < 4; ++block)
        model.dispatchParameterChanges();

    setRaw (ParameterIds::highCut, 10000.0f);
    received.clear();
    for (int block = 0; block < 5; ++block)
    {
        calls.clear();
        model.dispatchParameterChanges();
        if (block == 0)
            setRaw (ParameterIds::highCut, 5000.0f);
        for (const auto& call : calls)
            received.push_back (call.second);
    }
    // From 2000, steps of 2000 reach 10000; the move to 5000 waits until then, and the next block
    // takes the first quarter of the new ramp: 10000 − 5000/4 = 8750.
    EXPECT_EQ (received, (std::vector<float> { 4000.0f, 6000.0f, 8000.0f, 10000.0f, 8750.0f }));
}

TEST_F (ParameterModelTest, NonFiniteRawValuesNeverReachCallbacks)
{
    record (ParameterIds::size);
    record (ParameterIds::highCut);
    // Four blocks let the four-step ramp settle at the default of 10000.
    model.highCutSmoother->reset (4);
    for (int block = 0; block < 4; ++block)
        model.dispatchParameterChanges();
    calls.clear();

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        setRaw (ParameterIds::size, bad);
        setRaw (ParameterIds::highCut, bad);
        for (int block = 0; block < 3; ++block)
            model.dispatchParameterChanges();

        EXPECT_TRUE (calls.empty());
        // The rejected values leave the last good raw values, 0.5 for size and 10000 for highCut.
        EXPECT_FLOAT_EQ (model.getRawValue (ParameterIds::size), 0.5f);
        EXPECT_FLOAT_EQ (model.getRawValue (ParameterIds::highCut), 10000.0f);
    }

    setRaw (ParameterIds::size, 0.25f);
    model.dispatchParameterChanges();
    // Only size changed, so a finite value reaches its callback once and highCut stays silent.
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_FLOAT_EQ (calls[0].second, 0.25f);
}

TEST_F (ParameterModelTest, HostAutomationWithNonFiniteValuesKeepsLastGoodValue)
{
    record (ParameterIds::mix);
    parameter (ParameterIds::mix).setValueNotifyingHost (0.75f);
    model.dispatchParameterChanges();
    calls.clear();

    // setValue takes the normalised NaN without notifying the host; the raw value must still read
    // the earlier 0.75.
    parameter (ParameterIds::mix).setValue (std::numeric_limits<float>::quiet_NaN());
    model.dispatchParameterChanges();
    EXPECT_TRUE (calls.empty());
    EXPECT_FLOAT_EQ (model.getRawValue (ParameterIds::mix), 0.75f);
}
