/*
 * Adapts one JUCE processor to the host's parameter, chunk, field and process calls, and wraps the
 * processor's editor as the view. The constructor builds `hostParameters`, the flat list behind
 * every index and id lookup. `initialise` applies the bus layout for the component's stems and
 * prepares the processor. `resetFieldData` stores `this` in the context's `pluginInstance` field,
 * which `processEffectInstances` reads back to route each block to `process`. A state chunk
 * captured by `getChunkSize` is held in `pendingChunk` for the `getChunk` that follows.
 */
#include "aax/ProcessorEffect.h"

#include "aax/StemLayouts.h"

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <cstring>
#include <limits>

namespace zelvor::aax
{
namespace
{
    std::string hostIdOf (const juce::AudioProcessorParameter& parameter)
    {
        // Parameters with an id keep it. Others are named by their decimal index, e.g. index 3
        // becomes "3".
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
            return withId->paramID.toStdString();

        return std::to_string (parameter.getParameterIndex());
    }
} // namespace

//==============================================================================
ProcessorEffectParameters::ProcessorEffectParameters()
    : processor (juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_AAX)),
      masterBypass (juce::ParameterID { masterBypassId, 1 }, "Master Bypass", false)
{
    // The list order fixes the host's indices: the processor's parameters in `getParameters`
    // order, then Master Bypass last.
    for (auto* parameter : processor->getParameters())
        hostParameters.push_back ({ hostIdOf (*parameter), parameter });

    // Master Bypass is owned by this object, not by the processor, so the pointer is valid for
    // this object's lifetime.
    hostParameters.push_back ({ masterBypassId, &masterBypass });
}

ProcessorEffectParameters::~ProcessorEffectParameters()
{
    // Resources are released only when `prepareToPlay` has run at least once.
    if (prepared)
        processor->releaseResources();
}

Result ProcessorEffectParameters::initialise (double newSampleRate, StemFormat input, StemFormat output)
{
    // A non-positive rate is refused before any change is made.
    if (newSampleRate <= 0.0)
        return result::invalidArgument;

    const auto layout = layoutForStems (*processor, input, output);

    // A missing or refused layout returns before `sampleRate` changes and before any preparation.
    if (! layout.has_value() || ! processor->setBusesLayout (*layout))
        return result::unimplemented;

    sampleRate = newSampleRate;
    // Prepares with the last block size, which is 1024 until `process` has grown it.
    prepare (preparedBlockSize);
    return result::ok;
}

void ProcessorEffectParameters::prepare (int blockSize)
{
    // Recorded so `process` can tell when the host sends a larger block.
    preparedBlockSize = blockSize;
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    prepared = true;
}

std::int32_t ProcessorEffectParameters::numberOfParameters() const
{
    return static_cast<std::int32_t> (hostParameters.size());
}

std::string ProcessorEffectParameters::parameterId (std::int32_t index) const
{
    if (index < 0 || index >= numberOfParameters())
        return {};

    return hostParameters[static_cast<size_t> (index)].id;
}

std::string ProcessorEffectParameters::parameterName (std::int32_t index) const
{
    if (index < 0 || index >= numberOfParameters())
        return {};

    // Names are limited to 1024 characters.
    return hostParameters[static_cast<size_t> (index)].parameter->getName (1024).toStdString();
}

juce::AudioProcessorParameter* ProcessorEffectParameters::findParameter (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    // Linear search by exact string. The first match wins.
    for (const auto& entry : hostParameters)
        if (entry.id == id)
            return entry.parameter;

    return nullptr;
}

Result ProcessorEffectParameters::getParameterNormalizedValue (const char* id, double& value) const
{
    const auto* parameter = findParameter (id);

    if (parameter == nullptr)
        return result::unknownParameter;

    value = parameter->getValue();
    return result::ok;
}

Result ProcessorEffectParameters::setParameterNormalizedValue (const char* id, double value)
{
    auto* parameter = findParameter (id);

    if (parameter == nullptr)
        return result::unknownParameter;

    // Values are clamped to [0, 1], e.g. 1.5 becomes 1.0, and the change is reported to JUCE's
    // listeners.
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, static_cast<float> (value)));
    return result::ok;
}

//==============================================================================
Result ProcessorEffectParameters::getNumberOfChunks (std::int32_t& count) const
{
    // The effect always stores exactly one chunk.
    count = 1;
    return result::ok;
}

Result ProcessorEffectParameters::getChunkIdFromIndex (std::int32_t index, TypeId& chunkId) const
{
    if (index != 0)
        return result::invalidArgument;

    chunkId = stateChunkType;
    return result::ok;
}

Result ProcessorEffectParameters::getChunkSize (TypeId chunkId, std::uint32_t& size) const
{
    if (chunkId != stateChunkType)
        return result::unknownChunk;

    // The host asks for the size and then for the data: both must describe one state.
    pendingChunk.reset();
    processor->getStateInformation (pendingChunk);
    size = static_cast<std::uint32_t> (pendingChunk.getSize());
    return result::ok;
}

Result ProcessorEffectParameters::getChunk (TypeId chunkId, void* data, std::uint32_t size) const
{
    if (chunkId != stateChunkType)
        return result::unknownChunk;

    // Used when `getChunk` comes without a preceding `getChunkSize`, or after the held state was
    // consumed.
    if (pendingChunk.isEmpty())
        processor->getStateInformation (pendingChunk);

    // A buffer that is too small leaves the held state in place, so a retry with a larger buffer
    // gets the same bytes. A larger buffer is filled only up to the state's size.
    if (data == nullptr || size < pendingChunk.getSize())
        return result::invalidArgument;

    std::memcpy (data, pendingChunk.getData(), pendingChunk.getSize());
    // Cleared so the next size or data request captures fresh state.
    pendingChunk.reset();
    return result::ok;
}

