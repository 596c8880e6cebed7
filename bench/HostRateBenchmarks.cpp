/*
 * Times host-rate stages of the chain against a reference built from JUCE processors or the
 * per-channel delay classes. Each benchmark prepares both sides with the same settings and hands
 * sideBySide one callable per side; sideBySide feeds them identical pink noise in 512-sample
 * chunks on separate buffers and adds up each side's time. Stages that run in the Plate's
 * 32-sample blocks split each chunk through inPlateBlocks, and pointers supplies the two raw
 * channel pointers the in-house classes take.
 */
#include "PinkNoise.h"
#include "engine/filters/BiquadCascade.h"
#include "engine/delays/BlockDelay.h"
#include "engine/Ducker.h"
#include "engine/filters/HalfBandUpsampler.h"
#include "engine/filters/SectionPipeline.h"
#include "engine/StereoDryWetMixer.h"
#include "engine/delays/StereoFractionalDelay.h"
#include "engine/filters/StereoIirFilter.h"
#include "tests/support/SingleChannelDelays.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>

// The host-rate stages of the chain on one second of stereo pink noise at
// 48 kHz: JUCE's processing (or the per-channel delay classes) and ours take
// turns every 512 samples, each on its own copy of the same input, so that
// both see the same load of the shared machine. Counters: each one's share of
// one core in percent, and ours relative to the reference.
namespace
{
using Block = juce::dsp::AudioBlock<float>;
using Coefficients = juce::dsp::IIR::Coefficients<float>;

constexpr double sampleRate = 48000.0;
// One second at 48 kHz makes 93 chunks of 512 and a last one of 384, both multiples of plateBlock,
// so inPlateBlocks always sees whole 32-sample blocks.
constexpr int length = 48000, chunk = 512, plateBlock = 32;

juce::AudioBuffer<float> pinkNoise()
{
    // The seed is fixed, so every call yields the same buffer; samples go to the channels
    // alternately, so the two channels hold different values from one stream.
    PinkNoise pink (1234);
    juce::AudioBuffer<float> noise (2, length);

    for (int i = 0; i < length; ++i)
        for (int channel = 0; channel < 2; ++channel)
            noise.setSample (channel, i, pink.next());

    return noise;
}

template <typename Reference, typename Ours>
void sideBySide (benchmark::State& state, Reference&& reference, Ours&& ours)
{
    using Clock = std::chrono::steady_clock;
    const auto noise = pinkNoise();
    juce::AudioBuffer<float> referenceAudio (2, length), ourAudio (2, length);
    std::chrono::duration<double> referenceTime {}, ourTime {};

    for (auto _ : state)
    {
        // Both buffers restart from the same noise on each iteration, but the processors keep
        // their state from the iteration before.
        referenceAudio.makeCopyOf (noise, true);
        ourAudio.makeCopyOf (noise, true);

        for (int start = 0; start < length; start += chunk)
        {
            // 48000 is a multiple of the Plate's 32 samples, not of the chunk.
            const auto n = static_cast<size_t> (std::min (chunk, length - start));
            auto referenceBlock = Block (referenceAudio).getSubBlock (static_cast<size_t> (start), n);
            auto ourBlock = Block (ourAudio).getSubBlock (static_cast<size_t> (start), n);

            // Alternate which runs first, so neither always finds the caches warm.
            const auto first = Clock::now();
            if ((start / chunk) % 2 == 0)
                reference (referenceBlock);
            else
                ours (ourBlock);
            const auto second = Clock::now();
            if ((start / chunk) % 2 == 0)
                ours (ourBlock);
            else
                reference (referenceBlock);
            const auto end = Clock::now();

            // Each side's interval is the one matching the order chosen above: on even chunks the
            // reference is timed from first to second, on odd chunks from second to end.
            referenceTime += (start / chunk) % 2 == 0 ? second - first : end - second;
            ourTime += (start / chunk) % 2 == 0 ? end - second : second - first;
        }

        benchmark::DoNotOptimize (referenceAudio.getReadPointer (1));
        benchmark::DoNotOptimize (ourAudio.getReadPointer (1));
        benchmark::ClobberMemory();
    }

    // Each iteration is one second of audio, so seconds spent per iteration times 100 is the
    // percent of a core: 5 ms per iteration gives 0.5.
    const auto seconds = static_cast<double> (state.iterations());
    state.counters["juce_core_percent"] = 100.0 * referenceTime.count() / seconds;
    state.counters["ours_core_percent"] = 100.0 * ourTime.count() / seconds;
    // A value below 1 means ours took less time than the reference over the same chunks.
    state.counters["ours_over_juce"] = ourTime.count() / referenceTime.count();
}

/** Calls process on each 32-sample block of a chunk, as the Plate is called. */
template <typename Process>
void inPlateBlocks (const Block& block, Process&& process)
{
    // Sub-blocks are a fixed 32 samples, so the block's length must be a multiple of 32.
    for (size_t start = 0; start < block.getNumSamples(); start += plateBlock)
        process (block.getSubBlock (start, plateBlock));
}

std::array<float*, 2> pointers (const Block& block)
{
    // Only the first two channels are passed; the in-house classes take an array of two channel
    // pointers and process both channels in one call.
    return { block.getChannelPointer (0), block.getChannelPointer (1) };
}

void BM_AntiAliasFilter (benchmark::State& state)
{
    using Filter = juce::dsp::IIR::Filter<float>;
    // An eighth-order Butterworth lowpass comes back as four second-order sections, one per filter
    // in each chain.
    const auto sections = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod (10920.0f, 48000.0f, 8);
    // There is one chain per channel, as each IIR filter holds the state of a single channel;
    // hence the mono prepare below.
    std::array<juce::dsp::ProcessorChain<Filter, Filter, Filter, Filter>, 2> chains;
    BiquadCascade cascade;

    for (auto& chain : chains)
    {
        *chain.get<0>().coefficients = *sections[0];
        *chain.get<1>().coefficients = *sections[1];
        *chain.get<2>().coefficients = *sections[2];
        *chain.get<3>().coefficients = *sections[3];
        chain.prepare ({ sampleRate, plateBlock, 1 });
    }

    // The cascade copies the same sections by index, so its section count must not exceed the four
    // designed.
    for (size_t k = 0; k < BiquadCascade::numSections; ++k)
        *cascade.sections[k].coefficients = *sections[static_cast<int> (k)];

    sideBySide (
        state,
        [&] (Block block)
        {
            inPlateBlocks (block, [&] (Block plate)
            {
                for (size_t channel = 0; channel < 2; ++channel)
                {
                    // A single-channel view of the 32-sample block, filtered in place by that
                    // channel's chain.
                    auto single = plate.getSingleChannelBlock (channel);
                    chains[channel].process (juce::dsp::ProcessContextReplacing<float> (single));
                }
            });
        },
        [&] (Block block) { inPlateBlocks (block, [&] (Block plate) { cascade.process<2> (pointers (plate).data(), plateBlock); }); });
}

void BM_UpSampling (benchmark::State& state)
{
    // Two channels, one stage of 2x half-band polyphase IIR, maximum quality on, integer latency
    // off.
    juce::dsp::Oversampling<float> oversampling (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    // Both sides take at most 16 input samples per call, half a Plate block, which upsampling
    // doubles to 32.
    oversampling.initProcessing (plateBlock / 2);
    HalfBandUpsampler upsampler;
    upsampler.prepare (plateBlock / 2);

    sideBySide (
        state,
        [&] (Block block)
        {
            inPlateBlocks (block, [&] (Block plate)
            {
                // Only the first 16 samples are input; the 32 upsampled samples then overwrite the
                // whole block.
                const juce::dsp::AudioBlock<const float> input (plate.getSubBlock (0, plateBlock / 2));
                plate.copyFrom (oversampling.processSamplesUp (input));
            });
        },
        [&] (Block block) { inPlateBlocks (block, [&] (Block plate) { upsampler.process<2> (pointers (plate).data(), plateBlock / 2); }); });
}

void BM_TiltAndCuts (benchmark::State& state)
{
    using Duplicated = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, Coefficients>;
    // The reference and ours are built from the same coefficient objects, so both compute the same
    // four filters.
    const Coefficients::Ptr designs[] = { Coefficients::makeLowShelf (sampleRate, 1000.0f, 0.4f, 0.87f),
                                          Coefficients::makeHighShelf (sampleRate, 1000.0f, 0.4f, 1.32f),
                                          Coefficients::makeFirstOrderLowPass (sampleRate, 10000.0f),
                                          Coefficients::makeFirstOrderHighPass (sampleRate, 100.0f) };
    // ProcessorDuplicator keeps per-channel state for one design, so one stereo instance per
    // filter suffices.
    std::array<Duplicated, 4> duplicated { Duplicated (designs[0]), Duplicated (designs[1]), Duplicated (designs[2]), Duplicated (designs[3]) };
    StereoIirFilter<2> lowShelf (designs[0]), highShelf (designs[1]);
    StereoIirFilter<1> highCut (designs[2]), lowCut (designs[3]);

    for (auto& filter : duplicated)
        filter.prepare ({ sampleRate, chunk, 2 });

    sideBySide (
        state,
        [&] (Block block)
        {
            for (auto& filter : duplicated)
                filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        },
        [&] (Block block)
        {
            // Ours starts a pass on each filter, runs all four through runSectionPipeline with a
            // loader and storer for one stereo frame at index i, then hands each pass back to the
            // filter that started it.
            auto passes = std::make_tuple (lowShelf.startPass(), highShelf.startPass(), highCut.startPass(), lowCut.startPass());
            auto channels = pointers (block);
            runSectionPipeline (std::get<0> (passes), std::get<1> (passes), std::get<2> (passes), std::get<3> (passes), block.getNumSamples(),
                                [&channels] (size_t i) { return SamplePair::loadFrame<2> (channels.data(), i); },
                                [&channels] (SamplePair x, size_t i) { x.storeFrame<2> (channels.data(), i); });
            lowShelf.finishPass (std::get<0> (passes));
            highShelf.finishPass (std::get<1> (passes));
            highCut.finishPass (std::get<2> (passes));
            lowCut.finishPass (std::get<3> (passes));
        });
}

// The compressor returns gain × input; so does ours here, with the key as input.
void BM_Ducking (benchmark::State& state)
{
    juce::dsp::Compressor<float> compressor;
    Ducker ducker;

    // Both get the same settings: threshold -30 dB, ratio 8, attack 40 ms and release 300 ms,
    // prepared for two channels and 512-sample blocks.
    const auto configure = [] (auto& processor)
    {
        processor.setThreshold (-30.0f);
        processor.setRatio (8.0f);
        processor.setAttack (40.0f);
        processor.setRelease (300.0f);
        processor.prepare ({ sampleRate, chunk, 2 });
    };

    configure (compressor);
    configure (ducker);

    sideBySide (
        state,
        [&] (Block block) { compressor.process (juce::dsp::ProcessContextReplacing<float> (block)); },
        [&] (Block block)
        {
            auto pass = ducker.startPass();
            auto channels = pointers (block);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                // The input frame serves as the key, and the gain times that same frame is written
                // back in place.
                const auto key = SamplePair::loadFrame<2> (channels.data(), i);
                (pass.processSample (key) * key).storeFrame<2> (channels.data(), i);
            }

            ducker.finishPass (pass);
        });
}

void BM_DryWetMix (benchmark::State& state)
{
    // The dry buffer comes from the same seed as the input, so dry and wet start out as the same
    // noise.
    const auto dry = pinkNoise();
    juce::dsp::DryWetMixer<float> reference;
    // The reference mixes by the sine 3 dB rule; ours is given only the same 30 percent wet
    // proportion.
    reference.setMixingRule (juce::dsp::DryWetMixingRule::sin3dB);
    reference.prepare ({ sampleRate, chunk, 2 });
    reference.setWetMixProportion (0.3f);
    StereoDryWetMixer mixer;
    mixer.prepare (sampleRate);
    mixer.setWetMixProportion (0.3f);
    int referenceStart = 0, ourStart = 0;

    sideBySide (
        state,
        [&] (Block block)
        {
            // Dry samples are pushed before the wet ones are mixed; the offset advances by each
            // block and wraps at 48000, so after one iteration's 512-sample chunks and final 384
            // it is back at 0 and stays aligned with the chunks.
            reference.pushDrySamples (juce::dsp::AudioBlock<const float> (dry).getSubBlock (static_cast<size_t> (referenceStart), block.getNumSamples()));
            reference.mixWetSamples (block);
            referenceStart = (referenceStart + static_cast<int> (block.getNumSamples())) % length;
        },
        [&] (Block block)
        {
            auto pass = mixer.startPass();
            auto channels = pointers (block);
            const auto* dryChannels = dry.getArrayOfReadPointers();

            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                const auto drySample = SamplePair::loadFrame<2> (dryChannels, static_cast<size_t> (ourStart) + i);
                pass.mixSample (drySample, SamplePair::loadFrame<2> (channels.data(), i)).storeFrame<2> (channels.data(), i);
            }

            ourStart = (ourStart + static_cast<int> (block.getNumSamples())) % length;
        });
}

