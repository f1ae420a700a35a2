#include "hgFixedVector3D.h"

#include "hgFixedVector2D.h"
#include "hgLine3D.h"

#include <cmath>

hgFixedVector3D::~hgFixedVector3D() = default;

bool hgFixedVector3D::set(double ax, double ay, double az, double bx, double by, double bz)
{
    x1 = ax;
    y1 = ay;
    z1 = az;
    dx = bx - ax;
    dy = by - ay;
    dz = bz - az;
    if (!hgIsDefined(bx) || !hgIsDefined(by) || !hgIsDefined(bz))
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
    if (end.isDefined()) {
        dx = end.x - start.x;
        dy = end.y - start.y;
        dz = end.z - start.z;
    } else {
        dx = dy = dz = hgUndefined;
    }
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
    return {(x1 + dx + x1) * 0.5, (y1 + dy + y1) * 0.5, (z1 + dz + z1) * 0.5};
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
    return dot(hgVector3D(startPoint(), p)) / length();
}

double hgFixedVector3D::lineDistance(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    if (isDegenerate())
        return 0.0;
    return rejectionOf(hgVector3D(startPoint(), p)).length();
}

hgPoint3D hgFixedVector3D::footPoint(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined())
        return {};
    if (isDegenerate())
        return startPoint();
    return startPoint() + projectionOf(hgVector3D(startPoint(), p));
}

int hgFixedVector3D::locate(const hgPoint3D& p) const
{
    if (!isValid() || !p.isDefined() || isDegenerate())
        return hgLocInvalid;
    const double s = distanceAlong(p), len = length();
    if (!std::isfinite(s))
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
    const double s = distanceAlong(p);
    if (s < 0.0)
        return p.distance(startPoint());
    if (s > length())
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
    if (de > ds) {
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
    } else if (de > ds) {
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
    if (s >= length())
        return endPoint();
    return startPoint() + scaledTo(s);
}

hgFixedVector3D hgFixedVector3D::reversed() const
{
    if (!isValid())
        return {};
    const hgPoint3D s = endPoint();
    hgFixedVector3D r;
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
