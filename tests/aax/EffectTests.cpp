/*
 * Drives the AAX module the way a host does after registration. The creation and process
 * procedures are taken once, from a throwaway recording collection, and effect parameter objects
 * are created from them. The tests check the parameter list, normalized values, the single state
 * chunk and its layout, and which stem/rate combinations are accepted. They also check that
 * unloading is refused while an effect lives, that bypass passes audio through, and how the
 * editor's view is created and deleted. Instance builds an algorithm context whose private fields
 * the effect fills through resetFieldData before process runs on it.
 */
#include "AaxModule.h"
#include "RecordingHost.h"

#include "aax/StemFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zelvor::aax;

namespace
{
constexpr TypeId stateChunk = 0x6A756365; // 'juce'
// No chunk has this id, so it draws the unknownChunk replies.
constexpr TypeId otherChunk = 0x6E6F6E65; // 'none'

/** The creation procedures and process procedure the module registers. */
struct Procedures
{
    CreateEffectParametersProc createParameters = nullptr;
    CreateEffectGuiProc createGui = nullptr;
    ProcessProc process = nullptr;

    static const Procedures& get()
    {
        // Built once on first use; if registration fails, all three pointers stay null.
        static const Procedures procedures = []
        {
            recording::Collection collection;
            Procedures p;

            if (AaxModule::get().registerPlugin (&collection) == result::ok)
            {
                const auto& effect = collection.effect();
                p.createParameters = reinterpret_cast<CreateEffectParametersProc> (effect.procedure (ProcedureId::createEffectParameters));
                p.createGui = reinterpret_cast<CreateEffectGuiProc> (effect.procedure (ProcedureId::createEffectGui));
                // The first component's process procedure is used for every channel count.
                p.process = effect.components.at (0)->process;
            }

            return p;
        }();

        return procedures;
    }
};

std::unique_ptr<EffectParameters> createEffect()
{
    // Owns the returned object; destroying it is what lets canUnloadNow report ok again.
    return std::unique_ptr<EffectParameters> (Procedures::get().createParameters());
}

/** One instance's algorithm context with the private fields the effect fills in. */
struct Instance
{
    // output copies input, so every channel has blockSize samples. The pointer arrays are filled
    // only after both vectors reach their final size, so the data() pointers stay valid.
    Instance (EffectParameters& effect, int channels, int blockSize)
        : input (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (blockSize))),
          output (input),
          length (blockSize)
    {
        for (size_t c = 0; c < input.size(); ++c)
        {
            inputPointers.push_back (input[c].data());
            outputPointers.push_back (output[c].data());
        }

        // Each call hands the effect one member to write into; the processing test then checks
        // what it wrote.
        EXPECT_EQ (effect.resetFieldData (field::pluginInstance, &instanceData, sizeof (instanceData)), result::ok);
        EXPECT_EQ (effect.resetFieldData (field::preparedFlag, &prepared, sizeof (prepared)), result::ok);
        EXPECT_EQ (effect.resetFieldData (field::meterTaps, &meterTaps, sizeof (meterTaps)), result::ok);
        EXPECT_EQ (effect.resetFieldData (field::sideChainInput, &sideChain, sizeof (sideChain)), result::ok);

        // Members follow the field order the description tests expect: audio in, audio out,
        // length, the 4-byte bypass as the data-in port, then the four private slots, whose sizes
        // match pointer, int32, pointer and pointer.
        context = { inputPointers.data(), outputPointers.data(), &length, &bypass, &instanceData, &prepared, &meterTaps, &sideChain };
    }

    void run()
    {
        AlgorithmContext* const instances[] { &context };
        // process takes a range of context pointers; this passes a range holding one instance.
        Procedures::get().process (instances, instances + 1);
    }

    bool outputIsFinite() const
    {
        for (const auto& channel : output)
            for (auto sample : channel)
                if (! std::isfinite (sample))
                    return false;

        return true;
    }

