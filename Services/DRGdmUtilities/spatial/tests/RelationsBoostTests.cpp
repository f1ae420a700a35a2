// The parallel outside query against GEOS's disjointness on the same geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "DRGdmRelationsBoost.h"
#include "SpatialGeos.h"
#include "SpatialRings.h"
#include "TestModel.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialPropertyType.h"

namespace RelationsBoostTests {

using namespace calctest;
using spatialtest::Geos;
using spatialtest::Ring;
using spatialtest::polyline;
using spatialtest::squareRing;

namespace {

// The permitted area: a square of 100 with a square hole of 20, its exterior stored
// counter-clockwise and its hole clockwise (the converter's order is not trusted).
std::unique_ptr<ZdiFeature> area()
{
    // The outer ring runs from 0 to 100 and the hole from 40 to 60 on both axes. Only the hole is
    // reversed, so the two rings wind in opposite directions.
    auto* c = new ZdiComplexSurface();
    c->setExterior(boundary({{curve(polyline(squareRing(0, 0, 100))), false}}));
    Ring hole = squareRing(40, 40, 20);
    std::reverse(hole.begin(), hole.end());
    c->addInterior(boundary({{curve(polyline(hole)), false}}));
    return feature({c});
}

// Lends the first geometry of the feature, so the feature must outlive the pointer. The result is
// null if that geometry is not a surface.
ZdiSurface* surfaceOf(ZdiFeature* f)
{
    return dynamic_cast<ZdiSurface*>(f->getSpatial(0));
}

// Collects object addresses, so comparing two results tests identity: the query has to hand back
// the very objects that are in the queried set, not copies of them.
std::set<const ZdiPersistentObject*> found(ZdiFeatureSet* set)
{
    std::set<const ZdiPersistentObject*> out;
    for (int i = 0; i < set->numFeatures(); ++i)
        out.insert(set->getFeature(static_cast<std::uint32_t>(i)));
    return out;
}

} // namespace

TEST(RelationsBoost, OutsideMatchesGeos)
{
    Geos geos;
    auto permitted = area();
    const auto reference = geos.polygon(squareRing(0, 0, 100), {squareRing(40, 40, 20)});
    ZdiGeodataSet set;
    std::vector<Geos::Geom> shapes;
    // The fixed seed gives the same shapes on every run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(8);
    // Reaches 30 beyond the area on each side, so shapes land outside, inside, in the hole and
    // across both outlines.
    std::uniform_real_distribution<double> place(-30, 130);
    std::uniform_real_distribution<double> step(-15, 15);
    for (int i = 0; i < 3000; ++i) {
        const double x = place(random);
        const double y = place(random);
        // The shape kinds rotate, giving 1000 each of points, curves and squares. Each branch adds
        // to both containers, because index i is what ties a feature to its GEOS twin.
        switch (i % 3) {
        case 0:
            set.addComposite(newFeature({point(x, y)}));
            shapes.push_back(geos.point(x, y));
            break;
        case 1: {
            // Both later vertices are offset from the first one, not from each other. Braced lists
            // are evaluated left to right, which keeps the sequence of draws fixed.
            const Ring ring{{x, y}, {x + step(random), y + step(random)}, {x + step(random), y + step(random)}};
            set.addComposite(newFeature({curve(polyline(ring))}));
            shapes.push_back(geos.line(ring));
            break;
        }
        default: {
            // The side lies between 2 and 7, small enough for a whole square to fit in the hole of
            // 20.
            const Ring ring = squareRing(x, y, 2 + std::fabs(step(random)) / 3);
            set.addComposite(newFeature({new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(polyline(ring)))}));
            shapes.push_back(geos.polygon(ring));
        }
        }
    }
    // GEOS counts touching as intersecting, so a shape that merely meets an outline is not wanted
    // here.
    std::set<const ZdiPersistentObject*> want;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (!geos.intersects(shapes[i].get(), reference.get()))
            want.insert(set.getComposite(static_cast<std::uint32_t>(i)));
    // Guards against a sample so poor that the comparisons below would say little.
    ASSERT_GT(want.size(), 300u);
    DRGdmRelationsBoost query;
    // The same query object runs twice on the same input, to show that the first run leaves
    // nothing behind that alters the second.
    std::unique_ptr<ZdiFeatureSet> first(query.getFeatures(surfaceOf(permitted.get()), &set, DRGDM::spatialOutside));
    std::unique_ptr<ZdiFeatureSet> again(query.getFeatures(surfaceOf(permitted.get()), &set, DRGDM::spatialOutside));
    // The count is compared as well because the set of addresses would hide an object returned
    // twice.
    EXPECT_EQ(static_cast<std::size_t>(first->numFeatures()), want.size());
    EXPECT_EQ(found(first.get()), want);
    EXPECT_EQ(found(again.get()), want);
}

