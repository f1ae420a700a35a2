// Polyarcs: building, access, measures, location, derived polyarcs,
// relations, self-intersections and splitting.
#include "hgCheckTable.h"
#include "hgPairSearch.h"
#include "hgPolyarc2D.h"
#include "hgPolygon2D.h"
#include "hgRectangle2D.h"
#include "hgTestGen.h"

#include <cmath>
#include <vector>

using namespace hgtest;

namespace hgPolyarcTests {
namespace {

using P = hgPoint2D;
using V = hgPointInPolyarc2D;
using A = hgPolyarc2D;
using S = hgFixedVector2D;

// Each vertex carries the arc that ends at it: radius, counter-clockwise flag and large flag, with
// radius 0 for a straight piece. The first vertex has no arc before it, so its position is all
// that matters in these lists.
A polyarc(std::vector<V> v)
{
    return A(v);
}

// Passing only the point leaves the vertex with radius 0, so each piece becomes a straight
// segment. Nothing is closed here: a caller that wants a ring has to repeat the first point at the
// end.
A straight(std::vector<P> pts)
{
    std::vector<V> v;
    for (const P& p : pts)
        v.emplace_back(p);
    return A(v);
}

// Vertices and arcs count from 1, and arc k runs from vertex k to vertex k + 1. Here arc 1 is the
// bottom side, arc 4 is the left side coming back to (0, 0), and the length is 4.
const A square = straight({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
// The same ring walked the other way, so its interior lies to the right of the direction of
// travel. Corner (1, 0) is vertex 4 here, but vertex 2 in the counter-clockwise ring.
const A squareCw = straight({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
// Without the repeated first vertex there are three arcs and a gap of 1 from (0, 1) back to (0,
// 0). Measures that need a ring have no proper value here: area and vertexAngle at an end give
// -9e99.
const A openSquare = straight({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
// A circle of radius 5 about the origin as two half circles, counter-clockwise.
const A circle = polyarc({{-5, 0}, {5, 0, 5, true, false}, {-5, 0, 5, true, false}});
// Three quarters of the unit circle, counter-clockwise from (1, 0).
const A threeQuarters = polyarc({{1, 0}, {0, -1, 1, true, true}});

// Drops the bool that selfIntersections returns and hands back just the records, so a curve
// without any gives an empty vector. The row for the empty polyarc calls the method directly
// because it checks that bool.
std::vector<hgRelPoint3D> selfOf(const A& a)
{
    std::vector<hgRelPoint3D> v;
    a.selfIntersections(v);
    return v;
}

// Piece 3 falls from (10, 10) to (5, -5) and meets y = 0 after two thirds of its run, at x = 10 -
// 5 * 2/3 = 20/3. That lies on piece 1, so the curve crosses itself exactly once.
const A zigzag = straight({{0, 0}, {10, 0}, {10, 10}, {5, -5}});

} // namespace

// Positions along a curve are lengths from its start, held to the range 0 to length(). On the
// square, -1 gives arc 1 at (0, 0), 4 gives arc 4 at its end, and 1 falls on vertex 2 and is
// credited to arc 1, the piece that ends there. NaN ends up at the last arc. An inserted vertex
// brings its own arc data: V(0, -5) as vertex 2 of the circle makes arc 2 straight, while arc 3
// keeps radius 5.
TEST(hgPolyarc2D, EdgeCases)
{
    // vertexAngle is measured on the right-hand side of the path: turning left at a corner of the
    // counter-clockwise square leaves 3 pi / 2 there, the clockwise square leaves pi / 2, and a
    // straight run gives pi. vertexVector starts at the vertex and points along the bisector of
    // that side with length 1. locatePoint is expected to give 1 inside, 2 outside, 5 on the curve
    // and -1 for an empty polyarc; an open curve has no inside, so the middle of openSquare gives
    // 2.
    runTable({
        {"one vertex", [] { A a; int n = a.setPoints({V(1, 1)}); return all({same(n, 0), same(a.isValid(), false)}); }},
        {"two equal vertices straight", [] { A a; return same(a.setPoints({V(1, 1), V(1, 1)}), 0); }},
        {"full circle", [] {
             // Start and end coincide, which for a straight piece would add nothing. The radius
             // together with the large flag turns it into a whole turn, so one arc and two
             // vertices make a closed curve of area 25 pi.
             A a = polyarc({{0, 0}, {0, 0, 5, true, true}});
             return all({same(a.numArcs(), 1), same(a.numPoints(), 2), same(a.isClosed(), true), near(a.area(), 25 * hgPi, 1e-12)}); }},
        {"repeated vertex adds nothing", [] { A a = straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}}); return all({same(a.numArcs(), 2), same(a.numPoints(), 3)}); }},
        {"too short a radius ends the building", [] {
             // The chord from (10, 0) to (10, 10) is 10 long and needs a radius of at least 5, so
             // 4 cannot span it. Building stops there: two vertices stay, and (20, 20) is not
             // joined to what was kept, although it could be reached by a straight piece.
             A a; int n = a.setPoints({V(0, 0), V(10, 0), V(10, 10, 4, true, false), V(20, 20)});
             return all({same(n, 2), same(a.numArcs(), 1)}); }},
        {"empty vector leaves it", [] { A a = square; return all({same(a.setPoints(std::vector<V>{}), -1), same(a == square, true)}); }},
        {"points of empty", [] { std::vector<V> v = A().points(); return all({same(int(v.size()), 1), undefinedPoint(v[0].point())}); }},
        {"points round trip", [] { return same(A(circle.points()) == circle, true); }},
        {"points round trip large", [] { return same(A(threeQuarters.points()) == threeQuarters, true); }},
        {"arc 0 wraps", [] { return same(square.arc(0) == square.arc(4), true); }},
        {"arc n+1 wraps", [] { return same(square.arc(5) == square.arc(1), true); }},
        {"arc 0 of open", [] { return same(openSquare.arc(0).isValid(), false); }},
        {"arc -1", [] { return same(square.arc(-1).isValid(), false); }},
        {"vertexAngle straight run", [] { return near(straight({{0, 0}, {1, 0}, {2, 0}}).vertexAngle(2), hgPi, 1e-15); }},
        {"vertexAngle ccw square", [] { return all({near(square.vertexAngle(2), 1.5 * hgPi, 1e-15), near(square.vertexAngle(1), 1.5 * hgPi, 1e-15)}); }},
        {"vertexAngle cw square", [] { return near(squareCw.vertexAngle(3), hgHalfPi, 1e-15); }},
        {"vertexAngle open end", [] { return same(openSquare.vertexAngle(1), -9e99); }},
        {"vertexVector into the right side", [] { S v = square.vertexVector(2); return all({samePoint(v.start(), 1, 0), nearPoint(v.end(), 1 + std::sqrt(0.5), -std::sqrt(0.5), 1e-15)}); }},
        {"pointAtLength before", [] { int i; P p = square.pointAtLength(-1, i); return all({same(i, 1), samePoint(p, 0, 0)}); }},
        {"pointAtLength at the end", [] { int i; P p = square.pointAtLength(4, i); return all({same(i, 4), samePoint(p, 0, 0)}); }},
        {"pointAtLength on vertex 2", [] { int i; P p = square.pointAtLength(1, i); return all({same(i, 1), samePoint(p, 1, 0)}); }},
        {"pointAtLength NaN on empty", [] { int i = 7; P p = A().pointAtLength(std::nan(""), i); return all({same(i, 0), undefinedPoint(p)}); }},
        {"pointAtLength on empty", [] { int i = 7; P p = A().pointAtLength(2, i); return all({same(i, 0), undefinedPoint(p)}); }},
        {"pointAtLength NaN finds no arc", [] { int i; P p = square.pointAtLength(std::nan(""), i); return all({same(i, 4), samePoint(p, 0, 0)}); }},
        {"part from or to NaN is empty", [] { return all({same(square.part(std::nan(""), 2).isValid(), false), same(square.part(1, std::nan("")).isValid(), false)}); }},
        {"part whole", [] { return same(square.part(0, square.length()) == square, true); }},
        {"part empty", [] { return all({same(square.part(1, 1).isValid(), false), same(square.part(4, 5).isValid(), false)}); }},
        {"part from an inner vertex", [] { A p = square.part(1, 2); return all({same(p.numArcs(), 1), samePoint(p.point(1), 1, 0), samePoint(p.point(2), 1, 1)}); }},
        {"cutting a large arc", [] {
             // The curve sweeps 3 pi / 2, and the cut keeps pi / 2 of it, so the large flag has to
             // be worked out again. Left set, it would pick the other circle of radius 1 through
             // (1, 0) and (0, 1), the one centred on (1, 1). The next row keeps a sweep of 4.4,
             // which is above pi and so stays large.
             A p = threeQuarters.part(0, hgHalfPi);
             hgArc2D a = p.arc(1);
             return all({same(p.numArcs(), 1), same(a.isLarge(), false), near(a.sweepAngle(), hgHalfPi, 1e-12), nearPoint(a.centre(), 0, 0, 1e-12)}); }},
        {"cutting a large arc keeping most", [] { return same(threeQuarters.part(0.1, 4.5).arc(1).isLarge(), true); }},
        {"joined with empty", [] { return same(square.joined(A()) == square, true); }},
        {"joined onto empty", [] { return same(A().joined(square).isValid(), false); }},
        {"joined apart", [] {
             // The second curve's first vertex (5, 5) is dropped and its arc is hung on the end of
             // the first. The arc keeps radius 3 and its clockwise direction but now runs from (1,
             // 0) to (2, 0), so its shape changes when the ends do not meet.
             A a = straight({{0, 0}, {1, 0}}).joined(polyarc({{5, 5}, {2, 0, 3, false, false}}));
             hgArc2D b = a.arc(2);
             return all({same(a.numArcs(), 2), samePoint(b.start(), 1, 0), samePoint(b.end(), 2, 0), same(b.radius(), 3.0), same(b.isCounterClockwise(), false)}); }},
        {"insertPoint appends", [] { A a = openSquare.insertPoint(5, V(0, 0)); return same(a == square, true); }},
        {"insertPoint makes the next piece straight", [] { A a = circle.insertPoint(2, V(0, -5)); return all({same(a.numArcs(), 3), same(a.arc(2).radius(), 0.0), same(a.arc(3).radius(), 5.0)}); }},
        {"insertPoint on empty", [] { return same(A().insertPoint(1, V(0, 0)).isValid(), false); }},
        {"insertPoint out of range", [] { return same(square.insertPoint(7, V(0, 0)).isValid(), false); }},
        {"removePoint bridges straight", [] { A a = polyarc({{0, 0}, {10, 0, 6, true, false}, {20, 0, 6, true, false}}).removePoint(2); return all({same(a.numArcs(), 1), same(a.arc(1).radius(), 0.0), samePoint(a.lastPoint(), 20, 0)}); }},
        {"replacePoint", [] { return samePoint(square.replacePoint(3, V(2, 2)).point(3), 2, 2); }},
        {"closed of open", [] { return same(openSquare.closed() == square, true); }},
        {"reversed twice", [] { return same(circle.reversed().reversed() == circle, true); }},
        {"reversed area", [] { return near(circle.reversed().area(), -25 * hgPi, 1e-12); }},
        {"locate open", [] { return same(openSquare.locatePoint({0.5, 0.5}), 2); }},
        {"locate inside", [] { return all({same(square.locatePoint({0.5, 0.5}), 1), same(squareCw.locatePoint({0.5, 0.5}), 1), same(circle.locatePoint({1, 1}), 1)}); }},
        {"locate vertex", [] { return same(square.locatePoint({1, 1}), 5); }},
        {"locate on an arc", [] { return same(circle.locatePoint({3, 4}), 5); }},
        {"locate outside a circle's box corner", [] { return same(circle.locatePoint({4, 4}), 2); }},
        {"locate beyond", [] { return same(square.locatePoint({2, 0.5}), 2); }},
        {"locate empty", [] { return same(A().locatePoint({0, 0}), -1); }},
        {"area open", [] { return all({same(openSquare.area(), -9e99), same(openSquare.isCounterClockwise(), false)}); }},
        {"area of arcs", [] { return near(circle.area(), 25 * hgPi, 1e-12); }},
        {"length", [] { return near(circle.length(), 10 * hgPi, 1e-13); }},
        {"extent of arcs", [] { return all({same(circle.minY(), -5.0), same(circle.maxY(), 5.0)}); }},
        {"bounding box", [] { return same(circle.boundingBox().area(), 100.0); }},
        {"toPolyline", [] { return same(circle.toPolyline().numSegments(), 2); }},
        {"toPolygon open", [] { return same(openSquare.toPolygon().numCorners(), 0); }},
        {"toPolygon", [] { return same(square.toPolygon().numCorners(), 4); }},
        {"distance", [] { return near(circle.distance({0, 1}), 4.0, 1e-15); }},
        {"closestPoint", [] { return nearPoint(circle.closestPoint({0, -1}), 0, -5, 1e-15); }},
        {"distanceToArc", [] { return near(circle.distanceToArc(hgArc2D(P(7, 0), P(9, 0))), 2.0, 1e-15); }},
        {"closingGap", [] { return same(openSquare.closingGap(), 1.0); }},
        {"empty never equal", [] { return same(A() == A(), false); }},
        {"point from an arc", [] { V v(hgArc2D(P(0, 0), P(2, 0), 1, false, true)); return all({same(v.x, 2.0), same(v.radius, 1.0), same(v.counterClockwise, false), same(v.large, true)}); }},
    });
}

// Outside a corner the nearest point of both adjoining pieces is the vertex itself, so distance
// alone cannot choose between them. The choice matters because the side reported in left is judged
// against the chosen piece.
TEST(hgPolyarc2D, ClosestArcTieBreak)
{
    int i = 0;
    hgArc2D a;
    double d;
    P c;
    // Starts as true so that the first EXPECT_FALSE can pass only if the call has written it.
    bool left = true;
    // Equally near to the pieces at the corner (1, 0).
    ASSERT_TRUE(square.closestArc({2, -0.5}, i, a, d, c, left));
    // From the corner the point lies in direction (1, -0.5), above the outward bisector (1, -1),
    // and so on the side of arc 2, which leaves the corner upwards.
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(left); // the corner's right-hand angle is 3 pi / 2
    ASSERT_TRUE(square.closestArc({1.5, -2}, i, a, d, c, left));
    // Direction (0.5, -2) lies below the same bisector, on the side of arc 1.
    EXPECT_EQ(i, 1);
    // At the closing vertex.
    ASSERT_TRUE(square.closestArc({-2, -1}, i, a, d, c, left));
    // The tie is now between the last arc and the first, so the search has to treat the closing
    // vertex like an inner one. The bisector is (-1, -1), and (-2, -1) lies on the side of arc 4,
    // the left side of the square.
    EXPECT_EQ(i, 4);
    ASSERT_TRUE(square.closestArc({-1, -2}, i, a, d, c, left));
    // The mirrored point falls on the side of arc 1, the bottom.
    EXPECT_EQ(i, 1);
    ASSERT_TRUE(squareCw.closestArc({2, -0.5}, i, a, d, c, left));
    // The same point as in the first check, but the clockwise ring has its outside on the left.
    // locatePoint must still call it outside, so it has to combine the side with the direction of
    // the ring.
    EXPECT_TRUE(left);
    EXPECT_EQ(squareCw.locatePoint({2, -0.5}), 2);
}

// The relation codes expected here read from the object the method is called on: 0 equal, 1 the
// other lies inside it, 2 apart, 3 crossing, 4 a shared stretch, 5 a single point on the curve, 6
// inside but touching, 7 outside but touching, 8 it lies inside the other, and -1 for empty
// polyarcs.
TEST(hgPolyarcRelations, EdgeCases)
{
    const A big = straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // Lies wholly within big without touching it, so swapping the two objects must swap codes 1
    // and 8.
    const A small = straight({{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}});
    // The arcs of radius 4 end at (-3, -4) and (3, -4), both on the circle of radius 5. Their
    // height over the chord is 4 - sqrt(7), about 1.35: the clockwise one rises to y = -2.65 and
    // stays inside, the counter-clockwise one sinks to -5.35 and passes outside. In the isApart
    // rows a true flag makes the enclosed area count as well as the curve, the second flag doing
    // so for the other shape. The rectangle from (4, 4) is apart from the circle because that
    // corner is 5.66 from the centre.
    runTable({
        {"segment inside", [&] { return same(big.relationToSegment(S(2, 2, 3, 3)), 1); }},
        {"segment outside", [&] { return same(big.relationToSegment(S(12, 2, 13, 3)), 2); }},
        {"segment crossing", [&] { return same(big.relationToSegment(S(5, 5, 15, 5)), 3); }},
        {"segment along a piece", [&] { return same(big.relationToSegment(S(2, 0, 5, 0)), 4); }},
        {"zero segment", [&] { return all({same(big.relationToSegment(S(5, 5, 5, 5)), 1), same(big.relationToSegment(S(15, 5, 15, 5)), 2), same(big.relationToSegment(S(10, 5, 10, 5)), 5)}); }},
        {"arc equal to a piece", [] { return same(circle.relationToArc(circle.arc(1)), 4); }},
        {"arc inside touching at its ends", [] { return same(circle.relationToArc(hgArc2D(P(-3, -4), P(3, -4), 4, false, false)), 6); }},
        {"arc outside touching at its ends", [] { return same(circle.relationToArc(hgArc2D(P(-3, -4), P(3, -4), 4, true, false)), 7); }},
        {"arc single point", [] { return same(circle.relationToArc(hgArc2D(P(1, 1), P(1, 1))), 1); }},
        {"rectangle", [&] { return all({same(big.relationToRectangle(hgRectangle2D(2, 2, 3, 3, 0)), 1), same(small.relationToRectangle(hgRectangle2D(0, 0, 10, 10, 0)), 8), same(big.relationToRectangle(hgRectangle2D(8, 8, 12, 12, 0)), 3)}); }},
        {"polyline", [&] { return all({same(big.relationToPolyline(small.toPolyline()), 1), same(small.relationToPolyline(big.toPolyline()), 8), same(big.relationToPolyline(hgPolyline2D({{20, 20}, {21, 21}})), 2)}); }},
        {"equal polyarcs", [] { return same(circle.relationToPolyarc(A(circle.points())), 0); }},
        {"empty polyarcs", [] { return same(A().relationToPolyarc(A()), -1); }},
        {"small inside large", [&] { return all({same(small.relationToPolyarc(big), 8), same(big.relationToPolyarc(small), 1)}); }},
        {"ends meeting at the extents", [] { return same(straight({{0, 0}, {10, 5}}).relationToPolyarc(straight({{10, 5}, {20, 0}})), 7); }},
        // Both run along the common extent line from the shared end: not a
        // mere touch.
        {"ends meeting with a common stretch", [] { return same(straight({{10, 0}, {10, 5}, {15, 5}}).relationToPolyarc(straight({{10, 0}, {10, 3}, {5, 3}})), 4); }},
        {"ends meeting, one along the line", [] { return same(straight({{10, 0}, {10, 5}, {15, 5}}).relationToPolyarc(straight({{10, 0}, {5, 3}})), 7); }},
        {"apart point", [&] { return all({same(big.isApartFromPoint({5, 5}, true), false), same(big.isApartFromPoint({5, 5}, false), true), same(big.isApartFromPoint({10, 5}, false), false)}); }},
        {"apart segment", [&] { return all({same(big.isApartFromSegment(S(4, 4, 5, 5), true), false), same(big.isApartFromSegment(S(4, 4, 5, 5), false), true), same(big.isApartFromSegment(S(5, 5, 15, 5), false), false)}); }},
        {"apart arc", [] { return all({same(circle.isApartFromArc(hgArc2D(P(-1, 0), P(1, 0), 1, true, false), true), false), same(circle.isApartFromArc(hgArc2D(P(-1, 0), P(1, 0), 1, true, false), false), true)}); }},
        {"apart rectangle", [] { return all({same(circle.isApartFromRectangle(hgRectangle2D(-1, -1, 1, 1, 0), true), false), same(circle.isApartFromRectangle(hgRectangle2D(-1, -1, 1, 1, 0), false), true), same(circle.isApartFromRectangle(hgRectangle2D(3, 3, 6, 6, 0), false), false), same(circle.isApartFromRectangle(hgRectangle2D(4, 4, 6, 6, 0), false), true)}); }},
        {"apart polyline", [&] { return all({same(big.isApartFromPolyline(small.toPolyline(), true, false), false), same(big.isApartFromPolyline(small.toPolyline(), false, false), true), same(small.isApartFromPolyline(big.toPolyline(), false, true), false)}); }},
        {"apart polyarc", [&] { return all({same(big.isApartFromPolyarc(small, true, false), false), same(big.isApartFromPolyarc(small, false, false), true), same(small.isApartFromPolyarc(big, false, true), false), same(circle.isApartFromPolyarc(big, false, false), false)}); }},
        {"containsPoint", [] { return same(circle.containsPoint({0, 4.9}), true); }},
    });
}

// Neighbouring pieces share a vertex by construction, and that contact is not an intersection; the
// closing vertex of a ring counts the same way. The rows check that real contacts are still found
// and that a place reached through several pairs of pieces is listed once.
TEST(hgPolyarcSelfIntersections, EdgeCases)
{
    runTable({
        {"one crossing", [] {
             const std::vector<hgRelPoint3D> v = selfOf(zigzag);
             // element1 and element2 are the numbers of the two arcs, the earlier first, and
             // along1 and along2 are lengths from the start of the whole curve. For piece 3 that
             // is 10 + 10 for the pieces before it plus about 10.54 from (10, 10) down to the
             // crossing, 30.54 in all.
             return all({same(int(v.size()), 1), nearPoint(v[0].point(), 20.0 / 3, 0, 1e-14), same(v[0].element1, 1), same(v[0].element2, 3),
                         near(v[0].along1, 20.0 / 3, 1e-13), near(v[0].along2, 20 + std::hypot(10 - 20.0 / 3, 10), 1e-13)}); }},
        {"simple ring", [] { return all({same(selfOf(square).empty(), true), same(square.findSelfIntersections(), false)}); }},
        {"lens", [] { return same(selfOf(polyarc({{-5, 0}, {5, 0, 6, true, false}, {-5, 0, 6, true, false}})).empty(), true); }},
        {"circle of two halves", [] { return same(selfOf(circle).empty(), true); }},
        {"arc swinging back across a straight piece", [] {
             // The large arc has its centre at (7, 0) and runs from (10, 0) over (7, 3) and (4, 0)
             // to (7, -3). It meets piece 1 twice, but (10, 0) is the shared vertex, which leaves
             // (4, 0) alone.
             const std::vector<hgRelPoint3D> v = selfOf(polyarc({{0, 0}, {10, 0}, {7, -3, 3, true, true}}));
             return all({same(int(v.size()), 1), nearPoint(v[0].point(), 4, 0, 1e-12)}); }},
        {"crossing at a vertex once", [] {
             // Vertex 4 at (5, 0) lies in the middle of piece 1, so piece 3 ends on it and piece 4
             // starts on it. Both pairs give the same point, and one record must remain.
             const std::vector<hgRelPoint3D> v = selfOf(straight({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {5, -5}}));
             return all({same(int(v.size()), 1), samePoint(v[0].point(), 5, 0)}); }},
        // A piece running back along the one before it: the overlap's end
        // away from the shared vertex.
        {"running back along an arc", [] {
             // The second arc goes clockwise from (5, 0) and so covers the same lower half circle
             // again. The last piece also starts at (-5, 0), on arc 1, and must not add a second
             // record for that point.
             const std::vector<hgRelPoint3D> v = selfOf(polyarc({{-5, 0}, {5, 0, 5, true, false}, {-5, 0, 5, false, false}, {-5, -10}}));
             return all({same(int(v.size()), 1), samePoint(v[0].point(), -5, 0)}); }},
        {"an equal arc later on", [] {
             // Arcs 1 and 5 are the same lower half circle but not neighbours, so both ends of the
             // overlap are recorded, in order along the curve. Pieces 2 and 4 touch these arcs at
             // the same two points without adding to the list.
             const std::vector<hgRelPoint3D> v = selfOf(polyarc({{-5, 0}, {5, 0, 5, true, false}, {5, 5}, {-5, 5}, {-5, 0}, {5, 0, 5, true, false}}));
             return all({same(int(v.size()), 2), samePoint(v[0].point(), -5, 0), samePoint(v[1].point(), 5, 0)}); }},
        {"empty", [] { std::vector<hgRelPoint3D> v; return all({same(A().findSelfIntersections(), false), same(A().selfIntersections(v), false)}); }},
    });
}

TEST(hgPolyarcSelfIntersections, Split)
{
    // A curve that does not meet itself comes back as a single piece equal to the whole, not as an
    // empty list.
    const std::vector<A> one = square.splitAtSelfIntersections();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0] == square);

    const std::vector<A> pieces = zigzag.splitAtSelfIntersections();
    std::vector<hgRelPoint3D> list;
    // Has to succeed before list[0] is read below.
    ASSERT_TRUE(zigzag.selfIntersections(list));
    // The pieces are compared with the recorded point itself rather than with a newly computed
    // 20/3, so splitting and searching must agree on where the crossing is.
    const P x = list[0].point();
    // The crossing is passed twice, once on piece 1 and once on piece 3. Two cuts give three
    // pieces: the way in, the loop and the way out.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].point(1), P(0, 0));
    EXPECT_EQ(pieces[0].lastPoint(), x);
    EXPECT_EQ(pieces[1].point(1), x);
    EXPECT_EQ(pieces[1].lastPoint(), x);
    // The loop is closed and holds the crossing, (10, 0), (10, 10) and the crossing again.
    EXPECT_EQ(pieces[1].numPoints(), 4);
    EXPECT_EQ(pieces[1].point(2), P(10, 0));
    EXPECT_EQ(pieces[2].point(1), x);
    EXPECT_EQ(pieces[2].lastPoint(), P(5, -5));
    double total = 0;
    // Splitting may neither lose nor repeat a stretch, so the lengths must add up to that of the
    // zigzag, 20 + sqrt(250), about 35.81.
    for (const A& p : pieces)
        total += p.length();
    EXPECT_NEAR(total, zigzag.length(), 1e-12);
}

// Curves of arcs: the sweep over boxes widened for arcs finds what the plain
// loop finds, also for arcs that nearly touch.
TEST(hgPolyarcSelfIntersections, SweepMatchesAllPairs)
{
    // All curves draw from this one seeded generator, so adding, removing or reordering a draw
    // changes every curve that follows.
    Gen gen(74);
    int found = 0;
    for (int t = 0; t < 300; ++t) {
        std::vector<V> v;
        // The rounds take turns: grid points, where repeated vertices and exact touches are
        // likely, then real points about (0, 0), then real points about a far origin, where
        // coordinates have fewer digits left for the fraction.
        const bool grid = t % 3 == 0;
        const P origin = t % 3 == 2 ? P(kEast, kNorth) : P(0, 0);
        const int n = gen.integer(2, 60);
        for (int i = 0; i < n; ++i) {
            const P p = grid ? gen.gridPoint() : gen.realPoint(10.0, origin);
            // About half of the pieces are straight. Grid rounds use whole radii so that arcs can
            // also meet exactly. A radius may be too short for its chord, which ends the building
            // early, so the curve can have far fewer pieces than n suggests.
            const double r = gen.coin() ? 0.0 : grid ? double(gen.integer(1, 8)) : gen.real(0.5, 15.0);
            v.emplace_back(p, r, gen.coin(), gen.integer(0, 4) == 0);
        }
        const A a(v);
        const std::vector<hgRelPoint3D> sweep = hgSelfIntersectionsOf(a, hgPairSearch::Sweep);
        const std::vector<hgRelPoint3D> plain = hgSelfIntersectionsOf(a, hgPairSearch::AllPairs);
        // The sweep is only a faster way to pick candidate pairs, so it must give the same records
        // as testing all pairs. The printed t identifies the curve, and t % 3 tells which kind it
        // was.
        ASSERT_TRUE(sameRecords(sweep, plain)) << t;
        found += int(sweep.size());
        // Every recorded point lies on both of its arcs.
        for (const hgRelPoint3D& r : sweep) {
            // The allowance grows with the size of the origin's y, because the spacing of doubles
            // grows with the coordinates. About (0, 0) it is 1e-9.
            EXPECT_LE(a.arc(r.element1).distance(r.point()), 1e-9 * (1 + std::fabs(origin.y))) << t;
            EXPECT_LE(a.arc(r.element2).distance(r.point()), 1e-9 * (1 + std::fabs(origin.y))) << t;
        }
    }
    // Two empty lists would also match, so this makes sure the comparison had something to
    // compare: on average more than one intersection per curve.
    EXPECT_GT(found, 300);
}

// Round trips on seeded curves: the vertex list rebuilds the same arcs, the
// whole length is the curve, reversing twice changes nothing and the area of
// a closed curve changes sign.
TEST(hgPolyarc2D, RoundTrips)
{
    Gen gen(75);
    for (int t = 0; t < 200; ++t) {
        std::vector<V> v;
        // Odd rounds are moved to far coordinates, so each property is tried both near zero and
        // where rounding is coarser.
        const P c(t % 2 ? kEast : 0.0, t % 2 ? kNorth : 0.0);
        const std::vector<P> ring = gen.starRing(gen.integer(3, 12), c, 10, 20);
        // A radius of at least 20 can span any chord up to 40, which is enough for points no
        // farther than 20 from c. A shorter one could end the building before the ring is
        // complete.
        for (const P& p : ring)
            v.emplace_back(p, gen.coin() ? 0.0 : gen.real(20, 60), gen.coin(), false);
        const A a(v);
        // Comes before the equality checks because an empty polyarc never equals anything, not
        // even itself, and would make them fail for the wrong reason.
        ASSERT_TRUE(a.isValid()) << t;
        EXPECT_TRUE(A(a.points()) == a) << t;
        EXPECT_TRUE(a.part(0, a.length()) == a) << t;
        EXPECT_TRUE(a.reversed().reversed() == a) << t;
        // An open curve reports -9e99 as its area in both directions, so the change of sign holds
        // only for closed ones.
        if (a.isClosed()) {
            EXPECT_NEAR(a.reversed().area(), -a.area(), 1e-9 * std::fabs(a.area())) << t;
        }
        // Only the lengths are compared: a cut inside a piece adds a vertex there, so joining the
        // two parts would not give back an equal curve.
        const double cut = gen.real(0, a.length());
        EXPECT_NEAR(a.part(0, cut).length() + a.part(cut, a.length()).length(), a.length(), 1e-9 * a.length()) << t;
        // Straight pieces only: the same measures as the polyline through the vertices.
        std::vector<V> flat;
        // Uses the same ring without the radii. The polyline of a curve with arcs has just the
        // chords, so its area and length could not be compared with those of a.
        for (const P& p : ring)
            flat.emplace_back(p);
        const A f(flat);
        EXPECT_NEAR(f.area(), f.toPolyline().area(), 1e-9 * std::fabs(f.area())) << t;
        EXPECT_NEAR(f.length(), f.toPolyline().length(), 1e-12 * f.length()) << t;
    }
}

} // namespace hgPolyarcTests
