#include "engine/Zelvor.h"

#include "engine/FloatComparison.h"
#include "engine/Plate.h"
#include "engine/parameters/ParameterIds.h"

#include <cmath>

namespace
{
constexpr auto fixedBlockLength = static_cast<std::uint64_t> (FixedBlockAdapter::fixedBlockSize);
} // namespace

template <typename SampleType>
Zelvor<SampleType>::Zelvor (juce::AudioProcessor& processor)
    : parameterHandler (std::make_shared<ZelvorParameterHandler> (processor)),
      highCut (juce::dsp::IIR::Coefficients<SampleType>::makeFirstOrderLowPass (44100.0, SampleType (20000))),
      lowCut (juce::dsp::IIR::Coefficients<SampleType>::makeFirstOrderHighPass (44100.0, SampleType (20)))
{
    algorithms[0] = std::make_unique<Plate<SampleType, 2, 8, 8>> (parameterHandler, fixedBlockLength, algorithmRanges.plateMap);
    parameterHandler->initiate();
}

template <typename SampleType>
Zelvor<SampleType>::~Zelvor() = default;

template <typename SampleType>
void Zelvor<SampleType>::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // Every preparation, not only the first, leaves the chain and the algorithm
    // as the current parameter values define them, with one set of callbacks.
    prepareChain (newSpec);
    reset();

    // One algorithm slot: the Plate.
    activeAlgorithm = 0;
    registerCallbacks();
    algorithms[activeAlgorithm]->prepare (spec);
    pushCurrentValues();

    // The values just pushed hold at once, without a glide from the previous ones.
    mixer.reset();
    predelaySmoother.reset (static_cast<int> (std::floor (0.3f * sampleRate)));
}

template <typename SampleType>
void Zelvor<SampleType>::prepareChain (const juce::dsp::ProcessSpec& newSpec)
{
    // A host that announces blocks of 0 samples still gets buffers to run in.
    spec = newSpec;
    spec.maximumBlockSize = std::max<juce::uint32> (spec.maximumBlockSize, 1);
    maxBlockSize = spec.maximumBlockSize;
    sampleRate = static_cast<SampleType> (spec.sampleRate);

    adapter.prepare (maxBlockSize, static_cast<int> (spec.numChannels));

    auto& model = *parameterHandler;
    model.sampleRate = static_cast<double> (sampleRate);

    // Smoothed parameters restart from their current values, so a fresh
    // instance does not sweep up from 0 over its first blocks.
    const std::pair<std::shared_ptr<juce::SmoothedValue<float>>, double> smoothers[] = {
        { model.dampingFrequencySmoother, 0.001 },
        { model.modulationWidthSmoother, 0.01 },
        { model.highCutSmoother, 0.0001 },
        { model.tiltSmoother, 0.001 },
    };

    for (const auto& [smoother, seconds] : smoothers)
        smoother->reset (static_cast<int> (std::floor (model.sampleRate * seconds)));

    for (const auto& [id, index] : model.parameterIndices)
        if (const auto smoother = model.smoothers.find (index); smoother != model.smoothers.end())
            smoother->second->setCurrentAndTargetValue (model.getRawValue (id));

    // Room for the longest predelay, so the line never grows while audio runs.
    const auto longestPredelay = model.parameterTree->getParameterRange (ParameterIds::predelayMs).end;
    const auto predelayCapacity = static_cast<int> (std::ceil (longestPredelay * sampleRate / SampleType (1000)));

    predelay.allocate (predelayCapacity + 2);
    predelay.setDelay (model.getRawValue (ParameterIds::predelayMs) * sampleRate / SampleType (1000));

    highCut.prepare (spec);
    lowCut.prepare (spec);

    tiltFilter.prepare (spec);
    ducker.prepare (spec);

    const auto blockSize = static_cast<size_t> (maxBlockSize);
    predelaySamples.assign (blockSize, SampleType (0));

    for (size_t channel = 0; channel < dryChannels.size(); ++channel)
    {
        dryChannels[channel].assign (blockSize, SampleType (0));
        dryPointers[channel] = dryChannels[channel].data();
    }

    const auto channels = juce::jlimit<size_t> (1, 2, spec.numChannels);
    dryBlock = juce::dsp::AudioBlock<SampleType> (dryPointers.data(), channels, blockSize);

    mixer.prepare (spec.sampleRate);
}

