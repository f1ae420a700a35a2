// The exported clip functions through the shared library alone: the clip in place on
// generated map sheets, judged by GEOS (what remains lies within the area, the rebuilt
// surfaces are valid and are the cells cut by the area), and the clip into edit actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "ClipModel.h"
#include "DRGdmClipExports.h"
#include "DRGdmUtilityCallback.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiFeatureAction.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"

using namespace cliptest;
using surfacetest::polygonOf;
using surfacetest::spatialOf;

namespace {

// The slack, in the units of the coordinates, by which remaining geometry may reach outside the
// area. The SpecialType case hands the same number to the clip as its MaxGap option, so change the
// two together.
constexpr double maxGap = 0.004;

// Every geometry of the set as a GEOS geometry: surfaces as polygons, curves as lines,
// points as points.
std::vector<Geos::Geom> geometries(const Geos& geos, ZdiGeodataSet* set)
{
    // The casts are tried in turn: surface, single point, then whatever shapePoints gives at least
    // two positions for. A curve with fewer positions is left out, since a line needs two.
    std::vector<Geos::Geom> out;
    for (int i = 0; i < set->numComposites(); ++i) {
        // A composite that is no feature gives null here, and the loop condition below then runs
        // no round for it.
        auto* f = dynamic_cast<ZdiFeature*>(set->getComposite(i));
        for (int s = 0; f != nullptr && s < f->numSpatials(); ++s) {
            ZdiSpatialPropertyObject* spatial = f->getSpatial(s);
            if (auto* surface = dynamic_cast<ZdiComplexSurface*>(spatial))
                out.push_back(polygonOf(geos, surface));
            else if (auto* point = dynamic_cast<ZdiSinglePoint*>(spatial))
                out.push_back(geos.point(point->getPosition()->getX(), point->getPosition()->getY()));
            else if (Line pts = shapePoints(spatial); pts.size() >= 2)
                out.push_back(geos.line(pts));
        }
    }
    return out;
}

// Writes one line per conflict, the description with the level in brackets. The tests stream it
// into failed expectations, so a failing case shows what the clip reported; without conflicts it
// is empty.
std::string conflictTexts(const ZdiConflictSet& conflicts)
{
    std::string out;
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        out += conflicts.getConflict(i)->getDescription() + " [" + std::to_string(conflicts.getConflict(i)->getLevel()) +
               "]\n";
    return out;
}

// One area to clip by. The name is a plain pointer and not owned, so its text must live until the
// tests have run: literals do, and generatedAreas keeps its strings static for this.
struct ClipCase {
    const char* name;
    // The corners as an open ring, the first one not repeated at the end; the test closes its own
    // copy before it builds the GEOS polygon.
    Line area;
    // The area feature lists a reference point before its surface.
    bool withPoint = false;
    // Handed to the clip as it stands; null is the call without options.
    const char* options = nullptr;
};

class ClipInPlace : public ::testing::TestWithParam<ClipCase> {};

// Two measures of the result complement each other. The sum of the piece areas would be too large
// if pieces overlapped, which a union hides; the union shows whether the pieces lie in the right
// place, which a sum hides. For InsideOneCell both must come to 6 x 6 = 36.
TEST_P(ClipInPlace, WhatRemainsIsTheSheetInsideTheArea)
{
    Geos geos;
    Sheet sheet;
    sheet.cells(4, 10.0);
    std::vector<Geos::Geom> cells;
    // The cells must be copied to GEOS before the clip, because the clip changes this very set and
    // the uncut outlines could not be read afterwards.
    for (ZdiFeature* f : surfaces(sheet.set.get()))
        cells.push_back(polygonOf(geos, spatialOf<ZdiComplexSurface>(f)));
    const Geos::Geom original = geos.unionOf(cells);
    auto area = areaFeature(sheet, GetParam().area, GetParam().withPoint);
    Line closed = GetParam().area;
    // A GEOS ring must end on its first position, so the first corner is repeated here.
    closed.push_back(closed.front());
    const Geos::Geom areaPolygon = geos.polygon(closed);

    ZdiConflictSet conflicts;
    ASSERT_TRUE(DRGDM::clip(GetParam().options, sheet.set.get(), area.get(), &conflicts));

    // The widened area is used for the covering check alone. The area sums and the union further
    // down are compared with the exact area.
    const Geos::Geom reach = geos.buffer(areaPolygon.get(), maxGap);
    // Takes in the curves and points left in the set as well as the surfaces, so a line or point
    // forgotten outside the area fails here even when all surfaces are right.
    for (const auto& g : geometries(geos, sheet.set.get()))
        EXPECT_TRUE(geos.covers(reach.get(), g.get())) << conflictTexts(conflicts);
    std::vector<Geos::Geom> pieces;
    double sum = 0.0;
    for (ZdiFeature* f : surfaces(sheet.set.get())) {
        Geos::Geom p = polygonOf(geos, spatialOf<ZdiComplexSurface>(f));
        EXPECT_TRUE(geos.isValid(p.get()));
        sum += geos.area(p.get());
        // Its reference point lies inside it.
        auto* reference = spatialOf<ZdiSinglePoint>(f);
        // Stops the test before the position is read through a null pointer. The check that
        // follows is strict: GEOS does not count a point on the outline as contained, so the point
        // has to be in the interior.
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(geos.contains(p.get(), geos.point(reference->getPosition()->getX(),
                                                      reference->getPosition()->getY())
                                               .get()));
        // The polygon is moved away, so this has to stay the last use of it in the round.
        pieces.push_back(std::move(p));
    }
    // Cutting the area with the old sheet means that a part of an area beyond the sheet is not
    // expected to be filled with surface.
    const Geos::Geom expected = geos.intersection(areaPolygon.get(), original.get());
    EXPECT_NEAR(sum, geos.area(expected.get()), 1e-6) << conflictTexts(conflicts);
    const Geos::Geom rebuilt = geos.unionOf(pieces);
    EXPECT_TRUE(geos.sameArea(rebuilt.get(), expected.get(), 1e-6));
}

// Convex hulls of points on a grid over the sheet: their corners and edges fall on the
// cells' lines and corners often.
std::vector<ClipCase> generatedAreas()
{
    static std::vector<std::string> names;
    static std::vector<ClipCase> cases;
    // A later call would otherwise append a second set of areas with the same names.
    if (!cases.empty())
        return cases;
    // The fixed seed gives the same areas on every run of a build, so a failing GeneratedN can be
    // repeated. How the distributions turn the random numbers into coordinates is left to the
    // standard library, so another library may give other areas.
    std::mt19937 random(59);
    std::uniform_int_distribution<int> coordinate(0, 40);
    // Both ends are included: 0 to 8 times five gives 0, 5, ... 40, the same span as the one-metre
    // coordinates above.
    std::uniform_int_distribution<int> corner(0, 8);
    for (int k = 0; k < 24; ++k) {
        // Every other area has its corners on a five-metre grid, so on the cells' corners
        // and the middles of their sides.
        std::vector<XY> points;
        // Seven draws may repeat a position, which is why duplicates are removed below before the
        // hull is built.
        for (int i = 0; i < 7; ++i)
            if (k % 2 == 0)
                points.emplace_back(coordinate(random), coordinate(random));
            else
                points.emplace_back(5 * corner(random), 5 * corner(random));
        // The order by x and then y serves twice: unique drops neighbours that are equal and so
        // needs equal points side by side, and the hull below needs the points in sweep order.
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        // Positive for a left turn at a on the way from o to b, zero when the three are in line.
        // For (0,0), (10,0), (20,0) it is 10 * 0 - 0 * 20 = 0, so the middle point is dropped by
        // the <= 0 test below.
        auto cross = [](XY o, XY a, XY b) {
            return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
        };
        // A monotone chain: the first pass builds the lower side from left to right, then the
        // points are reversed and the second pass builds the upper side back again. The corners
        // come out counterclockwise.
        Line hull;
        for (int pass = 0; pass < 2; ++pass) {
            // Marks where this pass starts, so that the second pass cannot remove corners that the
            // first one has settled.
            const std::size_t base = hull.size();
            for (const XY& p : points) {
                while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                    hull.pop_back();
                hull.push_back(p);
            }
            // The last point of a pass is the first point of the other one. Dropping it avoids a
            // doubled corner between the sides and leaves the ring open, as ClipCase wants it.
            hull.pop_back();
            std::reverse(points.begin(), points.end());
        }
        // Points all in line enclose nothing. For (0,0), (5,5), (10,10) the passes leave just
        // (0,0) and (10,10), and the area is skipped; the numbers in the names then have a gap.
        if (hull.size() < 3)
            continue;
        names.push_back("Generated" + std::to_string(k));
        // The name stays null for now. Growing the vector of names can move its strings, and a
        // short string keeps its characters inside itself, so a pointer taken here could go stale.
        cases.push_back({nullptr, hull});
    }
    // No string is added any more, so the pointers stay good. Names and cases were pushed in
    // pairs, so one index fits both.
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i].name = names[i].c_str();
    return cases;
}

