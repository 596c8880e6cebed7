#pragma once

#include "engine/AbstractAlgorithm.h"
#include "engine/parameters/AlgorithmRanges.h"
#include "engine/Ducker.h"
#include "engine/FixedBlockAdapter.h"
#include "engine/simd/SamplePair.h"
#include "engine/filters/SectionPipeline.h"
#include "engine/StereoDryWetMixer.h"
#include "engine/delays/StereoFractionalDelay.h"
#include "engine/filters/StereoIirFilter.h"
#include "engine/filters/TiltFilter.h"
#include "engine/parameters/ZelvorParameterHandler.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

/** The reverb engine: the signal chain between the processor and the reverb
    algorithm (predelay, fixed-block adapter, algorithm, tilt, high and low
    cut, ducking by the dry signal, dry/wet mix), and the parameter model.
    Supports one or two channels.
*/
template <typename SampleType>
class Zelvor
{
public:
    static_assert (std::is_same_v<SampleType, float>, "the chain runs both channels as pairs of floats");

    using Algorithm = AbstractAlgorithm<SampleType, 2, 8, 8>;
    using CutFilter = StereoIirFilter<1>;

    explicit Zelvor (juce::AudioProcessor& processor);
    ~Zelvor();

    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context);
    void reset();

    std::uint64_t maxBlockSize = 0;
    FixedBlockAdapter adapter;
    std::shared_ptr<ZelvorParameterHandler> parameterHandler;
    StereoFractionalDelay predelay;
    std::array<std::unique_ptr<Algorithm>, 1> algorithms;
    CutFilter highCut;
    CutFilter lowCut;
    TiltFilter tiltFilter;
    Ducker ducker;
    std::array<SampleType, 2> dryRms {};
    std::array<SampleType, 2> wetRms {};
    std::array<SampleType, 2> meanDuckingGain {};
    juce::dsp::ProcessSpec spec {};
    SampleType sampleRate = 0;
    AlgorithmRanges algorithmRanges;
    std::array<std::vector<SampleType>, 2> dryChannels;
    std::array<SampleType*, 2> dryPointers {};
    juce::dsp::AudioBlock<SampleType> dryBlock;
    StereoDryWetMixer mixer;
    std::vector<SampleType> predelaySamples;
    juce::SmoothedValue<double> predelaySmoother;
    std::uint64_t activeAlgorithm = 0;

private:
    /** Level sums of one host block, gathered over its chunks, per channel. */
    struct LevelSums
    {
        SamplePair dry, wet, gain;
    };

    void prepareChain (const juce::dsp::ProcessSpec& newSpec);
    void registerCallbacks();
    void pushCurrentValues();
    void processChunk (juce::dsp::AudioBlock<SampleType> block, LevelSums& sums);

    /** Dry copy and predelay of one chunk, in one pass over both channels. */
    template <std::size_t numChannels>
    void processInput (juce::dsp::AudioBlock<SampleType> block, bool gliding);

    /** Tilt, high and low cut, level sums, ducking and the dry/wet mix of one chunk, in one pass. */
    template <std::size_t numChannels>
    void processOutput (juce::dsp::AudioBlock<SampleType> block, LevelSums& sums) noexcept;

    SampleType highCutLimit() const noexcept;
};

extern template class Zelvor<float>;
