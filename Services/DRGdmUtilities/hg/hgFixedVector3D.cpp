#include "hgFixedVector3D.h"

#include "hgFixedVector2D.h"
#include "hgLine3D.h"
#include "hgProportion.h"

#include <cmath>

namespace {

// The way from a segment's start to p, halved (e = 1) where it is longer
// than the number range, else as it is (e = 0).
struct Way {
    double x, y, z;
    int e;
};

Way wayTo(const hgFixedVector3D& s, const hgPoint3D& p)
{
    Way w{p.x - s.x1, p.y - s.y1, p.z - s.z1, 0};
    if (!(std::fabs(w.x) <= hgMaxDouble && std::fabs(w.y) <= hgMaxDouble && std::fabs(w.z) <= hgMaxDouble))
        [[unlikely]]
        w = {p.x * 0.5 - s.x1 * 0.5, p.y * 0.5 - s.y1 * 0.5, p.z * 0.5 - s.z1 * 0.5, 1};
    return w;
}

// The distance along s of p's foot, infinite where it lies beyond the
// number range, so that it still places p.
double alongOf(const hgFixedVector3D& s, const hgPoint3D& p)
{
    const Way w = wayTo(s, p);
    const double d = hgProportion::dotOverLength(s.dx, s.dy, s.dz, w.x, w.y, w.z);
    return w.e == 0 ? d : d * 2.0;
}

// The length of s, infinite beyond the number range.
double lengthOf(const hgFixedVector3D& s)
{
    return hgLength3D(s.dx, s.dy, s.dz);
}

} // namespace

hgFixedVector3D::~hgFixedVector3D() = default;

bool hgFixedVector3D::set(double ax, double ay, double az, double bx, double by, double bz)
{
    x1 = ax;
    y1 = ay;
    z1 = az;
    dx = bx - ax;
    dy = by - ay;
    dz = bz - az;
    // Ends farther apart than the number range make no segment either: its
    // vector would be infinite.
    if (!hgIsDefined(bx) || !hgIsDefined(by) || !hgIsDefined(bz) ||
        !(std::fabs(dx) <= hgMaxDouble && std::fabs(dy) <= hgMaxDouble && std::fabs(dz) <= hgMaxDouble))
        dx = dy = dz = hgUndefined;
    return isValid();
}

bool hgFixedVector3D::set(const hgPoint3D& start, const hgPoint3D& end)
{
    return set(start.x, start.y, start.z, end.x, end.y, end.z);
}

bool hgFixedVector3D::set(const hgPoint3D& start, const hgVector3D& vector)
{
    const hgPoint3D end = start + vector;
    x1 = start.x;
    y1 = start.y;
    z1 = start.z;
    dx = end.x - start.x;
    dy = end.y - start.y;
    dz = end.z - start.z;
    // An end beyond the number range (the sum undefined) or farther from the
    // start than the range makes no segment.
    if (!end.isDefined() ||
        !(std::fabs(dx) <= hgMaxDouble && std::fabs(dy) <= hgMaxDouble && std::fabs(dz) <= hgMaxDouble))
        dx = dy = dz = hgUndefined;
    return isValid();
}

bool hgFixedVector3D::set(const hgFixedVector2D& plan)
{
    x1 = plan.x1;
    y1 = plan.y1;
    z1 = hgUndefined;
    if (plan.isValid()) {
        dx = plan.x2 - plan.x1;
        dy = plan.y2 - plan.y1;
        dz = 0.0;
    } else {
        dx = dy = dz = hgUndefined;
    }
    return isValid();
}

bool hgFixedVector3D::isValid() const
{
    return hgIsDefined(x1) && hgIsDefined(y1) && hgIsDefined(z1) && hgIsDefined(dx) && hgIsDefined(dy) &&
           hgIsDefined(dz);
}

bool hgFixedVector3D::isValid2D() const
{
    return hgIsDefined(dx) && hgIsDefined(dy) && hgIsDefined(x1) && hgIsDefined(y1);
}

bool hgFixedVector3D::operator==(const hgFixedVector3D& s) const
{
    return startPoint() == s.startPoint() && endPoint() == s.endPoint();
}

hgPoint3D hgFixedVector3D::midPoint() const
{
    if (!isValid())
        return {};
    return {hgProportion::middle(x1 + dx, x1), hgProportion::middle(y1 + dy, y1), hgProportion::middle(z1 + dz, z1)};
}

hgFixedVector2D hgFixedVector3D::toFixedVector2D() const
{
    if (!isValid2D())
        return {};
    return {x1, y1, x1 + dx, y1 + dy};
}

hgLine3D hgFixedVector3D::carrier() const
{
    return hgLine3D(*this);
}

double hgFixedVector3D::distanceAlong(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    if (isDegenerate())
        return 0.0;
    // Undefined beyond the number range.
    return hgProportion::definedOrUndefined(alongOf(*this, p));
}

