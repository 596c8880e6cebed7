#include "processor/ZelvorAudioProcessor.h"

ZelvorAudioProcessor::ZelvorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (*this)
{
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

void ZelvorAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void ZelvorAudioProcessor::setStateInformation (const void*, int) {}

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
