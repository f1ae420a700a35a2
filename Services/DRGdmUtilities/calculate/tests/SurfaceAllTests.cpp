// Every face of a data set's curve network built at once, checked against GEOS.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DRGdmSurface.h"
#include "SurfaceModel.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"

using namespace surfacetest;

namespace {

// The features makeSurfaces added, in ring order.
std::vector<ZdiFeature*> added(const Map& m, int before)
{
    // Whatever comes after the old count is new. An object that is not a feature would give a null
    // entry here.
    std::vector<ZdiFeature*> out;
    for (int i = before; i < m.count(); ++i)
        out.push_back(dynamic_cast<ZdiFeature*>(m.set->getComposite(static_cast<std::uint32_t>(i))));
    return out;
}

// An empty result stands both for a surface that is no island and for one without the attribute.
// The name is in Latin-1, and its hex escape ends at the y, which is not a hex digit.
std::string islandsOf(ZdiFeature* f)
{
    for (int i = 0; i < f->numAttributes(); ++i)
        if (auto* text = dynamic_cast<ZdiStringAttribute*>(f->getAttribute(i)); text && text->getName() == "\xD8yer")
            return text->getValue();
    return "";
}

// -1 means that no integer attribute of that name was found.
int codeOf(ZdiFeature* f)
{
    for (int i = 0; i < f->numAttributes(); ++i)
        if (auto* code = dynamic_cast<ZdiIntegerAttribute*>(f->getAttribute(i)); code && code->getName() == "FTEMA")
            return code->getValue();
    return -1;
}

std::vector<ZdiFeature*> build(Map& m, ZdiConflictSet& conflicts)
{
    // The count has to be taken before makeSurfaces, since the new features are told apart only by
    // their place after it. The pointers returned come from m's set, so m must stay alive while
    // they are used.
    const int before = m.count();
    DRGdmSurface().makeSurfaces(m.set.get(), &conflicts);
    return added(m, before);
}

// Each built surface is a GEOS face's outline; each island is listed with the surface of
// the face whose hole it is.
void expectGeosFaces(const Map& m, const std::vector<ZdiFeature*>& built)
{
    // GEOS forms its faces from the same lines that were put into the map, so the two results are
    // independent. A failed ASSERT leaves only this helper, and the calling test goes on.
    Geos geos;
    const auto faces = geos.polygonize(m.lines);
    ASSERT_EQ(built.size(), faces.size());
    std::vector<Geos::Geom> polygons;
    for (ZdiFeature* f : built) {
        EXPECT_EQ(codeOf(f), 4011);
        ASSERT_EQ(f->numSpatials(), 2);
        auto* surface = dynamic_cast<ZdiComplexSurface*>(f->getSpatial(0));
        auto* reference = dynamic_cast<ZdiSinglePoint*>(f->getSpatial(1));
        ASSERT_TRUE(surface != nullptr && reference != nullptr);
        // Islands are not cut out of the surface around them; they are only named in the island's
        // attribute.
        EXPECT_EQ(surface->numInteriors(), 0);
        EXPECT_EQ(surface->getSpatialObjectType(), nullptr);
        polygons.push_back(polygonOf(geos, surface));
        EXPECT_TRUE(geos.isValid(polygons.back().get()));
        auto at = geos.point(reference->getPosition()->getX(), reference->getPosition()->getY());
        EXPECT_TRUE(geos.contains(polygons.back().get(), at.get()));
    }
    // The two sides may order the faces differently, so a GEOS outline is matched to a surface by
    // its area covered. The result is the surface's place in built, or -1.
    auto numberOf = [&](const GEOSGeometry* outline) {
        for (std::size_t n = 0; n < polygons.size(); ++n)
            if (geos.sameArea(polygons[n].get(), outline))
                return static_cast<int>(n);
        return -1;
    };
    std::vector<std::string> expected(built.size());
    for (const auto& face : faces) {
        // The shell leaves out the holes, as the built surfaces do; otherwise a face with an
        // island would match nothing.
        auto outline = geos.shell(face.get());
        const int n = numberOf(outline.get());
        ASSERT_GE(n, 0) << "no surface for a face of area " << geos.area(face.get());
        // For a ring 1 inside a ring 0, the face between them has the inner ring as a hole, so
        // entry 1 becomes "1 : 0". A hole filled by several faces would match no single surface
        // and stop the check. Surfaces that are no hole keep the empty text.
        for (const Line& pts : geos.holes(face.get())) {
            auto island = geos.polygon(pts);
            const int m = numberOf(island.get());
            ASSERT_GE(m, 0);
            expected[static_cast<std::size_t>(m)] = std::to_string(m) + " : " + std::to_string(n);
        }
    }
    for (std::size_t n = 0; n < built.size(); ++n)
        EXPECT_EQ(islandsOf(built[n]), expected[n]) << "surface " << n;
}

TEST(MakeSurfaces, SetWithoutCurvesGetsNothing)
{
    Map m;
    m.point(1, 0, 0);
    ZdiConflictSet conflicts;
    EXPECT_TRUE(build(m, conflicts).empty());
    // A null set has to be accepted; returning at all is the check.
    DRGdmSurface().makeSurfaces(nullptr, &conflicts);
}

TEST(MakeSurfaces, NestedRingsListTheOuterOne)
{
    Map m;
    m.curve(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    m.curve(2, {{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}});
    ZdiConflictSet conflicts;
    const auto built = build(m, conflicts);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(islandsOf(built[0]), "");
    EXPECT_EQ(islandsOf(built[1]), "1 : 0");
    expectGeosFaces(m, built);
}

TEST(MakeSurfaces, BoxesMustNestByMoreThanTheMargin)
{
    struct Case {
        double inset;
        const char* islands;
    };
    // The inner box is close to the outer one only at the left and bottom. A gap of 0.005 is too
    // small to count as nested, while 0.02 is enough, so the margin lies between them.
    for (const Case& c : {Case{0.005, ""}, Case{0.02, "1 : 0"}}) {
        Map m;
        m.curve(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        const double a = c.inset;
        m.curve(2, {{a, a}, {5, a}, {5, 5}, {a, 5}, {a, a}});
        ZdiConflictSet conflicts;
        const auto built = build(m, conflicts);
        ASSERT_EQ(built.size(), 2u);
        EXPECT_EQ(islandsOf(built[1]), c.islands) << c.inset;
    }
}

TEST(MakeSurfaces, DanglingCurvesMakeNoSurface)
{
    // The three curves meet at (10, 0), and their other ends are free, so no ring can close. The
    // set must stay unchanged, but the dangling ends are reported as conflicts.
    Map m;
    m.curve(1, {{0, 0}, {10, 0}});
    m.curve(2, {{10, 0}, {20, 5}});
    m.curve(3, {{10, 0}, {10, 10}});
    const int before = m.count();
    ZdiConflictSet conflicts;
    EXPECT_TRUE(build(m, conflicts).empty());
    EXPECT_EQ(m.count(), before);
    EXPECT_GT(conflicts.numConflicts(), 0);
    Geos geos;
    EXPECT_TRUE(geos.polygonize(m.lines).empty());
}

TEST(MakeSurfaces, MapSheetGivesTheGeosFaces)
{
    Map m;
    mapSheet(m, 6, 100.0);
    ZdiConflictSet conflicts;
    const auto built = build(m, conflicts);
    // The expected count is 6 * 6 + 6 = 42 surfaces. As every curve here belongs to a face, no
    // conflict may be reported either.
    EXPECT_EQ(built.size(), 36u + 6u);
    expectGeosFaces(m, built);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

TEST(MakeSurfaces, FaceNextToADanglingCurveIsStillBuilt)
{
    // The first two curves close a square of 10 by 10. The third leaves its corner (10, 10)
    // outwards and ends free, which must not keep the ring from being followed past that corner.
    Map m;
    m.curve(1, {{0, 0}, {10, 0}, {10, 10}});
    m.curve(2, {{10, 10}, {0, 10}, {0, 0}});
    m.curve(3, {{10, 10}, {15, 15}});
    ZdiConflictSet conflicts;
    const auto built = build(m, conflicts);
    ASSERT_EQ(built.size(), 1u);
    Geos geos;
    EXPECT_NEAR(geos.area(polygonOf(geos, dynamic_cast<ZdiComplexSurface*>(built[0]->getSpatial(0))).get()), 100.0,
                1e-9);
}

} // namespace
