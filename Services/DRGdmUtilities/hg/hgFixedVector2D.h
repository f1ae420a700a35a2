#pragma once
// A directed line segment: a vector bound to a start point.
#include "hgVector2D.h"

class hgLine2D;
class hgCircle2D;
class hgRelPoint3D;

class HG_EXPORT hgFixedVector2D : public hgVector2D {
public:
    double x1 = hgUndefined;
    double y1 = hgUndefined;
    double x2 = hgUndefined;
    double y2 = hgUndefined;

    hgFixedVector2D() = default;
    hgFixedVector2D(double ax, double ay, double bx, double by) { set(ax, ay, bx, by); }
    hgFixedVector2D(const hgPoint2D& start, const hgPoint2D& end) { set(start, end); }
    hgFixedVector2D(const hgPoint2D& start, const hgVector2D& vector) { set(start, vector); }
    hgFixedVector2D(const hgFixedVector2D&) = default;
    hgFixedVector2D& operator=(const hgFixedVector2D&) = default;
    ~hgFixedVector2D() override;

    // Clears first; false and invalid when a coordinate is undefined.
    bool set(double ax, double ay, double bx, double by);
    bool set(const hgPoint2D& start, const hgPoint2D& end);
    // Keeps the vector as given; leaves the segment as it was on undefined input.
    bool set(const hgPoint2D& start, const hgVector2D& vector);
    void clear();

    bool isValid() const { return m_valid; }
    // Valid with both end points equal.
    bool isDegenerate() const { return m_valid && x1 == x2 && y1 == y2; }
    hgPoint2D start() const { return {x1, y1}; }
    hgPoint2D end() const { return {x2, y2}; }

    // Exact comparison of the end points only.
    bool operator==(const hgFixedVector2D& s) const
    {
        return x1 == s.x1 && y1 == s.y1 && x2 == s.x2 && y2 == s.y2;
    }
    bool operator!=(const hgFixedVector2D& s) const { return !(*this == s); }

    using hgVector2D::rotated;

    hgPoint2D midPoint() const;
    hgLine2D toLine() const;
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;

    double distanceAlong(const hgPoint2D& p) const;
    double distanceBeyond(const hgPoint2D& p) const;
    // Distance from the carrier line, positive on the left.
    double signedDistance(const hgPoint2D& p) const;
    double lineDistance(const hgPoint2D& p) const;
    hgPoint2D footPoint(const hgPoint2D& p) const;
    int locate(const hgPoint2D& p) const;
    bool isBeforeStart(const hgPoint2D& p) const { return locate(p) == hgLocBeforeStart; }
    bool isBeyondEnd(const hgPoint2D& p) const { return locate(p) == hgLocBeyondEnd; }
    bool isInterior(const hgPoint2D& p) const { return locate(p) == hgLocInterior; }
    bool isOn(const hgPoint2D& p) const;
    int contains(const hgPoint2D& p, hgPoint2D& out) const;
    int pointsOnSegment(const hgPoint2D& p1, const hgPoint2D& p2, hgPoint2D& out1, hgPoint2D& out2) const;
    double distance(const hgPoint2D& p) const;
    hgPoint2D closestPoint(const hgPoint2D& p) const;
    double distanceToLine(const hgLine2D& line) const;
    double distanceToSegment(const hgFixedVector2D& seg) const;
    hgPoint2D pointAtLength(double s) const;
    hgPoint2D pointAtOffset(double s, double offset) const;
    bool isLeft(const hgPoint2D& p) const;

    int sharedEndPoint(const hgFixedVector2D& seg) const;
    int relationToPoint(const hgPoint2D& p) const;
    int relationToLine(const hgLine2D& line) const;
    int relationToSegment(const hgFixedVector2D& seg) const;
    int relationToCircle(const hgCircle2D& circle) const;
    int intersectLine(const hgLine2D& line, hgPoint2D& out) const;
    int intersectSegment(const hgFixedVector2D& seg, hgRelPoint3D& out) const;

    hgFixedVector2D reversed() const;
    hgFixedVector2D parallel(double distance) const;
    hgFixedVector2D rotated(double angle, const hgPoint2D& centre) const;
    hgFixedVector2D subSegment(double from, double to) const;

private:
    // The point is exactly on the closed segment (not degenerate).
    bool holdsExactly(const hgPoint2D& p) const;
    // Location of a point known to lie on the carrier line, decided by
    // coordinates alone.
    int locateCollinear(const hgPoint2D& p) const;

    bool m_valid = false;
};
