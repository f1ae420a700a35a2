// How an arc stands against lines, segments, circles and other arcs.
#include "hgArc2D.h"

#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgKnownPoints.h"
#include "hgLine2D.h"
#include "hgRelPoint3D.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Compares radius and centre exactly, with no tolerance. Arcs whose centres differ in the last bit
// count as lying on two circles and take the two-circle path in relationAtSharedEnd.
bool sameCircle(const hgArc2D& a, const hgArc2D& b)
{
    return a.radius() == b.radius() && a.centre() == b.centre();
}

// Arcs of one circle share a stretch when a point of one, an end or its
// middle, lies inside the other.
bool shareStretch(const hgArc2D& a, const hgArc2D& b)
{
    // The middle points are needed for arcs that share both ends. Two arcs over the same quarter
    // circle have no end inside the other, but the middle at 45 degrees is. The upper and lower
    // halves of a circle share both ends too, yet each middle lies outside the other arc, so the
    // answer is false.
    return a.isInterior(b.start()) || a.isInterior(b.end()) ||
           a.isInterior(b.midPoint()) || b.isInterior(a.start()) || b.isInterior(a.end()) ||
           b.isInterior(a.midPoint());
}

} // namespace

// Tests by exact coordinates and returns the first match in the order start-start, start-end,
// end-start, end-end. The arc's end is named first in the result, the segment's second. If two
// pairs coincide, just the first is reported, so callers that care must test the other pair
// themselves.
int hgArc2D::sharedEndPoint(const hgFixedVector2D& s) const
{
    if (m_x1 == s.x1 && m_y1 == s.y1)
        return hgEndsStartStart;
    if (m_x1 == s.x2 && m_y1 == s.y2)
        return hgEndsStartEnd;
    if (m_x2 == s.x1 && m_y2 == s.y1)
        return hgEndsEndStart;
    if (m_x2 == s.x2 && m_y2 == s.y2)
        return hgEndsEndEnd;
    return hgEndsNone;
}

// Same order and exactness as the segment form. A full circle starts and ends in one point, so a
// match there is reported for its start.
int hgArc2D::sharedEndPoint(const hgArc2D& a) const
{
    if (m_x1 == a.m_x1 && m_y1 == a.m_y1)
        return hgEndsStartStart;
    if (m_x1 == a.m_x2 && m_y1 == a.m_y2)
        return hgEndsStartEnd;
    if (m_x2 == a.m_x1 && m_y2 == a.m_y1)
        return hgEndsEndStart;
    if (m_x2 == a.m_x2 && m_y2 == a.m_y2)
        return hgEndsEndEnd;
    return hgEndsNone;
}

int hgArc2D::circleLinePoints(const hgLine2D& line, hgPoint2D& p1, hgPoint2D& p2) const
{
    // The computed points carry rounding, so an arc end lying on the line could come out slightly
    // beside itself. Replacing it with the stored end lets the later locate and isOn tests see the
    // exact coordinates.
    const int n = circle().intersectLine(line, p1, p2);
    // An end point of the arc exactly on the line is one of the points.
    hgPoint2D known[2];
    int k = 0;
    if (line.side(start()) == 0.0)
        known[k++] = start();
    if (line.side(end()) == 0.0)
        known[k++] = end();
    return hgPutKnownPoints(n, p1, p2, known, k);
}

