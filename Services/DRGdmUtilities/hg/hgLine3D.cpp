#include "hgLine3D.h"

#include "hgExact.h"
#include "hgFixedVector3D.h"
#include "hgProportion.h"

#include <cmath>

namespace {

bool inRange(double a, double b, double c)
{
    return std::fabs(a) <= hgMaxDouble && std::fabs(b) <= hgMaxDouble && std::fabs(c) <= hgMaxDouble;
}

// Components whose products, up to four of them, are normal numbers: the
// plain formulas for two lines hold for them.
bool isModest(double v)
{
    const double a = std::fabs(v);
    return (a >= 0x1p-250 && a <= 0x1p+250) || a == 0.0;
}

bool isModest(const hgVector3D& v)
{
    return isModest(v.dx) && isModest(v.dy) && isModest(v.dz);
}

hgPoint3D plus(const hgPoint3D& p, double vx, double vy, double vz)
{
    return p + hgVector3D(vx, vy, vz);
}

// The nearest points of two lines where the plain products overflow or lose
// their digits: the directions (any length) and the way between the
// origins scaled by powers of two near 1, the way halved first where it is
// longer than the number range.
[[gnu::cold, gnu::noinline]] void closestPointsInProportion(const hgLine3D& a, const hgLine3D& b, bool parallel,
                                                            double& distance, hgPoint3D& onThis, hgPoint3D& onOther)
{
    const auto scaled = [](double& u, double& v, double& w) {
        const int e = hgProportion::exponentOf(u, v, w);
        u = std::ldexp(u, -e);
        v = std::ldexp(v, -e);
        w = std::ldexp(w, -e);
        return e;
    };
    double ux = a.dx, uy = a.dy, uz = a.dz, vx = b.dx, vy = b.dy, vz = b.dz;
    scaled(ux, uy, uz);
    scaled(vx, vy, vz);
    double wx = b.x - a.x, wy = b.y - a.y, wz = b.z - a.z;
    int k = 0;
    if (!inRange(wx, wy, wz)) {
        wx = b.x * 0.5 - a.x * 0.5;
        wy = b.y * 0.5 - a.y * 0.5;
        wz = b.z * 0.5 - a.z * 0.5;
        k = 1;
    }
    k += scaled(wx, wy, wz);
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double cc = cx * cx + cy * cy + cz * cz;
    const hgPoint3D o = a.origin();
    if (parallel || !(cc > 0.0)) {
        // Parallel, or so nearly that the cross product vanishes: the other
        // origin's distance from this line, and this origin's foot on the
        // other one.
        double g;
        hgPoint3D f;
        a.closestPoint(b.origin(), g, f);
        distance = g;
        onThis = o;
        double px, py, pz;
        hgProportion::projection(ux, uy, uz, wx, wy, wz, px, py, pz);
        onOther = plus(o, std::ldexp(wx - px, k), std::ldexp(wy - py, k), std::ldexp(wz - pz, k));
        return;
    }
    // The common perpendicular m, and this line's parameter.
    const double g = (cx * wx + cy * wy + cz * wz) / cc;
    const double mx = std::ldexp(cx * g, k), my = std::ldexp(cy * g, k), mz = std::ldexp(cz * g, k);
    distance = hgProportion::definedOrUndefined(std::ldexp(std::fabs(g) * std::sqrt(cc), k));
    const double qx = wy * vz - wz * vy, qy = wz * vx - wx * vz, qz = wx * vy - wy * vx;
    const double t = (qx * cx + qy * cy + qz * cz) / cc;
    onThis = plus(o, std::ldexp(ux * t, k), std::ldexp(uy * t, k), std::ldexp(uz * t, k));
    onOther = inRange(mx, my, mz) ? plus(onThis, mx, my, mz) : hgPoint3D();
}

} // namespace

hgLine3D::~hgLine3D() = default;

// Points farther apart than the number range give the way between them
// halved: the same line.
bool hgLine3D::set(double x1, double y1, double z1, double x2, double y2, double z2)
{
    x = x1;
    y = y1;
    z = z1;
    dx = x2 - x1;
    dy = y2 - y1;
    dz = z2 - z1;
    if (!inRange(dx, dy, dz) && hgIsDefined(x2) && hgIsDefined(y2) && hgIsDefined(z2)) [[unlikely]] {
        dx = x2 * 0.5 - x1 * 0.5;
        dy = y2 * 0.5 - y1 * 0.5;
        dz = z2 * 0.5 - z1 * 0.5;
    }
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
    if (!inRange(dx, dy, dz) && p2.isDefined()) [[unlikely]] {
        dx = ((p2.x * 0.5 - p1.x * 0.5) + p1.x * 0.5) - p1.x * 0.5;
        dy = ((p2.y * 0.5 - p1.y * 0.5) + p1.y * 0.5) - p1.y * 0.5;
        dz = ((p2.z * 0.5 - p1.z * 0.5) + p1.z * 0.5) - p1.z * 0.5;
    }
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
    if (!q.isDefined()) {
        dx = dy = dz = hgUndefined;
        // A second point beyond the number range: halved.
        if (p.isDefined() && v.isDefined()) {
            dx = (p.x * 0.5 + v.dx * 0.5) - p.x * 0.5;
            dy = (p.y * 0.5 + v.dy * 0.5) - p.y * 0.5;
            dz = (p.z * 0.5 + v.dz * 0.5) - p.z * 0.5;
        }
    }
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
    // The way halved where it is longer than the number range; a foot or
    // distance beyond the range is undefined.
    if (inRange(w.dx, w.dy, w.dz)) [[likely]] {
        foot = origin() + d.projectionOf(w);
    } else {
        const hgVector3D h(q.x * 0.5 - x * 0.5, q.y * 0.5 - y * 0.5, q.z * 0.5 - z * 0.5);
        foot = origin() + d.projectionOf(h) * 2.0;
    }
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
    if (!isModest(d1) || !isModest(d2) || !isModest(w)) [[unlikely]] {
        closestPointsInProportion(*this, o, isParallel(o), distance, onThis, onOther);
        return true;
    }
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