double hgFixedVector3D::lineDistance(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    if (isDegenerate())
        return 0.0;
    // The rejection of the way to p, halved where that is longer than the
    // number range; undefined beyond it.
    const Way w = wayTo(*this, p);
    double px, py, pz;
    if (!hgProportion::projection(dx, dy, dz, w.x, w.y, w.z, px, py, pz))
        return hgUndefined;
    const double d = hgLength3D(w.x - px, w.y - py, w.z - pz);
    return hgProportion::definedOrUndefined(w.e == 0 ? d : d * 2.0);
}

hgPoint3D hgFixedVector3D::footPoint(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined())
        return {};
    if (isDegenerate())
        return startPoint();
    const Way w = wayTo(*this, p);
    hgVector3D f;
    if (!hgProportion::projection(dx, dy, dz, w.x, w.y, w.z, f.dx, f.dy, f.dz))
        return {};
    if (w.e != 0)
        f = f * 2.0;
    return startPoint() + f;
}

int hgFixedVector3D::locate(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined() || isDegenerate())
        return hgLocInvalid;
    // Undefined measures beyond the number range place no point.
    const double s = distanceAlong(p), len = length();
    if (!hgIsDefined(s) || !hgIsDefined(len))
        return hgLocInvalid;
    if (s < 0.0)
        return hgLocBeforeStart;
    if (s > len)
        return hgLocBeyondEnd;
    if (s == 0.0)
        return hgLocAtStart;
    if (s == len)
        return hgLocAtEnd;
    return hgLocInterior;
}

bool hgFixedVector3D::isOn(const hgPoint3D& p) const
{
    const int l = locate(p);
    return l >= hgLocAtStart && l <= hgLocAtEnd;
}

double hgFixedVector3D::distance(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    if (isDegenerate())
        return p.distance(startPoint());
    // Placed also where the lengths lie beyond the number range.
    const double s = alongOf(*this, p);
    if (s < 0.0)
        return p.distance(startPoint());
    if (s > lengthOf(*this))
        return p.distance(endPoint());
    return lineDistance(p);
}

bool hgFixedVector3D::closestToLine(const hgLine3D& line, double& endDistance, double& nearDistance,
                                    hgPoint3D& endPoint3, hgPoint3D& nearPoint) const
{
    if (!isValid() || isDegenerate() || !line.isValid())
        return false;
    double d;
    hgPoint3D q, r, fs, fe;
    double ds, de;
    if (!carrier().closestPoints(line, d, q, r) || !line.closestPoint(startPoint(), ds, fs) ||
        !line.closestPoint(endPoint(), de, fe))
        return false;
    if (isOn(q)) {
        nearPoint = q;
        nearDistance = d;
    } else {
        nearPoint = hgPoint3D();
        nearDistance = hgUndefined;
    }
    // An end whose distance lies beyond the number range is the farther.
    if (hgIsDefined(ds) && (de > ds || !hgIsDefined(de))) {
        endPoint3 = startPoint();
        endDistance = ds;
    } else {
        endPoint3 = endPoint();
        endDistance = de;
    }
    return true;
}

bool hgFixedVector3D::closestPoints(const hgLine3D& line, double& dist, hgPoint3D& onThis, hgPoint3D& onLine) const
{
    if (!isValid() || isDegenerate() || !line.isValid())
        return false;
    double d;
    hgPoint3D q, r, fs, fe;
    double ds, de;
    if (!carrier().closestPoints(line, d, q, r) || !line.closestPoint(startPoint(), ds, fs) ||
        !line.closestPoint(endPoint(), de, fe))
        return false;
    if (isOn(q)) {
        onThis = q;
        onLine = r;
        dist = d;
    } else if (hgIsDefined(ds) && (de > ds || !hgIsDefined(de))) {
        // (An end whose distance lies beyond the number range is the farther.)
        onThis = startPoint();
        dist = ds;
        onLine = fs;
    } else {
        onThis = endPoint();
        dist = de;
        onLine = fe;
    }
    return true;
}

double hgFixedVector3D::distance(const hgLine3D& line) const
{
    double d;
    hgPoint3D a, b;
    return closestPoints(line, d, a, b) ? d : hgUndefined;
}

hgPoint3D hgFixedVector3D::pointAtLength(double s) const
{
    if (!isValid())
        return {};
    if (s <= 0.0)
        return startPoint();
    if (s >= lengthOf(*this))
        return endPoint();
    return startPoint() + scaledTo(s);
}

hgFixedVector3D hgFixedVector3D::reversed() const
{
    if (!isValid())
        return {};
    const hgPoint3D s = endPoint();
    hgFixedVector3D r;
    // An end that rounds beyond the number range makes none.
    if (!(std::fabs(s.x) <= hgMaxDouble && std::fabs(s.y) <= hgMaxDouble && std::fabs(s.z) <= hgMaxDouble))
        return r;
    r.x1 = s.x;
    r.y1 = s.y;
    r.z1 = s.z;
    r.dx = x1 - s.x;
    r.dy = y1 - s.y;
    r.dz = z1 - s.z;
    return r;
}

hgFixedVector3D hgFixedVector3D::subSegment(double from, double to) const
{
    if (!isValid())
        return {};
    const double len = length();
    if (!(from >= 0.0 && from <= len && to >= 0.0 && to <= len))
        return {};
    return {pointAtLength(from), pointAtLength(to)};
}
