// Distances to segments, arcs and shapes, single-segment measures and single arcs.
#include "DRGdmCalculate.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace calctest;

namespace {

// The largest finite double. getDistanceToLine is expected to return it for a null position, so a
// caller looking for the smallest distance must not read it as a failure code below zero.
constexpr double kFar = 1.7976931348623157e308;

// One query position with everything getDistanceToShape must report for it. When outside is false,
// index is the position that starts the nearest segment; when it is true, index is the nearest
// position itself. On a line of four positions the segments are thus 0 to 2, while a position
// beyond the end gives 3.
struct ShapeDistanceCase {
    const char* name;
    double px;
    double py;
    double distance;
    int index;
    bool outside;
    double footX;
    double footY;
};

} // namespace

TEST(DistanceToShape, PolylineIndexOutsideAndFoot)
{
    // A bend turning left at vertex 1 and a straight run after it.
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {10, 0}, {10, 10}, {10, 20}}));
    // The bend case lies 2 right of and 2 below vertex 1 at (10, 0), which gives sqrt(4 + 4). The
    // position (7, 3) is 3 above the first segment and 3 left of the second, so the tie must go to
    // index 0.
    const ShapeDistanceCase cases[] = {
        {"before the first position", -3, -4, 5, 0, true, 0, 0},
        {"outer side of the bend: the segment ending there wins", 12, -2, std::sqrt(8.0), 1, true, 10, 0},
        {"inside the first segment", 4, 3, 3, 0, false, 4, 0},
        {"equally far from two segments: the earlier", 7, 3, 3, 0, false, 7, 0},
        {"beyond the end", 10, 23, 3, 3, true, 10, 20},
        {"inside the last segment", 8, 15, 2, 2, false, 10, 15},
    };
    DRGdmCalculate calc;
    for (const ShapeDistanceCase& c : cases) {
        ZdiPosition2D p(c.px, c.py);
        // The outputs start with values that no case expects, and outside starts as the opposite
        // of the expected answer. A call that forgets to write one of them therefore fails.
        ZdiPosition2D foot(-1, -1);
        int index = -7;
        bool outside = !c.outside;
        EXPECT_NEAR(calc.getDistanceToShape(&p, &foot, l.get(), index, outside), c.distance, 1e-12) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(outside, c.outside) << c.name;
        EXPECT_NEAR(foot.getX(), c.footX, 1e-12) << c.name;
        EXPECT_NEAR(foot.getY(), c.footY, 1e-12) << c.name;
    }
}

TEST(DistanceToShape, OtherShapes)
{
    DRGdmCalculate calc;
    ZdiPosition2D p(0, 0);
    int index = 5;
    std::unique_ptr<ZdiPolyline> one(line({{1, 1}}));
    // One position forms no segment, so the call reports 1e9 and index -1. The spline and the
    // rectangle below get the same distance, while a null position gives -1, so callers have to
    // check for both values.
    EXPECT_EQ(calc.getDistanceToShape(&p, one.get(), index), 1e9);
    EXPECT_EQ(index, -1);
    ZdiSpline spline;
    EXPECT_EQ(calc.getDistanceToShape(&p, &spline, index), 1e9);
    ZdiRectangle rect(pos(0, 0), nullptr, pos(1, 1), nullptr);
    EXPECT_EQ(calc.getDistanceToShape(&p, &rect, index), 1e9);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(calc.getDistanceToShape(nullptr, &rect, index), -1);

    // Circles: outside to the centre, inside radius minus the distance to the centre.
    ZdiCircle circle(2, pos(10, 0));
    ZdiPosition2D far(20, 0);
    ZdiPosition2D in(11, 0);
    ZdiPosition2D centre(10, 0);
    // The measure jumps at the circle itself. From (20, 0) the result is the full 10 to the
    // centre, not 8 to the circle; from (11, 0) it is 2 - 1 = 1, and from the centre 2 - 0 = 2.
    EXPECT_EQ(calc.getDistanceToShape(&far, &circle, index), 10);
    EXPECT_EQ(calc.getDistanceToShape(&in, &circle, index), 1);
    EXPECT_EQ(calc.getDistanceToShape(&centre, &circle, index), 2);
    EXPECT_EQ(index, 0);

    // A position shape: its distance, outside, and a 3D foot takes its height.
    ZdiPosition3D shape(3, 4, 7);
    ZdiPosition3D foot;
    bool outside = false;
    // The distance is flat: 3 and 4 give 5, and the height 7 only reaches the foot.
    EXPECT_EQ(calc.getDistanceToShape(&p, &foot, &shape, index, outside), 5);
    EXPECT_TRUE(outside);
    EXPECT_EQ(foot.getZ(), 7);

    // A polygon is measured along its boundary.
    ZdiPolygon polygon(line({{0, 5}, {10, 5}, {10, 15}, {0, 5}}));
    // The nearest boundary position is the corner (0, 5), where the closed ring starts and ends.
    EXPECT_EQ(calc.getDistanceToShape(&p, &polygon, index), 5);
}

