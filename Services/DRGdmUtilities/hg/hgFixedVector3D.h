#pragma once
// A directed segment in space: a start point and the vector to the end.
#include "hgVector3D.h"

class hgFixedVector2D;
class hgLine3D;

class HG_EXPORT hgFixedVector3D : public hgVector3D {
public:
    double x1 = hgUndefined;
    double y1 = hgUndefined;
    double z1 = hgUndefined;

    hgFixedVector3D() = default;
    hgFixedVector3D(double ax, double ay, double az, double bx, double by, double bz) { set(ax, ay, az, bx, by, bz); }
    hgFixedVector3D(const hgPoint3D& start, const hgPoint3D& end) { set(start, end); }
    hgFixedVector3D(const hgPoint3D& start, const hgVector3D& vector) { set(start, vector); }
    // A plan segment; its heights are undefined, so it is not valid.
    explicit hgFixedVector3D(const hgFixedVector2D& plan) { set(plan); }
    hgFixedVector3D(const hgFixedVector3D&) = default;
    hgFixedVector3D& operator=(const hgFixedVector3D&) = default;
    ~hgFixedVector3D() override;

    bool set(double ax, double ay, double az, double bx, double by, double bz);
    bool set(const hgPoint3D& start, const hgPoint3D& end);
    // The vector becomes (start + vector) - start.
    bool set(const hgPoint3D& start, const hgVector3D& vector);
    bool set(const hgFixedVector2D& plan);
    void clear() { x1 = y1 = z1 = dx = dy = dz = hgUndefined; }

    bool isValid() const;
    bool isValid2D() const;
    // Start and end points, exactly.
    bool operator==(const hgFixedVector3D& s) const;
    bool operator!=(const hgFixedVector3D& s) const { return !(*this == s); }

    double startX() const { return x1; }
    double startY() const { return y1; }
    double startZ() const { return z1; }
    double endX() const { return x1 + dx; }
    double endY() const { return y1 + dy; }
    double endZ() const { return z1 + dz; }
    hgPoint3D startPoint() const { return {x1, y1, z1}; }
    hgPoint3D endPoint() const { return {endX(), endY(), endZ()}; }
    hgPoint3D midPoint() const;
    hgFixedVector2D toFixedVector2D() const;
    // The line through the segment; invalid for a single point.
    hgLine3D carrier() const;

    double distanceAlong(const hgPoint3D& p) const;
    double lineDistance(const hgPoint3D& p) const;
    hgPoint3D footPoint(const hgPoint3D& p) const;
    int locate(const hgPoint3D& p) const;
    bool isBeforeStart(const hgPoint3D& p) const { return locate(p) == hgLocBeforeStart; }
    bool isInterior(const hgPoint3D& p) const { return locate(p) == hgLocInterior; }
    bool isBeyondEnd(const hgPoint3D& p) const { return locate(p) == hgLocBeyondEnd; }
    bool isOn(const hgPoint3D& p) const;
    double distance(const hgPoint3D& p) const;

    // The nearest approach to a line, on the segment where it falls there
    // (else nearDistance -9e99 and nearPoint undefined), and the end point
    // nearer to the line (the end on a tie). Outputs written on success only.
    bool closestToLine(const hgLine3D& line, double& endDistance, double& nearDistance, hgPoint3D& endPoint,
                       hgPoint3D& nearPoint) const;
    // The nearest points of the segment and a line; outputs written on
    // success only.
    bool closestPoints(const hgLine3D& line, double& distance, hgPoint3D& onThis, hgPoint3D& onLine) const;
    double distance(const hgLine3D& line) const;

    hgPoint3D pointAtLength(double s) const;
    hgFixedVector3D reversed() const;
    hgFixedVector3D subSegment(double from, double to) const;

private:
    bool isDegenerate() const { return dx == 0.0 && dy == 0.0 && dz == 0.0; }
};
