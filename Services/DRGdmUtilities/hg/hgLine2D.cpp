#include "hgLine2D.h"

#include "hgAngle.h"
#include "hgExact.h"
#include "hgFixedVector2D.h"
#include "hgProportion.h"

#include <algorithm>
#include <cmath>

namespace {

// The distance of p from line l where the plain quotient of the filtered
// side does not tell it: from the exact side, in proportion where the
// products overflow or lose their digits.
[[gnu::noinline]] double distanceExactly(const hgLine2D& l, const hgPoint2D& p)
{
    const double d = hgProportion::crossOverLength(
        hgExact::side(l.x, l.y, l.dx, l.dy, p.x, p.y), l.dx, l.dy, p.x - l.x, p.y - l.y,
        [&](int e1, int e2) { return hgExact::side(l.x, l.y, l.dx, l.dy, p.x, p.y, e1, e2); });
    return hgIsDefined(d) ? std::fabs(d) : hgUndefined;
}

// The foot of p on line l where the products of the projection overflow or
// lose their digits.
[[gnu::cold, gnu::noinline]] hgPoint2D footPointInProportion(const hgLine2D& l, const hgPoint2D& p)
{
    double ox, oy;
    if (!hgProportion::projection(l.dx, l.dy, p.x - l.x, p.y - l.y, ox, oy))
        return {};
    return hgProportion::pointOrUndefined(l.x + ox, l.y + oy);
}

// The side of p where the plain products overflow: in proportion, with the
// direction and the way to p scaled by powers of two near 1, and the line's
// point and p halved first where that way is longer than the number range;
// a value beyond the range is the largest of its sign.
[[gnu::cold, gnu::noinline]] double sideInProportion(const hgLine2D& l, const hgPoint2D& p)
{
    double px = l.x, py = l.y, qx = p.x, qy = p.y;
    int k = 0;
    if (!(std::fabs(qx - px) <= hgMaxDouble && std::fabs(qy - py) <= hgMaxDouble)) {
        px *= 0.5;
        py *= 0.5;
        qx *= 0.5;
        qy *= 0.5;
        k = 1;
    }
    const int e1 = hgProportion::exponentOf(l.dx, l.dy), e2 = hgProportion::exponentOf(qx - px, qy - py);
    const double v = std::ldexp(hgExact::side(px, py, l.dx, l.dy, qx, qy, e1, e2), e1 + e2 + k);
    return std::clamp(v, -hgMaxDouble, hgMaxDouble);
}

} // namespace

hgLine2D::~hgLine2D() = default;

hgLine2D hgLine2D::direct(double px, double py, double vx, double vy)
{
    hgLine2D l;
    l.x = px;
    l.y = py;
    l.dx = vx;
    l.dy = vy;
    return l;
}

bool hgLine2D::set(double x1, double y1, double x2, double y2)
{
    x = x1;
    y = y1;
    dx = x2 - x1;
    dy = y2 - y1;
    // Points farther apart than the number range: the way between them
    // halved, the same line.
    if (!(std::fabs(dx) <= hgMaxDouble && std::fabs(dy) <= hgMaxDouble) && hgIsDefined(x2) && hgIsDefined(y2))
        [[unlikely]] {
        dx = x2 * 0.5 - x1 * 0.5;
        dy = y2 * 0.5 - y1 * 0.5;
    }
    return isValid();
}

bool hgLine2D::set(const hgPoint2D& p1, const hgPoint2D& p2)
{
    return set(p1.x, p1.y, p2.x, p2.y);
}

bool hgLine2D::set(const hgFixedVector2D& segment)
{
    return set(segment.x1, segment.y1, segment.x2, segment.y2);
}

bool hgLine2D::set(const hgPoint2D& point, const hgVector2D& vector)
{
    x = point.x;
    y = point.y;
    dx = (vector.dx + point.x) - point.x;
    dy = (point.y + vector.dy) - point.y;
    // A second point beyond the number range: halved, the same line.
    if (!(std::fabs(dx) <= hgMaxDouble && std::fabs(dy) <= hgMaxDouble) && vector.isDefined()) [[unlikely]] {
        dx = (vector.dx * 0.5 + point.x * 0.5) - point.x * 0.5;
        dy = (point.y * 0.5 + vector.dy * 0.5) - point.y * 0.5;
    }
    return isValid();
}

bool hgLine2D::set(const hgPoint2D& point, double angle)
{
    return set(point, hgVector2D::of(std::cos(angle), std::sin(angle)));
}

