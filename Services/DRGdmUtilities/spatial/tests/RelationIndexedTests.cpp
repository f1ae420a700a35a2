// The strip index of one reference surface: point-in-area and the four mode tests,
// checked against GEOS on the same rings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DRGdmMessages.h"
#include "DRGdmRelationIndexed.h"
#include "DRGdmUtilityCallback.h"
#include "SpatialGeos.h"
#include "SpatialRings.h"
#include "TestModel.h"
#include "ZdiSpatialPropertyType.h"

namespace RelationIndexedTests {

using namespace calctest;
using spatialtest::Geos;
using spatialtest::Ring;
using spatialtest::polyline;
using spatialtest::squareRing;

namespace {

// Expects a ring whose last position repeats the first, and returns a surface that the caller must
// hand to a feature or a larger surface.
ZdiGeometrySurface* polygonOf(const Ring& ring)
{
    return new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(polyline(ring)));
}

// A star of 2n points with radii alternating between r1 and r2: concave.
Ring star(double cx, double cy, int n, double r1, double r2)
{
    Ring ring;
    // Half a turn is split into n steps, so 2n steps go once round. With n = 7 there are 14
    // corners, and the repeated first one makes 15 positions.
    for (int i = 0; i < 2 * n; ++i) {
        const double a = M_PI * i / n;
        const double r = i % 2 == 0 ? r1 : r2;
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    ring.push_back(ring.front());
    return ring;
}

// A wobbly ring of n positions.
Ring wobble(int n)
{
    Ring ring;
    // Produces n - 1 distinct corners; the closing position brings the count to n, which
    // StripCount relies on.
    for (int i = 0; i < n - 1; ++i) {
        const double a = 2.0 * M_PI * i / (n - 1);
        // The radius stays between 415 and 585, as the waves add at most 60 + 25. It is never near
        // zero while the angle keeps growing, so the ring does not cross itself.
        const double r = 500.0 + 60.0 * std::sin(7.0 * a) + 25.0 * std::cos(23.0 * a);
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    ring.push_back(ring.front());
    return ring;
}

// The surfaces are passed on without copying, so a caller must not use one pointer in two complex
// surfaces.
ZdiComplexSurface* complexOf(ZdiSimpleSurface* exterior, std::vector<ZdiSimpleSurface*> holes)
{
    auto* c = new ZdiComplexSurface();
    c->setExterior(exterior);
    for (ZdiSimpleSurface* h : holes)
        c->addInterior(h);
    return c;
}

// Holds the same shape twice, as a feature for the index and as a GEOS geometry for the expected
// answer. The two must be built from the same positions or the comparison means nothing.
struct Reference {
    std::string name;
    std::unique_ptr<ZdiFeature> feature;
    Geos::Geom area;
};

std::vector<Reference> references(const Geos& geos)
{
    std::vector<Reference> out;
    const Ring starRing = star(50, 50, 7, 45, 18);
    out.push_back({"star polygon", feature({polygonOf(starRing)}), geos.polygon(starRing)});

    // The hole covers 30 to 70 in both directions, well inside the outer square, so points in it
    // are within the bounds but not in the area.
    const Ring outer = squareRing(0, 0, 100);
    const Ring hole = squareRing(30, 30, 40);
    out.push_back({"complex surface with a hole",
                   feature({complexOf(boundary({{curve(polyline(outer)), false}}),
                                      {boundary({{curve(polyline(hole)), false}})})}),
                   geos.polygon(outer, {hole})});

    // One ring of two curves, the second stored backwards and signed.
    const Ring first{{0, 0}, {80, 0}, {80, 60}};
    // The ring has to continue from (80, 60) over (20, 70) to (0, 0), but this curve is stored
    // from (0, 0). The true flag passed with it below makes it run backwards.
    const Ring second{{0, 0}, {20, 70}, {80, 60}};
    out.push_back({"boundary of two curves",
                   feature({boundary({{curve(polyline(first)), false}, {curve(polyline(second)), true}})}),
                   geos.polygon({{0, 0}, {80, 0}, {80, 60}, {20, 70}, {0, 0}})});

    // By the rule checked in StripCount this ring gets 202 strips, so the index is also tested
    // with many narrow ones.
    const Ring big = wobble(3000);
    out.push_back({"polygon of 3000 positions", feature({polygonOf(big)}), geos.polygon(big)});
    return out;
}

} // namespace

// One strip per 15 positions of the exterior, and two spare ones.
TEST(RelationIndexed, StripCount)
{
    // Whole division gives 29 / 15 = 1 and 30 / 15 = 2, so with the two spare strips the count
    // steps from 3 to 4 there. The square has 5 positions, which divide to 0, but still gets 3
    // strips, so at least one is counted before the spares.
    const std::vector<std::pair<int, int>> cases{{5, 3}, {29, 3}, {30, 4}, {3000, 202}};
    for (const auto& [positions, strips] : cases) {
        auto f = feature({polygonOf(positions == 5 ? squareRing(0, 0, 10) : wobble(positions))});
        DRGdmRelationIndexed relation(f.get(), nullptr);
        EXPECT_EQ(relation.numStrips(), strips) << positions;
    }
}

TEST(RelationIndexed, PointInAreaMatchesGeos)
{
    Geos geos;
    for (Reference& ref : references(geos)) {
        SCOPED_TRACE(ref.name);
        DRGdmRelationIndexed relation(ref.feature.get(), nullptr);
        ASSERT_NE(relation.getReference(), nullptr);
        double x0, y0, x1, y1;
        ASSERT_TRUE(relation.getBounds(x0, y0, x1, y1));
        // Widening the bounds by 30 percent on each side makes the random points also fall left,
        // right, above and below the strips.
        const double wx = (x1 - x0) * 0.3;
        const double wy = (y1 - y0) * 0.3;
        // A fixed seed repeats the same points in every run with the same library, so a failure
        // can be reproduced.
        std::mt19937 random(11);
        std::uniform_real_distribution<double> px(x0 - wx, x1 + wx);
        std::uniform_real_distribution<double> py(y0 - wy, y1 + wy);
        const auto outline = geos.boundary(ref.area.get());
        int inside = 0;
        for (int i = 0; i < 800; ++i) {
            const double x = px(random);
            const double y = py(random);
            const auto p = geos.point(x, y);
            // On the outline itself the answer hangs on rounding, and GEOS does not count boundary
            // points as contained, so points this close are left out.
            if (geos.distance(p.get(), outline.get()) < 1e-7)
                continue;
            const bool expected = geos.contains(ref.area.get(), p.get());
            inside += expected ? 1 : 0;
            ASSERT_EQ(relation.isInside(x, y), expected) << x << ", " << y;
        }
        // Guards against a run that proves little: if nearly all points fell outside, an index
        // that always answered false would pass.
        EXPECT_GT(inside, 30);
    }
}

// A ring with an arc: one side is a circular arc of radius 60 bulging outward.
TEST(RelationIndexed, PointInAreaWithArcs)
{
    Geos geos;
    // The arc joins (100, 0) and (100, 100), so half its chord is 50 and the centre lies sqrt(3600
    // - 2500), about 33.17, left of x = 100, at about 66.83.
    const double c = 100.0 - std::sqrt(60.0 * 60.0 - 50.0 * 50.0); // the centre's x
    Ring exact{{0, 0}, {100, 0}};
    const double half = std::atan2(50.0, 100.0 - c);
    // The loop leaves out both ends of the arc, since (100, 0) is already in the ring and (100,
    // 100) is added after it.
    for (int i = 1; i < 500; ++i) {
        const double a = -half + 2.0 * half * i / 500;
        exact.emplace_back(c + 60.0 * std::cos(a), 50.0 + 60.0 * std::sin(a));
    }
    exact.insert(exact.end(), {{100, 100}, {0, 100}, {0, 0}});
    const auto area = geos.polygon(exact);
    const auto outline = geos.boundary(area.get());

    // The rightmost point of the arc, at about x = 126.83 and y = 50, which also serves as the
    // middle point of the arc curve below.
    const double bulge = c + 60.0;
    std::vector<std::pair<std::string, std::unique_ptr<ZdiFeature>>> shapes;
    // The arc on the position it leads to (counter-clockwise: negative radius).
    shapes.emplace_back("polyline arc",
                        feature({new ZdiGeometrySurface(nullptr, nullptr,
                                                        new ZdiPolygon(lineOf({pos(0, 0), pos(100, 0),
                                                                               arcPos(100, 100, -60.0), pos(0, 100),
                                                                               pos(0, 0)})))}));
    // The same outline in two curves: the straight sides run from (100, 100) round to (100, 0),
    // and the arc leads back to the start.
    shapes.emplace_back("arc curve in a boundary",
                        feature({boundary({{curve(line({{100, 100}, {0, 100}, {0, 0}, {100, 0}})), false},
                                           {curve(new ZdiArc(pos(100, 0), pos(bulge, 50), pos(100, 100))), false}})}));
    for (auto& [name, f] : shapes) {
        SCOPED_TRACE(name);
        DRGdmRelationIndexed relation(f.get(), nullptr);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> px(-10, 140);
        std::uniform_real_distribution<double> py(-10, 110);
        for (int i = 0; i < 800; ++i) {
            const double x = px(random);
            const double y = py(random);
            const auto p = geos.point(x, y);
            // The GEOS ring replaces the arc by 500 chords, which lie up to about 0.0001 inside
            // it. The margin must exceed that gap, or points between chord and arc would give
            // false failures.
            if (geos.distance(p.get(), outline.get()) < 1e-3)
                continue;
            ASSERT_EQ(relation.isInside(x, y), geos.contains(area.get(), p.get())) << x << ", " << y;
        }
        // Both points lie right of the chord at x = 100, so only the arc decides: its edge is at
        // about 126.83 here, between 120 and 130.
        EXPECT_TRUE(relation.isInside(120, 50));
        EXPECT_FALSE(relation.isInside(130, 50));
    }
}

// Random short curves against a concave reference: the modes agree with GEOS.
TEST(RelationIndexed, ModeTestsMatchGeos)
{
    Geos geos;
    for (Reference& ref : references(geos)) {
        SCOPED_TRACE(ref.name);
        DRGdmRelationIndexed relation(ref.feature.get(), nullptr);
        double x0, y0, x1, y1;
        relation.getBounds(x0, y0, x1, y1);
        const double w = x1 - x0;
        const double h = y1 - y0;
        std::mt19937 random(23);
        std::uniform_real_distribution<double> px(x0 - 0.2 * w, x1 + 0.2 * w);
        std::uniform_real_distribution<double> py(y0 - 0.2 * h, y1 + 0.2 * h);
        std::uniform_real_distribution<double> step(-0.15, 0.15);
        // Counts curves that are within, crossing and outside, in that order, so that the checks
        // after the loop can demand more than ten of each.
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < 300; ++i) {
            Ring ring{{px(random), py(random)}};
            // Gives one to four segments, each moving at most 15 percent of the extent per axis,
            // so curves stay short enough for some to lie wholly inside.
            const int n = 1 + i % 4;
            for (int k = 0; k < n; ++k)
                ring.emplace_back(ring.back().first + step(random) * w, ring.back().second + step(random) * h);
            auto c = feature({curve(polyline(ring))});
            // The spatial object is borrowed from the feature, which must live until the four mode
            // tests are done.
            ZdiSpatialObject* s = c->getSpatial(0);
            const auto g = geos.line(ring);
            const bool meets = geos.intersects(g.get(), ref.area.get());
            const bool within = geos.within(g.get(), ref.area.get());
            // A curve that is within also intersects, so within has to be asked first; otherwise
            // such curves would be counted as crossing.
            counts[within ? 0 : meets ? 1 : 2]++;
            // The four modes form two complementary pairs: outside negates inside-or-intersects,
            // and outside-or-intersects negates within. Two answers from GEOS therefore settle all
            // four. The same index serves all 300 curves, so state left over from one would
            // disturb the next.
            ASSERT_EQ(relation.isInsideOrIntersects(s), meets) << i;
            ASSERT_EQ(relation.isOutside(s), !meets) << i;
            ASSERT_EQ(relation.isWithin(s), within) << i;
            ASSERT_EQ(relation.isOutsideOrIntersects(s), !within) << i;
        }
        // Each outcome occurs.
        EXPECT_GT(counts[0], 10);
        EXPECT_GT(counts[1], 10);
        EXPECT_GT(counts[2], 10);
    }
}

// The cases that the crossing tests do not settle alone, against the square [0, 100]^2.
TEST(RelationIndexed, ModeTestCases)
{
    // Declared before the cases, as the text case refers to it by address.
    ZdiCurveSegmentType text("TEKST", "", false);
    struct Case {
        const char* name;
        std::function<ZdiSpatialObject*()> make;
        bool insideOrIntersects;
        bool within;
        bool outside;
        bool outsideOrIntersects;
    };
    // The curve through the square has both ends outside, so testing its end positions is not
    // enough. A ring around the reference crosses no edge either, yet overlaps it. With a hole
    // from -10 to 110 the surface has nothing in common with the square, while a hole from 40 to
    // 60 leaves an overlap.
    const std::vector<Case> cases{
        {"point inside", [] { return point(50, 50); }, true, true, false, false},
        {"point outside", [] { return point(150, 50); }, false, false, true, true},
        {"point right beyond the strips", [] { return point(1000, 50); }, false, false, true, true},
        {"curve inside", [] { return curve(line({{10, 10}, {20, 30}})); }, true, true, false, false},
        {"curve across", [] { return curve(line({{50, 50}, {150, 50}})); }, true, false, false, true},
        {"curve through, ends outside", [] { return curve(line({{-10, 50}, {110, 50}})); }, true, false, false, true},
        {"curve far right", [] { return curve(line({{500, 0}, {600, 10}})); }, false, false, true, true},
        {"text of three positions, third far out",
         [&] {
             // The third position lies far outside, but the expected answer is within: for a curve
             // of this type it does not count as part of the line.
             auto* c = curve(line({{10, 10}, {20, 10}, {900, 900}}));
             c->setSpatialObjectType(&text);
             return c;
         },
         true, true, false, false},
        {"rectangle surface", [] {
             return new ZdiGeometrySurface(nullptr, nullptr,
                                           new ZdiRectangle(pos(10, 10), pos(20, 10), pos(20, 20), pos(10, 20)));
         }, false, true, true, false},
        {"boundary ring around the reference", [] { return boundary({{curve(square(-10, -10, 120)), false}}); }, true,
         false, false, true},
        {"boundary ring inside", [] { return boundary({{curve(square(10, 10, 20)), false}}); }, true, true, false,
         false},
        {"polygon surface around the reference", [] { return polygonOf(squareRing(-10, -10, 120)); }, true, false,
         false, true},
        {"complex surface inside with a hole",
         [] { return complexOf(polygonOf(squareRing(20, 20, 60)), {polygonOf(squareRing(40, 40, 20))}); }, true, true,
         false, false},
        {"complex surface whose hole holds the reference",
         [] { return complexOf(polygonOf(squareRing(-50, -50, 200)), {polygonOf(squareRing(-10, -10, 120))}); },
         false, false, true, true},
        {"complex surface with a hole around the reference",
         [] { return complexOf(polygonOf(squareRing(-50, -50, 200)), {polygonOf(squareRing(40, 40, 20))}); }, true,
         false, false, true},
        {"arc across", [] { return curve(new ZdiArc(pos(50, 50), pos(100, 80), pos(150, 50))); }, true, false,
         false, true},
        {"arc inside", [] { return curve(new ZdiArc(pos(20, 20), pos(30, 30), pos(40, 20))); }, true, true, false,
         false},
    };
    auto reference = feature({polygonOf(squareRing(0, 0, 100))});
    DRGdmRelationIndexed relation(reference.get(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new feature takes in the object made by the case, and the holder deletes the feature
        // at the end of each round. The cast is needed because the cases return the more general
        // base type.
        std::unique_ptr<ZdiFeature> holder(newFeature({dynamic_cast<ZdiSpatialPropertyObject*>(c.make())}));
        ZdiSpatialObject* s = holder->getSpatial(0);
        EXPECT_EQ(relation.isInsideOrIntersects(s), c.insideOrIntersects);
        EXPECT_EQ(relation.isWithin(s), c.within);
        EXPECT_EQ(relation.isOutside(s), c.outside);
        EXPECT_EQ(relation.isOutsideOrIntersects(s), c.outsideOrIntersects);
    }
}

namespace {

// Records what the index reports, so that a test can look at it after the constructor has run.
struct Messages : DRGDM::DRGdmUtilityCallbackInterface {
    std::vector<std::pair<int, std::string>> seen;
    int notify(int kind) override
    {
        // The text is copied out of the inherited member during the call, so a later message
        // cannot change what was recorded.
        seen.emplace_back(kind, message);
        return 0;
    }
};

} // namespace

// A hole that starts outside its surface is told to the callback, with its position.
TEST(RelationIndexed, HoleOutsideIsReported)
{
    // The first round, with the hole at (40, 40) inside the surface, is the control: it must
    // report nothing.
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        auto surface = feature({complexOf(boundary({{curve(square(0, 0, 100)), false}}),
                                          {boundary({{curve(square(outside ? 200 : 40, 40, 10)), false}})})});
        Messages callback;
        // No method of the index is called afterwards, so the report must come while it is being
        // built. The callback is declared first and so outlives the index.
        DRGdmRelationIndexed relation(surface.get(), &callback);
        if (!outside) {
            EXPECT_TRUE(callback.seen.empty());
            continue;
        }
        // Stops the test unless there is exactly one report, since the lines below read element 0.
        ASSERT_EQ(callback.seen.size(), 1u);
        EXPECT_EQ(callback.seen[0].first, 6);
        EXPECT_EQ(callback.seen[0].second, drgdm::messageText(70));
        // The position is the first one of the hole, (200, 40), and not one on the surface.
        EXPECT_EQ(callback.messageX, 200.0);
        EXPECT_EQ(callback.messageY, 40.0);
    }
}

TEST(RelationIndexed, DegenerateReferences)
{
    // No reference at all, and a reference of zero width: no strips to speak of, nothing
    // is inside, nothing breaks.
    auto none = feature({point(1, 1)});
    // The feature holds just a point, which cannot serve as a reference surface.
    DRGdmRelationIndexed empty(none.get(), nullptr);
    EXPECT_EQ(empty.getReference(), nullptr);
    EXPECT_FALSE(empty.isInside(1, 1));

    // All x values are 5, so the width to be divided into strips is zero.
    auto flat = feature({polygonOf({{5, 0}, {5, 10}, {5, 20}, {5, 0}})});
    DRGdmRelationIndexed thin(flat.get(), nullptr);
    EXPECT_FALSE(thin.isInside(5, 5));
    std::unique_ptr<ZdiFeature> c(newFeature({curve(line({{0, 5}, {10, 5}}))}));
    // The curve crosses the flat ring at (5, 5), but a reference without width has nothing to
    // meet, so the answer stays false.
    EXPECT_FALSE(thin.isInsideOrIntersects(c->getSpatial(0)));
}

TEST(RelationIndexed, Diagnostics)
{
    // By the rule in StripCount, 61 / 15 gives 4 and the two spares make 6 strips, so the set
    // below must hold 10 or 11 composites.
    auto reference = feature({polygonOf(wobble(61))}); // four strips wide
    DRGdmRelationIndexed relation(reference.get(), nullptr);
    std::unique_ptr<ZdiGeodataSet> strips(relation.showStrips());
    // Four strip borders (a fifth when rounding leaves the last one short of the
    // right edge) and one feature per strip.
    EXPECT_GE(strips->numComposites(), 4 + relation.numStrips());
    EXPECT_LE(strips->numComposites(), 5 + relation.numStrips());
    // The number passed is the number of tests, and the result holds one composite for each.
    std::unique_ptr<ZdiGeodataSet> random(relation.randomTest(50));
    EXPECT_EQ(random->numComposites(), 50);
}

// A ring inside the reference's exterior that holds one of its holes is partly outside,
// as a boundary ring and as a polygon surface alike.
TEST(RelationIndexed, RingAroundAHole)
{
    // The hole covers 40 to 60 and the rings below 30 to 70, so no edges cross and every corner of
    // the rings is in the area. Just the hole lying inside the ring shows that it is not within.
    auto reference = feature({complexOf(polygonOf(squareRing(0, 0, 100)), {polygonOf(squareRing(40, 40, 20))})});
    DRGdmRelationIndexed relation(reference.get(), nullptr);
    std::unique_ptr<ZdiFeature> rings(
        newFeature({boundary({{curve(square(30, 30, 40)), false}}), polygonOf(squareRing(30, 30, 40)),
                    polygonOf(squareRing(10, 10, 20))}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(relation.isInsideOrIntersects(rings->getSpatial(static_cast<std::uint32_t>(i)))) << i;
        EXPECT_FALSE(relation.isWithin(rings->getSpatial(static_cast<std::uint32_t>(i)))) << i;
    }
    // The third surface covers 10 to 30 and holds no hole, so it must still count as within.
    EXPECT_TRUE(relation.isWithin(rings->getSpatial(2)));
}

} // namespace RelationIndexedTests
