#include "hgExact.h"

#include "hgBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hgExact {
namespace {

using detail::decided;
using detail::kErrBound;
using detail::kTiny;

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

// A NaN product l (a zero factor times an infinite one) beside a product r
// that is not small: the value is their plain difference, NaN, which the
// callers take for a figure to be measured in proportion.
inline bool nanBeside(double l, double r, double& det)
{
    if (l == l || !(std::fabs(r) >= kTiny))
        return false;
    det = l - r;
    return true;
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

[[gnu::always_inline]] inline void productTerms(const Factor& a, const Factor& b, const Factor& c, const Factor& d,
                                                double* t)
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

// a b - c d from its expansion, rounded.
[[gnu::always_inline]] inline double expansion(const Factor& a, const Factor& b, const Factor& c, const Factor& d)
{
    double t[16];
    productTerms(a, b, c, d, t);
    return exactSum(t, 16);
}

// The leading products l and r of an expansion (a.hi b.hi and c.hi d.hi) lie
// where the expansion is exact as it stands and its value a number: no
// scaling, no halving.
inline bool plainExpansion(double l, double r)
{
    // The sum of the two is at least twice the larger's lower bound.
    const double sum = std::fabs(l) + std::fabs(r);
    return sum >= 4.0 * kLowProduct && sum <= kHighProduct;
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
[[gnu::always_inline]] inline double zeroOf(double oa, double ob, double a, double b)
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

// a b - c d of factors scaled by powers of two: from the filter where it
// decides, zero for zeros of zero factors, else exact().
template <class Exact>
double decidedOrExact(double a, double b, double c, double d, double bound, const Exact& exact)
{
    double det;
    if (decided(a, b, c, d, bound, det) || nanBeside(a * b, c * d, det))
        return det;
    if (bothZero(a, b, c, d))
        return 0.0;
    return exact();
}

// Orientation of a, b, c, with b - a scaled by 2^-e1 and c - a by 2^-e2:
// the plain products where the filter finds their sign certain, else the
// exact expansion. Scaled by powers of two, the numbers are the same to the
// last bit (those of a figure scaled alike).
template <bool Precise>
double orientScaled(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    const double u = std::ldexp(bx - ax, -e1), v = std::ldexp(by - ay, -e1);
    const double p = std::ldexp(cx - ax, -e2), q = std::ldexp(cy - ay, -e2);
    return decidedOrExact(u, q, v, p, Precise ? 0.5 : kErrBound,
                          [&] { return crossOfDifferences<false, true>(ax, ay, bx, by, cx, cy, e1, e2); });
}

// dx (qy - py) - dy (qx - px) exactly from d scaled by 2^-e1 (sx, sy) and
// q - p by 2^-e2: the coordinates' differences halved first where they
// overflow.
template <bool Scaled>
double sideOfFactors(double px, double py, double sx, double sy, double qx, double qy, int e2)
{
    Factor fv = difference(qy, py), fu = difference(qx, px);
    const Factor a{sx, 0.0}, c{sy, 0.0};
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

// The side of q against the line through p along d, with d scaled by 2^-e1
// and q - p by 2^-e2.
template <bool Precise>
double sideScaled(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2)
{
    const double sx = std::ldexp(dx, -e1), sy = std::ldexp(dy, -e1);
    const double v = std::ldexp(qy - py, -e2), u = std::ldexp(qx - px, -e2);
    return decidedOrExact(sx, v, sy, u, Precise ? 0.5 : kErrBound,
                          [&] { return sideOfFactors<true>(px, py, sx, sy, qx, qy, e2); });
}

// The coordinate zeroBetween finds where oa and ob or their products with
// a and b lie near the ends of the range.
[[gnu::cold, gnu::noinline]] double zeroInProportion(double oa, double ob, double a, double b)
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
    return x;
}

} // namespace

namespace detail {

double orientExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double u = bx - ax, q = cy - ay, v = by - ay, p = cx - ax;
    double det;
    if (plainExpansion(u * q, v * p)) [[likely]] {
        // NaN where a difference's rounding error overflows: the
        // coordinates then halved.
        det = expansion(difference(bx, ax), difference(cy, ay), difference(by, ay), difference(cx, ax));
        if (det == det) [[likely]]
            return det;
    } else if (nanBeside(u * q, v * p, det)) {
        return det;
    }
    // Zeros of zero factors whose other factor is infinite.
    if (bothZero(u, q, v, p))
        return 0.0;
    return crossOfDifferences<false, false>(ax, ay, bx, by, cx, cy, 0, 0);
}

double sideExact(double px, double py, double dx, double dy, double qx, double qy)
{
    const double v = qy - py, u = qx - px;
    double det;
    if (plainExpansion(dx * v, dy * u)) [[likely]]
        return expansion({dx, 0.0}, difference(qy, py), {dy, 0.0}, difference(qx, px));
    if (nanBeside(dx * v, dy * u, det))
        return det;
    if (bothZero(dx, v, dy, u))
        return 0.0;
    return sideOfFactors<false>(px, py, dx, dy, qx, qy, 0);
}

} // namespace detail

double orient(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    return orientScaled<false>(ax, ay, bx, by, cx, cy, e1, e2);
}

double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2)
{
    return orientScaled<true>(ax, ay, bx, by, cx, cy, e1, e2);
}

double side(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2)
{
    return sideScaled<false>(px, py, dx, dy, qx, qy, e1, e2);
}

double sidePrecise(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2)
{
    return sideScaled<true>(px, py, dx, dy, qx, qy, e1, e2);
}

double diffOfProducts(double a, double b, double c, double d)
{
    double det;
    if (decided(a, b, c, d, kErrBound, det)) [[likely]]
        return det;
    if (plainExpansion(a * b, c * d)) [[likely]]
        return expansion({a, 0.0}, {b, 0.0}, {c, 0.0}, {d, 0.0});
    if (nanBeside(a * b, c * d, det))
        return det;
    if (bothZero(a, b, c, d))
        return 0.0;
    return productDifference({a, 0.0}, {b, 0.0}, {c, 0.0}, {d, 0.0});
}

double dotAt(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double u = ax - bx, p = cx - bx, v = ay - by, q = cy - by;
    double det;
    if (decided(u, p, -v, q, kErrBound, det)) [[likely]]
        return det;
    // (a - b) . (c - b) as the cross form of the same differences, the
    // coordinates halved where a difference's rounding error overflows.
    if (plainExpansion(u * p, v * q)) [[likely]] {
        const Factor fv = difference(ay, by);
        det = expansion(difference(ax, bx), difference(cx, bx), {-fv.hi, -fv.lo}, difference(cy, by));
        if (det == det) [[likely]]
            return det;
    } else if (nanBeside(u * p, -v * q, det)) {
        return det;
    }
    if (bothZero(u, p, v, q))
        return 0.0;
    return crossOfDifferences<true, false>(bx, by, ax, ay, cx, cy, 0, 0);
}

double zeroBetween(double oa, double ob, double a, double b)
{
    // oa and ob, and their products with the coordinates, well inside the
    // range: the plain double-double quotient.
    const double m = std::max(std::fabs(oa), std::fabs(ob));
    double x;
    if (m >= kLowFactor && m <= kHighFactor) [[likely]] {
        x = zeroOf(oa, ob, a, b);
        if (!std::isfinite(x)) [[unlikely]]
            x = zeroInProportion(oa, ob, a, b);
    } else {
        x = zeroInProportion(oa, ob, a, b);
    }
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!(x >= lo))
        x = lo;
    else if (x > hi)
        x = hi;
    return x;
}

} // namespace hgExact
