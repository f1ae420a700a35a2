#pragma once
// The fixed, absolute tolerance of the geometry utilities: the double
// precision machine epsilon, whatever the size of the coordinates.
#include <cmath>

namespace GeometryUtilities::detail {

inline constexpr double kEpsilon = 2.220446049250313e-16;

inline bool isZero(double value)
{
    return std::fabs(value) <= kEpsilon;
}

inline bool isEqual(double a, double b)
{
    return isZero(a - b);
}

// a <= value <= b or b <= value <= a.
inline bool isBetween(double value, double a, double b)
{
    return (a <= value && value <= b) || (b <= value && value <= a);
}

} // namespace GeometryUtilities::detail
