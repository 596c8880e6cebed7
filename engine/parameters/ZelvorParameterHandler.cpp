/*
 * Builds the float parameters, hands them to a juce::AudioProcessorValueTreeState and then feeds
 * their values to registered callbacks. addParameter queues each parameter in pendingParameters,
 * and registerParameter gives it the next index. createParameterState then moves the queue into
 * the tree, so it must come after every addParameter. That index keys every per-parameter map, and
 * dispatchParameterChanges walks the indices in creation order, reading each value through
 * getRawValue.
 */
#include "engine/parameters/ZelvorParameterHandler.h"

#include "engine/FloatComparison.h"
#include "engine/parameters/ParameterTexts.h"
#include "engine/parameters/ParameterIds.h"

#include <cmath>

// The four smoothers exist before initiate runs, so it can pass them to addParameter, which files
// each under its parameter's index.
ZelvorParameterHandler::ZelvorParameterHandler (juce::AudioProcessor& processorToAttachTo)
    : processor (processorToAttachTo),
      dampingFrequencySmoother (std::make_shared<juce::SmoothedValue<float>>()),
      modulationWidthSmoother (std::make_shared<juce::SmoothedValue<float>>()),
      highCutSmoother (std::make_shared<juce::SmoothedValue<float>>()),
      tiltSmoother (std::make_shared<juce::SmoothedValue<float>>())
{
}

void ZelvorParameterHandler::initiate()
{
    using namespace ParameterTexts;
    using Range = juce::NormalisableRange<float>;

    const ValueToText percent = percentToText;
    const TextToValue fromPercent = textToPercent;
    const TextToValue frameworkText = parseFrameworkFloat;
    // These wrappers hold `this`, so the parameters' text functions rely on this handler staying
    // alive while they are used.
    const ValueToText decayText = [this] (float v, int n) { return decayToText (*this, v, n); };
    const TextToValue fromDecay = [this] (const juce::String& t) { return textToDecay (*this, t); };
    const ValueToText sizeText = [this] (float v, int n) { return sizeToText (*this, v, n); };
    const TextToValue fromSize = [this] (const juce::String& t) { return textToSize (*this, t); };

    const auto log10 = [] (float x) { return std::log10 (x); };

    addParameter (ParameterIds::mix, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.333f, {}, percent, fromPercent);
    // A skew of log10(p) / log10(f) puts the point a fraction f along the range at normalised p,
    // as skewForCentre does. Here 0.08 * 250 = 20 ms, the default, sits at 0.33. The frequency
    // ranges use the same form with p = 0.5.
    addParameter (ParameterIds::predelayMs, {}, Range (0.0f, 250.0f, 1.0f, log10 (0.33f) / log10 (0.08f)), 20.0f, {}, {}, frameworkText);
    addParameter (ParameterIds::decay, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.5f, {}, decayText, fromDecay);
    addParameter (ParameterIds::highCut, {}, Range (20.0f, 22000.0f, 10.0f, log10 (0.5f) / log10 (0.22656961f)), 10000.0f, highCutSmoother, {}, frameworkText);
    addParameter (ParameterIds::lowCut, {}, Range (20.0f, 2000.0f, 10.0f, log10 (0.5f) / log10 (0.24242425f)), 20.0f, {}, {}, frameworkText);
    addParameter (ParameterIds::tilt, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.5f, tiltSmoother, tiltToText, frameworkText);
    addParameter (ParameterIds::duckingAmount, {}, Range (0.1f, 1.0f, 0.001f, 1.0f), 1.0f, {}, percent, fromPercent);
    addParameter (ParameterIds::duckingSpeed, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.5f, {}, percent, fromPercent);
    addParameter (ParameterIds::modulationFrequency, {}, Range (0.0f, 8.0f, 0.01f, log10 (0.5f) / log10 (0.125f)), 0.5f, {}, {}, frameworkText);
    addParameter (ParameterIds::modulationWidth, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.33f, modulationWidthSmoother, percent, fromPercent);
    addParameter (ParameterIds::size, {}, Range (0.0f, 1.0f, 0.01f, 1.0f), 0.5f, {}, sizeText, fromSize);
    addParameter (ParameterIds::diffusion, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.5f, {}, percent, fromPercent);
    // (3000 - 20) / 10980 ≈ 0.271, so skew ≈ log10 0.5 / log10 0.271 ≈ 0.53, and 3000 Hz sits at
    // the middle of the control.
    addParameter (ParameterIds::dampingFreq_plate, {}, Range (20.0f, 11000.0f, 10.0f, skewForCentre (20.0f, 11000.0f, 3000.0f, 0.5f)), 3000.0f, dampingFrequencySmoother, {}, frameworkText);
    addParameter (ParameterIds::character, {}, Range (0.0f, 1.0f, 0.01f, 1.0f), 0.5f, {}, characterToText, frameworkText);
    addParameter (ParameterIds::dampingIntensity, {}, Range (0.0f, 1.0f, 0.001f, 1.0f), 0.5f, {}, percent, fromPercent);

    createParameterState();
}

