#include "FuzzSupport.h"

#include "processor/ParameterTreeXml.h"
#include "processor/PresetManager.h"

#include <cstddef>
#include <cstdint>
#include <iostream>

namespace
{
const juce::String presetName = "Fuzzed";

/** A preset manager on the processor's tree, working in a scratch presets folder. */
struct ScratchPresets
{
    ScratchPresets()
    {
        folder.createDirectory();
        userFolder().createDirectory();
    }

    ~ScratchPresets() { folder.deleteRecursively(); }

    juce::File userFolder() const { return folder.getChildFile ("User Presets"); }
    juce::File presetFile() const { return userFolder().getChildFile (presetName + ".zelpreset"); }

    const juce::File folder = juce::File::createTempFile ("zelvor-fuzz-presets");
    Service::PresetManager manager { FuzzSupport::processor().getParameterTree(), folder };
};
} // namespace

// Preset files: a file that does not read as a parameter tree leaves the state
// exactly as it was; one that does leaves every parameter finite and in range
// and makes the preset's name current.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static ScratchPresets presets;
    auto& processor = FuzzSupport::processor();

    const auto file = presets.presetFile();

    if (! file.replaceWithData (data, size))
        FuzzSupport::fail ("cannot write " + file.getFullPathName());

    const auto before = FuzzSupport::stateOf (processor);
    presets.manager.loadPreset (presetName);
    const auto after = FuzzSupport::stateOf (processor);

    const auto xml = Service::parseXmlText (juce::String::createStringFromData (data, static_cast<int> (size)));

    if (! FuzzSupport::isParameterTree (xml.get()))
    {
        FuzzSupport::requireUnchanged (before, after, "preset file");
        return 0;
    }

    FuzzSupport::requireParametersInRange (processor);

    if (presets.manager.getCurrentPreset() != presetName)
        FuzzSupport::fail ("a loaded preset is not current");

    FuzzSupport::restoreDefaults (processor);
    return 0;
}
