#pragma once
// A plan point. Other figures read and write its coordinates directly.
#include "hgBase.h"

class hgVector2D;

class HG_EXPORT hgPoint2D {
public:
    double x = hgUndefined;
    double y = hgUndefined;

    hgPoint2D() = default;
    hgPoint2D(double px, double py) : x(px), y(py) {}
    hgPoint2D(const hgPoint2D&) = default;
    hgPoint2D& operator=(const hgPoint2D&) = default;
    virtual ~hgPoint2D();

    bool isDefined() const { return hgIsDefined(x) && hgIsDefined(y); }

    bool operator==(const hgPoint2D& q) const { return x == q.x && y == q.y; }
    bool operator!=(const hgPoint2D& q) const { return !(*this == q); }
    hgPoint2D operator+(const hgVector2D& v) const;
    hgPoint2D operator-(const hgVector2D& v) const;

    double distance(const hgPoint2D& q) const;
    double direction(const hgPoint2D& q) const;
    hgPoint2D midPoint(const hgPoint2D& q) const;
    // The nearer of a and b; a on a tie; never an undefined one while the
    // other is defined.
    hgPoint2D closestOf(const hgPoint2D& a, const hgPoint2D& b) const;
    // The farther of a and b; b on a tie.
    hgPoint2D farthestOf(const hgPoint2D& a, const hgPoint2D& b) const;
    // 0 equal, 2 apart, -1 undefined.
    int relation(const hgPoint2D& q) const;
    hgPoint2D translated(double dx, double dy) const;
    // Turned about c, counter-clockwise for a positive angle.
    hgPoint2D rotated(double angle, const hgPoint2D& c) const;
};
