// Splitting curves (at positions, at new positions, at attributed positions, at snapped
// positions) and cloning features.
#include "EditModel.h"
#include "Geos.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>

#include "ZdiPrimitiveAttribute.h"

using namespace edittest;

namespace {

using Coords = std::vector<std::pair<double, double>>;

class EditSplitTest : public EditFixture {};

// Index 2 counts from 0, so the cut is at (2, 1), which ends the front part and also starts the
// tail. The original feature keeps id 1 and the front part and counts as replaced; the tail goes
// to a new feature with its own curve and counts as created.
TEST_F(EditSplitTest, SplitAtPositionSharesThePosition)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}});
    auto seq = run([&](DRGdmEdit& e) { return e.splitInPosition(&set, 1, 2, &conflicts); });
    ASSERT_EQ(set.numComposites(), 2);
    auto* added = static_cast<ZdiFeature*>(set.getComposite(1));
    EXPECT_EQ(coords(lineOfFeature(f)), (Coords{{0, 0}, {1, 0}, {2, 1}}));
    EXPECT_EQ(coords(lineOfFeature(added)), (Coords{{2, 1}, {3, 1}}));
    EXPECT_NE(curveOf(added), curveOf(f));
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.created, (Ids{added->getPersistentID()}));
    EXPECT_EQ(r.replaced, (Ids{1}));

    // GEOS: the two halves make up the original line.
    calctest::Geos geos;
    // The segments measure 1, √2 and 1, so the parts are about 2.414 and 1 and the whole about
    // 3.414. The tolerance covers rounding in the sum.
    auto whole = geos.line({{0, 0}, {1, 0}, {2, 1}, {3, 1}});
    auto first = geos.line({{0, 0}, {1, 0}, {2, 1}});
    auto second = geos.line({{2, 1}, {3, 1}});
    EXPECT_NEAR(geos.length(first.get()) + geos.length(second.get()), geos.length(whole.get()), 1e-12);
}

// Feature -5 is new itself, so there is nothing to replace: its shortened front part and the
// split-off tail are both listed as created.
TEST_F(EditSplitTest, NewFeatureSplitListsBothAsCreated)
{
    ZdiFeature* f = addCurve(-5, {{0, 0}, {1, 0}, {2, 0}});
    auto seq = run([&](DRGdmEdit& e) { return e.splitInPosition(&set, -5, 1, &conflicts); });
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.created.size(), 2u);
    EXPECT_TRUE(r.replaced.empty());
    EXPECT_EQ(lineOfFeature(f)->numPositions(), 2);
}

TEST_F(EditSplitTest, TwoSpatialsAreSeparated)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}});
    auto* second = new ZdiCurveSegment(nullptr, nullptr, line({{5, 5}, {6, 6}}));
    f->addSpatial(second);
    // Index 7 exists in neither line, yet the split goes through: a feature with two spatials is
    // divided between them and each line stays whole. With a single line, as in
    // SplitPastTheEndIsRefused, such an index is an error.
    auto seq = run([&](DRGdmEdit& e) { return e.splitInPosition(&set, 1, 7, &conflicts); });
    ASSERT_EQ(set.numComposites(), 2);
    auto* added = static_cast<ZdiFeature*>(set.getComposite(1));
    ASSERT_EQ(f->numSpatials(), 1);
    ASSERT_EQ(added->numSpatials(), 1);
    EXPECT_EQ(coords(lineOfFeature(f)), (Coords{{0, 0}, {1, 0}}));
    EXPECT_EQ(coords(lineOfFeature(added)), (Coords{{5, 5}, {6, 6}}));
}