template <typename SampleType>
void Zelvor<SampleType>::registerCallbacks()
{
    auto& model = *parameterHandler;

    // The algorithm registers its own callbacks when it is prepared.
    model.callbacks.clear();

    model.addCallback (ParameterIds::predelayMs, [this] (float v) {
        if (! zelvor::approximatelyEqual (predelaySmoother.getTargetValue(), static_cast<double> (v)))
            predelaySmoother.setTargetValue (static_cast<double> (v));
    });

    model.addCallback (ParameterIds::highCut, [this] (float v) {
        const auto cutoff = std::min (static_cast<SampleType> (std::trunc (v)), highCutLimit());
        *highCut.coefficients = *juce::dsp::IIR::Coefficients<SampleType>::makeFirstOrderLowPass (sampleRate, cutoff);
    });

    model.addCallback (ParameterIds::lowCut, [this] (float v) {
        *lowCut.coefficients = *juce::dsp::IIR::Coefficients<SampleType>::makeFirstOrderHighPass (sampleRate, static_cast<SampleType> (std::trunc (v)));
    });

    model.addCallback (ParameterIds::mix, [this] (float v) {
        mixer.setWetMixProportion (juce::jlimit (SampleType (0), SampleType (1), static_cast<SampleType> (v)));
    });

    model.addCallback (ParameterIds::duckingAmount, [this] (float v) {
        ducker.setThreshold ((1.0f - v) * -80.0f);
        ducker.setRatio (1.0f + 19.0f * v);
    });

    model.addCallback (ParameterIds::duckingSpeed, [this] (float v) {
        const auto x = (1.0f - v) * 0.9f + 0.1f;
        ducker.setAttack (200.0f * x);
        ducker.setRelease (1200.0f * x);
    });

    const auto tiltSkew = std::log10 (0.5f) / std::log10 (algorithmRanges.plateMap["tilt_default"]);
    model.addCallback (ParameterIds::tilt, [this, tiltSkew] (float v) {
        tiltFilter.setTilt (std::pow (10.0f, std::log10 (v) / tiltSkew));
    });
}

template <typename SampleType>
void Zelvor<SampleType>::pushCurrentValues()
{
    auto& model = *parameterHandler;

    // Creation order, so "decay" reaches the algorithm before "size".
    for (const auto index : model.indices)
    {
        const auto list = model.callbacks.find (index);
        if (list == model.callbacks.end() || list->second.empty())
            continue;

        const auto value = model.getRawValue (index);

        for (const auto& callback : list->second)
            callback (value);

        // What was pushed counts as dispatched: the first block repeats none of it.
        model.lastValues[index] = value;
    }
}

template <typename SampleType>
SampleType Zelvor<SampleType>::highCutLimit() const noexcept
{
    // The first-order design turns unstable at half the sample rate.
    return std::floor (sampleRate * SampleType (0.499));
}

template <typename SampleType>
void Zelvor<SampleType>::process (const juce::dsp::ProcessContextReplacing<SampleType>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    parameterHandler->dispatchParameterChanges();

    // A block without samples changes parameters only; the levels stay as they were.
    if (numSamples == 0)
        return;

    // A host block longer than prepared runs in chunks instead of overrunning the buffers.
    LevelSums sums;
    const auto chunkLength = static_cast<size_t> (maxBlockSize);

    for (size_t start = 0; start < numSamples; start += chunkLength)
        processChunk (block.getSubBlock (start, std::min (chunkLength, numSamples - start)), sums);

    const auto channels = std::min<size_t> (spec.numChannels, 2);
    const auto n = static_cast<SampleType> (numSamples);

    for (size_t channel = 0; channel < channels; ++channel)
    {
        const auto lane = [channel] (SamplePair pair) { return channel == 0 ? pair.left() : pair.right(); };
        dryRms[channel] = std::sqrt (lane (sums.dry) / n);
        wetRms[channel] = std::sqrt (lane (sums.wet) / n);
        meanDuckingGain[channel] = lane (sums.gain) / n;
    }
}

