/*
 * Sizes the diffuser's eight delay lines, sets their lengths and draws its sign pattern. A line's
 * length is a drawn offset, plus its eighth-step share of totalLength, plus a stagger that grows
 * with its index and baseLength. allocate sizes each line with the same formula from the maxima,
 * but takes the next eighth step, which covers the drawn offset. The random values come through
 * the replaceable Draws, which by default use clock-seeded juce::Random.
 */
#include "engine/networks/Diffuser.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
// trunc (i × total / 8), formed in single precision as −trunc (i × −0.125 × total).
int eighthOf (std::size_t i, int total) noexcept
{
    // Example: i = 3, total = 16 gives 3 × -0.125 × 16 = -6, negated to 6.
    return -static_cast<int> (static_cast<float> (i) * -0.125f * static_cast<float> (total));
}

// trunc (i × spread × base), single precision in that order.
int staggerOf (std::size_t i, float spread, float base) noexcept
{
    return static_cast<int> (static_cast<float> (i) * spread * base);
}

Diffuser::Draws clockSeededDraws()
{
    return {
        [] (int bound)
        {
            juce::Random random;
            std::array<int, Diffuser::numChannels> offsets {};

            // nextInt needs a positive bound.
            if (bound > 0)
                for (auto& offset : offsets)
                    offset = random.nextInt (bound);

            return offsets;
        },
        []
        {
            juce::Random random;
            std::array<bool, Diffuser::numChannels> signs {};

            for (auto& sign : signs)
                sign = random.nextBool();

            return signs;
        }
    };
}
} // namespace

Diffuser::Diffuser (float spreadFactor)
    : spread (spreadFactor), draws (clockSeededDraws())
{
}

void Diffuser::prepare()
{
    // Each call raises maxTotalLength by one and truncates maxBaseLength up to the next whole
    // sample before the lines are sized again.
    ++maxTotalLength;
    allocate();
    maxBaseLength = std::trunc (maxBaseLength) + 1.0f;
    allocate();
    setDelays();
    drawSignFlips();
}

void Diffuser::allocate()
{
    for (std::size_t i = 0; i < numChannels; ++i)
        lines.allocate (i, staggerOf (i, spread, maxBaseLength) + eighthOf (i + 1, maxTotalLength));
}

void Diffuser::setDelays()
{
    const auto maxOffset = std::max (0, static_cast<int> (static_cast<float> (totalLength) * 0.125f));
    const auto offsets = draws.offsets (maxOffset);

    for (std::size_t i = 0; i < numChannels; ++i)
    {
        // Example: totalLength 16, spread 0.04, baseLength 10, i = 2. The bound is 2, so the
        // offset is 0 or 1, and max turns both into 1. The eighth is 4 and the stagger is trunc
        // (0.8) = 0, so the length is 5.
        lineLengths[i] = std::max (1, offsets[i]) + eighthOf (i, totalLength) + staggerOf (i, spread, baseLength);
        lines.setDelay (i, DelayTime (lineLengths[i], 0.0f));
    }
}

void Diffuser::drawSignFlips()
{
    signFlips = draws.signs();
    // The mask is rebuilt from the new flags, so process applies the new pattern from its next
    // call.
    signMask = NetworkFrame::signMask (signFlips.data());
}

void Diffuser::clear() noexcept
{
    lines.clear();
}
