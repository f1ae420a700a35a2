/*
 * Builds a rectangle from two diagonal corners and an angle, then answers how points, lines,
 * segments, circles, arcs and other rectangles lie to it. The set() forms end in computeCorners(),
 * which derives corners 2 and 4 and alone turns m_valid on. The relation methods share one
 * pattern: reject by coordinate ranges, classify corners or end points with locate(), then collect
 * the relation of the four edges and pick an answer in a fixed order. That order matters, because
 * later steps rely on what earlier ones have ruled out. Intersections go through the closed
 * outline from toPolyline(), and moved copies are built anew from corners 1 and 3.
 */
#include "hgRectangle2D.h"

#include "hgAngle.h"
#include "hgArc2D.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgPolyline2D.h"
#include "hgProportion.h"
#include "hgRelPoint3D.h"
#include "hgRelationCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// Distinct points, compared exactly.
void addDistinct(std::vector<hgPoint2D>& pts, const hgPoint2D& p)
{
    // Undefined points are dropped along with repeats. The order of arrival is kept, since callers
    // work with the first two entries.
    if (p.isDefined() && std::find(pts.begin(), pts.end(), p) == pts.end())
        pts.push_back(p);
}

} // namespace

hgRectangle2D::~hgRectangle2D() = default;

// Starts from a blank rectangle, so no derived corner or validity of the earlier content survives
// a rejected input. On false the given corners and angle remain stored for inspection. The
// arguments are copies, so the object's own coordinates may be passed in.
bool hgRectangle2D::set(double ax, double ay, double cx, double cy, double a)
{
    *this = hgRectangle2D();
    x1 = ax;
    y1 = ay;
    x3 = cx;
    y3 = cy;
    // An undefined angle stays undefined: normalised it would turn into an
    // arbitrary rotation.
    angle = hgIsDefined(a) ? hgNormalizeAngle(a) : hgUndefined;
    return computeCorners();
}

// Only mode 1 selects the centre form; with any other value (a, b) is corner 1 and (c, d) is
// corner 3.
bool hgRectangle2D::set(double a, double b, double c, double d, double ang, int mode)
{
    if (mode == 1)
        return setCentred(a, b, c, d, ang);
    return set(a, b, c, d, ang);
}

// Finds half the diagonal h from the width vector s and the height vector p, and steps from the
// centre by it both ways. With width 4 at angle 0 and a p of (0, 2), h is (2, 1), so the centre
// (5, 5) gives corners (3, 4) and (7, 6). If a value is missing, c1 and c3 stay unassigned but
// set() still runs, which replaces the earlier content.
bool hgRectangle2D::setCentred(double cx, double cy, double width, double height, double a)
{
    hgVector2D s;
    if (hgIsDefined(width) && hgIsDefined(a))
        s = hgVector2D::of(width * std::cos(a), width * std::sin(a));
    const hgVector2D p = hgVector2D::of(-s.dy, s.dx).scaledTo(height);
    hgVector2D h;
    if (s.isDefined() && p.isDefined())
        h = hgVector2D::of((p.dx + s.dx) * 0.5, (p.dy + s.dy) * 0.5);
    hgPoint2D c1, c3;
    if (h.isDefined() && hgIsDefined(cx) && hgIsDefined(cy)) {
        c1 = {cx - h.dx, cy - h.dy};
        c3 = {cx + h.dx, cy + h.dy};
    }
    return set(c1, c3, a);
}