// First finds the meeting points with the segment's whole line, then keeps those that the segment
// holds. The result is thus about circle and segment; whether a point also lies on the arc is left
// to the caller.
int hgArc2D::circleSegmentPoints(const hgFixedVector2D& seg, hgPoint2D& p1, hgPoint2D& p2) const
{
    const hgLine2D line = seg.toLine();
    const hgCircle2D own = circle();
    hgPoint2D a, b;
    int n = own.intersectLine(line, a, b);
    // Arc ends exactly on the segment's line, and segment ends that the
    // circle places on itself (as its relation to the segment did).
    hgPoint2D known[4];
    // Four places are enough: at most two arc ends and two segment ends are entered.
    int k = 0;
    if (line.side(start()) == 0.0)
        known[k++] = start();
    if (line.side(end()) == 0.0)
        known[k++] = end();
    if (own.locate(seg.start()) == hgRelOn)
        known[k++] = seg.start();
    if (own.locate(seg.end()) == hgRelOn)
        known[k++] = seg.end();
    n = hgPutKnownPoints(n, a, b, known, k);
    // With no point on the line there is nothing to filter. The -1 falls under the callers' n < 1
    // tests just as 0 would.
    if (n <= 0)
        return -1;
    if (n == 1)
        return seg.contains(a, p1);
    return seg.pointsOnSegment(a, b, p1, p2);
}

int hgArc2D::circleCirclePoints(const hgCircle2D& c, const hgArc2D* other, hgPoint2D& p1, hgPoint2D& p2) const
{
    const hgCircle2D own = circle();
    // Both arcs of a pair get the same points, whichever one asks.
    const bool swap = std::tie(c.x, c.y, c.radius) < std::tie(own.x, own.y, own.radius);
    // Rounding can depend on which circle is asked, so the smaller by x, then y, then radius is
    // the one asked. For centres (0,0) and (-3,0) it is the circle at (-3,0), from whichever arc
    // the call comes.
    const int n = swap ? c.intersectCircle(own, p1, p2) : own.intersectCircle(c, p1, p2);
    hgPoint2D known[4];
    int k = 0;
    if (c.locate(start()) == hgRelOn)
        known[k++] = start();
    if (c.locate(end()) == hgRelOn)
        known[k++] = end();
    // Without a second arc, c is a plain circle with no ends to add, so just this arc's own ends
    // count as known points.
    if (other) {
        if (own.locate(other->start()) == hgRelOn)
            known[k++] = other->start();
        if (own.locate(other->end()) == hgRelOn)
            known[k++] = other->end();
    }
    return hgPutKnownPoints(n, p1, p2, known, k);
}

// Expects a curved arc and a segment with a common end. The start-start case does the work; the
// other three reverse one or both figures to get there, so the recursion goes one level deep.
// Without a common end the result is hgRelInvalid.
int hgArc2D::relationAtSharedEnd(const hgFixedVector2D& s) const
{
    if (m_x1 == s.x1 && m_y1 == s.y1) {
        // With both ends shared the segment is the arc's chord. A line meets a circle in at most
        // two points and both are ends here, so no crossing is left to find.
        if (m_x2 == s.x2 && m_y2 == s.y2)
            return hgRelTouching;
        hgPoint2D p1, p2;
        if (circleLinePoints(s.toLine(), p1, p2) == 2) {
            // One of the two points is the common start, so the one farther from it is the other
            // meeting point. For the upper unit half circle from (1,0) and a segment from (1,0) to
            // (-1,2), it is (0,1), inside both: crossing. A segment ending at (0.5,0.5) stops
            // short of it and touches.
            const hgPoint2D q = start().farthestOf(p1, p2);
            if (isInterior(q) && s.isInterior(q))
                return hgRelCrossing;
        }
        return hgRelTouching;
    }
    if (m_x1 == s.x2 && m_y1 == s.y2)
        return relationAtSharedEnd(s.reversed());
    if (m_x2 == s.x1 && m_y2 == s.y1)
        return reversed().relationAtSharedEnd(s);
    if (m_x2 == s.x2 && m_y2 == s.y2)
        return reversed().relationAtSharedEnd(s.reversed());
    return hgRelInvalid;
}

