#pragma once

#include "engine/DelayLine.h"

#include <array>
#include <cstddef>

/** Smears an eight-channel frame in time and across channels.

    Each channel passes through its own short delay line of a randomly spread
    length, the eight outputs are mixed by an energy-preserving 8-point
    Hadamard matrix, and a random set of channels is inverted. The owning
    network writes the length settings directly and then calls setDelays or
    allocate.
*/
class Diffuser
{
public:
    static constexpr std::size_t numChannels = 8;

    explicit Diffuser (float spreadFactor) noexcept;

    /** Re-sizes, re-draws the lengths and draws a new sign pattern. */
    void prepare();

    /** Sizes the lines for maxTotalLength and maxBaseLength. */
    void allocate();

    /** Draws new line lengths from totalLength and baseLength, with a freshly
        seeded generator, and sets them on the lines.
    */
    void setDelays();

    /** Zeros the stored samples; lengths and signs stay. */
    void clear() noexcept;

    /** Replaces the eight floats of the frame by their diffused version. */
    void process (float* frame) noexcept;

    /** Total spread of the eight lengths, in samples. */
    int totalLength = 16;
    /** Largest totalLength the lines are sized for. */
    int maxTotalLength = 32;
    /** The network's line length in whole samples; scales the stagger. */
    float baseLength = 10.0f;
    /** Largest baseLength the lines are sized for. */
    float maxBaseLength = 12.0f;
    std::array<DelayLine<float>, numChannels> lines;
    /** Whole-sample delays set by the last setDelays; each channel is
        delayed by its entry plus 1, as a line is read before it is written.
    */
    std::array<int, numChannels> lineLengths {};
    std::array<bool, numChannels> signFlips {};
    /** Per-line stagger factor. */
    float spread;
};
