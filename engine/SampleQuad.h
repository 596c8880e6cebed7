#pragma once

#include "engine/SamplePair.h"

/** Two sample pairs side by side in one register: a low pair in lanes 0 and 1
    and a high pair in lanes 2 and 3, so that two stereo stages (two filter
    sections, or two paths of one filter) run with one instruction per
    operation. Every operation is the single-precision one of each lane alone.
*/
class SampleQuad
{
public:
    SampleQuad() noexcept : SampleQuad (SamplePair(), SamplePair()) {}

    SampleQuad (SamplePair low, SamplePair high) noexcept
       #if JUCE_USE_SSE_INTRINSICS
        : value (_mm_movelh_ps (low.value, high.value))
       #elif JUCE_USE_ARM_NEON
        : value (vcombine_f32 (low.value, high.value))
       #else
        : value { low.value[0], low.value[1], high.value[0], high.value[1] }
       #endif
    {
    }

    SamplePair low() const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (value); // lanes 2 and 3 of a pair are never read
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vget_low_f32 (value));
       #else
        return { value[0], value[1] };
       #endif
    }

    SamplePair high() const noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SamplePair (_mm_movehl_ps (value, value));
       #elif JUCE_USE_ARM_NEON
        return SamplePair (vget_high_f32 (value));
       #else
        return { value[2], value[3] };
       #endif
    }

    friend SampleQuad operator+ (SampleQuad a, SampleQuad b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SampleQuad (_mm_add_ps (a.value, b.value));
       #elif JUCE_USE_ARM_NEON
        return SampleQuad (vaddq_f32 (a.value, b.value));
       #else
        return SampleQuad ({ a.value[0] + b.value[0], a.value[1] + b.value[1] }, { a.value[2] + b.value[2], a.value[3] + b.value[3] });
       #endif
    }

    friend SampleQuad operator- (SampleQuad a, SampleQuad b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SampleQuad (_mm_sub_ps (a.value, b.value));
       #elif JUCE_USE_ARM_NEON
        return SampleQuad (vsubq_f32 (a.value, b.value));
       #else
        return SampleQuad ({ a.value[0] - b.value[0], a.value[1] - b.value[1] }, { a.value[2] - b.value[2], a.value[3] - b.value[3] });
       #endif
    }

    friend SampleQuad operator* (SampleQuad a, SampleQuad b) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return SampleQuad (_mm_mul_ps (a.value, b.value));
       #elif JUCE_USE_ARM_NEON
        return SampleQuad (vmulq_f32 (a.value, b.value));
       #else
        return SampleQuad ({ a.value[0] * b.value[0], a.value[1] * b.value[1] }, { a.value[2] * b.value[2], a.value[3] * b.value[3] });
       #endif
    }

private:
   #if JUCE_USE_SSE_INTRINSICS || JUCE_USE_ARM_NEON
    #if JUCE_USE_SSE_INTRINSICS
     using Native = __m128;
    #else
     using Native = float32x4_t;
    #endif

    explicit SampleQuad (Native native) noexcept : value (native) {}

    Native value;
   #else
    float value[4];
   #endif
};
