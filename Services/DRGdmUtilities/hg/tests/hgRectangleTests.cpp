// Rectangles, triangles and polygons.
#include "hgArc2D.h"
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgLine2D.h"
#include "hgPolygon2D.h"
#include "hgRectangle2D.h"
#include "hgTriangle2D.h"

#include <cmath>
#include <vector>

using namespace hgtest;

namespace hgRectangleTests {
namespace {

using P = hgPoint2D;

// Only the infinite line counts, not the stretch between a and b: through({0, 1}, {1, 1}) is y =
// 1, so it cuts r42 at x = 0 and x = 4 although b stops at x = 1.
hgLine2D through(const hgPoint2D& a, const hgPoint2D& b)
{
    hgLine2D l;
    l.set(a, b);
    return l;
}
using R = hgRectangle2D;
using S = hgFixedVector2D;
using T = hgTriangle2D;

// Two opposite corners, then the direction of the first side. With angle 0 corner 1 is (0, 0),
// corner 2 (4, 0), and the numbering goes on counter-clockwise. The expected area 8, perimeter 12
// and centre (2, 1) follow from these numbers, so changing them breaks many rows.
const R r42(0, 0, 4, 2, 0);
// The partner of most relation rows, whose figures are placed against its corners (0, 0) and (4,
// 4) and its centre (2, 2).
const R r44(0, 0, 4, 4, 0);
// The same square turned a little: no axis-parallel shortcuts.
const R turned(P(0, 0), P(1, 7), std::atan2(3.0, 4.0)); // sides along (4, 3) and (-3, 4)
// Right-angled at (0, 0), with edges numbered from corner 1: edge 1 on the x axis, edge 2 on x + y
// = 4, edge 3 back down the y axis.
const T tri(0, 0, 4, 0, 0, 4);

// Compares the corners in numbered order, so a rectangle with the right outline but another first
// corner or direction fails. The list must hold four points; its length is not checked.
testing::AssertionResult corners(const R& r, std::vector<P> want)
{
    // Corners count from 1 and the list from 0, hence i - 1. The first corner that differs ends
    // the check and is the one reported.
    for (int i = 1; i <= 4; ++i)
        if (r.corner(i) != want[size_t(i - 1)])
            return testing::AssertionFailure() << "corner " << i << " is (" << r.corner(i).x << ", " << r.corner(i).y << ")";
    return testing::AssertionSuccess();
}

// The arc runs from a to b by way of m, so m alone fixes both the radius and the side. From (-1,
// 1) to (-1, 3), m = (1, 2) bulges across x = 0, while m = (-0.5, 2) stays left of it.
hgArc2D arcThrough(P a, P m, P b)
{
    return {a, m, b};
}

} // namespace

// Where the diagonal points against the given angle, the angle is turned by half a circle to keep
// the corners counter-clockwise: R(4, 2, 0, 0, 0) runs first from (4, 2) to (0, 2) and stores
// hgPi. R(0, 0, 0, 5, 0) is invalid because its side along angle 0 has no length. A sixth argument
// of 1 makes the numbers centre, width and height.
TEST(hgRectangle2D, EdgeCases)
{
    // locate answers 1 inside, 2 outside, 5 on the boundary and -1 for an invalid rectangle. A
    // relation is read from the calling rectangle: 1 when the other lies in it, 8 when it lies in
    // the other. The argument of grown is a share of the size, not a distance: 1.0 takes 4 by 2 to
    // 8 by 4 about the same centre. clipSegment does not count pieces: (1, 1)-(5, 1) is inside up
    // to x = 4, yet 0 is expected.
    runTable({
        {"direct path corners", [] { return corners(r42, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}); }},
        {"direct path", [] { return all({same(r42.isCounterClockwise(), true), same(r42.area(), 8.0), same(r42.perimeter(), 12.0), samePoint(r42.centre(), 2, 1)}); }},
        {"flipped angle corners", [] { return corners(R(4, 2, 0, 0, 0), {{4, 2}, {0, 2}, {0, 0}, {4, 0}}); }},
        {"flipped angle", [] { return same(R(4, 2, 0, 0, 0).angle, hgPi); }},
        {"diagonal across the angle fails", [] { return same(R(0, 0, 0, 5, 0).isValid(), false); }},
        {"equal corners fail", [] { return same(R(1, 1, 1, 1, 0.3).isValid(), false); }},
        {"centred", [] { R r; r.setCentred(0, 0, 4, 2, 0); return corners(r, {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}); }},
        {"centred by mode", [] { return corners(R(0, 0, 4, 2, 0, 1), {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}); }},
        {"locate inside", [] { return same(r42.locate({2, 1}), 1); }},
        {"locate on edge", [] { return same(r42.locate({4, 1}), 5); }},
        {"locate right", [] { return same(r42.locate({5, 1}), 2); }},
        {"locate above", [] { return same(r42.locate({4, 3}), 2); }},
        {"locate invalid", [] { return same(R().locate({0, 0}), -1); }},
        {"isOutside boundary", [] { return same(r42.isOutside({4, 1}), false); }},
        {"isOutside", [] { return same(r42.isOutside({4, 3}), true); }},
        {"inside", [] { return same(r44.relationToRectangle(R(1, 1, 2, 2, 0)), 1); }},
        {"inside the other", [] { return same(R(1, 1, 2, 2, 0).relationToRectangle(r44), 8); }},
        {"crossing", [] { return same(r44.relationToRectangle(R(2, 2, 6, 6, 0)), 3); }},
        {"common edge", [] { return same(r44.relationToRectangle(R(4, 0, 8, 4, 0)), 4); }},
        {"common corner", [] { return same(r44.relationToRectangle(R(4, 4, 8, 8, 0)), 7); }},
        {"apart", [] { return same(r44.relationToRectangle(R(5, 0, 6, 1, 0)), 2); }},
        {"copy", [] { return same(r44.relationToRectangle(R(r44)), 0); }},
        {"line across", [] { return same(r42.relationToLine(through({0, 1}, {1, 1})), 3); }},
        {"line along edge", [] { return same(r42.relationToLine(through({0, 0}, {1, 0})), 4); }},
        {"line apart", [] { return same(r42.relationToLine(through({0, 5}, {1, 5})), 2); }},
        {"axis parallel", [] { return all({same(r42.isAxisParallel(), true), same(turned.isAxisParallel(), false)}); }},
        {"turned corners", [] { return all({nearPoint(turned.corner(2), 4, 3, 1e-14), nearPoint(turned.corner(4), -3, 4, 1e-14)}); }},
        {"turned area", [] { return near(turned.area(), 25.0, 1e-13); }},
        {"turned locate inside", [] { return same(turned.locate({0.5, 2.5}), 1); }},
        {"turned locate outside", [] { return same(turned.locate({3.5, 0.5}), 2); }},
        {"turned locate corner", [] { return same(turned.locate({0, 0}), 5); }},
        {"turned isOutside", [] { return all({same(turned.isOutside({3.5, 0.5}), true), same(turned.isOutside({0.5, 2.5}), false)}); }},
        {"edges", [] { return same(r42.edge(3) == S(4, 2, 0, 2), true); }},
        {"edge 5", [] { return same(r42.edge(5).isValid(), false); }},
        {"segment", [] { return same(r42.segment(1, 3) == S(0, 0, 4, 2), true); }},
        {"cornerX 5", [] { return same(r42.cornerX(5), -9e99); }},
        {"bounding box of turned", [] { R b = turned.boundingBox(); return all({near(b.minX(), -3, 1e-14), near(b.maxY(), 7, 1e-14), same(b.angle, 0.0)}); }},
        {"translated", [] { return corners(r42.translated(1, 1), {{1, 1}, {5, 1}, {5, 3}, {1, 3}}); }},
        {"grown", [] { return corners(r42.grown(1.0), {{-2, -1}, {6, -1}, {6, 3}, {-2, 3}}); }},
        {"rotated half turn", [] { R r = r42.rotated(hgPi, {2, 1}); return all({nearPoint(r.corner(1), 4, 2, 1e-14), near(r.area(), 8, 1e-13)}); }},
        {"toPolyline", [] { return all({same(r42.toPolyline().numSegments(), 4), same(r42.toPolyline().isClosed(), true)}); }},
        {"boundaryDistance", [] { return same(r42.boundaryDistance({2, 1.5}), 0.5); }},
        {"invalid answers", [] { return all({same(R().area(), -9e99), undefinedPoint(R().centre()), same(R().edge(1).isValid(), false), same(R().relationToRectangle(r42), -1)}); }},
        {"intersectLine", [] { std::vector<P> v; return same(r42.intersectLine(through({0, 1}, {1, 1}), v), 2); }},
        {"intersectSegment", [] { std::vector<hgRelPoint3D> v; return same(r42.intersectSegment(S(2, 1, 2, 5), v), 1); }},
        {"clipSegment", [] { return all({same(r42.clipSegment(S(1, 1, 5, 1)), 0), same(R().clipSegment(S(1, 1, 5, 1)), -1)}); }},
    });
}

