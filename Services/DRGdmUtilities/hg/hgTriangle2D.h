#pragma once
// A triangle of three corners; its signed area gives the orientation test.
#include "hgPoint2D.h"

class hgFixedVector2D;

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

    // All corners defined, pairwise different and no farther apart than the
    // number range; collinear corners are valid.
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

    // Edges 1: corner 1 to 2, 2: corner 2 to 3, 3: corner 3 to 1.
    hgFixedVector2D edge(int i) const;
    hgFixedVector2D segment(int i, int j) const;
    // From corner 2 to the middle of corners 1 and 3.
    hgFixedVector2D middleCornerMedian() const;
    // From the foot of corner i on the opposite side's line to corner i.
    hgFixedVector2D altitude(int i) const;
    double centroidX() const;
    double centroidY() const;
    hgPoint2D centroid() const { return {centroidX(), centroidY()}; }
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    // Interior angle at corner 2, [0, pi].
    double middleCornerAngle() const;
    double sideLength(int i) const;
    double perimeter() const;

    // Positive for counter-clockwise corners, exactly 0 for collinear ones.
    double signedArea() const;
    double area() const;
    bool isCounterClockwise() const;

    // The edge nearest to p (the one p lies less far beyond on a tie);
    // outputs written on success only.
    bool nearestEdge(const hgPoint2D& p, int& index, hgFixedVector2D& edge, double& distance,
                     hgPoint2D& closest) const;
    double boundaryDistance(const hgPoint2D& p) const;
    hgPoint2D closestBoundaryPoint(const hgPoint2D& p) const;
    // 1 inside, 2 outside, 5 on an edge, -1 invalid or p undefined.
    int locate(const hgPoint2D& p) const;
    bool contains(const hgPoint2D& p) const { return locate(p) == hgRelContains; }
};