TEST_F(EditSplitTest, RingsAndPathsGetTheNewCurveInTheirDirection)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {5, 0}, {10, 0}});
    ZdiFeature* b = addCurve(2, {{10, 0}, {0, 10}, {0, 0}});
    ZdiFeature* forward = addSurface(10, {{a, false}, {b, false}});
    ZdiFeature* backward = addSurface(11, {{b, true}, {a, true}});
    ZdiFeature* path = addPath(12, {{a, false}});
    auto seq = run([&](DRGdmEdit& e) { return e.splitInPosition(&set, 1, 1, &conflicts); });
    // The five features added above come first in the set, so the split-off one is the last
    // composite, not number 1.
    ZdiFeature* added = static_cast<ZdiFeature*>(set.getComposite(set.numComposites() - 1));
    const std::int64_t na = curveOf(added)->getPersistentID();
    using D = std::vector<std::pair<std::int64_t, bool>>;
    EXPECT_EQ(directions(ringOf(forward)), (D{{1001, false}, {na, false}, {1002, false}}));
    // Walked backwards, curve 1 ran (10, 0), (5, 0), (0, 0). The tail between (5, 0) and (10, 0)
    // is now met first, so na stands before 1001; the other order would leave gaps in the ring.
    EXPECT_EQ(directions(ringOf(backward)), (D{{1002, true}, {na, true}, {1001, true}}));
    EXPECT_EQ(directions(static_cast<ZdiPath*>(path->getSpatial(0))), (D{{1001, false}, {na, false}}));
    const Recorded r = read(seq.get());
    // Both surfaces and the path are sent because their curve lists changed. Feature 2 is absent,
    // as its own curve did not change.
    EXPECT_EQ(r.replaced, (Ids{1, 10, 11, 12}));
}

TEST_F(EditSplitTest, InsertPositionSplits)
{
    // The index names the segment from position index to index + 1 that p belongs to. Where p
    // falls on an end of the line there is nothing to split off, so changed is false and first is
    // the whole line.
    struct Case {
        XY p;
        long index;
        bool changed;
        Coords first;
    };
    // A point 0.0005 from an end counts as that end. A point on an inner vertex cuts there without
    // adding a position: (2, 0) with index 1 leaves three existing positions, while (1.5, 0.2) is
    // inserted after (1, 0).
    const std::vector<Case> cases = {
        {{1.5, 0.2}, 1, true, {{0, 0}, {1, 0}, {1.5, 0.2}}},
        {{0.0005, 0}, 0, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, // at the first position
        {{3.0, 0.0005}, 2, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, // at the last position
        {{1, 0}, 1, true, {{0, 0}, {1, 0}}},                       // already position i
        {{2, 0}, 1, true, {{0, 0}, {1, 0}, {2, 0}}},               // already position i + 1
    };
    for (const Case& c : cases) {
        // Each round adds feature 1 again, so without this the counts below would include earlier
        // rounds.
        set.clearComposites();
        ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
        ZdiPosition2D p(c.p.x, c.p.y);
        auto seq = run([&](DRGdmEdit& e) { return e.splitInsertPosition(&set, 1, &p, c.index, false, &conflicts); });
        EXPECT_EQ(seq != nullptr, c.changed) << c.p.x;
        EXPECT_EQ(set.numComposites(), c.changed ? 2 : 1);
        EXPECT_EQ(coords(lineOfFeature(f)), c.first) << c.p.x;
    }
}

// Indices 0 and 4 are the line's ends and cause no split. The others are taken from the highest
// down: the cut at 2 puts positions 2 to 4 in composite 1, then the cut at 1 puts 1 to 2 in
// composite 2. Cutting at 1 first would shorten f, and index 2 would no longer fit it.
TEST_F(EditSplitTest, SelectedPositionsFromTheEnd)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    auto seq = run([&](DRGdmEdit& e) { return e.splitInSelectedPositions(&set, 1, {0, 2, 1, 4}, &conflicts); });
    ASSERT_EQ(set.numComposites(), 3);
    EXPECT_EQ(coords(lineOfFeature(f)), (Coords{{0, 0}, {1, 0}}));
    EXPECT_EQ(coords(lineOfFeature(static_cast<ZdiFeature*>(set.getComposite(1)))), (Coords{{2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(coords(lineOfFeature(static_cast<ZdiFeature*>(set.getComposite(2)))), (Coords{{1, 0}, {2, 0}}));
}

TEST_F(EditSplitTest, AttributedPositionsSplitThenArcsAreMade)
{
    auto* marked = new ZdiPosition2DWAttributes(1, 0, nullptr);
    marked->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "x"));
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), marked, new ZdiPosition2D(2, 0)}));
    // The call names feature 1 only. Feature 2 carries an arc position and shows that arc making
    // reaches other curves of the set: the piece from (11, 0) to (12, 0) leaves g, which keeps its
    // first two positions.
    ZdiFeature* g = addCurve(2, lineOf({new ZdiPosition2D(10, 0), new ZdiPosition2D(11, 0), arcPos(12, 0, 2)}));
    auto seq = run([&](DRGdmEdit& e) { return e.splitPolylineInPositions(&set, 1, &conflicts); });
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(lineOfFeature(f)->numPositions(), 2);
    const Recorded r = read(seq.get());
    ASSERT_GE(r.order.size(), 2u);
    EXPECT_EQ(r.order[0], "Create") << "the creations of the arc making come first";
    EXPECT_NE(dynamic_cast<ZdiArc*>(curveOf(static_cast<ZdiFeature*>(set.getComposite(set.numComposites() - 1)))->getShape()), nullptr);
    EXPECT_EQ(lineOfFeature(g)->numPositions(), 2);
    EXPECT_NE(std::find(r.replaced.begin(), r.replaced.end(), 2), r.replaced.end())
        << "the curve that the arc making rewrote is sent too";
}