// GoogleTest needs names that are unique within the suite and made of letters, digits and
// underscores; Generated followed by the round number meets that.
INSTANTIATE_TEST_SUITE_P(Generated, ClipInPlace, ::testing::ValuesIn(generatedAreas()),
                         [](const auto& info) { return std::string(info.param.name); });

// Hand-picked shapes for situations chance may miss. Clockwise is Rectangle wound the other way
// and must give the same result, AlongCellLines has its edges on the cell lines, and
// ThroughCellCorners has slanting edges that run through points such as (30, 10) where cells meet.
INSTANTIATE_TEST_SUITE_P(Sheets, ClipInPlace,
                         ::testing::Values(ClipCase{"Quadrilateral", {{5, 5}, {35, 8}, {32, 33}, {7, 30}}},
                                           ClipCase{"Rectangle", {{3, 4}, {27, 4}, {27, 26}, {3, 26}}},
                                           ClipCase{"RectangleWithPoint", {{3, 4}, {27, 4}, {27, 26}, {3, 26}}, true},
                                           // The surfaces follow their own outline inside the area.
                                           ClipCase{"SpecialType",
                                                    {{5, 5}, {35, 8}, {32, 33}, {7, 30}},
                                                    false,
                                                    "MaxGap=0.004,KLIPP-SPESIAL=Arealbruk,Tolerance=0.004"},
                                           ClipCase{"Clockwise", {{3, 4}, {3, 26}, {27, 26}, {27, 4}}},
                                           ClipCase{"InsideOneCell", {{12, 12}, {18, 12}, {18, 18}, {12, 18}}},
                                           ClipCase{"AlongCellLines", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}},
                                           ClipCase{"ThroughCellCorners", {{20, 0}, {40, 20}, {20, 40}, {0, 20}}},
                                           ClipCase{"Octagon",
                                                    {{12, 2}, {28, 2}, {38, 12}, {38, 28}, {28, 38}, {12, 38},
                                                     {2, 28}, {2, 12}}}),
                         [](const auto& info) { return std::string(info.param.name); });


// The area [10, 30] x [10, 30].
const Line square{{10, 10}, {30, 10}, {30, 30}, {10, 30}};

