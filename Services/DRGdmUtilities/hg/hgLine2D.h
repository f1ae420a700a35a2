#pragma once
// An infinite straight line: a point on it and a direction of any length.
#include "hgVector2D.h"

class hgFixedVector2D;

class HG_EXPORT hgLine2D {
public:
    double x = hgUndefined;
    double y = hgUndefined;
    double dx = hgUndefined;
    double dy = hgUndefined;

    hgLine2D() = default;
    // The direction is taken as (point + vector) - point.
    hgLine2D(const hgPoint2D& point, const hgVector2D& vector) { set(point, vector); }
    hgLine2D(const hgPoint2D& point, double angle) { set(point, angle); }
    hgLine2D(const hgLine2D&) = default;
    hgLine2D& operator=(const hgLine2D&) = default;
    virtual ~hgLine2D();

    // Point and direction stored as given.
    static hgLine2D direct(double x, double y, double dx, double dy);

    bool set(double x1, double y1, double x2, double y2);
    bool set(const hgPoint2D& p1, const hgPoint2D& p2);
    bool set(const hgFixedVector2D& segment);
    bool set(const hgPoint2D& point, const hgVector2D& vector);
    bool set(const hgPoint2D& point, double angle);
    void clear() { x = y = dx = dy = hgUndefined; }

    bool isValid() const
    {
        return hgIsDefined(x) && hgIsDefined(y) && hgIsDefined(dx) && hgIsDefined(dy) &&
               !(dx == 0.0 && dy == 0.0);
    }
    hgPoint2D point() const { return {x, y}; }

    // The same line, whatever the directions; decided exactly.
    bool operator==(const hgLine2D& line) const;
    bool operator!=(const hgLine2D& line) const { return !(*this == line); }

    // dy/dx, or the largest double for dx == 0.
    double slope() const;
    hgVector2D direction() const { return hgVector2D::of(dx, dy); }
    hgVector2D unitDirection() const { return direction().scaledTo(1.0); }
    double angle() const;
    double distance(const hgPoint2D& p) const;
    // Which side of the line p lies on: > 0 left, < 0 right, 0 on it (exact);
    // the value is the cross product of the direction and p - point.
    double side(const hgPoint2D& p) const;
    hgPoint2D footPoint(const hgPoint2D& p) const;
    // The directions are exactly parallel.
    bool isParallel(const hgLine2D& line) const;
    int relationToPoint(const hgPoint2D& p) const;
    int relationToLine(const hgLine2D& line) const;
    int intersect(const hgLine2D& line, hgPoint2D& out) const;
    hgPoint2D intersection(const hgLine2D& line) const;
};
