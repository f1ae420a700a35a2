// The global query and update from end to end against the loopback model
// server, as the map editor uses them: log on to the portal, fetch a task
// whose area holds three archives on two servers, fetch their data in
// portions with lock keys (one thread per server), write edits back in two
// calls (commit on the second), undo with an unlock-only commit, and a run
// that one server refuses. The servers' final state is the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "GlobalTestSupport.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdaArchive.h"

namespace {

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
    accesstest::globalLogOnToPortal(*access, ns);
    if (HasFatalFailure())
        return;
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
    accesstest::LockedProgress fetch;
    ZdiComplexTransaction* got = nullptr;
    auto request = accesstest::geodataRequest();
    ASSERT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &fetch)), "null");
    accesstest::ComplexPtr answers(got);
    EXPECT_EQ(fetch.transactions.size(), 5u);
    const std::vector<std::int64_t> keysA = accesstest::portionKeys(fetch.transactions, a);
    const std::vector<std::int64_t> keysB = accesstest::portionKeys(fetch.transactions, b);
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
