/*
 * Sizes, times and runs the eight diffuser lines. prepare widens both maxima, sizes the lines,
 * draws delays, then draws signs. process reads each line before writing it, mixes the frame with
 * a Hadamard transform, scales by sqrt (1/8) and negates the flagged channels.
 */
#include "engine/Diffuser.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
// trunc (i × total / 8), formed in single precision as −trunc (i × −0.125 × total).
int eighthOf (std::size_t i, int total) noexcept
{
    // Negating twice gives the same truncation as the positive product; for example, i = 3 and
    // total = 16 give -(-6) = 6.
    return -static_cast<int> (static_cast<float> (i) * -0.125f * static_cast<float> (total));
}

// trunc (i × spread × base), single precision in that order.
int staggerOf (std::size_t i, float spread, float base) noexcept
{
    return static_cast<int> (static_cast<float> (i) * spread * base);
}
} // namespace

Diffuser::Diffuser (float spreadFactor) noexcept
    : spread (spreadFactor)
{
}

void Diffuser::prepare()
{
    // Raises maxTotalLength by one on every call, so repeated prepares keep widening it.
    ++maxTotalLength;
    allocate();
    // For example, 12.0 and 12.7 both become 13.
    maxBaseLength = std::trunc (maxBaseLength) + 1.0f;
    allocate();
    setDelays();

    juce::Random random;

    for (auto& flip : signFlips)
        flip = random.nextBool();
}

void Diffuser::allocate()
{
    for (std::size_t i = 0; i < numChannels; ++i)
        lines[i].allocate (staggerOf (i, spread, maxBaseLength) + eighthOf (i + 1, maxTotalLength));
}

void Diffuser::setDelays()
{
    juce::Random random;
    // With the default totalLength of 16 this is 2, so nextInt draws 0 or 1 and every offset is 1.
    // A total of 40 gives offsets from 1 to 4.
    const auto maxOffset = std::max (0, static_cast<int> (static_cast<float> (totalLength) * 0.125f));

    for (std::size_t i = 0; i < numChannels; ++i)
    {
        // nextInt needs a positive bound; without one every offset is 1.
        const auto offset = std::max (1, maxOffset > 0 ? random.nextInt (maxOffset) : 0);
        // For example, i = 2 with totalLength 16 gives 1 + 4 + trunc (2 × spread × baseLength).
        lineLengths[i] = offset + eighthOf (i, totalLength) + staggerOf (i, spread, baseLength);
        lines[i].setDelay (DelayTime (lineLengths[i], 0.0f));
    }
}

void Diffuser::clear() noexcept
{
    for (auto& line : lines)
        line.clear();
}

void Diffuser::process (float* v) noexcept
{
    for (std::size_t i = 0; i < numChannels; ++i)
    {
        const auto delayed = lines[i].popSample();
        lines[i].pushSample (v[i]);
        v[i] = delayed;
    }

    // Unscaled 8-point Hadamard transform: two 4-point butterflies, then one
    // stage across the halves.
    for (std::size_t half = 0; half < numChannels; half += 4)
    {
        auto* a = v + half;
        const auto sum01 = a[0] + a[1];
        const auto difference01 = a[0] - a[1];
        const auto sum23 = a[2] + a[3];
        const auto difference23 = a[2] - a[3];

        a[0] = sum01 + sum23;
        a[1] = difference01 + difference23;
        a[2] = sum01 - sum23;
        a[3] = difference01 - difference23;
    }

    // Channel k is combined with k + 4, so each output is the sum or difference of all eight
    // inputs.
    for (std::size_t k = 0; k < 4; ++k)
    {
        const auto low = v[k];
        const auto high = v[k + 4];
        v[k] = low + high;
        v[k + 4] = low - high;
    }

    constexpr auto energyScale = 0.35355338f; // sqrt (1 / 8)

    for (std::size_t i = 0; i < numChannels; ++i)
    {
        v[i] *= energyScale;

        // Negating a channel after the scaling keeps the mix energy-preserving.
        if (signFlips[i])
            v[i] = -v[i];
    }
}
