/*
 * Checks that simplification drops the positions of a polyline that lie within a tolerance and
 * keeps the rest with their heights and attributes. The tests go two ways: simplify works on a
 * feature or curve segment and changes the shape held there, while simplifyPolyline returns a new
 * polyline, or null when nothing can be dropped. A wavy line is finally compared with GEOS at
 * several tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DRGdmCalcKinds.h"
#include "DRGdmSimplify.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiPrimitiveAttribute.h"

using namespace calctest;

namespace {

// Fetch the shape again after each simplify, since the segment may then hold another object. The
// cast is unchecked, so the shape must be a polyline.
ZdiPolyline* shapeOf(ZdiCurveSegment* c)
{
    return static_cast<ZdiPolyline*>(c->getShape());
}

TEST(Simplify, StraightMiddlePositionGoesAndSurvivorsAreCopies)
{
    // The middle position lies exactly on the line, so even tolerance 0 drops it. The differing NR
    // values, 1 and 2, show whose attribute survives.
    auto* middle = new ZdiPosition3DWAttributes(5, 0, 2, nullptr);
    middle->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 1));
    auto* last = new ZdiPosition3DWAttributes(10, 0, 3, nullptr);
    last->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 2));
    std::unique_ptr<ZdiFeature> f = feature({curve(lineOf({pos3(0, 0, 1), middle, last}))});
    auto* segment = static_cast<ZdiCurveSegment*>(f->getSpatial(0));
    DRGdmSimplify(0.0).simplify(f.get(), nullptr);
    ZdiPolyline* l = shapeOf(segment);
    ASSERT_EQ(l->numPositions(), 2);
    auto* end = dynamic_cast<ZdiPosition3DWAttributes*>(l->getPosition(1));
    ASSERT_TRUE(end);
    EXPECT_DOUBLE_EQ(end->getZ(), 3);
    ASSERT_EQ(end->numAttributes(), 1);
    EXPECT_EQ(dynamic_cast<ZdiIntegerAttribute*>(end->getAttribute(0))->getValue(), 2);
}

TEST(Simplify, NothingDroppedKeepsTheShapeObject)
{
    // The bends stand out by far more than 0.5, and a negative tolerance drops nothing at all.
    for (const double tolerance : {0.5, -1.0}) {
        std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {5, 3}, {10, 0}, {15, 3}})));
        ZdiPolyline* before = shapeOf(c.get());
        DRGdmSimplify(tolerance).simplify(c.get(), nullptr);
        EXPECT_EQ(shapeOf(c.get()), before) << tolerance;
    }
    DRGdmSimplify any(100);
    ZdiArc arc(5.0, false, pos(0, 0), pos(4, 0));
    // Null means that there is nothing to simplify: an arc is not a polyline, and two positions
    // have none between them.
    EXPECT_EQ(any.simplifyPolyline(&arc), nullptr);
    std::unique_ptr<ZdiPolyline> two(line({{0, 0}, {1, 1}}));
    EXPECT_EQ(any.simplifyPolyline(two.get()), nullptr);
}

TEST(Simplify, ClosedRingWithinToleranceShrinksToOnePosition)
{
    // First and last position coincide, so the others are measured from that one place. The
    // farthest is about 0.14 away, within 1.0, and the two equal ends then become one.
    std::unique_ptr<ZdiPolyline> ring(line({{0, 0}, {0.1, 0}, {0.1, 0.1}, {0, 0.1}, {0, 0}}));
    std::unique_ptr<ZdiPolyline> simpler(DRGdmSimplify(1.0).simplifyPolyline(ring.get()));
    ASSERT_TRUE(simpler);
    EXPECT_EQ(simpler->numPositions(), 1);
}

TEST(Simplify, AgreesWithGeosAndStaysWithinTolerance)
{
    // A wavy line with noise of several sizes.
    std::vector<XY> points;
    auto* l = new ZdiPolyline();
    for (int i = 0; i <= 200; ++i) {
        const double x = i * 0.5;
        const double y = 3 * std::sin(i * 0.11) + 0.3 * std::sin(i * 1.7) + 0.05 * std::cos(i * 5.3);
        points.push_back({x, y});
        l->appendPosition(pos(x, y));
    }
    std::unique_ptr<ZdiCurveSegment> c(curve(l));
    Geos geos;
    auto original = geos.line(points);
    for (const double tolerance : {0.01, 0.1, 0.5, 2.0}) {
        // Each round starts from the full line l again, not from the previous result.
        std::unique_ptr<ZdiPolyline> simpler(DRGdmSimplify(tolerance).simplifyPolyline(l));
        ASSERT_TRUE(simpler) << tolerance;
        std::vector<XY> kept;
        for (int i = 0; i < simpler->numPositions(); ++i)
            kept.push_back({simpler->getPosition(i)->getX(), simpler->getPosition(i)->getY()});
        auto reference = geos.simplify(original.get(), tolerance);
        // Only the number of positions is compared with GEOS, not which ones were kept.
        EXPECT_EQ(simpler->numPositions(), geos.numPoints(reference.get())) << tolerance;
        auto result = geos.line(kept);
        // Every dropped position lies within the tolerance of the simplified line.
        EXPECT_LE(geos.hausdorff(original.get(), result.get()), tolerance + 1e-9) << tolerance;
    }
}

} // namespace
