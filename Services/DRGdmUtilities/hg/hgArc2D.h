#pragma once
// A directed circular arc from a start to an end point, counter-clockwise or
// clockwise, the short or the long way. Radius 0 makes it the straight chord.
// Angles, sweep and length are cached on first use (queries write the cache).
#include "hgPoint2D.h"

#include <vector>

class hgVector2D;
class hgFixedVector2D;
class hgLine2D;
class hgCircle2D;
class hgRelPoint3D;

class HG_EXPORT hgArc2D {
public:
    hgArc2D() = default;
    hgArc2D(double x1, double y1, double x2, double y2, double radius, bool counterClockwise, bool large);
    hgArc2D(const hgPoint2D& start, const hgPoint2D& end, double radius, bool counterClockwise, bool large);
    // Start, a point on the arc, end.
    hgArc2D(double x1, double y1, double xm, double ym, double x2, double y2);
    hgArc2D(const hgPoint2D& start, const hgPoint2D& middle, const hgPoint2D& end);
    // The straight arc from start to end.
    hgArc2D(const hgPoint2D& start, const hgPoint2D& end);
    explicit hgArc2D(const hgFixedVector2D& segment);
    hgArc2D(const hgArc2D&) = default;
    hgArc2D& operator=(const hgArc2D&) = default;
    virtual ~hgArc2D();

    bool setByRadius(double x1, double y1, double x2, double y2, double radius, bool counterClockwise, bool large);
    bool setByRadius(const hgPoint2D& start, const hgPoint2D& end, double radius, bool counterClockwise,
                     bool large)
    {
        return setByRadius(start.x, start.y, end.x, end.y, radius, counterClockwise, large);
    }
    bool setByThreePoints(double x1, double y1, double xm, double ym, double x2, double y2);
    bool setByThreePoints(const hgPoint2D& start, const hgPoint2D& middle, const hgPoint2D& end)
    {
        return setByThreePoints(start.x, start.y, middle.x, middle.y, end.x, end.y);
    }
    bool set(const hgPoint2D& start, const hgPoint2D& end) { return setByRadius(start, end, 0.0, true, false); }
    bool set(const hgFixedVector2D& segment);
    void clear() { *this = hgArc2D(); }
    bool computeCentre();
    void computeAngles() const;

    hgPoint2D start() const { return {m_x1, m_y1}; }
    hgPoint2D end() const { return {m_x2, m_y2}; }
    hgPoint2D centre() const { return {m_cx, m_cy}; }
    double radius() const { return m_radius; }
    bool isCounterClockwise() const { return m_ccw; }
    bool isLarge() const { return m_large; }
    bool isValid() const { return m_valid; }
    // Valid with radius 0.
    bool isStraight() const { return m_valid && m_radius == 0.0; }

    // Centre, start, end, radius and both flags, exactly.
    bool operator==(const hgArc2D& a) const;
    bool operator!=(const hgArc2D& a) const { return !(*this == a); }

    bool isFullCircle() const;
    bool isClosed() const;
    hgFixedVector2D chord() const;
    hgCircle2D circle() const;
    double startAngle() const;
    double endAngle() const;
    double sweepAngle() const;
    double length() const;
    hgPoint2D midPoint() const;
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;
    hgFixedVector2D startTangent() const;
    hgFixedVector2D endTangent() const;
    double startTangentAngle() const;
    double endTangentAngle() const;
    double sagitta() const;
    double sectorArea() const;
    double signedSegmentArea() const;
    double segmentArea() const;

