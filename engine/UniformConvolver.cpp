#include "engine/UniformConvolver.h"

#include "engine/Float4.h"

#include <algorithm>
#include <iterator>

namespace
{
using Spectrum = RealFft32::Spectrum;

/** sum += x[i] h[i] for count pairs of spectra, bin by bin. Slot 0 holds two
    real bins, whose products the vector code gets wrong: its real lane still
    needs the Nyquist products added back, its imaginary lane is replaced.
*/
void multiplyAccumulate (Spectrum& sum, const Spectrum* x, const Spectrum* h, size_t count) noexcept
{
    Float4 re[4], im[4];

    for (int v = 0; v < 4; ++v)
    {
        re[v] = Float4::load (sum.re + 4 * v);
        im[v] = Float4::load (sum.im + 4 * v);
    }

    const auto nyquistBefore = sum.im[0];
    auto nyquist = 0.0f;

    for (size_t i = 0; i < count; ++i)
    {
        for (int v = 0; v < 4; ++v)
        {
            const auto xr = Float4::load (x[i].re + 4 * v);
            const auto xi = Float4::load (x[i].im + 4 * v);
            const auto hr = Float4::load (h[i].re + 4 * v);
            const auto hi = Float4::load (h[i].im + 4 * v);
            re[v] = re[v] + (xr * hr - xi * hi);
            im[v] = im[v] + (xr * hi + xi * hr);
        }

        nyquist += x[i].im[0] * h[i].im[0];
    }

    for (int v = 0; v < 4; ++v)
    {
        re[v].store (sum.re + 4 * v);
        im[v].store (sum.im + 4 * v);
    }

    sum.re[0] += nyquist;
    sum.im[0] = nyquistBefore + nyquist;
}
} // namespace

void UniformConvolver::prepare (const float* response, size_t length)
{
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
        const auto count = std::min (numSamples, blockSize - filled);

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
        multiplyAccumulate (olderSum, inputSpectra.data() + current + 1, responseSpectra.data() + 1, n - 1 - current);
        multiplyAccumulate (olderSum, inputSpectra.data(), responseSpectra.data() + n - current, current);
    }

    outputSpectrum = olderSum;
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
    current = (current == 0 ? numPartitions() : current) - 1;
}
