// Arcs and circles of geo objects rewritten as polylines.
#include "DRGdmCalculate.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calctest;

namespace {

// Only the return value matters here: it tells whether the position carries an arc radius. The
// radius and the large-arc flag are filled in by the call and dropped.
bool hasArc(ZdiPosition* p)
{
    double r = 0;
    bool large = false;
    return DRGDM::getRadius(p, r, large);
}

} // namespace

TEST(ArcsToPolylines, CurveSegments)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiCurveSegment> plain(curve(line({{0, 0}, {1, 0}})));
    ZdiCurveShape* before = plain->getShape();
    EXPECT_TRUE(calc.arcsToPolylines(plain.get(), nullptr, false, nullptr));
    // Compares pointers, not coordinates: a curve without arcs keeps its very shape object, so no
    // new polyline is built when there is nothing to convert.
    EXPECT_EQ(plain->getShape(), before);

    // A half circle of radius 5 about the origin, given by start, middle and end.
    std::unique_ptr<ZdiCurveSegment> arc(curve(new ZdiArc(pos(-5, 0), pos(0, 5), pos(5, 0))));
    EXPECT_TRUE(calc.arcsToPolylines(arc.get(), nullptr, false, nullptr));
    // The shape is fetched again because the conversion replaces the shape object; the ZdiArc
    // passed in above is no longer the curve's shape.
    auto* l = dynamic_cast<ZdiPolyline*>(arc->getShape());
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->numPositions(), 3);
    // Exact comparison on purpose: the ends must keep their given coordinates, since neighbouring
    // curves may meet there. The positions along the arc are only checked to lie at distance 5
    // within rounding.
    EXPECT_EQ(l->getStartPosition()->getX(), -5);
    EXPECT_EQ(l->getEndPosition()->getX(), 5);
    for (int i = 0; i < l->numPositions(); ++i)
        EXPECT_NEAR(std::hypot(l->getPosition(i)->getX(), l->getPosition(i)->getY()), 5, 1e-9);

    // An arc position at index 2: clones of 0 and 1, the densified arc from 1 to 2 (both
    // ends included), the clone of 2 without its arc, the clone of 3.
    std::unique_ptr<ZdiCurveSegment> c(curve(lineOf({pos(-20, 0), pos(-5, 0), arcPos(5, 0, 5), pos(20, 0)})));
    EXPECT_TRUE(calc.arcsToPolylines(c.get(), nullptr, false, nullptr));
    l = dynamic_cast<ZdiPolyline*>(c->getShape());
    ASSERT_NE(l, nullptr);
    const int n = l->numPositions();
    // Four clones plus the densified arc make up n, so more than 7 means the arc itself gave at
    // least four positions. It fills the indexes 2 to n - 3.
    ASSERT_GT(n, 7);
    EXPECT_EQ(l->getPosition(0)->getX(), -20);
    EXPECT_EQ(l->getPosition(1)->getX(), -5);
    // The arc's own ends are computed, hence the tolerance, while the clones beside them at 1 and
    // n - 2 are compared exactly. Both joints therefore hold two positions at practically the same
    // place.
    EXPECT_NEAR(l->getPosition(2)->getX(), -5, 1e-12);
    EXPECT_NEAR(l->getPosition(n - 3)->getX(), 5, 1e-12);
    EXPECT_EQ(l->getPosition(n - 2)->getX(), 5);
    // The clone keeps its class, which can hold a radius, but the radius is gone. If it stayed,
    // the line would still count as having an arc after the conversion.
    EXPECT_EQ(l->getPosition(n - 2)->type_code(), ZdiPosition2DWAttributes::classCode);
    EXPECT_FALSE(hasArc(l->getPosition(n - 2)));
    EXPECT_EQ(l->getPosition(n - 1)->getX(), 20);
    // Leaves out both arc ends, where y is about 0 and the test for y above 0 would fail.
    for (int i = 3; i < n - 3; ++i) {
        EXPECT_NEAR(std::hypot(l->getPosition(i)->getX(), l->getPosition(i)->getY()), 5, 1e-9);
        EXPECT_GT(l->getPosition(i)->getY(), 0) << "a positive radius bulges to the left";
    }
    EXPECT_EQ(DRGDM::numArcs(c.get()), 0);

    std::unique_ptr<ZdiCurveSegment> empty(curve(lineOf({arcPos(1, 1, 2)})));
    empty->setShape(new ZdiPolyline());
    EXPECT_TRUE(calc.arcsToPolylines(empty.get(), nullptr, false, nullptr)) << "no arcs, nothing to do";
    EXPECT_FALSE(calc.arcsToPolylines(nullptr, nullptr, false, nullptr));
}

