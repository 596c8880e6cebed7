/*
 * Hosts the reverb engine as a plug-in. processBlock runs the engine in place on the buffer and
 * turns its per-block RMS and mean ducking gain into decibel meter values held in atomics, which
 * the getters read with relaxed loads. The tree carries presetName, which PresetManager binds to,
 * and a version property. State is saved as the tree's XML and is restored only through the checks
 * in ParameterTreeXml.
 */
#include "processor/ZelvorAudioProcessor.h"

#include "editor/ZelvorAudioProcessorEditor.h"
#include "engine/FloatComparison.h"

#include "processor/ParameterTreeXml.h"
#include "processor/PresetFolders.h"

ZelvorAudioProcessor::ZelvorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (*this)
{
    // No ducking is shown before the first processed block.
    for (auto& value : duckingGainDb)
        value.store (0.0f, std::memory_order_relaxed);

    auto& state = getParameterTree().state;
    // Set before PresetManager exists, since its constructor binds its Value to this property;
    // every instance therefore starts with an empty name.
    state.setProperty (Service::presetNameProperty, juce::String(), nullptr);
    presetManager = std::make_unique<Service::PresetManager> (getParameterTree(), Service::defaultDirectory);
    // Written into the tree so that saved states and presets carry the plug-in's version.
    state.setProperty ("version", JucePlugin_VersionString, nullptr);
}

ZelvorAudioProcessor::~ZelvorAudioProcessor() = default;

const juce::String ZelvorAudioProcessor::getName() const { return "Zelvor Plate"; }

void ZelvorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    engine.prepare ({ sampleRate, static_cast<juce::uint32> (samplesPerBlock), static_cast<juce::uint32> (getTotalNumInputChannels()) });

    const std::pair<LevelSmoother*, MeterValue*> meters[] = {
        { &inputLevelLeft, &inputLevelDb[0] }, { &inputLevelRight, &inputLevelDb[1] },
        { &wetLevelLeft, &wetLevelDb[0] }, { &wetLevelRight, &wetLevelDb[1] },
    };

    for (auto [smoother, published] : meters)
    {
        // Meters fall over a 0.25 s ramp and start at the floor until the first block.
        smoother->reset (sampleRate, 0.25);
        smoother->setCurrentAndTargetValue (meterFloorDb);
        published->store (meterFloorDb, std::memory_order_relaxed);
    }

    // With mono input, readMeter shows the left value for channel 1 as well.
    inputIsStereo.store (getMainBusNumInputChannels() == 2, std::memory_order_relaxed);
}

void ZelvorAudioProcessor::releaseResources()
{
    engine.reset();
}

void ZelvorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Zeroes output channels that have no input, so the engine never processes whatever the host
    // left in them.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    juce::dsp::AudioBlock<float> block (buffer);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));

    const auto numSamples = buffer.getNumSamples();
    // An empty block leaves the meters where they stand.
    if (numSamples == 0)
        return;

    updateLevelMeter (inputLevelLeft, inputLevelDb[0], engine.dryRms[0], numSamples);
    updateLevelMeter (inputLevelRight, inputLevelDb[1], engine.dryRms[1], numSamples);
    updateLevelMeter (wetLevelLeft, wetLevelDb[0], engine.wetRms[0], numSamples);
    updateLevelMeter (wetLevelRight, wetLevelDb[1], engine.wetRms[1], numSamples);

    // Example: a mean gain of 0.5 shows about -6.02 dB; a gain of 0 shows meterFloorDb.
    for (size_t channel = 0; channel < 2; ++channel)
        duckingGainDb[channel].store (juce::Decibels::gainToDecibels (engine.meanDuckingGain[channel], meterFloorDb), std::memory_order_relaxed);
}

void ZelvorAudioProcessor::updateLevelMeter (LevelSmoother& smoother, MeterValue& published, float level, int numSamples)
{
    // Meters rise at once and fall along a fresh ramp from where they stand.
    smoother.skip (numSamples);
    const auto levelDb = juce::Decibels::gainToDecibels (level, meterFloorDb);

    // Example: the meter at -10 dB and a new level of -20 dB sets a falling ramp; a new level of
    // -5 dB jumps at once. Skipping a target that is nearly unchanged keeps a running ramp from
    // being restarted each block, which would stretch the fall.
    if (smoother.getCurrentValue() > levelDb)
    {
        if (! zelvor::approximatelyEqual (smoother.getTargetValue(), levelDb))
            smoother.setTargetValue (levelDb);
    }
    else
    {
        smoother.setCurrentAndTargetValue (levelDb);
    }

    published.store (smoother.getCurrentValue(), std::memory_order_relaxed);
}

float ZelvorAudioProcessor::readMeter (const std::array<MeterValue, 2>& values, int channel, bool stereo)
{
    // A mono input mirrors channel 0 into channel 1; any other channel reads 0.
    if (channel == 0 || (channel == 1 && ! stereo))
        return values[0].load (std::memory_order_relaxed);

    if (channel == 1)
        return values[1].load (std::memory_order_relaxed);

    return 0.0f;
}

float ZelvorAudioProcessor::getInputLevel (int channel) const
{
    return readMeter (inputLevelDb, channel, inputIsStereo.load (std::memory_order_relaxed));
}

float ZelvorAudioProcessor::getWetLevel (int channel) const
{
    return readMeter (wetLevelDb, channel, inputIsStereo.load (std::memory_order_relaxed));
}

float ZelvorAudioProcessor::getDuckingGain (int channel) const
{
    return readMeter (duckingGainDb, channel, inputIsStereo.load (std::memory_order_relaxed));
}

// Reported to the host as the reverb's tail, so it keeps processing for up to 40 s after input
// stops.
double ZelvorAudioProcessor::getTailLengthSeconds() const { return 40.0; }
bool ZelvorAudioProcessor::acceptsMidi() const { return false; }
bool ZelvorAudioProcessor::producesMidi() const { return false; }
bool ZelvorAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZelvorAudioProcessor::createEditor()
{
    return new ZelvorAudioProcessorEditor (*this, getParameterTree(), getPresetManager());
}

bool ZelvorAudioProcessor::hasEditor() const { return true; }

// A single nameless program, because presets go through PresetManager rather than the host's
// program list.
int ZelvorAudioProcessor::getNumPrograms() { return 1; }
int ZelvorAudioProcessor::getCurrentProgram() { return 0; }
void ZelvorAudioProcessor::setCurrentProgram (int) {}
const juce::String ZelvorAudioProcessor::getProgramName (int) { return {}; }
void ZelvorAudioProcessor::changeProgramName (int, const juce::String&) {}

void ZelvorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyXmlToBinary writes the header that xmlFromStateBlock checks when the state is read back.
    if (const auto xml = getParameterTree().copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZelvorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A block that fails any check leaves the current state as it is.
    const auto xml = Service::xmlFromStateBlock (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto& parameterTree = getParameterTree();
    const auto restored = Service::parameterTreeFromXml (*xml, parameterTree.state.getType());

    if (restored.isValid())
        parameterTree.replaceState (restored);
}

bool ZelvorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Only mono or stereo, with the input matching the output, so mono in with stereo out is
    // refused.
    return layouts.getMainInputChannelSet() == output;
}

// The JUCE plug-in wrapper calls this to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelvorAudioProcessor();
}