int hgArc2D::relationAtSharedEnd(const hgArc2D& b) const
{
    // The same-circle test has to come before the test for a second common end: arcs between the
    // same two points of one circle can still run along each other.
    if (m_x1 == b.m_x1 && m_y1 == b.m_y1) {
        // Two arcs of one circle from a common point may run along each other.
        if (sameCircle(*this, b))
            return shareStretch(*this, b) ? hgRelOverlap : hgRelTouching;
        if (m_x2 == b.m_x2 && m_y2 == b.m_y2)
            return hgRelTouching;
        hgPoint2D p1, p2;
        if (circleCirclePoints(b.circle(), &b, p1, p2) != 2)
            return hgRelTouching;
        // As in the segment form, the common start is already accounted for, and the farther point
        // decides whether the arcs also cross elsewhere.
        const hgPoint2D q = start().farthestOf(p1, p2);
        return isInterior(q) && b.isInterior(q) ? hgRelCrossing : hgRelTouching;
    }
    // Turn the arcs so that they start at the common point (a full circle
    // starts and ends there already).
    if (m_x1 == b.m_x2 && m_y1 == b.m_y2)
        return relationAtSharedEnd(b.reversed());
    if (m_x2 == b.m_x1 && m_y2 == b.m_y1)
        return reversed().relationAtSharedEnd(b);
    if (m_x2 == b.m_x2 && m_y2 == b.m_y2)
        return reversed().relationAtSharedEnd(b.reversed());
    return hgRelInvalid;
}

int hgArc2D::relationToLine(const hgLine2D& line) const
{
    if (!m_valid || !line.isValid())
        return hgRelInvalid;
    if (m_radius == 0.0)
        return chord().relationToLine(line);
    // The whole circle is judged first, then the verdict is narrowed to the arc. A circle that is
    // apart can be raised to touching by an end point, but a crossing circle can fall to touching
    // or apart.
    int c = circle().relationToLine(line);
    if (c == hgRelApart) {
        // A line exactly through an end point meets the arc, whatever the
        // rounding of the centre distance says.
        if (line.side(start()) != 0.0 && line.side(end()) != 0.0)
            return hgRelApart;
        c = hgRelTouching;
    }
    hgPoint2D p1, p2;
    circleLinePoints(line, p1, p2);
    if (c == hgRelTouching)
        return isOn(p1) ? hgRelTouching : hgRelApart;
    if (c != hgRelCrossing)
        return hgRelUndetermined;
    // A crossing needs a meeting point strictly inside the arc. For the upper unit half circle, x
    // = 0 meets it at (0,1) and crosses; y = 0 meets it at its two ends and touches; y = -0.5 cuts
    // the circle below the arc and is apart.
    if (isInterior(p1) || isInterior(p2))
        return hgRelCrossing;
    const int l1 = locate(p1), l2 = locate(p2);
    if (l1 == hgLocAtStart || l1 == hgLocAtEnd || l2 == hgLocAtStart || l2 == hgLocAtEnd)
        return hgRelTouching;
    return hgRelApart;
}

int hgArc2D::relationToSegment(const hgFixedVector2D& s) const
{
    if (!m_valid || !s.isValid())
        return hgRelInvalid;
    if (m_radius == 0.0)
        return chord().relationToSegment(s);
    // A segment without length is treated as a point, giving hgRelOn or hgRelApart. This must
    // precede toLine(), which would have no direction to work with.
    if (s.dx == 0.0 && s.dy == 0.0) {
        if (!s.start().isDefined())
            return hgRelInvalid;
        return distance(s.start()) == 0.0 ? hgRelOn : hgRelApart;
    }
    // A common end is settled on exact coordinates before the circle is consulted, so rounding in
    // the circle test cannot turn a known contact into hgRelApart.
    if (sharedEndPoint(s) != hgEndsNone)
        return relationAtSharedEnd(s);
    int c = circle().relationToSegment(s);
    // A segment wholly within the disc does not reach the circle, so for the arc it counts as
    // apart, like one outside.
    if (c == hgRelContains || c == hgRelApart) {
        // An end point of the arc exactly on the segment meets it.
        if (s.relationToPoint(start()) != hgRelOn && s.relationToPoint(end()) != hgRelOn)
            return hgRelApart;
        c = hgRelTouching;
    }
    hgPoint2D p1, p2;
    const int n = circleSegmentPoints(s, p1, p2);
    switch (c) {
    // The segment lies in the disc and reaches the circle with one or both of its ends, so up to
    // two points have to be tried against the arc.
    case hgRelContainsTouching:
        if (n < 1)
            return hgRelUndetermined;
        if (isOn(p1))
            return hgRelTouching;
        if (n != 2)
            return hgRelApart;
        return isOn(p2) ? hgRelTouching : hgRelApart;
    case hgRelTouching:
        if (n != 1)
            return hgRelUndetermined;
        return isOn(p1) ? hgRelTouching : hgRelApart;
    case hgRelCrossing:
        if (n < 1)
            return hgRelUndetermined;
        // isOn also accepts the arc's ends, so a segment that cuts the circle exactly at an arc
        // end is reported as crossing, whereas relationToLine calls such a meeting a touch.
        if (isOn(p1))
            return hgRelCrossing;
        if (n != 2)
            return hgRelApart;
        return isOn(p2) ? hgRelCrossing : hgRelApart;
    default:
        return hgRelUndetermined;
    }
}

