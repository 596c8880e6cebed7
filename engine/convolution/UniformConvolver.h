#pragma once

#include "engine/convolution/RealFft32.h"
#include "engine/convolution/SpectrumMultiplyAccumulate.h"

#include <cstddef>
#include <vector>

/** Convolves one channel with a response cut into partitions of 16 samples,
    without latency: overlap-save with 32-point transforms, the spectra of the
    past input blocks kept in a ring.

    Every call produces its output at once, also for a block of fewer than 16
    samples: the partial block is transformed with zeros in place of the
    samples still to come, which the output up to the last given sample does
    not depend on. The sum over the older partitions is then formed once per
    block.
*/
class UniformConvolver
{
public:
    static constexpr size_t blockSize = 16;

    /** Takes length samples of response (at least 1) and clears the state; allocates. */
    void prepare (const float* response, size_t length);

    /** Clears the input history; the response stays. */
    void reset() noexcept;

    /** Any number of samples; input and output may be the same memory. */
    void process (const float* input, float* output, size_t numSamples) noexcept;

private:
    using Spectrum = RealFft32::Spectrum;

    size_t numPartitions() const noexcept { return responseSpectra.size(); }
    void processBlock (const float* input, float* output) noexcept;
    void processPart (const float* input, float* output, size_t count) noexcept;
    void nextBlock() noexcept;

    std::vector<Spectrum> responseSpectra; // partition k, scaled by the inverse transform's 1 / 32
    std::vector<Spectrum> inputSpectra;    // ring: block b - k sits k slots after the current block's
    Spectrum olderSum {};                  // partitions 1 ... n - 1 applied to the past blocks
    Spectrum outputSpectrum {};
    alignas (16) float window[RealFft32::size] {}; // the previous block, then the current one
    alignas (16) float inverted[RealFft32::size] {};
    SpectrumMultiplyAccumulate::Kernel multiplyAccumulate = SpectrumMultiplyAccumulate::portable;
    size_t current = 0; // ring slot of the current block
    size_t filled = 0;  // samples of the current block received so far
};
