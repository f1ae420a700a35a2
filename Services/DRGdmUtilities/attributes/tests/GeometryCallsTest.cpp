// The geometry measures that attribute access relies on, with arcs carried on positions.
#include <gtest/gtest.h>

#include <cmath>

#include "DRGdmGeometryCalls.h"
#include "TestModel.h"

namespace g = drgdm::geometry;

namespace {

// An arc is carried by the position where it ends and runs there from the position before it. BUE
// holds the radius, and STORBUE is 1 for a large arc and 0 otherwise.
ZdiPosition2DWAttributes* arcEnd(double x, double y, double radius, bool large = false)
{
    auto* position = new ZdiPosition2DWAttributes(x, y, nullptr);
    position->addAttribute(t::record("BUE", {t::real("RADIUS", radius), t::integer("STORBUE", large ? 1 : 0)}));
    return position;
}

} // namespace

TEST(GeometryCalls, LengthsWithArcs)
{
    auto* line = t::polyline({{0, 0}});
    // The chord from (0, 0) to (10, 10) is 10 times the square root of 2, which for radius 10
    // spans a right angle. The length is then 10 * pi / 2, about 15.7, against 14.1 for the
    // straight line.
    line->appendPosition(arcEnd(10, 10, 10));
    auto quarter = t::feature({}, {t::curve(line)});
    EXPECT_NEAR(g::getLength(quarter.get()), 5 * M_PI, 1e-9);
    EXPECT_EQ(g::numArcs(quarter.get()), 1);

    // 5 for the 3-4-5 triangle plus 6 straight up makes 11.
    auto straight = t::feature({}, {t::curve(t::polyline({{0, 0}, {3, 4}, {3, 10}}))});
    EXPECT_DOUBLE_EQ(g::getLength(straight.get()), 11);
    // Here the arc is a curve shape of its own, through (0, 1), with no BUE on its positions. Half
    // a unit circle has length pi, and it must count as an arc too.
    auto arcShape = t::feature({}, {t::curve(new ZdiArc(new ZdiPosition2D(-1, 0), new ZdiPosition2D(0, 1),
                                                        new ZdiPosition2D(1, 0)))});
    EXPECT_NEAR(g::getLength(arcShape.get()), M_PI, 1e-9);
    EXPECT_EQ(g::numArcs(arcShape.get()), 1);
}

TEST(GeometryCalls, AreasOfRings)
{
    // A half circle over a chord of 2: the radius is nudged off exactly half the chord.
    auto* line = t::polyline({{-1, 0}});
    line->appendPosition(arcEnd(1, 0, 1));
    // The straight way back along the chord closes the ring. Half a unit circle is pi / 2; the
    // nudged radius is why the tolerance is as wide as 1e-3.
    line->appendPosition(new ZdiPosition2D(-1, 0));
    auto half = t::feature({}, {t::curve(line)});
    EXPECT_NEAR(g::getArea(half.get()), M_PI / 2, 1e-3);

    auto* exterior = new ZdiBoundary();
    exterior->appendCurve(new ZdiCurveDirection(false, t::curve(t::polyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}))));
    auto* interior = new ZdiBoundary();
    interior->appendCurve(new ZdiCurveDirection(true, t::curve(t::polyline({{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}))));
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, exterior);
    surface->addInterior(interior);
    auto feature = t::feature({}, {surface});
    // The exterior is 10 by 10 and the hole 2 by 2, so 100 - 4 = 96.
    EXPECT_DOUBLE_EQ(g::getArea(feature.get()), 96);
    EXPECT_EQ(g::numInteriors(feature.get()), 1);
    EXPECT_EQ(g::rings(surface).size(), 2u);
    EXPECT_TRUE(g::isSurface(feature.get()));
    EXPECT_TRUE(g::isPolygon(surface));
}

TEST(GeometryCalls, PositionsByNumberAndNearest)
{
    auto feature = t::feature({}, {t::curve(t::polyline3D({{1, 2, 3}, {4, 5, 6}, {7, 8, -90000}}))});
    double north = 0;
    double east = 0;
    double height = 0;
    // -1 asks for the last position. North is y and east is x, so (7, 8) comes back as 8 and 7.
    ASSERT_TRUE(g::getCoordinates(-1, feature.get(), north, east, height));
    EXPECT_DOUBLE_EQ(north, 8);
    EXPECT_DOUBLE_EQ(east, 7);
    // The positions are numbered 0 to 2, so 3 is one too many.
    EXPECT_FALSE(g::getCoordinates(3, feature.get(), north, east, height));
    const g::Heights heights = g::getHeight(feature.get());
    EXPECT_TRUE(heights.has);
    EXPECT_DOUBLE_EQ(heights.largest, 6);
    // The last position's -90000 does not count as a height; otherwise it would be the smallest.
    EXPECT_DOUBLE_EQ(heights.smallest, 3);
    ZdiPosition2D target(4.1, 5);
    double distance = 0;
    EXPECT_EQ(g::getClosestPosition(feature.get(), &target, distance)->getX(), 4);
    EXPECT_NEAR(distance, 0.1, 1e-12);
    ZdiPosition2D north0(0, 0);
    ZdiPosition2D east1(1, 0);
    // Bearings are measured from the y axis towards x, so a step along x gives pi / 2.
    EXPECT_NEAR(g::getBearing(&north0, &east1), M_PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(g::getBearing(&north0, nullptr), -90000);
}

TEST(GeometryCalls, PiecesOfPolylines)
{
    std::unique_ptr<ZdiPolyline> line(t::polyline3D({{0, 0, 10}, {0, 100, 20}}));
    ZdiPolyline piece;
    // 25 and 50 are both distances from the start of the line: the piece ends at y = 50, not at
    // 75. Heights are interpolated, so a quarter of the way from 10 to 20 gives 12.5.
    ASSERT_TRUE(g::generateNewline(line.get(), 25, 50, &piece));
    ASSERT_EQ(piece.numPositions(), 2);
    EXPECT_DOUBLE_EQ(static_cast<ZdiPosition3D*>(piece.getPosition(0))->getZ(), 12.5);
    EXPECT_DOUBLE_EQ(piece.getPosition(1)->getY(), 50);
    ZdiPolyline start;
    // The two ends lie too close together to be kept apart, so one position is left, and the call
    // still succeeds.
    ASSERT_TRUE(g::generateNewline(line.get(), 0, 0.0005, &start));
    EXPECT_EQ(start.numPositions(), 1);

    std::unique_ptr<ZdiPolyline> text(t::polyline({{0, 0}, {0, 10}, {0, 20}}));
    ZdiPosition2D before(0.5, 7);
    // Measured along the line from the numbered position: y = 7 lies 3 before position 1 at y =
    // 10. The offset of 0.5 to the side does not count.
    EXPECT_DOUBLE_EQ(g::computeDistanceAlongLine(text.get(), &before, 1, nullptr), -3);
    ZdiPosition2D beyond(0.5, 17);
    EXPECT_DOUBLE_EQ(g::computeDistanceAlongLine(text.get(), &beyond, -1, nullptr), -3);
    ZdiConflictSet conflicts;
    // Position 3 does not exist. The answer is 0, which is also a possible distance, so the
    // conflict is what tells the two apart.
    EXPECT_DOUBLE_EQ(g::computeDistanceAlongLine(text.get(), &beyond, 3, &conflicts), 0);
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Punktindeks er for stor."});
}
