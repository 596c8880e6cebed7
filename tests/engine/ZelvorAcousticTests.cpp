/*
 * Measures the engine's reverberation time and compares it with the time the decay parameter
 * names. measureDecaySeconds builds a full engine on a NullProcessor and sets parameters through
 * the tree. It prepares at 44.1 kHz, waits for the convolution to take up a new response, lets the
 * fades settle and resets. It then records the energy of an impulse's response.
 * nominalDecaySeconds gives the expected time on the same skewed 0.8 to 40 s scale.
 */
#include "engine/Plate.h"
#include "engine/Zelvor.h"
#include "support/NullProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
// Reverberation time of the engine's wet impulse response, from the slope of
// its Schroeder backward integral between -5 and -25 dB, scaled to 60 dB.
double measureDecaySeconds (float decay, float dampingIntensity, double seconds)
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockLength = 512;

    NullProcessor processor;
    Zelvor<float> engine (processor);
    auto& tree = *engine.parameterHandler->parameterTree;
    // Values are given in plain units and converted to the 0..1 range the parameters take.
    const auto set = [&tree] (const char* id, float value) {
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    set (ParameterIds::mix, 1.0f);
    set (ParameterIds::decay, decay);
    set (ParameterIds::dampingIntensity, dampingIntensity);
    set (ParameterIds::predelayMs, 0.0f);
    engine.prepare ({ sampleRate, blockLength, 2 });

    // Let the convolution take up the response that the preparation's "size"
    // queued (built on another thread, so waited for with a deadline), then
    // the crossfades and the networks' fades settle.
    juce::AudioBuffer<float> buffer (2, blockLength);
    const auto processSilence = [&]
    {
        buffer.clear();
        juce::dsp::AudioBlock<float> audio (buffer);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
    };

    // The first algorithm is cast to Plate<float, 2, 8, 8> to read its convolution's current
    // response size.
    const auto& convolution = static_cast<Plate<float, 2, 8, 8>&> (*engine.algorithms[0]).convolution;
    const auto installed = convolution.getCurrentIRSize();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    // Processes silence until that size changes or 20 s pass, sleeping 1 ms per round.
    while (convolution.getCurrentIRSize() == installed && std::chrono::steady_clock::now() < deadline)
    {
        processSilence();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    EXPECT_NE (convolution.getCurrentIRSize(), installed) << "the response for the size never arrived";

    for (int block = 0; block < 200; ++block)
        processSilence();
    // Resets after settling, so the impulse meets cleared engine state.
    engine.reset();

    const auto total = static_cast<int> (seconds * sampleRate);
    std::vector<double> energy;
    energy.reserve (static_cast<size_t> (total));

    for (int start = 0; start < total; start += blockLength)
    {
        buffer.clear();
        if (start == 0)
        {
            // A 0.5 impulse on both channels at the first sample; the energy adds both channels.
            buffer.setSample (0, 0, 0.5f);
            buffer.setSample (1, 0, 0.5f);
        }

        juce::dsp::AudioBlock<float> audio (buffer);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio));

        for (int i = 0; i < blockLength; ++i)
        {
            const double left = buffer.getSample (0, i), right = buffer.getSample (1, i);
            energy.push_back (left * left + right * right);
        }
    }

    std::vector<double> schroeder (energy.size());
    double sum = 0.0;
    // Backward sum: schroeder[i] is the energy from i to the end, so schroeder[0] is the total and
    // the curve never rises.
    for (size_t i = energy.size(); i-- > 0;)
        schroeder[i] = (sum += energy[i]);

    const auto dbAt = [&] (size_t i) { return 10.0 * std::log10 (schroeder[i] / schroeder[0]); };

    size_t at5 = 0, at25 = 0;
    // Finds the first indices at or below -5 and -25 dB. If a level is never reached, the index
    // stops at the end.
    while (at5 < schroeder.size() && dbAt (at5) > -5.0)
        ++at5;
    at25 = at5;
    while (at25 < schroeder.size() && dbAt (at25) > -25.0)
        ++at25;

    return 3.0 * static_cast<double> (at25 - at5) / sampleRate;
}

double nominalDecaySeconds (float decay)
{
    // The skew makes decay 0.5 land on 2.5 s: 0.5 ^ (1 / skew) = 1.7 / 39.2, and 0.8 + 39.2 × 1.7
    // / 39.2 = 2.5. Decay 0 gives 0.8 s.
    const auto skew = std::log10 (0.5) / std::log10 ((2.5 - 0.8) / (40.0 - 0.8));
    return 0.8 + 39.2 * std::pow (static_cast<double> (decay), 1.0 / skew);
}
} // namespace

TEST (EngineAcoustics, UndampedDecayTimeMatchesTheDecayParameter)
{
    struct Case { float decay; double seconds; };
    // Each window outlasts its nominal time of 0.8 s, 2.5 s or about 25 s. Damping is off, and a
    // quarter of the nominal time is allowed either way.
    for (const auto& c : { Case { 0.0f, 4.0 }, Case { 0.5f, 10.0 }, Case { 0.9f, 60.0 } })
    {
        const auto nominal = nominalDecaySeconds (c.decay);
        const auto measured = measureDecaySeconds (c.decay, 0.0f, c.seconds);
        std::cout << "decay " << c.decay << ": RT60 " << measured << " s, nominal " << nominal << " s" << std::endl;
        EXPECT_NEAR (measured, nominal, 0.25 * nominal) << "decay " << c.decay;
    }
}

TEST (EngineAcoustics, DecayTimeRisesWithDecayAtDefaultDamping)
{
    // With damping at 0.5, only the ordering of the three times is checked.
    const auto shortTail = measureDecaySeconds (0.2f, 0.5f, 4.0);
    const auto mediumTail = measureDecaySeconds (0.5f, 0.5f, 8.0);
    const auto longTail = measureDecaySeconds (0.8f, 0.5f, 20.0);

    EXPECT_LT (shortTail, mediumTail);
    EXPECT_LT (mediumTail, longTail);
}
