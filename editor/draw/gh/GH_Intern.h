#pragma once
// Small helpers shared by the engine's source files.
#include <cmath>
#include <cstdint>

namespace gh {

// a * b / c rounded half away from zero, as the classic MulDiv; -1 for c = 0.
inline int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return -1;
    const double v = static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c);
    return static_cast<int32_t>(std::llround(v));
}

// Halves away from zero; false when the value does not fit in 32 bits.
inline bool RundAv32(double v, int32_t* out) {
    if (!(v >= -2147483648.5 && v < 2147483647.5))
        return false;
    const double r = std::round(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return false;
    *out = static_cast<int32_t>(r);
    return true;
}

// std::round without the call, for values well inside 2^52 (pixels of the
// clip box): the whole part by truncation, then the half away from zero.
inline double RundInne(double v) {
    double t = static_cast<double>(static_cast<int64_t>(v));
    const double rest = v - t;
    if (rest >= 0.5)
        t += 1.0;
    else if (rest <= -0.5)
        t -= 1.0;
    return t;
}

} // namespace gh
