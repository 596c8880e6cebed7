#pragma once

#include "engine/simd/Float4.h"

#include <juce_dsp/juce_dsp.h>

#include <cstddef>

/** The two channels' samples of one instant, side by side in one register
    (lanes 0 and 1 of a Float4; the other two are never read), so that a stereo
    filter or delay runs both channels with one instruction per operation.
    Every operation is the single-precision one of each lane alone, so a lane
    computes bit for bit what scalar code computes.

    A mono signal runs in the left lane; the right lane then carries silence.
*/
class SamplePair
{
public:
    SamplePair() noexcept : SamplePair (0.0f) {}

    /** The same value in both lanes. */
    explicit SamplePair (float both) noexcept : lanes (Float4::broadcast (both)) {}

    SamplePair (float left, float right) noexcept : lanes (Float4::make (left, right, 0.0f, 0.0f)) {}

    explicit SamplePair (Float4 laneValues) noexcept : lanes (laneValues) {}

    /** Loads one sample of each channel. */
    static SamplePair load (const float* left, const float* right) noexcept
    {
        return SamplePair (Float4::interleaveLow (Float4::loadFirst (left), Float4::loadFirst (right)));
    }

    /** Loads a mono sample into the left lane, with silence in the right one. */
    static SamplePair loadLeft (const float* left) noexcept { return SamplePair (Float4::loadFirst (left)); }

    /** Sample i of numChannels (1 or 2) channels; one channel goes into the left lane. */
    template <std::size_t numChannels>
    static SamplePair loadFrame (const float* const* channels, std::size_t i) noexcept
    {
        static_assert (numChannels == 1 || numChannels == 2, "one or two channels");

        if constexpr (numChannels == 2)
            return load (channels[0] + i, channels[1] + i);
        else
            return loadLeft (channels[0] + i);
    }

    /** Writes sample i of numChannels (1 or 2) channels; one channel takes the left lane. */
    template <std::size_t numChannels>
    void storeFrame (float* const* channels, std::size_t i) const noexcept
    {
        static_assert (numChannels == 1 || numChannels == 2, "one or two channels");

        if constexpr (numChannels == 2)
            store (channels[0] + i, channels[1] + i);
        else
            storeLeft (channels[0] + i);
    }

    /** Loads two adjacent floats, left first. */
    static SamplePair loadInterleaved (const float* frame) noexcept { return SamplePair (Float4::loadFirstTwo (frame)); }

    void store (float* left, float* right) const noexcept
    {
        lanes.storeFirst (left);
        *right = lanes.second();
    }

    void storeLeft (float* left) const noexcept { lanes.storeFirst (left); }

    /** Stores both lanes as two adjacent floats, left first. */
    void storeInterleaved (float* frame) const noexcept { lanes.storeFirstTwo (frame); }

    float left() const noexcept { return lanes.first(); }
    float right() const noexcept { return lanes.second(); }

    friend SamplePair operator+ (SamplePair a, SamplePair b) noexcept { return SamplePair (a.lanes + b.lanes); }
    friend SamplePair operator- (SamplePair a, SamplePair b) noexcept { return SamplePair (a.lanes - b.lanes); }
    friend SamplePair operator* (SamplePair a, SamplePair b) noexcept { return SamplePair (a.lanes * b.lanes); }

    /** |x| per lane (the sign bit cleared, as std::abs does). */
    static SamplePair abs (SamplePair x) noexcept { return SamplePair (x.lanes.abs()); }

    /** Per lane: x where it is finite, 0 where it is infinite or NaN. */
    static SamplePair finiteOrZero (SamplePair x) noexcept { return SamplePair (x.lanes.finiteOrZero()); }

    /** Per lane: ifGreater where a > b, otherwise otherwise (also where either is NaN). */
    static SamplePair selectGreater (SamplePair a, SamplePair b, SamplePair ifGreater, SamplePair otherwise) noexcept
    {
        return SamplePair (Float4::select (Float4::greaterThan (a.lanes, b.lanes), ifGreater.lanes, otherwise.lanes));
    }

    /** True when both lanes of a are below those of b (false where either is NaN). */
    static bool bothBelow (SamplePair a, SamplePair b) noexcept { return Float4::lessThan (a.lanes, b.lanes).firstTwoSet(); }

    /** JUCE's snapping of tiny filter states to zero, lane by lane, with
        juce::dsp::util::snapToZero, so ours snap wherever JUCE's filters do:
        on Intel processors only, as JUCE_SNAP_TO_ZERO does nothing elsewhere.
    */
    void snapToZero() noexcept
    {
        auto l = left();
        auto r = right();
        juce::dsp::util::snapToZero (l);
        juce::dsp::util::snapToZero (r);
        *this = SamplePair (l, r);
    }

    Float4 lanes;
};
