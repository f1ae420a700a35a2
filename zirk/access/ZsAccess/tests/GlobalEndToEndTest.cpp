// The global query and update from end to end against the loopback model
// server, as the map editor uses them: log on to the portal, fetch a task
// whose area holds three archives on two servers, fetch their data in
// portions with lock keys (one thread per server), write edits back in two
// calls (commit on the second), undo with an unlock-only commit, and a run
// that one server refuses. The servers' final state is the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "GlobalTestSupport.h"
#include "ZdcNameObject.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdaArchive.h"

namespace {

// Keeps every portion, from any thread, with its lock keys by archive.
class EndToEndFetch : public ClientProgressInfo {
public:
    ~EndToEndFetch() = default;
    bool SetTransactionFinished(ZdiSingleTransaction* transaction) override
    {
        const std::lock_guard lock(mutex_);
        transactions.emplace_back(transaction);
        return false;
    }
    // The "UnLockKey" values of the portions of one archive, in order, once each.
    std::vector<std::int64_t> keysOf(const std::string& archiveName) const
    {
        std::vector<std::int64_t> keys;
        for (const auto& transaction : transactions) {
            auto* result = dynamic_cast<const ZdiGeodataResult*>(transaction->getResult());
            if (transaction->getArchiveName() != archiveName || result == nullptr || !result->getGeodataSet())
                continue;
            const ZdiGeodataSet* set = result->getGeodataSet();
            for (int i = 0; i < set->numMetaObjects(); ++i) {
                const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
                for (int j = 0; j < meta->numAttributes(); ++j) {
                    auto* key =
                        dynamic_cast<const ZdiIntegerAttribute*>(meta->getAttribute(static_cast<std::uint32_t>(j)));
                    if (key != nullptr && key->getName() == "UnLockKey" &&
                        std::find(keys.begin(), keys.end(), key->getValue()) == keys.end())
                        keys.push_back(key->getValue());
                }
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    std::vector<zsaccess::TransactionPtr> transactions;

private:
    std::mutex mutex_;
};

struct EndToEndComplexFree {
    void operator()(ZdiComplexTransaction* complex) const
    {
        for (int i = 0; i < complex->numSingleTransactions(); ++i)
            zsaccess::TransactionDeleter()(complex->getSingleTransaction(static_cast<std::uint32_t>(i)));
        complex->clearSingleTransactions();
        delete complex;
    }
};

TEST(GlobalEndToEnd, TaskOfThreeArchivesOnTwoServersFetchedEditedInTwoCallsUndoneAndRefused)
{
    accesstest::setDiagnostics("UseThreads", "TRUE");
    accesstest::ModelServer peer("user ola hemmelig\n"
                                 "server portal PORTAL uuid-p\n"
                                 "server a ARCHIVE uuid-a\n"
                                 "server b ARCHIVE uuid-b\n"
                                 "stateful a\n"
                                 "stateful b\n"
                                 "tasks portal 3:Vei[hemmelig/{archive:a}+{archive:a}+{archive:b}]\n"
                                 "answer a 8822 portions 2 set 1{i} key={i}00; kind 8822; file result geodata\n"
                                 "answer a 8822 portions 1 set 31 key=300; kind 8822; file result geodata\n"
                                 "answer b 8822 portions 2 set 2{i} key={i}000; kind 8822; file result geodata\n"
                                 // b's sequences: edits, commit, undo's edits, undo's commit, the refused run.
                                 "refuse b 5\n");
    const int ns = peer.port();
    const std::string a = accesstest::serverName("a", "ARCHIVE", "uuid-a", ns);
    const std::string b = accesstest::serverName("b", "ARCHIVE", "uuid-b", ns);
    auto access = accesstest::newAccess();

    // Log on to the portal its name service lists, and fetch the task.
    accesstest::TempFolder folder;
    accesstest::writeServerList(folder.path / "ZsServerList.xml",
                                {{"Firma~Avd~navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(ns), "127.0.0.1", ns}});
    ASSERT_EQ(accesstest::textOf(access->readPortalsFromNameservers((folder.path / "ZsServerList.xml").string(), true)),
              "null");
    ZdcNameObject* listed = nullptr;
    access->getPortal(0, &listed);
    std::unique_ptr<ZdcNameObject> portal(listed);
    ASSERT_NE(portal, nullptr);
    ASSERT_EQ(accesstest::textOf(access->logOnToPortal(portal.get(), "nor", "ola", "hemmelig")), "null");
    ZdpTaskSet* tasks = nullptr;
    ASSERT_EQ(accesstest::textOf(access->taskSetQuery(&tasks)), "null");
    std::unique_ptr<ZdpTaskSet> ownTasks(tasks);
    ASSERT_EQ(tasks->numTasks(false), 1);
    ZdpSingleTask* fetched = nullptr;
    ASSERT_EQ(accesstest::textOf(access->taskQuery(tasks->getTask(0, false), &fetched)), "null");
    std::unique_ptr<ZdpSingleTask> task(fetched);
    ASSERT_NE(task, nullptr);
    const ZdpAccessModeConnection* connection = task->getDefaultAreaOfInterest()->getArchive(0, false);
    std::vector<std::string> names;
    for (int i = 0; i < connection->numArchives(false); ++i)
        names.push_back(connection->getArchive(static_cast<std::uint32_t>(i), false)->getName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{a, a, b}));

    // Fetch in portions: every portion of the three archives, with its keys.
    EndToEndFetch fetch;
    ZdiComplexTransaction* got = nullptr;
    auto request = accesstest::geodataRequest();
    ASSERT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &fetch)), "null");
    std::unique_ptr<ZdiComplexTransaction, EndToEndComplexFree> answers(got);
    EXPECT_EQ(fetch.transactions.size(), 5u);
    const std::vector<std::int64_t> keysA = fetch.keysOf(a), keysB = fetch.keysOf(b);
    EXPECT_EQ(keysA, (std::vector<std::int64_t>{100, 200, 300}));
    EXPECT_EQ(keysB, (std::vector<std::int64_t>{1000, 2000}));

    // Edits in two calls: a's with its keys, then b's (without) and commit.
    accesstest::GlobalEdits first;
    first.add(a, 41, keysA);
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), first.transaction.get(), nullptr, "",
                                                                "ola", false, false, true)),
              "null");
    accesstest::GlobalEdits second;
    second.add(b, 42, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), second.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              "null");
    // Undo of b's extract: no edit, only its keys, and commit.
    accesstest::GlobalEdits undo;
    undo.add(b, 22, keysB, false);
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), undo.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              "null");
    // A run that b refuses leaves nothing pending on either server.
    accesstest::GlobalEdits refused;
    refused.add(a, 51, {});
    refused.add(b, 52, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), refused.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              accesstest::messageOf(54));
    EXPECT_EQ(accesstest::textOf(access->logOff()), "null");

    const std::vector<std::string> records = peer.finish();
    EXPECT_EQ(accesstest::recordsOf(records, "state"),
              (std::vector<std::string>{"state archive=a committed=Create(ids=41) pending= locks=",
                                        "state archive=b committed=Create(ids=42) pending= locks="}))
        << accesstest::joined(records);
    EXPECT_EQ(accesstest::recordsOf(records, "actions"),
              (std::vector<std::string>{
                  "actions a accepted Create(ids=41)",
                  "actions b accepted Create(ids=42)",
                  "actions a accepted Unlock(key=100),Unlock(key=200),Unlock(key=300),ExecuteAction(Commit)",
                  "actions b accepted ExecuteAction(Commit)",
                  "actions b accepted ",
                  "actions b accepted Unlock(key=1000),Unlock(key=2000),ExecuteAction(Commit)",
                  "actions a accepted Create(ids=51)",
                  "actions b refused Create(ids=52)",
                  "actions a accepted ExecuteAction(Rollback)",
                  "actions b accepted ExecuteAction(Rollback)",
              }))
        << accesstest::joined(records);
    accesstest::setDiagnostics("UseThreads", "FALSE");
}

}  // namespace
