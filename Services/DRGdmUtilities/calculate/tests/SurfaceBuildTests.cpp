// Surfaces and holes built at a point from the curve network, checked against the faces
// GEOS polygonizes from the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "DRGdmGeoIndexInterface.h"
#include "DRGdmIndexData.h"
#include "DRGdmMessages.h"
#include "DRGdmSurface.h"
#include "SurfaceModel.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiSetAction.h"
#include "ZdiSurfaceShapes.h"

using namespace surfacetest;

namespace {

// The low 32 bits of this id are all 0, so code that cut an id to 32 bits would turn it into 0,
// and above32 + 7 into 7. The id cases below use both.
constexpr std::int64_t above32 = std::int64_t{1} << 32;

// Left face L [0,10]x[0,10] (area 100) and right face R [10,30]x[0,10] (area 200),
// divided by curve 2 which runs north. Curve 1 runs round L clockwise, curve 3 round R
// counter-clockwise.
void twoFaces(Map& m)
{
    // All three curves start at (10,0) and end at (10,10), so any two of them close a ring when
    // one is taken reversed. {1,true},{2,false} goes west along the top, down the left side, east
    // along the bottom and back up curve 2: face L, counter-clockwise.
    m.curve(1, {{10, 0}, {0, 0}, {0, 10}, {10, 10}});
    m.curve(2, {{10, 0}, {10, 10}});
    m.curve(3, {{10, 0}, {30, 0}, {30, 10}, {10, 10}});
}

// A frame [-10,60]x[-10,20] around everything, as the exterior of surface 50.
ZdiFeature* frame(Map& m, std::vector<std::vector<Side>> holes = {})
{
    // Ids 9 and 50 are used up here, so a test that calls this must give its own curves and
    // features other ids.
    m.curve(9, {{-10, -10}, {60, -10}, {60, 20}, {-10, 20}, {-10, -10}});
    // The curves of the holes must be in the map before this call, because the sides are looked up
    // by id and an unknown id throws. The reference point (-5,-5) lies clear of the faces and
    // squares that the tests use as holes.
    return m.surface(50, {-5, -5}, {{9, false}}, std::move(holes));
}
// The area before any hole, 2100. Expected values are written as this minus the holes, so a hole
// over face R leaves 2100 - 200 = 1900.
constexpr double frameArea = 70.0 * 30.0;

// A closed square curve, counter-clockwise.
void square(Map& m, std::int64_t id, double x, double y, double size)
{
    // The fifth position repeats the first exactly, so the curve is closed without any help from
    // the build.
    m.curve(id, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
}

// Names the feature type that Map::withRegistry registers. With it a surface can be made for an id
// that finds no feature; with empty options the id has to lead to a feature.
const char* surfaceType = "SurfaceFeatureName=Arealbruk";

// Centre and radius of the search circle. With the default radius, a click at (10,5) lies on curve
// 2 and is 5 away from the ends where curves 1 and 3 join it, so it picks curve 2 alone.
struct Click {
    double x;
    double y;
    double r = 1.0;
};

// One row of the table. The message decides which other fields count: area and create are read
// just for rows that expect a build.
struct BuildCase {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    // True cuts a hole into the surface of the feature asked for, false builds a surface.
    bool interior;
    std::string options;
    // Builds the map; answers the feature id to ask for.
    std::function<std::int64_t(Map&)> setup;
    Click click;
    // 0: built; a message number: refused with that conflict; -1: refused silently.
    int message;
    // The net area of the feature's last complex surface, and whether it is created.
    double area = 0.0;
    // Tells which action must come first in the sequence: ZdiCreate when true, ZdiReplace when
    // false.
    bool create = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing row; without
// it the row would be shown as raw bytes.
void PrintTo(const BuildCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reads the built rings back as a GEOS polygon, so holes are subtracted and the area does not rest
// on the code under test. An invalid polygon fails the test but its area is still returned for the
// comparison.
double netArea(const Geos& geos, ZdiFeature* f)
{
    // spatialOf searches from the last spatial backwards, so a surface appended by the build is
    // found before an older one. A feature without a surface gives -1, which matches no expected
    // area in the table.
    auto* s = spatialOf<ZdiComplexSurface>(f);
    if (s == nullptr)
        return -1.0;
    auto polygon = polygonOf(geos, s);
    EXPECT_TRUE(geos.isValid(polygon.get()));
    return geos.area(polygon.get());
}

// Carries no state; each row gets a fresh map in the test body. The instantiation prefix lists
// these tests as Table/SurfaceAtPoint, apart from the plain tests further down that share the
// suite name.
class SurfaceAtPoint : public ::testing::TestWithParam<BuildCase> {};

// Runs one row: set up the map, note its state, build, then check either the refusal and the
// untouched map or the first action and its geometry.
TEST_P(SurfaceAtPoint, BuildsOrRefuses)
{
    const BuildCase& c = GetParam();
    Map m = Map::withRegistry();
    // The setup has to run before the two snapshots, since it is what puts the curves and features
    // into the set.
    const std::int64_t id = c.setup(m);
    const int before = m.count();
    const auto counts = positionCounts(m);
    ZdiConflictSet conflicts;
    ZdiCircle circle(c.click.r, new ZdiPosition2D(c.click.x, c.click.y));
    // The caller owns the returned sequence, and null means that the build was refused.
    std::unique_ptr<ZdiActionSequence> s(
        DRGdmSurface().makeSurfaceOrInterior(c.interior, c.options, m.set.get(), id, &circle, &conflicts));

    std::vector<std::string> refusals;
    // Just level 20 counts as a refusal here, so a build that succeeds may still report conflicts
    // of other levels. A silent refusal is held to more: no conflict of any level.
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        if (conflicts.getConflict(i)->getLevel() == 20)
            refusals.push_back(conflicts.getConflict(i)->getDescription());
    if (c.message != 0) {
        EXPECT_EQ(s, nullptr);
        if (c.message > 0) {
            // Must stop the test on a mismatch, because the next line reads the first element.
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0], drgdm::messageText(c.message));
        } else {
            EXPECT_EQ(conflicts.numConflicts(), 0);
        }
        // A refused build leaves the set as it was.
        EXPECT_EQ(m.count(), before);
        EXPECT_EQ(positionCounts(m), counts);
        return;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(refusals.empty());
    ASSERT_GE(s->numActions(), 1);
    ZdiFeature* built = nullptr;
    // The action holds a single feature in all rows, since their curves meet exactly and need no
    // closing. A curve that had to be closed would be listed as a second feature, as
    // ClosedCurveIsReplacedWithTheSurface shows.
    if (c.create) {
        auto* create = dynamic_cast<ZdiCreate*>(s->getAction(0));
        ASSERT_NE(create, nullptr);
        ASSERT_EQ(create->numFeatures(), 1);
        built = dynamic_cast<ZdiFeature*>(create->getFeature(0));
    } else {
        auto* replace = dynamic_cast<ZdiReplace*>(s->getAction(0));
        ASSERT_NE(replace, nullptr);
        ASSERT_EQ(replace->numFeatures(), 1);
        built = dynamic_cast<ZdiFeature*>(replace->getFeature(0));
        // A replaced feature keeps the id that was asked for. The id of a created one is left
        // unchecked, as it may have been asked for with 0, 999 or -5.
        EXPECT_EQ(built->getPersistentID(), id);
    }
    ASSERT_NE(built, nullptr);
    Geos geos;
    EXPECT_NEAR(netArea(geos, built), c.area, 1e-9);
    // The reference point lies in the surface.
    auto* reference = spatialOf<ZdiSinglePoint>(built);
    ASSERT_NE(reference, nullptr);
    auto polygon = polygonOf(geos, spatialOf<ZdiComplexSurface>(built));
    auto at = geos.point(reference->getPosition()->getX(), reference->getPosition()->getY());
    // The distance is 0 inside the polygon and on its edge alike. A contains test would fail for
    // reference_point_on_ring, whose point (0,5) lies on the left side of L.
    EXPECT_LE(geos.distance(polygon.get(), at.get()), 0.0);
}

// Answers the id it was given, so that a setup can add the feature and return its id in one
// statement.
std::int64_t pointFeature(Map& m, std::int64_t id, double x, double y)
{
    m.point(id, x, y);
    return id;
}

// In the first two rows the click picks curve 2, which closes L (100) on one side and R (200) on
// the other. The surface takes 100; the hole takes 200 and leaves 1900 of the frame.
INSTANTIATE_TEST_SUITE_P(
    Table, SurfaceAtPoint,
    ::testing::Values(
        // Both sides of a dividing curve close: a surface takes the smaller ring.
        BuildCase{"dividing_curve_surface", false, surfaceType, [](Map& m) { twoFaces(m); return std::int64_t{0}; },
                  {10, 5}, 0, 100.0, true},
        // ... and a hole the larger.
        BuildCase{"dividing_curve_hole", true, "", [](Map& m) { twoFaces(m); frame(m); return std::int64_t{50}; },
                  {10, 5}, 0, frameArea - 200.0},
        // Both sides already belong to surfaces.
        BuildCase{"both_sides_taken", false, surfaceType,
                  [](Map& m) {
                      // Surface 60 covers L and surface 61 covers R, so curve 2 has an owner on
                      // both sides and no ring is left to take. The message is the same as for a
                      // click with no curve near it.
                      twoFaces(m);
                      m.surface(60, {5, 5}, {{1, true}, {2, false}});
                      m.surface(61, {20, 5}, {{3, false}, {2, true}});
                      return std::int64_t{0};
                  },
                  {10, 5}, 94},
        BuildCase{"both_sides_taken_not_shared", false, std::string(surfaceType) + ",SharedCurves=0",
                  [](Map& m) {
                      // The same map as in the row before; the added option alone changes the
                      // message from 94 to 95.
                      twoFaces(m);
                      m.surface(60, {5, 5}, {{1, true}, {2, false}});
                      m.surface(61, {20, 5}, {{3, false}, {2, true}});
                      return std::int64_t{0};
                  },
                  {10, 5}, 95},
        // A side counts as taken by the whole id of its owner, also when its low 32 bits
        // are 0: only the right face is free.
        BuildCase{"owner_id_low_bits_zero",
                  false, surfaceType,
                  [](Map& m) {
                      twoFaces(m);
                      ZdiFeature* left = m.surface(60, {5, 5}, {{1, true}, {2, false}});
                      // The owner's id is set on the exterior ring, not on the feature. Cut to 32
                      // bits it would be 0 and L would look free, which would give the smaller
                      // ring, 100, instead of the 200 expected.
                      spatialOf<ZdiComplexSurface>(left)->getExterior()->setPersistentID(above32);
                      return std::int64_t{0};
                  },
                  {10, 5}, 0, 200.0, true},
        // A closed curve alone: the two rings are one (compareRings 2).
        BuildCase{"closed_curve_surface", false, surfaceType, [](Map& m) { square(m, 7, 40, 0, 5); return std::int64_t{0}; },
                  {40, 2.5}, 0, 25.0, true},
        BuildCase{"closed_curve_hole", true, "",
                  [](Map& m) { square(m, 7, 40, 0, 5); frame(m); return std::int64_t{50}; }, {40, 2.5}, 0,
                  frameArea - 25.0},
        // A reference point exactly on a ring counts as inside it.
        BuildCase{"reference_point_on_ring", false, "", [](Map& m) { twoFaces(m); return pointFeature(m, 70, 0, 5); },
                  {10, 5}, 0, 100.0},
        BuildCase{"reference_point_in_larger_ring", false, "",
                  [](Map& m) { twoFaces(m); return pointFeature(m, 70, 20, 5); }, {10, 5}, 0, 200.0},
        BuildCase{"reference_point_outside", false, "", [](Map& m) { twoFaces(m); return pointFeature(m, 70, 50, 50); },
                  {10, 5}, 97},
        BuildCase{"nothing_near_the_click", false, surfaceType, [](Map& m) { twoFaces(m); return std::int64_t{0}; },
                  {5, 5}, 94},
        // Ids that find no feature.
        BuildCase{"unknown_id_interior", true, surfaceType, [](Map& m) { twoFaces(m); frame(m); return std::int64_t{999}; },
                  {10, 5}, -1},
        BuildCase{"unknown_id_surface_without_name", false, "", [](Map& m) { twoFaces(m); return std::int64_t{999}; },
                  {10, 5}, -1},
        BuildCase{"unknown_id_surface_with_name", false, surfaceType, [](Map& m) { twoFaces(m); return std::int64_t{999}; },
                  {10, 5}, 0, 100.0, true},
        // Create against replace.
        BuildCase{"negative_id_creates", false, "", [](Map& m) { twoFaces(m); return pointFeature(m, -5, 5, 5); },
                  {10, 5}, 0, 100.0, true},
        BuildCase{"positive_id_replaces", false, "", [](Map& m) { twoFaces(m); return pointFeature(m, 5, 5, 5); },
                  {10, 5}, 0, 100.0},
        // Ids beyond 32 bits are whole ids.
        BuildCase{"id_low_bits_zero", false, surfaceType,
                  [](Map& m) { twoFaces(m); return pointFeature(m, above32, 5, 5); }, {10, 5}, 0, 100.0},
        BuildCase{"id_low_bits_of_another", false, surfaceType,
                  [](Map& m) {
                      // Feature 7 has its point in R and feature above32 + 7 has its point in L.
                      // If the second id were cut to 7, the point in R would be used and the area
                      // would be 200 instead of 100.
                      twoFaces(m);
                      pointFeature(m, 7, 20, 5);
                      return pointFeature(m, above32 + 7, 5, 5);
                  },
                  {10, 5}, 0, 100.0},
        // Holes.
        BuildCase{"hole_without_surface", true, "", [](Map& m) { twoFaces(m); return pointFeature(m, 5, 5, 5); },
                  {10, 5}, 93},
        BuildCase{"hole_on_the_curves_of_a_hole", true, "",
                  [](Map& m) {
                      // The square has to be added before the frame, which looks up curve 7 for
                      // its hole. The click then finds a ring that is already that hole.
                      square(m, 7, 40, 0, 5);
                      frame(m, {{{7, false}}});
                      return std::int64_t{50};
                  },
                  {40, 2.5}, 96},
        BuildCase{"hole_outside_the_surface", true, "",
                  [](Map& m) {
                      // The square covers [100,105] both ways, while the frame ends at x = 60, so
                      // no part of the hole lies in the surface.
                      square(m, 8, 100, 100, 5);
                      frame(m);
                      return std::int64_t{50};
                  },
                  {100, 102.5}, 92},
        // A smaller hole around the inside of an existing one takes its place.
        BuildCase{"hole_replaces_a_hole", true, "",
                  [](Map& m) {
                      // The old hole is [30,50]x[-5,15], area 400, and the new one [35,45]x[0,10],
                      // area 100, lies inside it. The net area goes from 2100 - 400 = 1700 to 2100
                      // - 100 = 2000. The click at (35,5) is 5 away from the old hole's curve, so
                      // it picks curve 7.
                      square(m, 11, 30, -5, 20);
                      square(m, 7, 35, 0, 10);
                      frame(m, {{{11, false}}});
                      return std::int64_t{50};
                  },
                  {35, 5}, 0, frameArea - 100.0},
        // ... but not when the new hole does not fit: the old one stays.
        BuildCase{"hole_replacing_a_hole_but_outside", true, "",
                  [](Map& m) {
                      square(m, 11, 30, -5, 20);
                      // Starts inside the old hole at x = 39 and runs past the frame's right edge
                      // at x = 60 to x = 70, so it overlaps the old hole but does not fit in the
                      // surface.
                      m.curve(12, {{39, 4}, {70, 4}, {70, 6}, {39, 6}, {39, 4}});
                      frame(m, {{{11, false}}});
                      return std::int64_t{50};
                  },
                  {70, 5}, 92}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// The table compares the number of features and the curve positions of a refused build, which
// would not show a lost hole. This test looks at the surface's interiors themselves.
TEST(SurfaceAtPoint, RefusedHoleKeepsTheHoleItWouldReplace)
{
    Map m;
    square(m, 11, 30, -5, 20);
    m.curve(12, {{39, 4}, {70, 4}, {70, 6}, {39, 6}, {39, 4}});
    ZdiFeature* s = frame(m, {{{11, false}}});
    auto* surface = spatialOf<ZdiComplexSurface>(s);
    // Kept to compare by address afterwards: the very same ring must still be there, not an equal
    // one put in its place.
    ZdiSimpleSurface* hole = surface->getInterior(0);
    ZdiConflictSet conflicts;
    ZdiCircle circle(1, new ZdiPosition2D(70, 5));
    EXPECT_EQ(DRGdmSurface().makeSurfaceOrInterior(true, "", m.set.get(), 50, &circle, &conflicts), nullptr);
    ASSERT_EQ(surface->numInteriors(), 1);
    EXPECT_EQ(surface->getInterior(0), hole);
}

TEST(SurfaceAtPoint, DividingCurveGivesTheGeosFaces)
{
    Geos geos;
    Map m = Map::withRegistry();
    twoFaces(m);
    frame(m);
    // The input is the lines as the map was given them, and GEOS finds L (100), R (200) and the
    // frame around both (2100 - 300 = 1800).
    const auto faces = geos.polygonize(m.lines);
    ASSERT_EQ(faces.size(), 3u);
    // Picking a face by its area works because the three areas differ. The pointer still belongs
    // to faces, and null means that no face has that area.
    auto faceOfArea = [&](double area) {
        for (const auto& f : faces)
            if (std::abs(geos.area(f.get()) - area) < 1e-9)
                return f.get();
        return static_cast<GEOSGeometry*>(nullptr);
    };

    ZdiConflictSet conflicts;
    ZdiCircle circle(1, new ZdiPosition2D(10, 5));
    std::unique_ptr<ZdiActionSequence> s(
        DRGdmSurface().makeSurfaceOrInterior(false, surfaceType, m.set.get(), 0, &circle, &conflicts));
    ASSERT_NE(s, nullptr);
    auto* made = dynamic_cast<ZdiFeature*>(dynamic_cast<ZdiCreate*>(s->getAction(0))->getFeature(0));
    auto built = polygonOf(geos, spatialOf<ZdiComplexSurface>(made));
    EXPECT_TRUE(geos.isValid(built.get()));
    EXPECT_TRUE(geos.sameArea(built.get(), faceOfArea(100.0)));

    // The hole in the frame: what is left is the frame's face and the left one.
    s.reset(DRGdmSurface().makeSurfaceOrInterior(true, "", m.set.get(), 50, &circle, &conflicts));
    ASSERT_NE(s, nullptr);
    // Read through the map's own pointer, because the hole is cut into the stored feature itself.
    auto holed = polygonOf(geos, spatialOf<ZdiComplexSurface>(m.features[50]));
    EXPECT_TRUE(geos.isValid(holed.get()));
    // The hole takes R, the larger ring, so the surface still covers L: 1800 + 100 = 1900, the
    // same as 2100 - 200.
    auto expected = geos.unite(faceOfArea(frameArea - 300.0), faceOfArea(100.0));
    EXPECT_TRUE(geos.sameArea(holed.get(), expected.get()));
}

// A curve whose end stops 0.002 short of its start: the build closes it.
struct NearlyClosed {
    // The test chooses where the reference point of feature 14 lies: inside the ring for a build
    // that succeeds, outside it for one that is refused.
    NearlyClosed(double x, double y)
    {
        m.curve(13, {{100, 0}, {110, 0}, {110, 10}, {100, 10}, {100, 0.002}});
        m.point(14, x, y);
    }
    // Goes through the stored feature at every call, so a test that calls it after the build sees
    // the curve as it is then.
    ZdiPolyline* polyline()
    {
        return dynamic_cast<ZdiPolyline*>(dynamic_cast<ZdiCurveSegment*>(m.segment(13))->getShape());
    }
    Map m;
};

TEST(SurfaceAtPoint, ClosedCurveIsReplacedWithTheSurface)
{
    NearlyClosed n(105, 5);
    ZdiConflictSet conflicts;
    ZdiCircle circle(1, new ZdiPosition2D(110, 5));
    std::unique_ptr<ZdiActionSequence> s(
        DRGdmSurface().makeSurfaceOrInterior(false, "", n.m.set.get(), 14, &circle, &conflicts));
    ASSERT_NE(s, nullptr);
    // Five positions were given, and the sixth is the start repeated at the end. The old end at
    // (100, 0.002) stays in the curve.
    ASSERT_EQ(n.polyline()->numPositions(), 6);
    EXPECT_EQ(n.polyline()->getPosition(5)->getX(), 100.0);
    EXPECT_EQ(n.polyline()->getPosition(5)->getY(), 0.0);
    ASSERT_EQ(s->numActions(), 1);
    auto* replace = dynamic_cast<ZdiReplace*>(s->getAction(0));
    // The curve was changed along with the surface, so the action must list both: first the
    // feature asked for, then the curve.
    ASSERT_EQ(replace->numFeatures(), 2);
    EXPECT_EQ(replace->getFeature(0), n.m.features[14]);
    EXPECT_EQ(replace->getFeature(1), n.m.features[13]);
}

// The point (200,200) lies outside the ring, so the build is refused although the curve could be
// closed. The curve must keep its 5 positions and feature 14 its reference point alone, which
// means no half-done change may remain.
TEST(SurfaceAtPoint, RefusedBuildLeavesTheCurveOpen)
{
    NearlyClosed n(200, 200);
    ZdiConflictSet conflicts;
    ZdiCircle circle(1, new ZdiPosition2D(110, 5));
    EXPECT_EQ(DRGdmSurface().makeSurfaceOrInterior(false, "", n.m.set.get(), 14, &circle, &conflicts), nullptr);
    EXPECT_EQ(n.polyline()->numPositions(), 5);
    EXPECT_EQ(n.m.features[14]->numSpatials(), 1);
}

TEST(SurfaceAtPoint, ExactlyClosedCurveGetsNoExtraPosition)
{
    Map m;
    square(m, 7, 0, 0, 5);
    m.point(8, 2, 2);
    ZdiConflictSet conflicts;
    ZdiCircle circle(1, new ZdiPosition2D(0, 2.5));
    std::unique_ptr<ZdiActionSequence> s(
        DRGdmSurface().makeSurfaceOrInterior(false, "", m.set.get(), 8, &circle, &conflicts));
    ASSERT_NE(s, nullptr);
    // One entry for curve 7 and none for feature 8, whose first spatial is a point. The count
    // stays at 5, and as the curve is unchanged the action lists the surface feature alone.
    EXPECT_EQ(positionCounts(m), (std::vector<int>{5}));
    EXPECT_EQ(dynamic_cast<ZdiReplace*>(s->getAction(0))->numFeatures(), 1);
}

TEST(SurfaceAtPoint, WithoutCircleTheFirstCurveOfTheSetIsTaken)
{
    Map m = Map::withRegistry();
    // The order in which the curves are added matters here: curve 1 goes in first and is therefore
    // the one taken.
    twoFaces(m);
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(
        DRGdmSurface().makeSurfaceOrInterior(false, surfaceType, m.set.get(), 0, nullptr, &conflicts));
    ASSERT_NE(s, nullptr);
    Geos geos;
    auto* made = dynamic_cast<ZdiFeature*>(dynamic_cast<ZdiCreate*>(s->getAction(0))->getFeature(0));
    // Curve 1 bounds only the left face; its outer side closes round both faces, and the
    // surface takes the smaller ring.
    EXPECT_NEAR(netArea(geos, made), 100.0, 1e-9);
    // Without a set there is no curve to start from, and the answer is null.
    EXPECT_EQ(DRGdmSurface().makeSurfaceOrInterior(false, surfaceType, nullptr, 0, nullptr, &conflicts), nullptr);
}

TEST(SurfaceAtPoint, ReferencePointInTheNewHoleMovesIntoTheSurface)
{
    Map m;
    square(m, 7, 0, 0, 10);
    ZdiFeature* s = frame(m);
    // The frame's reference point lies where the hole will be.
    auto* reference = spatialOf<ZdiSinglePoint>(s);
    // Moves the point from (-5,-5) to the middle of the coming hole [0,10]x[0,10], where it would
    // no longer lie in the surface.
    reference->setPosition(new ZdiPosition2D(5, 5));
    ZdiConflictSet conflicts;
    ZdiCircle circle(1, new ZdiPosition2D(0, 5));
    std::unique_ptr<ZdiActionSequence> seq(
        DRGdmSurface().makeSurfaceOrInterior(true, "", m.set.get(), 50, &circle, &conflicts));
    ASSERT_NE(seq, nullptr);
    Geos geos;
    auto polygon = polygonOf(geos, spatialOf<ZdiComplexSurface>(s));
    auto at = geos.point(reference->getPosition()->getX(), reference->getPosition()->getY());
    // Stricter than the distance check in the table: contains is false for a point on the edge, so
    // the point must have moved to the inside of what is left.
    EXPECT_TRUE(geos.contains(polygon.get(), at.get()));
}

} // namespace

namespace {

// compareRings on rings of the map's curves.
TEST(CompareRings, CodesByCurvesAreasAndInsidePositions)
{
    Map m;
    twoFaces(m);
    square(m, 7, 2, 2, 3);     // inside L
    square(m, 8, 100, 100, 3); // apart
    square(m, 9, 0, 0, 10);    // L's outline as one curve
    DRGdmSurface s;
    // Wraps the new boundary in an owner. A ring made within a call, as in the second comparison,
    // lives until that whole statement is done.
    auto ring = [&](std::initializer_list<Side> sides) { return holdRing(m.ring(sides)); };
    auto left = ring({{1, true}, {2, false}});
    auto right = ring({{3, false}, {2, true}});
    auto small = ring({{7, false}});
    auto apart = ring({{8, false}});
    auto outline = ring({{9, false}});
    // Runs round the square and straight back along the same curve, so it encloses nothing.
    auto twice = ring({{7, false}, {7, true}});
    EXPECT_EQ(s.compareRings(twice.get(), small.get()), 7);
    // The same two curves from another start and in the opposite direction still make the same
    // ring.
    EXPECT_EQ(s.compareRings(left.get(), ring({{2, true}, {1, false}}).get()), 2);
    // The small square (area 9) lies inside L (area 100) and shares no curve with it.
    EXPECT_EQ(s.compareRings(left.get(), small.get()), 4);
    // The rings share curve 2 and the first is the larger, 200 against 100. With the arguments the
    // other way round the code is 6, as checked below.
    EXPECT_EQ(s.compareRings(right.get(), left.get()), 5);
    EXPECT_EQ(s.compareRings(left.get(), apart.get()), 0);
    // Both rings have area 100 and the same outline, but they are made of different curves, which
    // sets this apart from code 2.
    EXPECT_EQ(s.compareRings(outline.get(), left.get()), 3);
    EXPECT_EQ(s.compareRings(left.get(), right.get()), 6);
    // Both squares have area 9 and lie apart. With different areas, as for L and the distant
    // square above, the code is 0.
    EXPECT_EQ(s.compareRings(small.get(), apart.get()), 1);
}

// Rings of stored surfaces are registered on the side they enclose.
TEST(RegisterBoundaryOwners, RingsTakeTheSideTheyEnclose)
{
    Map m;
    twoFaces(m);
    m.surface(60, {5, 5}, {{1, true}, {2, false}});
    // The same face, clockwise.
    m.surface(61, {5, 5}, {{2, true}, {1, false}});
    // The index has to be given back through deleteIndex. It is declared before the network that
    // uses it, so it is destroyed after it.
    auto index = std::unique_ptr<DRGDM::DRGdmGeoIndexInterface, void (*)(DRGDM::DRGdmGeoIndexInterface*)>(
        DRGDM::newIndex(m.set.get(), nullptr), DRGDM::deleteIndex);
    DRGdmIndexData network(index.get(), m.set.get(), nullptr);
    network.build(m.set.get(), nullptr);
    // The owners are registered on the built network, so this has to come after build and before
    // the users are read.
    DRGdmSurface().findSurroundingCurves(m.set.get(), &network);
    // L lies left of curve 2 (its forward side) and right of curve 1.
    EXPECT_EQ(network.findCurve(2)->getForwardUsers().size(), 2u);
    // Surface 61 runs curve 2 backwards. If the side followed the direction in the ring instead of
    // the enclosed face, that surface would turn up here.
    EXPECT_TRUE(network.findCurve(2)->getBackwardUsers().empty());
    EXPECT_EQ(network.findCurve(1)->getBackwardUsers().size(), 2u);
    EXPECT_TRUE(network.findCurve(3)->getForwardUsers().empty());
}

} // namespace