// Faults of the relation and cutting rules, mended.
TEST(hgRectangle2D, MendedFaults)
{
    // A touched corner must not hide a crossing. (0, 0)-(5, 5) has parts inside and outside, so 3;
    // (0, 0)-(4, 4) stays inside and only touches, so 6; (-1, -1)-(0, 0) touches from outside, so
    // 7. A shared stretch of an edge gives 4 even if the segment sticks out at both ends. Circles
    // about (2, 2) go by radius: 1 is inside (1), 2 touches the edges (6), the root of 8 passes
    // through the corners (9), and 4 surrounds the square (8).
    runTable({
        // Through two opposite corners and the inside, both ends outside.
        {"segment through two corners", [] { return same(r44.relationToSegment(S(-1, -1, 5, 5)), 3); }},
        {"segment from a corner through the inside", [] { return same(r44.relationToSegment(S(0, 0, 5, 5)), 3); }},
        {"segment into a corner from outside", [] { return same(r44.relationToSegment(S(-1, -1, 0, 0)), 7); }},
        {"segment touching one corner", [] { return same(r44.relationToSegment(S(-1, 1, 1, -1)), 7); }},
        {"segment along an edge outside it", [] { return same(r44.relationToSegment(S(-1, 0, 5, 0)), 4); }},
        {"segment equal to an edge", [] { return same(r44.relationToSegment(S(0, 0, 4, 0)), 4); }},
        {"segment equal to a reversed edge", [] { return same(r44.relationToSegment(S(4, 0, 0, 0)), 4); }},
        {"segment corner to corner inside", [] { return same(r44.relationToSegment(S(0, 0, 4, 4)), 6); }},
        {"segment missing", [] { return same(r44.relationToSegment(S(-1, 5, 5, 6)), 2); }},
        {"line through two corners", [] { return same(r44.relationToLine(through({0, 0}, {1, 1})), 3); }},
        {"line through one corner", [] { return same(r44.relationToLine(through({0, 0}, {1, -1})), 7); }},
        // From corner (0, 0) through the inside to corner (4, 4), where it
        // touches, and on outside.
        {"arc from a corner through the inside", [] { return same(r44.relationToArc(hgArc2D(P(0, 0), P(8, 0), 4, false, false)), 3); }},
        {"arc from a corner along the outside", [] { return same(r44.relationToArc(hgArc2D(P(0, 0), P(8, 0), 4, true, false)), 7); }},
        {"arc touching one corner from outside", [] { return same(r44.relationToArc(arcThrough({-2, 1}, {0, 0}, {1, -2})), 7); }},
        {"inscribed circle", [] { return same(r44.relationToCircle(hgCircle2D(2, 2, 2)), 6); }},
        {"circle inside touching an edge", [] { return same(r44.relationToCircle(hgCircle2D(2, 1.5, 1.5)), 6); }},
        {"circle outside touching an edge", [] { return same(r44.relationToCircle(hgCircle2D(2, -1.5, 1.5)), 7); }},
        {"circle inside", [] { return same(r44.relationToCircle(hgCircle2D(2, 2, 1)), 1); }},
        {"circle around", [] { return same(r44.relationToCircle(hgCircle2D(2, 2, 4)), 8); }},
        {"circle through the corners", [] { return same(r44.relationToCircle(hgCircle2D(2, 2, std::sqrt(8.0))), 9); }},
        {"circle crossing", [] { return same(r44.relationToCircle(hgCircle2D(4, 4, 1)), 3); }},
        // Dipping in and out through the fourth edge only.
        {"arc through edge 4 meets", [] { return same(r44.isDisjoint(arcThrough({-1, 1}, {1, 2}, {-1, 3})), false); }},
        {"arc beside edge 4 is apart", [] { return same(r44.isDisjoint(arcThrough({-1, 1}, {-0.5, 2}, {-1, 3})), true); }},
        {"undefined angle", [] { return same(R(0, 0, 4, 2, -9e99).isValid(), false); }},
        {"undefined angle centred", [] { R r; return same(r.setCentred(0, 0, 4, 2, -9e99), false); }},
        {"rotated by an undefined angle", [] { return same(r42.rotated(-9e99, {0, 0}).isValid(), false); }},
    });
}

