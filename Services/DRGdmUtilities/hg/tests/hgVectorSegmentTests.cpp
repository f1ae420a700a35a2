// Vectors and segments.
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgRelPoint3D.h"

#include <cmath>
#include <limits>

using namespace hgtest;

namespace hgVectorSegmentTests {
namespace {

using V = hgVector2D;
using S = hgFixedVector2D;

// Many rows measure against this segment. It starts at the origin, runs along +x and is 10 long,
// so the length along it equals x and the signed distance equals y: {5, 7} is 5 along and 7 to the
// left. At namespace scope it needs no capture in the row lambdas.
const S X(0, 0, 10, 0); // along the x axis

// The rows below expect these codes: 0 equal, 2 no common point, 3 crossing, 4 collinear with a
// shared stretch (also when reversed or contained), 5 a single point lying on the other segment, 7
// touching at a shared end or as a T-junction. The circle rows add 8 for inside and 9 for touching
// from inside, and a default segment gives -1.
int rel(const S& a, const S& b)
{
    return a.relationToSegment(b);
}

} // namespace

// V with two numbers is polar, length then angle, while V::of takes components; both take two
// doubles, so a mix-up still compiles. -9e99 marks an undefined number: set refuses it as a
// component, and length and dot return it when a vector is undefined.
TEST(hgVector2D, EdgeCases)
{
    // The receiver is the axis and the argument is what gets split: for (2, 0) and (3, 4) the
    // projection is (3, 0) and the rejection (0, 4), which add up to (3, 4) again. A zero axis
    // must give zero, not a division by zero. The polar row needs its tolerance because the cosine
    // of hgHalfPi is about 6e-17, not 0; the rotated row expects that residue itself. -0 compares
    // equal to 0, so only signbit can pin its sign.
    runTable({
        {"default undefined", [] { return same(V().isDefined(), false); }},
        {"polar", [] { return nearPoint({V(2.0, hgHalfPi).dx, V(2.0, hgHalfPi).dy}, 0, 2, 1e-15); }},
        {"from points", [] { return same(V(hgPoint2D(1, 1), hgPoint2D(4, 5)).length(), 5.0); }},
        {"set undefined", [] { return same(V().set(1.0, -9e99), false); }},
        {"length undefined", [] { return same(V().length(), -9e99); }},
        {"squared length", [] { return same(V::of(3, 4).squaredLength(), 25.0); }},
        {"angle", [] { return same(V::of(-1, 0).angle(), hgPi); }},
        {"dot undefined", [] { return same(V::of(1, 1).dot(V()), -9e99); }},
        {"zero scaled stays zero", [] { return same(V::of(0, 0).scaledTo(3) == V::of(0, 0), true); }},
        {"scaledTo", [] { return same(V::of(3, 4).scaledTo(10) == V::of(6, 8), true); }},
        {"projection", [] { return same(V::of(2, 0).projectionOf(V::of(3, 4)) == V::of(3, 0), true); }},
        {"projection on zero", [] { return same(V::of(0, 0).projectionOf(V::of(3, 4)) == V::of(0, 0), true); }},
        {"rejection", [] { return same(V::of(2, 0).rejectionOf(V::of(3, 4)) == V::of(0, 4), true); }},
        {"rejection on zero", [] { return same(V::of(0, 0).rejectionOf(V::of(3, 4)) == V::of(0, 0), true); }},
        {"scalar projection", [] { return same(V::of(0, 2).scalarProjectionOf(V::of(3, 4)), 4.0); }},
        {"scalar projection zero", [] { return same(V::of(0, 0).scalarProjectionOf(V::of(3, 4)), 0.0); }},
        {"angleTo zero vector", [] { return same(V::of(1, 0).angleTo(V::of(0, 0)), 0.0); }},
        {"angleTo right angle", [] { return same(V::of(1, 0).angleTo(V::of(0, 5)), hgHalfPi); }},
        {"angleTo opposite", [] { return same(V::of(1, 0).angleTo(V::of(-2, 0)), hgPi); }},
        // acos of the cosine quotient leaves [-1, 1] here and gives NaN.
        {"angleTo nearly parallel is a number",
         [] { return same(std::isnan(V::of(0.1, 0.3).angleTo(V::of(0.2, 0.6000000000000001))), false); }},
        {"angleTo nearly parallel is tiny", [] { return near(V::of(1e8, 1).angleTo(V::of(1e8, 1)), 0.0, 0.0); }},
        {"mean", [] { return same(V::of(1, 2).mean(V::of(3, 4)) == V::of(2, 3), true); }},
        {"perpendicular", [] { return same(V::of(1, 0).perpendicular().dx == 0 && V::of(1, 0).perpendicular().dy == 1, true); }},
        {"perpendicular keeps -0", [] { return same(std::signbit(V::of(1, 0).perpendicular().dx), true); }},
        {"rotated quarter", [] { return same(V::of(1, 0).rotated(hgHalfPi) == V::of(6.123233995736766e-17, 1), true); }},
        {"negation undefined", [] { return same((-V()).isDefined(), false); }},
        {"less compares lengths", [] { return same(V::of(3, 4) < V::of(0, 6), true); }},
        {"undefined is smallest", [] { return same(V() < V::of(0, 0), true); }},
        {"greater", [] { return same(V::of(0, 6) > V::of(3, 4), true); }},
    });
}

// The two ways of setting treat undefined input differently: four coordinates with one undefined
// leave the segment invalid, while a start with an undefined vector leaves the old segment in
// place. The vector is kept beside the end point and must not be recomputed from the ends: 1.0 +
// 0.1 - 1.0 gives 0.10000000000000009, but the row demands dx == 0.1.
TEST(hgFixedVector2D, EdgeCases)
{
    // A segment of zero length is valid, unlike a default one, so distances still work: {3, 4} is
    // 5 away. Having no direction, it locates even its own point as 100, and pointAtOffset falls
    // back to the start.
    const S zero(0, 0, 0, 0);
    // locate judges by the projection, not by nearness: 101 before the start, 102 at it, 103
    // between, 104 at the end, 105 beyond, 100 for no answer. So {0, 5} gives 102 although it is 5
    // off the line. Past an end, distance is measured to that end: {13, 4} is 3 beyond and 4
    // aside, hence 5. pointsOnSegment orders by distance from the middle at x = 5, so {6, 0}, 1
    // away, comes before {1, 0}, 4 away.
    runTable({
        {"default locate", [] { return same(S().locate({1, 1}), 100); }},
        {"default distance", [] { return same(S().distance({1, 1}), -9e99); }},
        {"default relation", [] { return same(S().relationToSegment(X), -1); }},
        {"default mid point", [] { return undefinedPoint(S().midPoint()); }},
        {"degenerate is valid", [=] { return same(zero.isValid(), true); }},
        {"degenerate locate", [=] { return same(zero.locate({0, 0}), 100); }},
        {"degenerate distanceAlong", [=] { return same(zero.distanceAlong({3, 4}), 0.0); }},
        {"degenerate distance", [=] { return same(zero.distance({3, 4}), 5.0); }},
        {"degenerate closest", [=] { return samePoint(zero.closestPoint({3, 4}), 0, 0); }},
        {"degenerate pointAtOffset", [=] { return samePoint(zero.pointAtOffset(5, 3), 0, 0); }},
        {"degenerate relation to its point", [=] { return same(zero.relationToPoint({0, 0}), 5); }},
        {"set with undefined fails", [] { S s(1, 1, 2, 2); return same(s.set(0, 0, -9e99, 1) || s.isValid(), false); }},
        {"set start+undefined vector keeps", [] { S s(1, 1, 2, 2); s.set(hgPoint2D(5, 5), V()); return same(s == S(1, 1, 2, 2) && s.isValid(), true); }},
        {"start+vector keeps vector", [] { S s(hgPoint2D(1, 1), V::of(0.1, 0.2)); return same(s.dx == 0.1 && s.x2 == 1.0 + 0.1, true); }},
        {"locate beside start", [] { return same(X.locate({0, 5}), 102); }},
        {"locate by projection", [] { return same(X.locate({5, 7}), 103); }},
        {"locate before", [] { return same(X.locate({-1, 0}), 101); }},
        {"locate end", [] { return same(X.locate({10, 0}), 104); }},
        {"locate beyond", [] { return same(X.locate({11, 0}), 105); }},
        {"distance above", [] { return same(X.distance({5, 7}), 7.0); }},
        {"signed distance left", [] { return same(X.signedDistance({5, 7}), 7.0); }},
        {"signed distance right", [] { return same(X.signedDistance({5, -7}), -7.0); }},
        {"distance past end", [] { return same(X.distance({13, 4}), 5.0); }},
        {"distanceBeyond", [] { return same(X.distanceBeyond({13, 4}), 3.0); }},
        {"pointAtLength clamps low", [] { return samePoint(X.pointAtLength(-1), 0, 0); }},
        {"pointAtLength clamps high", [] { return samePoint(X.pointAtLength(12), 10, 0); }},
        {"pointAtOffset extrapolates", [] { return samePoint(X.pointAtOffset(12, 2), 12, 2); }},
        {"parallel", [] { return same(X.parallel(1) == S(0, 1, 10, 1), true); }},
        {"reversed", [] { return same(X.reversed() == S(10, 0, 0, 0), true); }},
        {"reversed twice", [] { S s(0.1, 0.7, 3.3, -2.9); return same(s.reversed().reversed() == s, true); }},
        {"subSegment backwards", [] { return same(X.subSegment(7, 2) == S(7, 0, 2, 0), true); }},
        {"subSegment out of range", [] { return same(X.subSegment(-1, 2).isValid(), false); }},
        {"rotated", [] { return nearPoint(X.rotated(hgHalfPi, {0, 0}).end(), 0, 10, 1e-15); }},
        {"isLeft", [] { return same(X.isLeft({5, 1}) && !X.isLeft({5, -1}) && !X.isLeft({20, 0}), true); }},
        {"isLeft at end point", [] { return same(X.isLeft({10, 0}), false); }},
        {"footPoint", [] { return samePoint(X.footPoint({3, 9}), 3, 0); }},
        {"closestPoint", [] { return samePoint(X.closestPoint({-3, 9}), 0, 0); }},
        {"contains", [] { hgPoint2D o(9, 9); return same(X.contains({4, 3}, o) == 1 && o == hgPoint2D(4, 3), true); }},
        {"pointsOnSegment nearer to middle first",
         [] { hgPoint2D a, b; int n = X.pointsOnSegment({1, 0}, {6, 0}, a, b); return same(n == 2 && a == hgPoint2D(6, 0) && b == hgPoint2D(1, 0), true); }},
        {"pointsOnSegment one", [] { hgPoint2D a, b; int n = X.pointsOnSegment({-1, 0}, {6, 0}, a, b); return same(n == 1 && a == hgPoint2D(6, 0), true); }},
        {"sharedEndPoint", [] { return same(X.sharedEndPoint(S(10, 0, 10, 5)), 3); }},
        {"sharedEndPoint start end", [] { return same(X.sharedEndPoint(S(5, 5, 0, 0)), 2); }},
        {"crossing", [] { return same(rel(X, S(5, -5, 5, 5)), 3); }},
        {"shared end, other slope", [] { return same(rel(X, S(10, 0, 10, 5)), 7); }},
        {"collinear overlap", [] { return same(rel(X, S(5, 0, 15, 0)), 4); }},
        {"collinear end to end", [] { return same(rel(X, S(10, 0, 20, 0)), 7); }},
        {"collinear apart", [] { return same(rel(X, S(11, 0, 20, 0)), 2); }},
        {"parallel apart", [] { return same(rel(X, S(0, 1, 10, 1)), 2); }},
        {"reversed overlaps", [] { return same(rel(X, S(10, 0, 0, 0)), 4); }},
        {"equal", [] { return same(rel(X, S(0, 0, 10, 0)), 0); }},
        {"touching boxes", [] { return same(rel(X, S(10, -5, 10, 5)), 7); }},
        {"T-junction", [] { return same(rel(X, S(4, 0, 4, 5)), 7); }},
        {"contained collinear", [] { return same(rel(X, S(2, 0, 3, 0)), 4); }},
        {"point on segment", [] { return same(rel(X, S(4, 0, 4, 0)), 5); }},
        {"segment on point", [] { return same(rel(S(4, 0, 4, 0), X), 5); }},
        {"point off segment", [] { return same(rel(X, S(4, 1, 4, 1)), 2); }},
        {"distanceToSegment apart", [] { return same(X.distanceToSegment(S(12, 3, 20, 3)), std::hypot(2.0, 3.0)); }},
        {"distanceToSegment crossing", [] { return same(X.distanceToSegment(S(5, -5, 5, 5)), 0.0); }},
        {"distanceToLine", [] { return same(X.distanceToLine(hgLine2D(hgPoint2D(0, 3), V::of(1, 0))), 3.0); }},
        {"relation to line crossing", [] { return same(X.relationToLine(hgLine2D(hgPoint2D(5, 0), V::of(1, 1))), 3); }},
        {"relation to line through end", [] { return same(X.relationToLine(hgLine2D(hgPoint2D(10, 0), V::of(1, 1))), 7); }},
        {"relation to own line", [] { return same(X.relationToLine(hgLine2D(hgPoint2D(-5, 0), V::of(3, 0))), 4); }},
        {"relation to parallel line", [] { return same(X.relationToLine(hgLine2D(hgPoint2D(0, 1), V::of(1, 0))), 2); }},
        {"relation to line missing", [] { return same(X.relationToLine(hgLine2D(hgPoint2D(20, 0), V::of(1, 1))), 2); }},
        {"relation to circle inside", [] { return same(S(-1, 0, 1, 0).relationToCircle(hgCircle2D(0, 0, 5)), 8); }},
        {"relation to circle touching inside", [] { return same(S(0, 0, 5, 0).relationToCircle(hgCircle2D(0, 0, 5)), 9); }},
        {"relation to circle crossing", [] { return same(S(-10, 0, 10, 0).relationToCircle(hgCircle2D(0, 0, 5)), 3); }},
        {"point on circle", [] { return same(S(5, 0, 5, 0).relationToCircle(hgCircle2D(0, 0, 5)), 7); }},
        {"intersectLine", [] { hgPoint2D p; int n = X.intersectLine(hgLine2D(hgPoint2D(3, 5), V::of(0, 1)), p); return same(n == 1 && p == hgPoint2D(3, 0), true); }},
        {"intersectLine misses", [] { hgPoint2D p(7, 7); int n = X.intersectLine(hgLine2D(hgPoint2D(13, 5), V::of(0, 1)), p); return same(n == 0 && p == hgPoint2D(7, 7), true); }},
    });
}

TEST(hgFixedVector2D, IntersectSegmentRecords)
{
    hgRelPoint3D r;
    // ASSERT rather than EXPECT, because the lines below read a record that is filled only when an
    // intersection is found.
    ASSERT_EQ(X.intersectSegment(S(5, -5, 5, 5), r), 1);
    EXPECT_EQ(r.point(), hgPoint2D(5, 0));
    // Each length runs from the start of its own segment: the crossing at (5, 0) is 5 from (0, 0)
    // on the first and 5 from (5, -5) on the second.
    EXPECT_EQ(r.along1, 5.0);
    EXPECT_EQ(r.along2, 5.0);
    // Plain segments belong to no numbered element and have no heights, so the record must show -1
    // and undefined z values, also when it is reused.
    EXPECT_EQ(r.element1, -1);
    EXPECT_EQ(r.element2, -1);
    EXPECT_FALSE(hgIsDefined(r.z1));
    EXPECT_FALSE(hgIsDefined(r.z2));

    // Shared end point: the end itself.
    ASSERT_EQ(X.intersectSegment(S(10, 0, 12, 7), r), 1);
    EXPECT_EQ(r.point(), hgPoint2D(10, 0));
    // The shared point is the end of the first segment, at its full length of 10, and the start of
    // the second, at 0.
    EXPECT_EQ(r.along1, 10.0);
    EXPECT_EQ(r.along2, 0.0);

    // Overlap has no single point.
    hgRelPoint3D untouched(1, 2, 3, 4, 5, 6, 7, 8);
    // A result of 0 must leave the caller's record alone; the preset x of 1 shows whether it was
    // written.
    EXPECT_EQ(X.intersectSegment(S(5, 0, 15, 0), untouched), 0);
    EXPECT_EQ(untouched.x, 1.0);
}

// A single point on a vertical segment must be reported as itself, not as
// one of the vertical segment's ends.
TEST(hgFixedVector2D, PointOnVerticalSegmentIntersectsAtThePoint)
{
    // Both ends and the point have x = 0, so only y can tell them apart. Both operand orders are
    // tried, since either segment may be the degenerate one.
    const S vertical(0, 0, 0, 10), point(0, 5, 0, 5);
    hgRelPoint3D r;
    ASSERT_EQ(vertical.intersectSegment(point, r), 1);
    EXPECT_EQ(r.point(), hgPoint2D(0, 5));
    EXPECT_EQ(r.along1, 5.0);
    ASSERT_EQ(point.intersectSegment(vertical, r), 1);
    EXPECT_EQ(r.point(), hgPoint2D(0, 5));
    // With the operands swapped the vertical segment is the second one, so its length of 5 moves
    // from along1 to along2.
    EXPECT_EQ(r.along2, 5.0);
}

// Points exactly on a slanted segment are at distance 0, not at about 1e-16
// from a rejection vector; every grid point on every grid segment is checked.
TEST(hgFixedVector2D, PointsExactlyOnSlantedSegmentsAreOnThem)
{
    // Counts the points really tested, so that the loops cannot pass by skipping everything.
    int checked = 0;
    for (int ax = 0; ax <= 6; ++ax)
        for (int ay = 0; ay <= 6; ++ay)
            for (int bx = 0; bx <= 6; ++bx)
                for (int by = 0; by <= 6; ++by) {
                    const S s(ax, ay, bx, by);
                    // A segment without direction would locate its point as 100, not as the 103
                    // expected below.
                    if (s.isDegenerate())
                        continue;
                    // t is 1/3 or 2/3, strictly between the ends, which is why 103 is the only
                    // right location.
                    for (int k = 1; k < 3; ++k) {
                        // Points a + (b - a) * t for t = k / 3, exact when divisible.
                        const int nx = ax * 3 + (bx - ax) * k, ny = ay * 3 + (by - ay) * k;
                        // Working in thirds keeps the test in integers. From (0, 0) to (3, 6) with
                        // k = 1 this gives (3, 6), hence the point (1, 2); from (0, 0) to (1, 0)
                        // it gives (1, 0), which is no grid point and is skipped.
                        if (nx % 3 || ny % 3)
                            continue;
                        const hgPoint2D p(nx / 3, ny / 3);
                        ++checked;
                        // The comparison is exact on purpose; a tolerance would hide the rounding
                        // this test is about. The coordinates are single digits, so the failure
                        // text 0036 reads as (0, 0) to (3, 6).
                        ASSERT_EQ(s.signedDistance(p), 0.0) << ax << ay << bx << by;
                        ASSERT_EQ(s.distance(p), 0.0);
                        ASSERT_EQ(s.relationToPoint(p), 5);
                        ASSERT_EQ(s.locate(p), 103);
                        // The point itself must come back, not a projection that differs in the
                        // last bit.
                        ASSERT_EQ(s.closestPoint(p), p);
                    }
                }
    // The loops reach 480 points: 17 of the 49 coordinate pairs per axis differ by a multiple of
    // 3, so 17 * 17 - 49 = 240 segments with two points each.
    EXPECT_GT(checked, 100);
    // A real-valued case where the rejection gives about 1e-16.
    const S s(0, 0, 3, 9);
    // (1, 3) is a third of the way along (3, 9), whose y lies outside the range of the loops
    // above.
    EXPECT_EQ(s.signedDistance({1, 3}), 0.0);
    EXPECT_EQ(s.relationToPoint({1, 3}), 5);
    EXPECT_TRUE(s.isOn({1, 3}));
}

TEST(hgFixedVector2D, NonFiniteDistancesLocateAsInvalid)
{
    // Comparisons with NaN are false, so a chain of range checks could fall through to an ordinary
    // location; the answer must be 100, as for an undefined segment.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(X.locate({nan, 0}), 100);
    // An infinite x could pass for a point beyond the end, 105, but is to be refused as well.
    EXPECT_EQ(X.locate({std::numeric_limits<double>::infinity(), 0}), 100);
}

} // namespace hgVectorSegmentTests
