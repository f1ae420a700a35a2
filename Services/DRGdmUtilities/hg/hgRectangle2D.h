#pragma once
// A rectangle that may be turned by any angle: the diagonal corners 1 and 3
// and the direction of the side from corner 1 to corner 2 define it; corners
// 2 and 4 are derived. It also serves every figure as its bounding box.
#include "hgPoint2D.h"

#include <vector>

class hgArc2D;
class hgCircle2D;
class hgFixedVector2D;
class hgLine2D;
class hgPolyline2D;
class hgRelPoint3D;

class HG_EXPORT hgRectangle2D {
public:
    double x1 = hgUndefined;
    double y1 = hgUndefined;
    double x2 = hgUndefined;
    double y2 = hgUndefined;
    double x3 = hgUndefined;
    double y3 = hgUndefined;
    double x4 = hgUndefined;
    double y4 = hgUndefined;
    double angle = hgUndefined;

    hgRectangle2D() = default;
    hgRectangle2D(double ax, double ay, double cx, double cy, double a) { set(ax, ay, cx, cy, a); }
    hgRectangle2D(const hgPoint2D& corner1, const hgPoint2D& corner3, double a) { set(corner1, corner3, a); }
    // Mode 1: centre (a, b), width c along the angle and height d; otherwise
    // as the corner form.
    hgRectangle2D(double a, double b, double c, double d, double ang, int mode) { set(a, b, c, d, ang, mode); }
    hgRectangle2D(const hgRectangle2D&) = default;
    hgRectangle2D& operator=(const hgRectangle2D&) = default;
    virtual ~hgRectangle2D();

    // Stores corners 1 and 3 and the angle, then computes corners 2 and 4.
    // An undefined angle makes the rectangle invalid.
    bool set(double ax, double ay, double cx, double cy, double a);
    bool set(const hgPoint2D& corner1, const hgPoint2D& corner3, double a)
    {
        return set(corner1.x, corner1.y, corner3.x, corner3.y, a);
    }
    bool set(double a, double b, double c, double d, double ang, int mode);
    bool setCentred(double cx, double cy, double width, double height, double a);
    bool setCentred(const hgPoint2D& centre, double width, double height, double a)
    {
        return setCentred(centre.x, centre.y, width, height, a);
    }
    void clear() { *this = hgRectangle2D(); }
    bool computeCorners();

    bool isValid() const { return m_valid; }
    bool isAxisParallel() const;

    // The eight corner coordinates, exactly.
    bool operator==(const hgRectangle2D& r) const;
    bool operator!=(const hgRectangle2D& r) const { return !(*this == r); }

    double cornerX(int i) const;
    double cornerY(int i) const;
    hgPoint2D corner(int i) const;
    hgPoint2D corner4() const { return {x4, y4}; }
    hgFixedVector2D edge(int i) const;
    hgFixedVector2D segment(int i, int j) const;
    double centreX() const;
    double centreY() const;
    hgPoint2D centre() const;
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;
    hgRectangle2D boundingBox() const;
    double sideLength(int i) const;
    double perimeter() const;
    double area() const;
    bool isCounterClockwise() const;
    hgPolyline2D toPolyline() const;
    double boundaryDistance(const hgPoint2D& p) const;

    // 1 inside, 2 outside, 5 on the boundary, -1 invalid.
    int locate(const hgPoint2D& p) const;
    // Strictly outside.
    bool isOutside(const hgPoint2D& p) const;
    int relationToLine(const hgLine2D& line) const;
    int relationToSegment(const hgFixedVector2D& seg) const;
    int relationToCircle(const hgCircle2D& circle) const;
    int relationToArc(const hgArc2D& arc) const;
    int relationToRectangle(const hgRectangle2D& other) const;
    bool isDisjoint(const hgFixedVector2D& seg) const;
    bool isDisjoint(const hgArc2D& arc) const;
    bool isDisjoint(const hgRectangle2D& other) const;

    bool containsPoint(const hgPoint2D& p) const { return locate(p) == hgRelContains; }
    bool isApartFromPoint(const hgPoint2D& p) const { return locate(p) == hgRelApart; }
    bool containsSegment(const hgFixedVector2D& s) const { return relationToSegment(s) == hgRelContains; }
    bool crossesSegment(const hgFixedVector2D& s) const { return relationToSegment(s) == hgRelCrossing; }
    bool isApartFromSegment(const hgFixedVector2D& s) const { return relationToSegment(s) == hgRelApart; }
    bool containsRectangle(const hgRectangle2D& r) const { return relationToRectangle(r) == hgRelContains; }
    bool crossesRectangle(const hgRectangle2D& r) const { return relationToRectangle(r) == hgRelCrossing; }
    bool isApartFromRectangle(const hgRectangle2D& r) const { return relationToRectangle(r) == hgRelApart; }

    int intersectLine(const hgLine2D& line, std::vector<hgPoint2D>& points) const;
    int intersectSegment(const hgFixedVector2D& seg, std::vector<hgRelPoint3D>& points) const;
    int intersectArc(const hgArc2D& arc, std::vector<hgRelPoint3D>& points) const;
    // Appends the pieces of the arc that lie inside; -1 invalid, -2 for an
    // arc that starts on the boundary.
    int clipArc(const hgArc2D& arc, std::vector<hgArc2D>& arcs) const;
    // -1 invalid, otherwise 0: no pieces are delivered.
    int clipSegment(const hgFixedVector2D& seg) const;

    hgRectangle2D translated(double dx, double dy) const;
    hgRectangle2D grown(double fraction) const;
    hgRectangle2D rotated(double a, const hgPoint2D& centre) const;

private:
    // The corners that lie on the curve where it only touches the boundary,
    // and whether the curve runs through the inside between them.
    bool passesInsideBetweenTouches(const hgFixedVector2D& seg) const;

    bool m_valid = false;
};
