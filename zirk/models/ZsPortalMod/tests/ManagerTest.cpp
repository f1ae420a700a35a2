// The four portal managers.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "RecordingVisitor.h"
#include "Watched.h"
#include "ZspManagers.h"

namespace {

// The managers are single instances for the whole process, so what one test leaves in them would
// be seen by the next. OneInstanceForAllThreads relies on this by expecting all four sets to be
// null.
class PortalManagers : public testing::Test {
protected:
    void TearDown() override
    {
        ZspUserManager::instance()->setUserSet(nullptr);
        // The logged-on list does not hold its users, so an entry left behind could point to a
        // user that went away with the finished test.
        ZspUserManager::instance()->clearLoggedOnUsers();
        ZspTaskManager::instance()->setTaskSet(nullptr);
        ZspOutlineMapManager::instance()->setOutlineMapSet(nullptr);
        ZspPortalArchiveManager::instance()->setArchiveSet(nullptr);
    }
};

TEST_F(PortalManagers, OneInstanceForAllThreads)
{
    // The vector gets its full size before any thread starts and each thread writes its own
    // element, so no lock is needed. The join below has to come before the elements are read.
    std::vector<ZspTaskManager*> seen(6, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = ZspTaskManager::instance(); });
    for (auto& t : threads)
        t.join();
    for (ZspTaskManager* m : seen)
        EXPECT_EQ(m, ZspTaskManager::instance());
    EXPECT_EQ(ZspTaskManager::instance()->getTaskSet(), nullptr);
    EXPECT_EQ(ZspUserManager::instance()->getUserSet(), nullptr);
    EXPECT_EQ(ZspOutlineMapManager::instance()->getOutlineMapSet(), nullptr);
    EXPECT_EQ(ZspPortalArchiveManager::instance()->getArchiveSet(), nullptr);
}

TEST_F(PortalManagers, SettingASetFreesTheOneBefore)
{
    int deaths = 0;
    ZspUserManager* manager = ZspUserManager::instance();
    auto* first = new Watched<ZdpUserSet>(&deaths);
    first->addUser(new Watched<ZdpSingleUser>(&deaths));
    manager->setUserSet(first);
    // Setting the same set again must not release it, or the manager would be left with a freed
    // pointer.
    manager->setUserSet(first);
    EXPECT_EQ(deaths, 0);
    // Replacing the set frees the old one, and with it the user, whose count falls from 1 to 0.
    // The new set is freed by TearDown.
    manager->setUserSet(new ZdpUserSet);
    EXPECT_EQ(deaths, 2) << "the set and the user only it held";
}

TEST_F(PortalManagers, LoggedOnUsersAreNeitherCountedNorFreed)
{
    ZspUserManager* manager = ZspUserManager::instance();
    // The users live on the stack, so a manager that counted and released them would delete memory
    // that is not on the heap.
    ZdpSingleUser kari(true, false, "kari", 1, "", "", "", "");
    ZdpSingleUser ola(true, false, "ola", 2, "", "", "", "");
    // A null user is ignored: the call returns 0 and the list stays empty.
    EXPECT_EQ(manager->addLoggedOnUser(nullptr), 0);
    EXPECT_EQ(manager->numLoggedOnUsers(true), 0);
    manager->addLoggedOnUser(&kari);
    manager->addLoggedOnUser(&ola);
    EXPECT_EQ(kari.getRef(), 0);
    // The mark on the user decides whether the list shows it: with kari marked, index 0 without
    // deleted entries is ola, while both entries remain.
    kari.setDeleted(true);
    EXPECT_EQ(manager->numLoggedOnUsers(false), 1);
    EXPECT_EQ(manager->getLoggedOnUser(0, false), &ola);
    EXPECT_THROW(manager->removeLoggedOnUser(2), std::out_of_range);
    // Here the index counts marked users too, so 0 removes kari and moves ola from 1 to 0. With
    // two entries, index 2 above was already out of range.
    manager->removeLoggedOnUser(0);
    EXPECT_EQ(manager->getLoggedOnUser(0, true), &ola);
    manager->clearLoggedOnUsers();
    EXPECT_EQ(manager->numLoggedOnUsers(true), 0);
    EXPECT_EQ(ola.getName(), "ola");
}

TEST_F(PortalManagers, AcceptVisitsTheManagerOnly)
{
    // The manager gets a set so that a visit passed on to it would appear as an extra entry in the
    // calls.
    ZspOutlineMapManager::instance()->setOutlineMapSet(new ZdpOutlineMapSet);
    RecordingVisitor visitor;
    ZspOutlineMapManager::instance()->accept(&visitor);
    ZspUserManager::instance()->accept(&visitor);
    ZspTaskManager::instance()->accept(&visitor);
    ZspPortalArchiveManager::instance()->accept(&visitor);
    EXPECT_EQ(visitor.calls,
              (std::vector<std::string>{"visit_ZspOutlineMapManager", "visit_ZspUserManager",
                                        "visit_ZspTaskManager", "visit_ZspPortalArchiveManager"}));
}

// What runs when the library unloads, with users and archives that the sets share with
// tasks: everything is freed once, in the order the destroyers run.
TEST_F(PortalManagers, TearDownFreesSharedObjectsOnce)
{
    int deaths = 0;
    auto* user = new Watched<ZdpSingleUser>(&deaths);
    auto* archive = new Watched<ZdaPrivateArchive>(&deaths);
    auto* users = new ZdpUserSet;
    users->addUser(user);
    auto* archives = new ZdaArchiveSet;
    archives->addArchive(archive);
    auto* task = new ZdpSingleTask;
    task->addUser(user);
    auto* area = new ZdpTaskAreaOfInterest;
    auto* connection = new ZdpAccessModeConnection;
    connection->addArchive(archive);
    area->addArchive(connection);
    task->setDefaultAreaOfInterest(area);
    auto* tasks = new ZdpTaskSet;
    tasks->addTask(task);
    ZspUserManager::instance()->setUserSet(users);
    ZspUserManager::instance()->addLoggedOnUser(user);
    ZspPortalArchiveManager::instance()->setArchiveSet(archives);
    ZspTaskManager::instance()->setTaskSet(tasks);
    {
        // Locals are destroyed in reverse order, so the user manager goes first and the map
        // manager last. The user falls from 2 holds to 1 with the user set and is freed with the
        // task; the archive falls from 2 to 1 with the connection and is freed with the archive
        // set. That makes two deaths.
        ZspOutlineMapManagerDestroyer maps;
        ZspPortalArchiveManagerDestroyer archiveManager;
        ZspTaskManagerDestroyer taskManager;
        ZspUserManagerDestroyer userManager;
    }
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(ZspUserManager::instance()->numLoggedOnUsers(true), 0);
}

} // namespace
