// Actions and action sequences: ownership, copies and the comparison levels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "ActionSamples.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"

namespace {

// An action that counts the living objects of its kind.
class TrackedAction : public ZdiSetAction {
public:
    // Counts constructions minus destructions. It is static, so a test can read the balance after
    // the objects themselves are gone.
    static inline int alive = 0;

    TrackedAction() { ++alive; }

    // Has to count for itself: the destructor lowers the count for copies too, so an uncounted
    // copy would drive the balance below zero.
    TrackedAction(const TrackedAction& other) : ZdiSetAction(other) { ++alive; }

    ~TrackedAction() override { --alive; }

    // Without this override a clone made through a base pointer would not be a TrackedAction and
    // would escape the count. The expected 2 in the cloned sequence test depends on it.
    TrackedAction* clone() const override { return new TrackedAction(*this); }
};

// A selection set that counts the living objects of its kind.
class TrackedSet : public ZdiSelectionSet {
public:
    static inline int alive = 0;

    TrackedSet() { ++alive; }

    TrackedSet(const TrackedSet& other) : ZdiSelectionSet(other) { ++alive; }

    ~TrackedSet() override { --alive; }

    // Keeps the copied kind, so the set that a copied erase holds shows up in the count as well.
    TrackedSet* clone() const override { return new TrackedSet(*this); }
};

// Brackets each ownership test with a zero balance, so a child that is leaked or deleted twice
// fails the test even where no line of the test looks at the count.
class ActionOwnership : public testing::Test {
protected:
    // The counters outlive a single test; without the reset, a leak in one test would also fail
    // the ones that follow.
    void SetUp() override
    {
        TrackedAction::alive = 0;
        TrackedSet::alive = 0;
    }

    // Runs once the test body has returned, so actions and sets that were locals there have
    // already been counted out.
    void TearDown() override
    {
        EXPECT_EQ(TrackedAction::alive, 0);
        EXPECT_EQ(TrackedSet::alive, 0);
    }
};

// Follows the count through append, replacement, refused calls, removal and destruction of the
// sequence.
TEST_F(ActionOwnership, ASequenceOwnsItsActionsButNotItsGeodataSet)
{
    auto sequence = std::make_unique<ZdiActionSequence>(geodataSetA());
    // A null action is refused with -1 and takes up no slot.
    EXPECT_EQ(sequence->addAction(nullptr), -1);
    EXPECT_EQ(sequence->numActions(), 0);
    auto* first = new TrackedAction;
    // With zsAppend as the index, setAction adds at the end instead of replacing.
    EXPECT_EQ(sequence->setAction(zsAppend, first), 0);
    // Handing a slot the action it already holds is refused with -1, and the action must survive:
    // the count stays 1.
    EXPECT_EQ(sequence->setAction(0, first), -1);
    EXPECT_EQ(TrackedAction::alive, 1);
    // Replacing deletes the old action: 1 held, plus 1 new, minus 1 deleted leaves 1.
    EXPECT_EQ(sequence->setAction(0, new TrackedAction), 0);
    EXPECT_EQ(TrackedAction::alive, 1);
    sequence->addAction(new TrackedAction);
    // Two actions are held, so 0 and 1 are the valid indexes. At 2 the changing calls throw, while
    // getAction answers null.
    EXPECT_THROW(sequence->removeAction(2), std::out_of_range);
    EXPECT_EQ(sequence->getAction(2), nullptr);
    // Lives on the stack, so the throwing setAction must neither keep nor delete it. The count of
    // 3 is the two held actions plus this one.
    TrackedAction refused;
    EXPECT_THROW(sequence->setAction(2, &refused), std::out_of_range);
    EXPECT_EQ(TrackedAction::alive, 3);
    sequence->removeAction(0);
    EXPECT_EQ(TrackedAction::alive, 2);
    sequence.reset();
    // The sequence took its last action with it; the 1 that remains is the local refused action.
    EXPECT_EQ(TrackedAction::alive, 1);
    // Reads the geodata set after the sequence has gone, which works only because the sequence
    // does not own it.
    EXPECT_EQ(geodataSetA()->numComposites(), 0);
}

// Uses three different classes, so that a change of order would show up in the type codes.
TEST_F(ActionOwnership, AClonedSequenceHoldsClonesInTheSameOrder)
{
    ZdiActionSequence source(geodataSetA());
    source.addAction(new ZdiUnlock(true, geodataSetA(), 1));
    source.addAction(new TrackedAction);
    source.addAction(new ZdiExecuteAction(true, geodataSetA(), "Commit"));
    std::unique_ptr<ZdiActionSequence> copy(source.clone());
    EXPECT_EQ(copy->getGeodataSet(), geodataSetA());
    ASSERT_EQ(copy->numActions(), 3);
    // One tracked action in the source and its clone in the copy.
    EXPECT_EQ(TrackedAction::alive, 2);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->getAction(i), source.getAction(i));
        EXPECT_EQ(copy->getAction(i)->type_code(), source.getAction(i)->type_code());
    }
    // The cast holds because the loop has just matched this slot's type code with that of the
    // ZdiExecuteAction in the source.
    EXPECT_EQ(static_cast<ZdiExecuteAction*>(copy->getAction(2))->getCommand(), "Commit");
    EXPECT_TRUE(copy->equal(source));
    const auto& same = source;  // assigned to itself through a reference
    // An assignment that emptied the target before reading the source would leave 0 actions here
    // instead of 3.
    source = same;
    EXPECT_EQ(source.numActions(), 3);
}

