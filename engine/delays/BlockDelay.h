#pragma once

#include <cstddef>
#include <vector>

/** A delay of whole samples on one channel, run a block at a time with
    copies through a ring instead of a write and a read per sample.
*/
class BlockDelay
{
public:
    /** Sets the delay for blocks of up to maximumBlockLength samples and clears the ring. */
    void prepare (int delayInSamples, std::size_t maximumBlockLength);

    /** Replaces the block by the signal delaySamples earlier. */
    void process (float* samples, std::size_t numSamples) noexcept;

    /** Zeros the stored samples; the delay stays. */
    void clear() noexcept;

    int delaySamples = 0;

private:
    std::vector<float> ring;
    std::size_t writePosition = 0;
};
