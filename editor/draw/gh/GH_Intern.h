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

} // namespace gh
