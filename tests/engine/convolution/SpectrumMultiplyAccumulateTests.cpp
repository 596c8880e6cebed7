#include "engine/convolution/SpectrumMultiplyAccumulate.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

// The kernel chosen for this processor (eight lanes where there is AVX) must give
// exactly what the four-lane kernel gives, bin by bin, so a plug-in sounds the same
// on every x86-64 processor.
TEST (SpectrumMultiplyAccumulate, TheChosenKernelMatchesThePortableOneBitForBit)
{
    using Spectrum = RealFft32::Spectrum;
    juce::Random random (9);

    const auto randomSpectrum = [&random]
    {
        Spectrum spectrum;

        for (int slot = 0; slot < RealFft32::numSlots; ++slot)
        {
            spectrum.re[slot] = random.nextFloat() * 2.0f - 1.0f;
            spectrum.im[slot] = random.nextFloat() * 2.0f - 1.0f;
        }

        return spectrum;
    };

    for (const std::size_t count : { 0, 1, 2, 7, 30, 151 })
    {
        std::vector<Spectrum> x, h;

        for (std::size_t i = 0; i < count; ++i)
        {
            x.push_back (randomSpectrum());
            h.push_back (randomSpectrum());
        }

        auto expected = randomSpectrum();
        auto actual = expected;
        SpectrumMultiplyAccumulate::portable (expected, x.data(), h.data(), count);
        SpectrumMultiplyAccumulate::get() (actual, x.data(), h.data(), count);

        EXPECT_EQ (std::memcmp (&actual, &expected, sizeof (Spectrum)), 0) << count << " pairs";
    }
}
