#pragma once

#include "aax/AaxLayer.h"
#include "aax/ModuleObject.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace zelvor::aax
{
/** Chunk type under which the effect stores the processor's state block. */
constexpr TypeId stateChunkType = 0x6A756365; // 'juce'

/** The effect's host-facing parameters around one processor built through
    `createPluginFilter`: the processor's parameters under their own ids plus
    the "Master Bypass" parameter, the state chunk, and the audio processing.
*/
class ProcessorEffectParameters final : public EffectParameters
{
public:
    ProcessorEffectParameters();
    ~ProcessorEffectParameters() override;

    Result initialise (double sampleRate, StemFormat input, StemFormat output) override;

    std::int32_t numberOfParameters() const override;
    std::string parameterId (std::int32_t index) const override;
    std::string parameterName (std::int32_t index) const override;
    Result getParameterNormalizedValue (const char* parameterId, double& value) const override;
    Result setParameterNormalizedValue (const char* parameterId, double value) override;

    Result getNumberOfChunks (std::int32_t& count) const override;
    Result getChunkIdFromIndex (std::int32_t index, TypeId& chunkId) const override;
    Result getChunkSize (TypeId chunkId, std::uint32_t& size) const override;
    Result getChunk (TypeId chunkId, void* data, std::uint32_t size) const override;
    Result setChunk (TypeId chunkId, const void* data, std::uint32_t size) override;

    Result resetFieldData (FieldIndex index, void* data, std::uint32_t size) override;

    /** Runs one block of one instance; called on the host's audio thread. */
    void process (const AlgorithmContext& context);

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }

    /** Id of the bypass parameter the effect adds. */
    static constexpr const char* masterBypassId = "MasterBypassID";

private:
    struct HostParameter
    {
        std::string id;
        juce::AudioProcessorParameter* parameter;
    };

    void prepare (int blockSize);
    juce::AudioProcessorParameter* findParameter (const char* id) const;

    juce::ScopedJuceInitialiser_GUI juceSupport;
    ModuleObject moduleObject;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioParameterBool masterBypass;
    std::vector<HostParameter> hostParameters;
    mutable juce::MemoryBlock pendingChunk;
    double sampleRate = 44100.0;
    int preparedBlockSize = 1024;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (ProcessorEffectParameters)
};

/** The effect's editor view: the processor's own editor. */
class ProcessorEffectGui final : public EffectGui
{
public:
    ProcessorEffectGui() = default;
    ~ProcessorEffectGui() override;

    Result setEffectParameters (EffectParameters* parameters) override;
    Result createViewContents() override;
    Result getViewSize (std::int32_t& width, std::int32_t& height) const override;
    Result deleteViewContents() override;

private:
    juce::ScopedJuceInitialiser_GUI juceSupport;
    ModuleObject moduleObject;
    ProcessorEffectParameters* effect = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (ProcessorEffectGui)
};

/** The creation procedures the effect registers. */
EffectParameters* createProcessorEffectParameters();
EffectGui* createProcessorEffectGui();

/** The components' process procedure. */
void processEffectInstances (AlgorithmContext* const instancesBegin[], const void* instancesEnd);
} // namespace zelvor::aax