// Reads corners 1 and 3 and the angle from the public fields, so it must run again after one of
// them is changed directly. It may also change the angle, by half a turn.
bool hgRectangle2D::computeCorners()
{
    // Cleared first, so that each early return below leaves the rectangle invalid.
    m_valid = false;
    if (!hgIsDefined(x1) || !hgIsDefined(y1) || !hgIsDefined(x3) || !hgIsDefined(y3) || !hgIsDefined(angle))
        return false;
    if (x1 == x3 && y1 == y3)
        return false;
    // Corners farther apart than the number range (or beyond it) make no
    // rectangle: no edge joins them.
    if (!(std::fabs(x3 - x1) <= hgMaxDouble && std::fabs(y3 - y1) <= hgMaxDouble)) [[unlikely]]
        return false;
    // Upright case: coordinates are copied instead of calculated, which keeps them exact for later
    // comparisons with ==. Corners (1, 2) and (5, 4) give corner 2 (5, 2) and corner 4 (1, 4).
    if (angle == 0.0 && x3 > x1 && y3 > y1) {
        x2 = x3;
        y2 = y1;
        x4 = x1;
        y4 = y3;
        m_valid = true;
        return true;
    }
    const double ex = x3 - x1, ey = y3 - y1;
    double c = std::cos(angle), s = std::sin(angle);
    // The diagonal projected on the direction of the angle: the signed length of the side from
    // corner 1 to corner 2.
    const double g = ex * c + s * ey;
    if (g == 0.0)
        return false;
    // Corner 3 lies behind corner 1 as seen along the angle, so the direction is reversed to make
    // that side run towards it. Corners (4, 2) and (0, 0) with angle 0 give g = -4; the angle
    // becomes half a turn and corner 2 lands near (0, 2).
    if (g < 0.0) {
        angle = hgNormalizeAngle(angle + hgPi);
        c = std::cos(angle);
        s = std::sin(angle);
        // Rounding in the turned angle can spoil a tiny projection, so its sign is tested again.
        if (!(ex * c + ey * s > 0.0))
            return false;
    }
    const hgPoint2D p1(x1, y1), p3(x3, y3);
    const hgLine2D a(p1, hgVector2D::of(c, s));
    const hgLine2D b(p1, hgVector2D::of(-s, c));
    // Corner 2 is the foot of corner 3 on the line through corner 1 along the angle, corner 4 its
    // foot on the perpendicular there.
    const hgPoint2D p2 = a.footPoint(p3), p4 = b.footPoint(p3);
    x2 = p2.x;
    y2 = p2.y;
    x4 = p4.x;
    y4 = p4.y;
    // Written as a <= test that gets negated, so a NaN difference fails it just as an overflow
    // does.
    const auto near = [](double u, double v) { return std::fabs(v - u) <= hgMaxDouble; };
    if (!p2.isDefined() || !p4.isDefined() || !near(x1, x2) || !near(y1, y2) || !near(x2, x3) || !near(y2, y3) ||
        !near(x3, x4) || !near(y3, y4) || !near(x4, x1) || !near(y4, y1)) [[unlikely]]
        return false;
    m_valid = true;
    return true;
}

// Compares exactly. A quarter turn whose derived corners are off by a rounding error counts as
// turned and takes the general path in locate() and elsewhere.
bool hgRectangle2D::isAxisParallel() const
{
    if (!m_valid)
        return false;
    return angle == 0.0 || (x1 == x4 && x2 == x3) || (x1 == x2 && x3 == x4);
}

// Neither angle nor validity takes part. The same outline numbered from another corner is not
// equal, and relationToRectangle() then judges it by its edges.
bool hgRectangle2D::operator==(const hgRectangle2D& r) const
{
    return x1 == r.x1 && y1 == r.y1 && x2 == r.x2 && y2 == r.y2 && x3 == r.x3 && y3 == r.y3 && x4 == r.x4 &&
           y4 == r.y4;
}

// Does not look at m_valid: the stored corners of a rejected rectangle can still be read, and
// rotated() reads them this way.
double hgRectangle2D::cornerX(int i) const
{
    return i == 1 ? x1 : i == 2 ? x2 : i == 3 ? x3 : i == 4 ? x4 : hgUndefined;
}

double hgRectangle2D::cornerY(int i) const
{
    return i == 1 ? y1 : i == 2 ? y2 : i == 3 ? y3 : i == 4 ? y4 : hgUndefined;
}

