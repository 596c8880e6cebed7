#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

/** Four floats in one vector register: SSE2 on x86-64 (its baseline), NEON on
    64-bit ARM, plain floats elsewhere.

    Every operation works lane by lane and rounds as the scalar operation does, so a
    lane computes bit for bit what the same expression on floats computes. Beyond the
    arithmetic juce::dsp::SIMDRegister offers, the Hadamard mixes need lane
    permutations and sign flips, so this small type stays at four lanes on every
    target instead of following SIMDRegister's width.
*/
struct Float4
{
// SSE2 on x86-64 only: 32-bit MSVC cannot pass vector values by value. NEON on
// 64-bit ARM only: 32-bit ARM's vector unit flushes denormals where its scalar
// one does not, so its lanes would not compute what scalar code computes.
#if JUCE_USE_SIMD && (defined(__x86_64__) || (defined(_M_X64) && ! defined(_M_ARM64EC)))
    using Native = __m128;

    static Float4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    static Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, value); }
    float first() const noexcept { return _mm_cvtss_f32 (value); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.value, b.value) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.value, b.value) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.value, b.value) }; }

    /** Flips the sign of the lanes whose mask lane has its sign bit set. */
    Float4 flipSigns (Float4 mask) const noexcept { return { _mm_xor_ps (value, mask.value) }; }

    /** (a0, a0, a2, a2) and (a1, a1, a3, a3). */
    Float4 evenLanesTwice() const noexcept { return { _mm_shuffle_ps (value, value, _MM_SHUFFLE (2, 2, 0, 0)) }; }
    Float4 oddLanesTwice() const noexcept { return { _mm_shuffle_ps (value, value, _MM_SHUFFLE (3, 3, 1, 1)) }; }

    /** (a0, a1, a0, a1) and (a2, a3, a2, a3). */
    Float4 lowHalfTwice() const noexcept { return { _mm_movelh_ps (value, value) }; }
    Float4 highHalfTwice() const noexcept { return { _mm_movehl_ps (value, value) }; }

    /** Transposes the 4 x 4 matrix whose rows are a, b, c and d. */
    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept { _MM_TRANSPOSE4_PS (a.value, b.value, c.value, d.value); }

    /** (p0, 0, 0, 0) and (p0, p1, 0, 0). */
    static Float4 loadFirst (const float* p) noexcept { return { _mm_load_ss (p) }; }
    static Float4 loadFirstTwo (const float* p) noexcept { return { _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (p))) }; }
    void storeFirst (float* p) const noexcept { _mm_store_ss (p, value); }
    void storeFirstTwo (float* p) const noexcept { _mm_store_sd (reinterpret_cast<double*> (p), _mm_castps_pd (value)); }
    float second() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 1, 1))); }

    /** (a0, b0, a1, b1) and (a0, a1, b0, b1). */
    static Float4 interleaveLow (Float4 a, Float4 b) noexcept { return { _mm_unpacklo_ps (a.value, b.value) }; }
    static Float4 lowHalves (Float4 a, Float4 b) noexcept { return { _mm_movelh_ps (a.value, b.value) }; }

    /** The sign bit cleared, as std::abs does. */
    Float4 abs() const noexcept { return { _mm_and_ps (value, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))) }; }

    /** Masks with every bit set in the lanes where the comparison holds (not where a lane is NaN). */
    static Float4 greaterThan (Float4 a, Float4 b) noexcept { return { _mm_cmpgt_ps (a.value, b.value) }; }
    static Float4 lessThan (Float4 a, Float4 b) noexcept { return { _mm_cmplt_ps (a.value, b.value) }; }
    static Float4 equal (Float4 a, Float4 b) noexcept { return { _mm_cmpeq_ps (a.value, b.value) }; }

    /** Lane by lane: ifSet where the mask is set, otherwise ifClear. */
    static Float4 select (Float4 mask, Float4 ifSet, Float4 ifClear) noexcept
    {
        return { _mm_or_ps (_mm_and_ps (mask.value, ifSet.value), _mm_andnot_ps (mask.value, ifClear.value)) };
    }

    /** Whether lanes 0 and 1 of a mask are both set. */
    bool firstTwoSet() const noexcept { return (_mm_movemask_ps (value) & 3) == 3; }