    double angleFromStart(const hgPoint2D& p) const;
    double distanceAlong(const hgPoint2D& p) const;
    double distanceBeyond(const hgPoint2D& p) const;
    int locate(const hgPoint2D& p) const;
    bool isBeforeStart(const hgPoint2D& p) const { return locate(p) == hgLocBeforeStart; }
    bool isBeyondEnd(const hgPoint2D& p) const { return locate(p) == hgLocBeyondEnd; }
    bool isInterior(const hgPoint2D& p) const { return locate(p) == hgLocInterior; }
    bool isOn(const hgPoint2D& p) const;
    int contains(const hgPoint2D& p, hgPoint2D& out) const;
    int pointsOnArc(const hgPoint2D& a, const hgPoint2D& b, hgPoint2D& out1, hgPoint2D& out2) const;
    hgPoint2D footPoint(const hgPoint2D& p) const;
    hgPoint2D closestPoint(const hgPoint2D& p) const;
    double centreDistance(const hgPoint2D& p) const;
    double signedDistance(const hgPoint2D& p) const;
    double circleDistance(const hgPoint2D& p) const;
    double distance(const hgPoint2D& p) const;
    bool isLeft(const hgPoint2D& p) const;
    int relationToPoint(const hgPoint2D& p) const;

    hgPoint2D pointAtLength(double s) const;
    hgPoint2D pointAtOffset(double s, double d) const;
    bool densify(std::vector<hgPoint2D>& points, int mode, double value) const;
    hgArc2D reversed() const;
    hgArc2D parallel(double d) const;
    hgArc2D rotated(double angle, const hgPoint2D& c) const;
    hgArc2D subArc(double a, double b) const;

    // Relations, distances and intersections with other figures.
    int sharedEndPoint(const hgFixedVector2D& seg) const;
    int sharedEndPoint(const hgArc2D& arc) const;
    int relationToLine(const hgLine2D& line) const;
    int relationToSegment(const hgFixedVector2D& seg) const;
    int relationToCircle(const hgCircle2D& circle) const;
    int relationToArc(const hgArc2D& arc) const;
    double distanceToLine(const hgLine2D& line) const;
    double distanceToSegment(const hgFixedVector2D& seg) const;
    double distanceToArc(const hgArc2D& arc) const;
    int intersectLine(const hgLine2D& line, hgPoint2D& out1, hgPoint2D& out2) const;
    int intersectCircle(const hgCircle2D& circle, hgPoint2D& out1, hgPoint2D& out2) const;
    int intersectSegment(const hgFixedVector2D& seg, hgRelPoint3D& out1, hgRelPoint3D& out2) const;
    int intersectArc(const hgArc2D& arc, hgRelPoint3D& out1, hgRelPoint3D& out2) const;

protected:
    double m_x1 = hgUndefined;
    double m_y1 = hgUndefined;
    double m_x2 = hgUndefined;
    double m_y2 = hgUndefined;
    double m_cx = hgUndefined;
    double m_cy = hgUndefined;
    double m_radius = hgUndefined;
    bool m_ccw = true;
    bool m_large = false;
    bool m_valid = false;
    mutable bool m_anglesComputed = false;
    mutable double m_startAngle = hgUndefined;
    mutable double m_endAngle = hgUndefined;
    mutable double m_sweep = hgUndefined;
    mutable double m_length = hgUndefined;

private:
    void ensureAngles() const
    {
        if (!m_anglesComputed)
            computeAngles();
    }
    // The full circle through p about c, in the stored form of full circles.
    bool setFullCircle(const hgPoint2D& p, const hgPoint2D& c);
    // The point at length s of a curved arc: the start turned about the
    // centre.
    hgPoint2D startTurnedBy(double s) const;
    // A curved arc whose every point lies well inside the number range.
    bool isFarFromTheEnds() const;
    // Meeting points of the arc's circle with a line, a segment's line or
    // another circle, with the end points known to lie on both put in for
    // the computed points nearest to them.
    int circleLinePoints(const hgLine2D& line, hgPoint2D& p1, hgPoint2D& p2) const;
    int circleSegmentPoints(const hgFixedVector2D& seg, hgPoint2D& p1, hgPoint2D& p2) const;
    int circleCirclePoints(const hgCircle2D& c, const hgArc2D* other, hgPoint2D& p1, hgPoint2D& p2) const;
    int relationToCircle(const hgCircle2D& c, const hgArc2D* other) const;
    int intersectCircle(const hgCircle2D& c, const hgArc2D* other, hgPoint2D& out1, hgPoint2D& out2) const;
    int relationAtSharedEnd(const hgFixedVector2D& seg) const;
    int relationAtSharedEnd(const hgArc2D& arc) const;
};
