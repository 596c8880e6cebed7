/*
 * Builds the host's description of the effect when the host registers the module. `registerPlugin`
 * guards `describeEffect`, which fetches the host's stem-format feature information and asks the
 * collection for one effect descriptor. `describeProcessor` then builds a processor used only for
 * the description, takes its names from it, and adds one component for each (input, output) stem
 * pair that the host supports and `layoutForStems` can map to a layout. Every host call goes
 * through `require`, which turns any non-ok result into an exception, so the first rejection stops
 * the whole description and reaches the host as `result::exceptionCaught`.
 */
#include "aax/EffectDescription.h"

#include "aax/ProcessorEffect.h"
#include "aax/StemFormats.h"
#include "aax/StemLayouts.h"

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace zelvor::aax
{
namespace
{
    // The build's AAX identifier macro turned into a string literal; it is the id passed to
    // `addEffect`.
    constexpr auto effectIdentifier = JUCE_STRINGIFY (JucePlugin_AAXIdentifier);

    // Throws with the call's label and the host's code, e.g. -20012 from the category call gives
    // "host rejected category with -20012".
    void require (Result result, const char* call)
    {
        if (result != result::ok)
            throw std::runtime_error (std::string ("host rejected ") + call + " with " + std::to_string (result));
    }

    // The host's own answer counts only when the feature reports `byProperty` and its map has an
    // entry for this format. Then only `supported` passes, so `unsupported`, `disabled` and the
    // other levels exclude the format.
    bool hostSupportsStem (StemFormat format, const FeatureInfo* stemFeature)
    {
        if (stemFeature != nullptr)
        {
            auto level = SupportLevel::uninitialised;

            if (stemFeature->supportLevel (level) == result::ok && level == SupportLevel::byProperty)
            {
                PropertyValue value {};

                if (auto properties = stemFeature->acquireProperties())
                    if (properties->getProperty (static_cast<PropertyId> (format), value))
                        return value == static_cast<PropertyValue> (SupportLevel::supported);
            }
        }

        // Fallback for every other case: no feature, another level, a failed call, no map or no
        // entry. The format counts as supported when its `stem::indexOf` is at most
        // `stem::lastIndexSupportedByDefault`.
        return stem::indexOf (format) <= stem::lastIndexSupportedByDefault;
    }

    // Declares the context fields in the order and sizes of `AlgorithmContext`. `resetFieldData`
    // later checks the private blocks against these sizes.
    void describeComponent (ComponentDescriptor& component,
                            const juce::AudioProcessor& processor,
                            const juce::AudioProcessor::BusesLayout& layout,
                            StemFormat input,
                            StemFormat output)
    {
        require (component.addAudioIn (field::audioInput), "audio input");
        require (component.addAudioOut (field::audioOutput), "audio output");
        require (component.addAudioBufferLength (field::bufferLength), "buffer length");
        require (component.addDataInPort (field::bypass, sizeof (std::int32_t)), "bypass port");
        require (component.addPrivateData (field::pluginInstance, sizeof (void*)), "plug-in instance");
        require (component.addPrivateData (field::preparedFlag, sizeof (std::int32_t)), "prepared flag");
        require (component.addPrivateData (field::meterTaps, sizeof (std::uintptr_t)), "meter placeholder");
        require (component.addPrivateData (field::sideChainInput, sizeof (std::uintptr_t)), "side-chain placeholder");

        // The map belongs to the component descriptor and is not freed here. A missing map throws,
        // so the component is never added.
        auto* properties = component.newPropertyMap();

        if (properties == nullptr)
            throw std::runtime_error ("host gave no property map");

        const auto mainIn  = layout.getMainInputChannelSet();
        const auto mainOut = layout.getMainOutputChannelSet();

        // The native and AudioSuite ids both come from the processor for the layout's main bus
        // sets. Only the last argument differs.
        const std::pair<PropertyId, PropertyValue> entries[] {
            { property::manufacturerId,         JucePlugin_AAXManufacturerCode },
            { property::productId,              JucePlugin_AAXProductId },
            { property::canBypass,              1 },
            { property::inputStemFormat,        static_cast<PropertyValue> (input) },
            { property::outputStemFormat,       static_cast<PropertyValue> (output) },
            { property::nativePluginId,         processor.getAAXPluginIDForMainBusConfig (mainIn, mainOut, false) },
            { property::audioSuitePluginId,     processor.getAAXPluginIDForMainBusConfig (mainIn, mainOut, true) },
            { property::multiMonoSupport,       1 },
            { property::observesTransportState, 1 }
        };

        for (const auto& [id, value] : entries)
            require (properties->addProperty (id, value), "property");

        // Every component registers the same procedure. It finds the instance to run through the
        // `pluginInstance` field.
        require (component.addProcessProcNative (&processEffectInstances, properties), "process procedure");
    }

    // The processor exists only for this call and is destroyed when the function returns.
    void describeProcessor (EffectDescriptor& descriptor, const FeatureInfo* stemFeature)
    {
        const auto processor = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_AAX);

        auto names = processor->getAlternateDisplayNames();
        // The main name goes first. `removeDuplicates (false)` compares case-sensitively and keeps
        // the first copy, so an alternate equal to the main name is dropped and the main name
        // stays first.
        names.insert (0, JucePlugin_Name);
        names.removeDuplicates (false);

        for (const auto& name : names)
            require (descriptor.addName (name.toRawUTF8()), "name");

        require (descriptor.addCategory (JucePlugin_AAXCategory), "category");
        require (descriptor.addProcPtr (reinterpret_cast<void*> (&createProcessorEffectGui),
                                        ProcedureId::createEffectGui), "editor procedure");
        require (descriptor.addProcPtr (reinterpret_cast<void*> (&createProcessorEffectParameters),
                                        ProcedureId::createEffectParameters), "parameters procedure");

        // Host support is worked out once per format rather than once per pair.
        std::array<bool, stem::all.size()> hostSupports {};

        for (size_t i = 0; i < stem::all.size(); ++i)
            hostSupports[i] = hostSupportsStem (stem::all[i], stemFeature);

        // Pairs are visited input-major, so with N formats there are at most N×N components. A
        // pair is skipped when either side is unsupported or no layout exists.
        for (size_t in = 0; in < stem::all.size(); ++in)
        {
            for (size_t out = 0; out < stem::all.size(); ++out)
            {
                if (! (hostSupports[in] && hostSupports[out]))
                    continue;

                const auto layout = layoutForStems (*processor, stem::all[in], stem::all[out]);

                if (! layout.has_value())
                    continue;

                // A null component descriptor skips the pair without an error. A null property map
                // inside `describeComponent` throws instead.
                if (auto* component = descriptor.newComponentDescriptor())
                {
                    describeComponent (*component, *processor, *layout, stem::all[in], stem::all[out]);
                    require (descriptor.addComponent (component), "component");
                }
            }
        }
    }
} // namespace