    std::vector<std::vector<float>> input, output;
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
    std::int32_t length;
    std::int32_t bypass = 0;
    void* instanceData = nullptr;
    std::int32_t prepared = 0;
    // Start at 1 so the test can see the effect clear them to 0.
    std::uintptr_t meterTaps = 1, sideChain = 1;
    AlgorithmContext context {};
};
} // namespace

TEST (AaxEffect, OffersTheTreeParametersThenMasterBypass)
{
    const auto effect = createEffect();
    ASSERT_NE (effect, nullptr);

    const std::vector<std::string> treeIds {
        "mix", "predelayMs", "decay", "highCut", "lowCut", "tilt", "duckingAmount", "duckingSpeed",
        "modulationFrequency", "modulationWidth", "size", "diffusion", "dampingFreq_plate", "character", "dampingIntensity"
    };

    // The tree parameters come in this order, and master bypass is appended last.
    ASSERT_EQ (effect->numberOfParameters(), static_cast<std::int32_t> (treeIds.size() + 1));

    for (size_t i = 0; i < treeIds.size(); ++i)
        EXPECT_EQ (effect->parameterId (static_cast<std::int32_t> (i)), treeIds[i]);

    const auto last = effect->numberOfParameters() - 1;
    EXPECT_EQ (effect->parameterId (last), "MasterBypassID");
    EXPECT_EQ (effect->parameterName (last), "Master Bypass");
    // Ids out of range on either side return an empty string.
    EXPECT_EQ (effect->parameterId (last + 1), "");
    EXPECT_EQ (effect->parameterId (-1), "");
}

TEST (AaxEffect, SetsAndReadsNormalizedValuesById)
{
    const auto effect = createEffect();

    for (const char* id : { "mix", "MasterBypassID" })
    {
        SCOPED_TRACE (id);
        double value = -1.0;

        ASSERT_EQ (effect->setParameterNormalizedValue (id, 1.0), result::ok);
        ASSERT_EQ (effect->getParameterNormalizedValue (id, value), result::ok);
        EXPECT_DOUBLE_EQ (value, 1.0);
    }

    double value = 0.0;
    EXPECT_EQ (effect->getParameterNormalizedValue ("noSuchParameter", value), result::unknownParameter);
    EXPECT_EQ (effect->setParameterNormalizedValue ("noSuchParameter", 0.5), result::unknownParameter);
    // A null id gets the same reply as an unknown one.
    EXPECT_EQ (effect->getParameterNormalizedValue (nullptr, value), result::unknownParameter);
}

TEST (AaxEffect, StoresOneStateChunkOfTypeJuce)
{
    const auto effect = createEffect();

    std::int32_t count = 0;
    TypeId id = 0;
    ASSERT_EQ (effect->getNumberOfChunks (count), result::ok);
    EXPECT_EQ (count, 1);
    ASSERT_EQ (effect->getChunkIdFromIndex (0, id), result::ok);
    EXPECT_EQ (id, stateChunk);
    // Only index 0 exists.
    EXPECT_EQ (effect->getChunkIdFromIndex (1, id), result::invalidArgument);

    std::uint32_t size = 0;
    EXPECT_EQ (effect->getChunkSize (otherChunk, size), result::unknownChunk);
    ASSERT_EQ (effect->getChunkSize (stateChunk, size), result::ok);

    // One extra byte of room; getChunk is still given the exact size.
    std::vector<char> data (size + 1);
    EXPECT_EQ (effect->getChunk (stateChunk, data.data(), size), result::ok);
    EXPECT_EQ (effect->getChunk (otherChunk, data.data(), size), result::unknownChunk);
    EXPECT_EQ (effect->setChunk (otherChunk, data.data(), size), result::unknownChunk);
    // Null data with size zero is rejected.
    EXPECT_EQ (effect->setChunk (stateChunk, nullptr, 0), result::invalidArgument);
    EXPECT_EQ (effect->setChunk (stateChunk, data.data(), size), result::ok);
}

