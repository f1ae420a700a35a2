// The exported shape read-out, through the shared library alone: small objects with
// closed-form answers, GEOS for areas, and null and out-of-range arguments giving the
// neutral results.
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmShapeExports.h"
#include "DRGdmVector.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"

namespace {

using calctest::boundary;
using calctest::curve;
using calctest::feature;
using calctest::line;
using calctest::line3;
using calctest::point;
using calctest::pos;
using calctest::pos3;
using calctest::square;

// A 10 x 10 square (counter-clockwise) with a 2 x 2 hole and a 1 x 1 hole.
std::unique_ptr<ZdiComplexSurface> squareWithHoles()
{
    auto s = std::make_unique<ZdiComplexSurface>(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}}));
    s->addInterior(boundary({{curve(square(2, 2, 2)), false}}));
    // This hole is given with the direction flag set, so it runs against its curve, unlike the
    // other two rings.
    s->addInterior(boundary({{curve(square(6, 6, 1)), true}}));
    return s;
}

TEST(ShapeExports, NullAndOutOfRangeGiveNeutralResults)
{
    // The value 7 shows whether a refused call leaves its output arguments alone.
    double n = 7, e = 7, h = 7;
    EXPECT_EQ(DRGDM::numInteriors(nullptr), 0);
    EXPECT_FALSE(DRGDM::hasHeight(nullptr));
    // With no object the maximum lies below the minimum, so the two cannot pass for a real range
    // of heights.
    EXPECT_EQ(DRGDM::getMaxHeight(nullptr), -1000000.0);
    EXPECT_EQ(DRGDM::getMinHeight(nullptr), 1000000.0);
    EXPECT_EQ(DRGDM::numPositions(static_cast<ZdiGeoObject*>(nullptr)), 0);
    // Neutral is not always zero: a null object counts as one line here, and a null shape further
    // down as clockwise.
    EXPECT_EQ(DRGDM::numLines(nullptr), 1);
    EXPECT_EQ(DRGDM::getPosition(static_cast<ZdiSpatialPropertyObject*>(nullptr), 0, 0), nullptr);
    EXPECT_FALSE(DRGDM::getStartPositionCoordinates(nullptr, n, e, h));
    EXPECT_EQ(n, 7.0);
    // -90000 stands for a height that is not defined, and the flag beside it is false.
    EXPECT_EQ(DRGDM::getHeight(static_cast<ZdiPosition*>(nullptr)), std::make_pair(false, -90000.0));
    EXPECT_EQ(DRGDM::getHeightOfFirstPosition(nullptr, nullptr), -90000.0);
    EXPECT_EQ(DRGDM::getArea(static_cast<ZdiShape*>(nullptr)), 0.0);
    EXPECT_TRUE(DRGDM::IsClockwise(static_cast<ZdiShape*>(nullptr)));
    EXPECT_FALSE(DRGDM::removeUndefinedZ(nullptr));
    EXPECT_FALSE(DRGDM::validateUndefinedZ(nullptr, nullptr, 0));
    EXPECT_FALSE(DRGDM::makePosition3D(static_cast<ZdiSpatialObject*>(nullptr)));
    EXPECT_EQ(DRGDM::clone(nullptr, false), nullptr);
    ZdiGeodataSet* none = nullptr;
    // The pointer is passed by reference, so it has to be a variable; a null one is accepted and
    // stays null.
    DRGDM::deleteGeodataSet(none);
    EXPECT_EQ(none, nullptr);

    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {1, 0}}));
    // The line has the indices 0 and 1, so 2 is the first one past its end.
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ(DRGDM::makePosition3D(l.get(), index), nullptr) << index;
        EXPECT_EQ(DRGDM::makePositionWAttribute(l.get(), index), nullptr) << index;
    }
    // Ring 0 is the exterior and rings 1 and 2 are the holes, each with the indices 0 to 4. Index
    // 5 and ring 3 are thus the first ones beyond the object.
    auto s = squareWithHoles();
    // Rings and entries beyond the object: null, never a read past the end.
    for (auto [ring, index] : {std::pair{0, 5}, {0, -1}, {-1, 0}, {3, 0}, {1, 5}})
        EXPECT_EQ(DRGDM::getPosition(static_cast<ZdiSpatialPropertyObject*>(s.get()), ring, index), nullptr)
            << ring << "," << index;
    EXPECT_EQ(DRGDM::getShape(s.get(), 3), nullptr);
    EXPECT_EQ(DRGDM::getShape(s.get(), -1), nullptr);
}

