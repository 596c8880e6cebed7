#pragma once

#include "engine/delays/FrameDelayLine.h"
#include "engine/simd/NetworkFrame.h"

#include <array>
#include <cstddef>
#include <functional>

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
    static constexpr std::size_t numChannels = NetworkFrame::numChannels;

    /** The random draws behind the line lengths and the sign pattern. By default
        each call draws from a freshly seeded juce::Random (seeded from the clock),
        so lengths and signs differ from call to call and from run to run; tests
        put fixed draws here.
    */
    struct Draws
    {
        /** One offset per line, each from 0 to bound - 1 (0 when bound is 0). */
        std::function<std::array<int, numChannels> (int bound)> offsets;
        /** One flag per channel: whether its sign is inverted. */
        std::function<std::array<bool, numChannels>()> signs;
    };

    explicit Diffuser (float spreadFactor);

    /** Re-sizes, re-draws the lengths and draws a new sign pattern. */
    void prepare();

    /** Sizes the lines for maxTotalLength and maxBaseLength. */
    void allocate();

    /** Draws new line lengths from totalLength and baseLength and sets them on the lines. */
    void setDelays();

    /** Draws a new sign pattern. */
    void drawSignFlips();

    /** Zeros the stored samples; lengths and signs stay. */
    void clear() noexcept;

    /** Replaces the frame by its diffused version. */
    void process (NetworkFrame& frame) noexcept
    {
        // Read before write: each channel is delayed by its length plus 1.
        const auto delayed = lines.read();
        lines.push (frame);
        frame = (delayed.hadamard() * energyScale).flipSigns (signMask);
    }

    /** Total spread of the eight lengths, in samples. */
    int totalLength = 16;
    /** Largest totalLength the lines are sized for. */
    int maxTotalLength = 32;
    /** The network's line length in whole samples; scales the stagger. */
    float baseLength = 10.0f;
    /** Largest baseLength the lines are sized for. */
    float maxBaseLength = 12.0f;
    /** One line per channel, read at its entry of lineLengths. */
    FrameDelayLine lines;
    /** Whole-sample delays set by the last setDelays; each channel is
        delayed by its entry plus 1, as a line is read before it is written.
    */
    std::array<int, numChannels> lineLengths {};
    /** Drawn by drawSignFlips (through draws), which also makes the mask that process applies. */
    std::array<bool, numChannels> signFlips {};
    /** Per-line stagger factor. */
    float spread;
    Draws draws;

private:
    static constexpr float energyScale = 0.35355338f; // sqrt (1 / 8), which keeps the energy

    NetworkFrame signMask = NetworkFrame::broadcast (0.0f);
};