namespace
{
std::vector<unsigned char> stateChunkOf (const EffectParameters& effect)
{
    std::uint32_t size = 0;
    EXPECT_EQ (effect.getChunkSize (stateChunk, size), result::ok);

    std::vector<unsigned char> data (size);
    EXPECT_EQ (effect.getChunk (stateChunk, data.data(), size), result::ok);
    return data;
}

// Least significant byte first, e.g. bytes 01 02 03 04 give 0x04030201.
std::uint32_t littleEndianWord (const std::vector<unsigned char>& data, size_t offset)
{
    return std::uint32_t (data[offset]) | (std::uint32_t (data[offset + 1]) << 8)
         | (std::uint32_t (data[offset + 2]) << 16) | (std::uint32_t (data[offset + 3]) << 24);
}
} // namespace

TEST (AaxEffect, StateChunkIsTheProcessorsStateBlockAndRestoresIt)
{
    const auto source = createEffect();
    ASSERT_EQ (source->setParameterNormalizedValue ("mix", 0.25), result::ok);

    const auto chunk = stateChunkOf (*source);
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (littleEndianWord (chunk, 0), 0x21324356u);
    // The layout is 8 header bytes, then the text, then one zero byte. The second word counts only
    // the text, so a 100-byte chunk gives 91.
    EXPECT_EQ (littleEndianWord (chunk, 4), chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);

    // Skips the 8-byte header and drops the trailing zero.
    const std::string text (chunk.begin() + 8, chunk.end() - 1);
    EXPECT_NE (text.find ("<Parameters "), std::string::npos) << text;
    EXPECT_NE (text.find ("<PARAM id=\"mix\" value=\"0.25\"/>"), std::string::npos) << text;

    const auto target = createEffect();
    ASSERT_EQ (target->setChunk (stateChunk, chunk.data(), static_cast<std::uint32_t> (chunk.size())), result::ok);

    double mix = 0.0;
    ASSERT_EQ (target->getParameterNormalizedValue ("mix", mix), result::ok);
    EXPECT_NEAR (mix, 0.25, 1.0e-6);
    // Re-reading the restored effect gives identical bytes, so a save/restore round trip changes
    // nothing.
    EXPECT_EQ (stateChunkOf (*target), chunk);
}

TEST (AaxEffect, UnreadableChunkLeavesTheStateUnchanged)
{
    const auto effect = createEffect();
    ASSERT_EQ (effect->setParameterNormalizedValue ("mix", 0.75), result::ok);
    const auto before = stateChunkOf (*effect);

    const std::string garbage = "not a state block";
    // setChunk still returns ok for unreadable data, but the stored state must not change.
    ASSERT_EQ (effect->setChunk (stateChunk, garbage.data(), static_cast<std::uint32_t> (garbage.size())), result::ok);
    EXPECT_EQ (stateChunkOf (*effect), before);
}

TEST (AaxEffect, RejectsLayoutsAndRatesTheProcessorCannotRun)
{
    const auto effect = createEffect();

    // Differing input and output stems, and stem::all[5], are unimplemented; a zero rate is an
    // invalid argument.
    EXPECT_EQ (effect->initialise (48000.0, stem::mono, stem::stereo), result::unimplemented);
    EXPECT_EQ (effect->initialise (48000.0, stem::all[5], stem::all[5]), result::unimplemented);
    EXPECT_EQ (effect->initialise (0.0, stem::stereo, stem::stereo), result::invalidArgument);
    EXPECT_EQ (effect->initialise (48000.0, stem::mono, stem::mono), result::ok);
    EXPECT_EQ (effect->initialise (48000.0, stem::stereo, stem::stereo), result::ok);
}

