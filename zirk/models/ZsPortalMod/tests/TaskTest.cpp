// Profiles, tasks, task areas of interest and access-mode connections.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Watched.h"
#include "ZdaArchiveSet.h"
#include "ZdiQuery.h"
#include "ZdpTask.h"

namespace {

// A map without geodata and with count 0. It has to be given to a holder such as a map set or a
// task, which then frees it.
ZdpOutlineMap* map(const char* name)
{
    return new ZdpOutlineMap(true, false, name, nullptr);
}

TEST(Profiles, OwnTheirAreaAndReferToTheirMap)
{
    int deaths = 0;
    ZdpOutlineMapSet maps;
    ZdpOutlineMap* outline = map("m");
    maps.addOutlineMap(outline);
    auto* area = new Watched<ZdpTaskAreaOfInterest>(&deaths);
    ZdpCommonProfile profile(false, false, "p", area, outline);
    // Setting the area the profile already owns must neither free it nor mark the profile, which
    // was built with the changed flag false.
    profile.setAreaOfInterest(area);
    EXPECT_FALSE(profile.isChanged());
    profile.setOutlineMap(outline);
    EXPECT_TRUE(profile.isChanged()) << "the map setter always marks";
    // The one hold is that of the map set, which therefore has to outlive the profile; it is
    // declared first and so destroyed last.
    EXPECT_EQ(outline->getRef(), 1) << "a profile does not count its map";
    // The profile owns its area, so replacing it with null deletes it at once.
    profile.setAreaOfInterest(nullptr);
    EXPECT_EQ(deaths, 1);
}

TEST(Profiles, CompareAreasMapsAndUsersByTheirOwnEqual)
{
    ZdpSingleUser kari(true, false, "kari", 1, "", "", "", "");
    // Equal to kari in every field but a different object, which shows that users are compared by
    // content and not by address.
    ZdpSingleUser kari2(true, false, "kari", 1, "", "", "", "");
    ZdpSingleUser ola(true, false, "ola", 2, "", "", "", "");
    const ZdpUserProfile a(true, false, "p", new ZdpTaskAreaOfInterest(true, false, "x"), nullptr,
                           &kari);
    EXPECT_TRUE(a.equal(ZdpUserProfile(true, false, "p", new ZdpTaskAreaOfInterest(true, false, "x"),
                                       nullptr, &kari2)));
    // Each of the next three profiles differs from the first in one thing: the area's name, the
    // user, or an area that is missing.
    EXPECT_FALSE(a.equal(ZdpUserProfile(true, false, "p", new ZdpTaskAreaOfInterest(true, false, "y"),
                                        nullptr, &kari)));
    EXPECT_FALSE(a.equal(ZdpUserProfile(true, false, "p", new ZdpTaskAreaOfInterest(true, false, "x"),
                                        nullptr, &ola)));
    EXPECT_FALSE(a.equal(ZdpUserProfile(true, false, "p", nullptr, nullptr, &kari)));
    const ZdpCommonProfile common(true, false, "p", nullptr, nullptr);
    EXPECT_FALSE(static_cast<const ZdpProfile&>(a).equal(static_cast<const ZdpProfile&>(common)));
}

TEST(SingleTasks, CopiesShareUsersAndMapAndCloneTheRest)
{
    ZdpSingleTask source(true, false, "t", "", map("m"), new ZdpTaskAreaOfInterest(true, false, "a"));
    auto* user = new ZdpSingleUser;
    source.addUser(user);
    source.addProfile(new ZdpCommonProfile(true, false, "p1", nullptr, nullptr));
    source.addProfile(new ZdpCommonProfile(true, false, "p2", nullptr, nullptr));
    // Done before the copy is made, so that the copy has to take over the mark as well as the
    // profile.
    source.removeProfile(0, true);
    source.addOptionalClientReferenceSystem(new ZdaOptionalClientReferenceSystem(true, false, 1, false));
    {
        // The copy shares the user and the map, raising each count from 1 to 2, and clones
        // profiles, area and reference systems. Since the mark on "p1" is copied, "p2" is the
        // first visible profile.
        const ZdpSingleTask copy(source);
        EXPECT_EQ(copy.getUser(0, true), user);
        EXPECT_EQ(user->getRef(), 2);
        EXPECT_EQ(copy.getOutlineMap(), source.getOutlineMap());
        EXPECT_EQ(source.getOutlineMap()->getRef(), 2);
        ASSERT_EQ(copy.numProfiles(true), 2);
        EXPECT_NE(copy.getProfile(0, true), source.getProfile(0, true));
        EXPECT_TRUE(copy.getProfile(0, true)->isDeleted());
        EXPECT_EQ(copy.getProfile(0, false)->getName(), "p2");
        EXPECT_NE(copy.getDefaultAreaOfInterest(), source.getDefaultAreaOfInterest());
        EXPECT_NE(copy.getOptionalClientReferenceSystem(0, true),
                  source.getOptionalClientReferenceSystem(0, true));
        EXPECT_TRUE(copy.equal(source));
    }
    // The end of the copy gives back its holds and no more: both counts return to 1 and the source
    // keeps its objects.
    EXPECT_EQ(user->getRef(), 1);
    EXPECT_EQ(source.getOutlineMap()->getRef(), 1);
}

TEST(SingleTasks, UsersAreReleasedProfilesOnlyMarked)
{
    int deaths = 0;
    ZdpSingleTask task;
    // As long as a task has no lists, these calls do nothing and do not mark it. Once the user
    // list exists, the same removeUser(0) throws on an empty list, as the last line shows.
    task.removeUser(0);
    task.clearProfiles();
    task.clearUsers();
    EXPECT_FALSE(task.isChanged()) << "the lists do not exist yet";

    task.addUser(new Watched<ZdpSingleUser>(&deaths));
    task.addProfile(new Watched<ZdpCommonProfile>(&deaths));
    // Both objects report to one counter. It stays 0 here because profiles are marked and kept
    // until the task goes.
    task.clearProfiles();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(task.numProfiles(false), 0);
    EXPECT_EQ(task.numProfiles(true), 1);
    // Users are treated differently from profiles: their entries are dropped and the hold
    // released, so a count of 1 falls to 0 and the user is freed.
    task.clearUsers();
    EXPECT_EQ(deaths, 1) << "the task was the user's only holder";
    EXPECT_EQ(task.numUsers(true), 0);
    EXPECT_THROW(task.removeUser(0), std::out_of_range);
}

TEST(SingleTasks, EqualIgnoresUsersAndProfiles)
{
    // Holds the map besides the two tasks and is declared first, so it is the last to let go of
    // it.
    ZdpOutlineMapSet maps;
    ZdpOutlineMap* outline = map("m");
    maps.addOutlineMap(outline);
    ZdpSingleTask a(true, false, "t", "d", outline, new ZdpTaskAreaOfInterest(true, false, "x"));
    ZdpSingleTask b(true, false, "t", "d", outline, new ZdpTaskAreaOfInterest(true, false, "x"));
    // One task gets a user and the other a profile, so the lists differ on both sides and equality
    // still has to hold.
    a.addUser(new ZdpSingleUser);
    b.addProfile(new ZdpCommonProfile);
    EXPECT_TRUE(a.equal(b));
    // The task owns its default area, so the setter replaces the old one, and the new one is
    // compared by content: "y" against "x".
    b.setDefaultAreaOfInterest(new ZdpTaskAreaOfInterest(true, false, "y"));
    EXPECT_FALSE(a.equal(b));
    b.setDefaultAreaOfInterest(nullptr);
    EXPECT_FALSE(a.equal(b)) << "one missing area";
}

TEST(ComposedTasks, RawAccessAndAssignment)
{
    int deaths = 0;
    ZdpComposedTask task;
    auto* sub = new Watched<ZdpSingleTask>(&deaths);
    task.task_push(sub);
    // The raw operations change the list and nothing else: the task is not marked as changed and
    // the subtask is not deleted. Whoever erases an entry this way owns it again, hence the delete
    // below.
    task.task_erase(task.tasks().begin());
    EXPECT_FALSE(task.isChanged());
    EXPECT_EQ(task.numTasks(true), 0);
    EXPECT_EQ(deaths, 0);
    delete sub;

    ZdpComposedTask source;
    source.addTask(new ZdpSingleTask(true, false, "new", "", nullptr, nullptr));
    ZdpComposedTask target;
    target.addTask(new ZdpSingleTask);
    target.addTask(new ZdpComposedTask);
    // Assignment does not drop the old subtasks. It marks the two as deleted and appends a clone
    // of the source's one, giving 3 entries; the first visible one is "new".
    target = source;
    ASSERT_EQ(target.numTasks(true), 3);
    EXPECT_TRUE(target.getTask(0, true)->isDeleted());
    EXPECT_TRUE(target.getTask(1, true)->isDeleted());
    EXPECT_EQ(target.getTask(0, false)->getName(), "new");
    EXPECT_NE(target.getTask(0, false), source.getTask(0, false));
}

TEST(AccessModeConnections, CountModeAndArchives)
{
    int deaths = 0;
    ZdpAccessModeConnection connection;
    // Unlike a task without users, a connection without archives throws when asked to remove one.
    EXPECT_THROW(connection.removeArchive(0), std::out_of_range);

    auto* mode = new Watched<ZdaAccessMode>(&deaths);
    mode->addRef(); // the test's own hold
    connection.setAccessMode(mode);
    // Setting the same mode again must leave the count at 2, one hold for the test and one for the
    // connection.
    connection.setAccessMode(mode);
    EXPECT_EQ(mode->getRef(), 2);
    connection.setAccessMode(new ZdaAccessMode);
    EXPECT_EQ(mode->getRef(), 1);
    // Replacing the mode took the count to 1, so this release is the last and deletes the mode.
    mode->release();
    EXPECT_EQ(deaths, 1);

    auto* archive = new Watched<ZdaAvailableArchive>(&deaths);
    connection.addArchive(archive);
    {
        // Copies share archives and the access mode, so the archive has count 2 while this copy
        // lives and 1 afterwards.
        const ZdpAccessModeConnection copy(connection);
        EXPECT_EQ(archive->getRef(), 2);
        EXPECT_EQ(copy.getAccessMode(), connection.getAccessMode());
    }
    // Removal releases the archive at once, without a mark to keep it, and as the last hold it
    // frees it. The counter reaches 2: the mode and the archive.
    connection.removeArchive(0);
    EXPECT_EQ(deaths, 2);
}

TEST(AccessModeConnections, CompareModesAndQueries)
{
    // Mode and extent are parameters so that each comparison can vary one of them. Every call
    // makes new objects, so equality has to look at the contents of mode and query.
    auto make = [](int mode, std::uint32_t extent) {
        auto* q = new ZdiQuery;
        q->addExtent(extent);
        return std::make_unique<ZdpAccessModeConnection>(true, false, new ZdaAccessMode(true, false, mode), q);
    };
    EXPECT_TRUE(make(1, 1)->equal(*make(1, 1)));
    EXPECT_FALSE(make(1, 1)->equal(*make(0, 1)));
    EXPECT_FALSE(make(1, 1)->equal(*make(1, 2)));
    auto bare = std::make_unique<ZdpAccessModeConnection>(true, false, nullptr, nullptr);
    // A missing mode and query differ from present ones, while two connections that lack both are
    // equal.
    EXPECT_FALSE(make(1, 1)->equal(*bare));
    EXPECT_TRUE(bare->equal(ZdpAccessModeConnection(true, false, nullptr, nullptr)));
}

// One archive in the archive set and in a connection: freed once, whichever goes last.
TEST(AccessModeConnections, ShareArchivesWithTheArchiveSet)
{
    for (bool setFirst : {true, false}) {
        int deaths = 0;
        auto set = std::make_unique<ZdaArchiveSet>();
        auto connection = std::make_unique<ZdpAccessModeConnection>();
        auto* archive = new Watched<ZdaPrivateArchive>(&deaths);
        set->addArchive(archive);
        connection->addArchive(archive);
        // The archive has two holds, so the first owner to go leaves 1 and the counter at 0. The
        // second brings it to 0 holds and one death.
        if (setFirst)
            set.reset();
        else
            connection.reset();
        EXPECT_EQ(deaths, 0);
        set.reset();
        connection.reset();
        EXPECT_EQ(deaths, 1);
    }
}

TEST(TaskAreasOfInterest, OwnTheirConnectionsSoftly)
{
    ZdpTaskAreaOfInterest area;
    area.addArchive(new ZdpAccessModeConnection);
    area.addArchive(new ZdpAccessModeConnection);
    // Removal marks the connection and keeps it in the list: one of two is visible now, none after
    // the clear, and the total stays 2.
    area.removeArchive(0, false);
    EXPECT_EQ(area.numArchives(false), 1);
    area.clearArchives();
    EXPECT_EQ(area.numArchives(true), 2);
    // With every entry marked, asking for a visible one gives null and does not throw. Removing
    // index 2 from two entries does throw.
    EXPECT_EQ(area.getArchive(0, false), nullptr);
    EXPECT_THROW(area.removeArchive(2, true), std::out_of_range);
}

} // namespace
