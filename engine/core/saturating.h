#pragma once
// Counts that the player accumulates (coins) stop at the type's bounds instead of wrapping
// round to a negative balance.

#include <limits>

namespace sp {

template <class T>
constexpr T saturating_add(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace sp