TEST (AaxEffect, ModuleCannotUnloadWhileTheHostHoldsAnEffect)
{
    auto effect = createEffect();
    // An effect that is still alive makes the module answer notNow.
    EXPECT_EQ (AaxModule::get().canUnloadNow(), result::notNow);

    effect.reset();
    EXPECT_EQ (AaxModule::get().canUnloadNow(), result::ok);
}

//==============================================================================
class AaxProcessing : public ::testing::TestWithParam<int> {};

TEST_P (AaxProcessing, BypassPassesTheInputThroughAndProcessingStaysFinite)
{
    const auto channels = GetParam();
    const auto effect = createEffect();
    ASSERT_EQ (effect->initialise (48000.0, channels == 1 ? stem::mono : stem::stereo, channels == 1 ? stem::mono : stem::stereo),
               result::ok);

    Instance instance (*effect, channels, 256);
    // The effect set its instance pointer and the prepared flag while Instance was being built,
    // and it cleared both tap fields.
    EXPECT_NE (instance.instanceData, nullptr);
    EXPECT_EQ (instance.prepared, 1);
    EXPECT_EQ (instance.meterTaps, 0u);
    EXPECT_EQ (instance.sideChain, 0u);

    for (auto& channel : instance.input)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = std::sin (0.05f * static_cast<float> (i));

    // Bypass through the context field must copy the input exactly.
    instance.bypass = 1;
    instance.run();
    EXPECT_EQ (instance.output, instance.input);

    instance.bypass = 0;
    // Bypass through the parameter must give the same exact copy.
    ASSERT_EQ (effect->setParameterNormalizedValue ("MasterBypassID", 1.0), result::ok);
    instance.run();
    EXPECT_EQ (instance.output, instance.input);

    ASSERT_EQ (effect->setParameterNormalizedValue ("MasterBypassID", 0.0), result::ok);

    // Eight blocks with bypass off give the reverb time to build up before the finiteness check.
    for (int block = 0; block < 8; ++block)
        instance.run();

    EXPECT_TRUE (instance.outputIsFinite());
}

TEST_P (AaxProcessing, ABlockLargerThanPreparedIsProcessed)
{
    const auto channels = GetParam();
    const auto stemFormat = channels == 1 ? stem::mono : stem::stereo;
    const auto effect = createEffect();
    ASSERT_EQ (effect->initialise (44100.0, stemFormat, stemFormat), result::ok);

    // 4096 samples in one block, with a unit impulse at the start of each channel.
    Instance instance (*effect, channels, 4096);

    for (auto& channel : instance.input)
        channel[0] = 1.0f;

    instance.run();
    EXPECT_TRUE (instance.outputIsFinite());
}

INSTANTIATE_TEST_SUITE_P (Channels, AaxProcessing, ::testing::Values (1, 2),
                          [] (const auto& info) { return info.param == 1 ? std::string ("Mono") : std::string ("Stereo"); });

//==============================================================================
TEST (AaxEffectGui, ShowsTheProcessorsEditorForAnEffect)
{
    const auto effect = createEffect();
    const std::unique_ptr<EffectGui> gui (Procedures::get().createGui());
    ASSERT_NE (gui, nullptr);

    // The view cannot be created before an effect is attached, and attaching a null effect is
    // rejected.
    EXPECT_EQ (gui->createViewContents(), result::nullObject);
    EXPECT_EQ (gui->setEffectParameters (nullptr), result::nullObject);
    ASSERT_EQ (gui->setEffectParameters (effect.get()), result::ok);
    ASSERT_EQ (gui->createViewContents(), result::ok);

    std::int32_t width = 0, height = 0;
    ASSERT_EQ (gui->getViewSize (width, height), result::ok);
    EXPECT_GT (width, 0);
    EXPECT_GT (height, 0);

    EXPECT_EQ (gui->deleteViewContents(), result::ok);
    // After deletion there is no view, so its size query fails with nullObject.
    EXPECT_EQ (gui->getViewSize (width, height), result::nullObject);
}