hgPoint2D hgRectangle2D::corner(int i) const
{
    if (i < 1 || i > 4)
        return {};
    return {cornerX(i), cornerY(i)};
}

// Edge i runs from corner i to the next one; i % 4 + 1 leads edge 4 back to corner 1. Edge 1
// follows the angle, edge 2 stands at right angles to it.
hgFixedVector2D hgRectangle2D::edge(int i) const
{
    if (!m_valid || i < 1 || i > 4)
        return {};
    return {corner(i), corner(i % 4 + 1)};
}

// Joins any two corners, in the given direction; (1, 3) is a diagonal.
hgFixedVector2D hgRectangle2D::segment(int i, int j) const
{
    if (!m_valid || std::min(i, j) < 1 || std::max(i, j) > 4)
        return {};
    return {corner(i), corner(j)};
}

double hgRectangle2D::centreX() const
{
    return m_valid ? hgProportion::middle(x1, x3) : hgUndefined;
}

double hgRectangle2D::centreY() const
{
    return m_valid ? hgProportion::middle(y1, y3) : hgUndefined;
}

hgPoint2D hgRectangle2D::centre() const
{
    if (!m_valid)
        return {};
    return {centreX(), centreY()};
}

// All four corners count, since a turned rectangle may reach farthest at a derived one. Corners
// (0, 0) and (0, 2) at 45 degrees put corner 4 near (-1, 1), so the smallest x is about -1 and not
// 0.
double hgRectangle2D::minX() const
{
    return m_valid ? std::min({x1, x2, x3, x4}) : hgUndefined;
}

double hgRectangle2D::maxX() const
{
    return m_valid ? std::max({x1, x2, x3, x4}) : hgUndefined;
}

double hgRectangle2D::minY() const
{
    return m_valid ? std::min({y1, y2, y3, y4}) : hgUndefined;
}

double hgRectangle2D::maxY() const
{
    return m_valid ? std::max({y1, y2, y3, y4}) : hgUndefined;
}

hgRectangle2D hgRectangle2D::boundingBox() const
{
    if (!m_valid)
        return {};
    return {minX(), minY(), maxX(), maxY(), 0.0};
}

double hgRectangle2D::sideLength(int i) const
{
    if (!m_valid)
        return hgUndefined;
    return edge(i).length();
}

// Opposite sides are equally long, so edges 1 and 2 are enough.
double hgRectangle2D::perimeter() const
{
    if (!m_valid)
        return hgUndefined;
    const double a = sideLength(2), b = sideLength(1);
    if (!hgIsDefined(a) || !hgIsDefined(b))
        return hgUndefined;
    return hgProportion::definedOrUndefined((a + b) * 2.0);
}

// An upright rectangle is measured from the coordinates of corners 1 and 3, without the rounding
// of two edge lengths: (1, 2) and (5, 4) give 2 * 4 = 8.
double hgRectangle2D::area() const
{
    if (!m_valid)
        return hgUndefined;
    // Undefined beyond the number range.
    if (isAxisParallel())
        return hgProportion::definedOrUndefined(std::fabs(y3 - y1) * std::fabs(x3 - x1));
    const double a = sideLength(2), b = sideLength(1);
    if (!hgIsDefined(a) || !hgIsDefined(b))
        return hgUndefined;
    return hgProportion::definedOrUndefined(a * b);
}

// Asks on which side of edge 1 the centre lies. The angle fixes only that edge, so the sense
// depends on corner 3: from (0, 2) at angle 0, a corner 3 at (4, 0) lies below the edge and the
// corners run clockwise.
bool hgRectangle2D::isCounterClockwise() const
{
    if (!m_valid)
        return false;
    return hgFixedVector2D(corner(1), corner(2)).signedDistance(centre()) > 0.0;
}