template <typename SampleType>
void Zelvor<SampleType>::processChunk (juce::dsp::AudioBlock<SampleType> block, LevelSums& sums)
{
    const auto numSamples = block.getNumSamples();
    const auto channels = std::min (std::min<size_t> (spec.numChannels, 2), block.getNumChannels());
    const auto stereo = channels == 2;
    const auto gliding = ! zelvor::approximatelyEqual (predelaySmoother.getCurrentValue(), predelaySmoother.getTargetValue());

    if (gliding)
        for (size_t i = 0; i < numSamples; ++i)
            predelaySamples[i] = static_cast<SampleType> (std::max (0.0, static_cast<double> (sampleRate) * predelaySmoother.getNextValue() / 1000.0));

    if (stereo)
        processInput<2> (block, gliding);
    else
        processInput<1> (block, gliding);

    auto& algorithm = *algorithms[activeAlgorithm];
    adapter.process (block, [&algorithm] (juce::dsp::AudioBlock<SampleType>& fixedBlock) { algorithm.process (fixedBlock); });

    if (stereo)
        processOutput<2> (block, sums);
    else
        processOutput<1> (block, sums);
}

template <typename SampleType>
template <std::size_t numChannels>
void Zelvor<SampleType>::processInput (juce::dsp::AudioBlock<SampleType> block, bool gliding)
{
    const auto numSamples = block.getNumSamples();
    const std::array<SampleType*, 2> wet { block.getChannelPointer (0), block.getChannelPointer (numChannels - 1) };

    // The dry copy keeps the input as it is; a non-finite sample is taken as 0 on the wet path.
    const auto readInput = [this, &wet] (size_t i)
    {
        const auto input = SamplePair::loadFrame<numChannels> (wet.data(), i);
        input.template storeFrame<numChannels> (dryPointers.data(), i);
        return SamplePair::finiteOrZero (input);
    };

    if (gliding)
    {
        // A new delay holds from the next sample on.
        for (size_t i = 0; i < numSamples; ++i)
        {
            predelay.processSample (readInput (i)).template storeFrame<numChannels> (wet.data(), i);
            predelay.setDelay (predelaySamples[i]);
        }
    }
    else
    {
        predelay.process (numSamples, readInput, [&wet] (SamplePair output, size_t i) { output.template storeFrame<numChannels> (wet.data(), i); });
    }
}

template <typename SampleType>
template <std::size_t numChannels>
void Zelvor<SampleType>::processOutput (juce::dsp::AudioBlock<SampleType> block, LevelSums& sums) noexcept
{
    const auto numSamples = block.getNumSamples();
    const std::array<SampleType*, 2> wet { block.getChannelPointer (0), block.getChannelPointer (numChannels - 1) };

    auto tilt = tiltFilter.startPass();
    auto high = highCut.startPass();
    auto low = lowCut.startPass();
    auto ducking = ducker.startPass();
    auto mix = mixer.startPass();
    auto drySum = sums.dry, wetSum = sums.wet, gainSum = sums.gain;

    // The wet signal through the low shelf, the high shelf, the high cut and the low cut; then per
    // sample the levels (the wet one before ducking), the ducking by the dry signal and the mix.
    runSectionPipeline (tilt.low, tilt.high, high, low, numSamples,
                        [&wet] (size_t i) { return SamplePair::loadFrame<numChannels> (wet.data(), i); },
                        [&] (SamplePair w, size_t i)
                        {
                            const auto dry = SamplePair::loadFrame<numChannels> (dryPointers.data(), i);
                            const auto x = SamplePair::finiteOrZero (dry);

                            drySum = drySum + x * x;
                            wetSum = wetSum + w * w;

                            const auto gain = ducking.processSample (x);
                            w = w * gain;
                            gainSum = gainSum + gain;

                            mix.mixSample (dry, w).template storeFrame<numChannels> (wet.data(), i);
                        });

    tiltFilter.finishPass (tilt);
    highCut.finishPass (high);
    lowCut.finishPass (low);
    ducker.finishPass (ducking);
    sums = { drySum, wetSum, gainSum };
}

template <typename SampleType>
void Zelvor<SampleType>::reset()
{
    if (dryBlock.getNumSamples() > 0)
        dryBlock.clear();

    predelay.clear();

    algorithms[activeAlgorithm]->reset();
    highCut.reset();
    lowCut.reset();
    tiltFilter.reset();
    mixer.reset();
    ducker.reset();
}

template class Zelvor<float>;
