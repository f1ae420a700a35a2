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
#include "hgPoint2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace hgProportion {

// A sum of squares (never negative) that is a normal number. The bits of
// the non-negative doubles grow with their values, those of NaN lie above
// the largest and those of negative ones above all: one comparison of the
// bits tells it for every double.
inline bool isNormalSquare(double s)
{
    constexpr uint64_t low = std::bit_cast<uint64_t>(hgMinNormal), high = std::bit_cast<uint64_t>(hgMaxDouble);
    return std::bit_cast<uint64_t>(s) - low <= high - low;
}

// A normal number: no overflow, no digits lost below the normal ones.
inline bool isNormal(double v)
{
    return isNormalSquare(std::fabs(v));
}

inline bool isNormalOrZero(double v)
{
    return isNormal(v) || v == 0.0;
}

// The quotient t = d / s of a projection and its parts all normal numbers
// (or zeros), s a sum of squares: the plain projection is the one in
// proportion. An infinite or NaN d makes t so.
inline bool isPlainProjection(double s, double d, double t)
{
    return isNormalSquare(s) && isNormalOrZero(t) && (std::fabs(d) >= hgMinNormal || d == 0.0);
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

// Coordinates and radii whose sum stays below this keep every point within
// twice the radius of the centre inside the number range.
inline constexpr double kHighCoordinate = 0x1p+1020;

// The middle of a and b: their sum halved, or where the sum overflows, the
// sum of their halves.
inline double middle(double a, double b)
{
    const double m = (a + b) * 0.5;
    if (std::fabs(m) <= hgMaxDouble) [[likely]]
        return m;
    return a * 0.5 + b * 0.5;
}

inline hgPoint2D midPoint(double x1, double y1, double x2, double y2)
{
    return {middle(x1, x2), middle(y1, y2)};
}

// A length along a chain: the length at a vertex plus the length along the
// piece after it; undefined where either is, or where the sum lies beyond
// the number range.
inline double lengthAlong(double base, double along)
{
    const double s = base + along;
    if (hgIsDefined(base) && hgIsDefined(along) && std::fabs(s) <= hgMaxDouble) [[likely]]
        return s;
    return hgUndefined;
}

// A point whose coordinates lie beyond the number range is none. One
// comparison tells it for every point of map size.
inline hgPoint2D pointOrUndefined(double x, double y)
{
    if (std::fabs(x) + std::fabs(y) <= hgMaxDouble || (std::fabs(x) <= hgMaxDouble && std::fabs(y) <= hgMaxDouble))
        [[likely]]
        return {x, y};
    return {};
}

[[gnu::cold]] double lengthOrUndefinedInProportion(double dx, double dy);

// The length of (dx, dy); undefined beyond the number range.
inline double lengthOrUndefined(double dx, double dy)
{
    const double s = dx * dx + dy * dy;
    if (isNormalSquare(s)) [[likely]]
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
    if (isNormal(o) && isNormalSquare(s)) [[likely]]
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
    if (isNormalSquare(s) && isNormalOrZero(t)) [[likely]]
        return t / std::sqrt(s);
    return dotOverLengthInProportion(dx, dy, wx, wy);
}

[[gnu::cold]] bool projectionInProportion(double dx, double dy, double wx, double wy, double& px, double& py);

// w's projection (px, py) on (dx, dy) != (0, 0): t d with t = d.w / d.d.
// false where it lies beyond the number range.
inline bool projection(double dx, double dy, double wx, double wy, double& px, double& py)
{
    const double s = dx * dx + dy * dy, d = dx * wx + dy * wy, t = d / s;
    if (isPlainProjection(s, d, t)) [[likely]] {
        px = dx * t;
        py = dy * t;
        return true;
    }
    return projectionInProportion(dx, dy, wx, wy, px, py);
}

// The factor f = len / sqrt(s) that scales a vector whose squared length is
// s to the length len, where the plain product with it is the one in
// proportion.
inline bool isPlainScale(double s, double f, double len)
{
    return isNormalSquare(s) && (isNormal(f) || len == 0.0);
}

[[gnu::cold]] void scaledToInProportion(double dx, double dy, double len, double& rx, double& ry);

// (dx, dy) != (0, 0) scaled to the length len.
inline void scaledTo(double dx, double dy, double len, double& rx, double& ry)
{
    const double s = dx * dx + dy * dy, f = len / std::sqrt(s);
    if (isPlainScale(s, f, len)) [[likely]] {
        rx = dx * f;
        ry = dy * f;
        return;
    }
    scaledToInProportion(dx, dy, len, rx, ry);
}

// The way from (ax, ay) to (bx, by) scaled to the length len, in proportion;
// the way halved first where it is longer than the number range. (0, 0) for
// one point.
[[gnu::cold]] void wayScaledTo(double ax, double ay, double bx, double by, double len, double& rx, double& ry);

// The point of the circle about (cx, cy) of radius r nearest p where the
// plain factor does not give it: the way from the centre scaled in
// proportion; undefined beyond the number range.
[[gnu::cold]] hgPoint2D footOnCircle(double cx, double cy, double r, const hgPoint2D& p);

[[gnu::cold]] double legInProportion(double r, double h);

// sqrt(r^2 - h^2) for 0 <= h <= r, r > 0, from the product of sum and
// difference.
inline double legOf(double r, double h)
{
    if (isNormalSquare(r * r)) [[likely]]
        return std::sqrt((r - h) * (r + h));
    return legInProportion(r, h);
}

// The same in space, for three components.

// The power of two of the largest of |a|, |b| and |c|; 0 for zeros.
inline int exponentOf(double a, double b, double c)
{
    const double m = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    return m > 0.0 && std::isfinite(m) ? std::ilogb(m) : 0;
}

// The length of (dx, dy, dz) in proportion: infinite beyond the number range.
[[gnu::cold]] double lengthInProportion(double dx, double dy, double dz);

// The length of (dx, dy, dz): the plain root where the sum of squares is a
// normal number; undefined beyond the number range.
inline double lengthOrUndefined(double dx, double dy, double dz)
{
    const double s = dx * dx + dy * dy + dz * dz;
    if (isNormalSquare(s)) [[likely]]
        return std::sqrt(s);
    return definedOrUndefined(lengthInProportion(dx, dy, dz));
}

[[gnu::cold]] double dotOverLengthInProportion(double dx, double dy, double dz, double wx, double wy, double wz);

// d . w over the length of d != (0, 0, 0): infinite beyond the number range.
inline double dotOverLength(double dx, double dy, double dz, double wx, double wy, double wz)
{
    const double s = dx * dx + dy * dy + dz * dz, t = dx * wx + dy * wy + dz * wz;
    if (isNormalSquare(s) && isNormalOrZero(t)) [[likely]]
        return t / std::sqrt(s);
    return dotOverLengthInProportion(dx, dy, dz, wx, wy, wz);
}

[[gnu::cold]] bool projectionInProportion(double dx, double dy, double dz, double wx, double wy, double wz,
                                          double& px, double& py, double& pz);

// w's projection on d != (0, 0, 0); false where it lies beyond the number
// range.
inline bool projection(double dx, double dy, double dz, double wx, double wy, double wz, double& px, double& py,
                       double& pz)
{
    const double s = dx * dx + dy * dy + dz * dz, d = dx * wx + dy * wy + dz * wz, t = d / s;
    if (isPlainProjection(s, d, t)) [[likely]] {
        px = dx * t;
        py = dy * t;
        pz = dz * t;
        if (std::fabs(px) <= hgMaxDouble && std::fabs(py) <= hgMaxDouble && std::fabs(pz) <= hgMaxDouble)
            [[likely]]
            return true;
    }
    return projectionInProportion(dx, dy, dz, wx, wy, wz, px, py, pz);
}

// (dx, dy, dz) != (0, 0, 0) scaled to the length len in proportion; the
// result may lie beyond the number range.
[[gnu::cold]] void scaledToInProportion(double dx, double dy, double dz, double len, double& rx, double& ry,
                                        double& rz);

} // namespace hgProportion
