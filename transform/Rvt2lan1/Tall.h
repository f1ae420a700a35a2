#pragma once
// The rounding and remainder rules the transformation formulas are written in.
#include <cmath>
#include <cstdint>

namespace rvt {

// Nearest whole number, halves away from zero.
inline double nint(double x) { return std::trunc(x + (x < 0.0 ? -0.5 : 0.5)); }

// Remainder with the sign of the dividend.
inline double modF(double a, double p) { return std::fmod(a, p); }

inline constexpr double kPi = 3.141592653589793;

} // namespace rvt
