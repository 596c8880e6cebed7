#pragma once

#include "engine/Plate.h"
#include "processor/ZelvorAudioProcessor.h"

#include <chrono>
#include <thread>

/** Helpers that bring a prepared processor to a state in which its output
    depends on its input and parameters only.

    The Plate's convolution prepares each impulse response on its own thread
    and takes it up in a later block; the diffusers draw their lengths and
    signs from freshly seeded generators; the LFOs run on from wherever the
    settling left them. settle waits for the response, pin replaces the random
    draws by a fixed pattern and restarts the LFOs.
*/
namespace SettledProcessor
{
using PlateAlgorithm = Plate<float, 2, 8, 8>;

inline PlateAlgorithm& plateOf (ZelvorAudioProcessor& processor)
{
    return static_cast<PlateAlgorithm&> (*processor.engine.algorithms[0]);
}

/** Feeds silence until the convolution has run with one response for a
    half a second of wall time, then one more second for its crossfade,
    and ends on a multiple of the 32-sample adapter block, so the adapter's
    ring always stands at the same place. Returns false when no response
    arrived within 20 seconds.
*/
inline bool settle (ZelvorAudioProcessor& processor, int blockLength)
{
    using Clock = std::chrono::steady_clock;

    juce::AudioBuffer<float> silence (processor.getTotalNumInputChannels(), blockLength);
    juce::MidiBuffer midi;
    const auto& convolution = plateOf (processor).convolution;

    const auto deadline = Clock::now() + std::chrono::seconds (20);
    juce::int64 processed = 0;
    auto size = convolution.getCurrentIRSize();
    auto stableSince = Clock::now();

    while (size == 0 || Clock::now() - stableSince < std::chrono::milliseconds (500))
    {
        if (Clock::now() > deadline)
            return false;

        silence.clear();
        processor.processBlock (silence, midi);
        processed += blockLength;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (const auto current = convolution.getCurrentIRSize(); current != size)
        {
            size = current;
            stableSince = Clock::now();
        }
    }

    for (int done = 0; done < static_cast<int> (processor.getSampleRate()); done += blockLength)
    {
        silence.clear();
        processor.processBlock (silence, midi);
        processed += blockLength;
    }

    if (const auto rest = static_cast<int> ((FixedBlockAdapter::fixedBlockSize - processed % FixedBlockAdapter::fixedBlockSize) % FixedBlockAdapter::fixedBlockSize); rest > 0)
    {
        juce::AudioBuffer<float> tail (silence.getNumChannels(), rest);
        tail.clear();
        processor.processBlock (tail, midi);
    }

    return true;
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
