/*
 * Sets up the ring and its positions. capacityFor rounds up by copying the top set bit into every
 * lower bit and then adding one.
 */
#include "engine/FixedBlockAdapter.h"

int FixedBlockAdapter::capacityFor (std::uint64_t maximumBlockSize) noexcept
{
    // For example, a maximum of 512 gives 543, which becomes 1023 once the bits are filled in, and
    // a capacity of 1024.
    auto bits = maximumBlockSize + fixedBlockSize - 1;

    for (auto shift = 1u; shift < 64u; shift <<= 1)
        bits |= bits >> shift;

    return static_cast<int> (bits + 1);
}

void FixedBlockAdapter::prepare (std::uint64_t maximumBlockSize, int numChannels)
{
    ringCapacity = capacityFor (maximumBlockSize);
    // Reading starts after the zeroed first block, which is what the first 32 output samples are
    // read from.
    readPosition = fixedBlockSize;
    heldSamples = 0;
    blockPosition = 0;

    const auto channels = static_cast<size_t> (juce::jlimit (1, 2, numChannels));

    for (size_t channel = 0; channel < ringChannels.size(); ++channel)
    {
        // Channels beyond the prepared count are left empty.
        ringChannels[channel].assign (channel < channels ? static_cast<size_t> (ringCapacity) : 0, 0.0f);
        ringPointers[channel] = ringChannels[channel].data();
    }

    ringBlock = juce::dsp::AudioBlock<float> (ringPointers.data(), channels, static_cast<size_t> (ringCapacity));
    processingBlock = ringBlock.getSubBlock (0, fixedBlockSize);
}
