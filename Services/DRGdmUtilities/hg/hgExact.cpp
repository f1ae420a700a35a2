#include "hgExact.h"

#include "hgBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hgExact {
namespace {

constexpr double kEps = 0x1p-53;
// Error bound of a two-product difference evaluated in plain doubles.
constexpr double kErrBound = (3.0 + 16.0 * kEps) * kEps;
// Products below this may have lost digits to underflow (or be a zero that
// is none), so that the error bound no longer holds for them.
constexpr double kTiny = 0x1p-960;
// Leading products whose expansions (down to the products of the rounding
// errors and their own errors) are normal numbers, and whose sums do not
// overflow: the expansions are exact for them without scaling.
constexpr double kLowProduct = 0x1p-900;
constexpr double kHighProduct = 0x1p+1000;
// Values of the side tests that zeroBetween takes as they are.
constexpr double kLowFactor = 0x1p-430;
constexpr double kHighFactor = 0x1p+500;

inline void twoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

inline void twoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

inline void twoProd(double a, double b, double& x, double& y)
{
    x = a * b;
    y = std::fma(a, b, -x);
}

// Sums the terms exactly into a non-overlapping expansion and returns its
// value rounded; the sign of the result is the exact sign of the sum.
double exactSum(const double* t, int n)
{
    double e[64];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double q = t[i];
        int k = 0;
        for (int j = 0; j < m; ++j) {
            double s, h;
            twoSum(q, e[j], s, h);
            q = s;
            if (h != 0.0)
                e[k++] = h;
        }
        if (q != 0.0)
            e[k++] = q;
        m = k;
    }
    if (m == 0)
        return 0.0;
    double s = 0.0;
    for (int j = 0; j < m; ++j)
        s += e[j];
    // The largest component carries the sign; never let rounding flip it.
    if ((s > 0.0) != (e[m - 1] > 0.0) || s == 0.0)
        return e[m - 1];
    return s;
}

// Filter shared by the predicates: l - r with l and r products of (rounded)
// differences. Returns true and the value when its sign is certain; with
// precise set, only when its value is also within about a unit in the last
// place.
inline bool filtered(double l, double r, double& det, bool precise = false)
{
    det = l - r;
    double sum;
    if (l > 0.0) {
        if (r <= 0.0)
            return det >= kTiny;
        sum = l + r;
    } else if (l < 0.0) {
        if (r >= 0.0)
            return -det >= kTiny;
        sum = -l - r;
    } else {
        return r >= kTiny || -r >= kTiny;
    }
    // The products carry about 2 eps of their size each: a difference that
    // keeps at least half of it is good to a few units in the last place.
    // Two products of the same sign whose sum overflows give no number.
    const double bound = precise ? 0.5 * sum : kErrBound * sum;
    return (det >= bound || -det >= bound) && sum >= kTiny;
}

// Both products exactly zero, each from a factor that is.
inline bool bothZero(double a, double b, double c, double d)
{
    return (a == 0.0 || b == 0.0) && (c == 0.0 || d == 0.0);
}

// A double factor of an expansion product: its value and rounding error.
struct Factor {
    double hi, lo;
};

inline Factor difference(double a, double b)
{
    Factor f;
    twoDiff(a, b, f.hi, f.lo);
    return f;
}

inline Factor scaled(Factor f, int e)
{
    return {std::ldexp(f.hi, e), std::ldexp(f.lo, e)};
}

// The exponent that brings the larger of two factors near 1; 0 for zeros.
inline int scaleOf(const Factor& a, const Factor& c)
{
    const double m = std::max(std::fabs(a.hi), std::fabs(c.hi));
    return m > 0.0 ? std::ilogb(m) : 0;
}

inline void productTerms(const Factor& a, const Factor& b, const Factor& c, const Factor& d, double* t)
{
    twoProd(a.hi, b.hi, t[0], t[1]);
    twoProd(a.hi, b.lo, t[2], t[3]);
    twoProd(a.lo, b.hi, t[4], t[5]);
    twoProd(a.lo, b.lo, t[6], t[7]);
    twoProd(-c.hi, d.hi, t[8], t[9]);
    twoProd(-c.hi, d.lo, t[10], t[11]);
    twoProd(-c.lo, d.hi, t[12], t[13]);
    twoProd(-c.lo, d.lo, t[14], t[15]);
}

// The value v times 2^e; one below the numbers the smallest double of its sign.
double scaledBack(double v, int e)
{
    if (e == 0 || v == 0.0)
        return v;
    const double w = std::ldexp(v, e);
    return w == 0.0 ? std::copysign(std::numeric_limits<double>::denorm_min(), v) : w;
}