// A name that occurs twice counts twice, which lets the tests tell a removed duplicate from one
// that is still there.
int countNamed(ZdiFeature* f, const std::string& name)
{
    int n = 0;
    for (int i = 0; i < f->numAttributes(); ++i)
        n += f->getAttribute(i)->getName() == name ? 1 : 0;
    return n;
}

// Compares addresses and never reads the object, so it can be asked about a feature the clip may
// have taken out. The tests ask it before they read such a feature again.
bool inSet(ZdiGeodataSet* set, const ZdiGeoObject* object)
{
    for (int i = 0; i < set->numComposites(); ++i)
        if (set->getComposite(i) == object)
            return true;
    return false;
}

TEST(ClipInPlaceFeatures, LinesAreCutAndPointsOutsideGo)
{
    Sheet sheet;
    sheet.cells(4, 10.0);
    // The area below has its left side at x = 3, so the stretch from -5 to 3 must go and the line
    // begins at (3, 15) afterwards.
    ZdiFeature* once = sheet.curve(2001, "Veg", {{-5, 15}, {15, 15}});
    // Leaves the area and comes back: two inside pieces.
    ZdiFeature* twice = sheet.curve(2002, "Veg", {{12, 12}, {12, 0}, {18, 0}, {18, 12}});
    // Serves as a marker: no other feature in this test is given a NAVN, so the piece split off
    // from this line can be found by it.
    twice->addAttribute(new ZdiStringAttribute("NAVN", nullptr, "Storgata"));
    ZdiFeature* inside = sheet.point(2003, "Bygning", 20, 20);
    sheet.point(2004, "Bygning", 1, 1);
    auto area = areaFeature(sheet, {{3, 4}, {27, 4}, {27, 26}, {3, 26}});
    ZdiConflictSet conflicts;
    ASSERT_TRUE(DRGDM::clip(sheet.set.get(), area.get(), &conflicts));

    ASSERT_TRUE(inSet(sheet.set.get(), once));
    // One spatial is expected although the clip found two pieces of the other line: a second piece
    // may not be hung on the old feature.
    ASSERT_EQ(once->numSpatials(), 1);
    EXPECT_EQ(shapePoints(once->getSpatial(0)), (Line{{3, 15}, {15, 15}}));
    ASSERT_TRUE(inSet(sheet.set.get(), twice));
    ASSERT_EQ(twice->numSpatials(), 1);
    EXPECT_EQ(shapePoints(twice->getSpatial(0)), (Line{{12, 12}, {12, 4}}));
    EXPECT_TRUE(inSet(sheet.set.get(), inside));
    // The count without feature 2004 equals the full count just when 2004 is gone. The casts are
    // used unchecked because this sheet holds features and nothing else.
    EXPECT_EQ(sheet.set->numComposites(), [&] {
        int n = 0;
        for (int i = 0; i < sheet.set->numComposites(); ++i)
            n += dynamic_cast<ZdiFeature*>(sheet.set->getComposite(i))->getPersistentID() == 2004 ? 0 : 1;
        return n;
    }());
    // The second inside piece is a feature of its own with the line's attributes and a
    // new identity.
    ZdiFeature* second = nullptr;
    for (int i = 0; i < sheet.set->numComposites(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(sheet.set->getComposite(i));
        // The old line has the attribute too, so it has to be passed over to find the new feature.
        if (f != twice && countNamed(f, "NAVN") == 1)
            second = f;
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shapePoints(second->getSpatial(0)), (Line{{18, 4}, {18, 12}}));
    EXPECT_EQ(typeOf(second), "Veg");
    EXPECT_NE(second->getPersistentID(), twice->getPersistentID());

    // The new boundary curves are copies of the area feature without a repeated position.
    int boundaries = 0;
    for (int i = 0; i < sheet.set->numComposites(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(sheet.set->getComposite(i));
        if (typeOf(f) != "KantUtsnitt")
            continue;
        ++boundaries;
        const Line pts = shapePoints(f->getSpatial(0));
        // Compares neighbours, so a position may still return later, as the first one does at the
        // end of a closed ring.
        for (std::size_t k = 1; k < pts.size(); ++k)
            EXPECT_NE(pts[k], pts[k - 1]);
    }
    // Without this the loop above would pass when no boundary curve was made at all.
    EXPECT_GT(boundaries, 0);
}

TEST(ClipInPlaceFeatures, FeatureCheckAndOptions)
{
    for (const char* options : {static_cast<const char*>(nullptr), "DeleteObjectCode=J,KeepSurfacesWithError=Ja"}) {
        SCOPED_TRACE(options != nullptr ? options : "no options");
        // Both options are given together, so a single flag tells all expectations apart: without
        // options the faulty members leave the set and both codes stay, with options it is the
        // other way round and one code goes.
        const bool keep = options != nullptr;
        Sheet sheet;
        ZdiFeature* coded = sheet.point(1, "Bygning", 20, 20);
        coded->addAttribute(new ZdiStringAttribute("OBJEKTKODE", nullptr, "a"));
        coded->addAttribute(new ZdiStringAttribute("OBJEKTKODE", nullptr, "b"));
        // No geometry: the feature check fails it.
        ZdiFeature* empty = sheet.feature(2, "Bygning");
        // A curve piece without a shape beside a curve the area cuts.
        ZdiFeature* partly = sheet.curve(3, "Veg", {{0, 20}, {15, 20}});
        // The curve itself is sound and crosses the area's left side at (10, 20). The extra piece
        // is what makes the feature faulty, so this shows whether a sound part survives beside a
        // bad one.
        partly->addSpatial(new ZdiCurveSegment(nullptr, nullptr, nullptr));
        // Not a feature at all.
        auto* nested = new ZdiGeodataSet();
        sheet.set->addComposite(nested);
        auto area = areaFeature(sheet, square);
        ZdiConflictSet conflicts;
        ASSERT_TRUE(DRGDM::clip(options, sheet.set.get(), area.get(), &conflicts));

        EXPECT_TRUE(inSet(sheet.set.get(), coded));
        EXPECT_EQ(countNamed(coded, "OBJEKTKODE"), keep ? 1 : 2);
        EXPECT_EQ(inSet(sheet.set.get(), empty), keep);
        EXPECT_EQ(inSet(sheet.set.get(), nested), keep);
        // The shapeless piece counts as inside; the inside part of the curve is there.
        EXPECT_EQ(inSet(sheet.set.get(), partly), keep);
        // The search goes through all features instead of looking at the old one, as the inside
        // part need not be in the feature that carried the curve.
        bool cut = false;
        // Both conditions are needed in the run with options: the nested set stays and casts to
        // null, and the empty feature stays without a spatial to ask for.
        for (int i = 0; i < sheet.set->numComposites(); ++i)
            if (auto* f = dynamic_cast<ZdiFeature*>(sheet.set->getComposite(i)); f != nullptr && f->numSpatials() > 0)
                cut = cut || shapePoints(f->getSpatial(0)) == Line{{10, 20}, {15, 20}};
        EXPECT_EQ(cut, keep);
    }
}

TEST(Simplify, AsGeosThinsOutALine)
{
    Geos geos;
    Line zigzag;
    // A ripple of 0, 0.05 and 0.10 on top of a wave of height 4. The tolerance of 0.2 used below
    // is wider than the ripple but much smaller than the wave, so some points go and the bends
    // remain.
    for (int k = 0; k <= 40; ++k)
        zigzag.emplace_back(k, (k % 3) * 0.05 + std::sin(k / 6.0) * 4.0);
    Sheet sheet;
    ZdiFeature* line = sheet.curve(1, "Veg", zigzag);
    // Two positions are the least a line can have, so nothing may go, however small the bend.
    ZdiFeature* two = sheet.curve(2, "Veg", {{0, 0}, {5, 0.001}});
    DRGDM::simplify(sheet.set.get(), 0.2, nullptr);
    // Douglas-Peucker keeps what GEOS keeps.
    const Geos::Geom expected = geos.simplify(geos.line(zigzag).get(), 0.2);
    // The count and the distance belong together: equal counts alone could hide other points, and
    // a tiny distance alone could hide extra points along a straight stretch.
    EXPECT_EQ(static_cast<int>(shapePoints(line->getSpatial(0)).size()), geos.numPoints(expected.get()));
    EXPECT_LT(geos.hausdorff(geos.line(shapePoints(line->getSpatial(0))).get(), expected.get()), 1e-12);
    EXPECT_EQ(shapePoints(two->getSpatial(0)), (Line{{0, 0}, {5, 0.001}}));
    // A curve segment by itself, and nothing for null.
    DRGDM::simplify(line->getSpatial(0), 100.0, nullptr);
    // The tolerance of 100 exceeds the whole extent of the line, some 40 by 8, so the two ends are
    // all that is left.
    EXPECT_EQ(shapePoints(line->getSpatial(0)).size(), 2u);
    // There is nothing to compare; the test passes by returning from the call.
    DRGDM::simplify(nullptr, 1.0, nullptr);
}

TEST(ClipInPlaceFeatures, MissingArgumentsChangeNothing)
{
    Sheet sheet;
    sheet.point(1, "Bygning", 1, 1);
    auto area = areaFeature(sheet, square);
    ZdiConflictSet conflicts;
    EXPECT_FALSE(DRGDM::clip(sheet.set.get(), area.get(), nullptr));
    EXPECT_FALSE(DRGDM::clip("MaxGap=0.01", nullptr, area.get(), &conflicts));
    EXPECT_FALSE(DRGDM::clip(sheet.set.get(), nullptr, &conflicts));
    // The point at (1, 1) is outside the area, so a clip that had run in spite of the missing
    // argument would have removed it and left 0.
    EXPECT_EQ(sheet.set->numComposites(), 1);
    // A missing conflict set gives no sequence at all. An area that cannot clip is answered
    // differently, with a sequence that has no actions, as the ClipArea tests check.
    EXPECT_EQ(DRGDM::clipMakeAction(nullptr, sheet.set.get(), area.get(), nullptr, nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------
// The clip into edit actions

using Sequence = std::unique_ptr<ZdiActionSequence>;

// The features of the sequence by action: "C" create, "E" erase, "R" replace, in the
// order of the actions.
struct Actions {
    std::string order;
    std::vector<ZdiFeature*> created;
    std::vector<ZdiFeature*> erased;
    std::vector<ZdiFeature*> replaced;
};

// Flattens a sequence so that the tests can ask by feature. A null sequence gives empty lists,
// which lets a test fail on a count instead of crashing, and an action of another kind leaves no
// letter in the order.
Actions actionsOf(ZdiActionSequence* sequence)
{
    Actions out;
    for (int i = 0; sequence != nullptr && i < sequence->numActions(); ++i) {
        ZdiAction* action = sequence->getAction(i);
        if (auto* create = dynamic_cast<ZdiCreate*>(action)) {
            out.order += "C";
            for (int k = 0; k < create->numFeatures(); ++k)
                out.created.push_back(dynamic_cast<ZdiFeature*>(create->getFeature(k)));
        } else if (auto* erase = dynamic_cast<ZdiErase*>(action)) {
            out.order += "E";
            // An erase names its features through a selection set, unlike the other two. A
            // selection that is no feature set still adds its E to the order but no features.
            auto* selection = dynamic_cast<ZdiFeatureSet*>(erase->getSelectionSet());
            for (int k = 0; selection != nullptr && k < selection->numFeatures(); ++k)
                out.erased.push_back(dynamic_cast<ZdiFeature*>(selection->getFeature(k)));
        } else if (auto* replace = dynamic_cast<ZdiReplace*>(action)) {
            out.order += "R";
            for (int k = 0; k < replace->numFeatures(); ++k)
                out.replaced.push_back(dynamic_cast<ZdiFeature*>(replace->getFeature(k)));
        }
    }
    return out;
}

// Looks for the same object and not for an equal one: the actions are expected to refer to the
// sheet's own features.
bool holds(const std::vector<ZdiFeature*>& list, const ZdiFeature* f)
{
    return std::find(list.begin(), list.end(), f) != list.end();
}


// Measures to the outline and not to the filled square, so a point inside is not at distance 0:
// (20, 20) gives 10, while (10, 20.5) gives 0.
double distanceToSquare(const Geos& geos, double x, double y)
{
    Line ring = square;
    ring.push_back(ring.front());
    return geos.distance(geos.line(ring).get(), geos.point(x, y).get());
}

// The direction is opposite to the clip in place: here what lies inside the area goes and what
// lies outside remains, so the area is cut out of the set.
TEST(ClipMakeAction, LinesAreCutAtTheArea)
{
    Geos geos;
    Sheet sheet;
    ZdiFeature* once = sheet.curve(1, "Veg", {{0, 20}, {20, 21}});
    ZdiFeature* through = sheet.curve(2, "Veg", {{0, 15}, {40, 15}});
    ZdiFeature* inside = sheet.curve(3, "Veg", {{12, 12}, {18, 18}});
    // Runs 5 mm below the area's lower edge along its whole length. It never enters the area, so
    // it must stay untouched although it is so close.
    ZdiFeature* hugging = sheet.curve(4, "Veg", {{0, 9.995}, {40, 9.995}});
    ZdiFeature* far = sheet.curve(5, "Veg", {{0, 0}, {5, 0}});
    ZdiFeature* pointIn = sheet.point(6, "Bygning", 20, 20);
    ZdiFeature* pointOut = sheet.point(7, "Bygning", 50, 50);
    // Texts and symbols go by their first position and are never cut.
    ZdiCurveSegmentType text("TEKST", "", false);
    ZdiCurveSegmentType symbol("SYMBOL", "", false);
    // Starts inside at (15, 25) and ends outside, so it is erased whole. The symbol below starts
    // outside at (5, 25) and stays whole, although it ends in the area.
    ZdiFeature* textIn = sheet.curve(8, "Veg", {{15, 25}, {35, 25}});
    ZdiFeature* symbolOut = sheet.curve(9, "Veg", {{5, 25}, {25, 25}});
    textIn->getSpatial(0)->setSpatialObjectType(&text);
    symbolOut->getSpatial(0)->setSpatialObjectType(&symbol);
    auto area = areaFeature(sheet, square);
    ZdiConflictSet conflicts;
    Sequence sequence(DRGDM::clipMakeAction(nullptr, sheet.set.get(), area.get(), &conflicts, nullptr));
    ASSERT_NE(sequence, nullptr);
    const Actions actions = actionsOf(sequence.get());
    // One action of each kind holds all its features: the create with the second part of the line
    // passing through, the erase with three features and the replace with two.
    EXPECT_EQ(actions.order, "CER");

    // Crossing once: the outside part replaces the line, and it ends on the area.
    ASSERT_TRUE(holds(actions.replaced, once));
    // The line read here is the sheet's own feature. It has its new geometry as soon as the
    // sequence is made, without the sequence being run.
    Line kept = shapePoints(once->getSpatial(0));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.front(), (XY{0, 20}));
    // The line rises by 1 over 20, so it meets the side x = 10 at y = 20.5. The cut is computed
    // and gets a tolerance, while the untouched start is compared exactly.
    EXPECT_NEAR(kept.back().first, 10.0, 0.001);
    EXPECT_LT(distanceToSquare(geos, kept.back().first, kept.back().second), 0.001);

    // Passing through: the first outside part replaces, the second is created with the
    // line's attributes and type.
    ASSERT_TRUE(holds(actions.replaced, through));
    EXPECT_EQ(shapePoints(through->getSpatial(0)), (Line{{0, 15}, {10, 15}}));
    // Has to stop the test on a wrong count, because the next lines index the first element.
    ASSERT_EQ(actions.created.size(), 1u);
    EXPECT_EQ(shapePoints(actions.created[0]->getSpatial(0)), (Line{{30, 15}, {40, 15}}));
    EXPECT_EQ(typeOf(actions.created[0]), "Veg");

    EXPECT_TRUE(holds(actions.erased, inside));
    EXPECT_TRUE(holds(actions.erased, pointIn));
    EXPECT_TRUE(holds(actions.erased, textIn));
    for (ZdiFeature* untouched : {hugging, far, pointOut, symbolOut}) {
        EXPECT_FALSE(holds(actions.erased, untouched));
        EXPECT_FALSE(holds(actions.replaced, untouched));
    }
    EXPECT_EQ(shapePoints(symbolOut->getSpatial(0)), (Line{{5, 25}, {25, 25}}));
    // The totals close the lists: together with the checks above they rule out that another
    // feature was erased or replaced.
    EXPECT_EQ(actions.erased.size(), 3u);
    EXPECT_EQ(actions.replaced.size(), 2u);
}

// Clipper works in the plane: the heights go round it, kept on a line's own positions
// and taken along the edge where the area cuts it.
TEST(ClipMakeAction, HeightsOfALineStayAndAreTakenAlongAtTheCut)
{
    Sheet sheet;
    auto* polyline = new ZdiPolyline();
    // Both edges climb 10 per metre: from 100 to 150 over 5 m and from 150 to 500 over 35 m. The
    // cuts at x = 10 and x = 30 must therefore get 150 + 5 * 10 = 200 and 150 + 25 * 10 = 400.
    for (const auto& [x, z] : {std::pair{0.0, 100.0}, {5.0, 150.0}, {40.0, 500.0}})
        polyline->appendPosition(new ZdiPosition3D(x, 15, z));
    ZdiFeature* through = sheet.feature(1, "Veg");
    through->addSpatial(new ZdiCurveSegment(nullptr, nullptr, polyline));
    auto area = areaFeature(sheet, square);
    ZdiConflictSet conflicts;
    Sequence sequence(DRGDM::clipMakeAction(nullptr, sheet.set.get(), area.get(), &conflicts, nullptr));
    ASSERT_NE(sequence, nullptr);
    const Actions actions = actionsOf(sequence.get());
    ASSERT_EQ(actions.created.size(), 1u);
    // A position without a height is written as -1, so a part that fell back to plane positions
    // fails the comparison by value. A shape that is no polyline gives an empty list.
    const auto heights = [](ZdiFeature* f) {
        std::vector<double> out;
        auto* line = dynamic_cast<ZdiPolyline*>(dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0))->getShape());
        for (int k = 0; line != nullptr && k < line->numPositions(); ++k)
            if (auto* p = dynamic_cast<ZdiPosition3D*>(line->getPosition(k)))
                out.push_back(p->getZ());
            else
                out.push_back(-1.0);
        return out;
    };
    // The inner position (5, 15) must survive with its own height of 150; the height at the cut is
    // taken from the edge that starts there, not from the line's two ends.
    EXPECT_EQ(shapePoints(through->getSpatial(0)), (Line{{0, 15}, {5, 15}, {10, 15}}));
    EXPECT_EQ(heights(through), (std::vector<double>{100, 150, 200}));
    EXPECT_EQ(shapePoints(actions.created[0]->getSpatial(0)), (Line{{30, 15}, {40, 15}}));
    EXPECT_EQ(heights(actions.created[0]), (std::vector<double>{400, 500}));
}

TEST(ClipMakeAction, AnArcLineKeepsArcs)
{
    Sheet sheet;
    // A half circle about (20, 0) of radius 15 from (5, 0) over (20, 15) to (35, 0): the
    // area cuts out its top.
    ZdiFeature* arc = sheet.feature(1, "Veg");
    arc->addSpatial(new ZdiCurveSegment(nullptr, nullptr,
                                        new ZdiArc(new ZdiPosition2D(5, 0), new ZdiPosition2D(20, 15),
                                                   new ZdiPosition2D(35, 0))));
    auto area = areaFeature(sheet, square);
    ZdiConflictSet conflicts;
    // The circle meets the sides x = 10 and x = 30 at y = sqrt(15² - 10²), about 11.18. So two
    // parts remain, one from (5, 0) up to the left side and one from the right side down to (35,
    // 0).
    Sequence sequence(DRGDM::clipMakeAction("MaxGap=0.004", sheet.set.get(), area.get(), &conflicts, nullptr));
    const Actions actions = actionsOf(sequence.get());
    ASSERT_EQ(actions.replaced.size(), 1u);
    ASSERT_EQ(actions.created.size(), 1u);
    for (ZdiFeature* f : {actions.replaced[0], actions.created[0]}) {
        auto* segment = dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0));
        auto* part = dynamic_cast<ZdiArc*>(segment->getShape());
        // Fails when the part came back as a polyline of short chords, which would pass as a shape
        // but lose the arc.
        ASSERT_NE(part, nullptr);
        // The parts lie on the circle and end outside the area or on its edge.
        for (ZdiPosition* p : {part->getStartPosition(), part->getMidPosition(), part->getEndPosition()})
            EXPECT_NEAR(std::hypot(p->getX() - 20.0, p->getY()), 15.0, 0.01);
    }
    // The replaced feature must hold the first part in the line's own direction, so it still
    // starts where the whole arc started.
    EXPECT_NEAR(dynamic_cast<ZdiArc*>(dynamic_cast<ZdiCurveSegment*>(actions.replaced[0]->getSpatial(0))->getShape())
                    ->getStartPosition()
                    ->getX(),
                5.0, 1e-9);
}

