// The archive manager and the access-mode manager.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "RecordingVisitor.h"
#include "Watched.h"
#include "ZsaManagers.h"

namespace {

// Checks that the two managers are single instances, own what they are given and release it when
// it is replaced. Their state lives as long as the process, so the fixture empties both after each
// test. Deletions are counted by Watched objects through a local counter, so a test must get rid
// of these before it returns.
class ArchiveManagers : public testing::Test {
protected:
    // Setting null frees what is held. The first test expects both managers to be empty and would
    // fail after another test without this.
    void TearDown() override
    {
        ZsaArchiveManager::instance()->setPrivateArchive(nullptr);
        ZsaAccessModeManager::instance()->setAccessModeSet(nullptr);
    }
};

TEST_F(ArchiveManagers, OneInstanceForAllThreads)
{
    // Each thread writes only its own slot in vectors sized beforehand, so no lock is needed. The
    // index is captured by value because the loop goes on changing it.
    std::vector<ZsaArchiveManager*> archives(6, nullptr);
    std::vector<ZsaAccessModeManager*> modes(6, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < archives.size(); ++i)
        threads.emplace_back([&, i] {
            archives[i] = ZsaArchiveManager::instance();
            modes[i] = ZsaAccessModeManager::instance();
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < archives.size(); ++i) {
        EXPECT_EQ(archives[i], ZsaArchiveManager::instance());
        EXPECT_EQ(modes[i], ZsaAccessModeManager::instance());
    }
    EXPECT_EQ(ZsaArchiveManager::instance()->getPrivateArchive(), nullptr);
    EXPECT_EQ(ZsaAccessModeManager::instance()->getAccessModeSet(), nullptr);
}

TEST_F(ArchiveManagers, ThePrivateArchiveIsOwned)
{
    int deaths = 0;
    ZsaArchiveManager* manager = ZsaArchiveManager::instance();
    auto* first = new ZdaPrivateArchive;
    first->addPortal(new Watched<ZdaPortal>(&deaths));
    manager->setPrivateArchive(first);
    // Setting the same pointer again must do nothing. Deleting the old value first would free the
    // archive that is being stored.
    manager->setPrivateArchive(first);
    EXPECT_EQ(deaths, 0);
    manager->setPrivateArchive(new ZdaPrivateArchive);
    EXPECT_EQ(deaths, 1) << "the archive before goes with its portals";
}

TEST_F(ArchiveManagers, ReplacingTheSetReleasesItsModesOnce)
{
    int deaths = 0;
    auto* onlyInSet = new Watched<ZdaAccessMode>(&deaths);
    auto* alsoElsewhere = new Watched<ZdaAccessMode>(&deaths);
    // This mode goes from one reference to two when the set takes it, and back to one when the set
    // goes. The other mode has the set as its only holder and dies with it.
    alsoElsewhere->addRef();
    auto* set = new ZdaAccessModeSet;
    set->addAccessMode(onlyInSet);
    set->addAccessMode(alsoElsewhere);
    ZsaAccessModeManager::instance()->setAccessModeSet(set);
    ZsaAccessModeManager::instance()->setAccessModeSet(nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(alsoElsewhere->getRef(), 1);
    alsoElsewhere->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(ArchiveManagers, AcceptVisitsTheManagerOnly)
{
    // The manager holds a set, yet no visit for the set is expected: accept does not descend into
    // what is held.
    ZsaAccessModeManager::instance()->setAccessModeSet(new ZdaAccessModeSet);
    RecordingVisitor visitor;
    ZsaAccessModeManager::instance()->accept(&visitor);
    ZsaArchiveManager::instance()->accept(&visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visit_ZsaAccessModeManager",
                                                       "visit_ZsaArchiveManager"}));
}

TEST_F(ArchiveManagers, TearDownFreesWhatTheyHold)
{
    int deaths = 0;
    ZsaArchiveManager::instance()->setPrivateArchive(new Watched<ZdaPrivateArchive>(&deaths));
    auto* set = new ZdaAccessModeSet;
    set->addAccessMode(new Watched<ZdaAccessMode>(&deaths));
    ZsaAccessModeManager::instance()->setAccessModeSet(set);
    {
        // What runs when the library unloads.
        ZsaArchiveManagerDestroyer archives;
        // Both destructors run at the closing brace, this one first. One archive and one mode die,
        // hence two deaths, and the archive manager can still be asked afterwards.
        ZsaAccessModeManagerDestroyer modes;
    }
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(ZsaArchiveManager::instance()->getPrivateArchive(), nullptr);
}

} // namespace
