// Arcs against lines, segments, circles and other arcs.
#include "hgArc2D.h"
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgRelPoint3D.h"
#include "hgTestGen.h"

#include <cmath>

using namespace hgtest;

namespace hgArcRelationTests {
namespace {

using A = hgArc2D;
using S = hgFixedVector2D;
using C = hgCircle2D;

const A upper(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1.0, true, false);
const A lowerHalf(hgPoint2D(-1, 0), hgPoint2D(1, 0), 1.0, true, false);
const A leftHalf(hgPoint2D(0, 1), hgPoint2D(0, -1), 1.0, true, false);

hgLine2D horizontal(double y)
{
    return hgLine2D(hgPoint2D(0, y), hgVector2D::of(1, 0));
}

} // namespace

TEST(hgArc2D, RelationEdgeCases)
{
    runTable({
        {"line through inside", [] { return same(upper.relationToLine(horizontal(0.5)), 3); }},
        {"tangent line", [] { return same(upper.relationToLine(horizontal(1)), 7); }},
        {"line above", [] { return same(upper.relationToLine(horizontal(2)), 2); }},
        {"line through both ends", [] { return same(upper.relationToLine(horizontal(0)), 7); }},
        {"line below", [] { return same(upper.relationToLine(horizontal(-0.5)), 2); }},
        {"segment up the middle", [] { return same(upper.relationToSegment(S(0, 0, 0, 2)), 3); }},
        {"segment from the start outwards", [] { return same(upper.relationToSegment(S(1, 0, 2, 0)), 7); }},
        {"segment through both ends", [] { return same(upper.relationToSegment(S(-2, 0, 2, 0)), 3); }},
        {"segment inside the disc", [] { return same(upper.relationToSegment(S(-0.5, 0.2, 0.5, 0.2)), 2); }},
        {"zero-length segment on arc", [] { return same(upper.relationToSegment(S(0, 1, 0, 1)), 5); }},
        {"zero-length segment off arc", [] { return same(upper.relationToSegment(S(0, 2, 0, 2)), 2); }},
        {"arcs of one circle overlapping", [] { return same(upper.relationToArc(leftHalf), 4); }},
        {"halves sharing both ends", [] { return same(upper.relationToArc(lowerHalf), 7); }},
        {"arc and its copy", [] { return same(upper.relationToArc(A(upper)), 0); }},
        {"arcs of one circle apart", [] {
             const A a(hgPoint2D(1, 0), hgPoint2D(0, 1), 1.0, true, false), b(hgPoint2D(-1, 0), hgPoint2D(0, -1), 1.0, true, false);
             return same(a.relationToArc(b), 2); }},
        {"circle around arc", [] { return same(A(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1.0, true, false).relationToCircle(C(0, 0, 3)), 2); }},
        {"chord inside circle", [] { return same(A(hgPoint2D(1, 0), hgPoint2D(-1, 0)).relationToCircle(C(0, 0, 3)), 8); }},
        {"circle crossing arc", [] { return same(upper.relationToCircle(C(0, 1, 1)), 3); }},
        {"circle touching arc", [] { return same(upper.relationToCircle(C(0, 3, 2)), 7); }},
        {"circle touching the circle off the arc", [] { return same(upper.relationToCircle(C(0, -3, 2)), 2); }},
        {"own circle", [] { return same(upper.relationToCircle(C(0, 0, 1)), 4); }},
        {"intersectLine tangent", [] { hgPoint2D p, q; int n = upper.intersectLine(horizontal(1), p, q); return all({same(n, 1), nearPoint(p, 0, 1, 1e-15)}); }},
        {"intersectLine two, nearer middle first", [] {
             hgPoint2D p, q; int n = upper.intersectLine(horizontal(0.5), p, q);
             return all({same(n, 2), nearPoint(p, std::sqrt(0.75), 0.5, 1e-15), nearPoint(q, -std::sqrt(0.75), 0.5, 1e-15)}); }},
        {"intersectLine through ends", [] {
             hgPoint2D p, q; int n = upper.intersectLine(horizontal(0), p, q);
             return same(n == 2 && p == hgPoint2D(1, 0) && q == hgPoint2D(-1, 0), true); }},
        {"intersectCircle", [] { hgPoint2D p, q; int n = upper.intersectCircle(C(0, 1, 1), p, q); return same(n, 2); }},
        {"distanceToArc concentric", [] { return near(upper.distanceToArc(A(hgPoint2D(3, 0), hgPoint2D(-3, 0), 3.0, true, false)), 2.0, 1e-15); }},
        {"distanceToArc crossing", [] { return same(upper.distanceToArc(leftHalf), 0.0); }},
        {"distanceToLine", [] { return near(upper.distanceToLine(horizontal(3)), 2.0, 1e-15); }},
        {"distanceToLine below", [] { return near(upper.distanceToLine(horizontal(-2)), 2.0, 1e-15); }},
        {"distanceToSegment over the top", [] { return near(upper.distanceToSegment(S(-5, 4, 5, 4)), 3.0, 1e-15); }},
        {"distanceToSegment zero length", [] { return near(upper.distanceToSegment(S(0, 3, 0, 3)), 2.0, 1e-15); }},
        {"invalid operands", [] { return same(A().relationToArc(upper) == -1 && A().distanceToArc(upper) == -9e99 && upper.relationToLine(hgLine2D()) == -1, true); }},
    });
}

TEST(hgArc2D, IntersectionRecords)
{
    // Two crossing arcs: both records, ordered along the first arc.
    const A a(hgPoint2D(-2, 0), hgPoint2D(2, 0), 2.0, false, false); // upper half, clockwise
    const A b(hgPoint2D(-2, 2), hgPoint2D(2, 2), 2.0, true, false);  // lower half of circle (0, 2)
    hgRelPoint3D r1, r2;
    ASSERT_EQ(a.intersectArc(b, r1, r2), 2);
    EXPECT_LT(r1.along1, r2.along1);
    EXPECT_EQ(r1.element1, -1);
    EXPECT_EQ(r2.element2, -1);
    EXPECT_NEAR(r1.x, -std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(r2.x, std::sqrt(3.0), 1e-15);
    for (const hgRelPoint3D& r : {r1, r2}) {
        EXPECT_NEAR(a.centreDistance(r.point()), 2.0, 1e-14);
        EXPECT_NEAR(b.centreDistance(r.point()), 2.0, 1e-14);
        EXPECT_NEAR(a.distanceAlong(r.point()), r.along1, 1e-14);
        EXPECT_NEAR(b.distanceAlong(r.point()), r.along2, 1e-14);
    }

    // Arc and segment from a common end point: the end itself.
    hgRelPoint3D e;
    ASSERT_EQ(upper.intersectSegment(S(1, 0, 2, 0), e, r2), 1);
    EXPECT_EQ(e.point(), hgPoint2D(1, 0));
    EXPECT_EQ(e.along1, 0.0);
    EXPECT_EQ(e.along2, 0.0);

    // A straight arc intersecting an arc reports this arc as figure 1.
    const A chordArc(hgPoint2D(0, -1), hgPoint2D(0, 3));
    ASSERT_EQ(chordArc.intersectArc(upper, r1, r2), 1);
    EXPECT_NEAR(r1.x, 0.0, 1e-15);
    EXPECT_NEAR(r1.y, 1.0, 1e-15);
    EXPECT_NEAR(r1.along1, 2.0, 1e-15);
    EXPECT_NEAR(r1.along2, hgHalfPi, 1e-15);
    // Records it did not write stay as they were.
    hgRelPoint3D keep(1, 2, 3, 4, 5, 6, 7, 8);
    ASSERT_EQ(A(hgPoint2D(5, 5), hgPoint2D(6, 6)).intersectArc(upper, r1, keep), 0);
    EXPECT_EQ(keep.z1, 3.0);
    EXPECT_EQ(keep.along1, 5.0);
}

// Arcs that face each other across the gap between their circles: the
// nearest points are inside both arcs, on the line through the centres.
TEST(hgArc2D, DistanceBetweenArcsFacingEachOther)
{
    const A top(hgPoint2D(-3, 6), hgPoint2D(3, 6), 5.0, true, false);     // lower part of circle (0, 10) r 5
    const A bottom(hgPoint2D(3, -6), hgPoint2D(-3, -6), 5.0, true, false); // upper part of circle (0, -10) r 5
    ASSERT_NEAR(top.centre().y, 10.0, 1e-14);
    ASSERT_NEAR(bottom.centre().y, -10.0, 1e-14);
    EXPECT_NEAR(top.distanceToArc(bottom), 10.0, 1e-14);
    EXPECT_NEAR(bottom.distanceToArc(top), 10.0, 1e-14);
    // Side by side, and one inside the other's circle.
    const A right(hgPoint2D(7, -3), hgPoint2D(7, 3), 5.0, false, false); // left part of circle (11, 0)
    const A left(hgPoint2D(-7, 3), hgPoint2D(-7, -3), 5.0, false, false);
    EXPECT_NEAR(right.distanceToArc(left), 12.0, 1e-14);
    // Inside a bigger circle: the upper part of the small circle faces the
    // big arc across the centre line; the lower part is nearest at its ends.
    const A big(hgPoint2D(20, 0), hgPoint2D(-20, 0), 20.0, true, false);
    const A topUpper(hgPoint2D(3, 14), hgPoint2D(-3, 14), 5.0, true, false);
    EXPECT_NEAR(big.distanceToArc(topUpper), 20.0 - 15.0, 1e-13);
    EXPECT_NEAR(topUpper.distanceToArc(big), 20.0 - 15.0, 1e-13);
    EXPECT_NEAR(big.distanceToArc(top), 20.0 - std::hypot(3.0, 6.0), 1e-13);
}

// Two arcs of one circle from a common end point run along each other when
// they leave it the same way.
TEST(hgArc2D, ArcsOfOneCircleFromACommonPoint)
{
    // One circle is one exactly equal centre and radius; these centres are
    // exact (0, 0).
    const A full(hgPoint2D(1, 0), hgPoint2D(-1, 0), hgPoint2D(1, 0));
    ASSERT_EQ(full.centre(), upper.centre());
    EXPECT_EQ(upper.relationToArc(full), 4);
    EXPECT_EQ(full.relationToArc(upper), 4);
    EXPECT_EQ(upper.relationToArc(upper.reversed()), 4);
    EXPECT_EQ(upper.distanceToArc(full), 0.0);
    // The lower half, clockwise from the same start: only the ends in common.
    const A lowerCw(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1.0, false, false);
    ASSERT_EQ(lowerCw.centre(), upper.centre());
    EXPECT_EQ(upper.relationToArc(lowerCw), 7);
}

// Chains of tangent pieces share end points and touch there; the shared
// end point must be reported exactly.
TEST(hgArc2D, TangentChainPiecesTouchAtTheirCommonEnd)
{
    const S straight(0, 0, 10, 0);
    const A curve(hgPoint2D(10, 0), hgPoint2D(20, 10), 10.0, true, false); // centre (10, 10)
    const A reverse(hgPoint2D(20, 10), hgPoint2D(30, 20), 10.0, false, false); // centre (30, 10)
    EXPECT_EQ(curve.relationToSegment(straight), 7);
    EXPECT_EQ(curve.relationToArc(reverse), 7);
    hgRelPoint3D r1, r2;
    ASSERT_EQ(curve.intersectArc(reverse, r1, r2), 1);
    EXPECT_EQ(r1.point(), hgPoint2D(20, 10));
    EXPECT_EQ(r1.along2, 0.0);
    ASSERT_EQ(curve.intersectSegment(straight, r1, r2), 1);
    EXPECT_EQ(r1.point(), hgPoint2D(10, 0));
    EXPECT_EQ(r1.along1, 0.0);
    EXPECT_EQ(r1.along2, 10.0);
}

// Random arcs against segments, circles and arcs: every reported point lies
// on both figures, with distances along both that place it there; counts
// agree with an independent solution in long double where no candidate lies
// near the end of a figure.
TEST(hgArc2D, IntersectionPointsLieOnBothFigures)
{
    Gen gen(20240917);
    int seen = 0;
    for (int i = 0; i < 3000; ++i) {
        const Gen::ArcCase k = gen.arc(10.0, 1.0, 8.0);
        const A& a = k.arc;
        const double tol = 1e-11;
        hgRelPoint3D r1, r2;

        const S s = gen.realSegment(15.0);
        const int n = a.intersectSegment(s, r1, r2);
        ASSERT_GE(n, 0) << i;
        for (int j = 0; j < n; ++j) {
            const hgRelPoint3D& r = j == 0 ? r1 : r2;
            ++seen;
            EXPECT_NEAR(a.centreDistance(r.point()), k.r, tol) << i;
            EXPECT_NEAR(s.lineDistance(r.point()), 0.0, tol) << i;
            EXPECT_NEAR(a.pointAtLength(r.along1).distance(r.point()), 0.0, tol) << i;
            EXPECT_NEAR(s.pointAtLength(r.along2).distance(r.point()), 0.0, tol) << i;
        }
        if (n == 2) {
            EXPECT_LE(r1.along1, r2.along1);
        }

        // Independent count: roots of |s0 + t v - c| = r with t in [0, 1] and
        // the point's direction inside the sweep.
        {
            const long double vx = s.x2 - s.x1, vy = s.y2 - s.y1, wx = s.x1 - k.cx, wy = s.y1 - k.cy;
            const long double qa = vx * vx + vy * vy, qb = 2 * (vx * wx + vy * wy), qc = wx * wx + wy * wy - (long double)k.r * k.r;
            const long double disc = qb * qb - 4 * qa * qc;
            int want = 0;
            bool clear = std::fabs((double)disc) > 1e-6 * (double)(qb * qb + 1);
            if (disc > 0) {
                for (int sgn : {-1, 1}) {
                    const long double t = (-qb + sgn * std::sqrt(disc)) / (2 * qa);
                    const double px = (double)(s.x1 + t * vx), py = (double)(s.y1 + t * vy);
                    const double dir = k.ccw ? 1.0 : -1.0;
                    const double ang = std::remainder(dir * (std::atan2(py - k.cy, px - k.cx) - k.startAngle) - k.sweep / 2, 2 * hgPi) + k.sweep / 2;
                    if (std::fabs((double)t) < 1e-7 || std::fabs((double)t - 1) < 1e-7 || std::fabs(ang) < 1e-7 || std::fabs(ang - k.sweep) < 1e-7)
                        clear = false;
                    if (t >= 0 && t <= 1 && ang >= 0 && ang <= k.sweep)
                        ++want;
                }
            }
            if (clear) {
                EXPECT_EQ(n, want) << i;
            }
        }

        const Gen::ArcCase kb = gen.arc(10.0, 1.0, 8.0);
        const int m = a.intersectArc(kb.arc, r1, r2);
        ASSERT_GE(m, 0) << i;
        for (int j = 0; j < m; ++j) {
            const hgRelPoint3D& r = j == 0 ? r1 : r2;
            ++seen;
            EXPECT_NEAR(a.centreDistance(r.point()), k.r, tol) << i;
            EXPECT_NEAR(kb.arc.centreDistance(r.point()), kb.r, tol) << i;
            EXPECT_NEAR(a.pointAtLength(r.along1).distance(r.point()), 0.0, tol) << i;
            EXPECT_NEAR(kb.arc.pointAtLength(r.along2).distance(r.point()), 0.0, tol) << i;
        }
        // The relation agrees with the records and is the same both ways.
        const int rel = a.relationToArc(kb.arc);
        EXPECT_EQ(rel, kb.arc.relationToArc(a)) << i;
        if (m > 0) {
            EXPECT_TRUE(rel == 3 || rel == 7) << i;
        } else {
            EXPECT_EQ(rel, 2) << i;
        }

        hgPoint2D p1, p2;
        const C circle(gen.realPoint(10.0), gen.real(1.0, 8.0));
        const int c = a.intersectCircle(circle, p1, p2);
        ASSERT_GE(c, 0);
        for (int j = 0; j < c; ++j) {
            const hgPoint2D& p = j == 0 ? p1 : p2;
            EXPECT_NEAR(circle.centreDistance(p), circle.radius, tol) << i;
            EXPECT_NEAR(a.centreDistance(p), k.r, tol) << i;
            EXPECT_TRUE(a.isOn(p)) << i;
        }
    }
    EXPECT_GT(seen, 1000);
}

} // namespace hgArcRelationTests
