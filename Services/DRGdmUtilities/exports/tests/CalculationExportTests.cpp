// The exported calculation entries and height setting, through the shared library alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "DRGdmCalculationExports.h"
#include "DRGdmShapeExports.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiShape.h"

namespace {

using calctest::curve;
using calctest::line;
using calctest::line3;
using calctest::pos;
using calctest::pos3;

TEST(CalculationExports, SegmentLengths)
{
    calctest::Geos geos;
    std::unique_ptr<ZdiPosition> a(pos(0, 0)), b(pos(3, 4)), a3(pos3(0, 0, 1)), b3(pos3(3, 4, 13)), c(pos(10, 0));
    auto reference = geos.line({{0, 0}, {3, 4}});
    // A radius of 0 means a straight segment, here the 3-4-5 triangle with length 5, compared with
    // what GEOS computes for the same line.
    EXPECT_NEAR(DRGDM::getLength(a.get(), b.get(), 0.0, false), geos.length(reference.get()), 1e-12);
    // A sixth of the circle of radius 10 between two positions 10 apart.
    EXPECT_NEAR(DRGDM::getLength(a.get(), c.get(), 10.0, false), 10.0 * std::numbers::pi / 3.0, 1e-9);
    // The differences are 3, 4 and 12, which gives the square root of 169, 13.
    EXPECT_NEAR(DRGDM::getLength3D(a3.get(), b3.get(), 0.0, false), 13.0, 1e-12);
    // The failures differ: -1 from the 3D length when a position has no height, 0 from the plane
    // length for null.
    EXPECT_EQ(DRGDM::getLength3D(a.get(), b3.get(), 0.0, false), -1.0);
    EXPECT_EQ(DRGDM::getLength(nullptr, b.get(), 0.0, false), 0.0);
}

TEST(CalculationExports, DistanceAlongLineAndSubLines)
{
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {10, 0}, {10, 10}}));
    std::unique_ptr<ZdiPosition> p(pos(10.5, 4));
    ZdiConflictSet conflicts;
    // The point (10.5, 4) is nearest to the line at (10, 4): 10 for the first segment and 4 up the
    // second make 14. The 4.0 expected below is the part on the second segment alone.
    EXPECT_NEAR(DRGDM::computeDistanceAlongLine(l.get(), p.get(), 0, &conflicts), 14.0, 1e-9);
    EXPECT_NEAR(DRGDM::computeTSKYV(l.get(), p.get(), &conflicts), 4.0, 1e-9);
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // The last position has index 2. The 0.0 returned for index 3 could also be a real distance,
    // so only the report shows the failure.
    EXPECT_EQ(DRGDM::computeDistanceAlongLine(l.get(), p.get(), 3, &conflicts), 0.0);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Punktindeks er for stor.");
    EXPECT_EQ(DRGDM::computeDistanceAlongLine(nullptr, p.get(), 0, &conflicts), 0.0);

    ZdiPolyline whole;
    // The limits are fractions of the length, 0 to 1 for the whole line. generateNewline below
    // takes distances instead: 5 to 15 on this line of length 20 runs from (5, 0) over the corner
    // (10, 0) to (10, 5).
    ASSERT_TRUE(DRGDM::getSubsetOfPolyline(l.get(), 0.0, 1.0, &whole));
    EXPECT_EQ(whole.numPositions(), 3);
    ZdiPolyline piece;
    ASSERT_TRUE(DRGDM::generateNewline(l.get(), 5.0, 15.0, &piece));
    ASSERT_GE(piece.numPositions(), 3);
    EXPECT_NEAR(piece.getPosition(0)->getX(), 5.0, 1e-9);
    EXPECT_NEAR(piece.getEndPosition()->getY(), 5.0, 1e-9);
}

