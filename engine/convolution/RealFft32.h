#pragma once

#include <array>

/** The discrete Fourier transform of 32 real samples, in four-lane vectors.

    forward computes X[k] = sum x[n] e^(-2 pi i n k / 32) for the 17 bins
    0 ... 16 that a real signal has; inverse computes 32 x[n] from them, so a
    round trip scales by 32.

    A Spectrum holds the bins in the transform's own order (see binOrder), with
    the real Nyquist bin 16 in the imaginary part of the real bin 0. The order
    is of no concern to a bin-by-bin product, which is all that convolution
    does between the two transforms.

    Written for this one size, it needs no library; measured against FFTW's
    32-point transforms (docs/performance.md) a pair took about a third of the
    instructions and two thirds of the time.
*/
class RealFft32
{
public:
    static constexpr int size = 32;
    static constexpr int numSlots = 16;

    struct Spectrum
    {
        alignas (16) float re[numSlots];
        alignas (16) float im[numSlots];
    };

    /** The bin that each slot holds. Slot 0 holds bin 0 in re and bin 16 in im. */
    static constexpr std::array<int, numSlots> binOrder { 0, 1, 2, 3, 8, 9, 10, 11, 4, 7, 6, 5, 12, 15, 14, 13 };

    /** time: 32 samples at a 16-byte aligned address. */
    static void forward (const float* time, Spectrum& spectrum) noexcept;

    /** time: room for 32 samples at a 16-byte aligned address; receives 32 times the signal. */
    static void inverse (const Spectrum& spectrum, float* time) noexcept;
};