TEST(ShapeExports, RingsAndPositionsOfASquareWithHoles)
{
    calctest::Geos geos;
    auto s = squareWithHoles();
    ZdiSpatialPropertyObject* spatial = s.get();
    EXPECT_EQ(DRGDM::numLines(spatial), 3);
    EXPECT_EQ(DRGDM::numInteriors(s.get()), 2);
    // Three rings of five positions, with the closing position of each ring counted.
    EXPECT_EQ(DRGDM::numPositions(static_cast<ZdiGeoObject*>(s.get())), 15);
    ZdiPosition* p = DRGDM::getPosition(spatial, 1, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getX(), 4.0);
    EXPECT_EQ(p->getY(), 4.0);

    // The area against GEOS; the running directions do not matter.
    auto reference = geos.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                                  {{{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}, {{6, 6}, {7, 6}, {7, 7}, {6, 7}, {6, 6}}});
    // 100 less the holes of 4 and 1 leaves 95, the figure the vector form must also give.
    EXPECT_NEAR(DRGDM::getArea(spatial), geos.area(reference.get()), 1e-12);
    std::vector<std::vector<DRGdmPoint>> rings;
    DRGDM::getVector(spatial, rings);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_NEAR(DRGDM::getArea(rings), 95.0, 1e-12);

    struct Case {
        int index;
        int positions;
        double firstX;
    };
    // Here -1 is the exterior and 0 the first hole, one lower than the ring numbers of
    // getPosition. The return value is the number of holes whatever the index; an index outside
    // the range shows only in the polyline staying empty.
    for (const Case& c : {Case{-1, 5, 0.0}, Case{0, 5, 2.0}, Case{1, 5, 6.0}, Case{2, 0, 0.0}, Case{-2, 0, 0.0}}) {
        ZdiPolyline out;
        EXPECT_EQ(DRGDM::getInterior(spatial, &out, c.index, false), 2) << c.index;
        ASSERT_EQ(out.numPositions(), c.positions) << c.index;
        if (c.positions > 0) {
            EXPECT_EQ(out.getPosition(0)->getX(), c.firstX) << c.index;
        }
    }
    ZdiPolyline outer;
    DRGDM::getPolygon(spatial, &outer, false);
    EXPECT_EQ(outer.numPositions(), 5);
    std::unique_ptr<ZdiCurveSegment> c(curve(square(0, 0, 1)));
    ZdiPolyline untouched;
    // A curve has no rings, so even -1, the exterior of a surface, writes nothing.
    EXPECT_EQ(DRGDM::getInterior(c.get(), &untouched, -1, false), 0);
    EXPECT_EQ(untouched.numPositions(), 0);
}

TEST(ShapeExports, AreaAndRunningDirectionOfShapes)
{
    // The unit square counter-clockwise (east right, north up).
    std::unique_ptr<ZdiPolyline> ccw(square(0, 0, 1));
    EXPECT_FALSE(DRGDM::IsClockwise(ccw.get()));
    EXPECT_EQ(DRGDM::getArea(ccw.get()), 1.0);
    // A 3-4-5 triangle clockwise.
    std::unique_ptr<ZdiPolyline> cw(line({{0, 0}, {0, 4}, {3, 0}, {0, 0}}));
    // The ring goes north first and then back to the east, which gives a signed area of -6;
    // getArea returns it without the sign.
    EXPECT_TRUE(DRGDM::IsClockwise(cw.get()));
    EXPECT_EQ(DRGDM::getArea(cw.get()), 6.0);
    std::unique_ptr<ZdiPolyline> two(line({{0, 0}, {1, 1}}));
    // Two positions enclose nothing, and an area of zero counts as clockwise.
    EXPECT_TRUE(DRGDM::IsClockwise(two.get()));
    EXPECT_EQ(DRGDM::getArea(two.get()), 0.0);
}

TEST(ShapeExports, MakeClockwiseTurnsExteriorAndInteriors)
{
    auto s = squareWithHoles();
    DRGDM::makeClockwise(s.get(), true, nullptr);
    // The flags of the two functions are opposites: after makeClockwise with true, which spares
    // the exterior, the check takes false, and after the turn below it takes true.
    EXPECT_TRUE(DRGDM::IsClockwise(s.get(), false, true));
    auto* exterior = dynamic_cast<ZdiBoundary*>(s->getExterior());
    // The counter-clockwise exterior stays; with the flag false it is turned.
    EXPECT_FALSE(exterior->getCurve(0)->isSigned());
    DRGDM::makeClockwise(s.get(), false, nullptr);
    // The turn shows in the sign of the curve's direction within the ring.
    EXPECT_TRUE(exterior->getCurve(0)->isSigned());
    EXPECT_TRUE(DRGDM::IsClockwise(s.get(), true, true));
    DRGDM::makeClockwise(nullptr, true, nullptr);
}

