// The exported editing functions, called through the shared library: what each hands
// back (an action sequence or a flag) and what it changed in the model.
#include "EditModel.h"

#include "DRGdmEditExports.h"

using namespace edittest;

namespace {

using Coords = std::vector<std::pair<double, double>>;
using Sequence = std::unique_ptr<ZdiActionSequence>;

// The tests work on the set and the conflicts of EditFixture. Functions with a set hand back an
// action sequence that the test owns and reads with read(); functions with a single object hand
// back a flag. In both cases the model is changed directly, so the coordinates are checked on the
// features themselves.
class EditExportTest : public EditFixture {
protected:
    // A curve feature with the positions (0,0) (1,0) ... (n-1,0).
    ZdiFeature* straight(std::int64_t id, int n)
    {
        // Each x equals the index of its position, so the values read back later show which
        // positions are left and in what order.
        auto* l = new ZdiPolyline();
        for (int i = 0; i < n; ++i)
            l->appendPosition(new ZdiPosition2D(i, 0));
        return addCurve(id, l);
    }

    static std::vector<double> xs(ZdiFeature* f)
    {
        // The y values are dropped; for features made by straight they add nothing, as they are 0.
        std::vector<double> out;
        for (const auto& [x, y] : coords(lineOfFeature(f)))
            out.push_back(x);
        return out;
    }
};

TEST_F(EditExportTest, NullSetGivesNullEverywhere)
{
    std::vector<std::int64_t> ids{1};
    std::vector<std::pair<std::int64_t, int>> pairs{{1, 0}};
    ZdiPosition2D to(5, 5);
    // Functions that answer with a sequence give null for a null set, not an empty sequence, so
    // callers must test the pointer before reading it.
    EXPECT_EQ(DRGDM::removePositions(nullptr, 1, 0, 1, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::splitInPosition(nullptr, 1, 1, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::splitInSelectedPositions(nullptr, 1, {1}, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::deleteFeature(nullptr, 0, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::deleteFeatures(nullptr, ids, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::reverseCurve(nullptr, 0, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::moveFeatures(nullptr, ids, 1, 1, 0, false, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::moveCommonPosition(nullptr, pairs, &to, false, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::movePosition(nullptr, 0, 0, &to, false, 0, &conflicts), nullptr);
    EXPECT_EQ(DRGDM::insertPosition(nullptr, 1, new ZdiPosition2D(1, 1), 0, false, -1, 0, &conflicts), nullptr);
    // The casts pick the forms for one object, which answer false for null instead of a null
    // pointer.
    EXPECT_FALSE(DRGDM::removePosition(static_cast<ZdiSpatialObject*>(nullptr), 0, &conflicts));
    EXPECT_FALSE(DRGDM::closePolyline(static_cast<ZdiPolyline*>(nullptr), nullptr));
    EXPECT_FALSE(DRGDM::midCurve(nullptr, 1, 2, &conflicts));
    EXPECT_FALSE(DRGDM::moveFeature(nullptr, 1, 1, 0, false, &conflicts));
    EXPECT_FALSE(DRGDM::reverseCurve(static_cast<ZdiSpatialObject*>(nullptr), &conflicts));
}

// ---- Positions ------------------------------------------------------------------------

TEST_F(EditExportTest, InsertRemoveAndReplacePositions)
{
    ZdiFeature* f = straight(1, 4);
    // The new position takes index 1 and pushes the old one there to index 2. The feature is
    // recorded as replaced, not created, since it keeps its id.
    Sequence inserted(DRGDM::insertPosition(&set, 1, new ZdiPosition2D(0.5, 1), 1, false, -1, 0, &conflicts));
    EXPECT_EQ(read(inserted.get()).replaced, (Ids{1}));
    EXPECT_EQ(coords(lineOfFeature(f)), (Coords{{0, 0}, {0.5, 1}, {1, 0}, {2, 0}, {3, 0}}));

    // Index 1 is the position just inserted, so the line is back to its four starting positions.
    Sequence removed(DRGDM::removePositions(&set, 1, 1, 1, 0, &conflicts));
    EXPECT_EQ(read(removed.get()).replaced, (Ids{1}));
    EXPECT_EQ(xs(f), (std::vector<double>{0, 1, 2, 3}));

    // Index -1 is the last position; the curve takes the new position over.
    Sequence replaced(DRGDM::replacePosition(&set, 1, -1, new ZdiPosition2D(3, 2), 0, &conflicts));
    EXPECT_EQ(read(replaced.get()).replaced, (Ids{1}));
    EXPECT_EQ(coords(lineOfFeature(f)).back(), (std::pair<double, double>{3, 2}));

    EXPECT_EQ(DRGDM::removePositions(&set, 99, 0, 1, 0, &conflicts), nullptr) << "unknown feature";
    EXPECT_EQ(DRGDM::splitInPosition(&set, 99, 1, 0, &conflicts), nullptr);
    // An unknown id gives null as a null set does; the conflict is what tells the caller why.
    ASSERT_NE(lastConflict(), nullptr) << "the unknown id is reported";
}

TEST_F(EditExportTest, OneObjectFormsRecordNothing)
{
    ZdiFeature* f = straight(1, 4);
    // The cast chooses the form for one object, which answers with a flag, so there is no sequence
    // that tells what was changed.
    EXPECT_TRUE(DRGDM::insertPosition(static_cast<ZdiGeoObject*>(f), new ZdiPosition2D(1.5, 1), 2, false, -1,
                                      &conflicts));
    EXPECT_EQ(xs(f), (std::vector<double>{0, 1, 1.5, 2, 3}));

    // Index 2 is the inserted 1.5. After that the first position goes through the curve segment
    // itself, which leaves 1, 2, 3: feature and segment lead to the same line.
    EXPECT_TRUE(DRGDM::removePosition(f, 2, &conflicts)) << "a feature with one spatial";
    EXPECT_TRUE(DRGDM::removePosition(curveOf(f), 0, &conflicts)) << "a curve segment";
    EXPECT_EQ(xs(f), (std::vector<double>{1, 2, 3}));

    EXPECT_TRUE(DRGDM::reverseCurve(f, &conflicts));
    EXPECT_EQ(xs(f), (std::vector<double>{3, 2, 1}));

    // The reversed line starts at (3, 0). The offsets are 1 north and 2 east, so the start moves
    // to (5, 1); swapped offsets would give (4, 2).
    EXPECT_TRUE(DRGDM::moveFeature(f, 1, 2, 0, false, &conflicts));
    EXPECT_EQ(coords(lineOfFeature(f)).front(), (std::pair<double, double>{5, 1})) << "north offset first";

    // Two spatials: refused without a conflict.
    f->addSpatial(new ZdiCurveSegment(nullptr, nullptr, line({{5, 5}, {6, 6}})));
    // The set may already hold messages from earlier calls, so the count is compared with the one
    // before and not with 0.
    const int before = conflicts.numConflicts();
    EXPECT_FALSE(DRGDM::removePosition(f, 0, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), before);
}

TEST_F(EditExportTest, ClosePolylineAndBoundary)
{
    std::unique_ptr<ZdiPolyline> three(line({{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(DRGDM::closePolyline(three.get(), nullptr));
    ASSERT_EQ(three->numPositions(), 4);
    // The pointers are compared here and the coordinates on the next line: the closing position
    // has to be an object of its own, with the values of the first.
    EXPECT_NE(three->getPosition(3), three->getPosition(0)) << "a copy";
    EXPECT_EQ(coords(three.get()).back(), (std::pair<double, double>{0, 0}));

    std::unique_ptr<ZdiPolyline> two(line({{0, 0}, {1, 0}}));
    // Two positions are too few: closing them would only run back along the same line. The
    // polyline is left as it was.
    EXPECT_FALSE(DRGDM::closePolyline(two.get(), nullptr));
    EXPECT_EQ(two->numPositions(), 2);

    // The second curve leads from the end of the first back to its start, so the two make a closed
    // ring only together.
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {1, 1}});
    ZdiFeature* b = addCurve(2, {{1, 1}, {0, 0}});
    ZdiFeature* one = addSurface(10, {{a, false}});
    ZdiFeature* both = addSurface(11, {{a, false}, {b, false}});
    EXPECT_FALSE(DRGDM::closePolyline(ringOf(both), nullptr)) << "two curves";
    EXPECT_TRUE(DRGDM::closePolyline(ringOf(one), nullptr));
    // Closing the ring of one curve changes the line of the feature that owns the curve, so a
    // grows from 3 to 4 positions. Other surfaces that use the curve see the change too.
    EXPECT_EQ(lineOfFeature(a)->numPositions(), 4);
}

TEST_F(EditExportTest, MidCurveKeepsTheRange)
{
    ZdiFeature* f = straight(1, 10);
    // For one feature both limits are kept: 2 to 6 leaves five positions.
    EXPECT_TRUE(DRGDM::midCurve(f, 2, 6, &conflicts));
    EXPECT_EQ(xs(f), (std::vector<double>{2, 3, 4, 5, 6}));

    // The set form keeps first to end - 1 and lists the feature.
    ZdiFeature* g = straight(2, 10);
    // The end is 7 here to get the same five positions as above with 6. Whoever changes a call
    // from one form to the other has to adjust the end by one.
    Sequence seq(DRGDM::midCurve(&set, indexOf(g), 2, 7, 0, &conflicts));
    EXPECT_EQ(read(seq.get()).replaced, (Ids{2}));
    EXPECT_EQ(xs(g), (std::vector<double>{2, 3, 4, 5, 6}));
}

// ---- Splitting and merging --------------------------------------------------------------

TEST_F(EditExportTest, SplitInSelectedPositions)
{
    straight(1, 5);
    // The curve has the indices 0 to 4, so 0 and 4 are its ends and 9 is outside. With no index
    // left to split at, the answer is null and the set stays as it was.
    EXPECT_EQ(DRGDM::splitInSelectedPositions(&set, 1, {0, 4, 9}, 0, &conflicts), nullptr)
        << "ends and outside indices are never split";
    EXPECT_EQ(set.numComposites(), 1);

    // Splitting at 1 and 3 gives the parts 0-1, 1-3 and 3-4. The old feature keeps the first part
    // and counts as replaced, and the other two are new.
    Sequence seq(DRGDM::splitInSelectedPositions(&set, 1, {1, 3}, 0, &conflicts));
    ASSERT_EQ(set.numComposites(), 3);
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.replaced, (Ids{1}));
    EXPECT_EQ(r.created.size(), 2u);
    // The split position belongs to both neighbours, so the first part ends with 1 and does not
    // stop at 0.
    EXPECT_EQ(xs(static_cast<ZdiFeature*>(set.getComposite(0))), (std::vector<double>{0, 1}));
}

TEST_F(EditExportTest, SplitInPositionAndMergeBack)
{
    ZdiFeature* f = straight(1, 4);
    // The parts are 0-2 and 2-3, and the first stays in feature 1.
    Sequence split(DRGDM::splitInPosition(&set, 1, 2, 0, &conflicts));
    ASSERT_EQ(set.numComposites(), 2);
    EXPECT_EQ(read(split.get()).replaced, (Ids{1}));

    // This form takes indices in the set, each with a flag; the form with a list below takes ids.
    Sequence merged(DRGDM::mergeCurves(&set, 0, false, 1, false, 0, &conflicts));
    ASSERT_NE(merged, nullptr);
    // The first feature takes the merged line, so the pointer from before the split can still be
    // read. Position 2, the end of one part and the start of the other, appears only once.
    EXPECT_EQ(xs(f), (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(EditExportTest, MergeCurvesByIdsLeavesTheTolerance)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}});
    addCurve(2, {{1, 0}, {2, 0}});
    std::vector<std::int64_t> ids{1, 2};
    const double tolerance = 0.01;
    // The curves meet exactly at (1, 0), which the merged line holds once. The tolerance is const
    // here, so the call also has to compile without a variable it may write to.
    Sequence seq(DRGDM::mergeCurves(&set, ids, tolerance, 0, &conflicts));
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(xs(a), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(tolerance, 0.01);
}

// ---- Deleting and reversing ------------------------------------------------------------

TEST_F(EditExportTest, DeleteFeatureOrBuilding)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    ZdiFeature* s = addSurface(10, {{a, false}});
    // Only the surface is erased; the curve of its ring is left alone, unlike in deleteBuilding.
    // The surface can still be found in the set afterwards, which is why the next call can use it
    // again.
    Sequence feature(DRGDM::deleteFeature(&set, indexOf(s), 0, &conflicts));
    EXPECT_EQ(read(feature.get()).erased, (Ids{10}));
    Sequence building(DRGDM::deleteBuilding(&set, indexOf(s), 0, &conflicts));
    EXPECT_EQ(read(building.get()).erased, (Ids{10, 1})) << "the ring's curve goes too";

    // Flag 2 refuses deleting a curve that a surface uses.
    EXPECT_EQ(DRGDM::deleteFeature(&set, indexOf(a), 2, &conflicts), nullptr);
    std::vector<std::int64_t> ids{1, 999};
    // The unknown id 999 is passed over and the rest of the list is still done, whereas
    // moveFeatures stops at such an id.
    Sequence listed(DRGDM::deleteFeatures(&set, ids, 0, &conflicts));
    EXPECT_EQ(read(listed.get()).erased, (Ids{1}));
    EXPECT_EQ(read(listed.get()).replaced, (Ids{10})) << "the surface is degraded";
}

TEST_F(EditExportTest, ReverseCurveRecordsTheFeature)
{
    ZdiFeature* f = straight(1, 3);
    // The second argument is an index in the set, not an id: 0 is the feature with id 1.
    Sequence seq(DRGDM::reverseCurve(&set, 0, 0, &conflicts));
    EXPECT_EQ(read(seq.get()).replaced, (Ids{1}));
    EXPECT_EQ(xs(f), (std::vector<double>{2, 1, 0}));
    EXPECT_EQ(DRGDM::reverseCurve(&set, 5, 0, &conflicts), nullptr) << "index outside the set";
}

// ---- Moving ----------------------------------------------------------------------------

TEST_F(EditExportTest, MoveFeaturesStopsAtAnUnknownId)
{
    ZdiFeature* f = straight(1, 2);
    // The offsets are 1 north and 2 east, so the start goes from (0, 0) to (2, 1).
    Sequence seq(DRGDM::moveFeatures(&set, {1}, 1, 2, 0, false, 0, &conflicts));
    EXPECT_EQ(read(seq.get()).replaced, (Ids{1}));
    EXPECT_EQ(coords(lineOfFeature(f)).front(), (std::pair<double, double>{2, 1}));

    EXPECT_EQ(DRGDM::moveFeatures(&set, {1, 99}, 1, 1, 0, false, 0, &conflicts), nullptr);
    // Feature 1 was moved by (1, 1) before 99 was found missing. A null answer therefore does not
    // mean that the model is unchanged.
    EXPECT_EQ(coords(lineOfFeature(f)).front(), (std::pair<double, double>{3, 2})) << "the earlier move stays";
}

TEST_F(EditExportTest, MovePositionAndCommonPosition)
{
    // Both curves have a position at (2, 0), the last of the first and the first of the second;
    // this is the common node moved below.
    ZdiFeature* a = straight(1, 3);
    ZdiFeature* b = addCurve(2, {{2, 0}, {2, 5}});
    ZdiPosition2D to(2, -1);

    // A feature instead of a set: moved, but no sequence.
    EXPECT_EQ(DRGDM::movePosition(a, 0, 1, &to, false, 0, &conflicts), nullptr);
    EXPECT_EQ(coords(lineOfFeature(a))[1], (std::pair<double, double>{2, -1}));

    Sequence moved(DRGDM::movePosition(&set, indexOf(a), 1, &to, false, 0, &conflicts));
    // The position is already at the target from the call before, and the feature is still
    // recorded as replaced.
    EXPECT_EQ(read(moved.get()).replaced, (Ids{1}));

    // Each pair is a feature id and a position index. Feature 2 is named twice, with 0 and then 1.
    std::vector<std::pair<std::int64_t, int>> pairs{{2, 0}, {1, 2}, {2, 1}};
    ZdiPosition2D node(3, 3);
    Sequence common(DRGDM::moveCommonPosition(&set, pairs, &node, false, 0, &conflicts));
    EXPECT_EQ(read(common.get()).replaced, (Ids{1, 2}));
    EXPECT_EQ(coords(lineOfFeature(a)).back(), (std::pair<double, double>{3, 3}));
    EXPECT_EQ(coords(lineOfFeature(b)).front(), (std::pair<double, double>{3, 3})) << "the first pair counts";
    // The later pair for feature 2 is passed over, so its end stays at (2, 5). Moving it as well
    // would put both positions of the curve at (3, 3).
    EXPECT_EQ(coords(lineOfFeature(b)).back(), (std::pair<double, double>{2, 5}));

    // Id 99 is not in the set, so no pair can be used.
    std::vector<std::pair<std::int64_t, int>> none{{99, 0}};
    EXPECT_EQ(DRGDM::moveCommonPosition(&set, none, &node, false, 0, &conflicts), nullptr)
        << "nothing changed, no sequence";
}

} // namespace