TEST(ActionSequenceEquality, ActionsCompareAtTheActionLevelInAnyOrder)
{
    ZdiGeodataSet* set = geodataSetA();
    // The sequence takes over the actions passed in, so the temporaries in the checks below free
    // them at the end of each statement.
    auto sequence = [set](std::initializer_list<ZdiAction*> actions) {
        auto s = std::make_unique<ZdiActionSequence>(set);
        for (ZdiAction* action : actions)
            s->addAction(action);
        return s;
    };
    auto create = [set](int i) {
        auto* action = new ZdiCreate(true, set);
        action->addFeature(feature(i));
        return action;
    };
    auto erase = [set] { return new ZdiErase(true, set, new ZdiFeatureSet); };

    // The two creates hold different features, 0 and 1, yet the sequences are equal: the feature
    // lists are not looked at from here.
    EXPECT_TRUE(sequence({create(0)})->equal(*sequence({create(1)})));
    EXPECT_TRUE(sequence({create(0), erase()})->equal(*sequence({erase(), create(1)})));
    // Both actions are historic and share the geodata set, so only the class tells them apart.
    EXPECT_FALSE(sequence({create(0)})->equal(*sequence({new ZdiReplace(true, set)})));
    EXPECT_FALSE(sequence({create(0)})->equal(*sequence({create(0), erase()})));
    // The historic flag belongs to the action level, so a difference there does reach the
    // comparison of the sequences.
    auto* unhistoric = create(0);
    unhistoric->setHistoric(false);
    EXPECT_FALSE(sequence({create(0)})->equal(*sequence({unhistoric})));

    // Starts out equal to its counterpart; then only the sequence's own geodata set is changed,
    // first to another set and then to none.
    auto other = sequence({create(0)});
    other->setGeodataSet(geodataSetB());
    EXPECT_FALSE(sequence({create(0)})->equal(*other));
    other->setGeodataSet(nullptr);
    EXPECT_FALSE(sequence({create(0)})->equal(*other));
}

TEST(ActionBasics, DefaultsAndCopiesOfTheActionLevel)
{
    const ZdiUnlock unlock;
    EXPECT_TRUE(unlock.isHistoric());
    EXPECT_EQ(unlock.getGeodataSet(), nullptr);
    const ZdiServerState state;
    EXPECT_EQ(state.getState(), 0);
    EXPECT_EQ(state.getTime(), 0u);
    const ZdiInsertArchiveLogAction log;
    // The joined text is empty only if all four parts are, so one check covers the four.
    EXPECT_EQ(log.get_username() + log.get_taskname() + log.get_areaname() + log.get_comments(),
              "");
    EXPECT_EQ(log.get_features_created() + log.get_features_replaced() + log.get_features_erased(),
              0);
    EXPECT_TRUE(log.isHistoric());

    ZdiLock lock(false, geodataSetA());
    {
        // Destroyed before the last check, which shows that the original keeps its geodata set
        // when a copy goes away.
        ZdiLock copy(lock);
        EXPECT_FALSE(copy.isHistoric());
        EXPECT_EQ(copy.getGeodataSet(), geodataSetA());
    }
    EXPECT_EQ(lock.getGeodataSet(), geodataSetA());
}

