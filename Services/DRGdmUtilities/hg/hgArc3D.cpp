/*
 * Gives a plan arc heights that vary linearly between its two ends. The base class does the plan
 * geometry; the code here works out plan lengths, hands them to it and adds the matching height
 * from one linear formula. Lengths measured in space are first turned into plan lengths. Each
 * measure tries the plain formula and, where a rise or length leaves the normal number range,
 * falls back to halved or scaled values. Invalid arcs yield undefined values or empty results.
 */
#include "hgArc3D.h"

#include "hgFixedVector3D.h"
#include "hgProportion.h"

#include <algorithm>
#include <cmath>

namespace {

// The rise from z1 to z2 and the plan length, halved where the rise
// overflows and scaled alike by a power of two near 1: for the measures that
// depend on their ratio alone, where the plain ones overflow or lose their
// digits.
void riseAndRun(double z1, double z2, double len, double& rise, double& run)
{
    rise = z2 - z1;
    run = len;
    // Heights of -1.5e308 and 1.5e308 differ by more than a double holds; their halves differ by
    // 1.5e308, which fits. Halving the run as well keeps the ratio.
    if (!(std::fabs(rise) <= hgMaxDouble)) {
        rise = z2 * 0.5 - z1 * 0.5;
        run = len * 0.5;
    }
    const int e = hgProportion::exponentOf(rise, run);
    rise = std::ldexp(rise, -e);
    run = std::ldexp(run, -e);
}

// The share of the length in space that the plan length is: L / hypot(L, dz).
double planShare(double z1, double z2, double len)
{
    double rise, run;
    riseAndRun(z1, z2, len, rise, run);
    return run / std::hypot(run, rise);
}

} // namespace

hgArc3D::~hgArc3D() = default;

bool hgArc3D::set(double x1, double y1, double z1, double x2, double y2, double z2, double radius,
                  bool counterClockwise, bool large)
{
    *this = hgArc3D();
    setByRadius(x1, y1, x2, y2, radius, counterClockwise, large);
    // Heights are stored even when the plan arc is invalid, and undefined heights do not make the
    // result false; methods that need them check heightsDefined() themselves.
    m_z1 = z1;
    m_z2 = z2;
    return isValid();
}

bool hgArc3D::set(const hgPoint3D& start, const hgPoint3D& end, double radius, bool counterClockwise, bool large)
{
    return set(start.x, start.y, start.z, end.x, end.y, end.z, radius, counterClockwise, large);
}

bool hgArc3D::set(const hgPoint3D& start, const hgPoint3D& end)
{
    return set(start, end, 0.0, true, false);
}

bool hgArc3D::set(const hgArc2D& plan, double z1, double z2)
{
    // Everything is read out by value before the called overload resets this object, so plan may
    // be this very arc.
    const hgPoint2D s = plan.start(), e = plan.end();
    return set(s.x, s.y, z1, e.x, e.y, z2, plan.radius(), plan.isCounterClockwise(), plan.isValid() && plan.isLarge());
}

double hgArc3D::heightAt(double s) const
{
    if (!isValid() || !heightsDefined())
        return hgUndefined;
    const double len = length();
    if (len == 0.0)
        return m_z1;
    // The undefined value is the finite number -9e99, so without this test it would extrapolate to
    // an ordinary-looking height.
    if (!hgIsDefined(s))
        return hgUndefined;
    // With heights 10 and 14 over a plan length of 8, s = 2 gives 11 and s = -2 gives 9: s is not
    // limited to the arc here.
    const double z = (m_z2 - m_z1) / len * s + m_z1;
    if (std::fabs(z) <= hgMaxDouble) [[likely]]
        return z;
    // A rise or slope beyond the number range: from the halves, the share
    // of the length first; undefined beyond the range.
    return hgProportion::definedOrUndefined(((m_z2 * 0.5 - m_z1 * 0.5) * (s / len) + m_z1 * 0.5) * 2.0);
}

double hgArc3D::heightDifference() const
{
    const double d = m_z2 - m_z1;
    return std::fabs(d) <= hgMaxDouble || !heightsDefined() ? d : hgUndefined;
}

// Similar triangles: a plan length of 3 with a rise of 4 is 5 in space, so s = 5 maps to 3.
// Callers handle len 0 beforehand and limit the result to the arc themselves.
double hgArc3D::planLengthOf(double s, double len) const
{
    const double len3 = std::hypot(len, m_z2 - m_z1);
    if (len3 >= hgMinNormal && len3 <= hgMaxDouble) [[likely]]
        return s * len / len3;
    return s * planShare(m_z1, m_z2, len);
}

hgPoint3D hgArc3D::midPoint3D() const
{
    if (!isValid())
        return {};
    return {midPoint(), heightsDefined() ? hgProportion::middle(m_z1, m_z2) : hgUndefined};
}