// A surface feature over its own boundary curve (not in the set).
ZdiFeature* surfaceOf(Sheet& sheet, std::int64_t id, Line ring, bool withPoint, XY reference)
{
    // The ring comes by value and open; the closing corner goes on the copy. The reference
    // position is ignored when withPoint is false, so callers may then leave it empty.
    ring.push_back(ring.front());
    ZdiFeature* f = sheet.feature(id, "Arealbruk");
    if (withPoint)
        f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(reference.first, reference.second)));
    f->addSpatial(complexSurface(ring));
    return f;
}

// The feature must have a reference point, as the result of the lookup is used without a check.
// Ask for it only where a point is sure to be there.
XY pointOf(ZdiFeature* f)
{
    ZdiPosition* p = spatialOf<ZdiSinglePoint>(f)->getPosition();
    return {p->getX(), p->getY()};
}

TEST(ClipMakeAction, SurfacesKeepTheirPointInWhatRemains)
{
    Geos geos;
    Sheet sheet;
    // Cut in two by the area: the point sits in the area and moves to the left part; the
    // right part gets a point feature of its own.
    ZdiFeature* cut = surfaceOf(sheet, 1, {{0, 18}, {40, 18}, {40, 22}, {0, 22}}, true, {20, 20});
    // Lies wholly inside the area, so nothing of it remains and it must be erased, with no
    // replacement made as well.
    ZdiFeature* within = surfaceOf(sheet, 2, {{12, 12}, {15, 12}, {15, 15}, {12, 15}}, true, {13, 13});
    // Outside only by a sliver of 0.4 m²: as good as inside.
    ZdiFeature* sliver = surfaceOf(sheet, 3, {{12, 25}, {30.1, 25}, {30.1, 29}, {12, 29}}, true, {20, 27});
    // No reference point: one is made where the surface remains.
    ZdiFeature* pointless = surfaceOf(sheet, 4, {{25, 0}, {35, 0}, {35, 5}, {25, 5}}, false, {});
    // The area punches a hole: the point in the area moves out of the hole.
    ZdiFeature* holed = surfaceOf(sheet, 5, {{5, 5}, {35, 5}, {35, 35}, {5, 35}}, true, {20, 20});
    auto area = areaFeature(sheet, square);
    ZdiConflictSet conflicts;
    Sequence sequence(DRGDM::clipMakeAction(nullptr, sheet.set.get(), area.get(), &conflicts, nullptr));
    const Actions actions = actionsOf(sequence.get());

    ASSERT_TRUE(holds(actions.replaced, cut));
    // A replaced surface feature is left with its point and no longer has its surface, and the new
    // feature for the right part is likewise checked to have a single spatial.
    EXPECT_EQ(spatialOf<ZdiComplexSurface>(cut), nullptr);
    const XY left = pointOf(cut);
    EXPECT_LT(left.first, 10.0);
    EXPECT_GT(left.second, 18.0);
    EXPECT_LT(left.second, 22.0);
    // Searches by place instead of taking the first element, so the test does not depend on the
    // order or number of the created features. What remains on the right spans 30 to 40 by 18 to
    // 22.
    const auto right = std::find_if(actions.created.begin(), actions.created.end(), [](ZdiFeature* f) {
        return pointOf(f).first > 30.0 && pointOf(f).second > 18.0 && pointOf(f).second < 22.0;
    });
    ASSERT_NE(right, actions.created.end());
    EXPECT_EQ(typeOf(*right), "Arealbruk");
    EXPECT_EQ((*right)->numSpatials(), 1);

    EXPECT_TRUE(holds(actions.erased, within));
    EXPECT_TRUE(holds(actions.erased, sliver));
    EXPECT_FALSE(holds(actions.replaced, within));

    // This surface ends at y = 5 and does not touch the area at all. It is replaced all the same,
    // because it had no point and gets one.
    ASSERT_TRUE(holds(actions.replaced, pointless));
    EXPECT_FALSE(holds(actions.erased, pointless));
    const XY made = pointOf(pointless);
    EXPECT_TRUE(geos.contains(geos.polygon({{25, 0}, {35, 0}, {35, 5}, {25, 5}, {25, 0}}).get(),
                              geos.point(made.first, made.second).get()));

    ASSERT_TRUE(holds(actions.replaced, holed));
    EXPECT_FALSE(holds(actions.erased, holed));
    const XY moved = pointOf(holed);
    // The outer square less the area as a hole. A point that stayed at (20, 20), or that was set
    // on the edge of the hole, is not contained in this polygon.
    const Geos::Geom remains =
        geos.polygon({{5, 5}, {35, 5}, {35, 35}, {5, 35}, {5, 5}}, {{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}}});
    EXPECT_TRUE(geos.contains(remains.get(), geos.point(moved.first, moved.second).get()))
        << moved.first << " " << moved.second;
}