TEST(ShapeExports, HeightsOfLinesAndPositions)
{
    // The middle position has the undefined height -90000. It must be skipped, or the minimum
    // would be -90000 instead of 5.
    auto f = feature({curve(line3({{0, 0, 5}, {3, 4, -90000}, {6, 8, 12.5}})), point(1, 1)});
    EXPECT_TRUE(DRGDM::hasHeight(f.get()));
    EXPECT_EQ(DRGDM::getMaxHeight(f.get()), 12.5);
    EXPECT_EQ(DRGDM::getMinHeight(f.get()), 5.0);
    EXPECT_EQ(DRGDM::getHeightOfFirstPosition(f.get(), nullptr), 5.0);
    EXPECT_EQ(DRGDM::numPositions(static_cast<ZdiGeoObject*>(f.get())), 4);
    auto flat = feature({curve(line({{0, 0}, {1, 1}}))});
    EXPECT_FALSE(DRGDM::hasHeight(flat.get()));
    EXPECT_EQ(DRGDM::getHeightOfFirstPosition(flat.get(), nullptr), -90000.0);

    std::unique_ptr<ZdiPosition> p3(pos3(1, 2, -89999)), p2(pos(1, 2));
    // The flag tells whether the position is of a kind that has a height, and -89999 is returned
    // as it stands.
    EXPECT_EQ(DRGDM::getHeight(p3.get()), std::make_pair(true, -89999.0));
    EXPECT_EQ(DRGDM::getHeight(p2.get()), std::make_pair(false, -90000.0));

    double n = 0, e = 0, h = 0;
    auto* segment = dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0));
    ASSERT_TRUE(DRGDM::getEndPositionCoordinates(segment, n, e, h));
    // North is y and east is x, so the end (6, 8) comes back as n = 8 and e = 6.
    EXPECT_EQ(std::make_tuple(n, e, h), std::make_tuple(8.0, 6.0, 12.5));
    ASSERT_TRUE(DRGDM::getStartPositionCoordinates(segment, n, e, h));
    EXPECT_EQ(std::make_tuple(n, e, h), std::make_tuple(0.0, 0.0, 5.0));
}

TEST(ShapeExports, PersistentIdsBecomeNegative)
{
    auto f = feature({curve(line({{0, 0}, {1, 0}}), 7), curve(line({{0, 0}, {1, 0}}), -3), curve(line({{0, 0}, {1, 0}}), 0)});
    f->setPersistentID(9);
    // This is not a change of sign: 9 and 7 become -9 and -7, but -3 stays as it is and 0 stays 0.
    // The curves are changed along with the feature.
    DRGDM::setPersistentIdNegative(static_cast<ZdiGeoObject*>(f.get()));
    EXPECT_EQ(f->getPersistentID(), -9);
    EXPECT_EQ(f->getSpatial(0)->getPersistentID(), -7);
    EXPECT_EQ(f->getSpatial(1)->getPersistentID(), -3);
    EXPECT_EQ(f->getSpatial(2)->getPersistentID(), 0);
}

TEST(ShapeExports, UndefinedHeightsAndPositionKinds)
{
    auto f = feature({curve(calctest::lineOf({pos3(0, 0, -95000), pos3(1, 0, -89000), pos3(2, 0, -5)}))});
    auto* polyline = dynamic_cast<ZdiPolyline*>(dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0))->getShape());
    ZdiConflictSet conflicts;
    // The limit is 0, so all three heights are reported, even -5. The call returns true although
    // it found conflicts.
    EXPECT_TRUE(DRGDM::validateUndefinedZ(f.get(), &conflicts, 0.0));
    EXPECT_EQ(conflicts.numConflicts(), 3);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 20);
    // Removal takes no limit and is narrower than the validation: -95000 loses its height, while
    // -89000 remains a 3D position.
    EXPECT_TRUE(DRGDM::removeUndefinedZ(f.get()));
    EXPECT_EQ(polyline->getPosition(0)->type_code(), ZdiPosition2D::classCode);
    EXPECT_EQ(polyline->getPosition(1)->type_code(), ZdiPosition3D::classCode);

    // A position cannot change its class, so a new one takes its place in the polyline; pointers
    // fetched earlier should not be used after such a call. The polyline owns the result, which is
    // why it is not freed here.
    ZdiPosition* made = DRGDM::makePositionWAttribute(polyline, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type_code(), ZdiPosition2DWAttributes::classCode);
    made = DRGDM::makePosition3D(polyline, 0);
    ASSERT_NE(made, nullptr);
    // The attributes survive the second change: 2D became 2D with attributes, and now becomes 3D
    // with attributes.
    EXPECT_EQ(made->type_code(), ZdiPosition3DWAttributes::classCode);
    // The added height is the undefined value, yet the flag is true because the position is now
    // 3D. Callers have to compare the value as well.
    EXPECT_EQ(DRGDM::getHeight(made), std::make_pair(true, -90000.0));
    EXPECT_TRUE(DRGDM::makePosition3D(static_cast<ZdiSpatialObject*>(f.get())));

    std::unique_ptr<ZdiFeature> copy(DRGDM::clone(f.get(), false));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), f.get());
    EXPECT_EQ(DRGDM::numPositions(static_cast<ZdiGeoObject*>(copy.get())), 3);

    // A plain pointer is needed, since the call deletes the set and clears the variable; a
    // unique_ptr would delete it a second time.
    auto* set = new ZdiGeodataSet();
    DRGDM::deleteGeodataSet(set);
    EXPECT_EQ(set, nullptr);
}

} // namespace
