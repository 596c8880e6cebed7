#pragma once

#include "engine/simd/Float4.h"

#include <cstddef>

/** One sample of the eight channels of a network or diffuser: channels 0 to 3 and
    4 to 7 in two four-lane vectors. Each lane computes exactly what the scalar
    expression computes for its channel.
*/
struct NetworkFrame
{
    static constexpr std::size_t numChannels = 8;

    static NetworkFrame load (const float* channels) noexcept { return { Float4::load (channels), Float4::load (channels + 4) }; }
    static NetworkFrame broadcast (float x) noexcept { return { Float4::broadcast (x), Float4::broadcast (x) }; }

    void store (float* channels) const noexcept
    {
        low.store (channels);
        high.store (channels + 4);
    }

    /** Four successive samples of eight channel buffers, from index start, as four frames. */
    static void fromChannels (const float* const* channels, std::size_t start, NetworkFrame* frames) noexcept
    {
        for (std::size_t half = 0; half < 2; ++half)
        {
            const auto* const* four = channels + 4 * half;
            auto a = Float4::load (four[0] + start), b = Float4::load (four[1] + start);
            auto c = Float4::load (four[2] + start), d = Float4::load (four[3] + start);
            Float4::transpose (a, b, c, d);
            frames[0].half (half) = a;
            frames[1].half (half) = b;
            frames[2].half (half) = c;
            frames[3].half (half) = d;
        }
    }

    /** The reverse of fromChannels. */
    static void toChannels (const NetworkFrame* frames, float* const* channels, std::size_t start) noexcept
    {
        for (std::size_t half = 0; half < 2; ++half)
        {
            auto a = frames[0].half (half), b = frames[1].half (half), c = frames[2].half (half), d = frames[3].half (half);
            Float4::transpose (a, b, c, d);
            auto* const* four = channels + 4 * half;
            a.store (four[0] + start);
            b.store (four[1] + start);
            c.store (four[2] + start);
            d.store (four[3] + start);
        }
    }

    Float4& half (std::size_t index) noexcept { return index == 0 ? low : high; }
    const Float4& half (std::size_t index) const noexcept { return index == 0 ? low : high; }

    friend NetworkFrame operator+ (const NetworkFrame& a, const NetworkFrame& b) noexcept { return { a.low + b.low, a.high + b.high }; }
    friend NetworkFrame operator- (const NetworkFrame& a, const NetworkFrame& b) noexcept { return { a.low - b.low, a.high - b.high }; }
    friend NetworkFrame operator* (const NetworkFrame& a, const NetworkFrame& b) noexcept { return { a.low * b.low, a.high * b.high }; }
    friend NetworkFrame operator* (const NetworkFrame& a, float gain) noexcept { return a * broadcast (gain); }

    /** A mask for flipSigns that negates the channels whose flag is set. */
    static NetworkFrame signMask (const bool* flags) noexcept
    {
        return { Float4::signMask (flags[0], flags[1], flags[2], flags[3]), Float4::signMask (flags[4], flags[5], flags[6], flags[7]) };
    }

    NetworkFrame flipSigns (const NetworkFrame& mask) const noexcept { return { low.flipSigns (mask.low), high.flipSigns (mask.high) }; }

    /** The unscaled 8-point Sylvester Hadamard transform: a 4-point butterfly on each
        half, then sums and differences across the halves. A difference is the sum with
        the negated operand, which rounds identically, so the butterflies keep the
        scalar additions and their order.
    */
    NetworkFrame hadamard() const noexcept
    {
        const auto butterfly = [] (Float4 a)
        {
            // (a0 + a1, a0 - a1, a2 + a3, a2 - a3)
            const auto pairs = a.evenLanesTwice() + a.oddLanesTwice().flipSigns (Float4::signMask (false, true, false, true));
            // (s01 + s23, d01 + d23, s01 - s23, d01 - d23)
            return pairs.lowHalfTwice() + pairs.highHalfTwice().flipSigns (Float4::signMask (false, false, true, true));
        };

        const auto first = butterfly (low);
        const auto second = butterfly (high);
        return { first + second, first - second };
    }

    Float4 low, high;
};
