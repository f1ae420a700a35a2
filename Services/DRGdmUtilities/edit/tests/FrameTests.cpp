// The edit frame (bookkeeping of the actions, look-up and checks of composites) and the
// deleting of features, vectors and curve ends.
#include "EditModel.h"

using namespace edittest;

namespace {

class EditFrameTest : public EditFixture {};

// Recording a feature is not enough to get a sequence. The addTo calls made straight on a new
// DRGdmEdit leave getActionSequence null, just as when nothing was recorded; an operation such as
// deleteFeature has to run on the same object first.
TEST_F(EditFrameTest, NothingRecordedGivesNoSequence)
{
    DRGdmEdit edit;
    EXPECT_EQ(edit.getActionSequence(), nullptr);
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}});
    // A feature made and changed again is listed once, as made.
    edit.addToCreate(a);
    edit.addToCreate(a);
    edit.addToReplace(a);
    std::unique_ptr<ZdiActionSequence> seq(edit.getActionSequence());
    EXPECT_EQ(seq, nullptr) << "no sequence was made by an operation";
}

// The order inside the sequence does not follow the order of the calls: the erase of feature 3 is
// recorded first and still comes last. Feature 1 is both created and replaced and counts as
// created only, and feature 2 is replaced twice and listed once. The Create, Replace and Erase
// lists therefore never share a feature here.
TEST_F(EditFrameTest, SequenceHoldsCreateReplaceEraseInOrderOnce)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}});
    ZdiFeature* b = addCurve(2, {{1, 0}, {2, 0}});
    ZdiFeature* c = addCurve(3, {{2, 0}, {3, 0}});
    ZdiFeature* d = addCurve(4, {{3, 0}, {4, 0}});
    auto seq = run([&](DRGdmEdit& e) {
        // This deletion is the operation that brings the sequence into being. With the addTo calls
        // alone, the result would be null and the ASSERT below would stop the test.
        EXPECT_TRUE(e.deleteFeature(&set, indexOf(c), false, 0, &conflicts));
        e.addToCreate(a);
        e.addToReplace(a);
        e.addToReplace(b);
        e.addToReplace(b);
        e.addToCreate(d);
        return true;
    });
    ASSERT_NE(seq, nullptr);
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.order, (std::vector<std::string>{"Create", "Replace", "Erase"}));
    EXPECT_EQ(r.created, (Ids{1, 4}));
    EXPECT_EQ(r.replaced, (Ids{2}));
    EXPECT_EQ(r.erased, (Ids{3}));
}

// getActionSequence gives the sequence away: the caller owns it, here through a unique_ptr, and
// the edit object keeps nothing. A caller that needs the sequence twice must hold on to the first
// result, because the second call returns null.
TEST_F(EditFrameTest, SecondHandOverIsNull)
{
    addCurve(1, {{0, 0}, {1, 0}});
    DRGdmEdit edit;
    ASSERT_TRUE(edit.deleteFeature(&set, 0, false, 0, &conflicts));
    std::unique_ptr<ZdiActionSequence> first(edit.getActionSequence());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(edit.getActionSequence(), nullptr);
}

// The set holds a feature at index 0 and a nested set at index 1, so the valid indices are 0 and
// 1. Indices -1 and 2 lie just outside on either side and get the index text. Index 1 is in range
// but is no feature, so it gets the text about the kind instead.
TEST_F(EditFrameTest, CheckCompositeReportsBadIndexAndKind)
{
    addCurve(1, {{0, 0}, {1, 0}});
    set.addComposite(new ZdiGeodataSet());
    struct Case {
        int index;
        bool ok;
        const char* text;
    };
    for (const Case& c : {Case{-1, false, "Feil punktindeks."}, Case{2, false, "Feil punktindeks."},
                          Case{1, false, "Feil type objekt."}, Case{0, true, nullptr}}) {
        // Each case has its own conflict set, so the count of one below can only come from this
        // call and not from an earlier case.
        ZdiConflictSet own;
        DRGdmEdit edit;
        EXPECT_EQ(edit.checkComposite(&set, c.index, &own), c.ok) << c.index;
        if (c.text != nullptr) {
            ASSERT_EQ(own.numConflicts(), 1);
            EXPECT_EQ(own.getConflict(0)->getDescription(), c.text);
            EXPECT_EQ(own.getConflict(0)->getLevel(), 21);
            EXPECT_EQ(own.getConflict(0)->getECode(), 5);
        } else {
            EXPECT_EQ(own.numConflicts(), 0);
        }
    }
}

