// The VST3 module's entry point.
//
// JUCE's VST3 client registers the audio component and the edit controller.
// Its factory function is compiled here under another name and without export,
// and GetPluginFactory below hands out the same factory after adding the
// plug-in compatibility class, which hosts use to learn which plug-ins this one
// replaces.

#include <pluginterfaces/base/fplatform.h>

#pragma push_macro ("SMTG_EXPORT_SYMBOL")
#undef SMTG_EXPORT_SYMBOL
#define SMTG_EXPORT_SYMBOL
#define GetPluginFactory createJucePluginFactory
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#undef GetPluginFactory
#pragma pop_macro ("SMTG_EXPORT_SYMBOL")

#include <atomic>
#include <cstring>

namespace zelvor::vst3
{
constexpr auto compatibilityCategory = "Plugin Compatibility Class";
/** Asked by a host for the classes that a plug-in can stand in for. */
class IPluginCompatibility : public Steinberg::FUnknown
{
public:
    /** Writes a UTF-8 JSON array of compatibility records into the stream. */
    virtual Steinberg::tresult PLUGIN_API getCompatibilityJSON (Steinberg::IBStream* stream) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID (IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)
DEF_CLASS_IID (IPluginCompatibility)

/** The compatibility object: this plug-in replaces no other, so its list is empty. */
class PluginCompatibility final : public IPluginCompatibility
{
public:
    JUCE_DECLARE_VST3_COM_REF_METHODS

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID targetIID, void** obj) override
    {
        const auto result = juce::testForMultiple (*this,
                                                   targetIID,
                                                   juce::UniqueBase<IPluginCompatibility> {},
                                                   juce::UniqueBase<Steinberg::FUnknown> {});

        if (result.isOk())
            return result.extract (obj);

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::tresult PLUGIN_API getCompatibilityJSON (Steinberg::IBStream* stream) override
    {
        if (stream == nullptr)
            return Steinberg::kInvalidArgument;

        const juce::ScopedJuceInitialiser_GUI libraryInitialiser;

       #if JUCE_LINUX || JUCE_BSD
        const juce::SharedResourcePointer<juce::MessageThread> messageThread;
       #endif

        // The records would come from the processor's own description of the
        // classes it replaces; one is built and destroyed to ask, as for every
        // query a host makes, and it names none.
        juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_VST3).reset();

        juce::MemoryOutputStream json;
        juce::JSON::writeToStream (json, juce::var (juce::Array<juce::var>()), true);
        return stream->write (const_cast<void*> (json.getData()), static_cast<Steinberg::int32> (json.getDataSize()));
    }

    static const Steinberg::FUID iid;

private:
    std::atomic<int> refCount { 1 };
};

DECLARE_CLASS_IID (PluginCompatibility, 0xABCDEF01, 0xC0DEF00D, JucePlugin_ManufacturerCode, JucePlugin_PluginCode)
DEF_CLASS_IID (PluginCompatibility)

Steinberg::FUnknown* createPluginCompatibility (Steinberg::Vst::IHostApplication*)
{
    return static_cast<IPluginCompatibility*> (new PluginCompatibility());
}

/** Newer JUCE clients register a compatibility class of their own. */
bool hasCompatibilityClass (Steinberg::IPluginFactory& factory)
{
    for (Steinberg::int32 index = 0; index < factory.countClasses(); ++index)
    {
        Steinberg::PClassInfo info {};

        if (factory.getClassInfo (index, &info) == Steinberg::kResultOk
            && std::strcmp (info.category, compatibilityCategory) == 0)
            return true;
    }

    return false;
}
} // namespace zelvor::vst3

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    const auto isNewFactory = juce::globalFactory == nullptr;
    auto* factory = createJucePluginFactory();

    if (isNewFactory && ! zelvor::vst3::hasCompatibilityClass (*factory))
    {
        static const Steinberg::PClassInfo2 compatibilityClass (zelvor::vst3::PluginCompatibility::iid,
                                                                Steinberg::PClassInfo::kManyInstances,
                                                                zelvor::vst3::compatibilityCategory,
                                                                JucePlugin_Name,
                                                                0,
                                                                "",
                                                                JucePlugin_Manufacturer,
                                                                JucePlugin_VersionString,
                                                                kVstVersionString);

        juce::globalFactory->registerClass (compatibilityClass, zelvor::vst3::createPluginCompatibility);
    }

    return factory;
}
