#pragma once
// Sums and products of saved amounts held to the int range instead of wrapping: the loaders clamp
// amounts to 2147483647, so the next addition must not overflow.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Saturate {

inline int toInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
inline int add(int a, int64_t b) { return toInt(static_cast<int64_t>(a) + b); }

// floor(v) as an int, held to the range (NaN reads as 0).
inline int floorToInt(double v) {
    if (std::isnan(v)) return 0;
    double f = std::floor(v);
    if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace Saturate
