/*
 * Keeps a circle as three public doubles and answers questions about its size, its relation to
 * points, lines, segments and other circles, and where they meet. The setters report through their
 * return value whether a usable circle resulted, while the queries test validity themselves and
 * answer with an undefined value, an invalid relation or no points. The intersect methods first
 * classify the pair through the matching relation and compute points only where it reports a
 * meeting.
 */
#pragma once
// A full circle: centre and radius.
#include "hgPoint2D.h"

class hgArc2D;
class hgLine2D;
class hgFixedVector2D;

class HG_EXPORT hgCircle2D {
public:
    double x = hgUndefined;
    double y = hgUndefined;
    double radius = hgUndefined;

    hgCircle2D() = default;
    hgCircle2D(double cx, double cy, double r) : x(cx), y(cy), radius(r) {}
    hgCircle2D(const hgPoint2D& centre, double r) : x(centre.x), y(centre.y), radius(r) {}
    explicit hgCircle2D(const hgArc2D& arc);
    // The circle a (x^2 + y^2) + b x + c y + d = 0.
    hgCircle2D(double a, double b, double c, double d) { setEquation(a, b, c, d); }
    hgCircle2D(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        setThreePoints(x1, y1, x2, y2, x3, y3);
    }
    hgCircle2D(const hgPoint2D& p1, const hgPoint2D& p2, const hgPoint2D& p3)
    {
        setThreePoints(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    }
    hgCircle2D(const hgCircle2D&) = default;
    hgCircle2D& operator=(const hgCircle2D&) = default;
    virtual ~hgCircle2D();

    // Stores the values even when it returns false, so a refused circle does not keep its former
    // state.
    bool set(double cx, double cy, double r);
    bool set(const hgPoint2D& centre, double r) { return set(centre.x, centre.y, r); }
    // Leaves the circle as it was unless the arc is valid and curved.
    bool set(const hgArc2D& arc);
    // Completes the square: 1, -2, -4, -4 gives centre (1, 2) and radius sqrt(1 + 4 + 4) = 3. Zero
    // a clears the circle; a squared radius not above zero leaves only the radius undefined.
    bool setEquation(double a, double b, double c, double d);
    // Solves for the centre relative to the first point, so (0,0), (4,0), (0,2) give (2, 1).
    // Collinear or coinciding points clear the circle.
    bool setThreePoints(double x1, double y1, double x2, double y2, double x3, double y3);
    bool setThreePoints(const hgPoint2D& p1, const hgPoint2D& p2, const hgPoint2D& p3)
    {
        return setThreePoints(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    }
    void clear() { x = y = radius = hgUndefined; }

    // Finite radius > 0 and a defined centre.
    bool isValid() const;
    hgPoint2D centre() const { return {x, y}; }

    bool operator==(const hgCircle2D& c) const { return radius == c.radius && x == c.x && y == c.y; }
    bool operator!=(const hgCircle2D& c) const { return !(*this == c); }

    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;
    double circumference() const;
    double area() const;
    // The counter-clockwise full circle starting at its leftmost point.
    hgArc2D toArc() const;

    double centreDistance(const hgPoint2D& p) const;
    // Measured to the circumference, also from inside: radius 5 and a point 2 from the centre give
    // 3.
    double distance(const hgPoint2D& p) const;
    // The centre has no single nearest point, so it yields the one at x + radius.
    hgPoint2D closestPoint(const hgPoint2D& p) const;
    double distanceToLine(const hgLine2D& line) const;
    double distanceToSegment(const hgFixedVector2D& seg) const;
    double distanceToCircle(const hgCircle2D& c) const;

    // 1 inside, 5 on, 2 outside, -1 invalid.
    int locate(const hgPoint2D& p) const;
    int relationToLine(const hgLine2D& line) const;
    int relationToSegment(const hgFixedVector2D& seg) const;
    int relationToCircle(const hgCircle2D& c) const;

    bool isInside(const hgPoint2D& p) const { return locate(p) == hgRelContains; }
    bool isOn(const hgPoint2D& p) const { return locate(p) == hgRelOn; }
    bool isOutside(const hgPoint2D& p) const { return locate(p) == hgRelApart; }
    bool crossesLine(const hgLine2D& line) const { return relationToLine(line) == hgRelCrossing; }
    bool isApartFromLine(const hgLine2D& line) const { return relationToLine(line) == hgRelApart; }
    bool containsSegment(const hgFixedVector2D& s) const { return relationToSegment(s) == hgRelContains; }
    bool crossesSegment(const hgFixedVector2D& s) const { return relationToSegment(s) == hgRelCrossing; }
    bool isApartFromSegment(const hgFixedVector2D& s) const { return relationToSegment(s) == hgRelApart; }
    bool containsCircle(const hgCircle2D& c) const { return relationToCircle(c) == hgRelContains; }
    bool crossesCircle(const hgCircle2D& c) const { return relationToCircle(c) == hgRelCrossing; }
    bool isApartFromCircle(const hgCircle2D& c) const { return relationToCircle(c) == hgRelApart; }
    bool touchesCircle(const hgCircle2D& c) const;

    int intersectLine(const hgLine2D& line, hgPoint2D& out1, hgPoint2D& out2) const;
    // Returns -1 if the relation reports a meeting but no point can be computed; callers must not
    // treat the result as a plain count.
    int intersectSegment(const hgFixedVector2D& seg, hgPoint2D& out1, hgPoint2D& out2) const;
    // With radii 5 and centres (0,0) and (6,0), out1 is (3,-4) and out2 (3,4). Equal circles give
    // 0, and touching ones set out1 alone.
    int intersectCircle(const hgCircle2D& c, hgPoint2D& out1, hgPoint2D& out2) const;

    hgCircle2D translated(double dx, double dy) const;
};
