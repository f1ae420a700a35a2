// Conversion of model spatials and shapes into boost.geometry rings and polygons.
#include "DRGdmBoost.h"
#include "Geos.h"
#include "TestModel.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace calctest;

namespace {

using XYs = std::vector<XY>;

// Drops the owner of each position, so that rings can be compared with plain coordinate lists.
XYs points(const BoostRing& ring)
{
    XYs out;
    for (const BoostPosition& p : ring)
        out.emplace_back(p.x, p.y);
    return out;
}

void expectNear(const XYs& got, const XYs& want, const char* name)
{
    // Stops before the loop would index past the shorter list. In gtest a failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << name << " #" << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << name << " #" << i;
    }
}

// (0, 0), (10, 0), then a half circle of radius 5 to (20, 0) bulging to -y (radius
// -5: counter-clockwise), then (30, 0).
ZdiCurveSegment* withArc()
{
    // The radius sits on the position where the arc ends, so the arc runs from (10, 0) to (20, 0)
    // about (15, 0).
    return curve(lineOf({pos(0, 0), pos(10, 0), arcPos(20, 0, -5), pos(30, 0)}));
}

} // namespace

TEST(BoostRings, PolylineArcsForwardAndReversed)
{
    std::unique_ptr<ZdiCurveSegment> c(withArc());
    DRGdmBoost plain;
    BoostRing forward;
    DRGDM::spatialToBoostRings(&plain, nullptr, c.get(), forward, false);
    // The default converter writes an arc as start, middle and end only: the one added position is
    // (15, -5).
    expectNear(points(forward), {{0, 0}, {10, 0}, {15, -5}, {20, 0}, {30, 0}}, "forward");
    // With no feature given, the positions name the spatial as their owner.
    EXPECT_EQ(forward.front().owner, c.get());
    BoostRing backward;
    DRGDM::spatialToBoostRings(&plain, nullptr, c.get(), backward, true);
    // Walking backwards swaps the arc's ends, yet the middle must stay on the -y side. Keeping the
    // radius sign unchanged for the reversed walk would put it at (15, 5).
    expectNear(points(backward), {{30, 0}, {20, 0}, {15, -5}, {10, 0}, {0, 0}}, "reversed");

    // Constructed with false, the converter densifies arcs instead of adding just the middle.
    DRGdmBoost dense(false);
    BoostRing d;
    DRGDM::spatialToBoostRings(&dense, nullptr, c.get(), d, false);
    ASSERT_GT(d.size(), 10u);
    EXPECT_EQ(points(d)[1], (XY{10, 0}));
    EXPECT_EQ(points(d)[d.size() - 2], (XY{20, 0}));
    // Covers the positions strictly between the arc's ends. As y must be below 0, this also shows
    // that neither end is written twice.
    for (std::size_t i = 2; i + 2 < d.size(); ++i) {
        EXPECT_NEAR(std::hypot(d[i].x - 15, d[i].y), 5, 1e-9);
        // A chord with sagitta s on radius r is 2 * sqrt(2rs - s * s) long; leaving out s * s
        // gives a slightly larger limit, here about 0.894.
        EXPECT_LT(d[i].y, 0);
        // Chords of at most 0.02 sagitta on a radius of 5.
        EXPECT_LT(std::hypot(d[i].x - d[i - 1].x, d[i].y - d[i - 1].y), 2 * std::sqrt(2 * 5 * 0.02) + 1e-9);
    }
}

TEST(BoostRings, SmallAndStraightArcsDensified)
{
    DRGdmBoost dense(false);
    // An arc of radius 0.01: start, halfway, end.
    ZdiArc tiny(pos(0, 0), pos(0.01, 0.01), pos(0.02, 0));
    BoostRing t;
    DRGDM::shapeToBoostRing(&dense, nullptr, &tiny, t, false);
    // A sagitta of 0.02 is this arc's whole diameter, so it gives no useful step. The arc must
    // still keep its middle and not shrink to its chord.
    expectNear(points(t), {{0, 0}, {0.01, 0.01}, {0.02, 0}}, "radius 0.01");
    // Three collinear arc positions: start, the chord's midpoint, end.
    ZdiArc straight(pos(0, 0), pos(1, 0), pos(10, 0));
    BoostRing s;
    DRGDM::shapeToBoostRing(&dense, nullptr, &straight, s, false);
    // No circle passes through collinear positions. The given middle (1, 0) is not used; (5, 0) is
    // computed from the two ends.
    expectNear(points(s), {{0, 0}, {5, 0}, {10, 0}}, "collinear");
}

