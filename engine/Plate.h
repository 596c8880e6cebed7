#pragma once

#include "engine/AbstractAlgorithm.h"
#include "engine/parameters/AlgorithmRanges.h"
#include "engine/filters/BiquadCascade.h"
#include "engine/delays/BlockDelay.h"
#include "engine/networks/EarlyNetwork.h"
#include "engine/filters/HalfBandUpsampler.h"
#include "engine/convolution/ImpulseResponseConvolution.h"
#include "engine/convolution/ImpulseResponseLoader.h"
#include "engine/networks/TailNetwork.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

/** The plate reverb.

    Works at half the host rate on blocks of blockSize / 2 samples: the input is
    low-passed and decimated, coloured by a convolution with the embedded plate
    response plus a direct share, spread over eight channels, run through the
    early and then the tail network, mixed back to the I/O channels, up-sampled
    by two, and output channel 1 of a stereo layout is delayed by 5 ms.

    prepare registers the parameter callbacks that map "decay", "size", the
    damping and the modulation settings onto the networks; a later prepare
    replaces this Plate's earlier set. "character" is read once per block.
*/
template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
class Plate : public AbstractAlgorithm<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>
{
public:
    static_assert (std::is_same_v<SampleType, float>, "the networks run in single precision");
    static_assert (numIoChannels == 2, "two input filter chains and two I/O pointers");
    static_assert (numNetworkChannels == EarlyNetwork::numChannels && numNetworkChannels == TailNetwork::numChannels,
                   "one internal channel per network channel");
    static_assert (numNetworkChannels == NetworkFrame::numChannels, "the networks run on frames of the internal channels");

    using Base = AbstractAlgorithm<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>;

    /** The two gains that "character" sets per block. */
    struct CharacterGains
    {
        SampleType convolution;
        SampleType direct;
    };

    /** The range values and curve skews that the parameter callbacks hold,
        recomputed by every prepare. Lengths are in milliseconds.
    */
    struct CallbackValues
    {
        float earlyGainBottom, earlyGainRange;
        float rtBottom, rtRange; // reverberation time in samples of the internal rate
        float decaySkew, sizeSkew, dampingSkew, modulationSkew;
        float earlyLineBottom, earlyLineRange;
        float earlyDiffuserBottom, earlyDiffuserRange;
        float tailLineBottom, tailLineRange;
        float tailDiffuserBottom, tailDiffuserRange;
        int decayIndex; // the parameter the size callback reads
    };

    /** Builds the Plate for blocks of blockLength samples with the Plate's range map;
        reads no parameter.
    */
    Plate (std::shared_ptr<ZelvorParameterHandler> handler, std::uint64_t blockLength, AlgorithmRanges::RangeMap rangeMap);

    /** Removes the callbacks this Plate registered. */
    ~Plate() override;

    /** Sizes everything for the host rate, maximum block and channel count (1 or 2),
        sets the network lengths from "size" and "diffusion", and registers the
        parameter callbacks in place of any earlier set of this Plate.
    */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Processes exactly blockSize samples of the prepared channel count in place. */
    void process (juce::dsp::AudioBlock<SampleType>& block) override;

    /** Clears the audio state; settings, lengths and the loaded response stay. */
    void reset() override;

    /** The convolution and direct gains for a raw "character" value. */
    CharacterGains getCharacterGains (SampleType character) const noexcept;

    /** Filters and decimates the I/O block into internal channels 0 and 1, convolves
        them, adds the direct share and copies them over the other internal channels.
    */
    void spreadInput (juce::dsp::AudioBlock<SampleType>& block, CharacterGains gains) noexcept;

    /** The values the callbacks hold, for the current ranges and internal rate. */
    CallbackValues makeCallbackValues();

    SampleType sampleRate = 0;
    int isStereo = 1;
    ImpulseResponseLoader impulseResponse;
    std::uint64_t irBaseLength = 1200;
    SampleType internalSampleRate = 0;
    std::uint64_t internalMaxBlockSize = 0;
    std::uint64_t internalBlockSize;
    int outputDelayMs = 5;
    std::array<SampleType*, 2> internalChannels {};
    std::array<SampleType*, numIoChannels> ioChannels {};
    AlgorithmRanges::RangeMap ranges;
    BlockDelay outputDelay;
    EarlyNetwork earlyNetwork;
    TailNetwork tailNetwork;
    ImpulseResponseConvolution convolution;
    SampleType directGainScale = static_cast<SampleType> (1.4);
    SampleType convolutionGainScale = static_cast<SampleType> (3.125);
    SampleType earlyLevel = static_cast<SampleType> (0.8);
    SampleType tailLevel = static_cast<SampleType> (1.0);
    SampleType outputGain = static_cast<SampleType> (1.8);
    int inputFilterOrder = 8;
    BiquadCascade inputFilters;
    HalfBandUpsampler oversampling;
    SampleType characterSkew;
    /** "character" is read by index once per block; its gains are worked out only when it changes. */
    int characterIndex = 0;
    SampleType gainsCharacter = std::numeric_limits<SampleType>::quiet_NaN();
    CharacterGains characterGains {};

private:
    /** A registered callback tagged with the Plate that owns it. */
    struct OwnedCallback
    {
        const void* owner;
        std::function<void (float)> body;

        void operator() (float value) const { body (value); }
    };

    void registerCallback (const std::string& id, std::function<void (float)> body);
    void removeCallbacks();

    void loadActiveResponse (double declaredSampleRate);
    void setDecay (float value, const CallbackValues& values);
    void setSize (float value, const CallbackValues& values);
    float tailFeedbackFor (const CallbackValues& values) const noexcept;

    template <typename Network>
    void setDampingFrequency (Network& network, float frequency);

    JUCE_DECLARE_NON_COPYABLE (Plate)
};

extern template class Plate<float, 2, 8, 8>;