TEST_F(EditSplitTest, SplitPastTheEndIsRefused)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 0}});
    // The positions are 0 to 2, so 3 is the first index out of range. A refusal gives no sequence
    // and leaves set and line as they were. The conflict text is compared exactly, so rewording
    // the message breaks this test.
    auto seq = run([&](DRGdmEdit& e) { return e.splitInPosition(&set, 1, 3, &conflicts); });
    EXPECT_EQ(seq, nullptr);
    EXPECT_EQ(set.numComposites(), 1);
    EXPECT_EQ(lineOfFeature(f)->numPositions(), 3);
    EXPECT_EQ(lastConflict()->getDescription(), "Feil punktindeks.");
}

TEST_F(EditSplitTest, SnappedPositionsCutOtherCurves)
{
    // Curve 1 passes near the snapping position between vertices; curves 2 and 3 have a
    // vertex at the second snapping position; curve 4 ends at the third.
    ZdiFeature* c1 = addCurve(1, {{0, 0}, {10, 0}});
    ZdiFeature* c2 = addCurve(2, {{20, -5}, {20, 0}, {20, 5}});
    ZdiFeature* c3 = addCurve(3, {{15, 0}, {20, 0}, {25, 0}});
    ZdiFeature* c4 = addCurve(4, {{30, -5}, {30, 0}});
    // This lies 0.0005 beside the vertex shared by curves 2 and 3, which is near enough to cut
    // them there; they keep their own (20, 0) and do not take the x of 20.0005.
    auto* snapPoint = new ZdiPosition2DWAttributes(20.0005, 0, nullptr);
    snapPoint->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "kum"));
    auto* endPoint = new ZdiPosition2DWAttributes(30, 0, nullptr);
    endPoint->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "end"));
    std::unique_ptr<ZdiFeature> snapping(new ZdiFeature());
    snapping->addSpatial(new ZdiCurveSegment(nullptr, nullptr,
                                             lineOf({new ZdiPosition2D(5, 0.005), snapPoint, endPoint})));
    auto seq = run([&](DRGdmEdit& e) { return e.splitSnappedFeaturesInPositions(&set, snapping.get(), &conflicts); });
    ASSERT_NE(seq, nullptr);
    // The snapping position lies 0.005 off the straight curve and is inserted with its own
    // coordinates, so the cut end is not (5, 0).
    EXPECT_EQ(coords(lineOfFeature(c1)), (Coords{{0, 0}, {5, 0.005}}));
    EXPECT_EQ(coords(lineOfFeature(c2)), (Coords{{20, -5}, {20, 0}}));
    EXPECT_EQ(coords(lineOfFeature(c3)), (Coords{{15, 0}, {20, 0}}));
    EXPECT_EQ(lineOfFeature(c4)->numPositions(), 2) << "an end vertex is not split";
    DRGdmAttribute attributes;
    // Attributes of a snapping position pass to the vertex it meets. Curve 4 gets them too,
    // although it is not split.
    EXPECT_NE(attributes.findAttributeIn(lineOfFeature(c2)->getPosition(1), "PTEMA", 0), nullptr);
    EXPECT_NE(attributes.findAttributeIn(lineOfFeature(c4)->getPosition(1), "PTEMA", 0), nullptr);
    EXPECT_EQ(set.numComposites(), 7);
}

