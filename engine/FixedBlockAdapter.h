#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <vector>

/** Runs a fixed-block processor (32 samples) under host blocks of any length
    up to the prepared maximum, through a power-of-two ring buffer. The output
    is the processor's output for the input exactly 32 samples earlier.
*/
class FixedBlockAdapter
{
public:
    static constexpr int fixedBlockSize = 32;

    /** Sizes the ring for host blocks of up to maximumBlockSize samples and
        restarts it: the first 32 samples read out afterwards are silence.
    */
    void prepare (std::uint64_t maximumBlockSize, int numChannels);

    /** Replaces the block by the processed signal; processFixedBlock is called
        with each completed 32-sample block of the ring, to process in place.
    */
    template <typename FixedBlockProcessor>
    void process (juce::dsp::AudioBlock<float>& block, FixedBlockProcessor&& processFixedBlock) noexcept
    {
        const auto numSamples = static_cast<int> (block.getNumSamples());
        const auto numChannels = std::min (block.getNumChannels(), ringBlock.getNumChannels());

        // Write the new input behind what the ring already holds.
        const auto toWrite = std::min (numSamples, ringCapacity - heldSamples);
        const auto writeStart = (readPosition + heldSamples) & (ringCapacity - 1);
        const auto firstRun = std::min (ringCapacity - writeStart, toWrite);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const auto* input = block.getChannelPointer (channel);
            auto* ring = ringChannels[channel].data();
            std::copy (input, input + firstRun, ring + writeStart);
            std::copy (input + firstRun, input + toWrite, ring);
        }

        heldSamples += toWrite;

        // Read out processed samples, processing each block of the ring as it completes.
        int position = 0;
        while (position < numSamples)
        {
            const auto count = std::min (fixedBlockSize - static_cast<int> (blockPosition), numSamples - position);

            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                const auto* processed = processingBlock.getChannelPointer (channel) + blockPosition;
                std::copy (processed, processed + count, block.getChannelPointer (channel) + position);
            }

            blockPosition += static_cast<std::uint64_t> (count);
            position += count;

            if (blockPosition == fixedBlockSize && heldSamples >= fixedBlockSize)
            {
                processingBlock = ringBlock.getSubBlock (static_cast<size_t> (readPosition), fixedBlockSize);
                readPosition = (readPosition + fixedBlockSize) & (ringCapacity - 1);
                heldSamples -= fixedBlockSize;
                processFixedBlock (processingBlock);
                blockPosition = 0;
            }
        }
    }

    /** The smallest power of two strictly greater than maximumBlockSize + 31. */
    static int capacityFor (std::uint64_t maximumBlockSize) noexcept;

    std::array<std::vector<float>, 2> ringChannels;
    std::array<float*, 2> ringPointers {};
    juce::dsp::AudioBlock<float> ringBlock;
    juce::dsp::AudioBlock<float> processingBlock;
    int ringCapacity = 0;
    int readPosition = 0;
    int heldSamples = 0;
    std::uint64_t blockPosition = 0;
};
