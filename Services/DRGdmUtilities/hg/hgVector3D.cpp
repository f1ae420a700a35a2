#include "hgVector3D.h"

#include <cmath>

hgVector3D::~hgVector3D() = default;

bool hgVector3D::set(double x, double y, double z)
{
    dx = x;
    dy = y;
    dz = z;
    return isDefined();
}

bool hgVector3D::set(const hgPoint3D& from, const hgPoint3D& to)
{
    return set(to.x - from.x, to.y - from.y, to.z - from.z);
}

bool hgVector3D::set(const hgVector2D& v)
{
    dx = v.dx;
    dy = v.dy;
    dz = hgUndefined;
    return false;
}

hgVector3D hgVector3D::operator+(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return {dx + v.dx, dy + v.dy, dz + v.dz};
}

hgVector3D hgVector3D::operator-(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return {dx - v.dx, dy - v.dy, dz - v.dz};
}

hgVector3D hgVector3D::operator-() const
{
    if (!isDefined())
        return {};
    return {-dx, -dy, -dz};
}

hgVector3D hgVector3D::operator*(double f) const
{
    if (!isDefined())
        return {};
    return {dx * f, dy * f, dz * f};
}

double hgVector3D::dot(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    return dx * v.dx + dy * v.dy + dz * v.dz;
}

hgVector3D hgVector3D::cross(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return {dy * v.dz - dz * v.dy, dz * v.dx - dx * v.dz, dx * v.dy - dy * v.dx};
}

double hgVector3D::length() const
{
    if (!isDefined())
        return hgUndefined;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double hgVector3D::squaredLength() const
{
    if (!isDefined())
        return hgUndefined;
    return dx * dx + dy * dy + dz * dz;
}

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
    const double f = len / std::sqrt(dx * dx + dy * dy + dz * dz);
    return {dx * f, dy * f, dz * f};
}

hgVector3D hgVector3D::projectionOf(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    if (isZero())
        return {0.0, 0.0, 0.0};
    const double f = (dx * v.dx + dy * v.dy + dz * v.dz) / (dx * dx + dy * dy + dz * dz);
    return {dx * f, dy * f, dz * f};
}

hgVector3D hgVector3D::rejectionOf(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    if (isZero())
        return {0.0, 0.0, 0.0};
    const hgVector3D p = projectionOf(v);
    return {v.dx - p.dx, v.dy - p.dy, v.dz - p.dz};
}

double hgVector3D::scalarProjectionOf(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero())
        return 0.0;
    return (dx * v.dx + dy * v.dy + dz * v.dz) / std::sqrt(dx * dx + dy * dy + dz * dz);
}

double hgVector3D::angleTo(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return hgUndefined;
    if (isZero() || v.isZero())
        return 0.0;
    // atan2 stays in range where acos of the cosine can leave [-1, 1].
    const hgVector3D c = cross(v);
    return std::atan2(std::sqrt(c.dx * c.dx + c.dy * c.dy + c.dz * c.dz), dx * v.dx + dy * v.dy + dz * v.dz);
}

hgVector3D hgVector3D::mean(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    const double sx = dx + v.dx, sy = dy + v.dy, sz = dz + v.dz;
    if (!hgIsDefined(sx) || !hgIsDefined(sy) || !hgIsDefined(sz))
        return {};
    return {sx * 0.5, sy * 0.5, sz * 0.5};
}