TEST_F(EditSplitTest, SnappedPositionsOnArcShapes)
{
    // Half circle of radius 5 centred at (5, 0).
    ZdiFeature* hit = addCurve(1, new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0)));
    ZdiFeature* crossed =
        addCurve(2, new ZdiArc(new ZdiPosition2D(20, 0), new ZdiPosition2D(25, 5), new ZdiPosition2D(30, 0)));
    // At 0.0004 from the first arc's start this counts as the start, so the attribute lands there
    // and the arc stays in one piece.
    auto* atStart = new ZdiPosition2DWAttributes(0.0004, 0, nullptr);
    atStart->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "kum"));
    const double a = 2.0;
    std::unique_ptr<ZdiFeature> snapping(new ZdiFeature());
    // The angle of 2 radians gives about (22.919, 4.546) on the second arc; the extra 0.004 in y
    // puts the point slightly off the circle.
    snapping->addSpatial(new ZdiCurveSegment(
        nullptr, nullptr, lineOf({atStart, new ZdiPosition2D(25 + 5 * std::cos(a), 5 * std::sin(a) + 0.004)})));
    auto seq = run([&](DRGdmEdit& e) { return e.splitSnappedFeaturesInPositions(&set, snapping.get(), &conflicts); });
    ASSERT_NE(seq, nullptr);
    auto* arc = static_cast<ZdiArc*>(curveOf(hit)->getShape());
    DRGdmAttribute attributes;
    EXPECT_NE(attributes.findAttributeIn(arc->getStartPosition(), "PTEMA", 0), nullptr);
    EXPECT_EQ(hit->numSpatials(), 1) << "an arc is not split at its end";
    // Inside the second arc: a new feature holds the arc's second part.
    ASSERT_EQ(set.numComposites(), 3);
    auto* first = static_cast<ZdiArc*>(curveOf(crossed)->getShape());
    auto* second = static_cast<ZdiArc*>(curveOf(static_cast<ZdiFeature*>(set.getComposite(2)))->getShape());
    // The cut end must lie on the circle around (25, 0), so the snapping position is pulled onto
    // the arc. A straight curve takes the position's coordinates unchanged, as the test above
    // shows.
    EXPECT_NEAR(std::hypot(first->getEndPosition()->getX() - 25, first->getEndPosition()->getY()), 5, 1e-9);
    EXPECT_EQ(second->getStartPosition()->getX(), first->getEndPosition()->getX());
    EXPECT_EQ(second->getEndPosition()->getX(), 30);
}

TEST_F(EditSplitTest, SnappingFeatureInTheSetIsSafe)
{
    ZdiFeature* own = addCurve(1, {{0, 0}, {1, 0}, {2, 0}});
    DRGdmEdit edit;
    // The call reads positions from the same line that it cuts. Only (1, 0) is interior, so one
    // cut is expected. DRGdmEdit is used directly to check the returned flag, and the smart
    // pointer then takes over the sequence.
    EXPECT_TRUE(edit.splitSnappedFeaturesInPositions(&set, own, &conflicts));
    std::unique_ptr<ZdiActionSequence> seq(edit.getActionSequence());
    EXPECT_EQ(set.numComposites(), 2) << "its own interior vertex splits it";
}

TEST_F(EditSplitTest, MissingFeatureIsReported)
{
    auto seq = run([&](DRGdmEdit& e) { return e.splitInPosition(&set, 42, 1, &conflicts); });
    EXPECT_EQ(seq, nullptr);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 22);
}

// ---- Cloning --------------------------------------------------------------------------

class EditCloneTest : public EditFixture {};

// Builds an IDENT group of two members, or three when third is true, so the tests can compare a
// group that clone empties with one that keeps a member.
ZdiStructAttribute* ident(bool third)
{
    auto* s = new ZdiStructAttribute("IDENT", nullptr);
    s->addAttribute(new ZdiStringAttribute("LOKALID", nullptr, "a"));
    s->addAttribute(new ZdiStringAttribute("VERSJONID", nullptr, "b"));
    if (third)
        s->addAttribute(new ZdiStringAttribute("NAVNEROM", nullptr, "c"));
    return s;
}

