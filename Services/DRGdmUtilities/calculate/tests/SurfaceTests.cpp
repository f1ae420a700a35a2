/*
 * Checks the surface operations of DRGdmSurface on small hand-built geometry whose areas, ring
 * directions and curve orders can be worked out by hand. Each test builds features with the
 * TestModel builders, runs one operation and then reads the same objects back, because most
 * operations change the model in place. Geos gives an independent answer for area, containment and
 * turning direction, so the expected values do not come from the code under test. The delete
 * operations also return an action sequence, whose first action lists the features touched; a null
 * sequence means there was nothing to take away. The boundary type tests depend on order: the
 * options are parsed, or the report run, on the same DRGdmSurface object that is asked afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmSurface.h"
#include "Geos.h"
#include "TestModel.h"
#include "hgPoint2D.h"
#include "ZdiActionSequence.h"
#include "DRGdmMessages.h"
#include "ZdiTypeRegistry.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiPrimitiveAttribute.h"
#include <array>

using namespace calctest;

namespace {

// A point equal to the one before it is skipped, so the joint between two curves stands once in
// the ring whether or not the walk repeats it. Only neighbours are compared, and exactly, so the
// closing point that repeats the first one stays and the result can go to Geos as a closed ring.
std::vector<XY> ringOf(ZdiSpatialPropertyObject* boundary)
{
    std::vector<XY> points;
    const auto walked = DRGdmIterateSpatial::getHgPoints(boundary);
    for (const hgPoint2D& p : *walked)
        if (points.empty() || points.back() != XY{p.x, p.y})
            points.push_back({p.x, p.y});
    return points;
}

// A square surface with one hole whose rings both run counter-clockwise; the
// exterior is made of two curves.
struct Holed {
    // The exterior runs (0,0), (10,0), (10,10) along a and on through (0,10) back to (0,0) along
    // b. The hole is the square from (2,2) to (5,5). No curve is signed, so each ring turns the
    // way its curves were drawn.
    Holed()
    {
        a = curve(line({{0, 0}, {10, 0}, {10, 10}}), 1);
        b = curve(line({{10, 10}, {0, 10}, {0, 0}}), 2);
        auto* hole = curve(square(2, 2, 3), 3);
        surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{a, false}, {b, false}}));
        surface->addInterior(boundary({{hole, false}}));
        f = feature({surface});
    }
    // The static casts hold because the constructor makes both rings with boundary().
    ZdiBoundary* exterior() const { return static_cast<ZdiBoundary*>(surface->getExterior()); }
    ZdiBoundary* interior() const { return static_cast<ZdiBoundary*>(surface->getInterior(0)); }

    // These raw pointers look into the model that hangs on f and are of use only as long as f
    // lives. Tests compare them with what a ring refers to after a change.
    ZdiCurveSegment* a;
    ZdiCurveSegment* b;
    ZdiComplexSurface* surface;
    std::unique_ptr<ZdiFeature> f;
};

// Both rings start counter-clockwise. With flag false the exterior therefore has to be turned, and
// with true it has to be left alone, while the hole has to be turned in both cases. Running both
// values shows that the flag governs the exterior only.
TEST(MakeClockwise, ExteriorAgainstTheFlagHolesClockwise)
{
    Geos geos;
    for (const bool flag : {false, true}) {
        // makeClockwise changes the rings in place, so each flag needs a new surface; otherwise
        // the second round would start from the first one's result.
        Holed s;
        DRGdmSurface().makeClockwise(s.f.get(), flag, nullptr);
        EXPECT_EQ(geos.isCCW(ringOf(s.exterior())), flag) << flag;
        EXPECT_FALSE(geos.isCCW(ringOf(s.interior()))) << flag;
        // A second run with the same flag changes nothing.
        const auto before = ringOf(s.exterior());
        DRGdmSurface().makeClockwise(s.f.get(), flag, nullptr);
        EXPECT_EQ(ringOf(s.exterior()), before);
    }
}

// Walked backwards, the ring is b from its end to its start and then a likewise: (0,0), (0,10),
// (10,10), (10,0), (0,0). Turning a ring thus means both swapping the order and flipping every
// sign; one without the other would leave curves that do not meet. The curve objects themselves
// stay the same, which matters when another ring refers to them.
TEST(MakeClockwise, ReversedBoundaryListsItsCurvesLastFirstWithSignsFlipped)
{
    Holed s;
    DRGdmSurface().makeClockwise(s.f.get(), false, nullptr);
    ZdiBoundary* b = s.exterior();
    ASSERT_EQ(b->numCurves(), 2);
    EXPECT_EQ(b->getCurve(0)->getCurve(), s.b);
    EXPECT_TRUE(b->getCurve(0)->isSigned());
    EXPECT_EQ(b->getCurve(1)->getCurve(), s.a);
    EXPECT_TRUE(b->getCurve(1)->isSigned());
}

TEST(PolygonToSurface, PolygonFeatureGetsPointAndCurveSurface)
{
    ZdiGeodataSet set;
    // A house shape: 8 by 6 with a gable 3 high, so its area is 48 + 12 = 60. It has no point of
    // its own, which is what makes the conversion apply.
    auto* plain = newFeature({polygonSurface({{0, 0}, {8, 0}, {8, 6}, {4, 9}, {0, 6}, {0, 0}})});
    auto* withPoint = newFeature({polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), point(0.5, 0.2)});
    set.addComposite(plain);
    set.addComposite(withPoint);
    DRGdmSurface().convertPolygonToSurface(&set, nullptr);

    // The point comes first and the surface second. The counts and casts are asserted, not just
    // expected, because the lines below dereference both.
    ASSERT_EQ(plain->numSpatials(), 2);
    auto* reference = dynamic_cast<ZdiSinglePoint*>(plain->getSpatial(0));
    auto* surface = dynamic_cast<ZdiComplexSurface*>(plain->getSpatial(1));
    ASSERT_TRUE(reference && surface);
    Geos geos;
    auto polygon = geos.polygon({{0, 0}, {8, 0}, {8, 6}, {4, 9}, {0, 6}, {0, 0}});
    EXPECT_NEAR(DRGDM::getArea(surface), geos.area(polygon.get()), 1e-9);
    // The exact place of the reference point is left open; it only has to lie inside the polygon.
    auto at = geos.point(reference->getPosition()->getX(), reference->getPosition()->getY());
    EXPECT_TRUE(geos.contains(polygon.get(), at.get()));
    EXPECT_EQ(set.numComposites(), 2);

    // A feature that already has a point beside its polygon is left as it was: the polygon is
    // still the first spatial and has not become a complex surface.
    EXPECT_EQ(withPoint->numSpatials(), 2);
    EXPECT_TRUE(dynamic_cast<ZdiGeometrySurface*>(withPoint->getSpatial(0)) != nullptr);
}

} // namespace

namespace {

// The exterior is the square from (0,0) to (20,20), and each hole is given as x, y and side
// length. The point is spatial 0 and the surface spatial 1; tests below fetch them by these
// indexes, so the order must be kept.
ZdiFeature* holedFeature(std::int64_t id, std::initializer_list<std::array<double, 3>> holes)
{
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 20)), false}}));
    for (const auto& [x, y, size] : holes)
        surface->addInterior(boundary({{curve(square(x, y, size)), false}}));
    auto* f = newFeature({point(1, 1), surface});
    f->setPersistentID(id);
    return f;
}

// The cast gives null when the first action is of another type than a replace.
ZdiReplace* firstReplace(ZdiActionSequence* s)
{
    return dynamic_cast<ZdiReplace*>(s->getAction(0));
}

// Id 0 picks features whatever their own id is, here one with id 1. The feature that has only a
// point is not listed in the replace, since nothing in it changed. Of the two equal GEOMETRITYPE
// attributes exactly one goes, and a second run finds no surface and gives null.
TEST(DeleteSurface, EveryFeatureKeepsItsPointAndLosesOneGeometryType)
{
    ZdiGeodataSet set;
    ZdiFeature* surface = holedFeature(1, {});
    surface->addAttribute(new ZdiStringAttribute("GEOMETRITYPE", nullptr, "FLATE"));
    surface->addAttribute(new ZdiStringAttribute("GEOMETRITYPE", nullptr, "FLATE"));
    set.addComposite(surface);
    set.addComposite(newFeature({point(5, 5)}));
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(DRGdmSurface().deleteSurface("", &set, 0, &conflicts));
    ASSERT_TRUE(s);
    ASSERT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(firstReplace(s.get())->getFeature(0), surface);
    ASSERT_EQ(surface->numSpatials(), 1);
    EXPECT_TRUE(dynamic_cast<ZdiSinglePoint*>(surface->getSpatial(0)) != nullptr);
    EXPECT_EQ(surface->numAttributes(), 1);
    EXPECT_EQ(DRGdmSurface().deleteSurface("", &set, 0, nullptr), nullptr);
}

// Given a feature instead of a set, the operation puts a copy into a set of its own and changes
// that. The original keeps its point and surface, while the copy in the replace has only the point
// left.
TEST(DeleteSurface, ByFeatureWorksOnACopy)
{
    std::unique_ptr<ZdiFeature> original(holedFeature(9, {}));
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(DRGdmSurface().deleteSurface("", original.get(), &conflicts));
    ASSERT_TRUE(s);
    // The set with the copy is taken over here, so that it is deleted at the end of the test.
    std::unique_ptr<ZdiGeodataSet> copySet(s->getGeodataSet());
    EXPECT_EQ(original->numSpatials(), 2);
    ASSERT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(dynamic_cast<ZdiFeature*>(firstReplace(s.get())->getFeature(0))->numSpatials(), 1);
}

// Three ways to choose holes: a circle that reaches none, a circle that reaches one, and no
// circle, which takes them all. The calls build on each other, so their order matters.
TEST(DeleteInterior, NearestHoleWithinTheCircleOrAll)
{
    ZdiGeodataSet set;
    ZdiFeature* f = holedFeature(3, {{2, 2, 3}, {10, 10, 3}});
    set.addComposite(f);
    auto* surface = static_cast<ZdiComplexSurface*>(f->getSpatial(1));
    ZdiConflictSet conflicts;

    // The nearest hole ends at (13,13), about 4.2 away from the centre, far outside the radius of
    // 0.5. The holes stay, yet a sequence with the feature in it still comes back.
    ZdiCircle far(0.5, pos(16, 16));
    std::unique_ptr<ZdiActionSequence> s(DRGdmSurface().deleteInterior("", &set, 3, &far, &conflicts));
    ASSERT_TRUE(s);
    EXPECT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(surface->numInteriors(), 2);

    // The hole from (10,10) to (13,13) is 1.0 away from (14,11), within 1.5; the other one is more
    // than 10 away. What remains is 20 x 20 less one hole of 3 x 3, that is 391.
    ZdiCircle near(1.5, pos(14, 11));
    s.reset(DRGdmSurface().deleteInterior("", &set, 3, &near, &conflicts));
    ASSERT_EQ(surface->numInteriors(), 1);
    EXPECT_DOUBLE_EQ(DRGDM::getArea(surface), 400 - 9);

    s.reset(DRGdmSurface().deleteInterior("", &set, 3, nullptr, &conflicts));
    EXPECT_EQ(surface->numInteriors(), 0);
    // Null comes back for two different reasons: feature 3 has no holes left, and no feature has
    // id 4.
    EXPECT_EQ(DRGdmSurface().deleteInterior("", &set, 3, nullptr, &conflicts), nullptr);
    EXPECT_EQ(DRGdmSurface().deleteInterior("", &set, 4, nullptr, &conflicts), nullptr);
}

} // namespace

namespace {

// Holes of a 30 x 10 surface built from unit-width cells; shared walls are curves
// of their own so that neighbouring holes refer to the same curve.
struct Cells {
    Cells()
    {
        // Three holes in a row: [1,2]x[1,2], [2,3]x[1,2], [3,4]x[1,2].
        wall12 = curve(line({{2, 1}, {2, 2}}), 12);
        // Both walls are drawn upwards. The other curves are drawn so that the three cells turn
        // counter-clockwise when left, middleBottom, middleTop and right are unsigned; a wall is
        // then unsigned for the cell on its left and signed for the cell on its right.
        wall23 = curve(line({{3, 1}, {3, 2}}), 23);
        left = curve(line({{2, 2}, {1, 2}, {1, 1}, {2, 1}}), 1);
        middleBottom = curve(line({{2, 1}, {3, 1}}), 2);
        middleTop = curve(line({{3, 2}, {2, 2}}), 3);
        right = curve(line({{3, 1}, {4, 1}, {4, 2}, {3, 2}}), 4);
        surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 30), 99), false}}));
        f = feature({surface});
    }
    // The id is set on the boundary, not on its curves, because merging looks at whether two
    // neighbouring holes have different ids. The pointer returned is for comparison only; the hole
    // already belongs to the surface's interiors.
    ZdiBoundary* hole(std::int64_t id, std::initializer_list<std::pair<ZdiCurve*, bool>> curves)
    {
        ZdiBoundary* b = boundary(curves);
        b->setPersistentID(id);
        surface->addInterior(b);
        return b;
    }
    ZdiCurveSegment *wall12, *wall23, *left, *middleBottom, *middleTop, *right;
    ZdiComplexSurface* surface;
    std::unique_ptr<ZdiFeature> f;
};

// The ids come in ring order. The cast requires a ring made of curves, so a ZdiGeometrySurface
// must not be passed.
std::vector<std::int64_t> curvesOf(ZdiSimpleSurface* ring)
{
    std::vector<std::int64_t> ids;
    auto* b = static_cast<ZdiBoundary*>(ring);
    for (int i = 0; i < b->numCurves(); ++i)
        ids.push_back(b->getCurve(i)->getCurve()->getPersistentID());
    return ids;
}

// Both walls, 12 and 23, have to vanish and the four outer curves remain. The first hole meets the
// second along wall12 and the second meets the third along wall23, so a single pass over one pair
// would not be enough.
TEST(MergeInteriors, ThreeHolesInARowBecomeOne)
{
    Cells c;
    c.hole(1, {{c.left, false}, {c.wall12, false}});
    // Turns the other way round, so it runs the shared wall the same way as the first
    // hole: it is reversed before the splice.
    c.hole(2, {{c.wall12, false}, {c.middleTop, true}, {c.wall23, true}, {c.middleBottom, true}});
    c.hole(3, {{c.right, false}, {c.wall23, true}});
    DRGdmSurface().mergeInteriors(c.surface, nullptr);
    ASSERT_EQ(c.surface->numInteriors(), 1);
    auto ids = curvesOf(c.surface->getInterior(0));
    // Where the merged ring starts is not part of the rule, so the ids are compared sorted.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4}));
    Geos geos;
    auto walked = ringOf(c.surface->getInterior(0));
    auto merged = geos.polygon(walked);
    // Three cells of 1 x 1. The area also shows that the spliced curves follow each other as a
    // ring, which the sorted ids alone cannot.
    EXPECT_NEAR(geos.area(merged.get()), 3.0, 1e-12);
}

// The two holes run wall12 in opposite directions, as neighbours ready for merging do; only the
// shared id 5 keeps them apart. The pointers show that the rings themselves were kept and not
// rebuilt in the same order.
TEST(MergeInteriors, UnsharedOrSameIdHolesStay)
{
    Cells c;
    ZdiBoundary* a = c.hole(5, {{c.left, false}, {c.wall12, false}});
    ZdiBoundary* b = c.hole(5, {{c.middleBottom, false}, {c.wall23, false}, {c.middleTop, false}, {c.wall12, true}});
    DRGdmSurface().mergeInteriors(c.surface, nullptr);
    ASSERT_EQ(c.surface->numInteriors(), 2);
    EXPECT_EQ(c.surface->getInterior(0), a);
    EXPECT_EQ(c.surface->getInterior(1), b);
    delete c.right; // no ring refers to it here
}

// A hole given by its own geometry has no curves: rebuilding the interiors from curves
// would drop it, so holes that share a curve stay as they are beside it.
TEST(MergeInteriors, AHoleOfItsOwnGeometryKeepsEveryHole)
{
    Cells c;
    ZdiBoundary* a = c.hole(1, {{c.left, false}, {c.wall12, false}});
    ZdiBoundary* b = c.hole(2, {{c.middleBottom, false}, {c.wall23, false}, {c.middleTop, false}, {c.wall12, true}});
    // The circle lies at (20,5), away from the cells, and has no curves to list. Holes 1 and 2
    // have different ids and share wall12, so it is the circle's presence alone that holds back
    // their merging.
    auto* own = new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(0.5, pos(20, 5)));
    c.surface->addInterior(own);
    ZdiConflictSet conflicts;
    DRGdmSurface().mergeInteriors(c.surface, &conflicts);
    ASSERT_EQ(c.surface->numInteriors(), 3);
    EXPECT_EQ(c.surface->getInterior(0), a);
    EXPECT_EQ(c.surface->getInterior(1), b);
    EXPECT_EQ(c.surface->getInterior(2), own);
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // No ring of this test uses right, so nothing else would delete it.
    delete c.right;
}

} // namespace

namespace {

// Returns the feature it was given, so that the call can be nested inside addComposite.
ZdiFeature* named(ZdiFeature* f, const char* type)
{
    f->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, type));
    return f;
}

// Both types bound the surface with one curve each. For Grense that is 1 of 1, for Vegkant 1 of
// 200 or 0.5 percent, which is too little: Vegkant gets a level 1 conflict and is left out of the
// types listed for Flate. KantUtsnitt is listed although no curve in the set has that type.
TEST(BoundaryTypes, RarelyUsedCurveTypesAreDroppedAndTheRestReported)
{
    // Declared before the set that refers to it, so that it is destroyed after the set.
    ZdiComposedTypeRegistry registry;
    ZdiGeodataSet set(&registry, nullptr);
    // One "Grense" curve and two hundred "Vegkant" curves, of which one bounds a surface.
    ZdiCurveSegment* border = curve(line({{0, 0}, {10, 0}, {10, 10}}));
    set.addComposite(named(newFeature({border}), "Grense"));
    ZdiCurveSegment* road = curve(line({{10, 10}, {0, 10}, {0, 0}}));
    set.addComposite(named(newFeature({road}), "Vegkant"));
    // Starts at 1 because road is the first of the two hundred. Each line has its own x and
    // touches nothing else.
    for (int i = 1; i < 200; ++i)
        set.addComposite(named(newFeature({curve(line({{20.0 + i, 0}, {20.0 + i, 1}}))}), "Vegkant"));
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{border, false}, {road, false}}));
    set.addComposite(named(newFeature({point(5, 5), surface}), "Flate"));
    // A surface without a reference point is not looked at.
    set.addComposite(named(newFeature({new ZdiComplexSurface(nullptr, nullptr, boundary({{border, true}}))}), "Annen"));

    ZdiConflictSet conflicts;
    // One object is used throughout, since the report leaves its result in boundaryTypes and the
    // questions below are put to that result.
    DRGdmSurface surfaces;
    surfaces.reportBoundaryUse(&set, &conflicts);
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
    // rfind with position 0 can only match at the start, so this tests the beginning of the text.
    EXPECT_EQ(conflicts.getConflict(0)->getDescription().rfind("Vegkant er brukt som flateavgrensning. Dersom Vegkant", 0), 0u);
    EXPECT_EQ(conflicts.getConflict(1)->getLevel(), 0);
    EXPECT_EQ(conflicts.getConflict(1)->getDescription(), "Flate " + std::string(drgdm::messageText(84)) + " Grense KantUtsnitt");
    // Only Flate has an entry; Annen has no reference point.
    EXPECT_EQ(surfaces.boundaryTypes.size(), 1u);
    EXPECT_TRUE(surfaces.isBoundaryType(set.getComposite(0), nullptr));
    EXPECT_FALSE(surfaces.isBoundaryType(set.getComposite(1), nullptr));
    EXPECT_FALSE(surfaces.isBoundaryType(nullptr, nullptr));
}

TEST(BoundaryTypes, TypeNameFromTheObjtypeAttribute)
{
    auto f = feature({point(0, 0)});
    EXPECT_EQ(DRGdmSurface().getTypeName(f.get(), nullptr), "");
    EXPECT_EQ(DRGdmSurface().getTypeName(named(f.get(), "Kum"), nullptr), "Kum");
}

} // namespace

namespace {

// reportBoundaryUse over one surface whose ring uses one "Grense" curve, with count
// "Grense" curves in all.
std::vector<std::string> boundaryReport(int count, DRGdmSurface& surfaces)
{
    // The set and its conflicts end with this call, so the texts are copied out. The findings on
    // types stay in the caller's surfaces object, which is why it comes in by reference.
    ZdiComposedTypeRegistry registry;
    ZdiGeodataSet set(&registry, nullptr);
    ZdiCurveSegment* border = curve(square(0, 0, 10));
    set.addComposite(named(newFeature({border}), "Grense"));
    for (int i = 1; i < count; ++i)
        set.addComposite(named(newFeature({curve(line({{20.0 + i, 0}, {20.0 + i, 1}}))}), "Grense"));
    set.addComposite(
        named(newFeature({point(5, 5), new ZdiComplexSurface(nullptr, nullptr, boundary({{border, false}}))}), "Flate"));
    ZdiConflictSet conflicts;
    surfaces.reportBoundaryUse(&set, &conflicts);
    std::vector<std::string> texts;
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        texts.push_back(conflicts.getConflict(i)->getDescription());
    return texts;
}

// The limit itself counts as enough: 1 of 100 is exactly one percent and Grense is kept, while 1
// of 101 is about 0.99 percent and it is dropped. The warning then comes before the summary, and
// only KantUtsnitt is left for Flate.
TEST(BoundaryTypes, OnePercentOfTheCurvesIsEnough)
{
    DRGdmSurface kept;
    EXPECT_EQ(boundaryReport(100, kept), (std::vector<std::string>{"Flate avgrenses av Grense KantUtsnitt"}));
    DRGdmSurface dropped;
    EXPECT_EQ(boundaryReport(101, dropped),
              (std::vector<std::string>{"Grense er brukt som flateavgrensning. Dersom Grense ikke skal brukes vil "
                                        "dette f\xF8re til feil ved klipping.",
                                        "Flate avgrenses av KantUtsnitt"}));
    EXPECT_EQ(dropped.boundaryTypes.at("Flate"), (std::set<std::string>{"KantUtsnitt"}));
}

TEST(BoundaryTypes, SpecialClipTypesByTheSuitesLetterCase)
{
    struct Case {
        const char* option;
        const char* type;
        bool special;
    };
    // The rows cover a list parted by semicolons, a type that is only the beginning of the
    // option's word, case folding of the Norwegian letters both ways, and no match between those
    // letters and a plain a or o. The letters are written as single bytes; a hex escape runs on as
    // long as hex digits follow, so none may be followed directly by a digit or a letter from a to
    // f.
    const std::vector<Case> cases{
        {"KLIPP-SPESIAL=Arealbruk;Myr", "arealbruk", true},
        {"KLIPP-SPESIAL=ArealbrukGrense", "Arealbruk", true},
        {"KLIPP-SPESIAL=\xC6RF\xD8R\xC5S", "\xE6rf\xF8r\xE5s", true},
        {"KLIPP-SPESIAL=\xE6rf\xF8r\xE5s", "\xC6RF\xD8R\xC5S", true},
        {"KLIPP-SPESIAL=\xC6RF\xD8R\xC5S", "arforas", false},
        {"KLIPP-SPESIAL=Myr", "Arealbruk", false},
        {"KLIPP-SPESIAL=Myr", "", false},
        {"", "Myr", false},
    };
    for (const Case& c : cases) {
        DRGdmSurface surfaces;
        surfaces.parse(c.option);
        auto f = feature({point(0, 0)});
        // An empty type means no OBJTYPE attribute at all. Such a feature must not match, although
        // an empty text is contained in every option.
        if (*c.type != 0)
            named(f.get(), c.type);
        EXPECT_EQ(surfaces.isSpecialClipType(f.get()), c.special) << c.option << " " << c.type;
    }
    EXPECT_FALSE(DRGdmSurface().isSpecialClipType(nullptr));
}

} // namespace

namespace {

// The point and two surfaces make three spatials, of which only the point is left. Both removals
// concern one feature, so it must be listed once and not once for each surface.
TEST(DeleteSurface, FeatureWithTwoSurfacesIsReplacedOnce)
{
    ZdiGeodataSet set;
    ZdiFeature* f = holedFeature(1, {});
    f->addSpatial(new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(30, 0, 5)), false}})));
    set.addComposite(f);
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(DRGdmSurface().deleteSurface("", &set, 1, &conflicts));
    ASSERT_TRUE(s);
    EXPECT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(f->numSpatials(), 1);
}

TEST(DeleteSurface, IdsBeyond32BitsAreWholeIds)
{
    // The low 32 bits of this id are all zero. Cut down to 32 bits it would become 0, which picks
    // features regardless of id, and above32 + 7 would become 7 and hit the wrong feature.
    constexpr std::int64_t above32 = std::int64_t{1} << 32;
    ZdiGeodataSet set;
    ZdiFeature* zeroLow = holedFeature(above32, {});
    ZdiFeature* seven = holedFeature(7, {});
    ZdiFeature* sevenHigh = holedFeature(above32 + 7, {});
    // The feature with id 7 goes in first, so a search by shortened ids would meet it before the
    // right one.
    set.addComposite(seven);
    set.addComposite(zeroLow);
    set.addComposite(sevenHigh);
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(DRGdmSurface().deleteSurface("", &set, above32, &conflicts));
    ASSERT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(firstReplace(s.get())->getFeature(0), zeroLow);
    s.reset(DRGdmSurface().deleteSurface("", &set, above32 + 7, &conflicts));
    ASSERT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(firstReplace(s.get())->getFeature(0), sevenHigh);
    EXPECT_EQ(seven->numSpatials(), 2);

    // The same through a copy of the feature.
    std::unique_ptr<ZdiFeature> original(holedFeature(above32, {}));
    s.reset(DRGdmSurface().deleteSurface("", original.get(), &conflicts));
    std::unique_ptr<ZdiGeodataSet> copySet(s->getGeodataSet());
    ASSERT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(dynamic_cast<ZdiFeature*>(firstReplace(s.get())->getFeature(0))->getPersistentID(), above32);
}

// The surfaces of a feature are looked at in turn, and the result must tell whether any of them
// changed. Here the first has nothing to remove, which must not hide the change in the second.
TEST(DeleteInterior, SurfaceWithoutHolesDoesNotLoseTheOthersChange)
{
    ZdiGeodataSet set;
    // The earlier surface has no hole; the last one has two.
    ZdiFeature* f = holedFeature(3, {});
    auto* later = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(100, 0, 20)), false}}));
    later->addInterior(boundary({{curve(square(102, 2, 3)), false}}));
    later->addInterior(boundary({{curve(square(110, 10, 3)), false}}));
    f->addSpatial(later);
    set.addComposite(f);
    ZdiConflictSet conflicts;
    // The hole from (110,10) to (113,13) is 1.0 away from the centre and so within reach; the one
    // ending at x = 105 is not.
    ZdiCircle near(1.5, pos(114, 11));
    std::unique_ptr<ZdiActionSequence> s(DRGdmSurface().deleteInterior("", &set, 3, &near, &conflicts));
    ASSERT_TRUE(s);
    EXPECT_EQ(firstReplace(s.get())->numFeatures(), 1);
    EXPECT_EQ(later->numInteriors(), 1);
    // Without a circle the hole left goes too; then nothing is left to take.
    s.reset(DRGdmSurface().deleteInterior("", &set, 3, nullptr, &conflicts));
    ASSERT_TRUE(s);
    EXPECT_EQ(later->numInteriors(), 0);
    EXPECT_EQ(DRGdmSurface().deleteInterior("", &set, 3, nullptr, &conflicts), nullptr);
}

} // namespace
