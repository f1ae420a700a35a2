// Polylines: building, access, cached measures, proximity, point location
// and derived polylines.
#include "hgCheckTable.h"
#include "hgPolyline2D.h"
#include "hgRectangle2D.h"
#include "hgTestGen.h"
#include "hgTriangle2D.h"

#include <cmath>
#include <vector>

using namespace hgtest;

namespace hgPolylineTests {
namespace {

using P = hgPoint2D;
using L = hgPolyline2D;

// Goes through setPoints and drops its count, so input that setPoints rejects simply yields an
// empty polyline. Rows that test the count call setPoints themselves.
L line(std::vector<P> pts, bool close = false)
{
    L l;
    l.setPoints(pts, close);
    return l;
}

// Counter-clockwise, with area +1 and length 4. Its five points make four segments, and each
// vertex lies at a whole number along the ring, which keeps the expected lengths easy to follow.
const L square = line({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
// The same ring walked the other way: the area changes sign and the right-hand angles become the
// inner ones, while point location must give the same answers.
const L squareCw = line({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
// The square without its closing point, so three segments and a gap of 1 between its ends. Closing
// it must give back square.
const L open = line({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

// Compares the sizes first, so the loop can index both vectors. The message counts points from 1,
// as the polyline's own methods do.
testing::AssertionResult points(const L& l, std::vector<P> want)
{
    const std::vector<P> got = l.points();
    if (got.size() != want.size())
        return testing::AssertionFailure() << got.size() << " points, want " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return testing::AssertionFailure() << "point " << i + 1 << " is (" << got[i].x << ", " << got[i].y << ")";
    return testing::AssertionSuccess();
}

} // namespace

// An undefined number is expected as -9e99. setPoints returns the number of points kept after
// merging and closing, 0 when the input leaves the polyline empty, and -1 when there is no input,
// in which case the old points stay. Segment numbers wrap round on a closed ring, so segment 0 is
// the last and segment 5 the first of square, but point numbers do not: point 6 is undefined.
// locatePoint gives 1 inside, 5 on the boundary, 2 outside or for an open chain, and -1 when
// undefined.
TEST(hgPolyline2D, EdgeCases)
{
    // Worked rows: pointAtLength limits its argument to the chain, so -1 gives the start and 9 the
    // end, while 2.5 is halfway along segment 3, at (0.5, 1). At a vertex the earlier segment is
    // named. part(0.5, 2.5) cuts segments 1 and 3 and keeps the two vertices between. The ring of
    // side 1e200 would have area 1e400, above the range of double, so its area is undefined
    // although its orientation is still known; with side 1e-200 the area becomes 0, yet points are
    // still located.
    runTable({
        {"equal neighbours merge", [] { L l; int n = l.setPoints({{0, 0}, {0, 0}, {1, 0}}, false); return all({same(n, 2), same(l.numSegments(), 1), same(l.numPoints(), 2)}); }},
        {"closed ring of three", [] { L l = line({{0, 0}, {1, 0}, {1, 1}, {0, 0}}); return all({same(l.numSegments(), 3), same(l.isClosed(), true)}); }},
        {"closing a closed input adds nothing", [] { L l = line({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true); return same(l.numSegments(), 3); }},
        {"closing an open input", [] { L l; int n = l.setPoints({{0, 0}, {1, 0}, {1, 1}}, true); return all({same(n, 4), same(l.isClosed(), true)}); }},
        {"closing two points makes a ring there and back", [] { L l = line({{0, 0}, {1, 0}}, true); return all({same(l.numSegments(), 2), same(l.isClosed(), true)}); }},
        // Closing fewer than two distinct points spans no ring: empty and 0,
        // not a ring of undefined points.
        {"closing a single point", [] { L l = square; int n = l.setPoints({{3, 3}}, true); return all({same(n, 0), same(l.isValid(), false), same(l.numPoints(), 0)}); }},
        {"closing equal points", [] { L l; int n = l.setPoints({{3, 3}, {3, 3}, {3, 3}}, true); return all({same(n, 0), same(l.numSegments(), 0)}); }},
        {"single point without closing", [] { L l; int n = l.setPoints({{3, 3}}, false); return all({same(n, 0), same(l.isValid(), false)}); }},
        {"undefined point empties", [] { L l = square; int n = l.setPoints({{0, 0}, {1, -9e99}, {2, 2}}, false); return all({same(n, 0), same(l.isValid(), false)}); }},
        {"empty vector leaves it", [] { L l = square; int n = l.setPoints(std::vector<P>{}, false); return all({same(n, -1), same(l == square, true)}); }},
        {"count below one leaves it", [] { L l = square; int n = l.setPoints(0, nullptr, false); return all({same(n, -1), same(l == square, true)}); }},
        {"gap of 1e-12 is open", [] { return same(line({{0, 0}, {1, 0}, {1, 1}, {1e-12, 0}}).isClosed(), false); }},
        {"segment 0 of closed", [] { return same(square.segment(0) == hgFixedVector2D(0, 1, 0, 0), true); }},
        {"segment n+1 of closed", [] { return same(square.segment(5) == hgFixedVector2D(0, 0, 1, 0), true); }},
        {"segment 0 of open", [] { return same(open.segment(0).isValid(), false); }},
        {"point n+1 undefined", [] { return undefinedPoint(square.point(6)); }},
        {"pointX", [] { return same(square.pointX(2), 1.0); }},
        {"area", [] { return same(square.area(), 1.0); }},
        {"counter-clockwise", [] { return same(square.isCounterClockwise(), true); }},
        {"clockwise area", [] { return same(squareCw.area(), -1.0); }},
        {"absArea", [] { return same(squareCw.absArea(), 1.0); }},
        {"open area", [] { return same(open.area(), -9e99); }},
        {"open not counter-clockwise", [] { return same(open.isCounterClockwise(), false); }},
        {"locate inside", [] { return same(square.locatePoint({0.5, 0.5}), 1); }},
        {"locate on edge", [] { return same(square.locatePoint({1, 0.5}), 5); }},
        {"locate beyond extent", [] { return same(square.locatePoint({2, 0.5}), 2); }},
        {"locate inside clockwise", [] { return same(squareCw.locatePoint({0.5, 0.5}), 1); }},
        {"locate on vertex", [] { return same(square.locatePoint({1, 1}), 5); }},
        {"locate open", [] { return same(open.locatePoint({0.5, 0.5}), 2); }},
        {"locate undefined", [] { return same(square.locatePoint({}), -1); }},
        {"locate empty", [] { return same(L().locatePoint({0, 0}), -1); }},
        {"contains", [] { return same(square.containsPoint({0.25, 0.75}), true); }},
        // Near the ends of the number range: the same angles, orientation and
        // places as at map scale; a length or area beyond the range undefined.
        {"vertex angle at 1e200", [] { return near(line({{0, 0}, {1e200, 0}, {1e200, 1e200}}).vertexAngle(2), 3 * hgHalfPi, 1e-15); }},
        {"vertex angle at 1e-300", [] { return near(line({{0, 0}, {1e-300, 0}, {1e-300, 1e-300}}).vertexAngle(2), 3 * hgHalfPi, 1e-15); }},
        {"ring whose area overflows", [] { L l = line({{0, 0}, {1e200, 0}, {1e200, 1e200}, {0, 1e200}, {0, 0}}); return all({same(l.area(), -9e99), same(l.absArea(), -9e99), same(l.isCounterClockwise(), true), same(l.locatePoint({5e199, 5e199}), 1), same(l.locatePoint({5e199, -1}), 2)}); }},
        {"ring whose area underflows", [] { L l = line({{0, 0}, {0, 1e-200}, {1e-200, 1e-200}, {1e-200, 0}, {0, 0}}); return all({same(l.area(), 0.0), same(l.isCounterClockwise(), false), same(l.locatePoint({5e-201, 5e-201}), 1), same(l.locatePoint({-1e-201, 5e-201}), 2)}); }},
        {"length at 1e300", [] { return same(line({{-1e300, 0}, {1e300, 0}}).length(), 2e300); }},
        {"length beyond the range undefined", [] { return same(line({{-1.5e308, 0}, {1.5e308, 0}}).length(), -9e99); }},
        {"closest point on a tiny segment from far off", [] { return samePoint(line({{0, 0}, {1e-300, 0}}).closestPoint({1e300, 1e300}), 1e-300, 0); }},
        {"distance along at 1e300", [] { return near(line({{0, 0}, {1e300, 0}, {1e300, 1e300}}).distanceAlong({2e300, 5e299}), 1.5e300, 1e286); }},
        {"distance of a tiny segment", [] { return near(line({{0, 0}, {1e-300, 0}}).distance({5e-301, 3e-301}), 3e-301, 1e-315); }},
        {"pointAtLength before", [] { int i; P p = square.pointAtLength(-1, i); return all({same(i, 1), samePoint(p, 0, 0)}); }},
        {"pointAtLength beyond", [] { int i; P p = square.pointAtLength(9, i); return all({same(i, 4), samePoint(p, 0, 0)}); }},
        {"pointAtLength on vertex", [] { int i; P p = square.pointAtLength(1, i); return all({same(i, 1), samePoint(p, 1, 0)}); }},
        {"pointAtLength inside", [] { int i; P p = square.pointAtLength(2.5, i); return all({same(i, 3), samePoint(p, 0.5, 1)}); }},
        {"pointAtLength NaN on empty", [] { int i = 7; P p = L().pointAtLength(std::nan(""), i); return all({same(i, 0), undefinedPoint(p)}); }},
        {"pointAtLength on empty", [] { int i = 7; P p = L().pointAtLength(2, i); return all({same(i, 0), undefinedPoint(p)}); }},
        {"pointAtLength NaN finds no segment", [] { int i; P p = square.pointAtLength(std::nan(""), i); return all({same(i, 4), samePoint(p, 0, 0)}); }},
        {"pointAtLength infinite", [] { int i; P p = square.pointAtLength(HUGE_VAL, i); return all({same(i, 4), samePoint(p, 0, 0)}); }},
        {"equal lengths: first is shortest", [] { int i = 0; double d = square.shortestSegmentLength(i); return all({same(i, 1), same(d, 1.0)}); }},
        {"equal lengths: first is longest", [] { int i = 0; square.longestSegmentLength(i); return same(i, 1); }},
        {"shortest and longest", [] { L l = line({{0, 0}, {3, 0}, {3, 1}, {5, 1}}); int i = 0, k = 0; l.shortestSegmentLength(i); l.longestSegmentLength(k); return all({same(i, 2), same(k, 1)}); }},
        {"joined drops the other's first", [] { return points(line({{0, 0}, {1, 0}}).joined(line({{5, 5}, {2, 0}})), {{0, 0}, {1, 0}, {2, 0}}); }},
        {"joined with empty", [] { return points(line({{0, 0}, {1, 0}}).joined(L()), {{0, 0}, {1, 0}}); }},
        {"removePoint 1 of ring opens it", [] { L r = square.removePoint(1); return all({same(r.isClosed(), false), same(r.numPoints(), 4)}); }},
        {"insertPoint appends", [] { return points(open.insertPoint(5, {0, 0}), {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}); }},
        {"insertPoint out of range", [] { return same(open.insertPoint(6, {0, 0}).isValid(), false); }},
        {"insertPoint undefined", [] { return same(open.insertPoint(1, {}).isValid(), false); }},
        {"replacePoint", [] { return points(open.replacePoint(2, {2, 0}), {{0, 0}, {2, 0}, {1, 1}, {0, 1}}); }},
        {"closed of open", [] { return same(open.closed() == square, true); }},
        {"closed of empty", [] { return same(L().closed().isValid(), false); }},
        {"part", [] { return points(square.part(0.5, 2.5), {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}); }},
        {"part beyond", [] { return same(square.part(4, 5).isValid(), false); }},
        {"part reversed range", [] { return same(square.part(2, 1).isValid(), false); }},
        {"part from or to NaN is empty", [] { return all({same(square.part(std::nan(""), 2).isValid(), false), same(square.part(1, std::nan("")).isValid(), false), same(L().part(std::nan(""), 1).isValid(), false)}); }},
        {"cornerTriangle inner", [] { return same(open.cornerTriangle(2) == hgTriangle2D(0, 0, 1, 0, 1, 1), true); }},
        {"cornerTriangle at closing vertex", [] { return same(square.cornerTriangle(5) == hgTriangle2D(0, 1, 0, 0, 1, 0), true); }},
        {"cornerTriangle at open end", [] { return same(open.cornerTriangle(1).isValid(), false); }},
        // A counter-clockwise square turns left at every corner: the right-hand
        // angle is the outer one.
        {"vertexAngle left turn", [] { return near(square.vertexAngle(2), 1.5 * hgPi, 1e-15); }},
        {"vertexAngle right turn", [] { return near(squareCw.vertexAngle(2), hgHalfPi, 1e-15); }},
        {"vertexVector points right", [] { hgFixedVector2D v = square.vertexVector(2); return all({samePoint(v.end(), 1, 0), samePoint(v.start(), 0.5, 0.5)}); }},
        {"vertexVector at open end", [] { return same(open.vertexVector(1).isValid(), false); }},
        {"closingGap", [] { return same(open.closingGap(), 1.0); }},
        {"closingGap empty", [] { return same(L().closingGap(), -9e99); }},
        {"length", [] { return same(square.length(), 4.0); }},
        {"lengthAtVertex", [] { return same(square.lengthAtVertex(3), 2.0); }},
        {"lengthAtVertex out of range", [] { return same(square.lengthAtVertex(6), -9e99); }},
        {"bounding box", [] { hgRectangle2D b = square.boundingBox(); return all({same(b.isValid(), true), samePoint(b.corner(3), 1, 1)}); }},
        {"bounding box of empty", [] { return same(L().boundingBox().isValid(), false); }},
        {"empty never equal", [] { return same(L() == L(), false); }},
        {"distance", [] { return same(square.distance({2, 0.5}), 1.0); }},
        {"distanceAlong", [] { return same(square.distanceAlong({1.5, 0.5}), 1.5); }},
        {"closestPoint", [] { return samePoint(square.closestPoint({2, 2}), 1, 1); }},
        {"distance undefined", [] { return same(square.distance({}), -9e99); }},
        {"distanceToSegment", [] { return same(square.distanceToSegment(hgFixedVector2D(3, 0, 3, 1)), 2.0); }},
    });
}

// At an exact tie the segment after the shared vertex wins when the point
// lies left of the vertex vector.
TEST(hgPolyline2D, ClosestSegmentTieBreak)
{
    // The four variables receive the results of closestSegment: the segment's number, the segment,
    // the distance and the nearest point.
    int i = 0;
    hgFixedVector2D s;
    double d;
    P f;
    // Outside the corner (1, 0) of the square: equally near to segments 1 and 2.
    ASSERT_TRUE(square.closestSegment({2, -1}, i, s, d, f));
    // The vertex vector at (1, 0) comes from (0.5, 0.5), so its extension is the line x + y = 1.
    // The point (2, -1) lies exactly on it, not to its left, and the earlier segment wins.
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(samePoint(f, 1, 0));
    // Here x + y = -0.5, which is right of the vector, so segment 1 stays the answer.
    ASSERT_TRUE(square.closestSegment({1.5, -2}, i, s, d, f));
    EXPECT_EQ(i, 1);
    // Here x + y = 1.5, which is left of the vector, so the choice moves to segment 2 although the
    // nearest point is still (1, 0).
    ASSERT_TRUE(square.closestSegment({2, -0.5}, i, s, d, f));
    EXPECT_EQ(i, 2);
    // At the closing vertex of a closed ring the first or the last segment.
    ASSERT_TRUE(square.closestSegment({-2, -1}, i, s, d, f));
    // The vector at (0, 0) points down and to the left along x = y. The point (-2, -1) is on its
    // right, which selects the segment before the vertex; in a ring that is the last one, 4.
    EXPECT_EQ(i, 4);
    // The mirror image across x = y lies left of the vector, so the segment after the closing
    // vertex is chosen, which is segment 1.
    ASSERT_TRUE(square.closestSegment({-1, -2}, i, s, d, f));
    EXPECT_EQ(i, 1);
}

// A sharp reflex corner: near its vertex the nearest-edge test must pick the
// segment whose side tells the truth.
TEST(hgPolyline2D, LocateNearReflexCorner)
{
    // The notch comes down from the top to its tip at (5, 1), so the ring's interior narrows to a
    // height of 1 below the tip. Points just above the tip are in the notch and therefore outside.
    const L ring = line({{0, 0}, {10, 0}, {10, 10}, {5, 1}, {0, 10}, {0, 0}});
    // Fixes the orientation the rest relies on: the reversed ring further down is then clockwise,
    // and both directions get tested.
    ASSERT_TRUE(ring.isCounterClockwise());
    EXPECT_EQ(ring.locatePoint({5, 0.5}), 1);
    // The point lies on the notch's axis of symmetry, so its two slanted edges are equally near,
    // and either must report it as outside.
    EXPECT_EQ(ring.locatePoint({5, 1.5}), 2);
    EXPECT_EQ(ring.locatePoint({5, 2}), 2);
    EXPECT_EQ(ring.locatePoint({5, 1}), 5);
    // With the direction reversed the sides of the edges swap, but inside and outside must not.
    EXPECT_EQ(ring.reversed().locatePoint({5, 0.5}), 1);
    EXPECT_EQ(ring.reversed().locatePoint({5, 1.5}), 2);
}

TEST(hgPolyline2D, CachesTravelWithCopies)
{
    // A 3-4-5 triangle, with length 12 and area 6.
    L a = line({{0, 0}, {3, 0}, {3, 4}, {0, 0}});
    // Asking for the length before the copy is made gives the copy a measure that has already been
    // worked out. The area is first asked of the copy.
    EXPECT_EQ(a.length(), 12.0);
    const L b = a;
    EXPECT_EQ(b.length(), 12.0);
    EXPECT_EQ(b.area(), 6.0);
    // New points must discard the measures held for the old ones: the length becomes 1, and the
    // area is undefined because the chain is now open. The copy must keep its 12.
    a.setPoints({{0, 0}, {1, 0}}, false);
    EXPECT_EQ(a.length(), 1.0);
    EXPECT_EQ(a.area(), -9e99);
    EXPECT_EQ(b.length(), 12.0);
}

// Round trips on seeded chains: the points come back, the whole length is
// the chain itself, and reversing twice changes nothing.
TEST(hgPolyline2D, RoundTrips)
{
    // The seed is fixed, so a failing round t can be repeated.
    Gen gen(71);
    for (int t = 0; t < 300; ++t) {
        // Odd rounds start at projected coordinates and even ones at the origin, so the round
        // trips are tested with both large and small numbers.
        const bool projected = t % 2 == 1;
        const std::vector<P> walk = gen.randomWalk(gen.integer(2, 40), 1.0, projected ? P(kEast, kNorth) : P(0, 0));
        const L l(walk);
        ASSERT_TRUE(l.isValid());
        EXPECT_TRUE(points(L(l.points()), l.points())) << t;
        EXPECT_TRUE(L(l.points()) == l) << t;
        // Both cut positions fall on the ends of the chain, so the result has to equal the
        // original, with no extra or slightly shifted end point.
        EXPECT_TRUE(l.part(0, l.length()) == l) << t;
        EXPECT_TRUE(l.reversed().reversed() == l) << t;
        // The tolerance is relative, because adding the same segment lengths in the opposite order
        // can round differently.
        EXPECT_NEAR(l.reversed().length(), l.length(), 1e-12 * l.length()) << t;
        const L ring = l.closed();
        // A walk of two points closes into two segments there and back, which enclose nothing, so
        // the sign of its area is not tested.
        if (ring.numSegments() >= 3) {
            // Reversing changes the sign of the area. The 1 in the tolerance keeps it from
            // shrinking to nothing when the ring's area is near zero.
            EXPECT_NEAR(ring.reversed().area(), -ring.area(), 1e-9 * (1 + std::fabs(ring.area()))) << t;
        }
        // A piece and the rest add up to the whole.
        const double cut = gen.real(0.0, l.length());
        // The cut usually falls inside a segment, whose two parts are measured from a computed
        // point, so the sum is compared with a tolerance.
        EXPECT_NEAR(l.part(0, cut).length() + l.part(cut, l.length()).length(), l.length(), 1e-9) << t;
    }
}

} // namespace hgPolylineTests