// Corner 1 is repeated at the end to close the ring, otherwise edge 4 would be lost to the
// intersections. An invalid rectangle yields a default polyline.
hgPolyline2D hgRectangle2D::toPolyline() const
{
    hgPolyline2D p;
    if (!m_valid)
        return p;
    const hgPoint2D ring[5] = {corner(1), corner(2), corner(3), corner(4), corner(1)};
    p.setPoints(5, ring, false);
    return p;
}

// Measures to the outline, so a point inside has a distance above 0 too. Undefined when no edge
// delivers a distance.
double hgRectangle2D::boundaryDistance(const hgPoint2D& p) const
{
    if (!m_valid)
        return hgUndefined;
    // Edges whose distance lies beyond the number range are not the nearest.
    double d = hgUndefined;
    for (int i = 1; i <= 4; ++i) {
        const double e = edge(i).distance(p);
        if (hgIsDefined(e) && (!hgIsDefined(d) || e < d))
            d = e;
    }
    return d;
}

// The basis of the relation methods. The coordinate range settles an upright rectangle completely.
// For a turned one it only rejects: the corners (0, 0), (1, 1), (0, 2), (-1, 1) leave (0.9, 0.1)
// outside although it is within the range.
int hgRectangle2D::locate(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgRelInvalid;
    const double lx = minX(), hx = maxX(), ly = minY(), hy = maxY();
    if (p.x > hx || p.x < lx)
        return hgRelApart;
    if (p.y > hy || p.y < ly)
        return hgRelApart;
    if (!isAxisParallel()) {
        // The boundary is tested before the inside, so that a point on an edge gets its own code.
        if (boundaryDistance(p) == 0.0)
            return hgRelOn;
        return edge(1).isInterior(p) && edge(2).isInterior(p) ? hgRelContains : hgRelApart;
    }
    if (p.x == hx || p.x == lx || p.y == hy || p.y == ly)
        return hgRelOn;
    return hgRelContains;
}

// Applies the same tests as locate(), and the two must stay in step. It is not the opposite of
// being inside: boundary points, undefined points and an invalid rectangle all give false.
bool hgRectangle2D::isOutside(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return false;
    if (p.x > maxX() || p.x < minX() || p.y > maxY() || p.y < minY())
        return true;
    if (isAxisParallel())
        return false;
    if (boundaryDistance(p) == 0.0)
        return false;
    if (edge(1).isInterior(p) && edge(2).isInterior(p))
        return false;
    return true;
}

// Combines the relations of the four edges to the line. A line along one edge also meets the
// neighbouring edges at their corners, so overlap has to be asked for before crossing and
// touching.
int hgRectangle2D::relationToLine(const hgLine2D& line) const
{
    if (!m_valid || !line.isValid())
        return hgRelInvalid;
    hgRelationCodes s;
    for (int i = 1; i <= 4; ++i)
        s.add(edge(i).relationToLine(line));
    if (s.only(hgRelApart))
        return hgRelApart;
    if (s.has(hgRelOverlap))
        return hgRelOverlap;
    if (s.has(hgRelCrossing))
        return hgRelCrossing;
    if (s.has(hgRelTouching)) {
        // Only corners lie on the line: through two of them it runs across
        // the inside when their middle lies inside.
        std::vector<hgPoint2D> on;
        for (int i = 1; i <= 4; ++i)
            if (line.side(corner(i)) == 0.0)
                addDistinct(on, corner(i));
        if (on.size() >= 2 && locate(on[0].midPoint(on[1])) == hgRelContains)
            return hgRelCrossing;
        return hgRelTouching;
    }
    return hgRelUndetermined;
}