// One way of giving an area. For kind 0 there is no separate area, and the test passes the sheet's
// own set in its place.
struct AreaCase {
    const char* name;
    // 0: none, 1: a set holding the area, 2: a set whose first composite is a set, 3: a
    // feature without a surface, 4: a self-crossing area.
    int kind;
    bool withSurface;
    // The text of the expected conflict; null marks the case where the area is usable and the clip
    // must go through.
    const char* conflict;
};

class ClipArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ClipArea, AreasThatCannotClipStopEverything)
{
    const AreaCase& c = GetParam();
    Sheet sheet;
    ZdiFeature* line = sheet.curve(1, "Veg", {{0, 20}, {40, 20}});
    if (c.withSurface)
        surfaceOf(sheet, 2, {{12, 12}, {15, 12}, {15, 15}, {12, 15}}, true, {13, 13});
    // Owns whatever stands for the area until the test ends; the plain pointer beside it is for
    // the call and stays null for kind 0.
    std::unique_ptr<ZdiGeoObject> holder;
    ZdiGeoObject* area = nullptr;
    if (c.kind == 1 || c.kind == 2) {
        auto set = std::make_unique<ZdiGeodataSet>();
        if (c.kind == 1)
            set->addComposite(areaFeature(sheet, square).release());
        else
            set->addComposite(new ZdiGeodataSet());
        holder = std::move(set);
    } else if (c.kind == 3) {
        // The outline of the usable square, but given as a curve: the right shape without a
        // surface must not be taken for an area.
        auto f = std::make_unique<ZdiFeature>(sheet.types.at("KantUtsnitt"));
        auto* polyline = new ZdiPolyline();
        for (const auto& [x, y] : square)
            polyline->appendPosition(new ZdiPosition2D(x, y));
        f->addSpatial(new ZdiCurveSegment(nullptr, nullptr, polyline));
        holder = std::move(f);
    } else if (c.kind == 4) {
        // The corner order makes a bow tie: the first and third edges cross at (20, 20).
        holder = areaFeature(sheet, {{10, 10}, {30, 30}, {30, 10}, {10, 30}});
    }
    area = holder.get();
    ZdiConflictSet conflicts;
    Sequence sequence(area != nullptr
                          ? DRGDM::clipMakeAction(nullptr, sheet.set.get(), area, &conflicts, nullptr)
                          : DRGDM::clipMakeAction(nullptr, sheet.set.get(), sheet.set.get(), &conflicts, nullptr));
    // Even an area that is refused gives a sequence, and the refusal shows in the conflicts and in
    // the number of actions.
    ASSERT_NE(sequence, nullptr);
    if (c.conflict == nullptr) {
        // The line from 0 to 40 is cut at 10 and 30: its left part replaces it and its right part
        // is created. Nothing lies wholly inside, so there is no E.
        EXPECT_EQ(actionsOf(sequence.get()).order, "CR") << conflictTexts(conflicts);
        return;
    }
    EXPECT_EQ(sequence->numActions(), 0);
    // Guards the index below, which would be -1 for an empty conflict set.
    ASSERT_GE(conflicts.numConflicts(), 1);
    const ZdiConflict* last = conflicts.getConflict(conflicts.numConflicts() - 1);
    EXPECT_EQ(last->getDescription(), c.conflict);
    EXPECT_EQ(last->getLevel(), 20);
    EXPECT_EQ(shapePoints(line->getSpatial(0)), (Line{{0, 20}, {40, 20}}));
}

