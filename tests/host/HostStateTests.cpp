/*
 * Loads the bundle both through JUCE's VST3 host and, on Linux, directly through dlopen as a bare
 * host would, then checks its factory, exports and saved state. Vst3Module runs the module entry,
 * factory query and release, and module exit in a fixed order. The namespace helpers unwrap the
 * host state: it is XML whose IComponent child holds the plug-in's own block in base64.
 * componentState and withComponentState take that child out and put it back. restorePresetName
 * uses them to feed an edited tree back through setStateInformation, the same path a host takes
 * when it restores a session.
 */
#include "PluginHost.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <array>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

#if JUCE_LINUX
namespace host
{
/** The compatibility query interface, as a host declares it. It is
    implemented in the plug-in only, so it must not have internal linkage.
*/
class IPluginCompatibility : public Steinberg::FUnknown
{
public:
    // The only method. It writes its answer into the given stream, which the test reads back as
    // UTF-8.
    virtual Steinberg::tresult PLUGIN_API getCompatibilityJSON (Steinberg::IBStream* stream) = 0;
};

// Defines IPluginCompatibility_iid, which is passed to createInstance as the interface the new
// object must answer for.
DECLARE_CLASS_IID (IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)
} // namespace host
#endif

namespace
{
#if JUCE_LINUX
using host::IPluginCompatibility;

using ClassId = std::array<juce::uint8, 16>;

// Bytes 8-15 spell the manufacturer and plug-in codes 'Vntr' and 'zlqt'.
#if COM_COMPATIBLE
const ClassId componentId { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA, 0x56, 0x6E, 0x74, 0x72, 0x7A, 0x6C, 0x71, 0x74 };
// The factory must report this ID for its second class.
const ClassId controllerId { 0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB, 0x56, 0x6E, 0x74, 0x72, 0x7A, 0x6C, 0x71, 0x74 };
// This ID is also the class ID handed to createInstance, so it must match the factory's third
// class exactly.
const ClassId compatibilityId { 0x01, 0xEF, 0xCD, 0xAB, 0xDE, 0xC0, 0x0D, 0xF0, 0x56, 0x6E, 0x74, 0x72, 0x7A, 0x6C, 0x71, 0x74 };
#else
// Which set of IDs is compiled depends on COM_COMPATIBLE. The tests compare whole 16-byte arrays,
// so the byte order must match what the factory reports.
const ClassId componentId { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 0x56, 0x6E, 0x74, 0x72, 0x7A, 0x6C, 0x71, 0x74 };
const ClassId controllerId { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0x56, 0x6E, 0x74, 0x72, 0x7A, 0x6C, 0x71, 0x74 };
const ClassId compatibilityId { 0xAB, 0xCD, 0xEF, 0x01, 0xC0, 0xDE, 0xF0, 0x0D, 0x56, 0x6E, 0x74, 0x72, 0x7A, 0x6C, 0x71, 0x74 };
#endif

// Copies the 16 bytes of a TUID into an array, so that EXPECT_EQ can compare IDs with == and print
// them on failure.
ClassId toClassId (const Steinberg::TUID cid)
{
    ClassId bytes;
    std::memcpy (bytes.data(), cid, bytes.size());
    return bytes;
}

/** The bundle's binary opened the way a VST3 host on Linux opens it. */
class Vst3Module
{
public:
    // RTLD_NOW resolves every symbol at load, so a missing symbol makes dlopen fail here rather
    // than at a later call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    Vst3Module()
        : handle (dlopen (PluginHost::bundle().getChildFile ("Contents/x86_64-linux/Zelvor Plate.so").getFullPathName().toRawUTF8(),
                          RTLD_NOW | RTLD_LOCAL))
    {
        // On failure, entered stays false and factory stays null, so the destructor only has to
        // skip the steps that never ran.
        if (handle == nullptr)
            return;

        using EntryProc = bool (*) (void*);
        // ModuleEntry receives the library handle and runs before GetPluginFactory is looked up.
        // Its result decides whether the destructor calls ModuleExit.
        entered = reinterpret_cast<EntryProc> (dlsym (handle, "ModuleEntry")) (handle);

        if (auto* getFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory")))
            factory = getFactory();
    }

    // Teardown runs in reverse order of set-up. The factory's code lives in the library, so it is
    // released before ModuleExit and before dlclose unmaps it.
    ~Vst3Module()
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
            reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"))();

        if (handle != nullptr)
            dlclose (handle);
    }

