// Rebuilding surfaces along new curves: the ring walked from a curve replaces the
// surface that holds it (GEOS judges the new outline), holes move as copies, and the
// cases where nothing fits leave the surface as it was.
#include <gtest/gtest.h>

#include <memory>

#include "ClipModel.h"
#include "DRGdmSurface.h"
#include "ZdiConflict.h"
#include "ZdiSurfaceShapes.h"

using namespace cliptest;
using surfacetest::polygonOf;
using surfacetest::spatialOf;

namespace {

// The square [0, 10] x [0, 10] cut by new curves at x = 3 and x = 7 (ids 9 and 10): its
// bottom and top are curves between the cuts, its sides curves of their own. The surface
// itself (id 50) refers to a ring of its own.
struct Square {
    Sheet sheet;
    // The feature as first stored. Tests compare results with this address to tell whether the
    // surface was left alone or replaced by a copy.
    ZdiFeature* surface = nullptr;

    // The eight curves run counter-clockwise and each starts where the one before ends. The cut
    // positions (3,0), (7,0), (7,10) and (3,10) are curve ends, so a ring walked along a cut can
    // turn into the outline there.
    explicit Square(std::vector<Line> holes = {})
    {
        sheet.curve(1, "ArealbrukGrense", {{0, 0}, {3, 0}});
        sheet.curve(2, "ArealbrukGrense", {{3, 0}, {7, 0}});
        sheet.curve(3, "ArealbrukGrense", {{7, 0}, {10, 0}});
        sheet.curve(4, "ArealbrukGrense", {{10, 0}, {10, 10}});
        sheet.curve(5, "ArealbrukGrense", {{10, 10}, {7, 10}});
        sheet.curve(6, "ArealbrukGrense", {{7, 10}, {3, 10}});
        sheet.curve(7, "ArealbrukGrense", {{3, 10}, {0, 10}});
        sheet.curve(8, "ArealbrukGrense", {{0, 10}, {0, 0}});
        // The point (5,5) lies between the two cuts. A surface cut down to x <= 3 or x >= 7
        // therefore needs a new reference point.
        surface = sheet.point(50, "Arealbruk", 5, 5);
        // Goes in after the reference point and so has index 1, which the test that removes the
        // complex surface relies on.
        surface->addSpatial(complexSurface({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, holes));
    }
    // The order of the points matters: the side that splitSurfaces keeps depends on which way the
    // curve runs.
    void cut(std::int64_t id, Line pts) { sheet.curve(id, "KantUtsnitt", std::move(pts)); }
};

// Id 0 selects the surfaces of all features. The pointers still belong to the set, so the list
// must be made anew after a split.
std::vector<ZdiFeature*> surfacesOf(Sheet& sheet, std::int64_t id)
{
    std::vector<ZdiFeature*> out;
    for (ZdiFeature* f : surfaces(sheet.set.get()))
        if (f->getPersistentID() == id || id == 0)
            out.push_back(f);
    return out;
}

// Compares nothing but the id, so it finds any kind of feature; one test asks it for surface 50.
// It expects every composite in the set to be a feature.
bool holdsCurve(Sheet& sheet, std::int64_t id)
{
    for (int i = 0; i < sheet.set->numComposites(); ++i)
        if (dynamic_cast<ZdiFeature*>(sheet.set->getComposite(i))->getPersistentID() == id)
            return true;
    return false;
}

struct SideCase {
    const char* name;
    // For a cut running north, 0 keeps the part to the west of it and 1 the part to the east.
    int side;
    Line expected;
};

class SplitSides : public ::testing::TestWithParam<SideCase> {};

// Cuts the square once at x = 3 and expects a single surface afterwards: the part on the chosen
// side stays and the rest is no longer covered.
TEST_P(SplitSides, TheRingOnTheSideReplacesTheSurface)
{
    Geos geos;
    Square square;
    square.cut(9, {{3, 0}, {3, 10}});
    DRGdmSurface worker;
    ZdiConflictSet conflicts;
    worker.splitSurfaces(square.sheet.set.get(), {9}, GetParam().side, &conflicts);
    EXPECT_EQ(conflicts.numConflicts(), 0);
    const auto made = surfacesOf(square.sheet, 0);
    ASSERT_EQ(made.size(), 1u);
    // The copy keeps the surface's identity and type.
    EXPECT_EQ(made[0]->getPersistentID(), 50);
    // The old address is just compared and not followed, since the feature is no longer in the
    // set.
    EXPECT_NE(made[0], square.surface);
    EXPECT_EQ(typeOf(made[0]), "Arealbruk");
    const Geos::Geom outline = polygonOf(geos, spatialOf<ZdiComplexSurface>(made[0]));
    EXPECT_TRUE(geos.isValid(outline.get()));
    EXPECT_TRUE(geos.sameArea(outline.get(), geos.polygon(GetParam().expected).get()));
    ZdiPosition* p = spatialOf<ZdiSinglePoint>(made[0])->getPosition();
    // With side 0 the old point (5,5) lies outside the new outline, so this holds only if the copy
    // got a point of its own.
    EXPECT_TRUE(geos.contains(outline.get(), geos.point(p->getX(), p->getY()).get()));
}

// The cut at x = 3 splits the area of 100 into 30 on side 0 and 70 on side 1.
INSTANTIATE_TEST_SUITE_P(Sides, SplitSides,
                         ::testing::Values(SideCase{"FromTheStart", 0, {{0, 0}, {3, 0}, {3, 10}, {0, 10}, {0, 0}}},
                                           SideCase{"FromTheEnd", 1, {{3, 0}, {10, 0}, {10, 10}, {3, 10}, {3, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitSurfaces, ASurfaceThatFallsApartGetsACopyPerPart)
{
    Geos geos;
    Square square;
    square.cut(9, {{3, 0}, {3, 10}});
    // Runs south, unlike the first cut, so side 0 is the part to its east, x from 7 to 10. With x
    // from 0 to 3 kept by curve 9, the strip between the cuts is dropped.
    square.cut(10, {{7, 10}, {7, 0}});
    DRGdmSurface worker;
    ZdiConflictSet conflicts;
    worker.splitSurfaces(square.sheet.set.get(), {9, 10}, 0, &conflicts);
    const auto made = surfacesOf(square.sheet, 0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->getPersistentID(), 50);
    // Two features must not share an id, so the first part keeps 50 and the second gets another.
    EXPECT_NE(made[1]->getPersistentID(), 50);
    EXPECT_TRUE(geos.sameArea(polygonOf(geos, spatialOf<ZdiComplexSurface>(made[1])).get(),
                              geos.polygon({{7, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 0}}).get()));
}

TEST(SplitSurfaces, HolesInsideTheRingMoveAsCopies)
{
    Geos geos;
    const Line west{{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}};
    const Line east{{8, 1}, {8, 2}, {9, 2}, {9, 1}, {8, 1}};
    Square square({west, east});
    ZdiComplexSurface* old = spatialOf<ZdiComplexSurface>(square.surface);
    // Holds the old surface through the split so that its holes can still be read afterwards. The
    // release at the end of the test balances it.
    old->addRef();
    square.cut(9, {{3, 0}, {3, 10}});
    DRGdmSurface worker;
    ZdiConflictSet conflicts;
    worker.splitSurfaces(square.sheet.set.get(), {9}, 0, &conflicts);
    const auto made = surfacesOf(square.sheet, 50);
    ASSERT_EQ(made.size(), 1u);
    ZdiComplexSurface* surface = spatialOf<ZdiComplexSurface>(made[0]);
    // The part kept is x <= 3, so the hole at x from 1 to 2 moves along and the one at x from 8 to
    // 9 is left out.
    ASSERT_EQ(surface->numInteriors(), 1);
    // A ring of its own with the same points in the same order: the new surface must not share the
    // hole with the old one.
    EXPECT_NE(surface->getInterior(0), old->getInterior(0));
    EXPECT_EQ(surfacetest::ringPoints(surface->getInterior(0)), surfacetest::ringPoints(old->getInterior(0)));
    old->release();
}

// Every block builds its own square, so none depends on what another left behind, and the trace
// text names the block that failed.
TEST(SplitSurfaces, CasesThatChangeNothingOrReport)
{
    {
        SCOPED_TRACE("a curve shorter than 0.004");
        Square square;
        // The curve is 0.003 long. It is passed over and stays in the set, unlike the curve in the
        // next block.
        square.cut(9, {{5, 5}, {5.003, 5}});
        DRGdmSurface worker;
        worker.splitSurfaces(square.sheet.set.get(), {9}, 0, nullptr);
        EXPECT_EQ(surfacesOf(square.sheet, 0), std::vector<ZdiFeature*>{square.surface});
        EXPECT_TRUE(holdsCurve(square.sheet, 9));
    }
    {
        SCOPED_TRACE("a curve in no surface");
        Square square;
        square.cut(9, {{20, 0}, {20, 10}});
        DRGdmSurface worker;
        // No feature has the id 12345, and it is passed over. Curve 9 is long enough but touches
        // no surface, so it is taken out of the set while the square stays as it is.
        worker.splitSurfaces(square.sheet.set.get(), {9, 12345}, 0, nullptr);
        EXPECT_FALSE(holdsCurve(square.sheet, 9));
        EXPECT_EQ(surfacesOf(square.sheet, 0), std::vector<ZdiFeature*>{square.surface});
    }
    {
        SCOPED_TRACE("a ring that would enclose more than the surface");
        Square square;
        square.cut(9, {{3, 0}, {3, 10}});
        // This surface covers [2,4]x[4,6], area 4, and the cut at x = 3 passes through it. The
        // ring walked from the cut has area 30 and cannot replace something smaller.
        ZdiFeature* small = square.sheet.point(60, "Bygning", 3.5, 5);
        small->addSpatial(complexSurface({{2, 4}, {2, 6}, {4, 6}, {4, 4}, {2, 4}}));
        DRGdmSurface worker;
        ZdiConflictSet conflicts;
        worker.splitSurfaces(square.sheet.set.get(), {9}, 0, &conflicts);
        // Both hold the curve: the large one is cut, the small one stays.
        EXPECT_EQ(surfacesOf(square.sheet, 60), std::vector<ZdiFeature*>{small});
        ASSERT_EQ(surfacesOf(square.sheet, 50).size(), 1u);
        EXPECT_NE(surfacesOf(square.sheet, 50)[0], square.surface);
        EXPECT_EQ(conflicts.numConflicts(), 0);
    }
    {
        SCOPED_TRACE("a walk that does not close");
        Square square;
        // The curve ends at (3,9), 1 short of the top side, so the walk finds no curve to go on
        // with. The surface is kept and the conflict carries its id.
        square.cut(9, {{3, 0}, {3, 9}});
        DRGdmSurface worker;
        ZdiConflictSet conflicts;
        worker.splitSurfaces(square.sheet.set.get(), {9}, 0, &conflicts);
        EXPECT_EQ(surfacesOf(square.sheet, 0), std::vector<ZdiFeature*>{square.surface});
        EXPECT_TRUE(hasConflict(conflicts, 21, 50));
    }
    {
        SCOPED_TRACE("a surface without a complex surface");
        Square square;
        // Takes away the complex surface and leaves the reference point, so that the same outline
        // can be put back as a plain polygon.
        square.surface->removeSpatial(1);
        auto* polygon = new ZdiPolyline();
        for (const auto& [x, y] : Line{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}})
            polygon->appendPosition(new ZdiPosition2D(x, y));
        square.surface->addSpatial(new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(polygon)));
        square.cut(9, {{3, 0}, {3, 10}});
        DRGdmSurface worker;
        ZdiConflictSet conflicts;
        worker.splitSurfaces(square.sheet.set.get(), {9}, 0, &conflicts);
        // The feature stays in the set, and the split reports it instead of cutting it.
        EXPECT_TRUE(holdsCurve(square.sheet, 50));
        ASSERT_EQ(conflicts.numConflicts(), 1);
        EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
        EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 50);
    }
}

// One cut serves all surfaces that hold it, whatever their type: both squares shrink from 100 to
// 30 and each keeps its own id.
TEST(SplitSurfaces, TwoSurfacesHoldingTheCurveAreBothCut)
{
    Geos geos;
    Square square;
    square.cut(9, {{3, 0}, {3, 10}});
    // Another kind of surface over the same square.
    ZdiFeature* other = square.sheet.point(70, "Bygning", 5, 5);
    other->addSpatial(complexSurface({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
    DRGdmSurface worker;
    ZdiConflictSet conflicts;
    worker.splitSurfaces(square.sheet.set.get(), {9}, 0, &conflicts);
    for (std::int64_t id : {50, 70}) {
        const auto made = surfacesOf(square.sheet, id);
        ASSERT_EQ(made.size(), 1u) << id;
        EXPECT_TRUE(geos.sameArea(polygonOf(geos, spatialOf<ZdiComplexSurface>(made[0])).get(),
                                  geos.polygon({{0, 0}, {3, 0}, {3, 10}, {0, 10}, {0, 0}}).get()));
    }
}

TEST(SplitSurfaces, TheGuideIsTheOutlineInsideTheClipArea)
{
    Square square;
    DRGdmSurface worker;
    // The clip area is [0,5]x[0,20]. It reaches above the square, so its edge at x = 5 is the one
    // that cuts through the surface.
    worker.clipArea.outer() = {{nullptr, 0, 0}, {nullptr, 0, 20}, {nullptr, 5, 20}, {nullptr, 5, 0}, {nullptr, 0, 0}};
    std::vector<BoostPosition> guide;
    // Lies 0.01 outside the clip edge, near enough to find the guide.
    ZdiPosition2D near(5.01, 5);
    EXPECT_EQ(worker.findGuideLine(square.surface, &near, guide), 0);
    ASSERT_FALSE(guide.empty());
    // The square reaches to x = 10, so a guide taken from the unclipped outline would break this
    // bound.
    for (const BoostPosition& p : guide)
        EXPECT_LE(p.x, 5.0 + 1e-9);
    // Lies inside the square but 3 away from the clip area. The answer is 2, and the list stays
    // empty.
    ZdiPosition2D far(8, 5);
    std::vector<BoostPosition> none;
    EXPECT_EQ(worker.findGuideLine(square.surface, &far, none), 2);
    EXPECT_TRUE(none.empty());
}

} // namespace
