/*
 * Convolves one channel in 16-sample blocks by overlap-save. Each window holds the previous block
 * and the current one; its spectrum goes into ring slot current. The sum of ring spectra times
 * response partitions is inverted, and the second half becomes output. process splits the input at
 * block boundaries: a full block goes through processBlock, a partial one through processPart.
 * Both end a block with nextBlock, which shifts the window and steps the ring slot. prepare must
 * run before process.
 */
#include "engine/convolution/UniformConvolver.h"

#include <algorithm>
#include <iterator>

void UniformConvolver::prepare (const float* response, size_t length)
{
    multiplyAccumulate = SpectrumMultiplyAccumulate::get();

    // Ceiling division: a length of 40 gives 3 partitions, the last holding 8 samples. A length of
    // 0 still gives one all-zero partition.
    const auto partitions = std::max<size_t> (1, (length + blockSize - 1) / blockSize);
    responseSpectra.resize (partitions);
    inputSpectra.resize (partitions);

    // Partition k in the first half of the window: its products with the input
    // windows are linear convolutions in their second half. The factor is a
    // power of two, so it scales without rounding.
    for (size_t k = 0; k < partitions; ++k)
    {
        std::fill (std::begin (window), std::end (window), 0.0f);
        const auto start = k * blockSize;
        const auto count = std::min (blockSize, length - start);

        for (size_t i = 0; i < count; ++i)
            window[i] = response[start + i] * (1.0f / RealFft32::size);

        RealFft32::forward (window, responseSpectra[k]);
    }

    reset();
}

void UniformConvolver::reset() noexcept
{
    std::fill (inputSpectra.begin(), inputSpectra.end(), Spectrum {});
    std::fill (std::begin (window), std::end (window), 0.0f);
    current = 0;
    filled = 0;
}

void UniformConvolver::process (const float* input, float* output, size_t numSamples) noexcept
{
    while (numSamples > 0)
    {
        // Limited to the rest of the current block. Example: with filled at 10 and 20 samples
        // given, 6 samples finish the block, then 14 start the next one.
        const auto count = std::min (numSamples, blockSize - filled);

        // Only a block that starts empty and is complete skips the partial path.
        if (count == blockSize)
            processBlock (input, output);
        else
            processPart (input, output, count);

        input += count;
        output += count;
        numSamples -= count;
    }
}

void UniformConvolver::processBlock (const float* input, float* output) noexcept
{
    std::copy_n (input, blockSize, window + blockSize);
    RealFft32::forward (window, inputSpectra[current]);

    // Block b - k is k slots after the current block's slot, wrapping round.
    const auto n = numPartitions();
    outputSpectrum = {};
    // Example with n = 4 and current = 1: this pairs slots 1 to 3 with partitions 0 to 2, and the
    // next call pairs slot 0 with partition 3.
    multiplyAccumulate (outputSpectrum, inputSpectra.data() + current, responseSpectra.data(), n - current);
    multiplyAccumulate (outputSpectrum, inputSpectra.data(), responseSpectra.data() + n - current, current);

    RealFft32::inverse (outputSpectrum, inverted);
    std::copy_n (inverted + blockSize, blockSize, output);
    nextBlock();
}

void UniformConvolver::processPart (const float* input, float* output, size_t count) noexcept
{
    std::copy_n (input, count, window + blockSize + filled);
    RealFft32::forward (window, inputSpectra[current]);

    // The older blocks' share stays the same for every part of this block.
    if (filled == 0)
    {
        const auto n = numPartitions();
        olderSum = {};
        // Starts one slot after current with partition 1, leaving out the current block, whose
        // spectrum changes with every part.
        multiplyAccumulate (olderSum, inputSpectra.data() + current + 1, responseSpectra.data() + 1, n - 1 - current);
        multiplyAccumulate (olderSum, inputSpectra.data(), responseSpectra.data() + n - current, current);
    }

    outputSpectrum = olderSum;
    // Only partition 0 times the current block's growing spectrum is added for each part.
    multiplyAccumulate (outputSpectrum, &inputSpectra[current], responseSpectra.data(), 1);
    RealFft32::inverse (outputSpectrum, inverted);
    std::copy_n (inverted + blockSize + filled, count, output);

    filled += count;

    if (filled == blockSize)
        nextBlock();
}

void UniformConvolver::nextBlock() noexcept
{
    std::copy_n (window + blockSize, blockSize, window);
    std::fill_n (window + blockSize, blockSize, 0.0f);
    filled = 0;
    // The slot steps backwards, wrapping from 0 to n - 1, so the finished block sits one slot
    // after the new current one, as the ring order requires.
    current = (current == 0 ? numPartitions() : current) - 1;
}
