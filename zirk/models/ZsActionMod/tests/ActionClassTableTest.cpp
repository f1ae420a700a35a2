// The table-driven suite: every concrete class of the action model through the factory
// by class code.
#include <gtest/gtest.h>

#include <set>

#include "ActionRecordingVisitor.h"
#include "ActionSamples.h"
#include "ZdiFeatureAction.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"

namespace {

TEST(ActionClassCodes, GoldenTableIsUniqueAndBelow48Bits)
{
    std::set<std::int64_t> codes;
    std::set<std::string> names;
    for (const ActionGoldenClass& c : actionGoldenClasses()) {
        // insert reports false in second when the value is already there, so a repeated code or
        // name fails at the row that repeats it.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_GT(c.code, 0) << c.name;
        // The bound is 2 to the power 48, so the largest code that passes is 0xFFFFFFFFFFFF,
        // twelve hex digits.
        EXPECT_LT(c.code, std::int64_t{1} << 48) << c.name;
        EXPECT_EQ(std::string(c.name), std::string("Zdi") + c.typeStr);
    }
    // The visitor's class list also has 23 entries, but not the same ones: it has ZdiAction and
    // ZdiActionBase where this table has ZdiLock and ZdiInsertArchiveLogAction.
    EXPECT_EQ(actionGoldenClasses().size(), 23u);
}

TEST(ActionClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    for (const ActionGoldenClass& c : actionGoldenClasses()) {
        const ActionSample* sample = actionSampleFor(c.code);
        // ASSERT ends the test here, as the next lines dereference the pointer.
        ASSERT_NE(sample, nullptr) << "no sample for " << c.name;
        EXPECT_EQ(sample->name, c.name);
        ActionModel m = sample->make();
        EXPECT_EQ(m->type_code(), c.code) << c.name;
        EXPECT_EQ(m->type_str(), c.typeStr) << c.name;
    }
    // The loop shows that each golden class has a sample; equal sizes then rule out extra samples.
    EXPECT_EQ(actionSamples().size(), actionGoldenClasses().size())
        << "a sample whose class is not in the golden table";
}

class ActionEveryClass : public testing::TestWithParam<ActionSample> { };

// Every object here is deleted through its root pointer: under AddressSanitizer and
// LeakSanitizer each test also checks that deletion frees exactly what the object owns.

TEST_P(ActionEveryClass, CloneHasTheCodeAndTheContent)
{
    const ActionModel source = GetParam().make();
    ActionModel copy(source->clone());
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->type_code(), source->type_code());
    EXPECT_EQ(copy->type_str(), source->type_str());
    // Without this a ZdiReindex clone could differ from its source by the identity of its extremal
    // alone.
    adoptActionIdentities(*source, *copy);
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));
    EXPECT_TRUE(source->equalConcrete(*source));
}

TEST_P(ActionEveryClass, CloneStaysIntactWhenTheSourceChangesOrGoes)
{
    ActionModel source = GetParam().make();
    ActionModel copy(source->clone());
    // The witness keeps the original content for comparison, because the source is about to be
    // changed and then deleted.
    ActionModel witness(source->clone());
    adoptActionIdentities(*source, *copy);
    adoptActionIdentities(*source, *witness);

    // An empty change function means the class has nothing to alter, and this half is skipped.
    if (GetParam().change) {
        GetParam().change(*source);
        EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
        EXPECT_TRUE(copy->equalConcrete(*witness));
    }

    // Deleting the source shows whether the copy still leans on something the source owned.
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
    ActionModel again(copy->clone());
    adoptActionIdentities(*copy, *again);
    EXPECT_TRUE(again->equalConcrete(*witness));
}

TEST_P(ActionEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    ActionModel m = GetParam().make();
    ActionRecordingVisitor visitor;
    m->accept(&visitor);
    // The whole vector is compared, so a visit to a child, or a second call, fails too. For
    // ZdiLock the expected name is visit_ZdiFeatureAction.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{GetParam().visit});
}

TEST_P(ActionEveryClass, OtherClassesAreNeverEqual)
{
    const ActionModel mine = GetParam().make();
    const ActionModel same = GetParam().make();
    // The qualified call compares at root level, so two separately made samples of one class are
    // equal without adopting identities.
    EXPECT_TRUE(mine->ZdiActionBase::equal(*same));
    for (const ActionSample& other : actionSamples()) {
        if (other.code == GetParam().code)
            continue;
        const ActionModel theirs = other.make();
        EXPECT_FALSE(mine->isCompatible(*theirs)) << other.name;
        EXPECT_FALSE(mine->equal(*theirs)) << other.name;
        EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
    }
}

INSTANTIATE_TEST_SUITE_P(ZsActionMod, ActionEveryClass, testing::ValuesIn(actionSamples()),
                         [](const auto& info) { return info.param.name; });

// accept of the abstract levels, reached by a qualified call.
TEST(ActionAbstractLevels, AcceptCallsTheLevelsOwnVisit)
{
    ActionRecordingVisitor visitor;
    ZdiUnlock unlock;
    // Qualified calls bypass virtual dispatch; a plain unlock.accept would record visit_ZdiUnlock.
    unlock.ZdiAction::accept(&visitor);
    unlock.ZdiActionBase::accept(&visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visit_ZdiAction", "visit_ZdiActionBase"}));
}

// Whichever form of new made the object, the same plain delete has to release it.
TEST(ActionAllocation, EveryFormOfTheRootAllocatesAndFrees)
{
    delete new ZdiLock;
    delete new (1, __FILE__, __LINE__) ZdiUnlock;
    delete new (__FILE__, __LINE__) ZdiFeatureSet;
}

} // namespace