// clipArc returns the number of pieces inside, or a negative code when it cannot answer. The
// pieces must follow the arc's own order and direction, whatever the order in which the edges are
// tried.
TEST(hgRectangle2D, ClipArc)
{
    // Every arc below is placed against these edges, x and y from 0 to 10.
    const R box(0, 0, 10, 10, 0);
    // One vector serves all calls on purpose: leftovers from an earlier call would show up in a
    // later one.
    std::vector<hgArc2D> pieces;
    // In through the left edge, out through the bottom edge: the boundary
    // meets the bottom first, the arc the left edge.
    const hgArc2D across(P(-1, 4), P(4, -1), 5, false, false);
    // ASSERT rather than EXPECT, because the next lines index pieces[0] and must not run on an
    // empty vector.
    ASSERT_EQ(box.clipArc(across, pieces), 1);
    // The arc's centre is (-1, -1). On the left edge x = 0, so 1 + (y + 1)² = 25 and y = -1 + √24,
    // about 3.899. By symmetry the bottom edge is met at the same value of x.
    const double c = -1 + std::sqrt(24.0);
    // The start must be the left edge point (0, c). Taking the cuts in edge order would put (c, 0)
    // here and run the piece backwards.
    EXPECT_TRUE(nearPoint(pieces[0].start(), 0, c, 1e-12));
    EXPECT_TRUE(nearPoint(pieces[0].end(), c, 0, 1e-12));
    // The direction needs its own check: the same two ends and radius with the other direction
    // describe a different curve.
    EXPECT_EQ(pieces[0].isCounterClockwise(), false);

    // Starting inside and leaving once.
    const hgArc2D leaving(P(5, 5), P(12, 5), 4, true, false);
    // The centre is about (8.5, 6.94), so the arc dips below y = 5 and crosses the right edge
    // once, near (10, 3.23), before it ends outside at (12, 5).
    ASSERT_EQ(box.clipArc(leaving, pieces), 1);
    // The arc's own start is no cut point, so it is expected unchanged and without a tolerance.
    EXPECT_EQ(pieces[0].start(), P(5, 5));
    EXPECT_NEAR(pieces[0].end().x, 10.0, 1e-12);
    // Wholly inside: the arc itself. Wholly outside: nothing.
    const hgArc2D inside(P(2, 2), P(6, 2), 3, true, false);
    // The lowest point of this arc is about y = 1.24, so no edge is reached although both ends lie
    // near the bottom.
    ASSERT_EQ(box.clipArc(inside, pieces), 1);
    // With no cut there is nothing to recompute, so the piece must equal the input, radius and
    // flags included.
    EXPECT_TRUE(pieces[0] == inside);
    EXPECT_EQ(box.clipArc(hgArc2D(P(12, 2), P(16, 2), 3, true, false), pieces), 0);
    // The call before left one piece in the vector, so this holds only if clipArc empties it even
    // when it finds nothing.
    EXPECT_TRUE(pieces.empty());
    // Starting on the boundary.
    EXPECT_EQ(box.clipArc(hgArc2D(P(0, 2), P(-4, 2), 3, true, false), pieces), -2);
    // The arc is the one that gave a piece above, so -1 can come only from the invalid rectangle.
    // It is distinct from -2, the answer for a start on the boundary, and from 0, a valid answer
    // without pieces.
    EXPECT_EQ(R().clipArc(inside, pieces), -1);
    // Three quarters of a circle about the box's centre, inside only near the
    // corners: three pieces, in order along the arc.
    const hgArc2D around(P(5, -1), P(-1, 5), 6, true, true);
    // The radius 6 lies between the distance to an edge, 5, and to a corner, √50 or about 7.07.
    // The arc runs counter-clockwise from below the box to its left, passing the corners (10, 0),
    // (10, 10) and (0, 10) but not (0, 0), hence three pieces.
    ASSERT_EQ(box.clipArc(around, pieces), 3);
    for (size_t k = 0; k < 3; ++k) {
        // The midpoint tells a piece from a gap: the stretches between the pieces have the same
        // kind of end points but bulge outside the box.
        EXPECT_EQ(box.locate(pieces[k].midPoint()), 1) << k;
        // The ends are computed cuts and may round to just within the boundary, so the check only
        // rules out 2, outside, and does not insist on 5.
        EXPECT_NE(box.locate(pieces[k].start()), 2) << k;
        EXPECT_NE(box.locate(pieces[k].end()), 2) << k;
        EXPECT_TRUE(pieces[k].isCounterClockwise()) << k;
    }
    // Distances run from the arc's start at (5, -1). The pieces should begin at about 3.5, 12.9
    // and 22.4, so swapping any two breaks one of these comparisons.
    EXPECT_LT(around.distanceAlong(pieces[0].start()), around.distanceAlong(pieces[1].start()));
    EXPECT_LT(around.distanceAlong(pieces[1].start()), around.distanceAlong(pieces[2].start()));
}