bool hgArc3D::isClosed3D() const
{
    return start() == end() && m_z1 == m_z2;
}

bool hgArc3D::operator==(const hgArc3D& a) const
{
    return centre() == a.centre() && start() == a.start() && m_z1 == a.m_z1 && end() == a.end() &&
           m_z2 == a.m_z2 && radius() == a.radius() && isCounterClockwise() == a.isCounterClockwise();
}

hgFixedVector3D hgArc3D::chord3D() const
{
    return {startPoint3D(), endPoint3D()};
}

double hgArc3D::minZ() const
{
    return isValid() ? std::min(m_z1, m_z2) : hgUndefined;
}

double hgArc3D::maxZ() const
{
    return isValid() ? std::max(m_z1, m_z2) : hgUndefined;
}

double hgArc3D::length3D() const
{
    if (!isValid() || !heightsDefined())
        return hgUndefined;
    // Undefined beyond the number range.
    return hgProportion::definedOrUndefined(std::hypot(length(), m_z2 - m_z1));
}

double hgArc3D::slope() const
{
    if (!isValid() || !heightsDefined())
        return hgUndefined;
    const double len = length();
    if (len == 0.0)
        return hgUndefined;
    const double g = (m_z2 - m_z1) / len;
    if (std::fabs(g) <= hgMaxDouble) [[likely]]
        return g;
    // The slope can fit although the rise does not: from -1e308 to 1e308 over 1e10 it is 2e298.
    double rise, run;
    riseAndRun(m_z1, m_z2, len, rise, run);
    return hgProportion::definedOrUndefined(rise / run);
}

double hgArc3D::zenithAngle() const
{
    if (!isValid() || !heightsDefined())
        return hgUndefined;
    const double dz = m_z2 - m_z1, l3 = std::hypot(length(), dz);
    if (l3 >= hgMinNormal && l3 <= hgMaxDouble) [[likely]]
        return hgZenithAngle(l3, dz);
    double rise, run;
    riseAndRun(m_z1, m_z2, length(), rise, run);
    return hgZenithAngle(std::hypot(run, rise), rise);
}

hgPoint3D hgArc3D::footPoint3D(const hgPoint2D& p) const
{
    if (!isValid())
        return {};
    const hgPoint2D q = footPoint(p);
    if (!q.isDefined())
        return {};
    return {q, heightAt(distanceAlong(q))};
}

hgPoint3D hgArc3D::pointAtLength3D(double s, bool spatial) const
{
    if (!isValid() || !heightsDefined())
        return {};
    const double len = length();
    if (len == 0.0) {
        // A vertical segment: spatial lengths climb it; a height beyond the
        // number range is undefined.
        const double dz = m_z2 - m_z1;
        // From height 10 down to 4, a spatial length of 2 gives 8 and anything past 6 stays at 4.
        // A plan length cannot move along a vertical segment, so it gives the start height.
        const double up = spatial ? std::clamp(s, 0.0, std::fabs(dz)) : 0.0;
        return {start(), hgProportion::definedOrUndefined(m_z1 + (dz < 0.0 ? -up : up))};
    }
    // The plan point stops at the ends; so does its height.
    const double planS = std::clamp(spatial ? planLengthOf(s, len) : s, 0.0, len);
    return {pointAtLength(planS), heightAt(planS)};
}

hgPoint3D hgArc3D::pointAtOffset3D(double s, double d) const
{
    if (!isValid())
        return {};
    return {pointAtOffset(s, d), heightAt(s)};
}

hgArc3D hgArc3D::reversed3D() const
{
    if (!isValid())
        return {};
    return {reversed(), m_z2, m_z1};
}

hgArc3D hgArc3D::subArc3D(double a, double b, bool spatial) const
{
    if (!isValid() || !heightsDefined())
        return {};
    const double len = length(), len3 = length3D();
    const double total = spatial ? len3 : len;
    // A spatial length beyond the number range makes total the negative undefined value, so every
    // request is refused. The negated form also refuses NaN.
    if (!(a >= 0.0 && a <= total && b >= 0.0 && b <= total))
        return {};
    hgArc3D r;
    if (len == 0.0) {
        // Assigns only the plan part of r; its heights follow separately.
        static_cast<hgArc2D&>(r) = subArc(0.0, 0.0);
        r.m_z1 = pointAtLength3D(a, spatial).z;
        r.m_z2 = pointAtLength3D(b, spatial).z;
        return r;
    }
    // Rounding in the conversion may land just past len, hence the cap. The same capped lengths
    // cut the plan and give the heights, so both agree at the new ends.
    const double pa = std::min(spatial ? planLengthOf(a, len) : a, len),
                 pb = std::min(spatial ? planLengthOf(b, len) : b, len);
    static_cast<hgArc2D&>(r) = subArc(pa, pb);
    r.m_z1 = heightAt(pa);
    r.m_z2 = heightAt(pb);
    return r;
}
