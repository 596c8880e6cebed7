#pragma once

#include "engine/parameters/AlgorithmRanges.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/** The parameter model: creates the fifteen float parameters, owns the
    parameter tree, and once per audio block passes every value that changed
    since the previous block to the callbacks registered for its id.
    Four parameters are smoothed one ramp step per block.
*/
class ZelvorParameterHandler
{
public:
    using Callback = std::function<void (float)>;
    using ValueToText = std::function<juce::String (float, int)>;
    using TextToValue = std::function<float (const juce::String&)>;

    explicit ZelvorParameterHandler (juce::AudioProcessor& processorToAttachTo);

    /** Creates the fifteen parameters, in order, and then the parameter tree. */
    void initiate();

    void addParameter (const std::string& id,
                       std::vector<Callback> initialCallbacks,
                       juce::NormalisableRange<float> range,
                       float defaultValue,
                       std::shared_ptr<juce::SmoothedValue<float>> smoother,
                       ValueToText valueToText,
                       TextToValue textToValue);

    void registerParameter (const std::string& id, std::vector<Callback> initialCallbacks);
    void createParameterState();
    juce::AudioProcessorValueTreeState::ParameterLayout buildParameterLayout();

    void addCallback (const std::string& id, const Callback& callback);

    /** The parameter's current value in its own units. A non-finite value in the
        tree is never handed out: the last finite one read is returned instead.
    */
    float getRawValue (const std::string& id);

    /** The same, by parameter index. */
    float getRawValue (int index);

    void dispatchParameterChanges();

    AlgorithmRanges::RangeMap getAlgorithmRanges (float algorithmIndex) const;

    int nextIndex = 0;
    std::shared_ptr<juce::AudioProcessorValueTreeState> parameterTree;
    std::vector<int> indices;
    std::unordered_map<std::string, int> parameterIndices;
    std::unordered_map<int, float> lastValues;
    std::unordered_map<int, std::atomic<float>*> rawValues;
    std::unordered_map<int, std::vector<Callback>> callbacks;
    juce::AudioProcessor& processor;
    std::vector<std::unique_ptr<juce::AudioParameterFloat>> pendingParameters;
    std::unordered_map<int, std::shared_ptr<juce::SmoothedValue<float>>> smoothers;
    std::shared_ptr<juce::SmoothedValue<float>> dampingFrequencySmoother;
    std::shared_ptr<juce::SmoothedValue<float>> modulationWidthSmoother;
    std::shared_ptr<juce::SmoothedValue<float>> highCutSmoother;
    std::shared_ptr<juce::SmoothedValue<float>> tiltSmoother;
    double sampleRate = 44100.0;
    AlgorithmRanges algorithmRanges;
    /** Written by the text functions, which a host may call from several threads at once. */
    std::atomic<float> displayAlgorithm { 2.0f };

private:
    // Last finite raw value per index, seeded with the defaults; sized once in
    // createParameterState so the audio thread never allocates here.
    std::vector<float> lastFiniteRaw;
};