// The literal is split after the escape because d and e are hexadecimal digits too: written in one
// piece, the escape would swallow them and no longer fit a char. The pieces are joined into one
// text.
const char* const noArea = "Omr\xE5" "de for klipping er ikke angitt.";
const char* const selfCrossing = "Omr\xE5" "de for klipping krysser seg selv.";

// The self-crossing area appears with and without a surface in the set, because the refusal must
// not depend on there being a surface to clip.
INSTANTIATE_TEST_SUITE_P(
    Areas, ClipArea,
    ::testing::Values(AreaCase{"AreaInASet", 1, false, nullptr},
                      AreaCase{"SetWithoutAFeature", 2, false, noArea},
                      AreaCase{"NoSurface", 3, false, noArea},
                      AreaCase{"SelfCrossingOverSurfaces", 4, true, selfCrossing},
                      AreaCase{"SelfCrossingOverLinesOnly", 4, false, selfCrossing},
                      // The set itself: its first composite is the line, no area.
                      AreaCase{"FirstCompositeHasNoSurface", 0, false, noArea}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipMakeAction, ASurfaceClipperCannotTakeStaysAsItWas)
{
    Sheet sheet;
    // A corner far beyond the integer range of the clipper.
    ZdiFeature* huge = surfaceOf(sheet, 1, {{0, 0}, {5e15, 0}, {5e15, 40}, {0, 40}}, true, {20, 20});
    auto area = areaFeature(sheet, square);
    ZdiConflictSet conflicts;
    Sequence sequence(DRGDM::clipMakeAction(nullptr, sheet.set.get(), area.get(), &conflicts, nullptr));
    const Actions actions = actionsOf(sequence.get());
    // The surface reaches into the area, so without the failure it would have to appear among the
    // replaced features. Being in neither list, together with the surface still in place below,
    // shows it was left alone.
    EXPECT_FALSE(holds(actions.erased, huge));
    EXPECT_FALSE(holds(actions.replaced, huge));
    EXPECT_NE(spatialOf<ZdiComplexSurface>(huge), nullptr);
    EXPECT_TRUE(hasConflict(conflicts, 21, 1)) << conflictTexts(conflicts);
}

// An area with a coordinate that is not a number, in any place: the clipper
// cannot take it, and the clip says so as a conflict (the lines stay as they
// are) instead of throwing out of the library.
TEST(ClipMakeAction, AnAreaThatIsNoNumberIsAConflictNotACrash)
{
    const double nan = std::nan("");
    // The bad number moves through the corners and between x and y: third x, second y, first x,
    // and both of the fourth. A check that looks at one corner or one coordinate would miss some
    // of these.
    for (const Line& ring : {Line{{10, 10}, {30, 10}, {nan, 30}, {10, 30}}, Line{{10, 10}, {30, nan}, {30, 30}, {10, 30}},
                             Line{{nan, 10}, {30, 10}, {30, 30}, {10, 30}}, Line{{10, 10}, {30, 10}, {30, 30}, {nan, nan}}}) {
        Sheet sheet;
        ZdiFeature* line = sheet.curve(1, "Veg", {{0, 20}, {40, 20}});
        auto area = areaFeature(sheet, ring);
        ZdiConflictSet conflicts;
        // Declared outside the macro so that the result is still there after the call, and owned
        // at once by the reset.
        Sequence sequence;
        ASSERT_NO_THROW(sequence.reset(DRGDM::clipMakeAction(nullptr, sheet.set.get(), area.get(), &conflicts, nullptr)));
        EXPECT_GE(conflicts.numConflicts(), 1) << conflictTexts(conflicts);
        // Either answer is accepted, no sequence or one that leaves the line alone; what is
        // required is a conflict, no exception and an unchanged line.
        if (sequence) {
            const Actions actions = actionsOf(sequence.get());
            EXPECT_FALSE(holds(actions.erased, line));
            EXPECT_FALSE(holds(actions.replaced, line));
        }
        EXPECT_EQ(shapePoints(line->getSpatial(0)), (Line{{0, 20}, {40, 20}}));
    }
}

} // namespace
