#include "hgLine3D.h"

#include "hgExact.h"
#include "hgFixedVector3D.h"

hgLine3D::~hgLine3D() = default;

bool hgLine3D::set(double x1, double y1, double z1, double x2, double y2, double z2)
{
    x = x1;
    y = y1;
    z = z1;
    dx = x2 - x1;
    dy = y2 - y1;
    dz = z2 - z1;
    return isValid();
}

bool hgLine3D::set(const hgPoint3D& p1, const hgPoint3D& p2)
{
    x = p1.x;
    y = p1.y;
    z = p1.z;
    dx = ((p2.x - p1.x) + p1.x) - p1.x;
    dy = ((p2.y - p1.y) + p1.y) - p1.y;
    dz = ((p2.z - p1.z) + p1.z) - p1.z;
    return isValid();
}

bool hgLine3D::set(const hgPoint3D& p, const hgVector3D& v)
{
    const hgPoint3D q = p + v;
    x = p.x;
    y = p.y;
    z = p.z;
    dx = q.x - p.x;
    dy = q.y - p.y;
    dz = q.z - p.z;
    if (!q.isDefined())
        dx = dy = dz = hgUndefined;
    return isValid();
}

bool hgLine3D::set(const hgFixedVector3D& segment)
{
    return set(segment.startPoint(), static_cast<const hgVector3D&>(segment));
}

bool hgLine3D::isValid() const
{
    return hgIsDefined(x) && hgIsDefined(y) && hgIsDefined(z) && hgIsDefined(dx) && hgIsDefined(dy) &&
           hgIsDefined(dz) && !(dx == 0.0 && dy == 0.0 && dz == 0.0);
}

hgVector3D hgLine3D::direction() const
{
    if (!isValid())
        return {};
    return {dx, dy, dz};
}

bool hgLine3D::isParallel(const hgLine3D& o) const
{
    if (!isValid() || !o.isValid())
        return false;
    return hgExact::diffOfProducts(dy, o.dz, dz, o.dy) == 0.0 &&
           hgExact::diffOfProducts(dz, o.dx, dx, o.dz) == 0.0 &&
           hgExact::diffOfProducts(dx, o.dy, dy, o.dx) == 0.0;
}

bool hgLine3D::operator==(const hgLine3D& o) const
{
    if (!isParallel(o))
        return false;
    // The other origin lies on this line: d x (o - origin) is zero in each
    // plane, each decided exactly.
    return hgExact::side(x, y, dx, dy, o.x, o.y) == 0.0 && hgExact::side(y, z, dy, dz, o.y, o.z) == 0.0 &&
           hgExact::side(z, x, dz, dx, o.z, o.x) == 0.0;
}

bool hgLine3D::closestPoint(const hgPoint3D& q, double& distance, hgPoint3D& foot) const
{
    if (!isValid() || !q.isDefined())
        return false;
    const hgVector3D d(dx, dy, dz);
    const hgVector3D w(q.x - x, q.y - y, q.z - z);
    foot = origin() + d.projectionOf(w);
    distance = q.distance(foot);
    return true;
}

hgPoint3D hgLine3D::closestPoint(const hgPoint3D& q) const
{
    double d;
    hgPoint3D f;
    if (!closestPoint(q, d, f))
        return {};
    return f;
}

double hgLine3D::distance(const hgPoint3D& q) const
{
    double d;
    hgPoint3D f;
    if (!closestPoint(q, d, f))
        return hgUndefined;
    return d;
}

bool hgLine3D::closestPoints(const hgLine3D& o, double& distance, hgPoint3D& onThis, hgPoint3D& onOther) const
{
    if (!isValid() || !o.isValid())
        return false;
    const hgVector3D d1(dx, dy, dz), d2(o.dx, o.dy, o.dz);
    const hgVector3D w(o.x - x, o.y - y, o.z - z);
    const hgVector3D c = d1.cross(d2);
    // Exactly parallel, or so nearly that the cross product vanishes.
    if (isParallel(o) || c.isZero()) {
        double g;
        hgPoint3D f;
        closestPoint(o.origin(), g, f);
        distance = g;
        onThis = origin();
        onOther = origin() + d1.rejectionOf(w);
        return true;
    }
    const hgVector3D m = c.projectionOf(w);
    distance = m.length();
    const double t = w.cross(d2).dot(c) / c.squaredLength();
    onThis = origin() + d1 * t;
    onOther = onThis + m;
    return true;
}

hgPoint3D hgLine3D::closestPoint(const hgLine3D& other) const
{
    double d;
    hgPoint3D a, b;
    if (!closestPoints(other, d, a, b))
        return {};
    return a;
}

double hgLine3D::distance(const hgLine3D& other) const
{
    double d;
    hgPoint3D a, b;
    if (!closestPoints(other, d, a, b))
        return hgUndefined;
    return d;
}