// Called once overlap and crossing with every edge are ruled out. Two edges report a shared corner
// twice, hence the distinct points: grazing one corner leaves a single point and gives false,
// while a diagonal leaves two with the centre between them.
bool hgRectangle2D::passesInsideBetweenTouches(const hgFixedVector2D& seg) const
{
    std::vector<hgPoint2D> touches;
    for (int i = 1; i <= 4; ++i) {
        const hgFixedVector2D e = edge(i);
        if (seg.relationToSegment(e) != hgRelTouching)
            continue;
        hgRelPoint3D r;
        if (seg.intersectSegment(e, r) == 1)
            addDistinct(touches, r.point());
    }
    // A straight segment meets the convex boundary in at most two points
    // without running along it; between them it lies inside or on it.
    return touches.size() >= 2 && locate(touches[0].midPoint(touches[1])) == hgRelContains;
}

// Judges by the end points first, which is enough as soon as one lies inside, because the
// rectangle is convex. Only segments with both ends on or outside the boundary need the edges.
int hgRectangle2D::relationToSegment(const hgFixedVector2D& seg) const
{
    if (!m_valid || !seg.isValid())
        return hgRelInvalid;
    if (seg.isDegenerate())
        return locate(seg.start());
    // Strict comparisons: ranges that merely meet go on, as the segment may touch there.
    if (seg.minX() > maxX() || minX() > seg.maxX())
        return hgRelApart;
    if (seg.minY() > maxY() || minY() > seg.maxY())
        return hgRelApart;
    const int m = locate(seg.start()), n = locate(seg.end());
    if (m == hgRelContains) {
        if (n == hgRelContains)
            return hgRelContains;
        if (n == hgRelOn)
            return hgRelContainsTouching;
        if (n == hgRelApart)
            return hgRelCrossing;
    }
    if (m == hgRelOn && n == hgRelContains)
        return hgRelContainsTouching;
    if (m == hgRelApart && n == hgRelContains)
        return hgRelCrossing;
    bool touches = false;
    for (int i = 1; i <= 4; ++i) {
        const int r = seg.relationToSegment(edge(i));
        if (r == hgRelInvalid)
            return hgRelInvalid;
        // Equal to an edge is running along the boundary, as the reversed
        // edge is.
        if (r == hgRelOverlap || r == hgRelEqual)
            return hgRelOverlap;
        if (r == hgRelCrossing)
            return hgRelCrossing;
        touches = touches || r == hgRelTouching;
    }
    // Two boundary points on one edge have already returned as overlap in the loop, so here the
    // segment runs through the inside from one edge to another.
    if (m == hgRelOn && n == hgRelOn)
        return hgRelContainsTouching;
    if ((m == hgRelOn || m == hgRelApart) && (n == hgRelOn || n == hgRelApart)) {
        // Meeting the boundary only where it touches: through two corners, or
        // from a boundary point through a corner, it crosses the inside.
        if (!touches)
            return hgRelApart;
        // For corners (0, 0) and (4, 4) at angle 0, the segment (-1, -1) to (5, 5) meets the edges
        // only at those corners; their middle (2, 2) lies inside, so it crosses.
        return passesInsideBetweenTouches(seg) ? hgRelCrossing : hgRelTouching;
    }
    return hgRelUndetermined;
}

// The result is read from the rectangle: hgRelInside means it lies in the circle, hgRelContains
// that the circle lies in it.
int hgRectangle2D::relationToCircle(const hgCircle2D& circle) const
{
    if (!m_valid || !(circle.radius > 0.0) || !circle.centre().isDefined())
        return hgRelInvalid;
    const double r = circle.radius;
    if (circle.x - r > maxX() || minX() > circle.x + r || circle.y - r > maxY() || minY() > circle.y + r)
        return hgRelApart;
    hgRelationCodes s;
    for (int i = 1; i <= 4; ++i)
        s.add(circle.locate(corner(i)));
    // A disc is convex, so corners that are all in it or on its rim keep the whole rectangle
    // within.
    if (s.only(hgRelContains))
        return hgRelInside;
    if (s.only(hgRelOn) || s.exactly({hgRelContains, hgRelOn}))
        return hgRelInsideTouching;
    if (s.has(hgRelContains) && s.has(hgRelApart))
        return hgRelCrossing;
    // Corners alone cannot settle the rest: a circle may cut an edge between two corners that are
    // both outside it.
    hgRelationCodes t;
    for (int i = 1; i <= 4; ++i) {
        const int e = circle.relationToSegment(edge(i));
        if (e == hgRelCrossing)
            return hgRelCrossing;
        t.add(e);
    }
    // Without a crossing the circle is either within the rectangle or beside it, and its centre
    // tells which. In a 10 by 10 rectangle a circle about the middle is contained with radius 2
    // and contained touching with radius 5.
    const bool centreInside = locate(circle.centre()) == hgRelContains;
    if (t.only(hgRelApart))
        return centreInside ? hgRelContains : hgRelApart;
    // Touching edges from the inside is being held touching.
    if (t.only(hgRelTouching) || t.exactly({hgRelApart, hgRelTouching}))
        return centreInside ? hgRelContainsTouching : hgRelTouching;
    return hgRelUndetermined;
}