int hgArc2D::relationToCircle(const hgCircle2D& c) const
{
    return relationToCircle(c, nullptr);
}

// The arc is judged against the whole circle c; other merely adds its end points as known points
// and does not limit the result to that arc. relationToArc does the limiting afterwards.
int hgArc2D::relationToCircle(const hgCircle2D& c, const hgArc2D* other) const
{
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (!m_valid || !(c.radius > 0.0) || !c.centre().isDefined())
        return hgRelInvalid;
    if (m_radius == 0.0) {
        const hgFixedVector2D ch = chord();
        if (!ch.isValid())
            return hgRelInvalid;
        // The circle reports from its own side, so its "contains" becomes "inside" for the arc.
        // Only a straight arc can return the inside results; a curved arc nested in c without
        // contact comes back as hgRelApart.
        switch (c.relationToSegment(ch)) {
        case hgRelApart:
            return hgRelApart;
        case hgRelContains:
            return hgRelInside;
        case hgRelCrossing:
            return hgRelCrossing;
        case hgRelTouching:
            return hgRelTouching;
        case hgRelContainsTouching:
            return hgRelInsideTouching;
        case hgRelOn:
            return ch.isDegenerate() ? hgRelTouching : hgRelUndetermined;
        default:
            return hgRelUndetermined;
        }
    }
    int r = circle().relationToCircle(c);
    // On equal circles every point of the arc lies on c, so its extent does not matter here.
    if (r == hgRelEqual)
        return hgRelOverlap;
    hgPoint2D p1, p2;
    const int n = circleCirclePoints(c, other, p1, p2);
    if (r == hgRelContains || r == hgRelApart || r == hgRelInside) {
        // Discs apart or nested, unless an end point lies on the other circle.
        if (n <= 0)
            return hgRelApart;
        r = hgRelTouching;
    }
    if (r == hgRelTouching || r == hgRelContainsTouching || r == hgRelInsideTouching) {
        // One touching point, or end points lying on the other circle.
        if (n < 1)
            return hgRelUndetermined;
        return isOn(p1) || (n == 2 && isOn(p2)) ? hgRelTouching : hgRelApart;
    }
    if (r == hgRelCrossing) {
        if (n != 2)
            return hgRelUndetermined;
        // Interior points are tried before ends, because an arc may have one meeting point at its
        // end and the other inside, and that is a crossing.
        if (isInterior(p1) || isInterior(p2))
            return hgRelCrossing;
        if (isOn(p1) || isOn(p2))
            return hgRelTouching;
        return hgRelApart;
    }
    return hgRelUndetermined;
}

