/*
 * Extends the vector arithmetic to three components, with the same handling of undefined operands
 * and results out of range. Dot product, cross product, scaling and angle first try the plain
 * formula, test its result, and go to a slower path only if the test fails. The dot product and
 * angle there work on copies scaled to near 1, while the cross product uses exact differences of
 * products. rejectionOf builds on projectionOf, and both take the object itself as the direction.
 */
#include "hgVector3D.h"

#include "hgExact.h"
#include "hgProportion.h"

#include <cmath>

namespace {

// A vector beyond the number range is none.
hgVector3D vectorOrUndefined(double x, double y, double z)
{
    // One component out of range, or NaN, discards the whole vector, so no result is partly
    // usable.
    if (std::fabs(x) <= hgMaxDouble && std::fabs(y) <= hgMaxDouble && std::fabs(z) <= hgMaxDouble) [[likely]]
        return {x, y, z};
    return {};
}

// A vector scaled by a power of two that brings its largest component near 1.
struct Scaled {
    // The original component is x times 2 to the power e, likewise for y and z; whoever needs true
    // sizes has to put e back.
    double x, y, z;
    int e;
};

// ldexp changes only the exponent, so digits survive, except in components so much smaller than
// the largest that they underflow.
Scaled scaled(const hgVector3D& v)
{
    const int e = hgProportion::exponentOf(v.dx, v.dy, v.dz);
    return {std::ldexp(v.dx, -e), std::ldexp(v.dy, -e), std::ldexp(v.dz, -e), e};
}

// With components near 1 the sum cannot overflow. It lacks the factor 2 to the power a.e + b.e,
// which dotInProportion restores and angleInProportion does not need.
double dotOf(const Scaled& a, const Scaled& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The dot product where the plain products overflow or lose their digits:
// in proportion, undefined beyond the number range.
[[gnu::cold, gnu::noinline]] double dotInProportion(const hgVector3D& v, const hgVector3D& w)
{
    const Scaled a = scaled(v), b = scaled(w);
    // Large products may cancel before the factor returns: (1e200, 1e200, 0) and (1e200, -1e200,
    // 0) give NaN plainly but 0 here. If the true value is too large, ldexp yields infinity and
    // the result is undefined.
    return hgProportion::definedOrUndefined(std::ldexp(dotOf(a, b), a.e + b.e));
}

// The cross product where the plain one overflows: each component exactly,
// rounded; none beyond the number range.
[[gnu::cold, gnu::noinline]] hgVector3D crossInProportion(const hgVector3D& v, const hgVector3D& w)
{
    // The components follow the cycle x, y, z; exchanging the two products in a line would flip
    // the sign of that component.
    return vectorOrUndefined(hgExact::diffOfProducts(v.dy, w.dz, v.dz, w.dy),
                             hgExact::diffOfProducts(v.dz, w.dx, v.dx, w.dz),
                             hgExact::diffOfProducts(v.dx, w.dy, v.dy, w.dx));
}

// The angle between two vectors where the plain products overflow or lose
// their digits: each scaled by a power of two near 1 first.
[[gnu::cold, gnu::noinline]] double angleInProportion(const hgVector3D& v, const hgVector3D& w)
{
    const Scaled a = scaled(v), b = scaled(w);
    const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    // Sine and cosine parts carry the same scale factor, which cancels in atan2. Both vectors are
    // nonzero here, because angleTo has already answered for zero ones.
    return std::atan2(hgProportion::lengthOrUndefined(cx, cy, cz), dotOf(a, b));
}

} // namespace

hgVector3D::~hgVector3D() = default;

bool hgVector3D::set(double x, double y, double z)
{
    dx = x;
    dy = y;
    dz = z;
    return isDefined();
}

// Stores the differences even when the result is false.
bool hgVector3D::set(const hgPoint3D& from, const hgPoint3D& to)
{
    return set(to.x - from.x, to.y - from.y, to.z - from.z);
}

// dz has to be given afterwards; until then the operations here treat the vector as undefined,
// although isDefined2D may already be true.
bool hgVector3D::set(const hgVector2D& v)
{
    dx = v.dx;
    dy = v.dy;
    dz = hgUndefined;
    return false;
}

hgVector3D hgVector3D::operator+(const hgVector3D& v) const
{
    // isDefined is the three-component test, so an operand lacking only dz makes the whole sum
    // undefined, plan part included.
    if (!isDefined() || !v.isDefined())
        return {};
    return vectorOrUndefined(dx + v.dx, dy + v.dy, dz + v.dz);
}

hgVector3D hgVector3D::operator-(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return vectorOrUndefined(dx - v.dx, dy - v.dy, dz - v.dz);
}

hgVector3D hgVector3D::operator-() const
{
    // Negating the marker -9e99 would produce an ordinary looking 9e99.
    if (!isDefined())
        return {};
    return {-dx, -dy, -dz};
}

hgVector3D hgVector3D::operator*(double f) const
{
    if (!isDefined())
        return {};
    return vectorOrUndefined(dx * f, dy * f, dz * f);
}

// Products, lengths and the measures below are undefined beyond the number
// range, and taken in proportion where the plain products overflow or lose
// their digits.
double hgVector3D::dot(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    const double d = dx * v.dx + dy * v.dy + dz * v.dz;
    // A NaN from infinity minus infinity fails this comparison too and takes the slower path.
    if (std::fabs(d) <= hgMaxDouble) [[likely]]
        return d;
    return dotInProportion(*this, v);
}

// Right-handed: (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and exchanging the operands reverses the
// result.
hgVector3D hgVector3D::cross(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    const hgVector3D c(dy * v.dz - dz * v.dy, dz * v.dx - dx * v.dz, dx * v.dy - dy * v.dx);
    if (std::fabs(c.dx) <= hgMaxDouble && std::fabs(c.dy) <= hgMaxDouble && std::fabs(c.dz) <= hgMaxDouble)
        [[likely]]
        return c;
    return crossInProportion(*this, v);
}

double hgVector3D::length() const
{
    if (!isDefined())
        return hgUndefined;
    return hgProportion::lengthOrUndefined(dx, dy, dz);
}

double hgVector3D::squaredLength() const
{
    if (!isDefined())
        return hgUndefined;
    return hgProportion::definedOrUndefined(dx * dx + dy * dy + dz * dz);
}

// Needs dz: a vector with plan components alone has no slope.
double hgVector3D::slope() const
{
    if (!isDefined())
        return hgUndefined;
    return hgSlope(dx, dy, dz);
}

double hgVector3D::zenithAngle() const
{
    if (!isDefined())
        return hgUndefined;
    return hgZenithAngle(dx, dy, dz);
}

hgVector3D hgVector3D::scaledTo(double len) const
{
    if (!isDefined())
        return {};
    if (isZero())
        return {0.0, 0.0, 0.0};
    // For (2, 3, 6) and length 14, s is 49 and f is 2, giving (4, 6, 12). The zero vector must be
    // gone by now, or f would divide by zero.
    const double s = dx * dx + dy * dy + dz * dz, f = len / std::sqrt(s);
    if (hgProportion::isPlainScale(s, f, len)) [[likely]] {
        const hgVector3D r(dx * f, dy * f, dz * f);
        if (std::fabs(r.dx) <= hgMaxDouble && std::fabs(r.dy) <= hgMaxDouble && std::fabs(r.dz) <= hgMaxDouble)
            [[likely]]
            return r;
    }
    // Reached when s or f is unfit for plain scaling and also when a scaled component leaves the
    // range.
    hgVector3D r;
    hgProportion::scaledToInProportion(dx, dy, dz, len, r.dx, r.dy, r.dz);
    return vectorOrUndefined(r.dx, r.dy, r.dz);
}

hgVector3D hgVector3D::projectionOf(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    if (isZero())
        return {0.0, 0.0, 0.0};
    hgVector3D p;
    // p is filled through its references; on failure a fresh undefined vector is returned, so
    // nothing written to p gets out.
    if (!hgProportion::projection(dx, dy, dz, v.dx, v.dy, v.dz, p.dx, p.dy, p.dz))
        return {};
    return p;
}

hgVector3D hgVector3D::rejectionOf(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    // Decides the zero direction before the subtraction, which would otherwise hand back v
    // unchanged.
    if (isZero())
        return {0.0, 0.0, 0.0};
    const hgVector3D p = projectionOf(v);
    if (!p.isDefined())
        return {};
    // Direction (0, 0, 2) and v (3, 4, 5): the projection is (0, 0, 5), which leaves (3, 4, 0).
    return vectorOrUndefined(v.dx - p.dx, v.dy - p.dy, v.dz - p.dz);
}

// Negative when v points against this vector: direction (0, 0, 2) and v (1, 0, -3) give -3.
double hgVector3D::scalarProjectionOf(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero())
        return 0.0;
    return hgProportion::definedOrUndefined(hgProportion::dotOverLength(dx, dy, dz, v.dx, v.dy, v.dz));
}

