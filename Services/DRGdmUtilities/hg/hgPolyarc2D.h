#pragma once
// A plane curve of circular arcs and straight pieces (arcs of radius 0), each
// starting where the previous one ends. Arcs and vertices are numbered from 1.
// Lengths, area, extent and self-intersections are cached on first use:
// queries write the object, so one polyarc is not used from two threads at
// once.
#include "hgArc2D.h"
#include "hgPointInPolyarc2D.h"
#include "hgRelPoint3D.h"

#include <vector>

class hgFixedVector2D;
class hgPolygon2D;
class hgPolyline2D;
class hgRectangle2D;

class HG_EXPORT hgPolyarc2D {
public:
    hgPolyarc2D() = default;
    hgPolyarc2D(int count, const hgPointInPolyarc2D* vertices) { setPoints(count, vertices); }
    explicit hgPolyarc2D(const std::vector<hgPointInPolyarc2D>& vertices);
    hgPolyarc2D(const hgPolyarc2D&) = default;
    hgPolyarc2D& operator=(const hgPolyarc2D&) = default;
    virtual ~hgPolyarc2D();

    void clear();
    // Rebuilds from the vertices; returns numPoints (0 when no arc was made;
    // a piece that makes no valid arc ends the building). -1 for no vertices
    // at all, the polyarc then unchanged.
    int setPoints(int count, const hgPointInPolyarc2D* vertices);
    int setPoints(const std::vector<hgPointInPolyarc2D>& vertices);

    bool isValid() const { return !m_arcs.empty(); }
    int numArcs() const { return static_cast<int>(m_arcs.size()); }
    int numPoints() const { return m_arcs.empty() ? 0 : numArcs() + 1; }
    bool isClosed() const;
    hgPoint2D point(int i) const;
    double firstX() const { return point(1).x; }
    double firstY() const { return point(1).y; }
    hgPoint2D lastPoint() const { return point(numPoints()); }
    // 1..numArcs; on a closed polyarc 0 wraps to the last arc and numArcs + 1
    // to the first.
    hgArc2D arc(int i) const;
    hgArc2D lastArc() const { return arc(numArcs()); }
    std::vector<hgPointInPolyarc2D> points() const;
    // The two pieces at vertex i, both starting there.
    bool arcsAtVertex(int i, hgArc2D& incoming, hgArc2D& outgoing) const;
    // Angle on the right-hand side of the direction of travel, [0, 2 pi).
    double vertexAngle(int i) const;
    // Unit segment from vertex i along the bisector of that angle.
    hgFixedVector2D vertexVector(int i) const;
    double closingGap() const;

    double length() const;
    double lengthAtVertex(int i) const;
    double area() const;
    double absArea() const;
    bool isCounterClockwise() const;
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    hgRectangle2D boundingBox() const;

    // Equal arcs, exactly; empty polyarcs are never equal.
    bool operator==(const hgPolyarc2D& o) const;
    bool operator!=(const hgPolyarc2D& o) const { return !(*this == o); }

    bool closestArc(const hgPoint2D& p, int& index, hgArc2D& arc, double& dist, hgPoint2D& closest,
                    bool& isLeft) const;
    double distance(const hgPoint2D& p) const;
    hgPoint2D closestPoint(const hgPoint2D& p) const;
    double distanceToArc(const hgArc2D& a) const;
    hgPoint2D pointAtLength(double s, int& index) const;
    // 1 inside, 2 outside, 5 on the curve, -1 empty or p undefined, -2 no
    // closest arc.
    int locatePoint(const hgPoint2D& p) const;
    bool containsPoint(const hgPoint2D& p) const { return locatePoint(p) == hgRelContains; }

    hgPolyline2D toPolyline() const;
    hgPolygon2D toPolygon() const;
    hgPolyarc2D closed() const;
    hgPolyarc2D reversed() const;
    hgPolyarc2D part(double from, double to) const;
    hgPolyarc2D joined(const hgPolyarc2D& other) const;
    hgPolyarc2D insertPoint(int i, const hgPointInPolyarc2D& v) const;
    hgPolyarc2D removePoint(int i) const;
    hgPolyarc2D replacePoint(int i, const hgPointInPolyarc2D& v) const;

    // Cache builders; false for an empty polyarc.
    bool computeLengths() const;
    bool computeArea() const;
    bool computeExtent() const;

    // Relations to other figures, this polyarc being A.
    int relationToSegment(const hgFixedVector2D& s) const;
    int relationToArc(const hgArc2D& a) const;
    int relationToRectangle(const hgRectangle2D& r) const;
    int relationToPolyline(const hgPolyline2D& o) const;
    int relationToPolyarc(const hgPolyarc2D& o) const;
    // No common point; asArea counts a closed polyarc with its area.
    bool isApartFromPoint(const hgPoint2D& p, bool asArea) const;
    bool isApartFromSegment(const hgFixedVector2D& s, bool asArea) const;
    bool isApartFromArc(const hgArc2D& a, bool asArea) const;
    bool isApartFromRectangle(const hgRectangle2D& r, bool asArea) const;
    bool isApartFromPolyline(const hgPolyline2D& o, bool asArea, bool otherAsArea) const;
    bool isApartFromPolyarc(const hgPolyarc2D& o, bool asArea, bool otherAsArea) const;

    // Points where the curve crosses, touches or runs along itself (an
    // overlapping stretch is recorded by its ends), ascending along it.
    bool findSelfIntersections() const;
    bool selfIntersections(std::vector<hgRelPoint3D>& out) const;
    // The pieces between consecutive self-intersection points.
    std::vector<hgPolyarc2D> splitAtSelfIntersections() const;

private:
    friend class hgPolyarcInternals;

    // The vertex list of a part between two lengths (for part and split).
    std::vector<hgPointInPolyarc2D> partVertices(double from, double to) const;

    std::vector<hgArc2D> m_arcs;
    mutable double m_totalLength = hgUndefined;
    mutable std::vector<double> m_cumulativeLengths;
    mutable double m_signedArea = hgUndefined;
    mutable double m_xMin = hgUndefined;
    mutable double m_yMin = hgUndefined;
    mutable double m_xMax = hgUndefined;
    mutable double m_yMax = hgUndefined;
    mutable bool m_hasSelfIntersections = false;
    mutable std::vector<hgRelPoint3D> m_selfIntersections;
    mutable bool m_lengthsComputed = false;
    mutable bool m_areaComputed = false;
    mutable bool m_extentComputed = false;
    mutable bool m_selfIntersectionsComputed = false;
};