Result describeEffect (Collection& collection)
{
    // Keeps JUCE initialised while the description processor is built and destroyed.
    const juce::ScopedJuceInitialiser_GUI juceSupport;

    // Owned here until return, so the raw pointer handed to `describeProcessor` stays valid
    // throughout.
    std::unique_ptr<const FeatureInfo> stemFeature;

    if (const auto* host = collection.descriptionHost())
        stemFeature = host->acquireFeatureProperties (Feature::stemFormat);

    auto* descriptor = collection.newDescriptor();

    // This path returns an error code without throwing.
    if (descriptor == nullptr)
        return result::nullObject;

    describeProcessor (*descriptor, stemFeature.get());

    // The effect is added only after all its components. The package gets the description first,
    // then the plug-in name.
    require (collection.addEffect (effectIdentifier, descriptor), "effect");
    require (collection.setManufacturerName (JucePlugin_Manufacturer), "manufacturer name");
    require (collection.addPackageName (JucePlugin_Desc), "package name");
    require (collection.addPackageName (JucePlugin_Name), "package name");
    require (collection.setPackageVersion (JucePlugin_VersionCode), "package version");

    return result::ok;
}

Result registerPlugin (Collection* collection)
{
    // A null collection is reported directly rather than through the exception path.
    if (collection == nullptr)
        return result::nullObject;

    try
    {
        // On success the result of `describeEffect` is returned unchanged: `ok`, or `nullObject`
        // when no descriptor was given.
        return describeEffect (*collection);
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "AAXRegisterPlugin exception caught: %s\n", e.what());
    }
    catch (...)
    {
        std::fprintf (stderr, "AAXRegisterPlugin exception caught: unknown\n");
    }

    // Flushes so the line appears even if the host exits or unloads the module soon after.
    std::fflush (stderr);
    return result::exceptionCaught;
}
} // namespace zelvor::aax
