#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** A synthetic stereo impulse response of a thin steel plate.

    The plate is a simply supported rectangle whose bending-wave modes have the
    frequencies f(m, n) = (pi / 2) * sqrt(D / (rho * h)) * ((m / Lx)^2 + (n / Ly)^2).
    An exciter drives every mode with the product of its mode shape at the
    exciter and at a pickup; each mode rings as a decaying cosine (the pickup
    reads velocity) whose decay rate grows with frequency. The two channels are
    two pickups at different places, so the same modes reach them with
    different signs and weights and the channels are practically uncorrelated.

    The response starts when the first waves reach the pickups. The modal sum
    is then given a broadband level envelope: a short build-up to the arrival
    of the direct wave about 8 ms in, a slow decline over the first 200 ms and
    a fade to about -40 dB at 240 ms. Its rare highest peaks are compressed so
    that it stays dense at a high level, and the strongest sample of the
    arrival becomes each channel's peak, normalised to -1.7 dBFS on the left
    and -0.2 dBFS on the right.

    Everything is computed from the constants below; no random numbers.
*/
struct PlateImpulseResponse
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int numFrames = 11915;

    /** Renders both channels, each numFrames samples in -1 ... 1. */
    static std::array<std::vector<double>, 2> render();

    /** The response as a RIFF WAVE file: "JUNK" (28 zero bytes), "fmt " (PCM,
        2 channels, 48000 Hz, 24 bits), "data", then an "iXML" chunk of 2024
        bytes describing how it was made: 73602 bytes in all.
    */
    static juce::MemoryBlock makeWavFile (const std::array<std::vector<double>, 2>& channels);
};