Result ProcessorEffectParameters::setChunk (TypeId chunkId, const void* data, std::uint32_t size)
{
    if (chunkId != stateChunkType)
        return result::unknownChunk;

    // Sizes above `int`'s maximum are refused because `setStateInformation` takes an `int`.
    if (data == nullptr || size > static_cast<std::uint32_t> (std::numeric_limits<int>::max()))
        return result::invalidArgument;

    processor->setStateInformation (data, static_cast<int> (size));
    return result::ok;
}

//==============================================================================
Result ProcessorEffectParameters::resetFieldData (FieldIndex index, void* data, std::uint32_t size)
{
    if (data == nullptr)
        return result::nullObject;

    // Only private fields are handled. Audio, buffer-length and bypass indices fall to
    // `invalidArgument`.
    switch (index)
    {
        case field::pluginInstance:
            if (size < sizeof (ProcessorEffectParameters*))
                return result::invalidArgument;

            *static_cast<ProcessorEffectParameters**> (data) = this;
            return result::ok;

        case field::preparedFlag:
            if (size < sizeof (std::int32_t))
                return result::invalidArgument;

            // Filling the prepared flag re-prepares the processor at the current block size before
            // reporting 1.
            prepare (preparedBlockSize);
            *static_cast<std::int32_t*> (data) = 1;
            return result::ok;

        case field::meterTaps:
        case field::sideChainInput:
            // The placeholders are zeroed over whatever size the host gives.
            std::memset (data, 0, size);
            return result::ok;

        default:
            return result::invalidArgument;
    }
}

void ProcessorEffectParameters::process (const AlgorithmContext& context)
{
    const auto numSamples = *context.bufferLength;

    // An empty or negative block does nothing.
    if (numSamples <= 0)
        return;

    // Holding the processor's callback lock keeps the block from overlapping other code that holds
    // the same lock.
    const juce::ScopedLock lock (processor->getCallbackLock());

    // The block size only grows, e.g. prepared at 1024 and sent 2048 triggers `prepare (2048)`.
    // Smaller blocks keep the larger preparation.
    if (numSamples > preparedBlockSize)
        prepare (numSamples);

    const auto numInputs  = processor->getTotalNumInputChannels();
    const auto numOutputs = processor->getTotalNumOutputChannels();
    const auto bytes      = sizeof (float) * static_cast<size_t> (numSamples);

    // The processor works in place on the outputs, so inputs are copied into them first. Outputs
    // beyond the inputs are zeroed, and a channel the host already shares is not copied.
    for (int channel = 0; channel < numOutputs; ++channel)
    {
        auto* out = context.outputChannels[channel];

        if (channel >= numInputs)
            std::memset (out, 0, bytes);
        else if (context.inputChannels[channel] != out)
            std::memcpy (out, context.inputChannels[channel], bytes);
    }

    // The buffer refers to the host's output pointers and copies no samples. The MIDI buffer stays
    // empty.
    juce::AudioBuffer<float> buffer (context.outputChannels, numOutputs, numSamples);
    juce::MidiBuffer midi;

    // Either the host's bypass field or Master Bypass selects the bypassed path.
    if (*context.bypass != 0 || masterBypass.get())
        processor->processBlockBypassed (buffer, midi);
    else
        processor->processBlock (buffer, midi);
}

//==============================================================================
ProcessorEffectGui::~ProcessorEffectGui()
{
    // Releases the editor so it never outlives the view.
    deleteViewContents();
}

Result ProcessorEffectGui::setEffectParameters (EffectParameters* parameters)
{
    // Only this module's parameters type binds. Anything else unbinds the view and returns
    // `nullObject`.
    effect = dynamic_cast<ProcessorEffectParameters*> (parameters);
    return effect != nullptr ? result::ok : result::nullObject;
}

Result ProcessorEffectGui::createViewContents()
{
    if (effect == nullptr)
        return result::nullObject;

    // An existing editor is reused, so repeated calls create it only once.
    if (editor == nullptr)
        editor.reset (effect->getProcessor().createEditorIfNeeded());

    // Returns `unimplemented` when the processor offers no editor.
    return editor != nullptr ? result::ok : result::unimplemented;
}

Result ProcessorEffectGui::getViewSize (std::int32_t& width, std::int32_t& height) const
{
    // There is no size until the contents are created.
    if (editor == nullptr)
        return result::nullObject;

    width  = editor->getWidth();
    height = editor->getHeight();
    return result::ok;
}

Result ProcessorEffectGui::deleteViewContents()
{
    editor.reset();
    return result::ok;
}

//==============================================================================
EffectParameters* createProcessorEffectParameters()
{
    // The host owns and deletes the returned object.
    return new ProcessorEffectParameters();
}

EffectGui* createProcessorEffectGui()
{
    return new ProcessorEffectGui();
}

void processEffectInstances (AlgorithmContext* const instancesBegin[], const void* instancesEnd)
{
    // Walks the pointer array up to the end address. An instance whose field pointer or stored
    // effect pointer is null is skipped.
    for (auto* const* instance = instancesBegin; instance < instancesEnd; ++instance)
        if (const auto* field = static_cast<ProcessorEffectParameters* const*> ((*instance)->pluginInstance))
            if (auto* effect = *field)
                effect->process (**instance);
}
} // namespace zelvor::aax