int hgArc2D::relationToArc(const hgArc2D& b) const
{
    if (!m_valid || !b.m_valid)
        return hgRelInvalid;
    if (*this == b)
        return hgRelEqual;
    // A straight arc is handed over as its chord. This comes before the shared-end test because
    // relationAtSharedEnd works with the circles, which a straight arc lacks.
    if (m_radius == 0.0)
        return b.relationToSegment(chord());
    if (b.m_radius == 0.0)
        return relationToSegment(b.chord());
    if (sharedEndPoint(b) != hgEndsNone)
        return relationAtSharedEnd(b);
    const int c = relationToCircle(b.circle(), &b);
    if (c == hgRelOverlap) {
        // Common ends were handled above, so no middle points are needed: arcs of one circle that
        // overlap without sharing an end have an end of one inside the other.
        if (isInterior(b.start()) || isInterior(b.end()) || b.isInterior(start()) || b.isInterior(end()))
            return hgRelOverlap;
        if (isOn(b.start()) || isOn(b.end()))
            return hgRelTouching;
        return hgRelApart;
    }
    if (c == hgRelApart)
        return hgRelApart;
    hgPoint2D p1, p2;
    // Passing &b again gives this call the same known points as the relation above, so the points
    // found match the verdict c. They lie on this arc; b still has to be asked. If this is the
    // upper unit half circle and b the half x >= 1 of the unit circle about (1,0), the point (0.5,
    // 0.866) is found, b does not hold it, and the arcs are apart.
    const int n = intersectCircle(b.circle(), &b, p1, p2);
    if (c == hgRelTouching) {
        // Touching circles, or crossing ones that meet this arc at its ends
        // (then both points may be there).
        if (n < 1)
            return hgRelUndetermined;
        return b.isOn(p1) || (n == 2 && b.isOn(p2)) ? hgRelTouching : hgRelApart;
    }
    if (c == hgRelCrossing) {
        if (n < 1)
            return hgRelUndetermined;
        // A crossing passes through the inside of both arcs; a common point
        // at an end of either is a touch.
        if ((isInterior(p1) && b.isInterior(p1)) || (n == 2 && isInterior(p2) && b.isInterior(p2)))
            return hgRelCrossing;
        if (b.isOn(p1) || (n == 2 && b.isOn(p2)))
            return hgRelTouching;
        return hgRelApart;
    }
    return hgRelUndetermined;
}

double hgArc2D::distanceToLine(const hgLine2D& line) const
{
    if (!m_valid || !line.isValid())
        return hgUndefined;
    if (m_radius == 0.0) {
        const hgFixedVector2D ch = chord();
        if (!ch.isValid())
            return hgUndefined;
        if (hgRelationMeets(ch.relationToLine(line)))
            return 0.0;
        return std::min(line.distance(ch.start()), line.distance(ch.end()));
    }
    if (hgRelationMeets(relationToLine(line)))
        return 0.0;
    if (m_radius > 0.0 && centre().isDefined()) {
        // Outside the circle, the nearest circle point lies towards the foot of the perpendicular,
        // at e - radius: 3 - 1 = 2 for e = 3 and radius 1. If the line cuts the circle but misses
        // the arc, the distance has no minimum inside the arc, so the nearer end decides.
        const double e = line.distance(centre());
        if (e > m_radius && isOn(line.footPoint(centre())))
            return e - m_radius;
    }
    return std::min(line.distance(start()), line.distance(end()));
}

double hgArc2D::distanceToSegment(const hgFixedVector2D& s) const
{
    if (!m_valid || !s.isValid())
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().distanceToSegment(s);
    if (s.dx == 0.0 && s.dy == 0.0)
        return distance(s.start());
    if (hgRelationMeets(relationToSegment(s)))
        return 0.0;
    // The four end-point distances give an upper bound. It is the answer unless the nearest points
    // lie inside both figures.
    const double d = std::min(std::min(distance(s.start()), distance(s.end())),
                              std::min(s.distance(start()), s.distance(end())));
    const hgLine2D line = s.toLine();
    // The distance to the whole line is a lower bound for the segment and is taken only if the
    // foot lies on both figures. With the line closer to the centre than the radius this cannot
    // apply: the segment's points nearest to the circle from within are its ends, already covered
    // by d.
    const double w = distanceToLine(line);
    if (d > w && line.distance(centre()) > m_radius) {
        const hgPoint2D f = line.footPoint(centre());
        if (isOn(f) && s.isOn(f))
            return w;
    }
    return d;
}

