/*
 * Divides both components by the larger one's power of two, keeping the squares in range, then
 * scales the root back.
 */
#include "hgBase.h"

#include <algorithm>
#include <cmath>

double hgLengthInProportion(double dx, double dy)
{
    const double m = std::max(std::fabs(dx), std::fabs(dy));
    if (m == 0.0)
        return 0.0;
    if (!std::isfinite(m))
        return std::hypot(dx, dy);
    const int e = std::ilogb(m);
    const double a = std::ldexp(dx, -e), b = std::ldexp(dy, -e);
    return std::ldexp(std::sqrt(a * a + b * b), e);
}
