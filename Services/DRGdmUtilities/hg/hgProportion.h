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
// range is undefined. Internal to the geometry library.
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

// o over the length of (dx, dy) != (0, 0), where o is the cross product of
// (dx, dy) with (wx, wy) with its exact sign (hgExact): w's signed distance
// from the line along d, exactly 0 when o is. scaledCross(e1, e2) gives that
// cross product with d scaled by 2^-e1 and w by 2^-e2.
template <class ScaledCross>
double crossOverLength(double o, double dx, double dy, double wx, double wy, const ScaledCross& scaledCross)
{
    if (o == 0.0)
        return 0.0;
    const double s = dx * dx + dy * dy;
    if (isNormal(o) && isNormal(s))
        return o / std::sqrt(s);
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return hgUndefined;
    const int e1 = exponentOf(dx, dy), e2 = exponentOf(wx, wy);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1);
    return definedOrUndefined(std::ldexp(scaledCross(e1, e2) / std::sqrt(ux * ux + uy * uy), e2));
}

// (dx, dy) . (wx, wy) over the length of (dx, dy) != (0, 0): the length of
// w's projection on d.
inline double dotOverLength(double dx, double dy, double wx, double wy)
{
    const double s = dx * dx + dy * dy, t = dx * wx + dy * wy;
    if (isNormal(s) && isNormalOrZero(t))
        return t / std::sqrt(s);
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return hgUndefined;
    const int e1 = exponentOf(dx, dy), e2 = exponentOf(wx, wy);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1);
    const double vx = std::ldexp(wx, -e2), vy = std::ldexp(wy, -e2);
    return definedOrUndefined(std::ldexp((ux * vx + uy * vy) / std::sqrt(ux * ux + uy * uy), e2));
}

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
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return false;
    const int e1 = exponentOf(dx, dy), e2 = exponentOf(wx, wy);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1);
    const double vx = std::ldexp(wx, -e2), vy = std::ldexp(wy, -e2);
    const double u = (ux * vx + uy * vy) / (ux * ux + uy * uy);
    px = std::ldexp(ux * u, e2);
    py = std::ldexp(uy * u, e2);
    return std::isfinite(px) && std::isfinite(py);
}

// (dx, dy) != (0, 0) scaled to the length len.
inline void scaledTo(double dx, double dy, double len, double& rx, double& ry)
{
    const double s = dx * dx + dy * dy, f = len / std::sqrt(s);
    if (isNormal(s) && (isNormal(f) || len == 0.0)) {
        rx = dx * f;
        ry = dy * f;
        return;
    }
    const int e = exponentOf(dx, dy);
    const double ux = std::ldexp(dx, -e), uy = std::ldexp(dy, -e);
    const double g = len / std::sqrt(ux * ux + uy * uy);
    rx = ux * g;
    ry = uy * g;
}

// sqrt(r^2 - h^2) for 0 <= h <= r, r > 0, from the product of sum and
// difference.
inline double legOf(double r, double h)
{
    if (isNormal(r * r))
        return std::sqrt((r - h) * (r + h));
    const int e = std::ilogb(r);
    const double a = std::ldexp(r, -e), b = std::ldexp(h, -e);
    return std::ldexp(std::sqrt((a - b) * (a + b)), e);
}

} // namespace hgProportion
