#pragma once
// A triangle of three corners; its signed area gives the orientation test.
#include "hgPoint2D.h"

class HG_EXPORT hgTriangle2D {
public:
    double x1 = hgUndefined;
    double y1 = hgUndefined;
    double x2 = hgUndefined;
    double y2 = hgUndefined;
    double x3 = hgUndefined;
    double y3 = hgUndefined;

    hgTriangle2D() = default;
    hgTriangle2D(double ax, double ay, double bx, double by, double cx, double cy)
        : x1(ax), y1(ay), x2(bx), y2(by), x3(cx), y3(cy)
    {
    }
    hgTriangle2D(const hgPoint2D& p1, const hgPoint2D& p2, const hgPoint2D& p3)
        : x1(p1.x), y1(p1.y), x2(p2.x), y2(p2.y), x3(p3.x), y3(p3.y)
    {
    }
    hgTriangle2D(const hgTriangle2D&) = default;
    hgTriangle2D& operator=(const hgTriangle2D&) = default;
    virtual ~hgTriangle2D();

    bool set(double ax, double ay, double bx, double by, double cx, double cy);
    bool set(const hgPoint2D& p1, const hgPoint2D& p2, const hgPoint2D& p3)
    {
        return set(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    }
    void clear() { x1 = y1 = x2 = y2 = x3 = y3 = hgUndefined; }

    // All corners defined and pairwise different; collinear corners are valid.
    bool isValid() const;
    double cornerX(int i) const;
    double cornerY(int i) const;
    hgPoint2D corner(int i) const;
    hgPoint2D corner1() const { return {x1, y1}; }
    hgPoint2D corner2() const { return {x2, y2}; }
    hgPoint2D corner3() const { return {x3, y3}; }

    bool operator==(const hgTriangle2D& t) const
    {
        return x1 == t.x1 && y1 == t.y1 && x2 == t.x2 && y2 == t.y2 && x3 == t.x3 && y3 == t.y3;
    }
    bool operator!=(const hgTriangle2D& t) const { return !(*this == t); }

    // Positive for counter-clockwise corners, exactly 0 for collinear ones.
    double signedArea() const;
    double area() const;
    bool isCounterClockwise() const;
};