TEST(DistanceToShape, ArcShapesAndFootHeights)
{
    DRGdmCalculate calc;
    // A half circle of radius 5 about the origin from (5, 0) through (0, 5) to (-5, 0).
    ZdiArc arc(pos(5, 0), pos(0, 5), pos(-5, 0));
    ZdiPosition2D p(0, 8);
    ZdiPosition2D foot;
    int index = -1;
    bool outside = false;
    EXPECT_NEAR(calc.getDistanceToShape(&p, &foot, &arc, index, outside), 3, 1e-9);
    EXPECT_NEAR(foot.getX(), 0, 1e-9);
    EXPECT_NEAR(foot.getY(), 5, 1e-9);
    EXPECT_EQ(index, 0);

    // Beyond the arc's ends the foot keeps P's coordinates.
    ZdiPosition2D below(0, -8);
    ZdiPosition2D foot2;
    // Both ends, (5, 0) and (-5, 0), are equally far from (0, -8), so the distance is hypot(5, 8).
    // The distance refers to an end although the foot does not, so the two must not be combined in
    // this case.
    EXPECT_NEAR(calc.getDistanceToShape(&below, &foot2, &arc, index, outside), std::hypot(5, 8), 1e-9);
    EXPECT_EQ(foot2.getX(), 0);
    EXPECT_EQ(foot2.getY(), -8);

    // Heights: between 3D ends a 3D foot is interpolated, next to a 2D end it gets none,
    // a 2D foot gets nothing.
    std::unique_ptr<ZdiPolyline> l3(line3({{0, 0, 10}, {10, 0, 20}}));
    ZdiPosition2D q(5, 3);
    ZdiPosition3D foot3(0, 0, 1);
    // The foot falls at x = 5, halfway along the segment, so its height is 10 + 0.5 * (20 - 10) =
    // 15.
    calc.getDistanceToShape(&q, &foot3, l3.get(), index, outside);
    EXPECT_NEAR(foot3.getZ(), 15, 1e-12);
    std::unique_ptr<ZdiPolyline> mixed(lineOf({pos3(0, 0, 10), pos(10, 0)}));
    calc.getDistanceToShape(&q, &foot3, mixed.get(), index, outside);
    // -90000 is the value for a missing height. foot3 still held 15 from the call before, so this
    // also shows that an old height is overwritten.
    EXPECT_EQ(foot3.getZ(), -90000);
    // An arc segment between 3D ends, halfway along it.
    std::unique_ptr<ZdiPolyline> arc3(lineOf({pos3(5, 0, 0), arcPos3(-5, 0, 10, -5)}));
    // The negative radius makes the arc run counterclockwise from (5, 0) over (0, 5). The foot of
    // (0, 8) is that top point, half the arc's length along, so its height is half of 0 to 10.
    calc.getDistanceToShape(&p, &foot3, arc3.get(), index, outside);
    EXPECT_NEAR(foot3.getY(), 5, 1e-9);
    EXPECT_NEAR(foot3.getZ(), 5, 1e-9);
}