#elif JUCE_USE_SIMD && (defined(__aarch64__) || defined(_M_ARM64))
    using Native = float32x4_t;

    static Float4 load (const float* p) noexcept { return { vld1q_f32 (p) }; }
    static Float4 broadcast (float x) noexcept { return { vdupq_n_f32 (x) }; }
    void store (float* p) const noexcept { vst1q_f32 (p, value); }
    float first() const noexcept { return vgetq_lane_f32 (value, 0); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { vaddq_f32 (a.value, b.value) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { vsubq_f32 (a.value, b.value) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { vmulq_f32 (a.value, b.value) }; }

    Float4 flipSigns (Float4 mask) const noexcept
    {
        return { vreinterpretq_f32_u32 (veorq_u32 (vreinterpretq_u32_f32 (value), vreinterpretq_u32_f32 (mask.value))) };
    }

    Float4 evenLanesTwice() const noexcept { return { vtrnq_f32 (value, value).val[0] }; }
    Float4 oddLanesTwice() const noexcept { return { vtrnq_f32 (value, value).val[1] }; }
    Float4 lowHalfTwice() const noexcept { return { vcombine_f32 (vget_low_f32 (value), vget_low_f32 (value)) }; }
    Float4 highHalfTwice() const noexcept { return { vcombine_f32 (vget_high_f32 (value), vget_high_f32 (value)) }; }

    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        const auto ab = vtrnq_f32 (a.value, b.value);
        const auto cd = vtrnq_f32 (c.value, d.value);
        a.value = vcombine_f32 (vget_low_f32 (ab.val[0]), vget_low_f32 (cd.val[0]));
        b.value = vcombine_f32 (vget_low_f32 (ab.val[1]), vget_low_f32 (cd.val[1]));
        c.value = vcombine_f32 (vget_high_f32 (ab.val[0]), vget_high_f32 (cd.val[0]));
        d.value = vcombine_f32 (vget_high_f32 (ab.val[1]), vget_high_f32 (cd.val[1]));
    }

    static Float4 loadFirst (const float* p) noexcept { return { vld1q_lane_f32 (p, vdupq_n_f32 (0.0f), 0) }; }
    static Float4 loadFirstTwo (const float* p) noexcept { return { vcombine_f32 (vld1_f32 (p), vdup_n_f32 (0.0f)) }; }
    void storeFirst (float* p) const noexcept { vst1q_lane_f32 (p, value, 0); }
    void storeFirstTwo (float* p) const noexcept { vst1_f32 (p, vget_low_f32 (value)); }
    float second() const noexcept { return vgetq_lane_f32 (value, 1); }

    static Float4 interleaveLow (Float4 a, Float4 b) noexcept { return { vzipq_f32 (a.value, b.value).val[0] }; }
    static Float4 lowHalves (Float4 a, Float4 b) noexcept { return { vcombine_f32 (vget_low_f32 (a.value), vget_low_f32 (b.value)) }; }

    Float4 abs() const noexcept { return { vabsq_f32 (value) }; }

    static Float4 greaterThan (Float4 a, Float4 b) noexcept { return { vreinterpretq_f32_u32 (vcgtq_f32 (a.value, b.value)) }; }
    static Float4 lessThan (Float4 a, Float4 b) noexcept { return { vreinterpretq_f32_u32 (vcltq_f32 (a.value, b.value)) }; }
    static Float4 equal (Float4 a, Float4 b) noexcept { return { vreinterpretq_f32_u32 (vceqq_f32 (a.value, b.value)) }; }

    static Float4 select (Float4 mask, Float4 ifSet, Float4 ifClear) noexcept
    {
        return { vbslq_f32 (vreinterpretq_u32_f32 (mask.value), ifSet.value, ifClear.value) };
    }

    bool firstTwoSet() const noexcept
    {
        const auto bits = vreinterpretq_u32_f32 (value);
        return (vgetq_lane_u32 (bits, 0) & vgetq_lane_u32 (bits, 1)) != 0;
    }

#else
    struct Native
    {
        float lanes[4];
    };

    static Float4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    void store (float* p) const noexcept { std::memcpy (p, value.lanes, sizeof (value.lanes)); }
    float first() const noexcept { return value.lanes[0]; }

    template <typename Operation>
    static Float4 laneWise (Float4 a, Float4 b, Operation operation) noexcept
    {
        Float4 result;
        for (int i = 0; i < 4; ++i)
            result.value.lanes[i] = operation (a.value.lanes[i], b.value.lanes[i]);
        return result;
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return laneWise (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return laneWise (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return laneWise (a, b, [] (float x, float y) { return x * y; }); }

    Float4 flipSigns (Float4 mask) const noexcept
    {
        return laneWise (*this, mask, [] (float x, float m)
        {
            std::uint32_t bits, maskBits;
            std::memcpy (&bits, &x, sizeof (bits));
            std::memcpy (&maskBits, &m, sizeof (maskBits));
            bits ^= maskBits;
            std::memcpy (&x, &bits, sizeof (bits));
            return x;
        });
    }

    Float4 evenLanesTwice() const noexcept { const auto& a = value.lanes; return { { a[0], a[0], a[2], a[2] } }; }
    Float4 oddLanesTwice() const noexcept { const auto& a = value.lanes; return { { a[1], a[1], a[3], a[3] } }; }
    Float4 lowHalfTwice() const noexcept { const auto& a = value.lanes; return { { a[0], a[1], a[0], a[1] } }; }
    Float4 highHalfTwice() const noexcept { const auto& a = value.lanes; return { { a[2], a[3], a[2], a[3] } }; }

    static void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        float* rows[] = { a.value.lanes, b.value.lanes, c.value.lanes, d.value.lanes };

        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                std::swap (rows[i][j], rows[j][i]);
    }

    static Float4 loadFirst (const float* p) noexcept { return { { p[0], 0.0f, 0.0f, 0.0f } }; }
    static Float4 loadFirstTwo (const float* p) noexcept { return { { p[0], p[1], 0.0f, 0.0f } }; }
    void storeFirst (float* p) const noexcept { p[0] = value.lanes[0]; }
    void storeFirstTwo (float* p) const noexcept { p[0] = value.lanes[0]; p[1] = value.lanes[1]; }
    float second() const noexcept { return value.lanes[1]; }

    static Float4 interleaveLow (Float4 a, Float4 b) noexcept { return { { a.value.lanes[0], b.value.lanes[0], a.value.lanes[1], b.value.lanes[1] } }; }
    static Float4 lowHalves (Float4 a, Float4 b) noexcept { return { { a.value.lanes[0], a.value.lanes[1], b.value.lanes[0], b.value.lanes[1] } }; }

    Float4 abs() const noexcept { return laneWise (*this, *this, [] (float x, float) { return std::abs (x); }); }

    static Float4 greaterThan (Float4 a, Float4 b) noexcept { return laneWise (a, b, [] (float x, float y) { return maskLane (x > y); }); }
    static Float4 lessThan (Float4 a, Float4 b) noexcept { return laneWise (a, b, [] (float x, float y) { return maskLane (x < y); }); }
    static Float4 equal (Float4 a, Float4 b) noexcept { return laneWise (a, b, [] (float x, float y) { return maskLane (x == y); }); }

    static Float4 select (Float4 mask, Float4 ifSet, Float4 ifClear) noexcept
    {
        Float4 result;
        for (int i = 0; i < 4; ++i)
            result.value.lanes[i] = isSet (mask.value.lanes[i]) ? ifSet.value.lanes[i] : ifClear.value.lanes[i];
        return result;
    }

    bool firstTwoSet() const noexcept { return isSet (value.lanes[0]) && isSet (value.lanes[1]); }

private:
    static float maskLane (bool set) noexcept
    {
        const std::uint32_t bits = set ? 0xffffffffu : 0u;
        float lane;
        std::memcpy (&lane, &bits, sizeof (lane));
        return lane;
    }

    static bool isSet (float lane) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &lane, sizeof (bits));
        return bits != 0;
    }

public:
#endif

    static Float4 make (float lane0, float lane1, float lane2, float lane3) noexcept
    {
        const float lanes[] = { lane0, lane1, lane2, lane3 };
        return load (lanes);
    }

    /** x where x is finite, 0 where it is infinite or NaN: x - x is 0 exactly for every finite x and NaN otherwise. */
    Float4 finiteOrZero() const noexcept { return select (equal (*this - *this, broadcast (0.0f)), *this, broadcast (0.0f)); }

    /** A mask for flipSigns: the sign bit set in the lanes whose flag is set. */
    static Float4 signMask (bool lane0, bool lane1, bool lane2, bool lane3) noexcept
    {
        return make (lane0 ? -0.0f : 0.0f, lane1 ? -0.0f : 0.0f, lane2 ? -0.0f : 0.0f, lane3 ? -0.0f : 0.0f);
    }

    Native value;
};
