/*
 * Runs the plate reverb at half the host rate. The constructor loads the embedded impulse response
 * and fixes the output levels. prepare sizes the filters, convolution, up-sampler, output delay
 * and both networks, then registers parameter callbacks that hold a CallbackValues copy and write
 * into the networks. process reads "character", lets spreadInput fill the eight internal channels,
 * runs the early and then the tail network, mixes both into the I/O channels and up-samples.
 * setDecay and setSize share decayShape and the tail's loopDelay to work out the tail feedback,
 * and prepare must run before process.
 */
#include "engine/Plate.h"

#include "engine/FloatComparison.h"
#include "engine/parameters/ParameterTexts.h"
#include "resources/ZelvorResources.h"
#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
/** v^(1 / skew), through base-10 logarithms as the curves are defined: 0 for v = 0. */
float shape (float value, float skew)
{
    // Example: v = 0.5 and skew 2 give 10^(-0.301 / 2) ≈ 0.707. For v = 0, log10 gives minus
    // infinity, which pow turns into 0 when skew is positive.
    return std::pow (10.0f, std::log10 (value) / skew);
}

/** The skew that shapes 0.5 onto centre. */
float skewFor (float centre)
{
    return ParameterTexts::skewForCentre (0.0f, 1.0f, centre, 0.5f);
}

/** Aims a network fade at 0, which starts a length change. */
void fadeOut (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& fade)
{
    // Retargets only when the target is not already about 0; setSize calls this twice on the early
    // fade.
    if (! zelvor::approximatelyEqual (fade.getTargetValue(), 0.0f))
        fade.setTargetValue (0.0f);
}

// e = 0.05 + characterSpan * shaped "character"; the single-precision result of 0.35 - 0.05,
// used again to centre the direct share.
constexpr float characterSpan = 0.29999998f;
} // namespace