// Two equal corners make a triangle invalid and its measures -9e99, whereas three different
// corners on one line stay valid with area 0. Inside does not depend on direction: the clockwise
// triangle also answers 1 for (1, 1).
TEST(hgTriangle2D, EdgeCases)
{
    // (1, 1) is 1 away from edges 1 and 3 and about 1.41 from edge 2; the tie goes to the lower
    // number, giving (1, 0). The middle corner is corner 2, so its median from (4, 0) ends at (0,
    // 2). An altitude starts at its foot and ends at the corner: altitude 1 runs from (2, 2) to
    // (0, 0).
    runTable({
        {"signed area", [] { return same(tri.signedArea(), 8.0); }},
        {"counter-clockwise", [] { return same(tri.isCounterClockwise(), true); }},
        {"locate inside", [] { return same(tri.locate({1, 1}), 1); }},
        {"locate on edge 1", [] { return same(tri.locate({2, 0}), 5); }},
        {"locate on edge 3", [] { return same(tri.locate({0, 2}), 5); }},
        {"locate outside", [] { return same(tri.locate({5, 5}), 2); }},
        {"locate inside clockwise", [] { return same(T(0, 0, 0, 4, 4, 0).locate({1, 1}), 1); }},
        {"boundaryDistance", [] { return same(tri.boundaryDistance({1, 1}), 1.0); }},
        {"nearest edge on a tie", [] { int i = 0; S e; double d; P c; tri.nearestEdge({1, 1}, i, e, d, c); return all({same(i, 1), samePoint(c, 1, 0)}); }},
        {"closestBoundaryPoint", [] { return samePoint(tri.closestBoundaryPoint({1, 1}), 1, 0); }},
        {"middleCornerAngle", [] { return near(tri.middleCornerAngle(), hgPi / 4, 1e-15); }},
        {"two equal corners", [] { T t(0, 0, 0, 0, 1, 1); return all({same(t.isValid(), false), same(t.area(), -9e99), same(t.signedArea(), -9e99), same(t.locate({0, 0}), -1)}); }},
        {"collinear corners", [] { T t(0, 0, 1, 1, 2, 2); return all({same(t.isValid(), true), same(t.area(), 0.0), same(t.locate({1, 0}), 2)}); }},
        {"edge 3", [] { return same(tri.edge(3) == S(0, 4, 0, 0), true); }},
        {"segment 1 3", [] { return same(tri.segment(1, 3) == S(0, 0, 0, 4), true); }},
        {"median", [] { return samePoint(tri.middleCornerMedian().end(), 0, 2); }},
        {"altitude 2", [] { S a = tri.altitude(2); return all({samePoint(a.start(), 0, 0), samePoint(a.end(), 4, 0)}); }},
        {"altitude 1", [] { S a = tri.altitude(1); return all({samePoint(a.start(), 2, 2), samePoint(a.end(), 0, 0)}); }},
        {"centroid", [] { return nearPoint(tri.centroid(), 4.0 / 3, 4.0 / 3, 1e-15); }},
        {"extent", [] { return all({same(tri.minX(), 0.0), same(tri.maxY(), 4.0)}); }},
        {"sides", [] { return all({same(tri.sideLength(1), 4.0), near(tri.perimeter(), 8 + 4 * std::sqrt(2.0), 1e-14)}); }},
        {"undefined corners", [] { return all({same(T().perimeter(), -9e99), same(T().boundaryDistance({0, 0}), -9e99)}); }},
    });
}

