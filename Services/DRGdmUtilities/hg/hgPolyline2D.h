#pragma once
// A plane polyline: a chain of straight segments, each starting where the
// previous one ends. Vertices and segments are numbered from 1. A chain whose
// last vertex equals its first exactly is closed and bounds an area.
//
// Lengths, area, extent, the shortest and longest segment and the
// self-intersections are cached on first use: queries write the object, so
// one polyline is not used from two threads at once.
#include "hgFixedVector2D.h"
#include "hgRelPoint3D.h"

#include <cstdint>
#include <vector>

class hgArc2D;
class hgCircle2D;
class hgLine2D;
class hgRectangle2D;
class hgTriangle2D;

class HG_EXPORT hgPolyline2D {
public:
    hgPolyline2D() = default;
    hgPolyline2D(int n, const hgPoint2D* points) { setPoints(n, points, false); }
    explicit hgPolyline2D(const std::vector<hgPoint2D>& points);
    hgPolyline2D(const hgPolyline2D&) = default;
    hgPolyline2D& operator=(const hgPolyline2D&) = default;
    virtual ~hgPolyline2D();

    void clear();
    // Rebuilds from the points (equal neighbours merge); returns numPoints,
    // 0 for an undefined coordinate, for neighbours farther apart than the
    // number range or when closing finds fewer than two distinct points (the
    // polyline is then empty), -1 for no points at all (the polyline then
    // unchanged).
    int setPoints(int n, const hgPoint2D* points, bool close);
    int setPoints(const std::vector<hgPoint2D>& points, bool close);

    bool isValid() const { return !m_segments.empty(); }
    int numSegments() const { return static_cast<int>(m_segments.size()); }
    int numPoints() const { return m_segments.empty() ? 0 : numSegments() + 1; }
    bool isClosed() const;
    std::vector<hgPoint2D> points() const;
    hgPoint2D point(int i) const;
    double pointX(int i) const { return point(i).x; }
    double pointY(int i) const { return point(i).y; }
    // 1..numSegments; on a closed polyline 0 wraps to the last segment and
    // numSegments + 1 to the first.
    hgFixedVector2D segment(int i) const;
    hgFixedVector2D lastSegment() const { return segment(numSegments()); }
    hgPoint2D lastPoint() const { return point(numPoints()); }
    hgTriangle2D cornerTriangle(int i) const;
    // From vertex i into the right-hand side of the chain.
    hgFixedVector2D vertexVector(int i) const;
    // Angle on the right-hand side of the direction of travel, radians.
    double vertexAngle(int i) const;
    double closingGap() const;

    double length() const;
    double lengthAtVertex(int i) const;
    // Signed area of a closed polyline, positive counter-clockwise.
    double area() const;
    bool isCounterClockwise() const;
    double absArea() const;
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    hgRectangle2D boundingBox() const;
    double shortestSegmentLength(int& index) const;
    double longestSegmentLength(int& index) const;

    // Same segments, exactly; empty polylines are never equal.
    bool operator==(const hgPolyline2D& o) const;
    bool operator!=(const hgPolyline2D& o) const { return !(*this == o); }

    bool closestSegment(const hgPoint2D& p, int& index, hgFixedVector2D& seg, double& dist, hgPoint2D& foot) const;
    double distance(const hgPoint2D& p) const;
    hgPoint2D closestPoint(const hgPoint2D& p) const;
    double distanceAlong(const hgPoint2D& p) const;
    double distanceToSegment(const hgFixedVector2D& s) const;
    hgPoint2D pointAtLength(double s, int& index) const;

    // 1 inside, 2 outside, 5 on the chain, -1 empty or p undefined, -2 no
    // closest segment.
    int locatePoint(const hgPoint2D& p) const;
    bool containsPoint(const hgPoint2D& p) const { return locatePoint(p) == hgRelContains; }

    hgPolyline2D closed() const;
    hgPolyline2D reversed() const;
    hgPolyline2D part(double from, double to) const;
    hgPolyline2D joined(const hgPolyline2D& other) const;
    hgPolyline2D insertPoint(int i, const hgPoint2D& p) const;
    hgPolyline2D removePoint(int i) const;
    hgPolyline2D replacePoint(int i, const hgPoint2D& p) const;

    // Cache builders; each returns false for an empty polyline.
    bool computeLengths() const;
    bool computeArea() const;
    bool computeExtent() const;
    bool computeSegmentExtremes() const;

    // Relations to other figures, this polyline being A.
    int relationToSegment(const hgFixedVector2D& s) const;
    int relationToArc(const hgArc2D& arc) const;
    int relationToRectangle(const hgRectangle2D& r) const;
    int relationToPolyline(const hgPolyline2D& other) const;
    // No common point; asArea counts a closed polyline with its area.
    bool isApartFromPoint(const hgPoint2D& p, bool asArea) const;
    bool isApartFromSegment(const hgFixedVector2D& s, bool asArea) const;
    bool isApartFromArc(const hgArc2D& arc, bool asArea) const;
    bool isApartFromRectangle(const hgRectangle2D& r, bool asArea) const;
    bool isApartFromPolyline(const hgPolyline2D& other, bool asArea, bool otherAsArea) const;

    // Intersections; all but intersectPolyline append to the vector and
    // return its size afterwards, -1 for invalid operands.
    int intersectLine(const hgLine2D& line, std::vector<hgPoint2D>& points) const;
    int intersectSegment(const hgFixedVector2D& s, std::vector<hgRelPoint3D>& points) const;
    int intersectCircle(const hgCircle2D& circle, std::vector<hgRelPoint3D>& points) const;
    int intersectArc(const hgArc2D& arc, std::vector<hgRelPoint3D>& points) const;
    // Replaces the vector's content; the number of distinct points.
    int intersectPolyline(const hgPolyline2D& other, std::vector<hgRelPoint3D>& points) const;
    // Closed pieces from walking the crossings of two closed rings.
    int areaPieces(const hgPolyline2D& other, std::vector<hgPolyline2D>& out) const;

    // Points where the chain crosses, touches or runs along itself (an
    // overlapping stretch is recorded by its ends), ascending along it.
    bool selfIntersections(std::vector<hgRelPoint3D>& out) const;
    bool findSelfIntersections() const;

private:
    friend class hgPolylineInternals;

    bool isLeftOfVertexVector(int i, const hgPoint2D& p) const;
    // The piece between two lengths with its end points given.
    hgPolyline2D partBetween(double from, double to, const hgPoint2D* first, const hgPoint2D* last) const;

    std::vector<hgFixedVector2D> m_segments;
    mutable double m_totalLength = hgUndefined;
    mutable std::vector<double> m_cumulativeLengths;
    mutable double m_signedArea = hgUndefined;
    // The orientation of a ring, also where its area lies beyond the numbers.
    mutable bool m_counterClockwise = false;
    mutable double m_xMin = hgUndefined;
    mutable double m_yMin = hgUndefined;
    mutable double m_xMax = hgUndefined;
    mutable double m_yMax = hgUndefined;
    mutable bool m_hasSelfIntersections = false;
    mutable std::vector<hgRelPoint3D> m_selfIntersections;
    mutable int32_t m_shortestSegment = -1;
    mutable int32_t m_longestSegment = -1;
    mutable bool m_lengthsComputed = false;
    mutable bool m_areaComputed = false;
    mutable bool m_extentComputed = false;
    mutable bool m_selfIntersectionsComputed = false;
    mutable bool m_extremesComputed = false;
};
