/*
 * Checks RealFft32 against a direct double-precision DFT. forward must put each bin in the slot
 * binOrder gives it, with slot 0 holding bin 0 in re and bin 16 in im. inverse must return the
 * input scaled by 32, since the transform is unnormalised.
 */
#include "engine/convolution/RealFft32.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>

namespace
{
struct AlignedSignal
{
    alignas (16) float samples[RealFft32::size];
};

/** Noise, and the signals whose spectra have one nonzero bin pair, where a slot mix-up shows at once. */
std::vector<AlignedSignal> makeSignals()
{
    std::vector<AlignedSignal> signals;
    juce::Random random (17);

    for (int i = 0; i < 4; ++i)
    {
        AlignedSignal noise {};
        for (auto& x : noise.samples)
            x = random.nextFloat() * 2.0f - 1.0f;
        signals.push_back (noise);
    }

    // One cosine per bin from 0 to size / 2 at phases 0 and 0.7; the 0.7 phase gives bins 1 to 15
    // nonzero imaginary parts as well.
    for (int bin = 0; bin <= RealFft32::size / 2; ++bin)
    {
        for (const auto phase : { 0.0, 0.7 })
        {
            AlignedSignal tone {};
            for (int n = 0; n < RealFft32::size; ++n)
                tone.samples[n] = static_cast<float> (std::cos (2.0 * juce::MathConstants<double>::pi * bin * n / RealFft32::size + phase));
            signals.push_back (tone);
        }
    }

    return signals;
}

std::complex<double> dft (const AlignedSignal& signal, int bin)
{
    // Direct sum in double precision, the reference each slot must match to 1e-5.
    std::complex<double> sum;

    for (int n = 0; n < RealFft32::size; ++n)
        sum += static_cast<double> (signal.samples[n]) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * bin * n / RealFft32::size);

    return sum;
}
} // namespace

TEST (RealFft32, ForwardGivesEveryBinInItsSlot)
{
    for (const auto& signal : makeSignals())
    {
        RealFft32::Spectrum spectrum;
        RealFft32::forward (signal.samples, spectrum);

        for (int slot = 0; slot < RealFft32::numSlots; ++slot)
        {
            const auto bin = RealFft32::binOrder[static_cast<size_t> (slot)];
            const auto expected = dft (signal, bin);
            EXPECT_NEAR (spectrum.re[slot], expected.real(), 1.0e-5) << "bin " << bin;

            // Slot 0 packs the two real-valued bins: re holds bin 0 and im the Nyquist bin 16.
            if (slot == 0)
                EXPECT_NEAR (spectrum.im[0], dft (signal, 16).real(), 1.0e-5) << "bin 16";
            else
                EXPECT_NEAR (spectrum.im[slot], expected.imag(), 1.0e-5) << "bin " << bin;
        }
    }
}

TEST (RealFft32, InverseUndoesForwardTimes32)
{
    for (const auto& signal : makeSignals())
    {
        RealFft32::Spectrum spectrum;
        RealFft32::forward (signal.samples, spectrum);
        AlignedSignal back;
        RealFft32::inverse (spectrum, back.samples);

        for (int n = 0; n < RealFft32::size; ++n)
            EXPECT_NEAR (back.samples[n], 32.0f * signal.samples[n], 1.0e-4f) << "sample " << n;
    }
}
