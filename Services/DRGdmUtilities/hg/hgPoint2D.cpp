#include "hgPoint2D.h"

#include "hgAngle.h"
#include "hgVector2D.h"

#include <cmath>

hgPoint2D::~hgPoint2D() = default;

hgPoint2D hgPoint2D::operator+(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return {x + v.dx, y + v.dy};
}

hgPoint2D hgPoint2D::operator-(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return {x - v.dx, y - v.dy};
}

double hgPoint2D::distance(const hgPoint2D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    return hgLength(q.x - x, q.y - y);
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
    return {(x + q.x) * 0.5, (y + q.y) * 0.5};
}

hgPoint2D hgPoint2D::closestOf(const hgPoint2D& a, const hgPoint2D& b) const
{
    if (!isDefined() || (!a.isDefined() && !b.isDefined()))
        return {};
    const double da = a.isDefined() ? distance(a) : hgUndefined;
    const double db = b.isDefined() ? distance(b) : hgUndefined;
    if (a.isDefined() && (!b.isDefined() || da <= db))
        return a;
    return b;
}

hgPoint2D hgPoint2D::farthestOf(const hgPoint2D& a, const hgPoint2D& b) const
{
    if (!isDefined() || (!a.isDefined() && !b.isDefined()))
        return {};
    const double da = a.isDefined() ? distance(a) : hgUndefined;
    const double db = b.isDefined() ? distance(b) : hgUndefined;
    if (a.isDefined() && da > db)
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
    return {x + dx, y + dy};
}

hgPoint2D hgPoint2D::rotated(double angle, const hgPoint2D& c) const
{
    if (!isDefined())
        return {};
    const double co = std::cos(angle), si = std::sin(angle);
    const double dx = x - c.x, dy = y - c.y;
    return {dx * co - dy * si + c.x, dx * si + dy * co + c.y};
}
