/*
 * Tests FixedBlockAdapter, which takes blocks of any length up to the prepared maximum, hands an
 * algorithm callable blocks of exactly 32 samples and returns the result 32 samples late.
 * RunningSum plays the algorithm. runAdapter feeds a two-channel signal through the adapter in
 * cycled block lengths, and expectedOutput builds the running sum delayed by 32 samples for
 * comparison. The tests cover ring capacity, the delay under varied block sequences, one-sample
 * blocks, empty blocks and re-preparation.
 */
#include "engine/FixedBlockAdapter.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace
{
// A stateful stand-in for the algorithm: a running sum per channel, so any
// gap, repeat or reordering of its input shows in every later output sample.
struct RunningSum
{
    std::array<float, 2> sums {};
    int calls = 0;

    // Fails on any block that is not exactly 32 long, and replaces each sample with its channel's
    // cumulative sum.
    void operator() (juce::dsp::AudioBlock<float>& block)
    {
        EXPECT_EQ (block.getNumSamples(), 32u);
        ++calls;

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                block.getChannelPointer (channel)[i] = (sums[channel] += block.getChannelPointer (channel)[i]);
    }
};

// Gives consecutive values from offset, so offset 1 yields 1, 2, 3 and so on. A different offset
// per channel makes a channel mix-up visible.
std::vector<float> inputSignal (size_t length, float offset)
{
    std::vector<float> signal (length);
    std::iota (signal.begin(), signal.end(), offset);
    return signal;
}

// Runs a two-channel signal through the adapter in blocks of the given lengths, cycled.
std::array<std::vector<float>, 2> runAdapter (FixedBlockAdapter& adapter, RunningSum& sum,
                                              const std::array<std::vector<float>, 2>& input,
                                              const std::vector<size_t>& blockLengths)
{
    auto output = input;
    size_t position = 0;

    for (size_t k = 0; position < input[0].size(); ++k)
    {
        // Lengths repeat cyclically and the final block is cut to what remains, so lengths {45}
        // over 77 samples give blocks of 45 and 32.
        const auto length = std::min (blockLengths[k % blockLengths.size()], input[0].size() - position);
        float* channels[] = { output[0].data() + position, output[1].data() + position };
        juce::dsp::AudioBlock<float> block (channels, 2, length);
        adapter.process (block, sum);
        position += length;
    }

    return output;
}

// The continuous input summed and delayed by 32 samples.
std::vector<float> expectedOutput (const std::vector<float>& input)
{
    std::vector<float> expected (input.size(), 0.0f);
    float sum = 0.0f;

    // The first 32 outputs stay zero, and output i + 32 is the sum of inputs 0 to i.
    for (size_t i = 0; i + 32 < input.size(); ++i)
        expected[i + 32] = (sum += input[i]);

    return expected;
}
} // namespace

TEST (FixedBlockAdapter, RingIsTheSmallestPowerOfTwoAboveTheBlockPlus31)
{
    struct Case { std::uint64_t block; int capacity; };
    // Capacity is the smallest power of two strictly greater than block + 31. Block 32 gives 63
    // and so 64, while block 225 gives 256 and so 512, which means an exact power of two is bumped
    // up to the next one.
    for (const auto& c : { Case { 1, 64 }, Case { 32, 64 }, Case { 33, 128 }, Case { 96, 128 }, Case { 97, 256 },
                           Case { 225, 512 }, Case { 481, 1024 }, Case { 512, 1024 }, Case { 993, 2048 }, Case { 4096, 8192 } })
        EXPECT_EQ (FixedBlockAdapter::capacityFor (c.block), c.capacity) << c.block;
}

TEST (FixedBlockAdapter, DelaysTheProcessedSignalByExactly32SamplesForAnyBlockSequence)
{
    struct Case { std::uint64_t maximumBlock; std::vector<size_t> lengths; };
    const Case cases[] = {
        { 1, { 1 } },
        { 32, { 32 } },
        { 512, { 100, 412 } },
        { 33, { 33, 1, 7, 32, 31, 2 } },
        { 97, { 97, 96, 64, 65, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maximumBlock);
        FixedBlockAdapter adapter;
        adapter.prepare (c.maximumBlock, 2);
        RunningSum sum;

        // The inputs are whole numbers whose running sums stay far below 2^24 in magnitude, so the
        // float sums are exact and EXPECT_EQ can compare them.
        const std::array<std::vector<float>, 2> input { inputSignal (3000, 1.0f), inputSignal (3000, -500.0f) };
        const auto output = runAdapter (adapter, sum, input, c.lengths);

        EXPECT_EQ (output[0], expectedOutput (input[0]));
        EXPECT_EQ (output[1], expectedOutput (input[1]));
        // 3000 samples hold 93 full groups of 32: (3000 - 32) / 32 + 1 = 92 + 1.
        EXPECT_EQ (sum.calls, (3000 - 32) / 32 + 1);
    }
}

TEST (FixedBlockAdapter, BlockOfOneSampleProcessesOnceEvery32Calls)
{
    FixedBlockAdapter adapter;
    adapter.prepare (1, 1);
    RunningSum sum;

    // The algorithm runs on calls 32, 64 and 96, so with integer division sum.calls equals call /
    // 32.
    for (int call = 1; call <= 96; ++call)
    {
        float sample = 1.0f;
        float* channels[] = { &sample };
        juce::dsp::AudioBlock<float> block (channels, 1, 1);
        adapter.process (block, sum);
        EXPECT_EQ (sum.calls, call / 32) << call;
    }
}

TEST (FixedBlockAdapter, EmptyBlockChangesNothing)
{
    FixedBlockAdapter adapter;
    adapter.prepare (64, 2);
    RunningSum sum;

    const std::array<std::vector<float>, 2> input { inputSignal (40, 1.0f), inputSignal (40, 2.0f) };
    // One 40-sample block passes the first 32-sample group and 8 more samples, so the recorded
    // positions are not the starting ones.
    runAdapter (adapter, sum, input, { 40 });

    const auto held = adapter.heldSamples;
    const auto read = adapter.readPosition;
    const auto position = adapter.blockPosition;

    juce::dsp::AudioBlock<float> empty;
    adapter.process (empty, sum);

    EXPECT_EQ (adapter.heldSamples, held);
    EXPECT_EQ (adapter.readPosition, read);
    EXPECT_EQ (adapter.blockPosition, position);
}

TEST (FixedBlockAdapter, NewPreparationRestartsWith32SamplesOfSilence)
{
    FixedBlockAdapter adapter;
    adapter.prepare (64, 2);
    RunningSum first;
    // 77 samples in blocks of 45 and 32 leave a partly filled group behind.
    runAdapter (adapter, first, { inputSignal (77, 1.0f), inputSignal (77, 1.0f) }, { 45 });

    // The second run uses a fresh RunningSum, so matching expectedOutput shows that re-preparation
    // dropped the held samples and restarted the output with 32 zeros.
    adapter.prepare (64, 2);
    RunningSum second;
    const std::array<std::vector<float>, 2> input { inputSignal (200, 3.0f), inputSignal (200, 4.0f) };
    const auto output = runAdapter (adapter, second, input, { 50 });

    EXPECT_EQ (output[0], expectedOutput (input[0]));
    EXPECT_EQ (output[1], expectedOutput (input[1]));
}