    // A successful queryInterface hands back a new reference, which the caller must release. The
    // factory test does this with factory3->release().
    template <typename Interface>
    Interface* factoryAs() const
    {
        void* object = nullptr;
        return factory != nullptr && factory->queryInterface (Interface::iid, &object) == Steinberg::kResultOk
                   ? static_cast<Interface*> (object)
                   : nullptr;
    }

    // Null when dlopen failed; the tests then print dlerror().
    void* const handle;
    bool entered = false;
    // The reference that GetPluginFactory returned. It is owned here and released in the
    // destructor.
    Steinberg::IPluginFactory* factory = nullptr;
};

// Reads a null-terminated UTF-16 string, such as the wide fields of PClassInfoW, into a
// juce::String for comparison.
juce::String fromUtf16 (const Steinberg::char16* text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}
#endif

/** The plug-in's own state block inside the state that JUCE's VST3 host keeps. */
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    // Returns an empty block if the host state is not XML or has no IComponent child, so a missing
    // block compares unequal to any real one.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    // hostState must be XML with an IComponent child, as a block from stateOf is.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    auto* child = xml->getChildByName ("IComponent");
    // The old base64 text must go first: getAllSubText joins every text element, so leaving it
    // would prepend the old block to the new one.
    child->deleteAllTextElements();
    child->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock result;
    // Wraps the edited XML in the same binary form that getXmlFromBinary reads, so the host
    // adapter accepts it as its own state.
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

/** The parameter tree held by the plug-in's state block. */
std::unique_ptr<juce::XmlElement> treeOf (juce::AudioPluginInstance& plugin)
{
    // The component block is read with getXmlFromBinary; the result is null if the plug-in's block
    // is not in that form.
    const auto block = componentState (stateOf (plugin));
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

/** Sets the preset name the way a restored host state does. */
void restorePresetName (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // Both the host state and the tree come from the plug-in's current state, so only presetName
    // differs in what is restored.
    const auto hostState = stateOf (plugin);
    auto tree = treeOf (plugin);
    tree->setAttribute ("presetName", name);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree, block);
    const auto restored = withComponentState (hostState, block);
    // The edited block travels through the host adapter's setStateInformation, just like a session
    // the DAW reloads.
    plugin.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
}

void processOneBlock (juce::AudioPluginInstance& plugin)
{
    // Prepares at 48 kHz with 512-sample blocks, then runs one block of silence, so the state is
    // taken from an instance that has processed audio.
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}
} // namespace