void ZelvorParameterHandler::addParameter (const std::string& id,
                                           std::vector<Callback> initialCallbacks,
                                           juce::NormalisableRange<float> range,
                                           float defaultValue,
                                           std::shared_ptr<juce::SmoothedValue<float>> smoother,
                                           ValueToText valueToText,
                                           TextToValue textToValue)
{
    // The parameter waits in pendingParameters until buildParameterLayout moves it out.
    pendingParameters.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 },
                                                                              id,
                                                                              range,
                                                                              defaultValue,
                                                                              id,
                                                                              juce::AudioProcessorParameter::genericParameter,
                                                                              std::move (valueToText),
                                                                              std::move (textToValue)));
    // Registration must come first: the smoother below is filed under parameterIndices[id], which
    // holds this parameter's index only after this call.
    registerParameter (id, std::move (initialCallbacks));

    if (smoother != nullptr)
        smoothers[parameterIndices[id]] = std::move (smoother);
}

void ZelvorParameterHandler::registerParameter (const std::string& id, std::vector<Callback> initialCallbacks)
{
    // Indices count up from 0 in call order, so initiate's fifteen parameters get 0 to 14, and
    // indices lists them in that order.
    const auto index = nextIndex++;
    parameterIndices[id] = index;
    indices.push_back (index);

    auto& list = callbacks[index];
    for (auto& callback : initialCallbacks)
        list.push_back (std::move (callback));
}

juce::AudioProcessorValueTreeState::ParameterLayout ZelvorParameterHandler::buildParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Moving out leaves pendingParameters holding empty pointers, so the queued parameters reach a
    // layout only once.
    for (auto& parameter : pendingParameters)
        layout.add (std::move (parameter));

    return layout;
}

void ZelvorParameterHandler::createParameterState()
{
    auto layout = buildParameterLayout();
    parameterTree = std::make_shared<juce::AudioProcessorValueTreeState> (processor, nullptr, juce::Identifier ("Parameters"), std::move (layout));

    lastFiniteRaw.assign (static_cast<size_t> (nextIndex), 0.0f);

    // The tree makes its PARAM children in id order; keep them in creation
    // order, the order the host state and preset files list them in.
    auto& state = parameterTree->state;
    // Visiting indices in ascending order and moving each child to its own index leaves the
    // children already placed at 0 to index - 1 untouched.
    for (const auto index : indices)
        for (const auto& [id, childIndex] : parameterIndices)
            if (childIndex == index)
                state.moveChild (state.indexOf (state.getChildWithProperty ("id", juce::String (id))), index, nullptr);

    for (const auto& [id, index] : parameterIndices)
    {
        auto* raw = parameterTree->getRawParameterValue (id);
        rawValues[index] = raw;

        if (auto* parameter = parameterTree->getParameter (id))
            lastFiniteRaw[static_cast<size_t> (index)] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }
}

void ZelvorParameterHandler::addCallback (const std::string& id, const Callback& callback)
{
    // at() throws std::out_of_range for an id never registered, rather than adding one.
    callbacks[parameterIndices.at (id)].push_back (callback);
}

float ZelvorParameterHandler::getRawValue (int index)
{
    auto& lastFinite = lastFiniteRaw[static_cast<size_t> (index)];
    const auto value = rawValues[index]->load();

    // Example: reading 0.4, then infinity, then NaN gives 0.4 three times. Before any finite read,
    // the default seeded in createParameterState is returned.
    if (std::isfinite (value))
        lastFinite = value;

    return lastFinite;
}

float ZelvorParameterHandler::getRawValue (const std::string& id)
{
    return getRawValue (parameterIndices.at (id));
}

void ZelvorParameterHandler::dispatchParameterChanges()
{
    for (const auto index : indices)
    {
        // Read even when no callback listens, so lastFiniteRaw keeps following the tree.
        const auto value = getRawValue (index);

        const auto list = callbacks.find (index);
        if (list == callbacks.end() || list->second.empty())
            continue;

        // lastValues starts at 0 for an index on first use, so a first value close to 0 is not
        // passed on until it moves.
        auto& last = lastValues[index];
        if (zelvor::approximatelyEqual (value, last))
            continue;

        auto dispatched = value;

        if (const auto smoother = smoothers.find (index); smoother != smoothers.end())
        {
            auto& ramp = *smoother->second;

            // A new target is taken only once the running ramp is over. While it runs, last holds
            // the ramped value, which differs from the tree value, so each call takes one more
            // step until the ramp reaches its target.
            if (! ramp.isSmoothing() && ! zelvor::approximatelyEqual (value, ramp.getTargetValue()))
                ramp.setTargetValue (value);

            dispatched = ramp.getNextValue();
        }

        last = dispatched;

        for (const auto& callback : list->second)
            callback (dispatched);
    }
}

AlgorithmRanges::RangeMap ZelvorParameterHandler::getAlgorithmRanges (float algorithmIndex) const
{
    // Algorithm 0 is hall, 1 room, 2 plate and 3 air; any other value gives an empty map. Each
    // call returns a copy of the member map.
    if (zelvor::approximatelyEqual (algorithmIndex, 0.0f)) return algorithmRanges.hallMap;
    if (zelvor::approximatelyEqual (algorithmIndex, 1.0f)) return algorithmRanges.roomMap;
    if (zelvor::approximatelyEqual (algorithmIndex, 2.0f)) return algorithmRanges.plateMap;
    if (zelvor::approximatelyEqual (algorithmIndex, 3.0f)) return algorithmRanges.airMap;
    return {};
}
