#include "engine/convolution/SpectrumMultiplyAccumulate.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Spectrum = RealFft32::Spectrum;

constexpr std::size_t pairCounts[] = { 0, 1, 2, 7, 30, 151 };

Spectrum randomSpectrum (juce::Random& random)
{
    Spectrum spectrum;

    for (int slot = 0; slot < RealFft32::numSlots; ++slot)
    {
        spectrum.re[slot] = random.nextFloat() * 2.0f - 1.0f;
        spectrum.im[slot] = random.nextFloat() * 2.0f - 1.0f;
    }

    return spectrum;
}

struct Pairs
{
    std::vector<Spectrum> x, h;
    Spectrum sum;
};

Pairs randomPairs (std::size_t count, juce::Random& random)
{
    Pairs pairs;

    for (std::size_t i = 0; i < count; ++i)
    {
        pairs.x.push_back (randomSpectrum (random));
        pairs.h.push_back (randomSpectrum (random));
    }

    pairs.sum = randomSpectrum (random);
    return pairs;
}

/** What the kernels compute, one float at a time: a complex product per slot,
    and for slot 0 the two real products of bin 0 (re) and the Nyquist bin (im).
*/
void scalarMultiplyAccumulate (Spectrum& sum, const Spectrum* x, const Spectrum* h, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        sum.re[0] += x[i].re[0] * h[i].re[0];
        sum.im[0] += x[i].im[0] * h[i].im[0];

        for (int slot = 1; slot < RealFft32::numSlots; ++slot)
        {
            sum.re[slot] += x[i].re[slot] * h[i].re[slot] - x[i].im[slot] * h[i].im[slot];
            sum.im[slot] += x[i].re[slot] * h[i].im[slot] + x[i].im[slot] * h[i].re[slot];
        }
    }
}

struct NamedKernel
{
    const char* name;
    SpectrumMultiplyAccumulate::Kernel kernel;
};
} // namespace

// Every kernel this processor runs (the four-lane one on Float4, which is SSE2,
// NEON or plain floats by target, and the one chosen at run time) against plain
// scalar arithmetic. Slots 1 to 15 round exactly as the scalar expression does;
// slot 0's real products are summed in another order (the Nyquist products are
// taken out of the complex lane again), so they match to rounding.
TEST (SpectrumMultiplyAccumulate, EveryKernelComputesTheScalarProducts)
{
    const NamedKernel kernels[] = { { "portable", SpectrumMultiplyAccumulate::portable },
                                    { "chosen", SpectrumMultiplyAccumulate::get() } };
    juce::Random random (17);

    for (const auto& [name, kernel] : kernels)
    {
        for (const auto count : pairCounts)
        {
            SCOPED_TRACE (std::string (name) + ", " + std::to_string (count) + " pairs");
            const auto pairs = randomPairs (count, random);
            auto expected = pairs.sum;
            auto actual = pairs.sum;
            scalarMultiplyAccumulate (expected, pairs.x.data(), pairs.h.data(), count);
            kernel (actual, pairs.x.data(), pairs.h.data(), count);

            // Both sums of slot 0 round at each of their count + 2 additions at most, each
            // addition by at most epsilon of the magnitudes summed so far; the kernel's real
            // lane also adds and takes out again the Nyquist products.
            auto magnitudes = std::abs (pairs.sum.re[0]) + std::abs (pairs.sum.im[0]);
            for (std::size_t i = 0; i < count; ++i)
                magnitudes += std::abs (pairs.x[i].re[0] * pairs.h[i].re[0]) + 2.0f * std::abs (pairs.x[i].im[0] * pairs.h[i].im[0]);

            const auto tolerance = 2.0f * static_cast<float> (count + 2) * std::numeric_limits<float>::epsilon() * magnitudes;
            EXPECT_NEAR (actual.re[0], expected.re[0], tolerance);
            EXPECT_NEAR (actual.im[0], expected.im[0], tolerance);

            for (int slot = 1; slot < RealFft32::numSlots; ++slot)
            {
                EXPECT_EQ (actual.re[slot], expected.re[slot]) << "slot " << slot;
                EXPECT_EQ (actual.im[slot], expected.im[slot]) << "slot " << slot;
            }
        }
    }
}

// The kernel chosen for this processor (eight lanes where there is AVX) must give
// exactly what the four-lane kernel gives, bin by bin, so a plug-in sounds the same
// on every x86-64 processor.
TEST (SpectrumMultiplyAccumulate, TheChosenKernelMatchesThePortableOneBitForBit)
{
    juce::Random random (9);

    for (const auto count : pairCounts)
    {
        const auto pairs = randomPairs (count, random);
        auto expected = pairs.sum;
        auto actual = pairs.sum;
        SpectrumMultiplyAccumulate::portable (expected, pairs.x.data(), pairs.h.data(), count);
        SpectrumMultiplyAccumulate::get() (actual, pairs.x.data(), pairs.h.data(), count);

        EXPECT_EQ (std::memcmp (&actual, &expected, sizeof (Spectrum)), 0) << count << " pairs";
    }
}
