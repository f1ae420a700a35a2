#pragma once
// Exact decisions for the figures: orientation tests whose sign is always
// right, so that points exactly on a line or segment are found as such.
// Internal to the geometry library.
//
// The sign is the exact one for every finite input, also near the ends of the
// number range; a value that lies beyond the range is infinite, and one that
// lies below the smallest double is that double with the exact sign (never a
// zero that is none). Callers that need the value of such a one find it in
// proportion.
#include <cmath>

namespace hgExact {

namespace detail {

// Error bound of a two-product difference evaluated in plain doubles.
inline constexpr double kErrBound = (3.0 + 16.0 * 0x1p-53) * 0x1p-53;
// Products below this may have lost digits to underflow (or be a zero that
// is none), so that the error bound no longer holds for them.
inline constexpr double kTiny = 0x1p-960;

// Filter shared by the predicates: l - r with l = a b and r = c d, products
// of (rounded) differences. Returns true and the value when its sign is
// certain: when the difference keeps at least the fraction bound of the
// products' size (kErrBound: good to a few units in the last place, since
// each product carries about 2 eps of its size; 0.5: to about one), or both
// products are zeros of zero factors (points on one line parallel to an
// axis, as map data has many of). Products of opposite signs (or a zero one)
// keep all of it. Products below kTiny, two of the same sign whose sum
// overflows and NaN products leave the sign open.
inline bool decided(double a, double b, double c, double d, double bound, double& det)
{
    const double l = a * b, r = c * d;
    det = l - r;
    const double sum = std::fabs(l) + std::fabs(r);
    if (std::fabs(det) >= bound * sum && sum >= kTiny) [[likely]]
        return true;
    det = 0.0;
    return sum == 0.0 && (a == 0.0 || b == 0.0) && (c == 0.0 || d == 0.0);
}

// The exact values where the filter leaves the sign open. Inline, the filter
// decides nearly every case at the cost of a few products.
double orientExact(double ax, double ay, double bx, double by, double cx, double cy);
double sideExact(double px, double py, double dx, double dy, double qx, double qy);

// a b - c d from the filter where it decides, else exact().
template <class Exact>
inline double decidedOr(double a, double b, double c, double d, double bound, const Exact& exact)
{
    double det;
    if (decided(a, b, c, d, bound, det)) [[likely]]
        return det;
    return exact();
}

} // namespace detail

// (bx - ax)(cy - ay) - (by - ay)(cx - ax): twice the signed area of the
// triangle a, b, c, where the filter decides it from the plain products:
// true and the value (zero, or a normal number or infinite), false where
// only the exact value tells. For plain formulas that take the value as it
// is and leave the rest to orient.
inline bool orientFiltered(double ax, double ay, double bx, double by, double cx, double cy, double& v)
{
    return detail::decided(bx - ax, cy - ay, by - ay, cx - ax, detail::kErrBound, v);
}

// The same always: the sign is exact; the value is accurate to rounding.
inline double orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return detail::decidedOr(bx - ax, cy - ay, by - ay, cx - ax, detail::kErrBound,
                             [&] { return detail::orientExact(ax, ay, bx, by, cx, cy); });
}

// The same, with the value accurate to a unit in the last place even where
// the two products nearly cancel (for points computed from it).
inline double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy)
{
    return detail::decidedOr(bx - ax, cy - ay, by - ay, cx - ax, 0.5,
                             [&] { return detail::orientExact(ax, ay, bx, by, cx, cy); });
}

// dx (qy - py) - dy (qx - px): the side of q against the line through p with
// direction (dx, dy), positive on the left, as orientFiltered.
inline bool sideFiltered(double px, double py, double dx, double dy, double qx, double qy, double& v)
{
    return detail::decided(dx, qy - py, dy, qx - px, detail::kErrBound, v);
}

// The same always. Exact sign, accurate value.
inline double side(double px, double py, double dx, double dy, double qx, double qy)
{
    return detail::decidedOr(dx, qy - py, dy, qx - px, detail::kErrBound,
                             [&] { return detail::sideExact(px, py, dx, dy, qx, qy); });
}

// The same, accurate to a unit in the last place.
inline double sidePrecise(double px, double py, double dx, double dy, double qx, double qy)
{
    return detail::decidedOr(dx, qy - py, dy, qx - px, 0.5,
                             [&] { return detail::sideExact(px, py, dx, dy, qx, qy); });
}

// The same four with the two factors scaled by powers of two first, and the
// value so too: for orient, b - a by 2^-e1 and c - a by 2^-e2; for side, d by
// 2^-e1 and q - p by 2^-e2. Where a value lies beyond the number range these
// give it in proportion, the same to the last bit as the value of a figure
// scaled alike.
double orient(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2);
double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2);
double side(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2);
double sidePrecise(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2);

// a b - c d with exact sign and accurate value.
double diffOfProducts(double a, double b, double c, double d);

// The coordinate where a function that is oa at a and ob at b (linear in
// between) is zero: (oa b - ob a) / (oa - ob), in double-double, and kept
// between a and b. oa and ob must differ.
double zeroBetween(double oa, double ob, double a, double b);

} // namespace hgExact

namespace hgExact {

// (ax - bx)(cx - bx) + (ay - by)(cy - by): the dot product of a - b and
// c - b, positive when the angle at b is acute. Exact sign, accurate value.
double dotAt(double ax, double ay, double bx, double by, double cx, double cy);

} // namespace hgExact
