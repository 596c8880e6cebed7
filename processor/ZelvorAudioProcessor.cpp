#include "processor/ZelvorAudioProcessor.h"

#include "processor/ParameterTreeXml.h"
#include "processor/PresetFolders.h"

ZelvorAudioProcessor::ZelvorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (*this)
{
    auto& state = getParameterTree().state;
    state.setProperty (Service::presetNameProperty, juce::String(), nullptr);
    presetManager = std::make_unique<Service::PresetManager> (getParameterTree(), Service::defaultDirectory);
    state.setProperty ("version", "1.1.9", nullptr);
}

ZelvorAudioProcessor::~ZelvorAudioProcessor() = default;

const juce::String ZelvorAudioProcessor::getName() const { return "Zelvor Plate"; }

void ZelvorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    engine.prepare ({ sampleRate, static_cast<juce::uint32> (samplesPerBlock), static_cast<juce::uint32> (getTotalNumInputChannels()) });
}

void ZelvorAudioProcessor::releaseResources()
{
    engine.reset();
}

void ZelvorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    juce::dsp::AudioBlock<float> block (buffer);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));
}

double ZelvorAudioProcessor::getTailLengthSeconds() const { return 40.0; }
bool ZelvorAudioProcessor::acceptsMidi() const { return false; }
bool ZelvorAudioProcessor::producesMidi() const { return false; }
bool ZelvorAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZelvorAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool ZelvorAudioProcessor::hasEditor() const { return true; }

int ZelvorAudioProcessor::getNumPrograms() { return 1; }
int ZelvorAudioProcessor::getCurrentProgram() { return 0; }
void ZelvorAudioProcessor::setCurrentProgram (int) {}
const juce::String ZelvorAudioProcessor::getProgramName (int) { return {}; }
void ZelvorAudioProcessor::changeProgramName (int, const juce::String&) {}

void ZelvorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = getParameterTree().copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZelvorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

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

    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelvorAudioProcessor();
}
