// The exported surface, hole and route functions, called through the shared library
// alone; built surfaces are checked against the faces GEOS polygonizes.
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmSurfaceExports.h"
#include "SurfaceModel.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiSetAction.h"
#include "ZdiSurfaceShapes.h"

using namespace surfacetest;

namespace {

using Sequence = std::unique_ptr<ZdiActionSequence>;

// Gives the feature of the first action whether a surface was created or an existing feature
// replaced. The sequence must hold one of these two kinds of action.
ZdiFeature* onlyFeature(ZdiActionSequence* s)
{
    auto* action = s->getAction(0);
    if (auto* create = dynamic_cast<ZdiCreate*>(action))
        return dynamic_cast<ZdiFeature*>(create->getFeature(0));
    return dynamic_cast<ZdiFeature*>(dynamic_cast<ZdiReplace*>(action)->getFeature(0));
}

// Also checks validity, because the area of an invalid polygon would say little about the surface.
double areaOf(const Geos& geos, ZdiFeature* f)
{
    auto polygon = polygonOf(geos, spatialOf<ZdiComplexSurface>(f));
    EXPECT_TRUE(geos.isValid(polygon.get()));
    return geos.area(polygon.get());
}

// Two faces in a frame: L [0,10]x[0,10], R [10,30]x[0,10], frame [-10,60]x[-10,20] as
// the exterior of surface 50.
Map faces()
{
    Map m = Map::withRegistry();
    // Starts and ends on the edge shared with R. Curve 1 followed by curve 2 backwards closes L;
    // curve 3 followed by curve 2 backwards closes R.
    m.curve(1, {{10, 0}, {0, 0}, {0, 10}, {10, 10}});
    m.curve(2, {{10, 0}, {10, 10}});
    m.curve(3, {{10, 0}, {30, 0}, {30, 10}, {10, 10}});
    m.curve(9, {{-10, -10}, {60, -10}, {60, 20}, {-10, 20}, {-10, -10}});
    // The reference point lies inside the frame but outside both L and R. The flag beside the
    // curve id tells whether the curve is run backwards; the frame is a single closed curve run
    // forwards.
    m.surface(50, {-5, -5}, {{9, false}});
    return m;
}

// Works through one map step by step: a surface is made, then a hole, which is removed, made again
// and removed again. The steps depend on each other's changes to the map.
TEST(SurfaceExports, SurfaceAndHoleAtAPoint)
{
    Geos geos;
    Map m = faces();
    ZdiConflictSet conflicts;
    // The point (10, 5) lies on the edge shared by L and R, so both faces are within reach of the
    // circle. The area of 100 checked below shows that L is the one built.
    Sequence made(DRGDM::makeSurface("SurfaceFeatureName=Arealbruk", m.set.get(), 0, 10.0, 5.0, 1.0, &conflicts));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(dynamic_cast<ZdiCreate*>(made->getAction(0)), nullptr);
    EXPECT_NEAR(areaOf(geos, onlyFeature(made.get())), 100.0, 1e-9);

    ZdiCircle circle(1.0, new ZdiPosition2D(10, 5));
    // The same circle through the other overload. With the surface already made, the result is
    // null; R is not built in its place.
    Sequence again(DRGDM::makeSurface("", m.set.get(), 0, &circle, &conflicts));
    EXPECT_EQ(again, nullptr);

    Sequence hole(DRGDM::makeInterior("", m.set.get(), 50, 10.0, 5.0, 1.0, &conflicts));
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(dynamic_cast<ZdiReplace*>(hole->getAction(0)), nullptr);
    // Points at the feature in the map itself, which the calls change in place, so the same
    // pointer shows the state after each later step.
    ZdiFeature* frame = m.features[50];
    // The frame is 70 x 30 = 2100 and the result 1900, so the hole is R alone (20 x 10 = 200), not
    // L or both.
    EXPECT_NEAR(areaOf(geos, frame), 70.0 * 30.0 - 200.0, 1e-9);
    // The built surface and the holed frame are faces of GEOS (or unions of them).
    const auto polygons = geos.polygonize(m.lines);
    // L, R and what the frame leaves around them.
    ASSERT_EQ(polygons.size(), 3u);
    auto built = polygonOf(geos, spatialOf<ZdiComplexSurface>(onlyFeature(made.get())));
    bool matched = false;
    for (const auto& p : polygons)
        matched = matched || geos.sameArea(built.get(), p.get());
    EXPECT_TRUE(matched);

    // The hole goes again, by the circle and then without one.
    Sequence removed(DRGDM::deleteInterior("", m.set.get(), 50, 20.0, 0.0, 1.0, &conflicts));
    // The circle around (20, 0) touches the lower side of R, which is enough to pick its hole.
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(spatialOf<ZdiComplexSurface>(frame)->numInteriors(), 0);
    Sequence again2(DRGDM::makeInterior("", m.set.get(), 50, &circle, &conflicts));
    ASSERT_NE(again2, nullptr);
    // A null circle sets no place, so the surface's holes are removed wherever they lie.
    Sequence all(DRGDM::deleteInterior("", m.set.get(), 50, nullptr, &conflicts));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(spatialOf<ZdiComplexSurface>(frame)->numInteriors(), 0);
}

TEST(SurfaceExports, AllSurfacesOfAMapSheet)
{
    Geos geos;
    Map m;
    mapSheet(m, 5, 200.0);
    // New surfaces are appended to the set, so those from this index on are the ones that
    // makeSurfaces added.
    const int before = m.count();
    ZdiConflictSet conflicts;
    DRGDM::makeSurfaces(m.set.get(), &conflicts);
    const auto polygons = geos.polygonize(m.lines);
    ASSERT_EQ(m.count() - before, static_cast<int>(polygons.size()));
    for (int i = before; i < m.count(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(m.set->getComposite(static_cast<std::uint32_t>(i)));
        auto built = polygonOf(geos, spatialOf<ZdiComplexSurface>(f));
        EXPECT_TRUE(geos.isValid(built.get()));
        bool matched = false;
        for (const auto& p : polygons) {
            // Compared with the outline only, without the face's holes: a face that encloses
            // others is built here as its outer ring.
            auto outline = geos.shell(p.get());
            matched = matched || geos.sameArea(built.get(), outline.get());
        }
        EXPECT_TRUE(matched) << "surface " << i - before;
    }
}

// Three curves laid end to end from (0, 0) by (20, 0) to (20, 10), so a route through the network
// uses all three.
TEST(SurfaceExports, RouteThroughTheNetwork)
{
    Map m;
    m.curve(1, {{0, 0}, {10, 0}});
    m.curve(2, {{10, 0}, {20, 0}});
    m.curve(3, {{20, 0}, {20, 10}});
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiPath> path(DRGDM::makePath("Tolerance=0.01", m.set.get(), &conflicts));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->numCurves(), 3);
    // No curve has this id. The call gives null and reports the id in full, though it does not fit
    // in 32 bits.
    EXPECT_EQ(DRGDM::makePath("PersistentID=5000000000", m.set.get(), &conflicts), nullptr);
    // Exactly one conflict also shows that the successful call before it reported nothing.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 5000000000);
}

TEST(SurfaceExports, DeletingSurfaces)
{
    Map m = faces();
    ZdiConflictSet conflicts;
    // Deleting by id changes the feature in the map: of its point and surface, only the reference
    // point is left.
    Sequence byId(DRGDM::deleteSurface("", m.set.get(), 50, &conflicts));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(dynamic_cast<ZdiReplace*>(byId->getAction(0))->numFeatures(), 1);
    ASSERT_EQ(m.features[50]->numSpatials(), 1);
    EXPECT_NE(dynamic_cast<ZdiSinglePoint*>(m.features[50]->getSpatial(0)), nullptr);

    // A fresh map, because the surface of the first one is gone by now.
    Map other = faces();
    ZdiFeature* original = other.features[50];
    Sequence copy(DRGDM::deleteSurface("", original, &conflicts));
    ASSERT_NE(copy, nullptr);
    // The overload for a single feature works on a copy, and the test takes over the geodata set
    // of the returned sequence. Being declared later, it is destroyed before the sequence.
    std::unique_ptr<ZdiGeodataSet> copySet(copy->getGeodataSet());
    EXPECT_EQ(original->numSpatials(), 2);
    // Without a conflict set the call gives null.
    EXPECT_EQ(DRGDM::deleteSurface("", original, nullptr), nullptr);
}

TEST(SurfaceExports, PolygonsBecomeSurfaces)
{
    // Builds a new feature each time, since conversion changes it in place: an 8 x 6 rectangle,
    // area 48, stored as a ZdiGeometrySurface and with no reference point.
    auto polygonFeature = [] {
        auto* ring = new ZdiPolyline();
        for (const auto& [x, y] : Line{{0, 0}, {8, 0}, {8, 6}, {0, 6}, {0, 0}})
            ring->appendPosition(new ZdiPosition2D(x, y));
        auto* f = new ZdiFeature();
        f->addSpatial(new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(ring)));
        return f;
    };
    ZdiGeodataSet set;
    ZdiFeature* a = polygonFeature();
    set.addComposite(a);
    ZdiConflictSet conflicts;
    DRGDM::makeSurface(&set, &conflicts);
    // The polygon has been replaced by two properties, a reference point first and then the
    // surface. The order matters to the index-based checks below.
    ASSERT_EQ(a->numSpatials(), 2);
    EXPECT_NE(dynamic_cast<ZdiSinglePoint*>(a->getSpatial(0)), nullptr);
    Geos geos;
    EXPECT_NEAR(geos.area(polygonOf(geos, dynamic_cast<ZdiComplexSurface*>(a->getSpatial(1))).get()), 48.0, 1e-9);