TEST(BoostRings, DuplicatesRectanglesAndOtherKinds)
{
    DRGdmBoost plain;
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {0.0004, 0.0006}, {0.0008, 0.001}}));
    BoostRing r;
    DRGDM::shapeToBoostRing(&plain, nullptr, l.get(), r, false);
    // The steps are 0.0004 by 0.0006 and 0.0004 by 0.0004. Three positions become two, so near
    // positions are merged without being equal.
    EXPECT_EQ(r.size(), 2u) << "0.0004 and 0.0004 apart: only the first";

    // Either diagonal is enough to define the rectangle; the two null corners are worked out from
    // the given ones.
    ZdiRectangle a(pos(0, 0), nullptr, pos(4, 3), nullptr);
    ZdiRectangle b(nullptr, pos(4, 0), nullptr, pos(0, 3));
    BoostRing ra;
    BoostRing rb;
    // One call asks for the reversed direction and the other does not, yet both rings run
    // clockwise and closed, each from the first corner it was given.
    DRGDM::shapeToBoostRing(&plain, nullptr, &a, ra, true);
    DRGDM::shapeToBoostRing(&plain, nullptr, &b, rb, false);
    expectNear(points(ra), {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {0, 0}}, "lower-left and upper-right");
    expectNear(points(rb), {{4, 3}, {4, 0}, {0, 0}, {0, 3}, {4, 3}}, "lower-right and upper-left");

    ZdiCircle circle(3, pos(0, 0));
    BoostRing none;
    DRGDM::shapeToBoostRing(&plain, nullptr, &circle, none, false);
    std::unique_ptr<ZdiSinglePoint> pt(point(1, 1));
    DRGDM::spatialToBoostRings(&plain, nullptr, pt.get(), none, false);
    // Circles and points add nothing and raise no error. The same ring is passed on below, so it
    // must still be empty there.
    EXPECT_TRUE(none.empty());

    // A feature with two spatials and no spatial given: nothing for the rings, the
    // surface for the polygon.
    std::unique_ptr<ZdiFeature> f = feature({point(1, 1), polygonSurface({{0, 0}, {0, 5}, {5, 5}, {0, 0}})});
    DRGDM::spatialToBoostRings(&plain, f.get(), nullptr, none, false);
    EXPECT_TRUE(none.empty());
    BoostPolygon polygon;
    plain.featureToBoostPolygon(f.get(), nullptr, polygon);
    EXPECT_EQ(polygon.outer().size(), 4u);
    // Here a feature is given, so it becomes the owner, although the positions come from its
    // surface.
    EXPECT_EQ(polygon.outer().front().owner, f.get());
}

TEST(BoostRings, ComplexSurfacesAgreeWithGeos)
{
    // The second curve is walked backwards, from (10, 10) over (0, 10) to (0, 0), so the two join
    // into one closed ring. The shared corner (10, 10) appears once, giving five positions.
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}}), 1), false},
                                                                       {curve(line({{0, 0}, {0, 10}, {10, 10}}), 2), true}}));
    complex->addInterior(boundary({{curve(square(2, 2, 3), 3), false}}));
    complex->addInterior(boundary({{curve(new ZdiPolyline(), 4), false}}));
    std::unique_ptr<ZdiFeature> f = feature({complex});

    BoostPolygon exteriorOnly;
    DRGdmBoost().featureToBoostPolygon(f.get(), nullptr, exteriorOnly);
    // The default converter leaves interiors out; constructed with true, it adds them.
    EXPECT_TRUE(exteriorOnly.inners().empty());

    BoostPolygon polygon;
    DRGdmBoost(true).featureToBoostPolygon(f.get(), nullptr, polygon);
    ASSERT_EQ(polygon.inners().size(), 1u) << "an interior without points leaves no ring";
    expectNear(points(polygon.outer()), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, "exterior");
    // The area in Boost.Geometry is signed by ring direction. Exterior and hole both run
    // counter-clockwise here, so without this step the hole would be added, not subtracted. The
    // expected area is 100 - 9 = 91.
    boost::geometry::correct(polygon);
    Geos geos;
    auto reference = geos.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                                  {{{2, 2}, {5, 2}, {5, 5}, {2, 5}, {2, 2}}});
    EXPECT_NEAR(boost::geometry::area(polygon), geos.area(reference.get()), 1e-9);
}