#if JUCE_LINUX
TEST (HostState, FactoryDescribesThreeClasses)
{
    const Vst3Module module;
    ASSERT_NE (module.handle, nullptr) << dlerror();
    ASSERT_TRUE (module.entered);
    ASSERT_NE (module.factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo {};
    ASSERT_EQ (module.factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Vantrel Effects");
    EXPECT_STREQ (factoryInfo.url, "https://www.vantrel-effects.com");
    EXPECT_STREQ (factoryInfo.email, "");
    // Compares the flags word as a whole number rather than by individual flags.
    EXPECT_EQ (factoryInfo.flags, 16);

    auto* factory3 = module.factoryAs<Steinberg::IPluginFactory3>();
    ASSERT_NE (factory3, nullptr);
    // Exactly three classes: the audio component, its controller and the compatibility object.
    ASSERT_EQ (factory3->countClasses(), 3);

    struct Expected { const char* category; const char* subCategories; ClassId id; };
    const Expected expected[] = {
        { "Audio Module Class", "Fx", componentId },
        { "Component Controller Class", "Fx", controllerId },
        { "Plugin Compatibility Class", "", compatibilityId },
    };

    // The factory's index order must match expected. The ASCII form (PClassInfo2) and the UTF-16
    // form (PClassInfoW) are both checked for each class.
    for (Steinberg::int32 index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (index);
        const auto& e = expected[index];

        Steinberg::PClassInfo2 info {};
        ASSERT_EQ (factory3->getClassInfo2 (index, &info), Steinberg::kResultOk);
        EXPECT_EQ (toClassId (info.cid), e.id);
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);
        EXPECT_STREQ (info.category, e.category);
        EXPECT_STREQ (info.name, "Zelvor Plate");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_STREQ (info.subCategories, e.subCategories);
        EXPECT_STREQ (info.vendor, "Vantrel Effects");
        EXPECT_STREQ (info.version, "1.1.9");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");

        Steinberg::PClassInfoW wide {};
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &wide), Steinberg::kResultOk);
        EXPECT_EQ (toClassId (wide.cid), e.id);
        EXPECT_EQ (fromUtf16 (wide.name), "Zelvor Plate");
        EXPECT_EQ (fromUtf16 (wide.vendor), "Vantrel Effects");
        EXPECT_EQ (fromUtf16 (wide.version), "1.1.9");
        EXPECT_STREQ (wide.category, e.category);
    }

    // Balances the reference that factoryAs obtained; the module's own factory reference is
    // released by its destructor.
    factory3->release();
}

TEST (HostState, CompatibilityObjectAnswersAnEmptyListWithOneProcessorPerQuery)
{
    const Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    void* object = nullptr;
    // Asks the factory for a new compatibility object by class ID, requesting the host-side
    // interface declared above.
    ASSERT_EQ (module.factory->createInstance (reinterpret_cast<Steinberg::FIDString> (compatibilityId.data()),
                                               reinterpret_cast<Steinberg::FIDString> (host::IPluginCompatibility_iid),
                                               &object),
               Steinberg::kResultOk);
    auto* compatibility = static_cast<IPluginCompatibility*> (object);
    ASSERT_NE (compatibility, nullptr);

    // Each query must write "[]" and print exactly one "defaultDirectory: " line. Since each
    // processor prints that line once when constructed, one line per query shows one processor per
    // query.
    for (int query = 0; query < 2; ++query)
    {
        // A fresh stream per query keeps the second answer from being appended to the first.
        Steinberg::MemoryStream stream;
        ::testing::internal::CaptureStdout();
        ASSERT_EQ (compatibility->getCompatibilityJSON (&stream), Steinberg::kResultOk);
        const auto output = juce::String (::testing::internal::GetCapturedStdout());

        EXPECT_EQ (juce::String::fromUTF8 (stream.getData(), static_cast<int> (stream.getSize())), "[]");
        EXPECT_TRUE (output.startsWith ("defaultDirectory: ")) << output;
        EXPECT_EQ (juce::StringArray::fromLines (output.trimEnd()).size(), 1) << output;
    }

    // createInstance gave the only reference, so releasing it must bring the count to 0 and
    // destroy the object.
    EXPECT_EQ (compatibility->release(), 0u);
}

