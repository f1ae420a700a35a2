/*
 * Implements the spatial point and the free measures of length, slope and zenith angle. The
 * overloads feed each other: points pass their coordinates on, coordinates become a way, and the
 * way becomes a length, a ratio or an angle. Definedness is tested in the overloads that take
 * points, while those over doubles guard only against zero runs, impossible lengths and overflow.
 */
#include "hgPoint3D.h"

#include "hgProportion.h"
#include "hgVector3D.h"

#include <cmath>

namespace {

// A point beyond the number range is none.
hgPoint3D pointOrUndefined(double x, double y, double z)
{
    // NaN fails these comparisons too, so it also ends as an undefined point.
    if (std::fabs(x) <= hgMaxDouble && std::fabs(y) <= hgMaxDouble && std::fabs(z) <= hgMaxDouble) [[likely]]
        return {x, y, z};
    return {};
}

// The way between two points, halved where it is longer than the number
// range (for measures that do not depend on its length).
void wayBetween(double x1, double y1, double z1, double x2, double y2, double z2, double& dx, double& dy,
                double& dz)
{
    dx = x2 - x1;
    dy = y2 - y1;
    dz = z2 - z1;
    if (!(std::fabs(dx) <= hgMaxDouble && std::fabs(dy) <= hgMaxDouble && std::fabs(dz) <= hgMaxDouble))
        [[unlikely]] {
        // All three components are halved even when only one overflowed; otherwise the direction
        // would change.
        dx = x2 * 0.5 - x1 * 0.5;
        dy = y2 * 0.5 - y1 * 0.5;
        dz = z2 * 0.5 - z1 * 0.5;
    }
}

} // namespace

hgPoint3D::~hgPoint3D() = default;

bool hgPoint3D::set(double px, double py, double pz)
{
    x = px;
    y = py;
    z = pz;
    return isDefined();
}

bool hgPoint3D::set(const hgPoint2D& p)
{
    x = p.x;
    y = p.y;
    z = hgUndefined;
    return false;
}

hgPoint3D hgPoint3D::operator+(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return pointOrUndefined(x + v.dx, y + v.dy, z + v.dz);
}

hgPoint3D hgPoint3D::operator-(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return pointOrUndefined(x - v.dx, y - v.dy, z - v.dz);
}

double hgPoint3D::distance(const hgPoint3D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    // Undefined beyond the number range.
    return hgProportion::definedOrUndefined(hgDistance3D(x, y, z, q.x, q.y, q.z));
}

double hgPoint3D::zenithAngle(const hgPoint3D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    // The overload over six doubles goes through wayBetween, so points farther apart than the
    // number range still have an angle.
    return hgZenithAngle(x, y, z, q.x, q.y, q.z);
}

double hgLength3D(double dx, double dy, double dz)
{
    // In proportion where the squares overflow or lose their digits.
    const double s = dx * dx + dy * dy + dz * dz;
    if (hgProportion::isNormalSquare(s)) [[likely]]
        return std::sqrt(s);
    return hgProportion::lengthInProportion(dx, dy, dz);
}

double hgDistance3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return hgLength3D(x2 - x1, y2 - y1, z2 - z1);
}

double hgDistance3D(const hgPoint3D& p, const hgPoint3D& q)
{
    // The member tests both points, so this overload gives hgUndefined for an undefined one,
    // unlike the overload over doubles.
    return p.distance(q);
}

// Slopes and zenith angles beyond the number range are undefined; both
// depend on the direction alone, so where the components overflow or lose
// their digits they are scaled by a power of two first.
double hgSlope(double run, double rise)
{
    // Caught before the division, which would give infinity or NaN. A run of 4 with a rise of 1
    // gives 0.25; a falling way over a positive run gives a negative slope.
    if (run == 0.0)
        return hgUndefined;
    return hgProportion::definedOrUndefined(rise / run);
}

double hgSlope(double dx, double dy, double dz)
{
    double run = hgLength(dx, dy);
    if (run == 0.0)
        return hgUndefined;
    if (!(run >= hgMinNormal && run <= hgMaxDouble)) [[unlikely]] {
        // One exponent is shared by all three components, which keeps dz / run as it was; the run
        // must then be rebuilt from the scaled values.
        const int e = hgProportion::exponentOf(dx, dy, dz);
        dx = std::ldexp(dx, -e);
        dy = std::ldexp(dy, -e);
        dz = std::ldexp(dz, -e);
        run = hgLength(dx, dy);
    }
    return hgProportion::definedOrUndefined(dz / run);
}

double hgSlope(double x1, double y1, double z1, double x2, double y2, double z2)
{
    double dx, dy, dz;
    wayBetween(x1, y1, z1, x2, y2, z2, dx, dy, dz);
    return hgSlope(dx, dy, dz);
}

double hgSlope(const hgPoint3D& p, const hgPoint3D& q)
{
    if (!p.isDefined() || !q.isDefined())
        return hgUndefined;
    return hgSlope(p.x, p.y, p.z, q.x, q.y, q.z);
}

double hgZenithAngle(double length, double dz)
{
    // A length shorter than |dz| cannot belong to the vector and would take acos outside its
    // domain. Length 5 with dz 3 gives acos(0.6), about 0.927; dz equal to -length gives pi.
    if (length <= 0.0 || length < std::fabs(dz))
        return hgUndefined;
    return std::acos(dz / length);
}

double hgZenithAngle(double dx, double dy, double dz)
{
    const double s = dx * dx + dy * dy + dz * dz;
    // The zero vector is let through here as well: its length of 0 makes the two-argument overload
    // return hgUndefined.
    if (hgProportion::isNormalSquare(s) || (dx == 0.0 && dy == 0.0 && dz == 0.0)) [[likely]]
        return hgZenithAngle(std::sqrt(s), dz);
    const int e = hgProportion::exponentOf(dx, dy, dz);
    const double a = std::ldexp(dx, -e), b = std::ldexp(dy, -e), c = std::ldexp(dz, -e);
    return hgZenithAngle(std::sqrt(a * a + b * b + c * c), c);
}

double hgZenithAngle(double x1, double y1, double z1, double x2, double y2, double z2)
{
    double dx, dy, dz;
    wayBetween(x1, y1, z1, x2, y2, z2, dx, dy, dz);
    return hgZenithAngle(dx, dy, dz);
}

double hgZenithAngle(const hgPoint3D& p, const hgPoint3D& q)
{
    return p.zenithAngle(q);
}
