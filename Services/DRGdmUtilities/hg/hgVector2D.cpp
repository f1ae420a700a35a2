/*
 * Does the arithmetic of plan vectors and carries undefined values through it: operations test
 * their operands and return an undefined number or vector if one fails. Results come from the
 * plain formula where it holds; where products overflow or lose digits, several methods turn to
 * hgProportion or hgExact. Sums, multiples and rotations leave through vectorOrUndefined, which
 * rejects components out of range. In the projection methods the object itself is the direction
 * and the argument is the vector being projected.
 */
#include "hgVector2D.h"

#include "hgAngle.h"
#include "hgExact.h"
#include "hgProportion.h"

#include <cmath>

namespace {

// A vector whose components lie beyond the number range is none.
hgVector2D vectorOrUndefined(double x, double y)
{
    // Written as <= so that NaN fails as well as infinity. The result needs of, since the
    // constructor taking two doubles reads length and angle.
    if (std::fabs(x) <= hgMaxDouble && std::fabs(y) <= hgMaxDouble) [[likely]]
        return hgVector2D::of(x, y);
    return {};
}

// v scaled to the length len where the plain factor does not give it; none
// beyond the number range.
[[gnu::cold, gnu::noinline]] hgVector2D scaledInProportion(const hgVector2D& v, double len)
{
    double rx, ry;
    hgProportion::scaledToInProportion(v.dx, v.dy, len, rx, ry);
    return vectorOrUndefined(rx, ry);
}

// a b - c d where the plain products overflow: exactly, rounded, and
// undefined beyond the number range.
[[gnu::cold, gnu::noinline]] double productDifferenceOrUndefined(double a, double b, double c, double d)
{
    // Also settles differences that plain arithmetic cannot: 1e200 * 1e200 - 1e200 * 1e200 is
    // infinity minus infinity, hence NaN, but exactly 0 here.
    return hgProportion::definedOrUndefined(hgExact::diffOfProducts(a, b, c, d));
}

} // namespace

hgVector2D::~hgVector2D() = default;

// The result of setPolar is dropped here; isDefined tells whether the vector came out usable.
hgVector2D::hgVector2D(double length, double angle)
{
    setPolar(length, angle);
}

hgVector2D hgVector2D::of(double x, double y)
{
    hgVector2D v;
    v.dx = x;
    v.dy = y;
    return v;
}

bool hgVector2D::set(double x, double y)
{
    dx = x;
    dy = y;
    return isDefined();
}

// The angle is in radians from the x axis, counter-clockwise: length 2 and angle pi/2 give about
// (0, 2). The components are stored even when the result is false.
bool hgVector2D::setPolar(double length, double angle)
{
    dx = length * std::cos(angle);
    dy = length * std::sin(angle);
    return isDefined();
}

bool hgVector2D::set(const hgPoint2D& from, const hgPoint2D& to)
{
    dx = to.x - from.x;
    dy = to.y - from.y;
    return isDefined();
}

double hgVector2D::length() const
{
    if (!isDefined())
        return hgUndefined;
    return hgProportion::lengthOrUndefined(dx, dy);
}

// Can be undefined while the components are well in range: (1e200, 0) has a square of 1e400.
double hgVector2D::squaredLength() const
{
    if (!isDefined())
        return hgUndefined;
    return hgProportion::definedOrUndefined(dx * dx + dy * dy);
}

// Leaves an overflowing square infinite, because turning it into -9e99 would sort the longest
// vectors below all others. Two vectors that both overflow are neither smaller nor larger than
// each other.
double hgVector2D::sizeKey() const
{
    return isDefined() ? dx * dx + dy * dy : hgUndefined;
}

double hgVector2D::angle() const
{
    if (!isDefined())
        return hgUndefined;
    return hgAngle(dx, dy);
}

hgVector2D hgVector2D::operator+(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return vectorOrUndefined(dx + v.dx, dy + v.dy);
}

hgVector2D hgVector2D::operator-(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return vectorOrUndefined(dx - v.dx, dy - v.dy);
}

hgVector2D hgVector2D::operator-() const
{
    // Without this test the marker -9e99 would become 9e99 and no longer be recognisable as
    // undefined.
    if (!isDefined())
        return {};
    return of(-dx, -dy);
}

hgVector2D hgVector2D::operator*(double f) const
{
    if (!isDefined())
        return {};
    return vectorOrUndefined(dx * f, dy * f);
}

double hgVector2D::dot(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    const double d = dx * v.dx + dy * v.dy;
    if (std::fabs(d) <= hgMaxDouble) [[likely]]
        return d;
    // The helper subtracts its second product, so dy goes in negated to make the sum dx * v.dx +
    // dy * v.dy.
    return productDifferenceOrUndefined(dx, v.dx, -dy, v.dy);
}

