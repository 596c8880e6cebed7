#pragma once

#include "engine/Plate.h"
#include "processor/ZelvorAudioProcessor.h"

#include <chrono>
#include <string>
#include <thread>

/** Helpers that bring a prepared processor to a state in which its output
    depends on its input and parameters only.

    The Plate's convolution prepares each impulse response on its own thread
    and takes it up in a later block; the diffusers draw their lengths and
    signs from freshly seeded generators; the LFOs run on from wherever the
    settling left them. settle waits for the response and lets the fades end,
    pin replaces the random draws by a fixed pattern and restarts the LFOs.
*/
namespace SettledProcessor
{
using PlateAlgorithm = Plate<float, 2, 8, 8>;

inline PlateAlgorithm& plateOf (ZelvorAudioProcessor& processor)
{
    return static_cast<PlateAlgorithm&> (*processor.engine.algorithms[0]);
}

/** Whether a network has finished fading: it runs at full level with its
    pending lengths applied.
*/
template <typename Network>
bool isAtRest (const Network& network)
{
    return ! network.fade.isSmoothing() && network.fade.getCurrentValue() == 1.0f;
}

/** Feeds silence until the convolution has switched from the response the
    preparation installed to the one the preparation's "size" push queued
    (built on the loader's thread, so this waits with a deadline), then one
    more second of samples at the prepared rate for the crossfade and the
    networks' fades, and ends on a multiple of the 32-sample adapter block, so
    the adapter's ring always stands at the same place. How long it runs is
    counted in samples, never in time. Returns what went wrong, or nothing
    once settled: the response did not arrive within 20 seconds, or a network
    is still fading at the end.
*/
inline std::string settle (ZelvorAudioProcessor& processor, int blockLength)
{
    juce::AudioBuffer<float> silence (processor.getTotalNumInputChannels(), blockLength);
    juce::MidiBuffer midi;
    auto& plate = plateOf (processor);
    juce::int64 processed = 0;

    const auto processSilence = [&] (juce::AudioBuffer<float>& buffer)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        processed += buffer.getNumSamples();
    };

    const auto installed = plate.convolution.getCurrentIRSize();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    while (plate.convolution.getCurrentIRSize() == installed)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return "the convolution kept its first response of " + std::to_string (installed) + " samples for 20 s";

        processSilence (silence);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // The prepared rate: the processor's own is only set by a plug-in wrapper.
    const auto oneSecond = static_cast<juce::int64> (processor.engine.sampleRate);
    for (const auto end = processed + oneSecond; processed < end;)
        processSilence (silence);

    if (const auto rest = static_cast<int> ((FixedBlockAdapter::fixedBlockSize - processed % FixedBlockAdapter::fixedBlockSize) % FixedBlockAdapter::fixedBlockSize); rest > 0)
    {
        juce::AudioBuffer<float> tail (silence.getNumChannels(), rest);
        processSilence (tail);
    }

    if (! isAtRest (plate.earlyNetwork) || ! isAtRest (plate.tailNetwork))
        return "a network is still fading after " + std::to_string (processed) + " samples: early "
               + std::to_string (plate.earlyNetwork.fade.getCurrentValue()) + ", tail "
               + std::to_string (plate.tailNetwork.fade.getCurrentValue());

    return {};
}

/** Gives both diffusers fixed lengths and signs, restarts the LFOs at phase 0
    and clears the audio state.
*/
inline void pin (ZelvorAudioProcessor& processor)
{
    auto& plate = plateOf (processor);

    // Every offset 1 and a fixed sign pattern.
    const Diffuser::Draws fixedDraws {
        [] (int) { return std::array<int, Diffuser::numChannels> {}; },
        []
        {
            std::array<bool, Diffuser::numChannels> signs {};
            for (std::size_t i = 0; i < signs.size(); ++i)
                signs[i] = (i * 5) % 3 == 1;
            return signs;
        }
    };

    for (auto* diffuser : { &plate.earlyNetwork.diffuser, &plate.tailNetwork.diffuser })
    {
        diffuser->draws = fixedDraws;
        diffuser->setDelays();
        diffuser->drawSignFlips();
    }

    auto& tail = plate.tailNetwork;

    for (auto* lfo : { &tail.sineLfo.oscillator, &tail.cosineLfo.oscillator })
        lfo->reset();

    tail.sineLfo.countdown = tail.sineLfo.updateInterval;
    tail.cosineLfo.countdown = tail.cosineLfo.updateInterval;
    tail.sineLfo.value = 0.0f;
    tail.cosineLfo.value = 0.0f;
    tail.setLineDelay (TailNetwork::sineLine, tail.sineBaseLength);
    tail.setLineDelay (TailNetwork::cosineLine, tail.cosineBaseLength);

    processor.engine.reset();
}
} // namespace SettledProcessor
