#pragma once
// An infinite straight line in space: an origin and a direction.
#include "hgVector3D.h"

class hgFixedVector3D;

class HG_EXPORT hgLine3D {
public:
    double x = hgUndefined;
    double y = hgUndefined;
    double z = hgUndefined;
    double dx = hgUndefined;
    double dy = hgUndefined;
    double dz = hgUndefined;

    hgLine3D() = default;
    hgLine3D(double x1, double y1, double z1, double x2, double y2, double z2) { set(x1, y1, z1, x2, y2, z2); }
    hgLine3D(const hgPoint3D& p1, const hgPoint3D& p2) { set(p1, p2); }
    hgLine3D(const hgPoint3D& p, const hgVector3D& v) { set(p, v); }
    // Through the segment: its start and (start + vector) - start.
    explicit hgLine3D(const hgFixedVector3D& segment) { set(segment); }
    hgLine3D(const hgLine3D&) = default;
    hgLine3D& operator=(const hgLine3D&) = default;
    virtual ~hgLine3D();

    bool set(double x1, double y1, double z1, double x2, double y2, double z2);
    // The direction goes through the second point: ((p2 - p1) + p1) - p1.
    bool set(const hgPoint3D& p1, const hgPoint3D& p2);
    // The direction is (p + v) - p.
    bool set(const hgPoint3D& p, const hgVector3D& v);
    bool set(const hgFixedVector3D& segment);
    void clear() { x = y = z = dx = dy = dz = hgUndefined; }

    bool isValid() const;
    hgPoint3D origin() const { return {x, y, z}; }
    hgVector3D direction() const;
    hgVector3D unitDirection() const { return direction().scaledTo(1.0); }
    // The directions are exactly parallel.
    bool isParallel(const hgLine3D& other) const;
    // The same line, whatever the directions; decided exactly.
    bool operator==(const hgLine3D& other) const;
    bool operator!=(const hgLine3D& other) const { return !(*this == other); }

    // Foot of q on the line and its distance; outputs written on success only.
    bool closestPoint(const hgPoint3D& q, double& distance, hgPoint3D& foot) const;
    hgPoint3D closestPoint(const hgPoint3D& q) const;
    double distance(const hgPoint3D& q) const;
    // Feet of the common perpendicular; outputs written on success only.
    bool closestPoints(const hgLine3D& other, double& distance, hgPoint3D& onThis, hgPoint3D& onOther) const;
    hgPoint3D closestPoint(const hgLine3D& other) const;
    double distance(const hgLine3D& other) const;
};