double hgArc2D::distanceToArc(const hgArc2D& b) const
{
    if (!m_valid || !b.m_valid)
        return hgUndefined;
    if (b.m_radius == 0.0)
        return distanceToSegment(b.chord());
    if (m_radius == 0.0)
        return b.distanceToSegment(chord());
    if (hgRelationMeets(relationToArc(b)))
        return 0.0;
    double d = std::min(std::min(distance(b.start()), distance(b.end())),
                        std::min(b.distance(start()), b.distance(end())));
    // Where neither nearest point is an end point, both lie on the line
    // through the centres: try the pairs of circle points on it that fall
    // on the arcs (nested circles as well as arcs facing each other).
    const double ux = b.m_cx - m_cx, uy = b.m_cy - m_cy;
    const double g = hgLength(ux, uy);
    // Besides guarding the division, this skips concentric circles, which have no single line
    // through the centres. Their arcs need none: where they face each other, an end of one faces
    // the other, and d has that distance already.
    if (g > 0.0) {
        const double ex = ux / g, ey = uy / g;
        // Both signs on both circles give up to four pairs. For radius 1 about (0,0) and radius 2
        // about (5,0) the points are x = 1, -1 and 7, 3, and the pair 1 and 3 gives 2. Each pair
        // accepted lies on the arcs, so the minimum cannot drop below the true distance.
        for (const double s1 : {1.0, -1.0}) {
            const hgPoint2D p(m_cx + s1 * m_radius * ex, m_cy + s1 * m_radius * ey);
            if (!isOn(p))
                continue;
            for (const double s2 : {1.0, -1.0}) {
                const hgPoint2D q(b.m_cx + s2 * b.m_radius * ex, b.m_cy + s2 * b.m_radius * ey);
                if (b.isOn(q))
                    d = std::min(d, p.distance(q));
            }
        }
    }
    return d;
}

int hgArc2D::intersectLine(const hgLine2D& line, hgPoint2D& out1, hgPoint2D& out2) const
{
    if (m_valid && m_radius == 0.0)
        return chord().intersectLine(line, out1);
    // The relation decides whether there are points at all; 0 therefore also covers an invalid arc
    // or line and an undetermined relation. -1 means that the computed points do not fit the
    // relation.
    const int a = relationToLine(line);
    if (a != hgRelCrossing && a != hgRelTouching)
        return 0;
    hgPoint2D p1, p2;
    const int n = circleLinePoints(line, p1, p2);
    if (a == hgRelTouching && n == 1)
        return contains(p1, out1);
    // Also reached for a touch: a line can cut the circle twice and meet the arc just at its ends.
    if (n == 2)
        return pointsOnArc(p1, p2, out1, out2);
    return -1;
}

int hgArc2D::intersectCircle(const hgCircle2D& c, hgPoint2D& out1, hgPoint2D& out2) const
{
    return intersectCircle(c, nullptr, out1, out2);
}

int hgArc2D::intersectCircle(const hgCircle2D& c, const hgArc2D* other, hgPoint2D& out1, hgPoint2D& out2) const
{
    if (m_valid && m_radius == 0.0)
        return c.intersectSegment(chord(), out1, out2);
    // An arc lying on c itself gives hgRelOverlap and so returns 0, as a shared stretch has no
    // separate meeting points.
    const int a = relationToCircle(c, other);
    if (a != hgRelCrossing && a != hgRelTouching)
        return 0;
    hgPoint2D p1, p2;
    const int n = circleCirclePoints(c, other, p1, p2);
    if (n == 1)
        return contains(p1, out1);
    if (n == 2)
        return pointsOnArc(p1, p2, out1, out2);
    return -1;
}

