// The exported arc functions, through the shared library alone: arcs of known radius and
// centre, the radius attributes of positions, and arc making and unmaking.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>

#include "DRGdmArcExports.h"
#include "DRGdmShapeExports.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiActionSequence.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"

namespace {

using calctest::arcPos;
using calctest::curve;
using calctest::line;
using calctest::lineOf;
using calctest::pos;

TEST(ArcExports, RadiusAttributesOfPositions)
{
    std::unique_ptr<ZdiPosition2DWAttributes> p(new ZdiPosition2DWAttributes(1, 1, nullptr));
    auto* arc = new ZdiStructAttribute("BUE", nullptr);
    arc->addAttribute(new ZdiRealAttribute("RADIUS", nullptr, -12.5));
    p->addAttribute(arc);
    double radius = 1;
    bool large = true;
    // No "BUE$STORBUE": the flag stays as the caller set it.
    EXPECT_TRUE(DRGDM::getRadius(static_cast<ZdiPosition*>(p.get()), radius, large));
    EXPECT_EQ(radius, -12.5);
    EXPECT_TRUE(large);
    std::unique_ptr<ZdiPosition> plain(pos(0, 0));
    EXPECT_FALSE(DRGDM::getRadius(plain.get(), radius, large));
    EXPECT_EQ(std::make_pair(radius, large), std::make_pair(0.0, false));

    // A plain position cannot carry them: two reports, nothing set.
    ZdiConflictSet conflicts;
    DRGDM::setRadius(plain.get(), 5.0, false, &conflicts);
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Kan ikke sette egenskap, type = Position2D.");
}

TEST(ArcExports, RadiusOfPolylinePositionsAndArcShapes)
{
    // Segment lengths 10 (0-1) and 10 (1-2).
    std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {10, 0}, {10, 10}})));
    auto* polyline = dynamic_cast<ZdiPolyline*>(c->getShape());
    // Chords of no finite length (0-1 and 2-3, whose difference overflows) and one of
    // 1.7e308 (4-5).
    std::unique_ptr<ZdiCurveSegment> far(
        curve(line({{0, 0}, {HUGE_VAL, 0}, {-1e308, 0}, {1e308, 0}, {-0.85e308, 0}, {0.85e308, 0}})));
    auto* farLine = dynamic_cast<ZdiPolyline*>(far->getShape());
    struct Case {
        int index;
        double radius;
        bool set;
        ZdiPolyline* shape = nullptr;
    };
    // A radius that is no finite number spans no segment: refused, and the position
    // keeps no attribute. Nor does any radius span an endless chord, though twice a
    // radius of 1e308 is no finite number either.
    for (const Case& k :
         {Case{0, 5, false}, Case{3, 5, false}, Case{-1, 5, false}, Case{1, 4, false}, Case{1, std::nan(""), false},
          Case{1, -std::nan(""), false}, Case{1, HUGE_VAL, false}, Case{1, -HUGE_VAL, false}, Case{1, 5, true},
          Case{2, -7, true}, Case{1, 1e308, false, farLine}, Case{1, -1e308, false, farLine},
          Case{1, DBL_MAX, false, farLine}, Case{3, 1e308, false, farLine}, Case{3, -DBL_MAX, false, farLine},
          Case{5, 0.8e308, false, farLine}, Case{5, 0.9e308, true, farLine}, Case{5, -0.9e308, true, farLine}}) {
        ZdiPolyline* shape = k.shape != nullptr ? k.shape : polyline;
        EXPECT_EQ(DRGDM::setRadius(shape, k.index, k.radius, false, nullptr), k.set) << k.index << " " << k.radius;
        double written = 0;
        bool large = false;
        if (!k.set && k.index >= 1 && k.index < shape->numPositions()) {
            EXPECT_FALSE(DRGDM::getRadius(shape->getPosition(static_cast<std::uint32_t>(k.index)), written, large))
                << k.index << " " << k.radius << " " << written;
        }
    }
    double farRadius = 0;
    bool farLarge = true;
    EXPECT_TRUE(DRGDM::getRadius(farLine->getPosition(5), farRadius, farLarge));
    EXPECT_EQ(std::make_pair(farRadius, farLarge), std::make_pair(-0.9e308, false));
    EXPECT_FALSE(DRGDM::setRadius(nullptr, 1, 5, false, nullptr));
    // Not on a segment whose end holds no number either.
    std::unique_ptr<ZdiCurveSegment> unknown(curve(line({{0, 0}, {std::nan(""), 0}})));
    EXPECT_FALSE(DRGDM::setRadius(dynamic_cast<ZdiPolyline*>(unknown->getShape()), 1, 5, false, nullptr));
    double radius = 9;
    bool large = true;
    EXPECT_TRUE(DRGDM::getRadius(c.get(), radius, large, 2));
    EXPECT_EQ(std::make_pair(radius, large), std::make_pair(-7.0, false));
    EXPECT_FALSE(DRGDM::getRadius(c.get(), radius, large, 0));
    EXPECT_FALSE(DRGDM::getRadius(c.get(), radius, large, 3));
    // Without an index a polyline has no arc.
    EXPECT_FALSE(DRGDM::getRadius(static_cast<ZdiGeoObject*>(c.get()), radius, large));
    EXPECT_EQ(DRGDM::numArcs(c.get()), 2);

    auto f = calctest::feature({curve(new ZdiArc(-6.0, true, pos(0, 0), pos(10, 0)))});
    EXPECT_TRUE(DRGDM::getRadius(static_cast<ZdiGeoObject*>(f.get()), radius, large));
    EXPECT_EQ(std::make_pair(radius, large), std::make_pair(-6.0, true));
    radius = 3;
    EXPECT_FALSE(DRGDM::getRadius(static_cast<ZdiGeoObject*>(nullptr), radius, large));
    EXPECT_EQ(radius, 3.0);
}