TEST(DistanceToShape, AgreesWithGeos)
{
    Geos geos;
    // The fixed seed makes the engine produce the same sequence in every run, so a failing round
    // can be repeated.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-50, 50);
    DRGdmCalculate calc;
    for (int round = 0; round < 200; ++round) {
        std::vector<XY> pts;
        auto l = std::make_unique<ZdiPolyline>();
        // Gives 2 to 7 positions. There is never just one, since that would give 1e9 instead of a
        // real distance.
        const int n = 2 + round % 6;
        for (int i = 0; i < n; ++i) {
            // The same coordinates go into both lists, so that GEOS and the calculator measure the
            // same line.
            pts.emplace_back(u(rng), u(rng));
            l->appendPosition(pos(pts.back().first, pts.back().second));
        }
        ZdiPosition2D p(u(rng), u(rng));
        int index = -1;
        const double d = calc.getDistanceToShape(&p, l.get(), index);
        EXPECT_NEAR(d, geos.distance(geos.point(p.getX(), p.getY()).get(), geos.line(pts).get()), 1e-9);
    }
}

TEST(Segments, LineDistancesSidesAndFeet)
{
    DRGdmCalculate calc;
    ZdiPosition2D a(0, 0);
    ZdiPosition2D b(10, 0);
    ZdiPosition2D beyond(13, 4);
    bool outside = false;
    // With the last argument false the segment ends at (10, 0), and the offsets 3 and 4 give 5.
    // With true in the next call the line runs on without end, so only the height 4 counts, yet
    // outside still tells that the foot missed the segment.
    EXPECT_EQ(calc.getDistanceToLine(&beyond, &a, &b, false), 5);
    EXPECT_EQ(calc.getDistanceToLineFlagged(&beyond, &a, &b, outside, true), 4);
    EXPECT_TRUE(outside);
    EXPECT_EQ(calc.getDistanceToLine(nullptr, &a, &b, false), kFar);
    // A segment without length is measured as a single position, with no division by its zero
    // length showing up in the result.
    EXPECT_EQ(calc.getDistanceToLine(&beyond, &a, &a, false), std::hypot(13.0, 4.0));
    // A null position gives 0 here, the same answer as two equal positions, so the result alone
    // cannot tell them apart.
    EXPECT_EQ(calc.getDistance2D(&a, nullptr), 0);

    ZdiPosition2D below(5, -1);
    // Right is meant as seen when going from A to B. Going along positive x, (5, -1) is on the
    // right and (13, 4) on the left; the latter also sets outside, because its foot is past B.
    EXPECT_TRUE(calc.isRightOfSegment(&below, &a, &b, outside));
    EXPECT_FALSE(calc.isRightOfSegment(&beyond, &a, &b, outside));
    EXPECT_TRUE(outside);
    // Equal ends give no direction to judge by, and the answer is then true.
    EXPECT_TRUE(calc.isRightOfSegment(&below, &a, &a, outside)) << "A equal to B";

    double x = 0;
    double y = 0;
    EXPECT_TRUE(calc.getFootPoint(&below, &a, &b, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);
    // The foot would be (13, 0), past B, so the call returns false.
    EXPECT_FALSE(calc.getFootPoint(&beyond, &a, &b, x, y));
}

TEST(Segments, Intersections)
{
    DRGdmCalculate calc;
    bool parallel = true;
    bool collinear = true;
    ZdiPosition2D x(0, 0);
    // Collinear overlapping segments.
    ZdiPosition2D a(0, 0), b(10, 0), c(5, 0), d(15, 0);
    // The two segments share the whole stretch from 5 to 10, so there is no single crossing to
    // return.
    EXPECT_FALSE(calc.getIntersection(&a, &b, &c, &d, &x, parallel, collinear));
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(collinear);
    // Lines that cross outside both segments: false, but the crossing is written.
    ZdiPosition2D e(0, 5), f(1, 6), g(10, 0), h(11, -1);
    // The lines are y = x + 5 and y = 10 - x, which meet at (2.5, 7.5). False alone does not mean
    // that x was left alone; the parallel flag tells this case from the one above.
    EXPECT_FALSE(calc.getIntersection(&e, &f, &g, &h, &x, parallel, collinear));
    EXPECT_FALSE(parallel);
    EXPECT_NEAR(x.getX(), 2.5, 1e-12);
    EXPECT_NEAR(x.getY(), 7.5, 1e-12);
    // A proper crossing, and a segment shorter than 0.0005.
    ZdiPosition2D k(5, -5), m(5, 5), tiny(5.0004, -5);
    EXPECT_TRUE(calc.getIntersection(&a, &b, &k, &m, &x, parallel, collinear));
    EXPECT_EQ(x.getX(), 5);
    EXPECT_FALSE(calc.getIntersection(&a, &b, &k, &tiny, &x, parallel, collinear));
}

TEST(Segments, Bearings)
{
    DRGdmCalculate calc;
    ZdiPosition2D o(0, 0);
    // Bearings start at positive y and grow clockwise within one full turn: (1, 0) gives a quarter
    // turn and (-1, 0) three quarters, not minus one.
    const struct {
        double x, y, bearing;
    } cases[] = {{0, 1, 0}, {1, 0, M_PI / 2}, {0, -1, M_PI}, {-1, 0, 3 * M_PI / 2},
                 {1, 1, M_PI / 4}, {-1, -1, 5 * M_PI / 4}, {-1, 1, 7 * M_PI / 4}, {1, -1, 3 * M_PI / 4}};
    for (const auto& c : cases) {
        ZdiPosition2D to(c.x, c.y);
        EXPECT_NEAR(calc.getBearing(&o, &to), c.bearing, 1e-12) << c.x << "," << c.y;
    }
    // The failure value lies far outside the range of a bearing.
    EXPECT_EQ(calc.getBearing(&o, nullptr), -90000);
}

TEST(SegmentMeasures, LengthsHeightsAndAngles)
{
    DRGdmCalculate calc;
    ZdiPosition2D s(10, 0);
    ZdiPosition2D e(0, 10);
    // The ends are a quarter turn apart on a circle of radius 10, so the small arc is 10 * pi / 2.
    // Radius 0 means a straight segment, and the large arc is the rest of the circle, 20 * pi - 5
    // * pi.
    EXPECT_NEAR(calc.getLength(&s, &e, -10, false), 5 * M_PI, 1e-12);
    EXPECT_NEAR(calc.getLength(&s, &e, 0, false), 10 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(calc.getLength(&s, &e, -10, true), 15 * M_PI, 1e-9) << "the large arc";
    EXPECT_EQ(calc.getLength(&s, nullptr, 0, false), 0);

    ZdiPosition3D a(0, 0, 0), b(10, 0, 5);
    // Ends 10 apart need a radius of at least 5. For 4 the flat length falls back to the chord,
    // while getLength3D answers -9e99.
    EXPECT_EQ(calc.getLength(&a, &b, 4, false), 10) << "a radius too short gives the chord";
    EXPECT_EQ(calc.getLength3D(&a, &b, 4, false), -9e99);
    ZdiPosition3D c(3, 4, 12);
    EXPECT_EQ(calc.getLength3D(&a, &c, 0, false), 13);
    // s has no height, which gives -1 rather than a flat length.
    EXPECT_EQ(calc.getLength3D(&a, &s, 0, false), -1);
    EXPECT_EQ(calc.getDistance3D(&a, &c), 13);
    EXPECT_EQ(calc.getDistance3D(&a, &s), -1);

    ZdiPosition3D low(0, 0, 10), high(10, 0, 20);
    ZdiPosition2D mid(5, 0), off(5, 7);
    double h = -1;
    EXPECT_TRUE(calc.interpolateHeight(&low, &high, &mid, h, nullptr));
    EXPECT_EQ(h, 15);
    // The position is 7 off the line, but only its foot at x = 5 decides the height.
    EXPECT_TRUE(calc.interpolateHeight(&low, &high, &off, h, nullptr));
    EXPECT_EQ(h, 15);
    ZdiPosition3D none(10, 0, -90000);
    ZdiConflictSet conflicts;
    // 42 shows that a failed interpolation leaves the caller's height as it was.
    h = 42;
    EXPECT_FALSE(calc.interpolateHeight(&low, &none, &mid, h, &conflicts));
    EXPECT_EQ(h, 42);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    // The text is held in Latin-1, one byte for the special letter. The hex escape ends by itself
    // at the y, which is not a hex digit.
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Interpolering av h\xF8yde er ikke mulig.");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    EXPECT_FALSE(calc.interpolateHeight(&low, &high, nullptr, h, &conflicts));

    ZdiPosition2D p1(0, 0), p2(1, 0), p3(2, 0), p4(1, 1);
    EXPECT_EQ(calc.getDeflectionAngle(&p1, &p2, &p3), 0);
    // Going along positive x and then up is a left turn, which counts as negative. Null gives 0
    // below, the same as straight on.
    EXPECT_NEAR(calc.getDeflectionAngle(&p1, &p2, &p4), -M_PI / 2, 1e-12);
    EXPECT_EQ(calc.getDeflectionAngle(&p1, nullptr, &p4), 0);
}

TEST(SegmentMeasures, OctagonHasTheAreaAsked)
{
    DRGdmCalculate calc;
    Geos geos;
    for (double area : {1.0, 50.0, 12345.0}) {
        ZdiPolyline octagon;
        ASSERT_TRUE(calc.makeOctagon(area, 100, 200, &octagon));
        // Eight corners, with the first one repeated to close the ring.
        ASSERT_EQ(octagon.numPositions(), 9);
        std::vector<XY> ring;
        for (int i = 0; i < 9; ++i)
            ring.emplace_back(octagon.getPosition(i)->getX(), octagon.getPosition(i)->getY());
        // The tolerance grows with the area, since rounding errors do too.
        EXPECT_NEAR(geos.area(geos.polygon(ring).get()), area, area * 1e-12);
        double half = 0, r = 0, side = 0;
        ASSERT_TRUE(calc.getOctagonSize(area, half, r, side));
        EXPECT_NEAR(side, std::hypot(ring[1].first - ring[0].first, ring[1].second - ring[0].second), 1e-9);
    }
    ZdiPolyline empty;
    // An area of zero is refused before anything is appended.
    EXPECT_FALSE(calc.makeOctagon(0, 0, 0, &empty));
    EXPECT_EQ(empty.numPositions(), 0);
}

TEST(SingleArcs, OnArcCentreRadiusAndSnapping)
{
    DRGdmCalculate calc;
    // The clockwise half circle over (-5, 0) to (5, 0) through (0, 5): radius +5.
    ZdiPosition2D s(-5, 0), e(5, 0);
    ZdiPosition2D top(0, 5.01), endNear(5.001, -0.5);
    EXPECT_TRUE(calc.isPointOnArc(&s, &e, 5, false, &top, 0.02));
    EXPECT_FALSE(calc.isPointOnArc(&s, &e, 5, false, &top, 0.005));
    // Even a tolerance of 1000 does not help: (5.001, -0.5) lies past the end of the arc, and an
    // end does not count as on it.
    EXPECT_FALSE(calc.isPointOnArc(&s, &e, 5, false, &endNear, 1000)) << "nearest point is an end";

    ZdiPosition2D centre;
    EXPECT_TRUE(calc.getCenter(&s, &e, 5, false, &centre));
    EXPECT_NEAR(centre.getX(), 0, 1e-12);
    // The chord is a full diameter, so the centre's offset from it is sqrt(25 - 25). Near zero a
    // root magnifies rounding: an error of 1e-14 under it becomes 1e-7, which 1e-12 would not
    // allow.
    EXPECT_NEAR(centre.getY(), 0, 1e-6);
    EXPECT_FALSE(calc.getCenter(&s, &e, 2, false, &centre)) << "radius too short";

    double radius = 0;
    bool large = true;
    ZdiPosition2D a(0, 0), m(1, 1), b(2, 0), c(1, 0);
    EXPECT_TRUE(calc.getRadiusAndMajor(&a, &m, &b, radius, large));
    EXPECT_NEAR(radius, 1, 1e-12) << "over the top from left to right turns clockwise";
    EXPECT_FALSE(large);
    // The same three positions in reverse order turn counterclockwise, so only the sign of the
    // radius changes.
    EXPECT_TRUE(calc.getRadiusAndMajor(&b, &m, &a, radius, large));
    EXPECT_NEAR(radius, -1, 1e-12);
    EXPECT_FALSE(calc.getRadiusAndMajor(&a, &c, &b, radius, large)) << "collinear";

    ZdiPosition3D s3(-5, 0, 0), e3(5, 0, 10), snap(0, 7, 99);
    // The position moves straight down from (0, 7) to the arc's top. Its own height 99 is replaced
    // by the one interpolated halfway between 0 and 10.
    EXPECT_TRUE(calc.snapPosition(&snap, &s3, &e3, 5, false));
    EXPECT_NEAR(snap.getY(), 5, 1e-9);
    EXPECT_NEAR(snap.getZ(), 5, 1e-9);
    ZdiPosition3D outsideArc(0, -7, 99);
    EXPECT_FALSE(calc.snapPosition(&outsideArc, &s3, &e3, 5, false));
    EXPECT_EQ(outsideArc.getY(), -7);
}

TEST(SingleArcs, SnapToShape)
{
    DRGdmCalculate calc;
    // Segment 0 is straight, segment 1 is the half circle over (0, 5), and segment 2 is straight
    // again. The second argument of snapToShape picks one of them, and only that segment is tried.
    std::unique_ptr<ZdiPolyline> l(lineOf({pos(-10, 0), pos(-5, 0), arcPos(5, 0, 5), pos(10, 0)}));
    double x = 0, y = 0;
    EXPECT_EQ(calc.snapToShape(l.get(), 0, -7, 3, x, y), 0);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(calc.snapToShape(l.get(), 3, 10, 3, x, y), -1) << "no segment after the last position";
    // x = -12 lies before the segment's start at -10, so there is no foot on it.
    EXPECT_EQ(calc.snapToShape(l.get(), 0, -12, 3, x, y), -1);
    EXPECT_EQ(calc.snapToShape(l.get(), 1, 0, 9, x, y), 0);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    // Missing an arc gives -2 where missing a straight segment gives -1, and x and y then hold the
    // position asked about.
    EXPECT_EQ(calc.snapToShape(l.get(), 1, 0, -9, x, y), -2);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -9);
    ZdiArc arc(pos(-5, 0), pos(0, 5), pos(5, 0));
    EXPECT_EQ(calc.snapToShape(&arc, 0, 3, 9, x, y), 0);
    // Only the distance from the origin is checked, which shows that the result lies on the
    // circle.
    EXPECT_NEAR(std::hypot(x, y), 5, 1e-9);
    EXPECT_EQ(calc.snapToShape(nullptr, 0, 3, 9, x, y), -1);
}
