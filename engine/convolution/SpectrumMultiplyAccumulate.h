#pragma once

#include "engine/convolution/RealFft32.h"

#include <cstddef>

/** sum += x[i] h[i] for count pairs of spectra, bin by bin: the inner loop of a
    partitioned convolution.

    The portable kernel runs on Float4 (SSE2, NEON or plain floats). On x86-64
    processors with AVX a kernel on eight lanes does the same per-bin operations in
    the same order, so both give the same result; get asks the processor and the
    system, which its owners do off the audio thread.
*/
namespace SpectrumMultiplyAccumulate
{
using Spectrum = RealFft32::Spectrum;
using Kernel = void (*) (Spectrum& sum, const Spectrum* x, const Spectrum* h, std::size_t count) noexcept;

/** The kernel for this processor. */
Kernel get();

/** The four-lane kernel, on every processor. */
void portable (Spectrum& sum, const Spectrum* x, const Spectrum* h, std::size_t count) noexcept;
} // namespace SpectrumMultiplyAccumulate
