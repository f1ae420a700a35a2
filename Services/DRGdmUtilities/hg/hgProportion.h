#pragma once
// Measures near the ends of the number range. The plain formulas square and
// multiply coordinates; near the ends those products overflow or lose their
// digits below the normal numbers, and give NaN or nonsense. Each measure here
// keeps the plain formula where its products are normal numbers, and otherwise
// takes it "in proportion": the same formula on its inputs scaled by powers of
// two near 1, the result scaled back. Scaling by a power of two changes no
// digit, so a figure near the ends of the range gets the numbers, to the last
// bit, of the same figure at map scale scaled alike (and ties and exact
// comparisons come out the same). A measure that itself lies beyond the number
// range is undefined. The plain formulas are inline; the rest is not, so that
// it costs the common case nothing. Internal to the geometry library.
#include "hgBase.h"

#include <algorithm>
#include <cmath>

namespace hgProportion {

// A normal number: no overflow, no digits lost below the normal ones.
inline bool isNormal(double v)
{
    const double a = std::fabs(v);
    return a >= hgMinNormal && a <= hgMaxDouble;
}

inline bool isNormalOrZero(double v)
{
    return v == 0.0 || isNormal(v);
}

// The power of two of the larger of |a| and |b|; 0 for two zeros.
inline int exponentOf(double a, double b)
{
    const double m = std::max(std::fabs(a), std::fabs(b));
    return m > 0.0 && std::isfinite(m) ? std::ilogb(m) : 0;
}

inline double definedOrUndefined(double v)
{
    return std::isfinite(v) ? v : hgUndefined;
}

[[gnu::cold]] double lengthOrUndefinedInProportion(double dx, double dy);

// The length of (dx, dy); undefined beyond the number range.
inline double lengthOrUndefined(double dx, double dy)
{
    const double s = dx * dx + dy * dy;
    if (s >= hgMinNormal && s <= hgMaxDouble)
        return std::sqrt(s);
    return lengthOrUndefinedInProportion(dx, dy);
}

template <class ScaledCross>
[[gnu::cold, gnu::noinline]] double crossOverLengthInProportion(double dx, double dy, double wx, double wy,
                                                     const ScaledCross& scaledCross)
{
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return hgUndefined;
    const int e1 = exponentOf(dx, dy), e2 = exponentOf(wx, wy);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1);
    return definedOrUndefined(std::ldexp(scaledCross(e1, e2) / std::sqrt(ux * ux + uy * uy), e2));
}

// o over the length of (dx, dy) != (0, 0), where o is the cross product of
// (dx, dy) with (wx, wy) with its exact sign (hgExact): w's signed distance
// from the line along d, exactly 0 when o is. scaledCross(e1, e2) gives that
// cross product with d scaled by 2^-e1 and w by 2^-e2.
template <class ScaledCross>
double crossOverLength(double o, double dx, double dy, double wx, double wy, const ScaledCross& scaledCross)
{
    const double s = dx * dx + dy * dy;
    if (isNormal(o) && isNormal(s))
        return o / std::sqrt(s);
    if (o == 0.0)
        return 0.0;
    return crossOverLengthInProportion(dx, dy, wx, wy, scaledCross);
}

[[gnu::cold]] double dotOverLengthInProportion(double dx, double dy, double wx, double wy);

// (dx, dy) . (wx, wy) over the length of (dx, dy) != (0, 0): the length of
// w's projection on d.
inline double dotOverLength(double dx, double dy, double wx, double wy)
{
    const double s = dx * dx + dy * dy, t = dx * wx + dy * wy;
    if (isNormal(s) && isNormalOrZero(t))
        return t / std::sqrt(s);
    return dotOverLengthInProportion(dx, dy, wx, wy);
}

[[gnu::cold]] bool projectionInProportion(double dx, double dy, double wx, double wy, double& px, double& py);

// w's projection (px, py) on (dx, dy) != (0, 0): t d with t = d.w / d.d.
// false where it lies beyond the number range.
inline bool projection(double dx, double dy, double wx, double wy, double& px, double& py)
{
    const double s = dx * dx + dy * dy, d = dx * wx + dy * wy, t = d / s;
    if (isNormal(s) && isNormalOrZero(d) && isNormalOrZero(t)) {
        px = dx * t;
        py = dy * t;
        return true;
    }
    return projectionInProportion(dx, dy, wx, wy, px, py);
}

[[gnu::cold]] void scaledToInProportion(double dx, double dy, double len, double& rx, double& ry);

// (dx, dy) != (0, 0) scaled to the length len.
inline void scaledTo(double dx, double dy, double len, double& rx, double& ry)
{
    const double s = dx * dx + dy * dy, f = len / std::sqrt(s);
    if (isNormal(s) && (isNormal(f) || len == 0.0)) {
        rx = dx * f;
        ry = dy * f;
        return;
    }
    scaledToInProportion(dx, dy, len, rx, ry);
}

[[gnu::cold]] double legInProportion(double r, double h);

// sqrt(r^2 - h^2) for 0 <= h <= r, r > 0, from the product of sum and
// difference.
inline double legOf(double r, double h)
{
    if (isNormal(r * r))
        return std::sqrt((r - h) * (r + h));
    return legInProportion(r, h);
}

} // namespace hgProportion
