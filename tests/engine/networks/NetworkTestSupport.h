#pragma once

#include "engine/networks/EarlyNetwork.h"
#include "engine/networks/TailNetwork.h"

#include <array>
#include <cmath>
#include <memory>

// Networks set up as the Plate does at a 48 kHz host rate (24 kHz inside),
// with the lengths and totals of a medium size applied and nothing pending.
// Their diffusers draw from fixed seeds, so networks made alike are alike.
namespace networktest
{
using Frame = std::array<float, 8>;

constexpr double rate = 24000.0;

/** Diffuser draws from generators of a fixed seed: every call draws the same. */
inline Diffuser::Draws seededDraws (juce::int64 seed = 17)
{
    return {
        [seed] (int bound)
        {
            juce::Random random (seed);
            std::array<int, Diffuser::numChannels> offsets {};

            if (bound > 0)
                for (auto& offset : offsets)
                    offset = random.nextInt (bound);

            return offsets;
        },
        [seed]
        {
            juce::Random random (seed + 1);
            std::array<bool, Diffuser::numChannels> signs {};

            for (auto& sign : signs)
                sign = random.nextBool();

            return signs;
        }
    };
}

inline std::unique_ptr<EarlyNetwork> makeEarlyNetwork (float length = 588.72f, int diffuserTotal = 588)
{
    auto network = std::make_unique<EarlyNetwork> (16);
    network->diffuser.draws = seededDraws();
    network->allocate (648.0f);
    network->prepare (rate);
    network->applyLength (length);
    network->diffuser.maxTotalLength = 649;
    network->diffuser.allocate();
    network->diffuser.totalLength = diffuserTotal;
    network->diffuser.setDelays();
    network->diffuserTotal = static_cast<float> (diffuserTotal);
    network->pendingBaseLength = network->baseLength;
    network->pendingDiffuserTotal = network->diffuserTotal;
    return network;
}

inline std::unique_ptr<TailNetwork> makeTailNetwork (float length = 1491.6f, int diffuserTotal = 1737)
{
    auto network = std::make_unique<TailNetwork> (16, 0.01f);
    network->diffuser.draws = seededDraws();
    network->allocate (1560.0f);
    network->prepare ({ rate, 16, 2 });
    network->halfDiffuserTotal = static_cast<float> (diffuserTotal) * 0.5f;
    network->setBaseLengths (length);
    network->applyLengths (length);
    network->diffuser.maxTotalLength = 1921;
    network->diffuser.allocate();
    network->diffuser.totalLength = diffuserTotal;
    network->diffuser.setDelays();
    network->diffuserTotal = static_cast<float> (diffuserTotal);
    network->pendingBaseLength = network->baseLength;
    network->pendingDiffuserTotal = network->diffuserTotal;
    return network;
}

inline Frame impulseFrame (std::size_t channel, float value = 1.0f)
{
    Frame frame {};
    frame[channel] = value;
    return frame;
}

// One sample through a network or diffuser.
template <typename Processor>
Frame processFrame (Processor& processor, Frame frame)
{
    auto vector = NetworkFrame::load (frame.data());
    processor.process (vector);
    vector.store (frame.data());
    return frame;
}

template <typename Network>
void processSilence (Network& network, int samples)
{
    for (int n = 0; n < samples; ++n)
        processFrame (network, Frame {});
}

// Sum of squares of the output while silence runs through the network.
template <typename Network>
double energyOfSilence (Network& network, int samples)
{
    double energy = 0.0;

    for (int n = 0; n < samples; ++n)
        for (const auto sample : processFrame (network, Frame {}))
            energy += static_cast<double> (sample) * sample;

    return energy;
}

inline bool allFinite (const Frame& frame)
{
    for (const auto sample : frame)
        if (! std::isfinite (sample))
            return false;

    return true;
}
} // namespace networktest