TEST(ArcExports, CentresAndPointsOnArcs)
{
    // The quarter circle of radius 5 about (0, 0) from (5, 0) to (0, 5).
    std::unique_ptr<ZdiPosition> a(pos(5, 0)), b(pos(0, 5)), centre(pos(99, 99));
    const double r = 5.0;
    bool found = false;
    for (double sign : {1.0, -1.0}) {
        ASSERT_TRUE(DRGDM::getCenter(a.get(), b.get(), sign * r, false, centre.get()));
        if (std::hypot(centre->getX(), centre->getY()) < 1e-9)
            found = true;
        else
            EXPECT_NEAR(std::hypot(centre->getX() - 5, centre->getY() - 5), 0.0, 1e-9);
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(DRGDM::getCenter(a.get(), b.get(), 1.0, false, centre.get())) << "chord longer than the diameter";
    EXPECT_FALSE(DRGDM::getCenter(nullptr, b.get(), 5.0, false, centre.get()));

    // Three points of the circle give its radius back.
    std::unique_ptr<ZdiPosition> mid(pos(5 / std::numbers::sqrt2, 5 / std::numbers::sqrt2));
    double radius = 0;
    bool large = true;
    ASSERT_TRUE(DRGDM::getRadiusAndMajor(a.get(), mid.get(), b.get(), radius, large));
    EXPECT_NEAR(std::fabs(radius), 5.0, 1e-9);
    EXPECT_FALSE(large);

    // Points near the arc through mid, with the sign found: on it within the tolerance;
    // the ends are not inside it.
    int never = 17;
    std::unique_ptr<ZdiPosition> near(pos(5.001 / std::numbers::sqrt2, 5.001 / std::numbers::sqrt2));
    EXPECT_TRUE(DRGDM::isPointOnArc(a.get(), b.get(), radius, false, near.get(), 0.01, never));
    EXPECT_FALSE(DRGDM::isPointOnArc(a.get(), b.get(), radius, false, near.get(), 0.0001, never));
    // Beyond the start: the nearest point of the arc is the start itself.
    std::unique_ptr<ZdiPosition> before(pos(5 * std::cos(-0.3), 5 * std::sin(-0.3)));
    EXPECT_FALSE(DRGDM::isPointOnArc(a.get(), b.get(), radius, false, before.get(), 10.0, never));
    EXPECT_FALSE(DRGDM::isPointOnArc(nullptr, near.get(), 1.0, never));
    EXPECT_EQ(never, 17);

    // Radii that setRadius takes over a chord of 10 though twice them, or their squares,
    // overflow, and a radius over a chord whose square underflows: the centre is a
    // number, and the arc made a polyline has positions of numbers, no shorter than the
    // chord nor longer than the arc.
    struct Edge {
        double end;
        double radius;
        double length;  // of the arc
    };
    for (const Edge& k : {Edge{10, 1.5e154, 10}, Edge{10, 1e300, 10}, Edge{10, DBL_MAX, 10}, Edge{10, -DBL_MAX, 10},
                          Edge{1e-310, 1e-310, std::numbers::pi / 3 * 1e-310}}) {
        SCOPED_TRACE(testing::Message() << k.end << " " << k.radius);
        std::unique_ptr<ZdiPosition> s(pos(0, 0)), e(pos(k.end, 0)), c(pos(99, 99));
        ASSERT_TRUE(DRGDM::getCenter(s.get(), e.get(), k.radius, false, c.get()));
        EXPECT_EQ(c->getX(), k.end / 2);
        EXPECT_TRUE(std::isfinite(c->getY())) << c->getY();
        auto f = calctest::feature({curve(lineOf({pos(0, 0), arcPos(k.end, 0, k.radius)}))});
        ASSERT_TRUE(DRGDM::arcToPolyline(f.get(), nullptr));
        const double length = DRGDM::getLength(static_cast<ZdiGeoObject*>(f.get()));
        EXPECT_GE(length, k.end * (1 - 1e-12));
        EXPECT_LE(length, k.length * (1 + 1e-12));
        auto* shape = dynamic_cast<ZdiPolyline*>(dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0))->getShape());
        ASSERT_NE(shape, nullptr);
        EXPECT_LE(shape->numPositions(), 12);
        for (int i = 0; i < shape->numPositions(); ++i) {
            const ZdiPosition* p = shape->getPosition(static_cast<std::uint32_t>(i));
            EXPECT_TRUE(std::isfinite(p->getX()) && std::isfinite(p->getY())) << i << ": " << p->getX() << " "
                                                                                << p->getY();
        }
    }
}