TEST(CalculationExports, InterpolatedHeights)
{
    std::unique_ptr<ZdiPosition> a(pos3(0, 0, 10)), b(pos3(4, 0, 20)), at(pos(1, 0)), flat(pos(4, 0));
    double h = 0;
    ASSERT_TRUE(DRGDM::interpolateHeight(a.get(), b.get(), at.get(), h, nullptr));
    // The point lies a quarter of the way from 10 to 20, so 10 + 0.25 * 10 = 12.5.
    EXPECT_NEAR(h, 12.5, 1e-12);
    ZdiConflictSet conflicts;
    // Both ends need a height; one end without it fails with a report and is not taken as height
    // 0.
    EXPECT_FALSE(DRGDM::interpolateHeight(a.get(), flat.get(), at.get(), h, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_FALSE(DRGDM::interpolateHeight(nullptr, b.get(), at.get(), h, nullptr));
}

TEST(CalculationExports, RectangleCornersOnce)
{
    // Two of the four corners are null. The first call fills them in, and the second returns false
    // because they are already there.
    ZdiRectangle r(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(4, 3), nullptr);
    EXPECT_TRUE(DRGDM::rectangleSetUpperLeftLowerRight(&r));
    EXPECT_FALSE(DRGDM::rectangleSetUpperLeftLowerRight(&r));
    EXPECT_FALSE(DRGDM::rectangleSetUpperLeftLowerRight(nullptr));
}

TEST(CalculationExports, HeightsOfASpatialAndBack)
{
    auto f = calctest::feature({curve(line({{0, 0}, {1, 0}}))});
    auto* segment = dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0));
    auto* polyline = dynamic_cast<ZdiPolyline*>(segment->getShape());
    double h = 12.0;
    std::vector<double> old;
    DRGDM::setHeight(segment, h, -1, 0, &old, nullptr);
    // One entry per position with the height it had before; -90000.0 stands for no height.
    EXPECT_EQ(old, (std::vector<double>{-90000.0, -90000.0}));
    EXPECT_EQ(DRGDM::getMaxHeight(f.get()), 12.0);
    EXPECT_EQ(DRGDM::getMinHeight(f.get()), 12.0);
    // The returned list undoes the change.
    double none = -90000.0;
    // Writing -90000.0 takes the height away, and the positions become the 2D class again instead
    // of keeping that number as a height.
    DRGDM::setHeight(segment, none, -1, 0, &old, nullptr);
    EXPECT_FALSE(DRGDM::hasHeight(f.get()));
    EXPECT_EQ(polyline->getPosition(1)->type_code(), ZdiPosition2D::classCode);

    // Rings of a complex surface: one ring, every ring, a ring it does not have.
    auto s = std::make_unique<ZdiComplexSurface>(nullptr, nullptr,
                                                 calctest::boundary({{curve(calctest::square(0, 0, 10)), false}}));
    s->addInterior(calctest::boundary({{curve(calctest::square(2, 2, 2)), false}}));
    s->addInterior(calctest::boundary({{curve(calctest::square(6, 6, 1)), false}}));
    double five = 5.0;
    // The surface has one exterior and two interior rings, numbered 0 to 2, so ring 3 does not
    // exist and nothing is changed.
    DRGDM::setHeight(s.get(), five, -1, 3, nullptr, nullptr);
    EXPECT_FALSE(DRGDM::hasHeight(s.get()));
    DRGDM::setHeight(s.get(), five, -1, 2, nullptr, nullptr);
    EXPECT_TRUE(DRGDM::getHeight(DRGDM::getPosition(static_cast<ZdiSpatialPropertyObject*>(s.get()), 2, 0)).first);
    EXPECT_FALSE(DRGDM::getHeight(DRGDM::getPosition(static_cast<ZdiSpatialPropertyObject*>(s.get()), 1, 0)).first);
    double six = 6.0;
    // With -1 for both position and ring the height goes everywhere, also over the 5.0 already set
    // on ring 2; a minimum of 6.0 shows that it was replaced.
    DRGDM::setHeight(s.get(), six, -1, -1, nullptr, nullptr);
    EXPECT_EQ(DRGDM::getMinHeight(s.get()), 6.0);
    EXPECT_EQ(DRGDM::getMaxHeight(s.get()), 6.0);

    // A shape's own positions, one of them.
    std::unique_ptr<ZdiPolyline> l(line3({{0, 0, 1}, {1, 0, 2}}));
    // Only position 1 loses its height, so one line can hold 3D and 2D positions side by side.
    DRGDM::setHeight(l.get(), -90000.0, 1, nullptr, nullptr);
    EXPECT_EQ(l->getPosition(0)->type_code(), ZdiPosition3D::classCode);
    EXPECT_EQ(l->getPosition(1)->type_code(), ZdiPosition2D::classCode);
}

TEST(CalculationExports, HeightOfAPointAndACurve)
{
    auto f = calctest::feature({calctest::point(1, 2)});
    // This form takes the height first and has no index.
    DRGDM::setHeight(100.5, f.get(), nullptr);
    auto* point = dynamic_cast<ZdiSinglePoint*>(f->getSpatial(0));
    EXPECT_EQ(DRGDM::getHeight(point->getPosition()), std::make_pair(true, 100.5));
    DRGDM::setHeight(-90000.0, f.get(), nullptr);
    EXPECT_EQ(point->getPosition()->type_code(), ZdiPosition2D::classCode);

    std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {1, 0}, {2, 0}})));
    DRGDM::setHeight(3.0, c.get(), nullptr);
    EXPECT_EQ(DRGDM::numPositions(static_cast<ZdiGeoObject*>(c.get())), 3);
    EXPECT_EQ(DRGDM::getMinHeight(c.get()), 3.0);
    // Null is accepted without effect.
    DRGDM::setHeight(3.0, nullptr, nullptr);
}

TEST(CalculationExports, HeightAttributeFromTheFirstPosition)
{
    auto f = calctest::feature({curve(line3({{0, 0, 7.25}, {1, 0, 8}}))});
    ZdiRealAttribute* height = DRGDM::addHeightAsAttribute(f.get(), nullptr);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->getValue(), 7.25);
    EXPECT_EQ(f->numAttributes(), 1);
    // A second call returns the attribute made by the first, so repeated calls do not add
    // duplicates.
    EXPECT_EQ(DRGDM::addHeightAsAttribute(f.get(), nullptr), height);
    EXPECT_EQ(DRGDM::addHeightAsAttribute(nullptr, nullptr), nullptr);
}

} // namespace
