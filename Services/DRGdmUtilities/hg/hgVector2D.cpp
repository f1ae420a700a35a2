#include "hgVector2D.h"

#include "hgAngle.h"

#include <cmath>

hgVector2D::~hgVector2D() = default;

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
    return std::sqrt(dx * dx + dy * dy);
}

double hgVector2D::squaredLength() const
{
    if (!isDefined())
        return hgUndefined;
    return dx * dx + dy * dy;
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
    return of(dx + v.dx, dy + v.dy);
}

hgVector2D hgVector2D::operator-(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return of(dx - v.dx, dy - v.dy);
}

hgVector2D hgVector2D::operator-() const
{
    if (!isDefined())
        return {};
    return of(-dx, -dy);
}

hgVector2D hgVector2D::operator*(double f) const
{
    if (!isDefined())
        return {};
    return of(dx * f, dy * f);
}

double hgVector2D::dot(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    return dx * v.dx + dy * v.dy;
}

double hgVector2D::cross(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    return dx * v.dy - dy * v.dx;
}

hgVector2D hgVector2D::scaledTo(double len) const
{
    if (!isDefined())
        return {};
    if (isZero())
        return of(0.0, 0.0);
    const double f = len / std::sqrt(dx * dx + dy * dy);
    return of(dx * f, dy * f);
}

hgVector2D hgVector2D::projectionOf(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    if (isZero())
        return of(0.0, 0.0);
    const double f = (dx * v.dx + dy * v.dy) / (dx * dx + dy * dy);
    return of(dx * f, dy * f);
}

hgVector2D hgVector2D::rejectionOf(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    if (isZero())
        return of(0.0, 0.0);
    const hgVector2D p = projectionOf(v);
    return of(v.dx - p.dx, v.dy - p.dy);
}

double hgVector2D::scalarProjectionOf(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero())
        return 0.0;
    return (dx * v.dx + dy * v.dy) / std::sqrt(dx * dx + dy * dy);
}

double hgVector2D::angleTo(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero() || v.isZero())
        return 0.0;
    // atan2 of sine and cosine parts stays in range for nearly parallel
    // vectors, where an acos of their quotient can leave [-1, 1].
    return std::atan2(std::fabs(dx * v.dy - dy * v.dx), dx * v.dx + dy * v.dy);
}

hgVector2D hgVector2D::mean(const hgVector2D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    const double sx = dx + v.dx, sy = dy + v.dy;
    if (!hgIsDefined(sx) || !hgIsDefined(sy))
        return {};
    return of(sx * 0.5, sy * 0.5);
}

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
    return of(dx * c - dy * s, dx * s + dy * c);
}
