/*
 * Computes distances, directions, midpoints, shifts and turns of plan points without letting a
 * number-range overflow pass as a result. The operations first test the point itself and give an
 * undefined point or hgUndefined when it is undefined. Where the difference of two coordinates can
 * exceed the largest double, the nearer/farther comparison and the rotation halve both operands
 * and calculate again.
 */
#include "hgPoint2D.h"

#include "hgAngle.h"
#include "hgProportion.h"
#include "hgVector2D.h"

#include <cmath>

namespace {

using hgProportion::pointOrUndefined;

// -1, 0 or 1 as a lies nearer to p than b, as near, or farther; also where
// the distances lie beyond the number range (from the ways halved).
int nearer(const hgPoint2D& p, const hgPoint2D& a, const hgPoint2D& b)
{
    double da = hgLength(a.x - p.x, a.y - p.y), db = hgLength(b.x - p.x, b.y - p.y);
    // Written as a negation so that an infinite or NaN length also lands here. With p.x = -1.5e308
    // and a.x = 1.5e308 the difference overflows, while the halves give 1.5e308. Both ways are
    // halved, so the comparison still holds.
    if (!(da <= hgMaxDouble && db <= hgMaxDouble)) [[unlikely]] {
        da = hgLength(a.x * 0.5 - p.x * 0.5, a.y * 0.5 - p.y * 0.5);
        db = hgLength(b.x * 0.5 - p.x * 0.5, b.y * 0.5 - p.y * 0.5);
    }
    return da < db ? -1 : da > db ? 1 : 0;
}

} // namespace

hgPoint2D::~hgPoint2D() = default;

hgPoint2D hgPoint2D::operator+(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return pointOrUndefined(x + v.dx, y + v.dy);
}

hgPoint2D hgPoint2D::operator-(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return pointOrUndefined(x - v.dx, y - v.dy);
}

double hgPoint2D::distance(const hgPoint2D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    // Undefined beyond the number range.
    return hgProportion::lengthOrUndefined(q.x - x, q.y - y);
}

double hgPoint2D::direction(const hgPoint2D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    return hgDirection(x, y, q.x, q.y);
}

hgPoint2D hgPoint2D::midPoint(const hgPoint2D& q) const
{
    if (!isDefined() || !q.isDefined())
        return {};
    return hgProportion::midPoint(x, y, q.x, q.y);
}

hgPoint2D hgPoint2D::closestOf(const hgPoint2D& a, const hgPoint2D& b) const
{
    if (!isDefined() || (!a.isDefined() && !b.isDefined()))
        return {};
    // b is tested before nearer() runs, because nearer() checks nothing itself; a tie yields 0 and
    // picks a.
    if (a.isDefined() && (!b.isDefined() || nearer(*this, a, b) <= 0))
        return a;
    return b;
}

hgPoint2D hgPoint2D::farthestOf(const hgPoint2D& a, const hgPoint2D& b) const
{
    if (!isDefined() || (!a.isDefined() && !b.isDefined()))
        return {};
    // Strictly greater, so a tie falls through to b.
    if (a.isDefined() && (!b.isDefined() || nearer(*this, a, b) > 0))
        return a;
    return b;
}

int hgPoint2D::relation(const hgPoint2D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgRelInvalid;
    return *this == q ? hgRelEqual : hgRelApart;
}

hgPoint2D hgPoint2D::translated(double dx, double dy) const
{
    if (!isDefined())
        return {};
    return pointOrUndefined(x + dx, y + dy);
}

hgPoint2D hgPoint2D::rotated(double angle, const hgPoint2D& c) const
{
    if (!isDefined())
        return {};
    const double co = std::cos(angle), si = std::sin(angle);
    const double dx = x - c.x, dy = y - c.y;
    // The centre is moved to the origin, the way is turned, and the centre is added back: (2, 0)
    // about (1, 0) by pi/2 gives (1, 1) up to rounding.
    const hgPoint2D r(dx * co - dy * si + c.x, dx * si + dy * co + c.y);
    if (std::fabs(r.x) <= hgMaxDouble && std::fabs(r.y) <= hgMaxDouble) [[likely]]
        return r;
    // A way from the centre longer than the number range: turned halved.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(angle))
        return r;
    const double hx = x * 0.5 - c.x * 0.5, hy = y * 0.5 - c.y * 0.5;
    // Doubling comes last: the turned half way may fit only once the half centre has been added.
    return pointOrUndefined((hx * co - hy * si + c.x * 0.5) * 2.0, (hx * si + hy * co + c.y * 0.5) * 2.0);
}