TEST(ArcExports, CirclesAndArcsToPolylines)
{
    calctest::Geos geos;
    ZdiCircle circle(10.0, pos(0, 0));
    std::unique_ptr<ZdiPolyline> ring = DRGDM::circleToPolyline(&circle, 0.01);
    ASSERT_NE(ring, nullptr);
    ASSERT_GT(ring->numPositions(), 8);
    for (int i = 0; i < ring->numPositions(); ++i) {
        const ZdiPosition* p = ring->getPosition(static_cast<std::uint32_t>(i));
        EXPECT_LE(std::hypot(p->getX(), p->getY()), 10.0 + 1e-9);
    }
    EXPECT_NEAR(DRGDM::getArea(ring.get()), std::numbers::pi * 100.0, 0.01 * 2 * std::numbers::pi * 10.0);
    ZdiCircle none(0.0, pos(0, 0));
    EXPECT_EQ(DRGDM::circleToPolyline(&none, 0.01), nullptr);
    EXPECT_EQ(DRGDM::circleToPolyline(static_cast<const ZdiCircle*>(nullptr), 0.01), nullptr);

    auto f = calctest::feature({curve(lineOf({pos(0, 0), arcPos(10, 0, 5.0)}))});
    ASSERT_EQ(DRGDM::numArcs(f.get()), 1);
    EXPECT_TRUE(DRGDM::arcToPolyline(f.get(), nullptr));
    EXPECT_EQ(DRGDM::numArcs(f.get()), 0);
    EXPECT_GT(DRGDM::numPositions(static_cast<ZdiGeoObject*>(f.get())), 3);
    // Half a circle of radius 5: the length of the polyline comes near 5 pi.
    EXPECT_NEAR(DRGDM::getLength(static_cast<ZdiGeoObject*>(f.get())), 5.0 * std::numbers::pi, 0.05);
    EXPECT_FALSE(DRGDM::arcToPolyline(nullptr, nullptr));
    EXPECT_FALSE(DRGDM::circleToPolyline(static_cast<ZdiGeoObject*>(nullptr), nullptr));
}

TEST(ArcExports, MakeArcRecordsOnlyChanges)
{
    ZdiCurveSegmentType linje{"LINJE", "", false};
    ZdiCurveSegmentType bue{"BUE", "", false};
    ZdiFeatureType type{"VEG", "", false, 0};
    type.addSpatialType(&linje);
    type.addSpatialType(&bue);
    ZdiGeodataSet set;
    auto* straight = calctest::newFeature({curve(line({{0, 0}, {10, 0}}), 1)});
    straight->setPersistentID(1);
    set.addComposite(straight);
    ZdiConflictSet conflicts;
    EXPECT_EQ(DRGDM::makeArc(&set, 0, &conflicts), nullptr);

    auto* bent = calctest::newFeature({curve(lineOf({pos(0, 0), pos(10, 0), arcPos(20, 0, 6), pos(30, 0)}), 2)});
    bent->setPersistentID(2);
    bent->setSpatialObjectType(&type);
    set.addComposite(bent);
    std::unique_ptr<ZdiActionSequence> changes(DRGDM::makeArc(&set, 0, &conflicts));
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(DRGDM::numArcs(&set), 1);
    EXPECT_EQ(DRGDM::makeArc(nullptr, 0, &conflicts), nullptr);
    DRGDM::makeArc(nullptr, &conflicts);
}

} // namespace