// productDifference where the products overflow or lose their digits: each
// pair scaled by a power of two near 1 first.
[[gnu::cold, gnu::noinline]] double productDifferenceInProportion(Factor a, Factor b, Factor c, Factor d, int exponent)
{
    const double m = std::max({std::fabs(a.hi), std::fabs(b.hi), std::fabs(c.hi), std::fabs(d.hi)});
    if (!(m <= hgMaxDouble))
        return std::numeric_limits<double>::quiet_NaN();
    const int ea = scaleOf(a, c), eb = scaleOf(b, d);
    double t[16];
    productTerms(scaled(a, -ea), scaled(b, -eb), scaled(c, -ea), scaled(d, -eb), t);
    return scaledBack(exactSum(t, 16), exponent + ea + eb);
}

// a b - c d exactly, from factors that are exact sums of two doubles, with a
// and c of one size and b and d of another, times 2^exponent. Where the
// products overflow or lose their digits below the normal numbers, in
// proportion, so that the sign is the exact one for every finite input. The
// value is rounded; a value beyond the number range is infinite, one below it
// the smallest double of its sign. NaN for an infinite factor.
double productDifference(Factor a, Factor b, Factor c, Factor d, int exponent = 0)
{
    double t[16];
    productTerms(a, b, c, d, t);
    const double v = exactSum(t, 16);
    // A value well inside the range comes from products inside it; a small
    // one is exact where the leading products are.
    const double av = std::fabs(v);
    if (!(av >= kLowProduct && av <= hgMaxDouble)) {
        const double lead = std::max(std::fabs(t[0]), std::fabs(t[8]));
        if (!(lead >= kLowProduct && lead <= kHighProduct))
            return productDifferenceInProportion(a, b, c, d, exponent);
    }
    return scaledBack(v, exponent);
}

// u q - v p, or for the dot product u p + v q, with u and v scaled by 2^-e1
// and p and q by 2^-e2, times 2^e.
template <bool Dot, bool Scaled>
double crossOfFactors(Factor u, Factor v, Factor p, Factor q, int e1, int e2, int e)
{
    if constexpr (Scaled) {
        u = scaled(u, -e1);
        v = scaled(v, -e1);
        p = scaled(p, -e2);
        q = scaled(q, -e2);
    }
    if constexpr (Dot)
        return productDifference(u, p, {-v.hi, -v.lo}, q, e);
    return productDifference(u, q, v, p, e);
}

// (b - a) x (c - a) exactly, or (b - a) . (c - a) for dot, with b - a
// scaled by 2^-e1 and c - a by 2^-e2 (the value then so too). Coordinates
// whose differences overflow are halved first.
template <bool Dot, bool Scaled>
double crossOfDifferences(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    const double r = crossOfFactors<Dot, Scaled>(difference(bx, ax), difference(by, ay), difference(cx, ax),
                                                 difference(cy, ay), e1, e2, 0);
    if (r == r)
        return r;
    return crossOfFactors<Dot, Scaled>(difference(bx * 0.5, ax * 0.5), difference(by * 0.5, ay * 0.5),
                                       difference(cx * 0.5, ax * 0.5), difference(cy * 0.5, ay * 0.5), e1, e2, 2);
}

// (oa b - ob a) / (oa - ob) in double-double, not yet kept between a and b.
double zeroOf(double oa, double ob, double a, double b)
{
    // Numerator oa*b - ob*a and denominator oa - ob as double-doubles.
    double p1, e1, p2, e2;
    twoProd(oa, b, p1, e1);
    twoProd(ob, a, p2, e2);
    double nh, nl;
    twoDiff(p1, p2, nh, nl);
    nl += e1 - e2;
    twoSum(nh, nl, nh, nl);
    double dh, dl;
    twoDiff(oa, ob, dh, dl);
    const double q1 = nh / dh;
    double ph, pl;
    twoProd(q1, dh, ph, pl);
    const double r = (((nh - ph) - pl) + nl) - q1 * dl;
    return q1 + r / dh;
}

// Orientation of a, b, c, with b - a scaled by 2^-e1 and c - a by 2^-e2:
// the plain products where the filter finds their sign certain, else the
// exact expansion. Scaled by powers of two, the numbers are the same to the
// last bit (those of a figure scaled alike).
template <bool Precise, bool Scaled>
double orientAt(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    double u = bx - ax, q = cy - ay, v = by - ay, p = cx - ax;
    if constexpr (Scaled) {
        u = std::ldexp(u, -e1);
        v = std::ldexp(v, -e1);
        p = std::ldexp(p, -e2);
        q = std::ldexp(q, -e2);
    }
    double det;
    if (filtered(u * q, v * p, det, Precise))
        return det;
    // Points on one line parallel to an axis, as map data has many of.
    if (bothZero(u, q, v, p))
        return 0.0;
    return crossOfDifferences<false, Scaled>(ax, ay, bx, by, cx, cy, e1, e2);
}

