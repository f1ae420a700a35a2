#pragma once
// A vertex of a polyarc with the radius and flags of the piece that leads to
// it (radius 0: a straight piece). The first vertex's piece data is unused.
#include "hgPoint2D.h"

class hgArc2D;

class HG_EXPORT hgPointInPolyarc2D {
public:
    double x = hgUndefined;
    double y = hgUndefined;
    double radius = hgUndefined;
    bool counterClockwise = true;
    bool large = false;

    hgPointInPolyarc2D() = default;
    hgPointInPolyarc2D(double px, double py) : x(px), y(py), radius(0.0) {}
    explicit hgPointInPolyarc2D(const hgPoint2D& p) : x(p.x), y(p.y), radius(0.0) {}
    hgPointInPolyarc2D(double px, double py, double r, bool ccw, bool lg)
        : x(px), y(py), radius(r), counterClockwise(ccw), large(lg)
    {
    }
    hgPointInPolyarc2D(const hgPoint2D& p, double r, bool ccw, bool lg)
        : x(p.x), y(p.y), radius(r), counterClockwise(ccw), large(lg)
    {
    }
    // The arc's end point with the arc's radius and flags.
    explicit hgPointInPolyarc2D(const hgArc2D& a);
    hgPointInPolyarc2D(const hgPointInPolyarc2D&) = default;
    hgPointInPolyarc2D& operator=(const hgPointInPolyarc2D&) = default;
    virtual ~hgPointInPolyarc2D();

    hgPoint2D point() const { return {x, y}; }
};
