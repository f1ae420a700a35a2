// The geometry measures that attribute access relies on, with arcs carried on positions.
#include <gtest/gtest.h>

#include <cmath>

#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmVector.h"
#include "TestModel.h"

namespace {

// Puts the arc on the position that ends it, as a BUE struct with its radius and a STORBUE of 1 or
// 0. The position before it in the line is where the arc starts, so an arc end cannot come first.
ZdiPosition2DWAttributes* arcEnd(double x, double y, double radius, bool large = false)
{
    auto* position = new ZdiPosition2DWAttributes(x, y, nullptr);
    position->addAttribute(t::record("BUE", {t::real("RADIUS", radius), t::integer("STORBUE", large ? 1 : 0)}));
    return position;
}

} // namespace

TEST(GeometryMeasures, LengthsWithArcs)
{
    auto* line = t::polyline({{0, 0}});
    // Radius 10 over a chord of about 14.14 is a quarter of a circle. Taken as a straight line it
    // would measure 14.14 and not 5 * pi, about 15.71.
    line->appendPosition(arcEnd(10, 10, 10));
    auto quarter = t::feature({}, {t::curve(line)});
    EXPECT_NEAR(DRGDM::getLength(quarter.get()), 5 * M_PI, 1e-9);
    EXPECT_EQ(DRGDM::numArcs(quarter.get()), 1);

    auto straight = t::feature({}, {t::curve(t::polyline({{0, 0}, {3, 4}, {3, 10}}))});
    // Two straight pieces, 5 and 6 long.
    EXPECT_DOUBLE_EQ(DRGDM::getLength(straight.get()), 11);
    auto arcShape = t::feature({}, {t::curve(new ZdiArc(new ZdiPosition2D(-1, 0), new ZdiPosition2D(0, 1),
                                                        new ZdiPosition2D(1, 0)))});
    // The middle position (0, 1) lies on the curve and is not its centre: half a circle of radius
    // 1 is pi long.
    EXPECT_NEAR(DRGDM::getLength(arcShape.get()), M_PI, 1e-9);
    EXPECT_EQ(DRGDM::numArcs(arcShape.get()), 1);
}

TEST(GeometryMeasures, AreasOfRings)
{
    // A half circle over a chord of 2: the radius is nudged off exactly half the chord.
    auto* line = t::polyline({{-1, 0}});
    line->appendPosition(arcEnd(1, 0, 1));
    // Repeats the first position, so that the ring is closed by a straight piece along the chord.
    line->appendPosition(new ZdiPosition2D(-1, 0));
    auto half = t::feature({}, {t::curve(line)});
    EXPECT_NEAR(DRGDM::getArea(half.get()), M_PI / 2, 1e-3);

    auto* exterior = new ZdiBoundary();
    exterior->appendCurve(new ZdiCurveDirection(false, t::curve(t::polyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}))));
    auto* interior = new ZdiBoundary();
    interior->appendCurve(new ZdiCurveDirection(true, t::curve(t::polyline({{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}))));
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, exterior);
    surface->addInterior(interior);
    auto feature = t::feature({}, {surface});
    // The hole of 2 by 2 is taken from the square of 10 by 10: 100 - 4 = 96.
    EXPECT_DOUBLE_EQ(DRGDM::getArea(feature.get()), 96);
    EXPECT_EQ(DRGdmIterateSpatial::numInteriors(feature.get()), 1);
    // Rings are numbered from 0 with the exterior first, so 1 is the hole, whose closing position
    // is counted as its fifth. There is no ring 2, and that gives 0 positions.
    EXPECT_EQ(DRGDM::numPositions(surface, 1), 5);
    EXPECT_EQ(DRGDM::numPositions(surface, 2), 0);
    EXPECT_TRUE(DRGdmIterateSpatial::isSurface(feature.get()));
    EXPECT_TRUE(DRGDM::isPolygon(surface));
}