TEST(RelationsBoost, EdgeCases)
{
    auto permitted = area();
    ZdiSurface* surface = surfaceOf(permitted.get());
    // The lambda and the feature it makes refer to this type, so it is declared before the sets
    // that hold such a feature and outlives them.
    ZdiSinglePointType punkt("PUNKT", "", false);
    struct Case {
        const char* name;
        std::function<ZdiGeoObject*()> make;
        bool outside;
    };
    // Contact with either outline means not outside. A square at 45 with side 5 ends at 50, clear
    // of the hole's edge, while side 15 ends at 60, exactly on it.
    const std::vector<Case> cases{
        {"point on the outer boundary", [] { return newFeature({point(100, 50)}); }, false},
        {"point on the hole's boundary", [] { return newFeature({point(40, 50)}); }, false},
        {"point strictly in the hole", [] { return newFeature({point(50, 50)}); }, true},
        {"point far out", [] { return newFeature({point(500, 50)}); }, true},
        {"line touching from outside", [] { return newFeature({curve(line({{100, 50}, {120, 50}}))}); }, false},
        {"line in the hole", [] { return newFeature({curve(line({{45, 45}, {55, 55}}))}); }, true},
        {"surface in the hole, apart",
         [] { return newFeature({new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(polyline(squareRing(45, 45, 5))))}); },
         true},
        {"surface touching the hole",
         [] { return newFeature({new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(polyline(squareRing(45, 45, 15))))}); },
         false},
        {"a point type with a curve",
         [&] {
             // The curve lies far outside, from x = 500 to 510, so its position alone would select
             // it. The clash between the point type and the curve geometry is what keeps it out.
             auto* c = curve(line({{500, 0}, {510, 0}}));
             auto* f = newFeature({c});
             f->getSpatial(0)->setSpatialObjectType(&punkt);
             return f;
         },
         false},
        {"nested set", [] {
             // The inner point would be selected if it stood directly in the queried set. The
             // expected result shows that nested sets are not searched.
             auto* inner = new ZdiGeodataSet();
             inner->addComposite(newFeature({point(500, 50)}));
             return inner;
         }, false},
    };
    DRGdmRelationsBoost query;
    for (const Case& c : cases) {
        ZdiGeodataSet set;
        set.addComposite(c.make());
        std::unique_ptr<ZdiFeatureSet> result(query.getFeatures(surface, &set, DRGDM::spatialOutside));
        EXPECT_EQ(result->numFeatures(), c.outside ? 1 : 0) << c.name;
    }

    // An empty input still yields a result object, with no features in it, rather than null.
    ZdiGeodataSet empty;
    std::unique_ptr<ZdiFeatureSet> none(query.getFeatures(surface, &empty, DRGDM::spatialOutside));
    EXPECT_EQ(none->numFeatures(), 0);
    ZdiGeodataSet far;
    far.addComposite(newFeature({point(500, 50)}));
    far.addComposite(newFeature({point(600, 50)}));
    // Both points lie outside, as the last query confirms, so the empty result here is due to the
    // operator alone.
    std::unique_ptr<ZdiFeatureSet> other(query.getFeatures(surface, &far, static_cast<DRGDM::spatialOperator>(7)));
    EXPECT_EQ(other->numFeatures(), 0);
    std::unique_ptr<ZdiFeatureSet> both(query.getFeatures(surface, &far, DRGDM::spatialOutside));
    EXPECT_EQ(both->numFeatures(), 2);
}

} // namespace RelationsBoostTests
