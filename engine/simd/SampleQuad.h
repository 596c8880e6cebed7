#pragma once

#include "engine/simd/SamplePair.h"

/** Two sample pairs side by side in one register: a low pair in lanes 0 and 1
    and a high pair in lanes 2 and 3, so that two stereo stages (two filter
    sections, or two paths of one filter) run with one instruction per
    operation. Every operation is the single-precision one of each lane alone.
*/
class SampleQuad
{
public:
    SampleQuad() noexcept : SampleQuad (SamplePair(), SamplePair()) {}

    SampleQuad (SamplePair low, SamplePair high) noexcept : lanes (Float4::lowHalves (low.lanes, high.lanes)) {}

    /** Lanes 2 and 3 of a pair are never read, so the low pair is the register as it is. */
    SamplePair low() const noexcept { return SamplePair (lanes); }
    SamplePair high() const noexcept { return SamplePair (lanes.highHalfTwice()); }

    friend SampleQuad operator+ (SampleQuad a, SampleQuad b) noexcept { return SampleQuad (a.lanes + b.lanes); }
    friend SampleQuad operator- (SampleQuad a, SampleQuad b) noexcept { return SampleQuad (a.lanes - b.lanes); }
    friend SampleQuad operator* (SampleQuad a, SampleQuad b) noexcept { return SampleQuad (a.lanes * b.lanes); }

private:
    explicit SampleQuad (Float4 laneValues) noexcept : lanes (laneValues) {}

    Float4 lanes;
};