TEST (HostState, ExportsTheLinuxEntryPointsOnly)
{
    const Vst3Module module;
    ASSERT_NE (module.handle, nullptr);

    // The three names a Linux host looks up must be exported, and the three below must not be.
    for (const auto* name : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (dlsym (module.handle, name), nullptr) << name;

    for (const auto* name : { "InitDll", "ExitDll", "createJucePluginFactory" })
        EXPECT_EQ (dlsym (module.handle, name), nullptr) << name;
}
#endif

TEST (HostState, FreshInstanceRestoresValuesAndPresetName)
{
    auto source = PluginHost::instantiate();
    ASSERT_NE (source, nullptr);

    const auto& parameters = source->getParameters();
    const float normalised[] = { 0.9f, 0.1f, 0.75f, 0.3f, 0.6f };

    // Sets parameters 0, 3, 6, 9 and 12: with the host's order these are mix, highCut,
    // duckingSpeed, modulationWidth and dampingFreq_plate.
    for (int i = 0; i < 5; ++i)
        parameters[i * 3]->setValueNotifyingHost (normalised[i]);

    processOneBlock (*source);
    // The quotes and the ampersand have to survive XML escaping as an attribute value on the way
    // out and back.
    restorePresetName (*source, "Hall \"A\" & more");
    const auto saved = stateOf (*source);

    auto restored = PluginHost::instantiate();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    ASSERT_EQ (restored->getParameters().size(), parameters.size());

    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (restored->getParameters()[i]->getValue(), parameters[i]->getValue()) << parameters[i]->getName (100);

    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (restored->getParameters()[i * 3]->getValue(), normalised[i], 0.01f);

    const auto tree = treeOf (*restored);
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getStringAttribute ("presetName"), "Hall \"A\" & more");
    // Beyond the values, the whole component block of the restored instance must match the saved
    // one byte for byte.
    EXPECT_EQ (componentState (stateOf (*restored)), componentState (saved));
}

TEST (HostState, RandomAndTruncatedStatesLeaveTheStateUnchanged)
{
    auto plugin = PluginHost::instantiate();
    ASSERT_NE (plugin, nullptr);

    plugin->getParameters()[0]->setValueNotifyingHost (0.8f);
    processOneBlock (*plugin);
    restorePresetName (*plugin, "Kept");

    const auto hostState = stateOf (*plugin);
    const auto valid = componentState (hostState);
    // A valid block over 100 bytes gives the truncation loop several steps.
    ASSERT_GT (valid.getSize(), 100u);

    // The plug-in's block is an 8-byte header, then text whose byte count is the little-endian
    // word at offset 4, then one zero byte; hence 9 plus that word. The truncation loop then tries
    // sizes 0, 11, 22, … up to at most stateBlockSize - 2, so every cut drops at least the final
    // zero byte.
    const auto stateBlockSize = 9 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (valid.getData()) + 4);
    // A fixed seed makes every run feed the same blocks, so a failure can be repeated.
    juce::Random random (4242);

    const auto restore = [&] (const juce::MemoryBlock& component)
    {
        // Each damaged component block is rewrapped into an otherwise valid host state, so it gets
        // past the host adapter and reaches the plug-in's own reader.
        const auto wrapped = withComponentState (hostState, component);
        plugin->setStateInformation (wrapped.getData(), static_cast<int> (wrapped.getSize()));
    };

    // Truncations that cut into the XML text.
    for (size_t size = 0; size + 1 < stateBlockSize; size += 11)
        restore (juce::MemoryBlock (valid.getData(), size));

    for (int i = 0; i < 200; ++i)
    {
        // Random lengths from 0 to 1999 bytes, filled with random bits.
        juce::MemoryBlock block (static_cast<size_t> (random.nextInt (2000)));
        random.fillBitsRandomly (block.getData(), block.getSize());

        // Half of the blocks long enough for a header get the valid block's first 8 bytes, so they
        // pass the header and reach the length and XML parsing.
        if (block.getSize() >= 8 && random.nextBool())
            block.copyFrom (valid.getData(), 0, 8);

        restore (block);
    }

    // After every bad block, the state must still equal the valid block and the first parameter
    // must still hold 0.8.
    EXPECT_EQ (componentState (stateOf (*plugin)), valid);
    EXPECT_NEAR (plugin->getParameters()[0]->getValue(), 0.8f, 0.01f);
}