TEST(ArcsToPolylines, CirclesSurfacesAndSets)
{
    DRGdmCalculate calc;
    auto circleSurface = [](double r) { return new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(r, pos(10, 10))); };
    std::unique_ptr<ZdiGeometrySurface> tiny(circleSurface(0.005));
    // The third argument asks for circles to be converted too. At radius 0.005 the circle is left
    // as it is, and the call still succeeds.
    EXPECT_TRUE(calc.arcsToPolylines(tiny.get(), nullptr, true, nullptr));
    EXPECT_EQ(tiny->getShape()->type_code(), ZdiCircle::classCode);
    std::unique_ptr<ZdiGeometrySurface> kept(circleSurface(1));
    EXPECT_TRUE(calc.arcsToPolylines(kept.get(), nullptr, false, nullptr));
    EXPECT_EQ(kept->getShape()->type_code(), ZdiCircle::classCode);
    std::unique_ptr<ZdiGeometrySurface> round(circleSurface(1));
    EXPECT_TRUE(calc.arcsToPolylines(round.get(), nullptr, true, nullptr));
    auto* polygon = dynamic_cast<ZdiPolygon*>(round->getShape());
    ASSERT_NE(polygon, nullptr);
    Geos geos;
    std::vector<XY> ring;
    for (int i = 0; i < polygon->numPositions(); ++i)
        ring.emplace_back(polygon->getPosition(i)->getX(), polygon->getPosition(i)->getY());
    // Exact equality: the ring must close on identical coordinates, as GEOS requires of a polygon
    // ring.
    EXPECT_EQ(ring.front(), ring.back());
    // Chords within 0.01 of the circle.
    EXPECT_NEAR(geos.area(geos.polygon(ring).get()), M_PI, 2 * M_PI * 0.01);
    // The area alone could hide errors that cancel out; the Hausdorff distance looks at the worst
    // deviation. The reference circle is segmented so finely that its own error is far below the
    // 0.001 of slack over 0.01.
    EXPECT_LT(geos.hausdorff(geos.polygon(ring).get(), geos.buffer(geos.point(10, 10).get(), 1, 256).get()), 0.011);

    // A set whose features (identifiers unset) share one boundary curve: the curve and
    // the second feature's own arc are converted, the features whose curve was an arc get
    // the curve type "KURVE".
    ZdiFeatureType type("Veg", "", false, 0);
    ZdiCurveSegmentType kurve("KURVE", "", false);
    type.addSpatialType(&kurve);
    ZdiCurveSegment* shared = curve(lineOf({pos(0, 0), arcPos(10, 0, 6), pos(0, 0)}));
    ZdiGeodataSet set;
    set.addComposite(newFeature({boundary({{shared, false}})}));
    ZdiFeature* arcFeature = new ZdiFeature(&type);
    arcFeature->addSpatial(curve(new ZdiArc(pos(0, 0), pos(1, 1), pos(2, 0))));
    set.addComposite(arcFeature);
    // The same curve again, walked backwards this time, so the conversion meets it twice and must
    // cope with a curve whose arcs are already gone.
    set.addComposite(newFeature({boundary({{shared, true}})}));
    EXPECT_TRUE(calc.arcsToPolylines(&set, nullptr, false, nullptr));
    EXPECT_EQ(DRGDM::numArcs(&set), 0);
    EXPECT_EQ(arcFeature->getSpatial(0)->getSpatialObjectType(), &kurve);
}

// The counts for radius 2 and 10 fit a sagitta of 0.02: for radius 2 the half angle is acos(0.99)
// = 0.1415, pi / 0.1415 = 22.2, rounded up to 23 chords, so 24 positions with the closing one.
// Radius 1000 would need about 497 chords by that rule but stops at 72 positions. With radius 3,
// tolerances of 6 and 100 both give 11, so a coarse tolerance cannot reduce the ring further.
TEST(ArcsToPolylines, CircleToPolylineCounts)
{
    DRGdmCalculate calc;
    const struct {
        double radius, tolerance;
        int positions;
    } cases[] = {{2, 0, 24}, {10, 0, 51}, {1000, 0, 72}, {3, 6, 11}, {3, 100, 11}};
    for (const auto& c : cases) {
        ZdiCircle circle(c.radius, pos(1, 2));
        auto l = calc.CircleToPolyline(&circle, c.tolerance);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->numPositions(), c.positions) << c.radius << " " << c.tolerance;
        EXPECT_EQ(l->getStartPosition()->getX(), l->getEndPosition()->getX());
        EXPECT_EQ(l->getPosition(0)->type_code(), ZdiPosition2D::classCode);
    }
    // The positions take their dimension from the centre: a 3D centre gives 3D positions at its
    // height, a 2D centre gives plain 2D ones as in the loop above.
    ZdiCircle high(2, pos3(0, 0, 55));
    auto l = calc.CircleToPolyline(&high, 0);
    EXPECT_EQ(l->getPosition(3)->type_code(), ZdiPosition3D::classCode);
    EXPECT_EQ(static_cast<ZdiPosition3D*>(l->getPosition(3))->getZ(), 55);
    // A zero radius and a null circle both give null, so callers must test the result before using
    // it.
    ZdiCircle none(0, pos(0, 0));
    EXPECT_EQ(calc.CircleToPolyline(&none, 0), nullptr);
    EXPECT_EQ(calc.CircleToPolyline(nullptr, 0), nullptr);
}