double hgVector2D::cross(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    const double c = dx * v.dy - dy * v.dx;
    if (std::fabs(c) <= hgMaxDouble) [[likely]]
        return c;
    return productDifferenceOrUndefined(dx, v.dy, dy, v.dx);
}

hgVector2D hgVector2D::scaledTo(double len) const
{
    if (!isDefined())
        return {};
    // A zero vector has no direction to stretch; it stays zero whatever length is asked for, and
    // the division below is spared a zero.
    if (isZero())
        return of(0.0, 0.0);
    // For (3, 4) and length 10, sq is 25 and f is 2, giving (6, 8). sq can overflow or underflow
    // although the vector is fine, hence the test before f is used.
    const double sq = dx * dx + dy * dy, f = len / std::sqrt(sq);
    if (hgProportion::isPlainScale(sq, f, len)) [[likely]] {
        const double rx = dx * f, ry = dy * f;
        if (std::fabs(rx) <= hgMaxDouble && std::fabs(ry) <= hgMaxDouble) [[likely]]
            return of(rx, ry);
    }
    return scaledInProportion(*this, len);
}

hgVector2D hgVector2D::projectionOf(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    if (isZero())
        return of(0.0, 0.0);
    hgVector2D p;
    if (!hgProportion::projection(dx, dy, v.dx, v.dy, p.dx, p.dy))
        return {};
    return p;
}

hgVector2D hgVector2D::rejectionOf(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    // Needed although projectionOf has the same test: without it, a zero direction would return v
    // itself instead of zero.
    if (isZero())
        return of(0.0, 0.0);
    const hgVector2D p = projectionOf(v);
    if (!p.isDefined())
        return {};
    return vectorOrUndefined(v.dx - p.dx, v.dy - p.dy);
}

// The signed length of v along this vector: direction (2, 0) and v (-3, 4) give -3.
double hgVector2D::scalarProjectionOf(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero())
        return 0.0;
    return hgProportion::dotOverLength(dx, dy, v.dx, v.dy);
}

double hgVector2D::angleTo(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero() || v.isZero())
        return 0.0;
    // atan2 of sine and cosine parts stays in range for nearly parallel
    // vectors, where an acos of their quotient can leave [-1, 1].
    const double c = dx * v.dy - dy * v.dx, d = dx * v.dx + dy * v.dy;
    // Two nonzero vectors give c and d both 0 only through underflow: (1e-200, 0) and (-1e-200, 0)
    // are pi apart, yet atan2(0, 0) would say 0.
    if (hgProportion::isNormalOrZero(c) && hgProportion::isNormalOrZero(d) && (c != 0.0 || d != 0.0))
        return std::atan2(std::fabs(c), d);
    // In proportion: each vector scaled by a power of two near 1.
    const int e = hgProportion::exponentOf(dx, dy), f = hgProportion::exponentOf(v.dx, v.dy);
    // Scaling by positive powers of two changes lengths but not directions, and the common factor
    // cancels within atan2. Each vector takes its own exponent, as their sizes may differ widely.
    const double ax = std::ldexp(dx, -e), ay = std::ldexp(dy, -e), bx = std::ldexp(v.dx, -f),
                 by = std::ldexp(v.dy, -f);
    return std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
}

hgVector2D hgVector2D::mean(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    const double sx = dx + v.dx, sy = dy + v.dy;
    if (!hgIsDefined(sx) || !hgIsDefined(sy))
        return {};
    // 1.5e308 + 1.5e308 overflows, while the halves of 7.5e307 add up to 1.5e308. Summing first
    // stays the normal way, because halving very small numbers can drop their last bit.
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return of(dx * 0.5 + v.dx * 0.5, dy * 0.5 + v.dy * 0.5);
    return of(sx * 0.5, sy * 0.5);
}

// Swaps and negates without rounding, so (3, 1) becomes exactly (-1, 3); rotated by pi/2 leaves
// small rounding remains.
hgVector2D hgVector2D::perpendicular() const
{
    if (!isDefined())
        return {};
    return of(-dy, dx);
}

hgVector2D hgVector2D::rotated(double angle) const
{
    if (!isDefined())
        return {};
    const double c = std::cos(angle), s = std::sin(angle);
    // A component can grow although the length does not: (1.7e308, 1.7e308) turned by pi/4 needs
    // about 2.4e308 in y and becomes undefined.
    return vectorOrUndefined(dx * c - dy * s, dx * s + dy * c);
}