int hgRectangle2D::relationToArc(const hgArc2D& arc) const
{
    if (!m_valid || !arc.isValid())
        return hgRelInvalid;
    // An arc of radius 0 is treated as straight and judged by its chord.
    if (arc.radius() == 0.0)
        return relationToSegment(arc.chord());
    if (arc.minX() > maxX() || minX() > arc.maxX() || maxY() < arc.minY() || minY() > arc.maxY())
        return hgRelApart;
    const int v = locate(arc.start()), w = locate(arc.end());
    if ((v == hgRelContains && w == hgRelApart) || (v == hgRelApart && w == hgRelContains))
        return hgRelCrossing;
    hgRelationCodes t;
    for (int i = 1; i <= 4; ++i)
        t.add(arc.relationToSegment(edge(i)));
    if (t.has(hgRelCrossing))
        return hgRelCrossing;
    if (t.has(hgRelTouching)) {
        // Where the arc only touches the boundary, the stretches between the
        // touching points lie wholly inside or wholly outside: look at the
        // middle of each.
        std::vector<double> at{0.0, arc.length()};
        for (int i = 1; i <= 4; ++i) {
            hgRelPoint3D p1, p2;
            const int n = arc.intersectSegment(edge(i), p1, p2);
            // The arc is figure 1 in this call, so along1 is the distance on the arc; in clipArc()
            // it is along2.
            if (n >= 1)
                at.push_back(p1.along1);
            if (n == 2)
                at.push_back(p2.along1);
        }
        std::sort(at.begin(), at.end());
        bool inside = false, outside = false;
        for (size_t k = 1; k < at.size(); ++k) {
            // A corner is met by two edges and gives the same distance twice; such empty stretches
            // have no middle to test.
            if (!(at[k] > at[k - 1]))
                continue;
            const int l = locate(arc.pointAtLength((at[k - 1] + at[k]) * 0.5));
            inside = inside || l == hgRelContains;
            outside = outside || l == hgRelApart;
        }
        if (inside && outside)
            return hgRelCrossing;
        return inside ? hgRelContainsTouching : hgRelTouching;
    }
    // The boundary is never met, so the location of the start point holds for the whole arc.
    if (t.only(hgRelApart))
        return v;
    return hgRelUndetermined;
}