// The side of q against the line through p along d, with d scaled by 2^-e1
// and q - p by 2^-e2.
template <bool Precise, bool Scaled>
double sideAt(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2)
{
    double v = qy - py, u = qx - px, sx = dx, sy = dy;
    if constexpr (Scaled) {
        sx = std::ldexp(dx, -e1);
        sy = std::ldexp(dy, -e1);
        v = std::ldexp(v, -e2);
        u = std::ldexp(u, -e2);
    }
    double det;
    if (filtered(sx * v, sy * u, det, Precise))
        return det;
    if (bothZero(sx, v, sy, u))
        return 0.0;
    Factor fv = difference(qy, py), fu = difference(qx, px);
    Factor a{sx, 0.0}, c{sy, 0.0};
    int e = 0;
    if (!(fv.hi - fv.hi == 0.0 && fu.hi - fu.hi == 0.0)) {
        fv = difference(qy * 0.5, py * 0.5);
        fu = difference(qx * 0.5, px * 0.5);
        e = 1;
    }
    if constexpr (Scaled) {
        fv = scaled(fv, -e2);
        fu = scaled(fu, -e2);
    }
    return productDifference(a, fv, c, fu, e);
}

} // namespace

double orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return orientAt<false, false>(ax, ay, bx, by, cx, cy, 0, 0);
}

double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy)
{
    return orientAt<true, false>(ax, ay, bx, by, cx, cy, 0, 0);
}

double orient(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    return orientAt<false, true>(ax, ay, bx, by, cx, cy, e1, e2);
}

double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    return orientAt<true, true>(ax, ay, bx, by, cx, cy, e1, e2);
}

double side(double px, double py, double dx, double dy, double qx, double qy)
{
    return sideAt<false, false>(px, py, dx, dy, qx, qy, 0, 0);
}

double sidePrecise(double px, double py, double dx, double dy, double qx, double qy)
{
    return sideAt<true, false>(px, py, dx, dy, qx, qy, 0, 0);
}

double side(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2)
{
    return sideAt<false, true>(px, py, dx, dy, qx, qy, e1, e2);
}

double sidePrecise(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2)
{
    return sideAt<true, true>(px, py, dx, dy, qx, qy, e1, e2);
}

double diffOfProducts(double a, double b, double c, double d)
{
    double det;
    if (filtered(a * b, c * d, det))
        return det;
    if (bothZero(a, b, c, d))
        return 0.0;
    return productDifference({a, 0.0}, {b, 0.0}, {c, 0.0}, {d, 0.0});
}

double dotAt(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double u = ax - bx, p = cx - bx, v = ay - by, q = cy - by;
    double det;
    if (filtered(u * p, -(v * q), det))
        return det;
    if (bothZero(u, p, v, q))
        return 0.0;
    // (a - b) . (c - b) as the cross form of the same differences.
    return crossOfDifferences<true, false>(bx, by, ax, ay, cx, cy, 0, 0);
}

double zeroBetween(double oa, double ob, double a, double b)
{
    // The point depends on the ratio of oa and ob alone: both are brought
    // near 1 where their products with the coordinates could overflow or
    // lose their digits (also where the values alone do not tell), and where
    // the coordinates' own products do, the point is taken in proportion.
    const double m = std::max(std::fabs(oa), std::fabs(ob));
    bool scaledDown = false;
    const auto scale = [&] {
        if (scaledDown || !std::isfinite(m) || m == 0.0)
            return false;
        const int e = std::ilogb(m) + 2;
        oa = std::ldexp(oa, -e);
        ob = std::ldexp(ob, -e);
        return scaledDown = true;
    };
    if (!(m >= kLowFactor && m <= kHighFactor))
        scale();
    double x = zeroOf(oa, ob, a, b);
    if (!std::isfinite(x) && scale())
        x = zeroOf(oa, ob, a, b);
    if (!std::isfinite(x)) {
        const double t = oa / (oa - ob);
        x = a * (1.0 - t) + b * t;
    }
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!(x >= lo))
        x = lo;
    else if (x > hi)
        x = hi;
    return x;
}

} // namespace hgExact