TEST(ActionBasics, AnArchiveLogActionCopiesItsValues)
{
    ZdiRectangle box(new ZdiPosition2D(1, 2), nullptr, new ZdiPosition2D(3, 4), nullptr);
    // The counts 4, 5 and 6 differ from one another, so a copy that mixed up two of them would be
    // noticed.
    ZdiInsertArchiveLogAction source("ola", "ajour", "Asker", "kommentar", 4, 5, 6, box);
    source.setGeodataSet(geodataSetA());
    source.setHistoric(false);
    const ZdiInsertArchiveLogAction copy(source);
    EXPECT_FALSE(copy.isHistoric());
    EXPECT_EQ(copy.getGeodataSet(), geodataSetA());
    EXPECT_EQ(copy.get_username(), "ola");
    EXPECT_EQ(copy.get_taskname(), "ajour");
    EXPECT_EQ(copy.get_areaname(), "Asker");
    EXPECT_EQ(copy.get_comments(), "kommentar");
    EXPECT_EQ(copy.get_features_created(), 4);
    EXPECT_EQ(copy.get_features_replaced(), 5);
    EXPECT_EQ(copy.get_features_erased(), 6);
    EXPECT_TRUE(copy.get_bounding_box().equal(box));
    // The log values take no part in the comparison.
    const ZdiInsertArchiveLogAction other("kari", "", "", "", 0, 0, 0, ZdiRectangle());
    // The copy is unhistoric and has geodata set A, while the other was given neither. That is the
    // difference found here, as the next check shows that differing log values alone still compare
    // equal.
    EXPECT_FALSE(other.equalConcrete(copy));
    const ZdiInsertArchiveLogAction plain("kari", "", "", "", 0, 0, 0, ZdiRectangle());
    EXPECT_TRUE(ZdiInsertArchiveLogAction("a", "b", "c", "d", 1, 1, 1, box).equalConcrete(plain));
}

TEST(ActionLists, ACopySharesTheFeatures)
{
    ZdiCreate source(true, geodataSetA());
    source.addFeature(feature(0));
    source.addFeature(feature(1));
    {
        ZdiCreate copy(source);
        EXPECT_EQ(copy.getFeature(0), feature(0));
        // Clearing and then destroying the copy must leave the source with both of its features.
        copy.clearFeatures();
    }
    EXPECT_EQ(source.numFeatures(), 2);
    EXPECT_EQ(source.getFeature(1), feature(1));
    EXPECT_EQ(source.addFeature(nullptr), -1);
    // With two features held, index 2 is one past the end: setting throws, reading gives null.
    EXPECT_THROW(source.setFeature(2, feature(2)), std::out_of_range);
    EXPECT_EQ(source.getFeature(2), nullptr);
}

TEST(ActionLists, FeatureListsPairOffByIdentity)
{
    auto create = [](std::initializer_list<int> which) {
        auto action = std::make_unique<ZdiCreate>(true, geodataSetA());
        for (int i : which)
            action->addFeature(feature(i));
        return action;
    };
    EXPECT_TRUE(create({0, 1})->equal(*create({1, 0})));
    // Each feature pairs with one of the other list: symmetric.
    EXPECT_FALSE(create({0, 0})->equal(*create({0, 1})));
    // Feature 0 pairs with the first 0, and feature 1 then finds no partner. Looking up left-hand
    // features on the right without using them up would wrongly accept the mirrored case above.
    EXPECT_FALSE(create({0, 1})->equal(*create({0, 0})));
    // A feature with the same identity is the same feature to the server.
    ZdiFeature twin(*feature(2));
    // The twin now shares the identity of feature 2 but has its own address, so the equality below
    // cannot rest on comparing pointers.
    copy_persistentid_and_uuid(*feature(2), twin);
    auto withTwin = std::make_unique<ZdiCreate>(true, geodataSetA());
    // The action only borrows the twin. It is declared after the twin and so is destroyed before
    // it.
    withTwin->addFeature(&twin);
    EXPECT_TRUE(create({2})->equal(*withTwin));
}

TEST_F(ActionOwnership, EraseAndModifyOwnTheirSelectionSets)
{
    auto erase = std::make_unique<ZdiErase>(true, geodataSetA(), new TrackedSet);
    {
        ZdiErase copy(*erase);
        EXPECT_NE(copy.getSelectionSet(), erase->getSelectionSet());
        // The original's set and the copy's own clone.
        EXPECT_EQ(TrackedSet::alive, 2);
    }
    // Passing back the set already held must not delete it, so the count stays 1.
    erase->setSelectionSet(erase->getSelectionSet());
    EXPECT_EQ(TrackedSet::alive, 1);
    // The set held before is deleted on replacement: 1 plus 1 minus 1 is again 1.
    erase->setSelectionSet(new TrackedSet);
    EXPECT_EQ(TrackedSet::alive, 1);
    erase.reset();
    EXPECT_EQ(TrackedSet::alive, 0);

    // A local that the modify only points to. The copy holds the same pointer, and the object can
    // still be used after both are gone.
    ZdiModifyAction change;
    auto modify = std::make_unique<ZdiModify>(true, geodataSetA(), new TrackedSet, &change);
    {
        const ZdiModify copy(*modify);
        EXPECT_EQ(copy.getModifyAction(), &change);
        EXPECT_TRUE(copy.equal(*modify));
    }
    modify.reset();
    EXPECT_EQ(TrackedSet::alive, 0);
    EXPECT_EQ(change.type_str(), "ModifyAction");
}