double hgVector3D::angleTo(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero() || v.isZero())
        return 0.0;
    // atan2 stays in range where acos of the cosine can leave [-1, 1].
    const double cx = dy * v.dz - dz * v.dy, cy = dz * v.dx - dx * v.dz, cz = dx * v.dy - dy * v.dx;
    // s is the squared length of the cross product, d the dot product: (1, 0, 0) and (1, 1, 0)
    // give s = 1 and d = 1, hence pi/4.
    const double s = cx * cx + cy * cy + cz * cz, d = dx * v.dx + dy * v.dy + dz * v.dz;
    // s = 0 alone is ambiguous: the cross product may be zero, or its components so small that
    // their squares vanish, as with 1e-170. Hence the components are tested themselves. s and d
    // both 0 leaves atan2 no direction and goes to the scaled path.
    if ((hgProportion::isNormalSquare(s) || (cx == 0.0 && cy == 0.0 && cz == 0.0)) &&
        hgProportion::isNormalOrZero(d) && (s != 0.0 || d != 0.0)) [[likely]]
        return std::atan2(std::sqrt(s), d);
    return angleInProportion(*this, v);
}

hgVector3D hgVector3D::mean(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    // These sums serve only the test below; the result is formed anew by middle, so an overflowing
    // sum does not end up in it.
    const double sx = dx + v.dx, sy = dy + v.dy, sz = dz + v.dz;
    if (!hgIsDefined(sx) || !hgIsDefined(sy) || !hgIsDefined(sz))
        return {};
    // Halves summed where the sum overflows.
    return {hgProportion::middle(dx, v.dx), hgProportion::middle(dy, v.dy), hgProportion::middle(dz, v.dz)};
}
