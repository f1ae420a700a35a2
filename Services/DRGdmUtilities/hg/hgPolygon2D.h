#pragma once
// A closed polyline: the ring is closed on construction.
#include "hgPolyline2D.h"

class HG_EXPORT hgPolygon2D : public hgPolyline2D {
public:
    hgPolygon2D() = default;
    // Equal neighbours merge, an undefined point leaves the polygon empty,
    // and a segment back to the first point is added where needed.
    hgPolygon2D(int count, const hgPoint2D* points) { setPoints(count, points, true); }
    explicit hgPolygon2D(const std::vector<hgPoint2D>& points);
    hgPolygon2D(const hgPolygon2D&) = default;
    hgPolygon2D& operator=(const hgPolygon2D&) = default;
    ~hgPolygon2D() override;

    // More than two segments.
    bool isValid() const { return numSegments() > 2; }
    int numCorners() const { return numSegments(); }
    // The start of the closing segment.
    hgPoint2D lastCorner() const { return point(numCorners()); }
};
