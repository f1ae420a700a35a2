// Where data lie against a permitted area: bounding rectangles, how a rectangle meets
// them, positions inside a surface and the outside test of a validation visitor.
#include <cmath>

#include "Fixture.h"
#include "ZsGeodataValidationVisitor.h"
#include "ZsSpatialValidation.h"

using namespace zsvtest;

namespace {

// Builds an axis-parallel rectangle from two opposite corners, passing its four positions
// counter-clockwise from the lower left. The coordinates are not sorted, so callers give x0 <= x1
// and y0 <= y1.
std::unique_ptr<ZdiRectangle> rect(double x0, double y0, double x1, double y1)
{
    return std::make_unique<ZdiRectangle>(new ZdiPosition2D(x0, y0), new ZdiPosition2D(x1, y0),
                                          new ZdiPosition2D(x1, y1), new ZdiPosition2D(x0, y1));
}

struct Box {
    double x0, y0, x1, y1;
};

// Reduces a rectangle to its lower left and upper right corners as plain numbers, which stay
// usable after the rectangle is replaced.
Box boxOf(const ZdiRectangle& r)
{
    return {r.getLowerLeft()->getX(), r.getLowerLeft()->getY(), r.getUpperRight()->getX(),
            r.getUpperRight()->getY()};
}

// Pins the codes of intersects: 1 for a box wholly within the area, 2 for one apart from it, 3 for
// one that touches or crosses the border or encloses the area. Negative codes mean there was
// nothing to compare.
TEST(SpatialIntersects, RectangleAgainstObjectBoxes)
{
    const auto area = rect(0, 0, 10, 10);
    struct Case {
        Box box;
        int expected;
    };
    // Touching counts as 3: {0,1,9,9} shares only the edge x = 0, and {10,0,12,5} lies outside but
    // meets the area at x = 10. Moved one unit to x = 11, the same kind of box is apart and gives
    // 2.
    const Case cases[] = {
        {{1, 1, 9, 9}, 1}, {{0, 1, 9, 9}, 3}, {{11, 0, 12, 5}, 2}, {{10, 0, 12, 5}, 3},
        {{-5, -5, 15, 15}, 3}, {{2, 11, 3, 12}, 2},
    };
    ZsSpatialValidation spatial;
    for (const Case& c : cases) {
        // A two-point line along the diagonal has exactly the case's box as its bounding
        // rectangle.
        std::unique_ptr<ZdiPolyline> l(line({{c.box.x0, c.box.y0}, {c.box.x1, c.box.y1}}));
        EXPECT_EQ(spatial.intersects(area.get(), l.get()), c.expected)
            << c.box.x0 << " " << c.box.y0 << " " << c.box.x1 << " " << c.box.y1;
    }
    // An object without positions (-1) is told apart from a null argument (-2), whichever side the
    // null is on.
    ZdiPolyline empty;
    EXPECT_EQ(spatial.intersects(area.get(), nullptr), -2);
    EXPECT_EQ(spatial.intersects(nullptr, &empty), -2);
    EXPECT_EQ(spatial.intersects(area.get(), &empty), -1);
}

// calculateAABB returns a new rectangle that the caller must delete, hence the unique_ptr around
// each result, or null when there is nothing to bound.
TEST(SpatialBoxes, ShapesAndSets)
{
    ZsSpatialValidation spatial;
    ZdiCircle circle(2.0, pos(5, 5));
    std::unique_ptr<ZdiRectangle> box(spatial.calculateAABB(&circle));
    ASSERT_TRUE(box);
    // Radius 2 round (5, 5) gives 3 to 7 on both axes. All four corners are read, so a wrong
    // corner order would show as well as a wrong size.
    EXPECT_EQ(box->getLowerLeft()->getX(), 3);
    EXPECT_EQ(box->getLowerLeft()->getY(), 3);
    EXPECT_EQ(box->getLowerRight()->getX(), 7);
    EXPECT_EQ(box->getLowerRight()->getY(), 3);
    EXPECT_EQ(box->getUpperRight()->getX(), 7);
    EXPECT_EQ(box->getUpperRight()->getY(), 7);
    EXPECT_EQ(box->getUpperLeft()->getX(), 3);
    EXPECT_EQ(box->getUpperLeft()->getY(), 7);

    // A quarter arc from (10, 0) through its middle to (0, 10) round the origin bulges
    // past the chord: the box reaches the arc's points between its ends.
    const double h = 10.0 / std::sqrt(2.0);
    // h is about 7.07, which puts the middle point at distance 10 from the origin, like both ends.
    ZdiArc quarter(pos(10, 0), pos(h, h), pos(0, 10));
    box.reset(spatial.calculateAABB(&quarter));
    ASSERT_TRUE(box);
    const Box b = boxOf(*box);
    EXPECT_NEAR(b.x0, 0, 1e-9);
    EXPECT_NEAR(b.y0, 0, 1e-9);
    // The upper limits may fall short of 10 by a hundredth but may exceed it by rounding only.
    EXPECT_GT(b.x1, 9.99);
    EXPECT_GT(b.y1, 9.99);
    // Every sampled point of the arc lies in the box; the box is not wider than the circle.
    EXPECT_LE(b.x1, 10.0 + 1e-9);
    EXPECT_LE(b.y1, 10.0 + 1e-9);

    // A set that holds just an empty set has no extent, so the answer is null and not a rectangle
    // of zeros.
    ZdiGeodataSet onlySets;
    onlySets.addComposite(new ZdiGeodataSet());
    EXPECT_EQ(spatial.calculateAABB(&onlySets), nullptr);
    EXPECT_EQ(spatial.calculateAABB(nullptr), nullptr);

    // Each feature supplies two of the four limits: the point gives x0 = -1 and y1 = 8, the line
    // gives y0 = 2 and x1 = 3. A box taken from one feature alone would fail.
    ZdiGeodataSet set;
    set.addComposite(feature(nullptr, 1, {}, {curve(nullptr, line({{1, 2}, {3, 4}}))}).release());
    set.addComposite(feature(nullptr, 2, {}, {point(nullptr, pos(-1, 8))}).release());
    box.reset(spatial.calculateAABB(&set));
    ASSERT_TRUE(box);
    const Box s = boxOf(*box);
    EXPECT_EQ(s.x0, -1);
    EXPECT_EQ(s.y0, 2);
    EXPECT_EQ(s.x1, 3);
    EXPECT_EQ(s.y1, 8);
}

// insideSurface demands that the tested positions lie in the area, with the border counted as
// inside. A null surface sets no limit, so everything passes.
TEST(SpatialInside, RectangleSurface)
{
    ZsSpatialValidation spatial;
    ZdiGeometrySurface area(nullptr, nullptr, rect(0, 0, 10, 10).release());
    auto onBorder = feature(nullptr, 1, {}, {curve(nullptr, line({{0, 0}, {10, 10}}))});
    ZdiConflictSet conflicts;
    EXPECT_TRUE(spatial.insideSurface(onBorder.get(), &area, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    EXPECT_TRUE(spatial.insideSurface(onBorder.get(), nullptr, nullptr));

    // Two outside positions in one feature give one conflict, north before east.
    auto outside = feature(nullptr, 2, {}, {curve(nullptr, line({{10.126, 20.5}, {11, 12}, {5, 5}}))});
    // The first position outside is the one reported: (10.126, 20.5) comes out as N = 20.50 and
    // 10.13 east, rounded to two decimals. (11, 12) is outside too but adds no second conflict.
    EXPECT_FALSE(spatial.insideSurface(outside.get(), &area, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    // The text is Latin-1. The literal is split after \xE5 because the following d and e are
    // hexadecimal digits and would be read as part of the escape.
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Koordinat er utenfor lovlig omr\xE5" "de: N = 20.50 \xD8 = 10.13");
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getUUID(), outside->getUUID());
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 2);

    // A feature with persistent id 0 is tested too.
    auto zero = feature(nullptr, 0, {}, {point(nullptr, pos(-1, 5))});
    ZdiConflictSet more;
    EXPECT_FALSE(spatial.insideSurface(zero.get(), &area, &more));
    EXPECT_EQ(more.numConflicts(), 1);
    // No conflict set of the caller's: the answer alone.
    EXPECT_FALSE(spatial.insideSurface(zero.get(), &area, nullptr));
}

// Both calls share one conflict set: the point at x = 5 adds nothing, the one at x = 15 adds the
// single conflict.
TEST(SpatialInside, PolygonSurfaceWithHole)
{
    ZsSpatialValidation spatial;
    ZdiGeometrySurface area(nullptr, nullptr, new ZdiPolygon(line(square(0, 0, 10))));
    auto in = feature(nullptr, 1, {}, {point(nullptr, pos(5, 5))});
    auto out = feature(nullptr, 2, {}, {point(nullptr, pos(15, 5))});
    ZdiConflictSet conflicts;
    EXPECT_TRUE(spatial.insideSurface(in.get(), &area, &conflicts));
    EXPECT_FALSE(spatial.insideSurface(out.get(), &area, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 1);
}

// Both positions of features 1 and 2 lie outside, yet each feature gives one conflict, in the
// order of the set. If the third feature's rectangle at 50 to 60 were walked, there would be a
// third conflict.
TEST(SpatialVisitor, OneConflictPerFeatureOfASet)
{
    ZdiGeodataSet set;
    set.addComposite(feature(nullptr, 1, {}, {curve(nullptr, line({{-1, 0}, {-2, 0}}))}).release());
    set.addComposite(feature(nullptr, 2, {}, {curve(nullptr, line({{-1, 0}, {-2, 0}}))}).release());
    // The shape of a geometry surface is not walked.
    set.addComposite(feature(nullptr, 3, {}, {new ZdiGeometrySurface(nullptr, nullptr, rect(50, 50, 60, 60).release())})
                         .release());
    ZsGeodataValidationVisitor visitor;
    ZdiConflictSet conflicts;
    visitor.setConflictSet(&conflicts);
    visitor.setValidationRect(0, 0, 10, 10);
    EXPECT_FALSE(visitor.iterateSpatials(&set));
    // The visitor keeps the outcome of the walk, so isInside repeats what iterateSpatials
    // returned.
    EXPECT_FALSE(visitor.isInside());
    EXPECT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 1);
    EXPECT_EQ(conflicts.getConflict(1)->getFeatureId(), 2);
    // conflicts is declared after the visitor and is destroyed before it, so the visitor's pointer
    // is cleared first.
    visitor.setConflictSet(nullptr);
}

// intersectsSurface is milder than insideSurface: a feature passes if some part of it meets the
// area. The line from (-5, 5) to (5, 5) starts outside and still passes.
TEST(SpatialIntersectsSurface, FeaturesOutsideAreReported)
{
    ZsSpatialValidation spatial;
    ZdiGeometrySurface area(nullptr, nullptr, new ZdiPolygon(line(square(0, 0, 10))));
    ZdiGeodataSet set;
    set.addComposite(feature(nullptr, 1, {}, {point(nullptr, pos(5, 5))}).release());
    set.addComposite(feature(nullptr, 2, {}, {curve(nullptr, line({{-5, 5}, {5, 5}}))}).release());
    ZdiConflictSet conflicts;
    EXPECT_TRUE(spatial.intersectsSurface(&set, &area, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    set.addComposite(feature(nullptr, 3, {}, {point(nullptr, pos(20, 5))}).release());
    // This line runs along x = -5, level with the area for part of its length but never reaching
    // it.
    set.addComposite(feature(nullptr, 4, {}, {curve(nullptr, line({{-5, -5}, {-5, 20}}))}).release());
    EXPECT_FALSE(spatial.intersectsSurface(&set, &area, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Objektet er utenfor lovlig omr\xE5" "de");
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 3);
    EXPECT_EQ(conflicts.getConflict(1)->getFeatureId(), 4);
    EXPECT_FALSE(spatial.intersectsSurface(nullptr, &area, &conflicts));
    // Without a conflict set the answer is still false, as features 3 and 4 remain in the set.
    EXPECT_FALSE(spatial.intersectsSurface(&set, &area, nullptr));
}

} // namespace