// The networks' initialisers read internalBlockSize and ranges, which works only because both
// members are declared before earlyNetwork and tailNetwork. E.g. 512 host samples give 256
// internal ones.
template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::Plate (std::shared_ptr<ZelvorParameterHandler> handler,
                                                                                  std::uint64_t blockLength,
                                                                                  AlgorithmRanges::RangeMap rangeMap)
    : Base (std::move (handler), blockLength),
      internalBlockSize (blockLength / 2),
      ranges (std::move (rangeMap)),
      earlyNetwork (internalBlockSize),
      tailNetwork (internalBlockSize, ranges["maximumModulationIntensity"])
{
    // The networks run on frames transposed four samples at a time.
    jassert (internalBlockSize % 4 == 0);
    // From here on every loop over internalBlock covers only the half-rate length of one host
    // block.
    this->internalBlock = this->internalBlock.getSubBlock (0, static_cast<size_t> (internalBlockSize));

    // Parsed once here; prepare and setSize later copy the loader's active response into the
    // convolution.
    impulseResponse.data = ZelvorResources::plateImpulseResponseWav;
    impulseResponse.dataSize = static_cast<std::uint64_t> (ZelvorResources::plateImpulseResponseWavSize);
    impulseResponse.load();

    // With an outputScale of 1, earlyLevel becomes 0.8 × 1.8 = 1.44 and tailLevel 1.8.
    const auto levelScale = this->outputScale * outputGain;
    earlyLevel = levelScale * earlyLevel;
    tailLevel = levelScale * tailLevel;

    // Makes a raw "character" of 0.5 shape onto the range map's value; getCharacterGains uses it.
    characterSkew = skewFor (ranges["character"]);

    // The decay curve's centre is what the default decay shapes to, so a size
    // change before the first decay change already finds a decay time.
    const auto decayBottom = ranges["decayTime_bottom"];
    // Example: bottom 0.5 s, top 10 s and default 2 s give 1.5 / 9.5 ≈ 0.158, which
    // tailFeedbackFor turns back into 2 s.
    this->decayShape = (ranges["decayTime_default"] - decayBottom) / (ranges["decayTime_top"] - decayBottom);
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::~Plate()
{
    // Every callback captures this, so all of them must leave the handler before the Plate goes
    // away.
    removeCallbacks();
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<SampleType> (spec.sampleRate);
    // Any count other than two counts as mono; loadActiveResponse reads this flag, so it is set
    // first.
    isStereo = spec.numChannels == 2 ? 1 : 0;

    // A first response, declared at 44.1 kHz, so the convolution holds one before any "size"
    // callback replaces it.
    loadActiveResponse (44100.0);

    // Anti-alias low-pass below a quarter of the host rate, in four biquad sections.
    const auto sections = juce::dsp::FilterDesign<SampleType>::designIIRLowpassHighOrderButterworthMethod (
        sampleRate * static_cast<SampleType> (0.91) * static_cast<SampleType> (0.25), sampleRate, inputFilterOrder);

    // Values are copied into the sections' existing coefficient objects. At 48 kHz the cut-off is
    // 48000 × 0.91 × 0.25 = 10920 Hz.
    for (size_t k = 0; k < BiquadCascade::numSections; ++k)
        *inputFilters.sections[k].coefficients = *sections[k];

    inputFilters.reset();

    // Reads internalBlockSize samples per channel and writes twice that many back in place.
    oversampling.prepare (static_cast<size_t> (internalBlockSize));

    // At 48 kHz this is 5 × 48000 / 1000 = 240 samples; the cast truncates any fraction.
    outputDelay.prepare (static_cast<int> (static_cast<SampleType> (outputDelayMs) * sampleRate / 1000), static_cast<size_t> (this->blockSize));

    internalSampleRate = sampleRate * static_cast<SampleType> (0.5);
    // The convolution always receives internalBlockSize samples, even when the host's blocks are shorter.
    internalMaxBlockSize = std::max (static_cast<std::uint64_t> (spec.maximumBlockSize / 2), internalBlockSize);
    const juce::dsp::ProcessSpec internalSpec { static_cast<double> (internalSampleRate),
                                                static_cast<juce::uint32> (internalMaxBlockSize),
                                                spec.numChannels };

    // process hands the convolution exactly internalBlockSize samples at a time.
    convolution.prepare ({ internalSpec.sampleRate, static_cast<juce::uint32> (internalBlockSize), internalSpec.numChannels });

    earlyNetwork.dampingIntensity = 0.6f;

    const auto rate = internalSampleRate;
    // Room for the longest line of each range in samples: a 100 ms top at 24 kHz needs 2400.
    earlyNetwork.allocate (rate * ranges["idbv_er_top"] / 1000);
    tailNetwork.allocate (rate * ranges["idbv_tl_top"] / 1000);

    earlyNetwork.prepare (static_cast<double> (rate));
    tailNetwork.prepare (internalSpec);

    // Raw "size" maps linearly onto the millisecond ranges here, while the size callback shapes it
    // first, so one value can give two lengths.
    const auto size = this->parameterHandler->getRawValue (ParameterIds::size);
    const auto tailLength = (size * (ranges["idbv_tl_top"] - ranges["idbv_tl_bottom"]) + ranges["idbv_tl_bottom"]) * rate / 1000;
    tailNetwork.setBaseLengths (tailLength);
    tailNetwork.applyLengths (tailLength);
    const auto earlyLength = (size * (ranges["idbv_er_top"] - ranges["idbv_er_bottom"]) + ranges["idbv_er_bottom"]) * rate / 1000;
    earlyNetwork.applyLength (earlyLength);
    tailNetwork.baseLength = 10.0f;
    earlyNetwork.baseLength = 10.0f;

    // The +1 keeps the largest totalLength below, truncated from the same top value, strictly
    // under maxTotalLength.
    earlyNetwork.diffuser.maxTotalLength = static_cast<int> (rate * ranges["ddrs_er_top"] / 1000) + 1;
    earlyNetwork.diffuser.allocate();
    tailNetwork.diffuser.maxTotalLength = static_cast<int> (rate * ranges["ddrs_tl_top"] / 1000) + 1;
    tailNetwork.diffuser.allocate();

    const auto diffusion = this->parameterHandler->getRawValue (ParameterIds::diffusion);
    // Diffusion is inverted: 1 gives the range's bottom total, 0 its top.
    earlyNetwork.diffuser.totalLength = static_cast<int> (((1 - diffusion) * (ranges["ddrs_er_top"] - ranges["ddrs_er_bottom"]) + ranges["ddrs_er_bottom"]) * rate / 1000);
    earlyNetwork.diffuser.setDelays();
    tailNetwork.diffuser.totalLength = static_cast<int> (((1 - diffusion) * (ranges["ddrs_tl_top"] - ranges["ddrs_tl_bottom"]) + ranges["ddrs_tl_bottom"]) * rate / 1000);
    tailNetwork.diffuser.setDelays();
    tailNetwork.diffuserTotal = 10.0f;
    earlyNetwork.diffuserTotal = 10.0f;

    // Must follow the setting of internalSampleRate, as rtBottom and rtRange are in internal-rate
    // samples.
    const auto values = makeCallbackValues();
    characterIndex = this->parameterHandler->parameterIndices.at (ParameterIds::character);

    // Drops this Plate's earlier set, so a second prepare does not leave each parameter firing
    // twice.
    removeCallbacks();
    registerCallback (ParameterIds::decay, [this, values] (float v) { setDecay (v, values); });
    registerCallback (ParameterIds::size, [this, values] (float v) { setSize (v, values); });
    // One callback per network on the same parameter; both carry this Plate's tag and are removed
    // together.
    registerCallback (ParameterIds::dampingFreq_plate, [this] (float v) { setDampingFrequency (earlyNetwork, v); });
    registerCallback (ParameterIds::dampingFreq_plate, [this] (float v) { setDampingFrequency (tailNetwork, v); });
    registerCallback (ParameterIds::dampingIntensity, [this, skew = values.dampingSkew] (float v) { tailNetwork.dampingIntensity = shape (v, skew); });
    registerCallback (ParameterIds::dampingIntensity, [this, skew = values.dampingSkew] (float v) { earlyNetwork.dampingIntensity = shape (v, skew); });
    registerCallback (ParameterIds::modulationFrequency, [this] (float v)
                      {
                          tailNetwork.sineLfo.setFrequency (v);
                          tailNetwork.cosineLfo.setFrequency (v);
                      });
    registerCallback (ParameterIds::modulationWidth, [this, skew = values.modulationSkew] (float v) { tailNetwork.setModulationDepth (shape (v, skew)); });
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::process (juce::dsp::AudioBlock<SampleType>& block)
{
    const auto numChannels = block.getNumChannels();
    // Read by index each block rather than through a callback.
    const auto character = this->parameterHandler->getRawValue (characterIndex);

    // gainsCharacter starts as NaN, which compares unequal to everything, so the first block
    // always computes the gains.
    if (! (character == gainsCharacter))
    {
        characterGains = getCharacterGains (character);
        gainsCharacter = character;
    }

    const auto gains = characterGains;

    spreadInput (block, gains);

    // The networks run on frames: the eight internal channels, transposed four samples at a time.
    const auto runNetwork = [this] (auto& network)
    {
        auto* const* channels = this->channelPointers.data();

        // Takes four samples per pass for NetworkFrame's transposition, so blockLength must be a
        // multiple of four, as the constructor asserts for internalBlockSize.
        for (std::size_t s = 0; s < network.blockLength; s += 4)
        {
            NetworkFrame frames[4];
            NetworkFrame::fromChannels (channels, s, frames);

            for (auto& frame : frames)
                network.process (frame);

            NetworkFrame::toChannels (frames, channels, s);
        }
    };

    // The tail network then runs in place on what the early network left, so it is fed by the
    // early output, which must be read out first.
    runNetwork (earlyNetwork);

    for (size_t j = 0; j < numChannels; ++j)
    {
        // Early output lies in internal channels 4 and 5; it overwrites the first half of each
        // host channel, whose input spreadInput has already consumed.
        const auto* early = this->internalBlock.getChannelPointer (4 + j);

        for (std::uint64_t i = 0; i < internalBlockSize; ++i)
            ioChannels[j][i] = early[i] * earlyLevel;
    }

    runNetwork (tailNetwork);

    for (size_t j = 0; j < numChannels; ++j)
    {
        // Tail output lies in internal channels 2 and 3 and is added to the early share.
        const auto* tail = this->internalBlock.getChannelPointer (2 + j);

        for (std::uint64_t i = 0; i < internalBlockSize; ++i)
            ioChannels[j][i] += tail[i] * tailLevel;
    }

    // Up-sampled in place: the internal-rate samples at the start of each I/O channel become all blockSize of them.
    if (numChannels > 1)
    {
        // Only the second channel of a stereo layout takes the 5 ms delay, over the full
        // up-sampled block; mono output is not delayed.
        oversampling.template process<2> (ioChannels.data(), static_cast<size_t> (internalBlockSize));
        outputDelay.process (ioChannels[1], static_cast<size_t> (this->blockSize));
    }
    else
    {
        oversampling.template process<1> (ioChannels.data(), static_cast<size_t> (internalBlockSize));
    }
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::spreadInput (juce::dsp::AudioBlock<SampleType>& block,
                                                                                             CharacterGains gains) noexcept
{
    const auto numChannels = block.getNumChannels();
    // 0 for mono, so both internal channels and every copy below take channel 0.
    const auto last = numChannels - 1;

    internalChannels[0] = this->internalBlock.getChannelPointer (0);
    internalChannels[1] = this->internalBlock.getChannelPointer (1);

    for (size_t channel = 0; channel < numChannels; ++channel)
        ioChannels[channel] = block.getChannelPointer (channel);

    // Low-passes the whole host block in place before every second sample is taken.
    if (numChannels > 1)
        inputFilters.process<2> (ioChannels.data(), static_cast<size_t> (this->blockSize));
    else
        inputFilters.process<1> (ioChannels.data(), static_cast<size_t> (this->blockSize));

    // Decimate by two: only the even input samples are taken.
    for (std::uint64_t i = 0; i < internalBlockSize; ++i)
    {
        // The convolution gain is applied before convolving; the direct share is added afterwards,
        // so it bypasses the convolution.
        internalChannels[0][i] = gains.convolution * ioChannels[0][2 * i];
        internalChannels[1][i] = gains.convolution * ioChannels[last][2 * i];
    }

    // Wraps internal channels 0 and, for stereo, 1 at the half-rate length, so the convolution
    // replaces them in place.
    juce::dsp::AudioBlock<SampleType> convolved (internalChannels.data(), numChannels, static_cast<size_t> (internalBlockSize));
    convolution.process (juce::dsp::ProcessContextReplacing<SampleType> (convolved));

    for (std::uint64_t i = 0; i < internalBlockSize; ++i)
    {
        internalChannels[0][i] += gains.direct * ioChannels[0][2 * i];
        internalChannels[1][i] += gains.direct * ioChannels[last][2 * i];
    }

    // Channels 2, 4, 6 carry channel 0 and channels 3, 5, 7 the last I/O channel's mix.
    for (size_t copy = 2; copy < numNetworkChannels; copy += 2)
    {
        this->internalBlock.getSingleChannelBlock (copy).copyFrom (this->internalBlock.getSingleChannelBlock (0));
        this->internalBlock.getSingleChannelBlock (copy + 1).copyFrom (this->internalBlock.getSingleChannelBlock (last));
    }
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::reset()
{
    this->internalBlock.clear();

    // The up-sampler's allpass states would otherwise carry the old signal into the first samples
    // after a reset.
    oversampling.reset();

    tailNetwork.reset();
    earlyNetwork.reset();
    outputDelay.clear();

    inputFilters.reset();

    convolution.reset();
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
typename Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::CharacterGains
    Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::getCharacterGains (SampleType character) const noexcept
{
    // If shaped = 0.5, e = 0.2, the convolution gain is 0.2 × 3 × 3.125 = 1.875 and the direct
    // gain (0.2 - 0.3) × 1.4 = -0.14. For shaped from 0 to 1 the direct gain runs from -0.35 to
    // 0.07, negative below e = 0.3.
    const auto shaped = shape (character, characterSkew);
    const auto e = 0.05f + characterSpan * shaped;
    return { e * 3.0f * convolutionGainScale, (e - characterSpan) * directGainScale };
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
typename Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::CallbackValues
    Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::makeCallbackValues()
{
    const auto decayBottom = ranges["decayTime_bottom"];
    const auto decayTop = ranges["decayTime_top"];

    CallbackValues values {};
    values.earlyGainBottom = ranges["decay_er_bottom"];
    values.earlyGainRange = ranges["decay_er_top"] - ranges["decay_er_bottom"];
    // Decay times are in seconds: a 0.5 s bottom at 24 kHz gives rtBottom = 12000 samples.
    values.rtBottom = internalSampleRate * decayBottom;
    values.rtRange = (decayTop - decayBottom) * internalSampleRate;
    // The same normalised default as the constructor's decayShape, so a raw decay of 0.5 shapes
    // onto the default decay time.
    values.decaySkew = skewFor ((ranges["decayTime_default"] - decayBottom) / (decayTop - decayBottom));
    values.sizeSkew = skewFor (0.25f);
    values.dampingSkew = skewFor (ranges["dampingIntensity_default"]);
    values.modulationSkew = skewFor (ranges["modulationIntensity_default"]);
    values.earlyLineBottom = ranges["idbv_er_bottom"];
    values.earlyLineRange = ranges["idbv_er_top"] - ranges["idbv_er_bottom"];
    values.earlyDiffuserBottom = ranges["ddrs_er_bottom"];
    values.earlyDiffuserRange = ranges["ddrs_er_top"] - ranges["ddrs_er_bottom"];
    values.tailLineBottom = ranges["idbv_tl_bottom"];
    values.tailLineRange = ranges["idbv_tl_top"] - ranges["idbv_tl_bottom"];
    values.tailDiffuserBottom = ranges["ddrs_tl_bottom"];
    values.tailDiffuserRange = ranges["ddrs_tl_top"] - ranges["ddrs_tl_bottom"];
    values.decayIndex = this->parameterHandler->parameterIndices.at (ParameterIds::decay);
    return values;
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::registerCallback (const std::string& id,
                                                                                                  std::function<void (float)> body)
{
    // Tagging with this lets removeCallbacks find the entry through std::function::target, which
    // yields an OwnedCallback only when that is the stored type.
    this->parameterHandler->addCallback (id, OwnedCallback { this, std::move (body) });
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::removeCallbacks()
{
    for (auto& entry : this->parameterHandler->callbacks)
    {
        auto& list = entry.second;
        list.erase (std::remove_if (list.begin(),
                                    list.end(),
                                    [this] (const std::function<void (float)>& callback)
                                    {
                                        // Callbacks others added, plain lambdas or another
                                        // Plate's, stay in place.
                                        const auto* owned = callback.template target<OwnedCallback>();
                                        return owned != nullptr && owned->owner == this;
                                    }),
                    list.end());
    }
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::loadActiveResponse (double declaredSampleRate)
{
    // A copy is moved in, so the loader keeps its active response for later calls.
    juce::AudioBuffer<float> copy (impulseResponse.getActiveResponse());
    convolution.loadImpulseResponse (std::move (copy),
                                     declaredSampleRate,
                                     isStereo != 0 ? ImpulseResponseConvolution::Stereo::yes : ImpulseResponseConvolution::Stereo::no,
                                     ImpulseResponseConvolution::Trim::yes,
                                     ImpulseResponseConvolution::Normalise::yes);
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
float Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::tailFeedbackFor (const CallbackValues& values) const noexcept
{
    // Feedback that falls to 0.001 (-60 dB) after reverberationTime samples: loopDelay 1200 and
    // reverberationTime 48000 give 0.001^0.025 ≈ 0.841.
    const auto reverberationTime = this->decayShape * values.rtRange + values.rtBottom;
    return std::clamp (std::pow (0.001f, tailNetwork.loopDelay / reverberationTime), 0.0f, 1.0f);
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::setDecay (float value, const CallbackValues& values)
{
    // Linear in the raw value and clamped to [0, 1], also on the endless branch below.
    earlyNetwork.earlyGain = std::clamp (value * values.earlyGainRange + values.earlyGainBottom, 0.0f, 1.0f);

    if (zelvor::approximatelyEqual (value, 1.0f))
    {
        // An endless tail; the decay time of the last finite setting is kept.
        tailNetwork.tailFeedback = std::clamp (value, 0.0f, 1.0f);
        return;
    }

    // Kept for setSize, which recomputes the feedback whenever loopDelay changes.
    this->decayShape = shape (value, values.decaySkew);
    tailNetwork.tailFeedback = tailFeedbackFor (values);
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::setSize (float value, const CallbackValues& values)
{
    const auto rate = internalSampleRate;

    // The response is declared at a = 24000 + 120000 (1 - s)^2.321928 Hz and trimmed to n samples.
    const auto declaredRate = std::pow (10.0f, std::log10 (1.0f - value) / (std::log10 (0.5f) / std::log10 (0.2f))) * 120000.0f + 24000.0f;
    // Size 0.5 gives 0.5^2.3219 = 0.2, so 48000 Hz, and 0.8 × trunc(1200 / 48000 × 48000) = 960
    // samples. Size 1 gives 24000 Hz and 600 samples; size 0 gives 144000 Hz and 0.6 × 3600 =
    // 2160.
    const auto length = (1.0f - (1.0f - value) * 0.4f) * std::trunc (static_cast<float> (irBaseLength) / 48000.0f * declaredRate);
    impulseResponse.makeTrimmedCopy (static_cast<int> (length));
    loadActiveResponse (static_cast<double> (declaredRate));

    // Since shape(0.5) must give 0.25, this squares its input: q runs from 0.64 at size 0 to 1 at
    // size 1.
    const auto q = shape (0.2f * value + 0.8f, values.sizeSkew);

    // Early lengths are only staged in pending fields; fadeOut then starts the change.
    earlyNetwork.pendingBaseLength = (q * values.earlyLineRange + values.earlyLineBottom) * rate / 1000;
    fadeOut (earlyNetwork.fade);
    earlyNetwork.pendingDiffuserTotal = std::trunc ((q * values.earlyDiffuserRange + values.earlyDiffuserBottom) * rate / 1000);
    fadeOut (earlyNetwork.fade);

    const auto tailLength = (q * values.tailLineRange + values.tailLineBottom) * rate / 1000;
    tailNetwork.pendingBaseLength = tailLength;
    // Runs before loopDelay is worked out below, which reads meanBaseLength.
    tailNetwork.setBaseLengths (tailLength);
    fadeOut (tailNetwork.fade);

    const auto tailDiffuserTotal = std::trunc ((q * values.tailDiffuserRange + values.tailDiffuserBottom) * rate / 1000);
    tailNetwork.pendingDiffuserTotal = tailDiffuserTotal;
    tailNetwork.halfDiffuserTotal = tailDiffuserTotal * 0.5f;
    // A diffuser total of 600 and a mean base length of 1000 give loopDelay 1300.
    tailNetwork.loopDelay = tailDiffuserTotal * 0.5f + tailNetwork.meanBaseLength;
    fadeOut (tailNetwork.fade);

    // With decay at 1 the endless feedback stays; otherwise the stored decayShape sets feedback
    // for the new loopDelay.
    if (this->parameterHandler->getRawValue (values.decayIndex) < 1.0f)
        tailNetwork.tailFeedback = tailFeedbackFor (values);
}

template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
template <typename Network>
void Plate<SampleType, numIoChannels, numInternalChannels, numNetworkChannels>::setDampingFrequency (Network& network, float frequency)
{
    // Capped at half the internal rate and truncated to whole hertz: at 24 kHz, 15000 Hz becomes
    // 12000. The coefficients use the network's own sampleRate.
    network.dampingFrequency = static_cast<int> (std::min (internalSampleRate * 0.5f, frequency));
    network.dampingCoefficients = juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (network.sampleRate,
                                                                                            static_cast<float> (network.dampingFrequency));

    network.dampingFilters.coefficients = network.dampingCoefficients;
}

template class Plate<float, 2, 8, 8>;