// The point made by addPoint and the two added here give three spatials. The check still answers
// true and only leaves a conflict of level 0, while the refusals in the test above carry level 21.
// A caller must therefore go by the return value and not by whether a conflict was reported.
TEST_F(EditFrameTest, ThreeSpatialsPassWithWarning)
{
    ZdiFeature* f = addPoint(7, new ZdiPosition2D(0, 0));
    f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1)));
    f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(2, 2)));
    DRGdmEdit edit;
    EXPECT_TRUE(edit.checkComposite(&set, 0, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 7);
}

// The identifier 9 does exist in the set, but it belongs to a nested set. The look-up by
// identifier promises a feature, so this match is reported as if nothing had been found, and the
// conflict carries the identifier that was asked for.
TEST_F(EditFrameTest, FeatureByIdNotFeatureCountsAsMissing)
{
    auto* inner = new ZdiGeodataSet();
    inner->setPersistentID(9);
    set.addComposite(inner);
    DRGdmEdit edit;
    int index = -1;
    EXPECT_EQ(edit.getFeatureById(&set, 9, index, &conflicts), nullptr);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Objekt med gitt ID finnes ikke.");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 22);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 9);
}

// The surface follows the same curve twice, once in each direction, yet its index may appear only
// once, or a later step would handle the surface twice. The indices are places in the set: the
// curves take 0 and 1, the surface 2 and the path 3. Curve 2 refers to nothing and is not found.
TEST_F(EditFrameTest, ReferringCompositesFoundOncePerComposite)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    addCurve(2, {{5, 5}, {6, 6}});
    addSurface(10, {{a, false}, {a, true}});
    addPath(11, {{a, false}});
    DRGdmEdit edit;
    DRGdmEdit::Indices found;
    // The search is made with the curve geometry, not with the feature that holds it, since
    // surfaces and paths refer to the geometry.
    edit.findReferringComposites(&set, curveOf(a), found);
    EXPECT_EQ(found, (DRGdmEdit::Indices{2, 3}));
}

// ---- Deleting ------------------------------------------------------------------------

class EditDeleteTest : public EditFixture {};

// Deleting records the feature in the erase list and leaves the set as it was, so indices held by
// the caller stay valid after the call. With no surface or path on the curve, nothing is listed as
// replaced.
TEST_F(EditDeleteTest, CurveWithoutSurfaceIsErasedOnly)
{
    addCurve(1, {{0, 0}, {1, 0}});
    auto seq = run([&](DRGdmEdit& e) { return e.deleteFeature(&set, 0, false, 0, &conflicts); });
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.erased, (Ids{1}));
    EXPECT_TRUE(r.replaced.empty());
    EXPECT_EQ(set.numComposites(), 1) << "deleting only lists the feature";
}

// The flags decide what happens to a surface that loses a curve of its ring. With 0 the surface
// geometry is dropped, the feature falls from two spatials to one and is listed as replaced. With
// 2 or 4, either of them alone, the whole deletion is refused and no sequence comes out.
TEST_F(EditDeleteTest, CurveOfSurfaceDegradesOrIsRefused)
{
    struct Case {
        int flags;
        bool ok;
    };
    for (const Case& c : {Case{0, true}, Case{2, false}, Case{4, false}}) {
        // The case with flags 0 changes the surface in place, so each case needs a newly built set
        // and an empty conflict set.
        set.clearComposites();
        conflicts.clearConflicts();
        ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
        ZdiFeature* s = addSurface(10, {{a, false}});
        // This point is what the surface feature is left with after its surface geometry is gone.
        s->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(0.5, 0.2)));
        auto seq = run([&](DRGdmEdit& e) { return e.deleteFeature(&set, 0, false, c.flags, &conflicts); });
        if (c.ok) {
            const Recorded r = read(seq.get());
            EXPECT_EQ(r.erased, (Ids{1}));
            EXPECT_EQ(r.replaced, (Ids{10}));
            ASSERT_EQ(s->numSpatials(), 1) << "the surface became a point feature";
            EXPECT_NE(dynamic_cast<ZdiSinglePoint*>(s->getSpatial(0)), nullptr);
            EXPECT_EQ(s->getSpatial(0)->getSpatialObjectType()->getName(), "PUNKT");
        } else {
            EXPECT_EQ(seq, nullptr);
            ASSERT_NE(lastConflict(), nullptr);
            // The literal is split after \xF8 because a hex escape takes in every hex digit that
            // follows. Written in one piece, the d and e of the next word would be read as part of
            // the character code.
            EXPECT_EQ(lastConflict()->getDescription(), "Sletting av linje vil \xF8" "delegge flate / trase.");
            EXPECT_EQ(lastConflict()->getLevel(), 1);
            EXPECT_EQ(lastConflict()->getECode(), 6);
            EXPECT_EQ(s->numSpatials(), 2) << "nothing changed";
        }
    }
}

