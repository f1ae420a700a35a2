// Users, user groups and the user set.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "RecordingVisitor.h"
#include "Watched.h"
#include "ZdpTask.h"
#include "ZdpUser.h"

namespace {

// The user comes back as a bare pointer without an owner. A set that answers 0 takes it over;
// after a refusal the caller still has to free it.
ZdpSingleUser* userUserTest(const char* name)
{
    return new ZdpSingleUser(true, false, name, 1, "", "", "", "");
}

TEST(UserSets, RefuseANameTheyHoldInAnyCase)
{
    ZdpUserSet set;
    ASSERT_EQ(set.addUser(userUserTest("Anna")), 0);
    // Starts from a lowered flag, so the check further down shows that a refused add does not
    // raise it.
    set.setChanged(false);
    // Held by a unique_ptr because a refused user stays with the caller: both adds below answer
    // -1, and the test frees it once at the end.
    std::unique_ptr<ZdpSingleUser> clash(userUserTest("ANNA"));
    EXPECT_EQ(set.addUser(clash.get()), -1);
    EXPECT_EQ(set.numUsers(true), 1);
    EXPECT_FALSE(set.isChanged());
    // Clearing only marks "Anna" as deleted. She drops out of numUsers(false) but stays in the
    // list, which is why the same name is refused again.
    set.clearUsers();
    EXPECT_EQ(set.addUser(clash.get()), -1) << "a marked user still holds its name";
    EXPECT_EQ(set.numUsers(false), 0);

    // Only ASCII letters fold: the suite's 8-bit letters compare as they are.
    ZdpUserSet nordic;
    // 0xC5 and 0xE5 are 0x20 apart, just like an ASCII capital and its small letter. A fold that
    // also covered 8-bit letters would refuse the second user and leave the count at 1. The
    // escapes end before "s", which is no hex digit.
    ASSERT_EQ(nordic.addUser(userUserTest("\xC5se")), 0);
    EXPECT_EQ(nordic.addUser(userUserTest("\xE5se")), 0);
    EXPECT_EQ(nordic.numUsers(true), 2);
}

TEST(UserSets, NullAddCreatesTheListAndMarksChanged)
{
    ZdpUserSet set;
    // Null gives the success value 0 although no user is stored, so a caller can't take 0 as proof
    // that the count went up.
    EXPECT_EQ(set.addUser(nullptr), 0);
    EXPECT_TRUE(set.isChanged());
    EXPECT_EQ(set.numUsers(true), 0);
    set.setChanged(false);
    // There is no user to mark here, yet the flag rises; the same call on a set without a list
    // leaves it down, as the next test shows.
    set.clearUsers();
    EXPECT_TRUE(set.isChanged()) << "the list exists now";
}

TEST(UserSets, NewSetDoesNothing)
{
    ZdpUserSet set;
    EXPECT_EQ(set.numUsers(true), 0);
    EXPECT_EQ(set.numUsers(false), 0);
    EXPECT_EQ(set.getUser(0, true), nullptr);
    set.clearUsers();
    // Index 0 is past the end here too, but without a list the call returns quietly; with a list,
    // the counting form throws for a bad index.
    set.removeUser(0, true);
    EXPECT_FALSE(set.isChanged());
}

TEST(UserSets, SoftRemoval)
{
    ZdpUserSet set;
    set.addUser(userUserTest("a"));
    set.addUser(userUserTest("b"));
    set.setChanged(false);
    EXPECT_EQ(set.getUser(5, true), nullptr);
    EXPECT_THROW(set.removeUser(5, true), std::out_of_range);
    EXPECT_FALSE(set.isChanged());
    // With false as second argument a bad index does not throw: both users stay unmarked, yet the
    // set counts as changed.
    set.removeUser(5, false);
    EXPECT_TRUE(set.isChanged());
    EXPECT_EQ(set.numUsers(false), 2);
    set.removeUser(0, false);
    // The index counts unmarked users only. Once "a" is marked, "b" moves up to index 0, so the
    // same call marks both, and numUsers(true) still finds 2 entries.
    set.removeUser(0, false);
    EXPECT_EQ(set.numUsers(false), 0);
    EXPECT_EQ(set.numUsers(true), 2);
}

TEST(UserSets, AssignmentClonesAndFreesRefusedClones)
{
    ZdpUserSet source;
    source.addUser(userUserTest("a"));
    source.addUser(userUserTest("b"));
    ZdpUserSet target;
    target.addUser(userUserTest("A"));
    target = source;
    // The target's old "A" is marked deleted and still holds the name, so the clone of
    // "a" is refused (and freed: LeakSanitizer watches); "b" comes over.
    ASSERT_EQ(target.numUsers(true), 2);
    EXPECT_TRUE(target.getUser(0, true)->isDeleted());
    // Index 0 means two different users here: the marked "A" when all are counted, and "b" when
    // marked ones are skipped.
    EXPECT_EQ(target.getUser(0, false)->getName(), "b");

    // A copy starts out empty, so no old name can clash and both users come over, as clones with
    // addresses of their own.
    const ZdpUserSet copy(source);
    ASSERT_EQ(copy.numUsers(true), 2);
    EXPECT_NE(copy.getUser(0, true), source.getUser(0, true));
}

TEST(Users, ACopyIsChangedUncountedAndNewlyNumbered)
{
    ZdpSingleUser source(false, false, "u", 1, "", "", "", "");
    source.addRef();
    // Identifiers are handed out downwards, one per new object. The probe takes the number just
    // before the copy's, so no other user may be created between these two lines.
    const ZdpSingleUser probe;
    std::unique_ptr<ZdpSingleUser> copy(source.clone());
    EXPECT_EQ(copy->getPersistentID(), probe.getPersistentID() - 1);
    EXPECT_TRUE(copy->isChanged());
    EXPECT_EQ(copy->getRef(), 0);
    EXPECT_FALSE(copy->equal(source));
    // The raised flag is what made the two unequal: with it lowered they match, even though the
    // identifier is then set to 99.
    copy->setChanged(false);
    copy->setPersistentID(99);
    EXPECT_TRUE(copy->equal(source)) << "identifiers are not compared";
    copy->setPassword("x");
    EXPECT_FALSE(copy->equal(source));
}

TEST(UserGroups, CountTheirMembers)
{
    int deaths = 0;
    ZdpUserGroup group;
    auto* member = new Watched<ZdpSingleUser>(&deaths);
    group.addSingleUser(member);
    EXPECT_EQ(member->getRef(), 1);
    {
        // The group's copy shares its members and adds a count to each, unlike the user set, which
        // clones. Leaving the block takes the count from 2 back to 1.
        const ZdpUserGroup copy(group);
        EXPECT_EQ(member->getRef(), 2) << "a copy counts the same members";
        EXPECT_EQ(copy.getSingleUser(0, true), member);
    }
    EXPECT_EQ(member->getRef(), 1);
    member->setDeleted(true);
    EXPECT_EQ(group.numSingleUsers(false), 0);
    EXPECT_EQ(group.numSingleUsers(true), 1);
    // The marked member still takes up index 0, so with one entry 1 is the first index out of
    // range.
    EXPECT_THROW(group.removeSingleUser(1), std::out_of_range);
    // Here removal really takes the entry out. The count falls from 1 to 0 and the member is
    // deleted, so the pointer must not be used after this.
    group.removeSingleUser(0);
    EXPECT_EQ(deaths, 1);

    ZdpUserGroup fresh;
    fresh.removeSingleUser(0);
    fresh.clearSingleUsers();
    EXPECT_FALSE(fresh.isChanged());
}

TEST(UserGroups, AcceptVisitsNoMember)
{
    ZdpUserGroup group;
    group.addSingleUser(new ZdpSingleUser);
    RecordingVisitor visitor;
    group.accept(&visitor);
    // The member would show up as a second entry in the calls if accept went on to the users.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_ZdpUserGroup"});
}

// One user in the user set and in a group and a task: freed once, whichever goes last.
TEST(Users, SetGroupsAndTasksFreeAUserOnce)
{
    // Order 0 leaves the task as last holder, order 1 the set and order 2 the group, so each of
    // the three gets to do the final release.
    for (int order = 0; order < 3; ++order) {
        int deaths = 0;
        auto set = std::make_unique<ZdpUserSet>();
        auto group = std::make_unique<ZdpUserGroup>();
        auto task = std::make_unique<ZdpSingleTask>();
        auto* shared = new Watched<ZdpSingleUser>(&deaths);
        set->addUser(shared);
        group->addSingleUser(shared);
        task->addUser(shared);
        EXPECT_EQ(shared->getRef(), 3);
        switch (order) {
        case 0:
            set.reset();
            group.reset();
            break;
        case 1:
            group.reset();
            task.reset();
            break;
        default:
            task.reset();
            set.reset();
            break;
        }
        EXPECT_EQ(deaths, 0) << "order " << order;
        // Two of these pointers are already empty and resetting them does nothing; the third drops
        // the count from 1 to 0.
        set.reset();
        group.reset();
        task.reset();
        EXPECT_EQ(deaths, 1) << "order " << order;
    }
}

} // namespace