// Corners are classified both ways, then the edges of o are compared. The edges are needed for
// shapes like a plus sign: (0, 0) to (10, 2) and (4, -4) to (6, 6) cross with no corner of one in
// the other.
int hgRectangle2D::relationToRectangle(const hgRectangle2D& o) const
{
    if (!m_valid || !o.m_valid)
        return hgRelInvalid;
    if (*this == o)
        return hgRelEqual;
    if (o.minX() > maxX() || o.maxX() < minX())
        return hgRelApart;
    if (o.minY() > maxY() || o.maxY() < minY())
        return hgRelApart;
    hgRelationCodes s1;
    for (int i = 1; i <= 4; ++i)
        s1.add(locate(o.corner(i)));
    if (s1.only(hgRelContains))
        return hgRelContains;
    if (s1.has(hgRelContains) && s1.has(hgRelApart))
        return hgRelCrossing;
    hgRelationCodes s2;
    for (int i = 1; i <= 4; ++i)
        s2.add(o.locate(corner(i)));
    if (s2.only(hgRelContains))
        return hgRelInside;
    hgRelationCodes s3;
    for (int i = 1; i <= 4; ++i)
        s3.add(relationToSegment(o.edge(i)));
    if (s3.only(hgRelApart))
        return hgRelApart;
    // The first code found in this order wins over the others. In a 10 by 10 rectangle from (0,
    // 0), one from (0, 2) to (4, 6) is held inside but runs along the left edge, so the answer is
    // overlap.
    for (const int c : {hgRelCrossing, hgRelOverlap, hgRelContainsTouching, hgRelTouching})
        if (s3.has(c))
            return c;
    return hgRelUndetermined;
}

// True only when separation is established; invalid input and mere touching give false.
bool hgRectangle2D::isDisjoint(const hgFixedVector2D& seg) const
{
    if (!m_valid || !seg.isValid())
        return false;
    if (seg.isDegenerate())
        return isOutside(seg.start());
    if (seg.minX() > maxX() || minX() > seg.maxX() || seg.minY() > maxY() || minY() > seg.maxY())
        return true;
    if (!isOutside(seg.start()) || !isOutside(seg.end()))
        return false;
    // With both ends outside, a straight segment that meets the rectangle
    // meets one of the first three edges too.
    for (int i = 1; i <= 3; ++i)
        if (edge(i).relationToSegment(seg) != hgRelApart)
            return false;
    return true;
}

bool hgRectangle2D::isDisjoint(const hgArc2D& arc) const
{
    if (!m_valid || !arc.isValid())
        return false;
    // Equal ends alone do not make an arc a point, the radius must be 0 as well.
    if (arc.start() == arc.end() && arc.radius() == 0.0)
        return isOutside(arc.start());
    if (arc.minX() > maxX() || minX() > arc.maxX() || maxY() < arc.minY() || minY() > arc.maxY())
        return true;
    if (!isOutside(arc.start()) || !isOutside(arc.end()))
        return false;
    // An arc may dip in and out through any one edge: all four are tested.
    for (int i = 1; i <= 4; ++i)
        if (arc.relationToSegment(edge(i)) != hgRelApart)
            return false;
    return true;
}

bool hgRectangle2D::isDisjoint(const hgRectangle2D& o) const
{
    if (!m_valid || !o.m_valid)
        return false;
    if (o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY())
        return true;
    // Two upright rectangles whose ranges meet in x and in y share at least a point.
    if (isAxisParallel() && o.isAxisParallel())
        return false;
    // Corners are tested both ways to catch one rectangle lying within the other, the edges to
    // catch crossings without such a corner.
    for (int i = 1; i <= 4; ++i)
        if (!isOutside(o.corner(i)) || !o.isOutside(corner(i)) || !isDisjoint(o.edge(i)))
            return false;
    return true;
}

int hgRectangle2D::intersectLine(const hgLine2D& line, std::vector<hgPoint2D>& points) const
{
    return toPolyline().intersectLine(line, points);
}

int hgRectangle2D::intersectSegment(const hgFixedVector2D& seg, std::vector<hgRelPoint3D>& points) const
{
    return toPolyline().intersectSegment(seg, points);
}

// The outline is figure 1 and the arc figure 2, so along1 runs around the rectangle from corner 1
// and along2 on the arc.
int hgRectangle2D::intersectArc(const hgArc2D& arc, std::vector<hgRelPoint3D>& points) const
{
    return toPolyline().intersectArc(arc, points);
}

