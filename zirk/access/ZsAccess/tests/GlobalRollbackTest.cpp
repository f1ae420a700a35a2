// Every way out of a later update call that leaves edits of an earlier call
// uncommitted rolls them back on the server: the server is ended before the
// access object, so what it holds at its end is what the call left.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "GlobalTestSupport.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"

namespace {

// Answers Abort to UpdateFailed, or throws at UpdateStarted.
class RollbackProgress final : public accesstest::RecordingProgress {
public:
    // Each way is tied to one kind of report; reports of the other kinds get Continue, so the
    // update runs normally up to the point under test.
    enum class Way { AbortAtFailed, ThrowAtStarted };
    explicit RollbackProgress(Way way) : way_(way) {}
    ZaKindOfProgressAction SetRequestProgressState(std::string, ZaKindOfProgress kind) override
    {
        // The exception leaves through the library's own call into the callback. The test expects
        // the update to return an error result, not to let the exception out.
        if (way_ == Way::ThrowAtStarted && kind == ZaKindOfProgress::UpdateStarted)
            throw std::runtime_error("the caller's callback failed");
        if (way_ == Way::AbortAtFailed && kind == ZaKindOfProgress::UpdateFailed)
            return ZaKindOfProgressAction::Abort;
        return ZaKindOfProgressAction::Continue;
    }

private:
    Way way_;
};

TEST(GlobalRollback, ALaterCallThatStopsRollsBackTheEarlierCallsEdits)
{
    enum class Second { AbortAtUpdateFailed, ArchiveWithoutLink, RefusedLogOn, CallbackThrows };
    // One row is one reason for the second call to stop. The script is appended to the common
    // server script, so an empty one leaves the server willing to accept everything.
    struct Case {
        const char* name;
        Second second;
        std::string script;   // more lines for the server
        std::string result;   // of the second call
    };
    // "refuse b 1" makes the server refuse the first action sequence that b gets. The other rows
    // need no script, because the stop comes from the task's archive entry or from the callback.
    const Case cases[] = {
        {"abort at UpdateFailed", Second::AbortAtUpdateFailed, "refuse b 1\n", accesstest::messageOf(53)},
        {"archive without a link", Second::ArchiveWithoutLink, "", accesstest::messageOf(47)},
        {"refused log-on", Second::RefusedLogOn, "", "Wrong user name or password"},
        {"callback throws", Second::CallbackThrows, "", accesstest::messageOf(54)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accesstest::ModelServer peer(std::string(accesstest::kGlobalServers) + c.script);
        // Archive b is reached with a wrong code, or is no available archive.
        accesstest::GlobalArchive b{"b", "uuid-b"};
        // The server knows user ola by the code that GlobalArchive carries as its default, so any
        // other code makes the log-on to b fail.
        if (c.second == Second::RefusedLogOn)
            b.code = "feil";
        if (c.second == Second::ArchiveWithoutLink)
            b.available = false;
        auto task = accesstest::globalTask({{"a", "uuid-a"}, b}, peer.port());
        auto access = accesstest::newAccess();
        accesstest::GlobalEdits first;
        first.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
        // The first of the three flags is false, so the call ends without a commit and
        // Create(ids=11) stays pending on a. That is the edit the second call has to undo.
        ASSERT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), first.transaction.get(), nullptr, "",
                                                                    "ola", false, false, true)),
                  "null");

        accesstest::GlobalEdits second;
        second.add(accesstest::serverName("b", "ARCHIVE", "uuid-b", peer.port()), 21, {});
        // Stays null for the two rows that fail at b's archive entry; these run without a
        // callback.
        std::unique_ptr<RollbackProgress> progress;
        if (c.second == Second::AbortAtUpdateFailed)
            progress = std::make_unique<RollbackProgress>(RollbackProgress::Way::AbortAtFailed);
        if (c.second == Second::CallbackThrows)
            progress = std::make_unique<RollbackProgress>(RollbackProgress::Way::ThrowAtStarted);
        // This call asks for a commit. Had it gone through, the edit of a would have been
        // committed, so the empty states below also show that no commit slipped out before the
        // stop.
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), second.transaction.get(),
                                                                    progress.get(), "", "ola", true, false, true)),
                  c.result);
        const std::vector<std::string> records = peer.finish();
        EXPECT_EQ(accesstest::recordsOf(records, "state"), accesstest::globalEmptyStates());
        const std::vector<std::string> actions = accesstest::recordsOf(records, "actions");
        // A fatal check, because front() on an empty vector is undefined.
        ASSERT_FALSE(actions.empty());
        // Shows that the first edit did reach a. Without this, empty states could also mean that
        // nothing had ever been sent.
        EXPECT_EQ(actions.front(), "actions a accepted Create(ids=11)");
        // The rollback must be an action that a accepted, not just a side effect of the connection
        // closing. Its place in the list is left open, since b may have records of its own.
        EXPECT_NE(std::find(actions.begin(), actions.end(), "actions a accepted ExecuteAction(Rollback)"),
                  actions.end())
            << accesstest::joined(records);
    }
}

