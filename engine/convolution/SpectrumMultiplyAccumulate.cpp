#include "engine/convolution/SpectrumMultiplyAccumulate.h"

#include "engine/simd/Float4.h"

#if defined(__x86_64__) || (defined(_M_X64) && ! defined(_M_ARM64EC))
 #define ZELVOR_HAS_AVX_KERNEL 1
 #include <immintrin.h>

// GCC and Clang compile intrinsics of a wider instruction set only inside functions marked
// for it; MSVC compiles them anywhere.
 #if defined(__GNUC__) || defined(__clang__)
  #define ZELVOR_AVX_FUNCTION __attribute__ ((target ("avx")))
 #else
  #include <intrin.h>
  #define ZELVOR_AVX_FUNCTION
 #endif
#else
 #define ZELVOR_HAS_AVX_KERNEL 0
#endif

namespace SpectrumMultiplyAccumulate
{
// Slot 0 holds two real bins, bin 0 in re and the Nyquist bin in im, whose
// products the complex arithmetic gets wrong: its real lane still needs the
// Nyquist products added back, its imaginary lane is replaced.

void portable (Spectrum& sum, const Spectrum* x, const Spectrum* h, std::size_t count) noexcept
{
    Float4 re[4], im[4];

    for (int v = 0; v < 4; ++v)
    {
        re[v] = Float4::load (sum.re + 4 * v);
        im[v] = Float4::load (sum.im + 4 * v);
    }

    const auto nyquistBefore = sum.im[0];
    auto nyquist = 0.0f;

    for (std::size_t i = 0; i < count; ++i)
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

#if ZELVOR_HAS_AVX_KERNEL
namespace
{
ZELVOR_AVX_FUNCTION void avx (Spectrum& sum, const Spectrum* x, const Spectrum* h, std::size_t count) noexcept
{
    __m256 re[2], im[2];

    for (int v = 0; v < 2; ++v)
    {
        re[v] = _mm256_loadu_ps (sum.re + 8 * v);
        im[v] = _mm256_loadu_ps (sum.im + 8 * v);
    }

    const auto nyquistBefore = sum.im[0];
    auto nyquist = 0.0f;

    for (std::size_t i = 0; i < count; ++i)
    {
        for (int v = 0; v < 2; ++v)
        {
            const auto xr = _mm256_loadu_ps (x[i].re + 8 * v);
            const auto xi = _mm256_loadu_ps (x[i].im + 8 * v);
            const auto hr = _mm256_loadu_ps (h[i].re + 8 * v);
            const auto hi = _mm256_loadu_ps (h[i].im + 8 * v);
            re[v] = _mm256_add_ps (re[v], _mm256_sub_ps (_mm256_mul_ps (xr, hr), _mm256_mul_ps (xi, hi)));
            im[v] = _mm256_add_ps (im[v], _mm256_add_ps (_mm256_mul_ps (xr, hi), _mm256_mul_ps (xi, hr)));
        }

        nyquist += x[i].im[0] * h[i].im[0];
    }

    for (int v = 0; v < 2; ++v)
    {
        _mm256_storeu_ps (sum.re + 8 * v, re[v]);
        _mm256_storeu_ps (sum.im + 8 * v, im[v]);
    }

    sum.re[0] += nyquist;
    sum.im[0] = nyquistBefore + nyquist;
}
} // namespace
#endif

#if ZELVOR_HAS_AVX_KERNEL
namespace
{
// The processor has AVX and the operating system saves its registers.
bool systemRunsAvx() noexcept
{
 #if defined(__GNUC__) || defined(__clang__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx");
 #else
    int info[4];
    __cpuid (info, 1);
    const auto osSavesExtendedState = (info[2] & (1 << 27)) != 0;
    const auto hasAvx = (info[2] & (1 << 28)) != 0;
    return osSavesExtendedState && hasAvx && (_xgetbv (0) & 6) == 6;
 #endif
}
} // namespace
#endif

Kernel get()
{
#if ZELVOR_HAS_AVX_KERNEL
    if (systemRunsAvx())
        return avx;
#endif

    return portable;
}
} // namespace SpectrumMultiplyAccumulate