// The third argument, true here and false in the other deletions, takes the curves of the surface
// along. Both the outer and the inner ring count, and the erase list starts with the building,
// then the outer curves, then the inner ones. Curve 6 bounds no ring and must not be listed.
TEST_F(EditDeleteTest, BuildingErasesTheCurvesOfItsRings)
{
    ZdiFeature* e1 = addCurve(1, {{0, 0}, {10, 0}});
    ZdiFeature* e2 = addCurve(2, {{10, 0}, {10, 10}});
    ZdiFeature* e3 = addCurve(3, {{10, 10}, {0, 0}});
    ZdiFeature* i1 = addCurve(4, {{2, 1}, {8, 1}});
    ZdiFeature* i2 = addCurve(5, {{8, 1}, {2, 1}});
    addCurve(6, {{20, 20}, {30, 30}});
    auto* outer = new ZdiBoundary();
    for (ZdiFeature* f : {e1, e2, e3})
        outer->appendCurve(new ZdiCurveDirection(false, curveOf(f)));
    auto* inner = new ZdiBoundary();
    for (ZdiFeature* f : {i1, i2})
        inner->appendCurve(new ZdiCurveDirection(false, curveOf(f)));
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, outer);
    surface->addInterior(inner);
    ZdiFeature* building = add(surface, 20);
    auto seq = run([&](DRGdmEdit& e) { return e.deleteFeature(&set, indexOf(building), true, 0, &conflicts); });
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.erased, (Ids{20, 1, 2, 3, 4, 5}));
}

// The order of the identifiers matters. Deleting curve 1 first degrades surface 10 and would list
// it as replaced; when the turn comes to 10 itself, it has to leave that list and go to the erased
// one. A feature in both lists would be changed and erased by the same sequence.
TEST_F(EditDeleteTest, ListOfSurfaceAndItsCurveErasesBothReplacesNone)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    addSurface(10, {{a, false}});
    auto seq = run([&](DRGdmEdit& e) { return e.deleteFeatures(&set, {1, 999, 10}, 0, &conflicts); });
    const Recorded r = read(seq.get());
    EXPECT_TRUE(r.replaced.empty());
    EXPECT_EQ(r.erased, (Ids{1, 10})) << "the degraded surface ends up erased only";
    EXPECT_EQ(conflicts.numConflicts(), 0) << "an unknown identifier is skipped silently";
}

// Deleting curve 1 already takes the path with it, which is why 12 stands between 1 and 2. When
// curve 2 follows, the path is listed already and must not be added a second time.
TEST_F(EditDeleteTest, PathOfTwoDeletedCurvesIsErasedOnce)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}});
    ZdiFeature* b = addCurve(2, {{1, 0}, {2, 0}});
    addPath(12, {{a, false}, {b, false}});
    auto seq = run([&](DRGdmEdit& e) { return e.deleteFeatures(&set, {1, 2}, 0, &conflicts); });
    EXPECT_EQ(read(seq.get()).erased, (Ids{1, 12, 2}));
}