void BM_Predelay (benchmark::State& state)
{
    // Two single-channel fractional delays with identical capacity and delay are set against one
    // stereo delay.
    std::array<FractionalDelay<float>, 2> reference;
    StereoFractionalDelay predelay;
    constexpr int capacity = 12002;

    for (auto& delay : reference)
    {
        delay.line->allocate (capacity);
        delay.setDelay (960.3f);
    }

    predelay.allocate (capacity);
    predelay.setDelay (960.3f);

    sideBySide (
        state,
        [&] (Block block)
        {
            // The reference goes channel by channel through the chunk; ours goes frame by frame
            // through both channels.
            for (size_t channel = 0; channel < 2; ++channel)
            {
                auto* samples = block.getChannelPointer (channel);

                for (size_t i = 0; i < block.getNumSamples(); ++i)
                    samples[i] = reference[channel].processSample (samples[i]);
            }
        },
        [&] (Block block)
        {
            auto channels = pointers (block);
            predelay.process (block.getNumSamples(),
                              [&channels] (size_t i) { return SamplePair::loadFrame<2> (channels.data(), i); },
                              [&channels] (SamplePair x, size_t i) { x.storeFrame<2> (channels.data(), i); });
        });
}

void BM_OutputDelay (benchmark::State& state)
{
    Delay<float> reference;
    // The reference's process takes only a pointer, so blockLength must equal the 32 samples of
    // each call.
    reference.blockLength = plateBlock;
    reference.line->allocate (240);
    reference.setDelay (240.0f);
    BlockDelay delay;
    delay.prepare (240, plateBlock);

    // Only channel 1 is delayed, by 240 samples, on both sides; channel 0 passes through
    // untouched.
    sideBySide (
        state,
        [&] (Block block) { inPlateBlocks (block, [&] (Block plate) { reference.process (plate.getChannelPointer (1)); }); },
        [&] (Block block) { inPlateBlocks (block, [&] (Block plate) { delay.process (plate.getChannelPointer (1), plateBlock); }); });
}
} // namespace

// Each benchmark reports milliseconds per iteration, that is per second of audio, beside the
// counters set in sideBySide.
BENCHMARK (BM_AntiAliasFilter)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_UpSampling)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TiltAndCuts)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Ducking)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DryWetMix)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Predelay)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OutputDelay)->Unit (benchmark::kMillisecond);
