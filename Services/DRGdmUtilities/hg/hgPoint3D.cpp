#include "hgPoint3D.h"

#include "hgVector3D.h"

#include <cmath>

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
    return {x + v.dx, y + v.dy, z + v.dz};
}

hgPoint3D hgPoint3D::operator-(const hgVector3D& v) const
{
    if (!isDefined() || !v.isDefined())
        return {};
    return {x - v.dx, y - v.dy, z - v.dz};
}

double hgPoint3D::distance(const hgPoint3D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    return hgDistance3D(x, y, z, q.x, q.y, q.z);
}

double hgPoint3D::zenithAngle(const hgPoint3D& q) const
{
    if (!isDefined() || !q.isDefined())
        return hgUndefined;
    return hgZenithAngle(q.x - x, q.y - y, q.z - z);
}

double hgLength3D(double dx, double dy, double dz)
{
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double hgDistance3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return hgLength3D(x2 - x1, y2 - y1, z2 - z1);
}

double hgDistance3D(const hgPoint3D& p, const hgPoint3D& q)
{
    return p.distance(q);
}

double hgSlope(double run, double rise)
{
    if (run == 0.0)
        return hgUndefined;
    return rise / run;
}

double hgSlope(double dx, double dy, double dz)
{
    const double run = hgLength(dx, dy);
    if (run == 0.0)
        return hgUndefined;
    return dz / run;
}

double hgSlope(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return hgSlope(x2 - x1, y2 - y1, z2 - z1);
}

double hgSlope(const hgPoint3D& p, const hgPoint3D& q)
{
    if (!p.isDefined() || !q.isDefined())
        return hgUndefined;
    return hgSlope(p.x, p.y, p.z, q.x, q.y, q.z);
}

double hgZenithAngle(double length, double dz)
{
    if (length <= 0.0 || length < std::fabs(dz))
        return hgUndefined;
    return std::acos(dz / length);
}

double hgZenithAngle(double dx, double dy, double dz)
{
    return hgZenithAngle(std::sqrt(dx * dx + dy * dy + dz * dz), dz);
}

double hgZenithAngle(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return hgZenithAngle(x2 - x1, y2 - y1, z2 - z1);
}

double hgZenithAngle(const hgPoint3D& p, const hgPoint3D& q)
{
    return p.zenithAngle(q);
}