bool hgLine2D::operator==(const hgLine2D& line) const
{
    const bool va = isValid(), vb = line.isValid();
    if (!va || !vb)
        return !va && !vb;
    // Parallel directions and the other line's point on this one.
    return hgExact::diffOfProducts(dx, line.dy, dy, line.dx) == 0.0 &&
           hgExact::side(x, y, dx, dy, line.x, line.y) == 0.0;
}

double hgLine2D::slope() const
{
    if (dx == 0.0)
        return hgMaxDouble;
    // Undefined beyond the number range.
    return hgProportion::definedOrUndefined(dy / dx);
}

double hgLine2D::angle() const
{
    if (!isValid())
        return hgUndefined;
    return hgAngle(dx, dy);
}

double hgLine2D::side(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    const double v = hgExact::side(x, y, dx, dy, p.x, p.y);
    if (std::fabs(v) <= hgMaxDouble) [[likely]]
        return v;
    return sideInProportion(*this, p);
}

double hgLine2D::distance(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    // Cross product over the length: exactly 0 for a point on the line. The
    // plain quotient where the filter decides the side and the square of the
    // length is a normal number, else from the exact side.
    double o;
    const double sq = dx * dx + dy * dy;
    if (hgExact::sideFiltered(x, y, dx, dy, p.x, p.y, o) && hgProportion::isNormalSquare(sq) &&
        std::fabs(o) <= hgMaxDouble) [[likely]]
        return std::fabs(o) / std::sqrt(sq);
    return distanceExactly(*this, p);
}

hgPoint2D hgLine2D::footPoint(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return {};
    const double wx = p.x - x, wy = p.y - y;
    const double sq = dx * dx + dy * dy, d = dx * wx + dy * wy, t = d / sq;
    if (hgProportion::isPlainProjection(sq, d, t)) [[likely]] {
        const double fx = x + dx * t, fy = y + dy * t;
        if (std::fabs(fx) + std::fabs(fy) <= hgMaxDouble) [[likely]]
            return {fx, fy};
    }
    return footPointInProportion(*this, p);
}

bool hgLine2D::isParallel(const hgLine2D& line) const
{
    return hgExact::diffOfProducts(dx, line.dy, dy, line.dx) == 0.0;
}

int hgLine2D::relationToPoint(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgRelInvalid;
    return hgExact::side(x, y, dx, dy, p.x, p.y) == 0.0 ? hgRelOn : hgRelApart;
}

int hgLine2D::relationToLine(const hgLine2D& line) const
{
    if (!isValid() || !line.isValid())
        return hgRelInvalid;
    if (*this == line)
        return hgRelEqual;
    return isParallel(line) ? hgRelApart : hgRelCrossing;
}

int hgLine2D::intersect(const hgLine2D& line, hgPoint2D& out) const
{
    if (relationToLine(line) != hgRelCrossing)
        return 0;
    // Both products as accurate as the exact predicates make them.
    const double den = hgExact::diffOfProducts(dy, line.dx, dx, line.dy);
    if (den == 0.0)
        return 0;
    const double n = hgExact::side(x, y, dx, dy, line.x, line.y);
    const double s = n / den;
    if (!hgIsDefined(line.dx) || !hgIsDefined(line.dy) || !hgIsDefined(line.x) || !hgIsDefined(line.y)) {
        out = {};
        return 1;
    }
    double px = line.dx * s, py = line.dy * s;
    if (!hgProportion::isNormalOrZero(n) || !hgProportion::isNormal(den) || !std::isfinite(px) ||
        !std::isfinite(py)) {
        // In proportion: both with this line's direction, the other's and the
        // way between their points scaled by powers of two near 1.
        const int e1 = hgProportion::exponentOf(dx, dy), e2 = hgProportion::exponentOf(line.x - x, line.y - y),
                  e3 = hgProportion::exponentOf(line.dx, line.dy);
        const double ex = std::ldexp(line.dx, -e3), ey = std::ldexp(line.dy, -e3);
        const double t = hgExact::side(x, y, dx, dy, line.x, line.y, e1, e2) /
                         hgExact::diffOfProducts(std::ldexp(dy, -e1), ex, std::ldexp(dx, -e1), ey);
        px = std::ldexp(ex * t, e2);
        py = std::ldexp(ey * t, e2);
    }
    const hgPoint2D p(line.x + px, line.y + py);
    if (!hgIsDefined(px) || !hgIsDefined(py) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        out = {};
        return 1;
    }
    out = p;
    return 1;
}

hgPoint2D hgLine2D::intersection(const hgLine2D& line) const
{
    hgPoint2D p;
    intersect(line, p);
    return p;
}
