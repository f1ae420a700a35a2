// Polyline relations, apartness, intersections, self-intersections and the
// pieces of two crossing rings.
#include "hgArc2D.h"
#include "hgBoxSweep.h"
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgLine2D.h"
#include "hgPairSearch.h"
#include "hgPolyline2D.h"
#include "hgRectangle2D.h"
#include "hgTestGen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace hgtest;

namespace hgPolylineRelationTests {
namespace {

using P = hgPoint2D;

// Gives a table row a line in one expression, so that it can go straight into a call such as
// intersectLine.
hgLine2D through(const hgPoint2D& a, const hgPoint2D& b)
{
    hgLine2D l;
    l.set(a, b);
    return l;
}
using L = hgPolyline2D;
using S = hgFixedVector2D;

// No closing flag is passed here, so a chain meant as a ring has to repeat its first point as its
// last, as squareAt does.
L line(std::vector<P> pts)
{
    return L(pts);
}

// The ring runs counter-clockwise from its lower left corner: segment 1 is the bottom, 2 the right
// side, 3 the top and 4 the left side. Distances along it follow from that: with side 10 the right
// side covers 10 to 20 and the top 20 to 30, which is how the along values expected in the tables
// are worked out.
L squareAt(double x, double y, double side)
{
    return line({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

// The ring most rows are asked about. Its length along and its segment numbers are written into
// the expected records, so moving or resizing it changes those numbers as well as the relation
// codes.
const L outer = squareAt(0, 0, 10);
// Lies strictly inside outer, covering 2 to 5 in both directions, so the pair has no common
// boundary point.
const L inner = squareAt(2, 2, 3);

// Starts from an empty vector and drops the bool that selfIntersections returns, so a caller sees
// just the records. The rows that care about that bool call selfIntersections themselves.
std::vector<hgRelPoint3D> selfOf(const L& l)
{
    std::vector<hgRelPoint3D> v;
    l.selfIntersections(v);
    return v;
}

// along1 and element1 belong to the polyline the method was called on, along2 and element2 to the
// argument. A segment or a circle as the argument has no numbered elements, and the rows then
// expect -1 for e2.
testing::AssertionResult record(const hgRelPoint3D& r, double x, double y, double a1, double a2, int e1, int e2)
{
    return all({samePoint(r.point(), x, y), same(r.along1, a1), same(r.along2, a2), same(r.element1, e1),
                same(r.element2, e2)});
}

// The sweep finds in a chain, and between it and another, what the plain loop
// over all pairs finds, in the same order; the numbers of records found.
struct Found {
    // Counts of records from the sweep. The callers add them up and demand a minimum, since two
    // empty results would also agree.
    int self = 0, cross = 0;
};
// Runs both search methods on the same input and compares the record lists as they come, without
// sorting, so a difference in order counts as a failure too. The checks are EXPECTs, so a mismatch
// in the self search still lets the cross search run. The value t is the caller's round number and
// just labels a failure.
Found sweepMatchesAllPairs(const L& l, const L& other, int t)
{
    const std::vector<hgRelPoint3D> sweep = hgSelfIntersectionsOf(l, hgPairSearch::Sweep);
    EXPECT_TRUE(sameRecords(sweep, hgSelfIntersectionsOf(l, hgPairSearch::AllPairs))) << t;
    const std::vector<hgRelPoint3D> cross = hgIntersectionsOf(l, other, hgPairSearch::Sweep);
    EXPECT_TRUE(sameRecords(cross, hgIntersectionsOf(l, other, hgPairSearch::AllPairs))) << t;
    return {int(sweep.size()), int(cross.size())};
}

} // namespace

// The codes, as the rows show them: 0 equal, 1 the argument lies inside, 8 it lies around, 2
// apart, 3 crossing, 4 a shared stretch of boundary from either side, 5 a zero segment on the
// boundary, 6 inside and touching at a point, 9 the same seen from the inner figure, 7 outside and
// touching at a point, and -1 for an empty polyline. Swapping the two figures therefore turns 1
// into 8 and 6 into 9.
TEST(hgPolylineRelations, EdgeCases)
{
    // The flag of the apart methods says whether the ring's interior counts as part of it: (5, 5)
    // is not apart from outer with true, but is with false. Between two polylines there is one
    // flag for the object and one for the argument. The diagonal rows have overlapping bounding
    // boxes yet no contact: at x = 6 the diagonal is already at y = 6, above the rectangle's top
    // at 4. In the zone gap row both slanted segments pass above and beside the rectangle without
    // entering it.
    runTable({
        {"equal polylines", [] { return same(outer.relationToPolyline(squareAt(0, 0, 10)), 0); }},
        {"outer to inner", [] { return same(outer.relationToPolyline(inner), 1); }},
        {"inner to outer", [] { return same(inner.relationToPolyline(outer), 8); }},
        {"overlapping at a corner", [] { return same(outer.relationToPolyline(squareAt(8, 8, 5)), 3); }},
        {"apart", [] { return same(outer.relationToPolyline(squareAt(20, 0, 5)), 2); }},
        {"touching from outside", [] { return same(outer.relationToPolyline(squareAt(10, 2, 3)), 4); }},
        {"inside touching a side", [] { return same(outer.relationToPolyline(squareAt(0, 2, 3)), 4); }},
        // Decided from the smaller figure and turned round: touching
        // containment turns as containment does.
        {"inside touching a corner", [] { return same(outer.relationToPolyline(line({{3, 1}, {1, 3}, {0, 0}, {3, 1}})), 6); }},
        {"inside touching, from the inner one", [] { return same(line({{3, 1}, {1, 3}, {0, 0}, {3, 1}}).relationToPolyline(outer), 9); }},
        {"empty", [] { return same(L().relationToPolyline(outer), -1); }},
        {"segment in to out", [] { return same(outer.relationToSegment(S(5, 5, 15, 5)), 3); }},
        {"segment inside", [] { return same(outer.relationToSegment(S(5, 5, 6, 6)), 1); }},
        {"segment along a side", [] { return same(outer.relationToSegment(S(2, 0, 4, 0)), 4); }},
        {"segment equal to a side", [] { return same(outer.relationToSegment(S(0, 0, 10, 0)), 4); }},
        {"segment inside touching", [] { return same(outer.relationToSegment(S(5, 5, 10, 5)), 6); }},
        {"segment outside touching", [] { return same(outer.relationToSegment(S(10, 5, 15, 5)), 7); }},
        {"segment apart", [] { return same(outer.relationToSegment(S(11, 5, 15, 5)), 2); }},
        {"zero segment inside", [] { return same(outer.relationToSegment(S(5, 5, 5, 5)), 1); }},
        {"zero segment on", [] { return same(outer.relationToSegment(S(10, 5, 10, 5)), 5); }},
        {"arc crossing", [] { return same(outer.relationToArc(hgArc2D(P(5, 5), P(15, 5), 6, true, false)), 3); }},
        {"arc inside", [] { return same(outer.relationToArc(hgArc2D(P(3, 5), P(7, 5), 3, true, false)), 1); }},
        {"straight arc", [] { return same(outer.relationToArc(hgArc2D(P(5, 5), P(15, 5))), 3); }},
        {"rectangle inside", [] { return same(outer.relationToRectangle(hgRectangle2D(2, 2, 4, 4, 0)), 1); }},
        {"rectangle around", [] { return same(inner.relationToRectangle(hgRectangle2D(0, 0, 10, 10, 0)), 8); }},
        {"rectangle crossing", [] { return same(outer.relationToRectangle(hgRectangle2D(8, 8, 12, 12, 0)), 3); }},
        {"rectangle apart", [] { return same(outer.relationToRectangle(hgRectangle2D(12, 12, 14, 14, 0)), 2); }},
        {"apart point inside", [] { return all({same(outer.isApartFromPoint({5, 5}, true), false), same(outer.isApartFromPoint({5, 5}, false), true)}); }},
        {"apart point on", [] { return same(outer.isApartFromPoint({10, 5}, false), false); }},
        {"apart segment inside", [] { return all({same(outer.isApartFromSegment(S(4, 4, 5, 5), true), false), same(outer.isApartFromSegment(S(4, 4, 5, 5), false), true)}); }},
        {"apart segment crossing", [] { return same(outer.isApartFromSegment(S(5, 5, 15, 5), false), false); }},
        {"apart arc inside", [] { return all({same(outer.isApartFromArc(hgArc2D(P(3, 5), P(7, 5), 3, true, false), true), false), same(outer.isApartFromArc(hgArc2D(P(3, 5), P(7, 5), 3, true, false), false), true)}); }},
        {"apart rectangle inside", [] { hgRectangle2D r(2, 2, 4, 4, 0); return all({same(outer.isApartFromRectangle(r, true), false), same(outer.isApartFromRectangle(r, false), true)}); }},
        {"apart rectangle crossing", [] { return same(outer.isApartFromRectangle(hgRectangle2D(8, 8, 12, 12, 0), false), false); }},
        {"apart rectangle beside a diagonal", [] { return same(line({{0, 0}, {10, 10}}).isApartFromRectangle(hgRectangle2D(6, 0, 10, 4, 0), false), true); }},
        {"apart rectangle turned", [] { return same(line({{0, 0}, {10, 10}}).isApartFromRectangle(hgRectangle2D(P(6, 0), P(10, 4), 0.1), false), true); }},
        {"apart rectangle in a zone gap", [] { return same(line({{0, 5}, {5, 12}, {12, 5}}).isApartFromRectangle(hgRectangle2D(4, 4, 6, 6, 0), false), true); }},
        {"apart polylines nested", [] { return all({same(outer.isApartFromPolyline(inner, true, false), false), same(outer.isApartFromPolyline(inner, false, false), true), same(inner.isApartFromPolyline(outer, false, true), false)}); }},
        {"apart polylines crossing", [] { return same(outer.isApartFromPolyline(squareAt(8, 8, 5), false, false), false); }},
        {"apart empty", [] { return same(L().isApartFromPoint({0, 0}, false), false); }},
    });
}

// Records come back in order of the distance along the polyline the method is called on, whatever
// the direction of the argument. The methods that fill records return how many they found, or -1
// when the polyline is empty or the circle is invalid, and the result vector is emptied first even
// when nothing is found.
TEST(hgPolylineIntersections, EdgeCases)
{
    runTable({
        {"two squares crossing twice", [] {
             std::vector<hgRelPoint3D> v;
             // The crossing (10, 8) is 10 + 8 = 18 along outer and 2 along the other square's
             // bottom. The crossing (8, 10) is 20 + 2 = 22 along outer and, on the other square's
             // left side, 5 + 5 + 5 + 3 = 18 along.
             const int n = outer.intersectPolyline(squareAt(8, 8, 5), v);
             return all({same(n, 2), same(v.size() == 2 && v[0].along1 < v[1].along1, true),
                         record(v[0], 10, 8, 18, 2, 2, 1), record(v[1], 8, 10, 22, 18, 3, 4)}); }},
        {"no meeting empties the vector", [] {
             // Starts with three records so that the check for an empty vector shows the old
             // contents are dropped.
             std::vector<hgRelPoint3D> v(3);
             const int n = outer.intersectPolyline(squareAt(20, 0, 5), v);
             return all({same(n, 0), same(v.empty(), true)}); }},
        {"intersectPolyline empty", [] { std::vector<hgRelPoint3D> v(2); return all({same(L().intersectPolyline(outer, v), -1), same(v.empty(), true)}); }},
        // A crossing at a vertex found by both neighbours is reported once.
        {"crossing at a vertex once", [] { std::vector<hgRelPoint3D> v; return same(line({{0, 0}, {5, 0}, {10, 0}}).intersectPolyline(line({{5, -5}, {5, 5}}), v), 1); }},
        {"line through an interior vertex twice", [] {
             // One point is already in the vector, and it stays: intersectLine appends, and the 3
             // it returns is the vector's new size. The line meets the chain just at (5, 0), where
             // segments 1 and 2 both report it, so unlike intersectPolyline this method does not
             // merge a crossing at a shared vertex.
             std::vector<P> v(1);
             const int n = line({{0, 0}, {5, 0}, {10, 5}}).intersectLine(through({5, -5}, {5, 5}), v);
             return all({same(n, 3), samePoint(v[1], 5, 0), samePoint(v[2], 5, 0)}); }},
        {"intersectLine invalid", [] { std::vector<P> v; return same(outer.intersectLine(hgLine2D(), v), -1); }},
        {"intersectSegment", [] {
             std::vector<hgRelPoint3D> v;
             // The top side runs from x = 10 back to 0, so (5, 10) is 20 + 5 = 25 along outer, on
             // segment 3. It is 5 along the segment that starts at (5, 5).
             const int n = outer.intersectSegment(S(5, 5, 5, 15), v);
             return all({same(n, 1), record(v[0], 5, 10, 25, 5, 3, -1)}); }},
        {"intersectCircle sorted", [] {
             std::vector<hgRelPoint3D> v;
             // The circle is centred on the corner (10, 10), so it cuts the right side 2 below the
             // corner, at 18 along, and the top 2 past it, at 22. For a circle along2 is expected
             // to be 0.
             const int n = outer.intersectCircle(hgCircle2D(10, 10, 2), v);
             return all({same(n, 2), record(v[0], 10, 8, 18, 0, 2, -1), record(v[1], 8, 10, 22, 0, 3, -1)}); }},
        {"intersectCircle invalid", [] { std::vector<hgRelPoint3D> v; return same(outer.intersectCircle(hgCircle2D(0, 0, 0), v), -1); }},
        {"intersectArc sorted", [] {
             std::vector<hgRelPoint3D> v;
             // The arc starts at (8, 10), which comes second along outer. The records are still
             // ordered by along1, so along2 falls from the first record to the second.
             const int n = outer.intersectArc(hgArc2D(P(8, 10), P(10, 8), 2, false, false), v);
             return all({same(n, 2), same(v[0].along1, 18.0), same(v[1].along1, 22.0), same(v[0].along2 > v[1].along2, true)}); }},
    });
}

// Neighbouring segments share a vertex, and so do the first and last segment of a ring; such
// joints are not reported, which is why a simple ring gives nothing. A later vertex that lands on
// an earlier segment does count, as the row that touches itself shows.
TEST(hgPolylineSelfIntersections, EdgeCases)
{
    runTable({
        {"figure eight", [] { return same(int(selfOf(line({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}})).size()), 1); }},
        {"figure eight point", [] {
             // Segments 1 and 3 cross at (1, 1). That is √2 along the first diagonal; the second
             // visit comes after the full diagonal 2√2, the side of length 2 and half the next
             // diagonal, together 2 + 3√2.
             const hgRelPoint3D r = selfOf(line({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}))[0];
             return all({samePoint(r.point(), 1, 1), near(r.along1, std::sqrt(2.0), 1e-15), near(r.along2, 2 + 3 * std::sqrt(2.0), 1e-14), same(r.element1, 1), same(r.element2, 3)}); }},
        {"simple ring", [] { return same(selfOf(outer).empty(), true); }},
        {"open chain crossing its start", [] {
             // The last segment falls from (4, 4) to (2, -4) and is halfway when it reaches y = 0,
             // at x = 3. The chain is open, so its first and last segments share no vertex and
             // this is a true crossing.
             const std::vector<hgRelPoint3D> v = selfOf(line({{0, 0}, {4, 0}, {4, 4}, {2, -4}}));
             return all({same(int(v.size()), 1), samePoint(v[0].point(), 3, 0), same(v[0].element1, 1), same(v[0].element2, 3)}); }},
        {"touching itself", [] { return same(int(selfOf(line({{0, 0}, {4, 0}, {4, 4}, {2, 0}})).size()), 1); }},
        {"empty", [] { std::vector<hgRelPoint3D> v; return all({same(L().selfIntersections(v), false), same(L().findSelfIntersections(), false)}); }},
        // Running back along itself: the overlap is recorded by its end away
        // from the shared vertex.
        {"spike", [] {
             // Segment 2 covers x from 2 back to 1 on top of segment 1. The point (1, 0) is 1
             // along on the way out and 2 + 1 = 3 along on the way back.
             const std::vector<hgRelPoint3D> v = selfOf(line({{0, 0}, {2, 0}, {1, 0}}));
             return all({same(int(v.size()), 1), record(v[0], 1, 0, 1, 3, 1, 2)}); }},
        {"overlap along a later stretch", [] {
             // Segment 5 lies on segment 1 from x = 1 to 3. Its end is at 4 + 1 + 3 + 1 + 2 = 11
             // along the chain, the along2 of the last record.
             const std::vector<hgRelPoint3D> v = selfOf(line({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 0}, {3, 0}}));
             // (1, 0) as the end of the overlap and where segment 4 arrives; (3, 0).
             return all({same(int(v.size()), 3), record(v[2], 3, 0, 3, 11, 1, 5)}); }},
        {"ring there and back", [] { return same(int(selfOf(line({{0, 0}, {5, 0}, {0, 0}})).size()), 1); }},
        {"cache is kept", [] { L l = line({{0, 0}, {2, 2}, {2, 0}, {0, 2}}); std::vector<hgRelPoint3D> v; l.selfIntersections(v); v.clear(); return same(l.selfIntersections(v) && v.size() == 1, true); }},
    });
}

// The result is the number of pieces, or a negative code: -1 for an open argument, -2 for a ring
// that crosses itself. Nested rings give the inner ring whichever of the two is asked, and rings
// that lie apart give 0.
TEST(hgPolylineAreaPieces, Results)
{
    std::vector<L> out;
    EXPECT_EQ(outer.areaPieces(line({{0, 0}, {1, 1}}), out), -1);
    EXPECT_EQ(outer.areaPieces(line({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}), out), -2);
    // An ASSERT, because out[0] is read next and would not exist if no piece came back.
    ASSERT_EQ(outer.areaPieces(inner, out), 1);
    EXPECT_TRUE(out[0] == inner);
    ASSERT_EQ(inner.areaPieces(outer, out), 1);
    EXPECT_TRUE(out[0] == inner);
    EXPECT_EQ(outer.areaPieces(squareAt(20, 0, 5), out), 0);
    // Two squares overlapping at a corner: one closed piece.
    ASSERT_EQ(outer.areaPieces(squareAt(8, 8, 5), out), 1);
    EXPECT_TRUE(out[0].isClosed());
    // The 5 by 5 square shares the 2 by 2 corner from (8, 8) to (10, 10) with outer, so the area
    // expected is the 21 of that square beyond outer.
    EXPECT_EQ(out[0].absArea(), 25.0 - 4.0);
}

// Off the grid the crossings are computed points: pieces still close, on the
// recorded crossings.
TEST(hgPolylineAreaPieces, PiecesCloseOffTheGrid)
{
    Gen gen(72);
    int pieces = 0;
    for (int t = 0; t < 200; ++t) {
        // The centre is near the large projected coordinates, where the spacing of doubles is
        // coarser than near the origin.
        const P c(kEast + gen.real(-10, 10), kNorth + gen.real(-10, 10));
        const L a(gen.starRing(gen.integer(3, 12), c, 20, 40));
        const L b(gen.starRing(gen.integer(3, 12), P(c.x + gen.real(-30, 30), c.y + gen.real(-30, 30)), 20, 40));
        std::vector<L> out;
        const int n = a.areaPieces(b, out);
        // Just crossing pairs, code 3, are checked, since they are the ones whose pieces are built
        // from computed points. For the rest areaPieces is still run, but its result is not looked
        // at.
        if (a.relationToPolyline(b) != 3)
            continue;
        ASSERT_GE(n, 1) << t;
        for (const L& p : out) {
            EXPECT_TRUE(p.isClosed()) << t;
            EXPECT_GT(p.absArea(), 0.0) << t;
        }
        pieces += n;
    }
    // Guards against an empty test: if too few pairs crossed, the checks inside the loop would
    // hardly have run.
    EXPECT_GT(pieces, 50);
}

// The sweep over boxes finds exactly what the plain loop over all pairs
// finds, in the same order.
TEST(hgPolylineSelfIntersections, SweepMatchesAllPairs)
{
    Gen gen(73);
    int found = 0;
    for (int t = 0; t < 400; ++t) {
        std::vector<P> pts;
        // Four kinds of chain take turns: walks near the origin, longer-stepped walks at projected
        // coordinates, walks on a grid, and points drawn independently, whose segments cross
        // often.
        switch (t % 4) {
        case 0:
            pts = gen.randomWalk(gen.integer(2, 120), 1.0);
            break;
        case 1:
            pts = gen.randomWalk(gen.integer(2, 120), 3.0, P(kEast, kNorth));
            break;
        case 2:
            pts = gen.gridWalk(gen.integer(2, 60));
            break;
        default:
            for (int i = 0, n = gen.integer(2, 80); i < n; ++i)
                pts.push_back(gen.realPoint(20.0));
            break;
        }
        // Since t % 8 == 3 implies t % 4 == 3, this closes every second chain of independent
        // points and leaves the walks as they are.
        if (t % 8 == 3)
            pts.push_back(pts.front());
        const L l(pts);
        // The pair search of two chains as well.
        const L other(gen.randomWalk(gen.integer(1, 80), 2.0, pts[size_t(gen.integer(0, int(pts.size()) - 1))]));
        // The records between the two chains are compared inside the call as well, but just the
        // self-intersections go into the total.
        found += sweepMatchesAllPairs(l, other, t).self;
    }
    EXPECT_GT(found, 500);
}

// Combs (teeth that share one x range beside teeth that share one y range,
// some crossing their neighbours), near the origin and at projected
// coordinates: the sweep finds what the plain loop finds, in the same order.
TEST(hgPolylineSelfIntersections, SweepMatchesAllPairsOnCombs)
{
    Gen gen(74);
    int found = 0;
    for (int t = 0; t < 40; ++t) {
        const P origin = t % 2 ? P(kEast, kNorth) : P(0, 0);
        // Together with the choice of origin by t % 2, the four values of t % 4 give both origins
        // with both settings of the last argument, 0.0 and 0.7.
        const L l(gen.comb(gen.integer(4, 160), origin, t % 4 < 2 ? 0.0 : 0.7));
        const L other(gen.comb(gen.integer(4, 160), P(origin.x + gen.real(-20, 20), origin.y + gen.real(-20, 20)), 0.3));
        const Found f = sweepMatchesAllPairs(l, other, t);
        found += f.self + f.cross;
    }
    EXPECT_GT(found, 500);
}

// The pair search offers each pair of boxes that are not strictly apart
// exactly once, and no other: boxes on a coarse grid so that many only touch,
// points, lines, and boxes with an unordered coordinate (which meet nothing).
TEST(hgBoxSweep, OffersEachPairNotStrictlyApartOnce)
{
    Gen gen(75);
    const auto randomBoxes = [&](int n) {
        std::vector<hgBox> v;
        for (int i = 0; i < n; ++i) {
            // Larger sets are spread over a wider grid, so the number of meeting pairs does not
            // grow as steeply as the number of boxes.
            const int spread = n > 100 ? 60 : 12;
            const double x = gen.integer(0, spread), y = gen.integer(0, spread);
            // A width or height drawn as 0 makes the box a line, and both as 0 a point. The factor
            // 4 gives some boxes up to 12 wide, which reach across many others.
            hgBox b{x, y, x + gen.integer(0, 3) * (gen.coin() ? 1 : 4), y + gen.integer(0, 3)};
            // About one box in 31 gets a NaN, either as its lower x or its upper y.
            if (gen.integer(0, 30) == 0)
                (gen.coin() ? b.minX : b.maxY) = std::nan("");
            v.push_back(b);
        }
        return v;
    };
    // The reference test. With <= boxes that merely touch do meet. A comparison with NaN is false
    // and each coordinate takes part in one, so a box with a NaN meets nothing, with no special
    // case.
    const auto meets = [](const hgBox& a, const hgBox& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    };
    for (int t = 0; t < 200; ++t) {
        // Now and then enough boxes for a tree of three levels.
        const int most = t % 20 == 0 ? 700 : 60;
        const std::vector<hgBox> a = randomBoxes(gen.integer(0, most)), b = randomBoxes(gen.integer(0, most));
        std::vector<std::pair<uint32_t, uint32_t>> want, got;
        for (uint32_t i = 0; i < a.size(); ++i)
            for (uint32_t k = i + 1; k < a.size(); ++k)
                if (meets(a[i], a[k]))
                    want.emplace_back(i, k);
        // The wanted pairs have i < k, so the sweep must also give the smaller index first; a pair
        // offered as (k, i) would fail.
        hgSweep::selfPairs(a, [&](size_t i, size_t k) { got.emplace_back(uint32_t(i), uint32_t(k)); });
        // The order of the callbacks is left open here. Sorting keeps duplicates, so a pair
        // offered twice still makes the lists differ.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << t;
        want.clear();
        got.clear();
        for (uint32_t i = 0; i < a.size(); ++i)
            for (uint32_t k = 0; k < b.size(); ++k)
                if (meets(a[i], b[k]))
                    want.emplace_back(i, k);
        // Here i counts in the first vector and k in the second, so equal indices are an ordinary
        // pair.
        hgSweep::crossPairs(a, b, [&](size_t i, size_t k) { got.emplace_back(uint32_t(i), uint32_t(k)); });
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << t;
    }
}

// The sweep's sort puts boxes in std::sort's order: by key, both zeros
// alike, infinities at the ends, the index on a tie.
TEST(hgBoxSweep, SortsKeysAsStdSort)
{
    Gen gen(77);
    const double inf = std::numeric_limits<double>::infinity();
    // Both zeros, both infinities and two subnormal values are included, along with large values
    // of either sign.
    const double special[] = {0.0, -0.0, inf, -inf, 1e-310, -1e-310, 5e5, -5e5, 6.5e6};
    for (const int n : {0, 1, 255, 256, 257, 5000}) {
        hgSweep::detail::Keyed keyed, spare;
        for (int i = 0; i < n; ++i) {
            // Small whole numbers and the special values repeat often and so produce ties. The
            // last kind crowds keys into one unit above 6.5e6, where they differ just in their
            // lower bits.
            const int pick = gen.integer(0, 3);
            const double v = pick == 0   ? special[gen.integer(0, 8)]
                             : pick == 1 ? gen.real(-1e3, 1e3)
                             : pick == 2 ? double(gen.integer(-20, 20))
                                         : 6.5e6 + gen.real(0.0, 1.0);
            keyed.emplace_back(v, uint32_t(i));
        }
        hgSweep::detail::Keyed want = keyed;
        // The pairs compare by key and then by index. As -0.0 and 0.0 compare equal, their order
        // is decided by the index, and that is what sortKeyed has to reproduce.
        std::sort(want.begin(), want.end());
        hgSweep::detail::sortKeyed(keyed, spare);
        ASSERT_EQ(keyed.size(), want.size());
        for (size_t e = 0; e < keyed.size(); ++e) {
            ASSERT_EQ(keyed[e].second, want[e].second) << n << " " << e;
            // Compares bits because == would accept -0.0 in place of 0.0. The key must come
            // through the sort unchanged beside its index.
            ASSERT_EQ(std::bit_cast<uint64_t>(keyed[e].first), std::bit_cast<uint64_t>(want[e].first)) << n << " " << e;
        }
    }
}

// The working arrays kept between sweeps hold nothing over: a large sweep,
// then smaller ones of either form, give the pairs, in the order, of the
// same sweeps run alone; and a sweep started from a sweep's callback works on
// arrays of its own.
TEST(hgBoxSweep, KeptArraysCarryNothingOver)
{
    Gen gen(76);
    const auto randomBoxes = [&](int n) {
        std::vector<hgBox> v;
        for (int i = 0; i < n; ++i) {
            const double x = gen.integer(0, 40), y = gen.integer(0, 40);
            v.push_back({x, y, x + gen.integer(0, 6), y + gen.integer(0, 6)});
        }
        return v;
    };
    using Pairs = std::vector<std::pair<size_t, size_t>>;
    // Pairs are kept in callback order, without sorting, so the comparisons below test the order
    // as well.
    const auto self = [](const std::vector<hgBox>& v) {
        Pairs p;
        hgSweep::selfPairs(v, [&](size_t i, size_t k) { p.emplace_back(i, k); });
        return p;
    };
    const auto cross = [](const std::vector<hgBox>& a, const std::vector<hgBox>& b) {
        Pairs p;
        hgSweep::crossPairs(a, b, [&](size_t i, size_t k) { p.emplace_back(i, k); });
        return p;
    };
    const std::vector<hgBox> big = randomBoxes(3000), small = randomBoxes(40), other = randomBoxes(25);
    // Reference results, taken before the repeated rounds. The later runs must match them after
    // sweeps of other sizes and forms have gone before.
    const Pairs bigSelf = self(big), smallSelf = self(small), smallCross = cross(small, other);
    ASSERT_FALSE(smallSelf.empty());
    ASSERT_FALSE(smallCross.empty());
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(self(big), bigSelf);
        EXPECT_EQ(self(small), smallSelf);
        // Swapping the arguments swaps the indices in each pair and may change the order, so just
        // the counts are compared.
        EXPECT_EQ(cross(big, small).size(), cross(small, big).size());
        EXPECT_EQ(cross(small, other), smallCross);
        Pairs made;
        // The form that takes a count and a function returning the box for an index must offer the
        // same pairs in the same order as the vector form.
        hgSweep::selfPairs(small.size(), [&](size_t i) { return small[i]; },
                           [&](size_t i, size_t k) { made.emplace_back(i, k); });
        EXPECT_EQ(made, smallSelf);
        made.clear();
        hgSweep::crossPairs(
            small.size(), [&](size_t i) { return small[i]; }, other.size(), [&](size_t k) { return other[k]; },
            [&](size_t i, size_t k) { made.emplace_back(i, k); });
        EXPECT_EQ(made, smallCross);
    }
    // Inside this test outer and inner are the pairs of the outer sweep and a count of good nested
    // runs, and they hide the squares of the same names.
    Pairs outer;
    size_t inner = 0;
    // Nested sweeps of both forms run while the outer one is under way, for its first three pairs.
    // One of them is the large sweep, so shared arrays would be overwritten and the remaining
    // outer pairs would come out wrong.
    hgSweep::selfPairs(small, [&](size_t i, size_t k) {
        outer.emplace_back(i, k);
        if (outer.size() <= 3)
            inner += cross(small, other) == smallCross && self(big) == bigSelf;
    });
    EXPECT_EQ(outer, smallSelf);
    // One is added for each of the three callbacks in which both nested results matched, so 3
    // means that none of them differed.
    EXPECT_EQ(inner, 3u);
}

} // namespace hgPolylineRelationTests