// Vector n runs from position n to n + 1, so five positions give vectors 0 to 3. Deleting vector 0
// drops the first position and deleting vector 3 the last. Deleting vector 1 splits the curve:
// positions 0 and 1 stay in the feature, and 2 to 4 go to a new one.
TEST_F(EditDeleteTest, VectorOfFivePositionCurve)
{
    struct Case {
        long vector;
        std::vector<std::pair<double, double>> kept;
        std::vector<std::pair<double, double>> added;
    };
    const std::vector<Case> cases = {
        {0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {}},
        {3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}},
        {1, {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        set.clearComposites();
        ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
        // deleteVector takes the identifier of the feature, here 1, whereas deleteFeature takes
        // its index in the set.
        auto seq = run([&](DRGdmEdit& e) { return e.deleteVector(&set, 1, c.vector, 0, &conflicts); });
        const Recorded r = read(seq.get());
        EXPECT_EQ(coords(lineOfFeature(f)), c.kept) << c.vector;
        EXPECT_EQ(r.replaced, (Ids{1}));
        if (c.added.empty()) {
            EXPECT_EQ(set.numComposites(), 1);
        } else {
            ASSERT_EQ(set.numComposites(), 2);
            // The split-off part is put last in the set, so indices of the features before it do
            // not move.
            auto* copy = static_cast<ZdiFeature*>(set.getComposite(1));
            EXPECT_EQ(coords(lineOfFeature(copy)), c.added);
            EXPECT_EQ(r.created, (Ids{copy->getPersistentID()}));
            // The new feature gets a negative identifier, which keeps it apart from the positive
            // ones used in the set.
            EXPECT_LT(copy->getPersistentID(), 0);
        }
    }
}

// Curve 1 has a single vector, so nothing would be left of the line and the whole feature is
// erased. Curve 2 has vectors 0 and 1; asking for 5 gives no sequence and must leave all three
// positions in place.
TEST_F(EditDeleteTest, OnlyVectorDeletesFeatureAndBeyondLastIsRefused)
{
    addCurve(1, {{0, 0}, {1, 0}});
    ZdiFeature* g = addCurve(2, {{0, 0}, {1, 0}, {2, 0}});
    auto seq = run([&](DRGdmEdit& e) { return e.deleteVector(&set, 1, 0, 0, &conflicts); });
    EXPECT_EQ(read(seq.get()).erased, (Ids{1}));
    auto refused = run([&](DRGdmEdit& e) { return e.deleteVector(&set, 2, 5, 0, &conflicts); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(lineOfFeature(g)->numPositions(), 3);
}

// The two forms read their last index differently. The form on the set, given 1 and 4, keeps
// positions 1 to 3, so 4 is left out. The form on a feature, given the same numbers, keeps 1 to 4,
// and it makes no sequence. Exchanging one call for the other moves the end of the line by one
// position.
TEST_F(EditDeleteTest, MidCurveBothForms)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    auto seq = run([&](DRGdmEdit& e) { return e.midCurve(&set, 0, 1, 4, 0, &conflicts); });
    EXPECT_EQ(coords(lineOfFeature(f)), (std::vector<std::pair<double, double>>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(read(seq.get()).replaced, (Ids{1}));

    ZdiFeature* g = addCurve(2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    DRGdmEdit edit;
    EXPECT_TRUE(edit.midCurve(g, 1, 4, &conflicts));
    EXPECT_EQ(coords(lineOfFeature(g)), (std::vector<std::pair<double, double>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(edit.getActionSequence(), nullptr);
    // Keeping through the last position removes nothing at the end and reports nothing.
    EXPECT_TRUE(edit.midCurve(g, 0, 3, &conflicts));
    // After the first cut the line has positions 0 to 3, so the range given covers all of it and
    // the call must still answer true.
    EXPECT_EQ(lineOfFeature(g)->numPositions(), 4);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

// Cutting the curve would break the path that uses it, and flag 4 forbids that, so all four
// positions stay. The conflict has level 21 here, not the level 1 used when a whole curve is
// refused.
TEST_F(EditDeleteTest, MidCurveOfSharedCurveRefusedWithFlags)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {2, 0}, {0, 0}});
    addPath(11, {{a, false}});
    auto seq = run([&](DRGdmEdit& e) { return e.midCurve(&set, 0, 1, 3, 4, &conflicts); });
    EXPECT_EQ(seq, nullptr);
    ASSERT_NE(lastConflict(), nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Sletting av vektor vil \xF8" "delegge flate / trase.");
    EXPECT_EQ(lastConflict()->getLevel(), 21);
    EXPECT_EQ(lineOfFeature(a)->numPositions(), 4);
}

} // namespace