TEST(ActionEquality, SelectionSetsCompareByClassOnly)
{
    auto features = [](int i) {
        auto* set = new ZdiFeatureSet;
        set->addFeature(feature(i));
        return set;
    };
    const ZdiErase a(true, geodataSetA(), features(0));
    // Feature 0 against feature 1, but both in a ZdiFeatureSet, so the erases are equal. Another
    // class of set, or no set at all, makes them differ.
    EXPECT_TRUE(a.equal(ZdiErase(true, geodataSetA(), features(1))));
    EXPECT_FALSE(a.equal(ZdiErase(true, geodataSetA(), new ZdiQuerySet(new ZdiQuery))));
    EXPECT_FALSE(a.equal(ZdiErase(true, geodataSetA(), nullptr)));
    // A missing modify action equals only a missing one.
    ZdiModifyAction change;
    // Everything else is the same and null on both sides, so the result comes from the modify
    // action alone.
    EXPECT_FALSE(ZdiModify(true, nullptr, nullptr, nullptr)
                     .equal(ZdiModify(true, nullptr, nullptr, &change)));
    EXPECT_TRUE(ZdiModify(true, nullptr, new ZdiFeatureSet, &change)
                    .equal(ZdiModify(true, nullptr, new ZdiFeatureSet, &change)));
}

TEST(ActionEquality, OwnFieldsAndTheActionLevel)
{
    EXPECT_FALSE(ZdiExecuteAction(true, geodataSetA(), "Commit")
                     .equal(ZdiExecuteAction(true, geodataSetA(), "Rollback")));
    const ZdiUnlock one(true, geodataSetA(), 1);
    const ZdiUnlock two(true, geodataSetA(), 2);
    EXPECT_FALSE(one.equal(two));
    // The same two objects that differ above are equal here: seen as ZdiAction, only the action
    // level is compared and the last constructor argument drops out.
    EXPECT_TRUE(static_cast<const ZdiAction&>(one).equal(static_cast<const ZdiAction&>(two)));
    const ZdiUnlock unhistoric(false, geodataSetA(), 1);
    EXPECT_FALSE(
        static_cast<const ZdiAction&>(one).equal(static_cast<const ZdiAction&>(unhistoric)));
    EXPECT_FALSE(ZdiServerState(true, nullptr, 1, 5).equal(ZdiServerState(true, nullptr, 2, 5)));
    EXPECT_FALSE(
        ZdiEraseNotification(true, nullptr, 1).equal(ZdiEraseNotification(true, nullptr, 2)));
}

// Gives a new point at each call, with no reference taken yet: one addRef and one reindex bring it
// to 2 in the test below.
ZdiSinglePoint* newPointActionTest()
{
    return new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1));
}

TEST(ActionReindex, TheExtremalIsCountedAndItsGridSizeComparedAsANumber)
{
    ZdiSinglePoint* extremal = newPointActionTest();
    extremal->addRef(); // held here as well, to watch the count
    {
        ZdiReindex reindex(true, geodataSetA(), 1.0, 2, extremal);
        EXPECT_EQ(extremal->getRef(), 2);
        // Setting the extremal already held must leave the count balanced at 2, not raise it to 3
        // or let the point go.
        reindex.setExtremal(extremal);
        EXPECT_EQ(extremal->getRef(), 2);
        const ZdiReindex copy(reindex);
        // A copied reindex gets a point of its own, with a count that starts from that one holder.
        EXPECT_NE(copy.getExtremal(), extremal);
        EXPECT_EQ(copy.getExtremal()->getRef(), 1);
    }
    // The reindex has given back its reference, so only the one taken by the test is left, and the
    // release that follows is the last.
    EXPECT_EQ(extremal->getRef(), 1);
    extremal->release();

    // A reindex alone holds its extremal: deleting the action deletes it.
    delete new ZdiReindex(true, nullptr, 1.0, 2, newPointActionTest());

    const double nan = std::nan("");
    const ZdiReindex a(true, nullptr, nan, 1, nullptr);
    const ZdiReindex b(true, nullptr, nan, 1, nullptr);
    // NaN never equals itself, so two reindexes built from the same NaN differ, whereas 2.0
    // against 2.0 compares equal.
    EXPECT_FALSE(a.equal(b));
    EXPECT_TRUE(ZdiReindex(true, nullptr, 2.0, 1, nullptr)
                    .equal(ZdiReindex(true, nullptr, 2.0, 1, nullptr)));
    EXPECT_FALSE(ZdiReindex(true, nullptr, 2.0, 1, nullptr)
                     .equal(ZdiReindex(true, nullptr, 2.0, 2, nullptr)));
}

} // namespace
