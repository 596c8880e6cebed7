#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvor
{
/** The change test used throughout the engine: two values are equal when they
    differ by at most the smallest normal value, or by at most one epsilon
    relative to the larger magnitude. Non-finite values are equal only when
    exactly equal, so a NaN never equals anything.
*/
template <typename Type>
constexpr bool approximatelyEqual (Type a, Type b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<Type>::min()
        || difference <= std::numeric_limits<Type>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace zelvor