// Open and closed input must give the same polygon: the repeated first point is not counted, so
// both have 3 corners and (0, 1) as the last.
TEST(hgPolygon2D, EdgeCases)
{
    // One undefined point empties the whole polygon instead of being skipped, so the row expects 0
    // corners, not 2. Two points are not enough for a valid polygon.
    runTable({
        {"closing segment added", [] { hgPolygon2D p({{0, 0}, {1, 0}, {0, 1}}); return all({same(p.numCorners(), 3), same(p.isValid(), true), samePoint(p.lastCorner(), 0, 1), same(p.isClosed(), true)}); }},
        {"closed input", [] { hgPolygon2D p({{0, 0}, {1, 0}, {0, 1}, {0, 0}}); return all({same(p.numCorners(), 3), same(p.isValid(), true), samePoint(p.lastCorner(), 0, 1)}); }},
        {"two points", [] { return same(hgPolygon2D({{0, 0}, {1, 0}}).isValid(), false); }},
        {"one point", [] { return same(hgPolygon2D({{0, 0}}).numCorners(), 0); }},
        {"empty", [] { return same(hgPolygon2D(std::vector<P>{}).numCorners(), 0); }},
        {"undefined point", [] { return same(hgPolygon2D({{0, 0}, {1, 0}, {}}).numCorners(), 0); }},
        {"area", [] { return same(hgPolygon2D({{0, 0}, {1, 0}, {0, 1}}).area(), 0.5); }},
    });
}

} // namespace hgRectangleTests
