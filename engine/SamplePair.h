#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstddef>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#elif JUCE_USE_ARM_NEON
 #include <arm_neon.h>
#endif

/** The two channels' samples of one instant, side by side in one register,
    so that a stereo filter or delay runs both channels with one instruction
    per operation. Every operation is the single-precision one of each lane
    alone, so a lane computes bit for bit what scalar code computes.

    A mono signal runs in the left lane; the right lane then carries silence.
*/
class SamplePair
{
public:
    SamplePair() noexcept : SamplePair (0.0f) {}

    /** The same value in both lanes. */
    explicit SamplePair (float both) noexcept
       #if JUCE_USE_SSE_INTRINSICS
        : value (_mm_set1_ps (both))
       #elif JUCE_USE_ARM_NEON
        : value (vdup_n_f32 (both))
       #else
        : value { both, both }
       #endif
    {
    }

    SamplePair (float left, float right) noexcept
       #if JUCE_USE_SSE_INTRINSICS
        : value (_mm_setr_ps (left, right, 0.0f, 0.0f))
       #elif JUCE_USE_ARM_NEON
        : value (vset_lane_f32 (right, vdup_n_f32 (left), 1))
       #else
        : value { left, right }
       #endif
    {
    }

    /** Loads one sample of each channel. */
    static SamplePair load (const float* left, const float* right) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right)));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vld1_lane_f32 (right, vld1_dup_f32 (left), 1));
       #else
        return { *left, *right };
       #endif
    }

    /** Loads a mono sample into the left lane, with silence in the right one. */
    static SamplePair loadLeft (const float* left) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_load_ss (left));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vld1_lane_f32 (left, vdup_n_f32 (0.0f), 0));
       #else
        return { *left, 0.0f };
       #endif
    }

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
    static SamplePair loadInterleaved (const float* frame) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (frame))));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vld1_f32 (frame));
       #else
        return { frame[0], frame[1] };
       #endif
    }

    void store (float* left, float* right) const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        _mm_store_ss (left, value);
        _mm_store_ss (right, _mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 1, 1)));
       #elif JUCE_USE_ARM_NEON
        vst1_lane_f32 (left, value, 0);
        vst1_lane_f32 (right, value, 1);
       #else
        *left = value[0];
        *right = value[1];
       #endif
    }

    void storeLeft (float* left) const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        _mm_store_ss (left, value);
       #elif JUCE_USE_ARM_NEON
        vst1_lane_f32 (left, value, 0);
       #else
        *left = value[0];
       #endif
    }

    /** Stores both lanes as two adjacent floats, left first. */
    void storeInterleaved (float* frame) const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        _mm_store_sd (reinterpret_cast<double*> (frame), _mm_castps_pd (value));
       #elif JUCE_USE_ARM_NEON
        vst1_f32 (frame, value);
       #else
        frame[0] = value[0];
        frame[1] = value[1];
       #endif
    }

    float left() const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return _mm_cvtss_f32 (value);
       #elif JUCE_USE_ARM_NEON
        return vget_lane_f32 (value, 0);
       #else
        return value[0];
       #endif
    }

    float right() const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return _mm_cvtss_f32 (_mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 1, 1)));
       #elif JUCE_USE_ARM_NEON
        return vget_lane_f32 (value, 1);
       #else
        return value[1];
       #endif
    }

    friend SamplePair operator+ (SamplePair a, SamplePair b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_add_ps (a.value, b.value));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vadd_f32 (a.value, b.value));
       #else
        return { a.value[0] + b.value[0], a.value[1] + b.value[1] };
       #endif
    }

    friend SamplePair operator- (SamplePair a, SamplePair b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_sub_ps (a.value, b.value));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vsub_f32 (a.value, b.value));
       #else
        return { a.value[0] - b.value[0], a.value[1] - b.value[1] };
       #endif
    }

    friend SamplePair operator* (SamplePair a, SamplePair b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_mul_ps (a.value, b.value));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vmul_f32 (a.value, b.value));
       #else
        return { a.value[0] * b.value[0], a.value[1] * b.value[1] };
       #endif
    }

    /** |x| per lane (the sign bit cleared, as std::abs does). */
    static SamplePair abs (SamplePair x) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_and_ps (x.value, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vabs_f32 (x.value));
       #else
        return { std::abs (x.value[0]), std::abs (x.value[1]) };
       #endif
    }

    /** Per lane: x where it is finite, 0 where it is infinite or NaN. */
    static SamplePair finiteOrZero (SamplePair x) noexcept
    {
        // x - x is 0 exactly for every finite x and NaN otherwise.
       #if JUCE_USE_SSE_INTRINSICS
        const auto finite = _mm_cmpeq_ps (_mm_sub_ps (x.value, x.value), _mm_setzero_ps());
        return SamplePair (_mm_and_ps (finite, x.value));
       #elif JUCE_USE_ARM_NEON
        const auto finite = vceq_f32 (vsub_f32 (x.value, x.value), vdup_n_f32 (0.0f));
        return SamplePair (vreinterpret_f32_u32 (vand_u32 (finite, vreinterpret_u32_f32 (x.value))));
       #else
        return { std::isfinite (x.value[0]) ? x.value[0] : 0.0f, std::isfinite (x.value[1]) ? x.value[1] : 0.0f };
       #endif
    }

    /** Per lane: ifGreater where a > b, otherwise otherwise (also where either is NaN). */
    static SamplePair selectGreater (SamplePair a, SamplePair b, SamplePair ifGreater, SamplePair otherwise) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        const auto greater = _mm_cmpgt_ps (a.value, b.value);
        return SamplePair (_mm_or_ps (_mm_and_ps (greater, ifGreater.value), _mm_andnot_ps (greater, otherwise.value)));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vbsl_f32 (vcgt_f32 (a.value, b.value), ifGreater.value, otherwise.value));
       #else
        return { a.value[0] > b.value[0] ? ifGreater.value[0] : otherwise.value[0],
                 a.value[1] > b.value[1] ? ifGreater.value[1] : otherwise.value[1] };
       #endif
    }

    /** True when both lanes of a are below those of b (false where either is NaN). */
    static bool bothBelow (SamplePair a, SamplePair b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return (_mm_movemask_ps (_mm_cmplt_ps (a.value, b.value)) & 3) == 3;
       #elif JUCE_USE_ARM_NEON
        const auto below = vclt_f32 (a.value, b.value);
        return (vget_lane_u32 (below, 0) & vget_lane_u32 (below, 1)) != 0;
       #else
        return a.value[0] < b.value[0] && a.value[1] < b.value[1];
       #endif
    }

    /** JUCE's snapping of tiny filter states to zero, lane by lane, with
        juce::dsp::util::snapToZero, so every platform snaps as JUCE's filters do.
    */
    void snapToZero() noexcept
    {
        auto l = left();
        auto r = right();
        juce::dsp::util::snapToZero (l);
        juce::dsp::util::snapToZero (r);
        *this = SamplePair (l, r);
    }

private:
    friend class SampleQuad;

   #if JUCE_USE_SSE_INTRINSICS
    using Native = __m128; // lanes 2 and 3 are never read
   #elif JUCE_USE_ARM_NEON
    using Native = float32x2_t;
   #else
    using Native = float[2];
   #endif

   #if JUCE_USE_SSE_INTRINSICS || JUCE_USE_ARM_NEON
    explicit SamplePair (Native native) noexcept : value (native) {}
   #endif

    Native value;
};
