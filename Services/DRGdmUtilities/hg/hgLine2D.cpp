#include "hgLine2D.h"

#include "hgAngle.h"
#include "hgExact.h"
#include "hgFixedVector2D.h"
#include "hgProportion.h"

#include <cmath>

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
    return dy / dx;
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
    return hgExact::side(x, y, dx, dy, p.x, p.y);
}

double hgLine2D::distance(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    // Cross product over the length: exactly 0 for a point on the line.
    const double d = hgProportion::crossOverLength(hgExact::side(x, y, dx, dy, p.x, p.y), dx, dy, p.x - x, p.y - y,
                                                   [&](int e1, int e2) { return hgExact::side(x, y, dx, dy, p.x, p.y, e1, e2); });
    return hgIsDefined(d) ? std::fabs(d) : hgUndefined;
}

hgPoint2D hgLine2D::footPoint(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return {};
    double ox, oy;
    if (!hgProportion::projection(dx, dy, p.x - x, p.y - y, ox, oy))
        return {};
    return {x + ox, y + oy};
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