// Returns the number of pieces or a negative code. Earlier content of arcs is dropped, but only
// after the entry checks have passed. The arc must not be an element of arcs, since clearing would
// destroy it.
int hgRectangle2D::clipArc(const hgArc2D& arc, std::vector<hgArc2D>& arcs) const
{
    if (!m_valid || !arc.isValid())
        return hgRelInvalid;
    const int v = locate(arc.start());
    if (v != hgRelContains && v != hgRelApart)
        return hgRelUndetermined;
    arcs.clear();
    std::vector<hgRelPoint3D> meets;
    toPolyline().intersectArc(arc, meets);
    const double len = arc.length();
    // Cut at the meeting points in their order along the arc (a corner is
    // met by two edges); keep the stretches whose middle lies inside,
    // joined where a touch from the inside separates them.
    std::vector<double> at{0.0};
    for (const hgRelPoint3D& m : meets)
        at.push_back(m.along2);
    at.push_back(len);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    // A negative value means that no piece is open; real starts are clamped to 0 or more.
    double runStart = -1.0;
    const auto flush = [&](double end) {
        if (runStart < 0.0)
            return;
        // A piece that spans the whole arc is delivered as the arc itself, without recalculating
        // it.
        arcs.push_back(runStart == 0.0 && end == len ? arc : arc.subArc(runStart, end));
        runStart = -1.0;
    };
    for (size_t k = 1; k < at.size(); ++k) {
        // Meeting distances may be rounded slightly past either end of the arc.
        const double a = std::clamp(at[k - 1], 0.0, len), b = std::clamp(at[k], 0.0, len);
        if (!(b > a))
            continue;
        const int l = locate(arc.pointAtLength((a + b) * 0.5));
        // Stretches along the boundary count as inside. For length 10 and cuts at 3 and 7, the
        // middles 1.5, 5 and 8.5 are tested; if only 5 lies inside, the run opens at 3 and is
        // closed by flush(7) as one piece.
        if (l == hgRelContains || l == hgRelOn) {
            if (runStart < 0.0)
                runStart = a;
        } else {
            flush(a);
        }
    }
    // Closes a piece that is still open where the arc ends.
    flush(len);
    return static_cast<int>(arcs.size());
}

int hgRectangle2D::clipSegment(const hgFixedVector2D& seg) const
{
    if (!m_valid || !seg.isValid())
        return hgRelInvalid;
    return 0;
}

// Moves corners 1 and 3 and has the others derived again. A rejected result is replaced by a blank
// rectangle, so no partly filled one gets out.
hgRectangle2D hgRectangle2D::translated(double dx, double dy) const
{
    if (!m_valid)
        return {};
    // Beyond the number range: none.
    const hgRectangle2D r(x1 + dx, y1 + dy, x3 + dx, y3 + dy, angle);
    return r.isValid() ? r : hgRectangle2D();
}

// The factor is the total growth, half of it at each end, so centre and angle stay. With 0.2, (0,
// 0) to (10, 4) becomes (-1, -0.4) to (11, 4.4), which is 12 by 4.8. A factor of -1 draws both
// corners to the centre and yields a blank rectangle.
hgRectangle2D hgRectangle2D::grown(double f) const
{
    if (!m_valid)
        return {};
    const double e = (x3 - x1) * (f * 0.5), g = (y3 - y1) * (f * 0.5);
    const hgRectangle2D r(x1 - e, y1 - g, x3 + e, y3 + g, angle);
    return r.isValid() ? r : hgRectangle2D();
}

// Turns the two defining corners about c and adds the same angle to the direction. An undefined
// angle is passed on as such instead of being added up. The result of set() is not reported, so
// callers check isValid().
hgRectangle2D hgRectangle2D::rotated(double a, const hgPoint2D& c) const
{
    const hgPoint2D p1 = corner(1).rotated(a, c), p3 = corner(3).rotated(a, c);
    hgRectangle2D r;
    r.set(p1, p3, hgIsDefined(a) && hgIsDefined(angle) ? a + angle : hgUndefined);
    return r;
}