    std::unique_ptr<ZdiFeature> b(polygonFeature());
    DRGDM::convertPolygonToSurface(b.get(), &conflicts);
    EXPECT_EQ(b->numSpatials(), 2);
    std::unique_ptr<ZdiFeature> c(polygonFeature());
    // With a second spatial property beside the polygon the feature is not converted, and the
    // polygon stays first.
    c->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1)));
    DRGDM::convertPolygonToSurface(c.get(), &conflicts);
    EXPECT_NE(dynamic_cast<ZdiGeometrySurface*>(c->getSpatial(0)), nullptr);
}

// Two 10 x 10 holes on either side of curve 2 must become one.
TEST(SurfaceExports, TouchingHolesMerge)
{
    Map m;
    m.curve(1, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    m.curve(2, {{20, 10}, {20, 20}});
    m.curve(3, {{20, 20}, {10, 20}, {10, 10}, {20, 10}});
    m.curve(4, {{20, 10}, {30, 10}, {30, 20}, {20, 20}});
    // Both holes use curve 2 and run it in opposite directions: curve 3 ends at (20, 10), where
    // curve 2 starts, while curve 4 ends at (20, 20), so curve 2 is run backwards there.
    ZdiFeature* f = m.surface(5, {50, 50}, {{1, false}}, {{{3, false}, {2, false}}, {{4, false}, {2, true}}});
    ZdiConflictSet conflicts;
    DRGDM::mergeInteriors(m.set.get(), &conflicts);
    auto* surface = spatialOf<ZdiComplexSurface>(f);
    ASSERT_EQ(surface->numInteriors(), 1);
    Geos geos;
    // The merged hole is 20 x 10, so the area left is 9800. It equals that of two separate holes,
    // which is why the number of interiors is checked first.
    EXPECT_NEAR(geos.area(polygonOf(geos, surface).get()), 10000.0 - 200.0, 1e-9);
    // A null set must simply return; there is nothing to compare afterwards.
    DRGDM::mergeInteriors(nullptr, &conflicts);
}

} // namespace
