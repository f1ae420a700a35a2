// The client manager: one per process, owning the two server lists.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "RecordingVisitor.h"
#include "ZscClientManager.h"

namespace {

// A server list that reports its deletion.
class WatchedSet : public ZdcNameObjectSet {
public:
    explicit WatchedSet(int* deaths) : deaths_(deaths) {}

    ~WatchedSet() override { ++*deaths_; }

private:
    int* deaths_;
};

class ClientManager : public testing::Test {
protected:
    // The manager outlives each test. Clearing both lists keeps a set from one test from breaking
    // the null checks in OneInstanceForAllThreads.
    void TearDown() override
    {
        ZscClientManager::instance()->setCommonServerSet(nullptr);
        ZscClientManager::instance()->setPersonalServerSet(nullptr);
    }
};

TEST_F(ClientManager, OneInstanceForAllThreads)
{
    // Fetched before any thread starts, so all eight threads must be handed this same pointer.
    ZscClientManager* first = ZscClientManager::instance();
    // Sized up front: each thread writes only its own element, so the vector needs no lock, and
    // the joins come before the reads.
    std::vector<ZscClientManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = ZscClientManager::instance(); });
    for (auto& t : threads)
        t.join();
    for (ZscClientManager* m : seen)
        EXPECT_EQ(m, first);
    EXPECT_EQ(first->getCommonServerSet(), nullptr);
    EXPECT_EQ(first->getPersonalServerSet(), nullptr);
}

TEST_F(ClientManager, SettingASetDeletesTheOneBefore)
{
    int deaths = 0;
    ZscClientManager* manager = ZscClientManager::instance();
    auto* first = new WatchedSet(&deaths);
    manager->setCommonServerSet(first);
    // Installing the held set again must not delete it, or the manager would keep a dangling
    // pointer.
    manager->setCommonServerSet(first);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(manager->getCommonServerSet(), first);
    manager->setCommonServerSet(new WatchedSet(&deaths));
    EXPECT_EQ(deaths, 1);
    manager->setPersonalServerSet(new WatchedSet(&deaths));
    // Null empties the slot and deletes its set, taking the count from 1 to 2. The common set is a
    // separate slot and stays.
    manager->setPersonalServerSet(nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(manager->getPersonalServerSet(), nullptr);
}

TEST_F(ClientManager, AcceptVisitsTheManagerOnly)
{
    // With a set installed, a manager that passed the visitor on would also record
    // visit_ZdcNameObjectSet.
    ZscClientManager::instance()->setCommonServerSet(new ZdcNameObjectSet);
    RecordingVisitor visitor;
    ZscClientManager::instance()->accept(&visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_ZscClientManager"});
}

// The local destroyer does its work at its closing brace, deleting the manager and clearing the
// static pointer, so the last instance() call has to create a new manager.
TEST_F(ClientManager, TearDownDeletesBothSets)
{
    int deaths = 0;
    ZscClientManager::instance()->setCommonServerSet(new WatchedSet(&deaths));
    ZscClientManager::instance()->setPersonalServerSet(new WatchedSet(&deaths));
    {
        // What runs when the library unloads.
        ZscClientManagerDestroyer destroyer;
    }
    EXPECT_EQ(deaths, 2);
    // A late caller gets a fresh, empty manager.
    EXPECT_EQ(ZscClientManager::instance()->getCommonServerSet(), nullptr);
}

} // namespace