TEST(GeometryMeasures, PositionsByNumberAndNearest)
{
    auto feature = t::feature({}, {t::curve(t::polyline3D({{1, 2, 3}, {4, 5, 6}, {7, 8, -90000}}))});
    double north = 0;
    double east = 0;
    double height = 0;
    // Counts -1 as the last position and hands out y as north and x as east, hence 8 and 7. The
    // result must be checked first, as for the missing position 3 below.
    ASSERT_TRUE(DRGDM::getCoordinates(-1, feature.get(), north, east, height));
    EXPECT_DOUBLE_EQ(north, 8);
    EXPECT_DOUBLE_EQ(east, 7);
    EXPECT_FALSE(DRGDM::getCoordinates(3, feature.get(), north, east, height));
    // The pair holds the largest height first and the smallest second. The -90000 of the last
    // position is passed over, which leaves 6 and 3.
    const auto [hasHeights, heights] = DRGdmIterateSpatial::getHeight(feature.get());
    EXPECT_TRUE(hasHeights);
    EXPECT_DOUBLE_EQ(heights.first, 6);
    EXPECT_DOUBLE_EQ(heights.second, 3);
    ZdiPosition2D target(4.1, 5);
    double distance = 0;
    // (4, 5) is the position nearest to (4.1, 5); the distance comes back through the last
    // argument.
    EXPECT_EQ(DRGdmIterateSpatial::getClosestPosition(feature.get(), &target, distance)->getX(), 4);
    EXPECT_NEAR(distance, 0.1, 1e-12);
    ZdiPosition2D north0(0, 0);
    ZdiPosition2D east1(1, 0);
    // Zero points along y, and a step along x is a quarter turn from it. Without a second position
    // the answer is -90000, which cannot be mistaken for an angle.
    EXPECT_NEAR(DRGdmCalculate().getBearing(&north0, &east1), M_PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(DRGdmCalculate().getBearing(&north0, nullptr), -90000);
}

TEST(GeometryMeasures, PiecesOfPolylines)
{
    // The line belongs to no feature, so the test has to free it itself.
    std::unique_ptr<ZdiPolyline> line(t::polyline3D({{0, 0, 10}, {0, 100, 20}}));
    ZdiPolyline piece;
    // Cuts out the part between 25 and 50 from the start. The new first position gets its height
    // by interpolation: 10 + 25 / 100 * 10 = 12.5.
    ASSERT_TRUE(DRGdmCalculate().generateNewline(line.get(), 25, 50, &piece));
    ASSERT_EQ(piece.numPositions(), 2);
    EXPECT_DOUBLE_EQ(static_cast<ZdiPosition3D*>(piece.getPosition(0))->getZ(), 12.5);
    EXPECT_DOUBLE_EQ(piece.getPosition(1)->getY(), 50);
    ZdiPolyline start;
    // A piece of half a thousandth is too short for two positions; it shrinks to one and still
    // counts as made.
    ASSERT_TRUE(DRGdmCalculate().generateNewline(line.get(), 0, 0.0005, &start));
    EXPECT_EQ(start.numPositions(), 1);

    std::unique_ptr<ZdiPolyline> text(t::polyline({{0, 0}, {0, 10}, {0, 20}}));
    ZdiPosition2D before(0.5, 7);
    // The sign tells the side: 7 lies before position 1 at 10, so 7 - 10 = -3. With -1 the last
    // position, at 20, is the reference and 17 - 20 gives the same.
    EXPECT_DOUBLE_EQ(DRGdmCalculate().computeDistanceAlongLine(text.get(), &before, 1, nullptr), -3);
    ZdiPosition2D beyond(0.5, 17);
    EXPECT_DOUBLE_EQ(DRGdmCalculate().computeDistanceAlongLine(text.get(), &beyond, -1, nullptr), -3);
    ZdiConflictSet conflicts;
    // A number past the last position gives 0 together with a conflict. The calls above pass no
    // conflict set, which is accepted.
    EXPECT_DOUBLE_EQ(DRGdmCalculate().computeDistanceAlongLine(text.get(), &beyond, 3, &conflicts), 0);
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Punktindeks er for stor."});
}

TEST(GeometryMeasures, GapsAndSurfaceCoordinates)
{
    // An open curve: its own gap counts for its computed attributes, yet the exported
    // plane gap takes every curve segment as closed.
    std::unique_ptr<ZdiCurveSegment> open(t::curve(t::polyline3D({{0, 0, 1}, {3, 4, 1.5}})));
    // The ends differ by 3 and 4 in the plane and by 0.5 in height, so the plane gap is 5.
    EXPECT_DOUBLE_EQ(drgdm::calc::getGap(open.get()).xy, 5);
    EXPECT_DOUBLE_EQ(drgdm::calc::getGap(open.get()).z, 0.5);
    // Only the plane gap is taken as closed. The height gap of the same curve is still reported in
    // full.
    EXPECT_EQ(DRGDM::getGapXY(open.get()), 0);
    EXPECT_DOUBLE_EQ(DRGDM::getGapZ(open.get()), 0.5);

    // Two curves of a boundary meeting 0.2 apart in height at one junction.
    auto* boundary = new ZdiBoundary();
    // The curves meet at (10, 0) with heights 1 and 1.2, and again at (0, 0), where both have 1.
    // The plane gap is 0, as both junctions coincide there.
    boundary->appendCurve(new ZdiCurveDirection(false, t::curve(t::polyline3D({{0, 0, 1}, {10, 0, 1}}))));
    boundary->appendCurve(new ZdiCurveDirection(false, t::curve(t::polyline3D({{10, 0, 1.2}, {0, 0, 1}}))));
    auto surfaceWithPoint = t::feature({}, {boundary, t::point(new ZdiPosition2D(5, 7))});
    EXPECT_DOUBLE_EQ(DRGDM::getGapZ(boundary), 0.2);
    EXPECT_EQ(DRGDM::getGapXY(boundary), 0);
    // A surface answers with its reference point, for any index.
    double north = 0;
    double east = 0;
    double height = 0;
    // The feature has no position 3 to offer from its point; the point (5, 7) is given all the
    // same, with y as north. It has no height of its own, so height is set to -90000.
    ASSERT_TRUE(DRGDM::getCoordinates(3, surfaceWithPoint.get(), north, east, height));
    EXPECT_DOUBLE_EQ(north, 7);
    EXPECT_DOUBLE_EQ(east, 5);
    EXPECT_DOUBLE_EQ(height, -90000);
    // A boundary has no "last" position by -1.
    EXPECT_FALSE(DRGDM::getCoordinates(-1, boundary, north, east, height));
    // Numbering runs on from curve to curve and counts the shared junction twice: 0 and 1 lie on
    // the first curve, and 2 is the start of the second, with height 1.2.
    ASSERT_TRUE(DRGDM::getCoordinates(2, boundary, north, east, height));
    EXPECT_DOUBLE_EQ(height, 1.2);
    // The point is the feature's second geometry, and the very object is returned, not a copy.
    EXPECT_EQ(DRGDM::getSinglePoint(surfaceWithPoint.get()), surfaceWithPoint->getSpatial(1));
}