int hgArc2D::intersectSegment(const hgFixedVector2D& s, hgRelPoint3D& out1, hgRelPoint3D& out2) const
{
    if (m_valid && m_radius == 0.0)
        return chord().intersectSegment(s, out1);
    const int a = relationToSegment(s);
    // hgRelOn arises here for a segment without length that lies on the arc, so its start is the
    // one common point, at length 0 of the segment.
    if (a == hgRelOn) {
        out1.set(s.start(), distanceAlong(s.start()), 0.0, -1, -1);
        return 1;
    }
    if (a != hgRelCrossing && a != hgRelTouching)
        return 0;
    const int u = sharedEndPoint(s);
    // Holds the common end as seen from this arc. Without a common end it is merely the start and
    // is not used below.
    const hgPoint2D e = (u == hgEndsEndStart || u == hgEndsEndEnd) ? end() : start();
    if (a == hgRelTouching && u != hgEndsNone)
        return hgRelPoint3D::fromCandidate(e, *this, s, out1);
    hgPoint2D p1, p2;
    // These points belong to the segment's whole line and may lie beyond the segment, so s goes
    // along with them into the records.
    const int n = intersectLine(s.toLine(), p1, p2);
    if (a == hgRelCrossing && u != hgEndsNone) {
        if (n == 0)
            return hgRelPoint3D::fromCandidate(e, *this, s, out1);
        if (n == 1)
            return hgRelPoint3D::fromCandidates(e, p1, *this, s, out1, out2);
        // The common end is entered with its stored coordinates; taking the point farther from it
        // keeps its computed twin from being entered as a second meeting.
        if (n == 2)
            return hgRelPoint3D::fromCandidates(e, e.farthestOf(p1, p2), *this, s, out1, out2);
    }
    if (n == 1)
        return hgRelPoint3D::fromCandidate(p1, *this, s, out1);
    if (n == 2)
        return hgRelPoint3D::fromCandidates(p1, p2, *this, s, out1, out2);
    return -1;
}

int hgArc2D::intersectArc(const hgArc2D& b, hgRelPoint3D& out1, hgRelPoint3D& out2) const
{
    // The chord takes the segment's role and b the arc's, so b must do the work and the records
    // come back with the figures exchanged.
    if (m_valid && m_radius == 0.0) {
        const int n = b.intersectSegment(chord(), out1, out2);
        // Only the records written are turned to this arc's view.
        if (n >= 1)
            out1.swapFigures();
        if (n == 2)
            out2.swapFigures();
        return n;
    }
    if (b.m_valid && b.m_radius == 0.0)
        return intersectSegment(b.chord(), out1, out2);
    const int a = relationToArc(b);
    // Equal and overlapping arcs end here with 0 as well; callers tell them from arcs apart by
    // relationToArc.
    if (a != hgRelCrossing && a != hgRelTouching)
        return 0;
    const int u = sharedEndPoint(b);
    const hgPoint2D e = (u == hgEndsEndStart || u == hgEndsEndEnd) ? end() : start();
    if (a == hgRelTouching && u != hgEndsNone)
        return hgRelPoint3D::fromCandidate(e, *this, b, out1);
    hgPoint2D p1, p2;
    // The points lie on this arc and on the whole circle of b, so b itself is passed on with the
    // candidates. &b keeps the known points the same as in relationToArc.
    const int n = intersectCircle(b.circle(), &b, p1, p2);
    if (a == hgRelCrossing && u != hgEndsNone) {
        if (n == 0)
            return hgRelPoint3D::fromCandidate(e, *this, b, out1);
        if (n == 1)
            return hgRelPoint3D::fromCandidates(e, p1, *this, b, out1, out2);
        if (n == 2)
            return hgRelPoint3D::fromCandidates(e, e.farthestOf(p1, p2), *this, b, out1, out2);
    }
    if (n == 1)
        return hgRelPoint3D::fromCandidate(p1, *this, b, out1);
    if (n == 2)
        return hgRelPoint3D::fromCandidates(p1, p2, *this, b, out1, out2);
    return -1;
}