// logOff rolls back what is pending, logged on to a portal or not.
TEST(GlobalRollback, LogOffRollsBackWhatIsPending)
{
    for (bool portal : {true, false}) {
        SCOPED_TRACE(portal);
        accesstest::ModelServer peer(std::string(accesstest::kGlobalServers) + "server portal PORTAL uuid-p\n");
        auto access = accesstest::newAccess();
        if (portal) {
            accesstest::globalLogOnToPortal(*access, peer.port());
            // A failed ASSERT in the helper returns only from the helper, so the test has to look
            // for it and stop itself.
            if (HasFatalFailure())
                return;
        }
        auto task = accesstest::globalTask({{"a", "uuid-a"}}, peer.port());
        accesstest::GlobalEdits edits;
        edits.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
        ASSERT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                    "ola", false, false, true)),
                  "null");
        // Without a portal logOff reports message 33, yet the rollback is expected all the same:
        // the result tells about the portal, not about the pending edits.
        EXPECT_EQ(accesstest::textOf(access->logOff()), portal ? "null" : accesstest::messageOf(33));
        // The access object is still alive when the server ends here, so the rollback seen is the
        // work of logOff and not of the release.
        EXPECT_EQ(accesstest::globalStates(peer), accesstest::globalEmptyStates());
    }
}

// The client's checks stop an update before anything is sent: here the
// validation run (the data carry no type registry) and, for data outside the
// task's area, the area check too. The refused transaction keeps the findings
// in a set of its own.
TEST(GlobalRollback, DataRefusedByTheClientsChecksIsNotSent)
{
    const std::string outsideLine = "outside of area_of_interest !";
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        // The archive's extent reaches to 10000, so the point at 5000,5000 lies inside the archive
        // and breaks only the task's area, which ends at 1000.
        accesstest::ModelServer peer(std::string(accesstest::kGlobalServers) +
                                     "facts a extent=0,0,10000,10000@25832 resolution=0.05 heights=-10,2000\n");
        auto task = accesstest::globalTask({{"a", "uuid-a"}}, peer.port(), accesstest::globalTaskQuery(0, 0, 1000, 1000));
        auto access = accesstest::newAccess();
        accesstest::LockedProgress progress;
        accesstest::GlobalEdits edits;
        // Must be set before add, which reads the position when it builds the feature.
        edits.x = edits.y = outside ? 5000 : 50;
        const std::string a = accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port());
        edits.add(a, -11, {});
        // The last flag is false here, unlike in the other tests of this file, and the client's
        // checks then run and refuse the data.
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), &progress,
                                                                    "", "ola", true, false, false)),
                  accesstest::messageOf(51));
        std::string lines;
        // With no conflict set the text stays empty, and the searches below fail with a readable
        // message instead of a crash.
        if (const ZdiConflictSet* found = edits.transaction->getSingleTransaction(0)->getConflictSet())
            for (const ZdiConflict* conflict : found->conflicts())
                lines += conflict->getDescription() + "\n";
        EXPECT_NE(lines.find("Error 414"), std::string::npos) << lines;
        EXPECT_NE(lines.find("ZsValidation rejected incoming data!"), std::string::npos) << lines;
        // The area finding has to appear exactly when the point is outside: 5000,5000 gives it,
        // 50,50 must not.
        EXPECT_EQ(lines.find(outsideLine) != std::string::npos, outside) << lines;
        EXPECT_EQ(std::count(progress.states.begin(), progress.states.end(), "9 " + a), 1);
        // Released before the server ends, so that anything the release might send would also show
        // up among the actions.
        access.reset();
        const std::vector<std::string> actions = accesstest::recordsOf(peer.finish(), "actions");
        EXPECT_TRUE(actions.empty()) << accesstest::joined(actions);
    }
}

}  // namespace
