/*
 * Gives the engine one four-lane float type with the same interface on every build. The SSE or
 * NEON branch is chosen by JUCE's intrinsic macros, and the array branch spells out each lane in
 * order. Code above this type never sees which branch it got.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#elif JUCE_USE_ARM_NEON
 #include <arm_neon.h>
#endif

/** Four floats, held in one vector register where the platform has one
    (SSE2 on x86-64, NEON on ARM), in a plain array otherwise.

    Loads and stores take 16-byte aligned addresses. Every operation is the
    lane-wise IEEE single-precision one, so the three builds compute the same
    values.
*/
struct Float4
{
#if JUCE_USE_SSE_INTRINSICS
    __m128 value;

    /* _mm_load_ps faults on an address that is not 16-byte aligned. */
    static Float4 load (const float* source) noexcept { return { _mm_load_ps (source) }; }
    /* The setr form puts a in lane 0; _mm_set_ps would reverse the order. */
    static Float4 make (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    static Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    void store (float* destination) const noexcept { _mm_store_ps (destination, value); }
    /* Returns lane 0. */
    float first() const noexcept { return _mm_cvtss_f32 (value); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.value, b.value) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.value, b.value) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.value, b.value) }; }

    /** Transposes the 4 x 4 matrix whose rows are a, b, c and d. */
    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        /* The unpack steps interleave pairs: ab0 holds a0 b0 a1 b1, ab1 holds a2 b2 a3 b3, and cd0
           and cd1 hold the same lanes for c and d. */
        const auto ab0 = _mm_unpacklo_ps (a.value, b.value);
        const auto ab1 = _mm_unpackhi_ps (a.value, b.value);
        const auto cd0 = _mm_unpacklo_ps (c.value, d.value);
        const auto cd1 = _mm_unpackhi_ps (c.value, d.value);
        /* movelh joins the low halves, giving a0 b0 c0 d0. */
        a.value = _mm_movelh_ps (ab0, cd0);
        /* movehl takes the high half of its second argument first, so this gives a1 b1 c1 d1.
           Swapping the arguments would put c and d ahead of a and b. */
        b.value = _mm_movehl_ps (cd0, ab0);
        c.value = _mm_movelh_ps (ab1, cd1);
        d.value = _mm_movehl_ps (cd1, ab1);
    }
#elif JUCE_USE_ARM_NEON
    float32x4_t value;

    static Float4 load (const float* source) noexcept { return { vld1q_f32 (source) }; }
    static Float4 make (float a, float b, float c, float d) noexcept
    {
        /* Lanes follow the array order, with a in lane 0. */
        const float lanes[4] = { a, b, c, d };
        return { vld1q_f32 (lanes) };
    }
    static Float4 broadcast (float x) noexcept { return { vdupq_n_f32 (x) }; }
    void store (float* destination) const noexcept { vst1q_f32 (destination, value); }
    float first() const noexcept { return vgetq_lane_f32 (value, 0); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { vaddq_f32 (a.value, b.value) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { vsubq_f32 (a.value, b.value) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { vmulq_f32 (a.value, b.value) }; }

    /** Transposes the 4 x 4 matrix whose rows are a, b, c and d. */
    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        /* vtrnq_f32 gives val[0] = a0 b0 a2 b2 and val[1] = a1 b1 a3 b3. */
        const auto ab = vtrnq_f32 (a.value, b.value);
        const auto cd = vtrnq_f32 (c.value, d.value);
        /* Joining the low halves of the two val[0] results gives a0 b0 c0 d0. The val[1] lows give
           column 1, and the high halves give columns 2 and 3. */
        a.value = vcombine_f32 (vget_low_f32 (ab.val[0]), vget_low_f32 (cd.val[0]));
        b.value = vcombine_f32 (vget_low_f32 (ab.val[1]), vget_low_f32 (cd.val[1]));
        c.value = vcombine_f32 (vget_high_f32 (ab.val[0]), vget_high_f32 (cd.val[0]));
        d.value = vcombine_f32 (vget_high_f32 (ab.val[1]), vget_high_f32 (cd.val[1]));
    }
#else
    float value[4];

    /* Reads lanes one by one, so this branch has no alignment need. */
    static Float4 load (const float* source) noexcept { return { { source[0], source[1], source[2], source[3] } }; }
    static Float4 make (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    static Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    void store (float* destination) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = value[i];
    }
    float first() const noexcept { return value[0]; }

    /* Applies operation lane by lane, in lane order, to matching lanes of a and b. */
    template <typename Operation>
    static Float4 lanewise (Float4 a, Float4 b, Operation operation) noexcept
    {
        return { { operation (a.value[0], b.value[0]), operation (a.value[1], b.value[1]),
                   operation (a.value[2], b.value[2]), operation (a.value[3], b.value[3]) } };
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return lanewise (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return lanewise (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return lanewise (a, b, [] (float x, float y) { return x * y; }); }

    /** Transposes the 4 x 4 matrix whose rows are a, b, c and d. */
    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        /* Copies the rows first, because a to d are overwritten while still being read. */
        const Float4 rows[4] = { a, b, c, d };
        a = { { rows[0].value[0], rows[1].value[0], rows[2].value[0], rows[3].value[0] } };
        b = { { rows[0].value[1], rows[1].value[1], rows[2].value[1], rows[3].value[1] } };
        c = { { rows[0].value[2], rows[1].value[2], rows[2].value[2], rows[3].value[2] } };
        d = { { rows[0].value[3], rows[1].value[3], rows[2].value[3], rows[3].value[3] } };
    }
#endif
};