TEST_F(EditCloneTest, IdentityAndObjectCode)
{
    struct Case {
        bool curve;
        const char* code;
        bool nvdb;
        bool keepsCode;
    };
    // A point loses its OBJEKTKODE unless it has NVDB-RO. A curve loses it when something follows
    // the prefix LINJE_: LINJE_A goes, while the bare LINJE_ and LINJEA without the underscore
    // stay.
    for (const Case& c : {Case{false, "PUNKTX", false, false}, Case{false, "PUNKTX", true, true},
                          Case{true, "LINJE_A", false, false}, Case{true, "LINJE_", false, true},
                          Case{true, "LINJEA", false, true}}) {
        std::unique_ptr<ZdiFeature> source(new ZdiFeature());
        // The id is positive, so the negative one expected on the copy shows that clone does not
        // carry the source's id over.
        source->setPersistentID(5);
        if (c.curve)
            source->addSpatial(new ZdiCurveSegment(nullptr, nullptr, line({{0, 0}, {1, 1}})));
        else
            source->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(0, 0)));
        source->addAttribute(ident(false));
        source->addAttribute(new ZdiStringAttribute("OBJEKTKODE", nullptr, c.code));
        if (c.nvdb)
            source->addAttribute(new ZdiStringAttribute("NVDB-RO", nullptr, "1"));
        DRGdmEdit edit;
        std::unique_ptr<ZdiFeature> copy(edit.clone(source.get(), false));
        ASSERT_NE(copy, nullptr);
        DRGdmAttribute attributes;
        EXPECT_EQ(attributes.findAttributeIn(copy.get(), "IDENT", 0), nullptr) << "an emptied group goes";
        EXPECT_EQ(attributes.findAttributeIn(copy.get(), "OBJEKTKODE", 0) != nullptr, c.keepsCode) << c.code;
        EXPECT_LT(copy->getPersistentID(), 0);
        EXPECT_NE(copy->getSpatial(0), source->getSpatial(0));
        EXPECT_EQ(source->getSpatial(0)->getRef(), 1) << "the copy lets go of the shared spatial";
    }
}

TEST_F(EditCloneTest, ThirdIdentMemberStays)
{
    std::unique_ptr<ZdiFeature> source(new ZdiFeature());
    // NAVNEROM remains after LOKALID is taken out, so the group is not empty and must survive. The
    // $ in the paths below steps from the group to its member.
    source->addAttribute(ident(true));
    DRGdmEdit edit;
    std::unique_ptr<ZdiFeature> copy(edit.clone(source.get(), false));
    DRGdmAttribute attributes;
    EXPECT_NE(attributes.findAttributeIn(copy.get(), "IDENT$NAVNEROM", 0), nullptr);
    EXPECT_EQ(attributes.findAttributeIn(copy.get(), "IDENT$LOKALID", 0), nullptr);
}

TEST_F(EditCloneTest, SurfaceCurvesSharedOrCopied)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    ZdiFeature* s = addSurface(10, {{a, false}});
    DRGdmEdit edit;
    // The surface's spatial is new in both rounds; the flag decides whether its ring refers to the
    // original curve or to a copy.
    for (bool copyCurves : {false, true}) {
        std::unique_ptr<ZdiFeature> copy(edit.clone(s, copyCurves));
        ZdiBoundary* ring = ringOf(copy.get());
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(copy->getSpatial(0), s->getSpatial(0));
        auto* curve = static_cast<ZdiCurveSegment*>(ring->getCurve(0)->getCurve());
        EXPECT_EQ(curve == curveOf(a), !copyCurves);
        if (copyCurves) {
            // A new curve segment could still share its line with the old one. Moving a position
            // in the copy and still reading 0 from the original shows that the positions were
            // copied too.
            static_cast<ZdiPolyline*>(curve->getShape())->getPosition(0)->setX(99);
            EXPECT_EQ(lineOfFeature(a)->getPosition(0)->getX(), 0);
        }
    }
}

} // namespace
