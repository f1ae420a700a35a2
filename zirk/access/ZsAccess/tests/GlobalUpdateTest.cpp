// The global geodata query and update against the loopback model server's
// stateful archives: what the server holds at the end (committed edits,
// pending edits, locks) is the check.
#include <gtest/gtest.h>

#include <memory>

#include "AccessTestSupport.h"
#include "GlobalTestSupport.h"
#include "CZsAccess.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdiAction.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "CZsAccessImpl.h"
#include "ZdiPosition.h"
#include "ZdiPoint.h"
#include "ZdiQuery.h"
#include "ZdiShape.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"

namespace {

using accesstest::globalEmptyStates;
using accesstest::GlobalEdits;
using accesstest::globalQuerySent;
using accesstest::globalStates;
using accesstest::globalTask;
using accesstest::globalTaskQuery;
using accesstest::kGlobalServers;

// Fetches data in two portions, each with a lock key, then returns them in two updates of which
// only the second commits. The commit has to cover the edits and the keys of both calls.
TEST(GlobalUpdate, TwoCallsThenCommitUnlockEveryKeyOfBothPortions)
{
    // The placeholder stands for the portion's number: portion 1 carries set 11 with key 100,
    // portion 2 set 21 with key 200. These are the keys that the two updates hand back.
    accesstest::ModelServer peer(std::string(kGlobalServers) +
                                 "answer a 8822 portions 2 set {i}1 key={i}00; kind 8822; file result geodata\n");
    auto task = globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    const std::string a = accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port());
    // The query takes no user name, unlike the update, so the user is set on the access object
    // beforehand, with no portal.
    access->setPortalServer(nullptr, "ola", "");

    accesstest::RecordingProgress fetched;
    ZdiComplexTransaction* got = nullptr;
    auto request = accesstest::geodataRequest();
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &fetched)), "null");
    std::unique_ptr<ZdiComplexTransaction> gotOwned(got);
    // The two portions were handed to the callback one by one, and the callback object keeps them.
    EXPECT_EQ(fetched.transactions.size(), 2u);

    GlobalEdits first;
    first.add(a, 11, {100});
    // No commit yet: Create(ids=11) is pending on a, and key 100 has to be remembered until a
    // later call commits.
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), first.transaction.get(), nullptr, "",
                                                                "ola", false, false, true)),
              "null");
    GlobalEdits second;
    // The -1 goes along with the real key 200 to show that such a value does not disturb the
    // unlocking.
    second.add(a, 12, {200, -1});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), second.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              "null");
    access.reset();
    // The second call named only feature 12 and key 200, yet both creates are committed in the
    // order sent and no lock is left, so key 100 from the first call was released too.
    EXPECT_EQ(globalStates(peer), (std::vector<std::string>{"state archive=a committed=Create(ids=11);Create(ids=12) pending= locks=", "state archive=b committed= pending= locks=", "state archive=c committed= pending= locks="}));
}

// Covers edits from two calls: feature 30 is pending on c from an earlier call when b refuses its
// part of the next one. The rollback must reach c's older edit as well as the new edits.
TEST(GlobalUpdate, RefusalOfTheSecondArchiveRollsEveryArchiveBack)
{
    // The number counts the sequences of b alone, so the earlier call to c does not use it up.
    accesstest::ModelServer peer(std::string(kGlobalServers) + "refuse b 1\n");
    auto task = globalTask({{"a", "uuid-a"}, {"b", "uuid-b"}, {"c", "uuid-c"}}, peer.port());
    auto access = accesstest::newAccess();
    GlobalEdits pendingCall;
    pendingCall.add(accesstest::serverName("c", "ARCHIVE", "uuid-c", peer.port()), 30, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), pendingCall.transaction.get(), nullptr,
                                                                "", "ola", false, false, true)),
              "null");
    GlobalEdits edits;
    edits.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
    edits.add(accesstest::serverName("b", "ARCHIVE", "uuid-b", peer.port()), 21, {});
    edits.add(accesstest::serverName("c", "ARCHIVE", "uuid-c", peer.port()), 31, {});
    // The overall result gives only the general message 54. The reason given by the archive has to
    // be looked up in that archive's transaction.
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              accesstest::messageOf(54));
    // The refusing archive's own answer is in its transaction.
    const ZdiConflictSet* refused = edits.transaction->getSingleTransaction(1)->getConflictSet();
    ASSERT_NE(refused, nullptr);
    bool found = false;
    for (const ZdiConflict* conflict : refused->conflicts())
        found = found || conflict->getLevel() == 20;
    EXPECT_TRUE(found);
    access.reset();
    // Feature 30 is gone from c along with the edits of this call, and a, which accepted its part
    // before b refused, holds nothing either.
    EXPECT_EQ(globalStates(peer), (std::vector<std::string>{"state archive=a committed= pending= locks=", "state archive=b committed= pending= locks=", "state archive=c committed= pending= locks="}));
}

// Archives are committed one after another, so a commit already accepted cannot be taken back when
// a later archive refuses. Only the archives not yet committed can still be rolled back.
TEST(GlobalUpdate, RefusedCommitOfTheSecondArchiveRollsBackTheRest)
{
    // Sequences: a 1 edits, b 1 edits, c 1 edits, a 2 commit, b 2 commit.
    accesstest::ModelServer peer(std::string(kGlobalServers) + "refuse b 2\n");
    auto task = globalTask({{"a", "uuid-a"}, {"b", "uuid-b"}, {"c", "uuid-c"}}, peer.port());
    auto access = accesstest::newAccess();
    GlobalEdits edits;
    edits.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
    edits.add(accesstest::serverName("b", "ARCHIVE", "uuid-b", peer.port()), 21, {});
    edits.add(accesstest::serverName("c", "ARCHIVE", "uuid-c", peer.port()), 31, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              accesstest::messageOf(54));
    access.reset();
    // The commit of a came before the refusal, so Create(ids=11) stays. The edit 21 of b and the
    // edit 31 of c, whose commit was never reached, are rolled back.
    EXPECT_EQ(globalStates(peer), (std::vector<std::string>{"state archive=a committed=Create(ids=11) pending= locks=", "state archive=b committed= pending= locks=", "state archive=c committed= pending= locks="}));
}

// The only call leaves its edit pending and no logOff follows, so the release of the access object
// is the last chance to roll back.
TEST(GlobalUpdate, ReleaseRollsBackWhatIsPending)
{
    accesstest::ModelServer peer(kGlobalServers);
    auto task = globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    GlobalEdits edits;
    edits.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                "ola", false, false, true)),
              "null");
    // Has to come before the server ends; otherwise the release would find no server to send its
    // rollback to.
    access.reset();
    // The states come in the order a, b, c, so the first is that of the archive edited.
    EXPECT_EQ(accesstest::recordsOf(globalStates(peer), "state").front(),
              "state archive=a committed= pending= locks=");
}

// Archive a stands twice in the task and so is asked twice. The answers must come back in the
// order of the task whether the archives are asked in turn or by threads.
TEST(GlobalQuery, TwoArchivesOfOneServerAreBothAnswered)
{
    for (const char* threads : {"FALSE", "TRUE"}) {
        SCOPED_TRACE(threads);
        // The setting is global and outlives the access object, which is why the end of the loop
        // sets it back to FALSE.
        accesstest::setDiagnostics("UseThreads", threads);
        // The two lines for a are used up in turn: its first query gets feature 1, its second
        // feature 2. Archive b answers with feature 3.
        accesstest::ModelServer peer("user ola hemmelig\n"
                                     "server a ARCHIVE uuid-a\n"
                                     "server b ARCHIVE uuid-b\n"
                                     "answer a 8822 kind 8822; file result geodata 1\n"
                                     "answer a 8822 kind 8822; file result geodata 2\n"
                                     "answer b 8822 kind 8822; file result geodata 3\n");
        auto task = globalTask({{"a", "uuid-a"}, {"a", "uuid-a"}, {"b", "uuid-b"}}, peer.port());
        auto access = accesstest::newAccess();
        access->setPortalServer(nullptr, "ola", "");
        ZdiComplexTransaction* got = nullptr;
        auto request = accesstest::geodataRequest();
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, nullptr)), "null");
        ASSERT_NE(got, nullptr);
        std::vector<std::string> ids;
        for (int i = 0; i < got->numSingleTransactions(); ++i) {
            // Takes ownership of the single transaction, which is freed at the end of this round
            // once its ids are read.
            zsaccess::TransactionPtr single(got->getSingleTransaction(static_cast<std::uint32_t>(i)));
            ids.push_back(accesstest::featureIds(*single));
        }
        // The list still points to transactions freed in the loop, so it is emptied before the
        // complex transaction is deleted.
        got->clearSingleTransactions();
        delete got;
        // Threads may finish in any order, but the result has to follow the task's list: a, a, b.
        EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
        accesstest::setDiagnostics("UseThreads", "FALSE");
    }
}

// The query sent covers only what the request's surface and the task's surface have in common.
// When they share nothing, the call ends with message 65 and the archive is not asked.
TEST(GlobalQuery, RequestIsLimitedToTheTaskArea)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;  // the task's rectangle; the request's is 100,200 to 300,400
        std::string expected;   // the result, then what was sent
    };
    // The request's rectangle lies wholly within the first row's, has no point in common with the
    // second's, and shares the part from 200,300 to 300,400 with the third's.
    const Case cases[] = {
        {"inside", 0, 0, 1000, 1000, "null"},
        {"outside", 500, 500, 600, 600, accesstest::messageOf(65)},
        {"overlap", 200, 300, 1000, 1000, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accesstest::ModelServer peer("user ola hemmelig\nserver a ARCHIVE uuid-a\n");
        // The plain pointer is kept so that the task's query can be examined after the call; it is
        // valid only as long as the task.
        ZdiQuery* taskQuery = globalTaskQuery(c.x1, c.y1, c.x2, c.y2);
        auto task = globalTask({{"a", "uuid-a"}}, peer.port(), taskQuery);
        auto access = accesstest::newAccess();
        access->setPortalServer(nullptr, "ola", "");
        ZdiComplexTransaction* got = nullptr;
        auto request = accesstest::geodataRequest();
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, nullptr)),
                  c.expected);
        // The pointer may still be null when the call was refused; unique_ptr does not run its
        // deleter on null.
        accesstest::ComplexPtr(got).reset();  // with its single transactions
        // The task's own surface is left as it was.
        ASSERT_EQ(taskQuery->numSpatials(), 1);
        auto* rectangle = dynamic_cast<ZdiRectangle*>(dynamic_cast<ZdiGeometrySurface*>(taskQuery->getSpatial(0))->getShape());
        ASSERT_NE(rectangle, nullptr);
        // The lower left corner would show a cut made on the task's own rectangle, which later
        // queries with the same task would then inherit.
        EXPECT_EQ(rectangle->getLowerLeft()->getX(), c.x1);
        // The caller's request is not changed either.
        EXPECT_EQ(request->getQuery()->numSpatials(), 1);
        access.reset();
        const std::string sent = globalQuerySent(peer.finish());
        // The common part is sent as a polygon, even though the task's surface is a rectangle.
        if (c.expected == "null")
            EXPECT_NE(sent.find("spatials=GeometrySurface(Polygon("), std::string::npos) << sent;
        else
            EXPECT_EQ(sent, "none");
        if (std::string(c.name) == "overlap") {
            // The lower left corner of the common part is the larger of the two on each axis: x
            // from 100 and 200 gives 200, y from 200 and 300 gives 300. The request's own corner,
            // 100 200, must not be sent any more.
            EXPECT_NE(sent.find("200 300"), std::string::npos) << sent;
            EXPECT_EQ(sent.find("100 200"), std::string::npos) << sent;
        }
    }
}

// With no surface in the request there is nothing to cut, so the task's rectangle is sent as it
// stands. The extent code -9010 must go from the query in every place where it occurs, while other
// codes stay.
TEST(GlobalQuery, RequestWithoutSurfacesGetsTheTasksAndLosesEveryTaskSurfaceExtent)
{
    accesstest::ModelServer peer("user ola hemmelig\nserver a ARCHIVE uuid-a\n");
    auto task = globalTask({{"a", "uuid-a"}}, peer.port(), globalTaskQuery(0, 0, 10, 10));
    auto access = accesstest::newAccess();
    access->setPortalServer(nullptr, "ola", "");
    auto* query = new ZdiQuery();
    // The code to be removed stands twice in a row, then once more at the end after another code.
    // Removing while stepping through the list could easily miss the second of a pair or the last
    // entry. The cast wraps the negative codes, -9010 to 4294958286, and the server's record shows
    // them as negative again.
    for (int code : {-9010, -9010, -9034, -9010})
        query->addExtent(static_cast<std::uint32_t>(code));
    ZdiGeodataRequest request(true, query);
    ZdiComplexTransaction* got = nullptr;
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(&request, task.get(), &got, nullptr)), "null");
    accesstest::ComplexPtr(got).reset();  // with its single transactions
    access.reset();
    const std::string sent = globalQuerySent(peer.finish());
    // Only -9034 is left of the four extents, and the surface is a Rectangle with the task's
    // corners, not a Polygon as in the case where two surfaces are cut.
    EXPECT_NE(sent.find("extents=-9034 spatials=GeometrySurface(Rectangle(0 0,10 10))"), std::string::npos) << sent;
}

// The options are translated, not passed through. With no bit given the result is the base 0xC1C0;
// the input 0x4000 adds 0x200 to it (0xC3C0), and 0x80000 adds 0x100000 (0x10C1C0).
TEST(GlobalFacts, ValidationOptionBits)
{
    EXPECT_EQ(CZsAccessImpl::validationOptions(0), 0xC1C0);
    EXPECT_EQ(CZsAccessImpl::validationOptions(0x4000), 0xC3C0);
    EXPECT_EQ(CZsAccessImpl::validationOptions(0x80000), 0x10C1C0);
}

// Check-only asks the archive its facts; answers that came are kept (the next
// check-only makes no connection), a missing answer is asked again.
TEST(GlobalFacts, CheckOnlyKeepsOnlyAnswersThatCame)
{
    // Without the facts line the server has no answer to give, which must not be remembered as if
    // it were one.
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        accesstest::ModelServer peer(std::string("user ola hemmelig\nserver a ARCHIVE uuid-a\n") +
                                     (answered ? "facts a extent=0,0,1000,1000@25832 resolution=0.05 saveunknown=1 "
                                                 "heights=-10,2000\n"
                                               : ""));
        auto task = globalTask({{"a", "uuid-a"}}, peer.port(), globalTaskQuery(0, 0, 1000, 1000));
        auto access = accesstest::newAccess();
        const std::string a = accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port());
        // Both calls use the same access object, since that is where the answers are kept. The
        // edits are built anew for each call.
        for (int call = 0; call < 2; ++call) {
            GlobalEdits edits;
            edits.add(a, -11, {});  // a new feature
            // The result is owned and freed but not compared: this test counts connections and
            // questions, not findings. Of the three flags the second asks for check-only.
            std::unique_ptr<ZdiErrorResult> result(
                access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "", "ola", true, true, false));
        }
        access.reset();
        const std::vector<std::string> records = peer.finish();
        int logOns = 0, resolutionQuestions = 0;
        for (const std::string& line : records) {
            // A comparison counts as 1 when true, so each sum is the number of matching lines.
            logOns += line.rfind("logon a accepted", 0) == 0;
            resolutionQuestions += line.find("extents=-9013") != std::string::npos;
        }
        // With answers, the first call logs on and asks once and the second does neither, so each
        // count is 1. Without answers both calls log on and ask again, which makes 2.
        EXPECT_EQ(logOns, answered ? 1 : 2);
        EXPECT_EQ(resolutionQuestions, answered ? 1 : 2);
        // The commit flag was true in both calls, but check-only takes precedence and no action
        // sequence reaches the archive.
        EXPECT_TRUE(accesstest::recordsOf(records, "actions").empty());
    }
}

// Answers Abort to the first report of one kind; keeps what it is handed.
class GlobalAbortingProgress : public accesstest::RecordingProgress {
public:
    explicit GlobalAbortingProgress(ZaKindOfProgress abortAt) : abortAt_(abortAt) {}
    ZaKindOfProgressAction SetRequestProgressState(std::string, ZaKindOfProgress kind) override
    {
        // Nothing is remembered between reports, so each report of the chosen kind gets Abort.
        return kind == abortAt_ ? ZaKindOfProgressAction::Abort : ZaKindOfProgressAction::Continue;
    }

private:
    ZaKindOfProgress abortAt_;
};

// The error tells where the abort came: at the log-on it is 44, while an abort at the start or at
// the end of the query gives 48 in both cases.
TEST(GlobalQuery, AbortAtEachStateStopsWithItsError)
{
    const std::pair<ZaKindOfProgress, unsigned> cases[] = {
        {ZaKindOfProgress::ArchiveLoggedOn, 44},
        {ZaKindOfProgress::QueryStarted, 48},
        {ZaKindOfProgress::QueryDone, 48},
    };
    for (const auto& [kind, id] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        accesstest::ModelServer peer("user ola hemmelig\nserver a ARCHIVE uuid-a\n");
        auto task = globalTask({{"a", "uuid-a"}}, peer.port());
        auto access = accesstest::newAccess();
        access->setPortalServer(nullptr, "ola", "");
        GlobalAbortingProgress progress(kind);
        ZdiComplexTransaction* got = nullptr;
        auto request = accesstest::geodataRequest();
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &progress)),
                  accesstest::messageOf(id));
        // May be null when the call stopped early; delete then does nothing.
        delete got;
    }
}

// The first call leaves feature 11 pending on a; the second, which edits only b, is aborted.
// Neither call commits, yet an abort gives up the whole pending work, a's edit included.
TEST(GlobalUpdate, AbortInALaterCallRollsBackWhatIsPending)
{
    for (ZaKindOfProgress kind : {ZaKindOfProgress::UpdateStarted, ZaKindOfProgress::UpdateDone}) {
        SCOPED_TRACE(static_cast<int>(kind));
        accesstest::ModelServer peer(kGlobalServers);
        auto task = globalTask({{"a", "uuid-a"}, {"b", "uuid-b"}}, peer.port());
        auto access = accesstest::newAccess();
        GlobalEdits first;
        first.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), first.transaction.get(), nullptr, "",
                                                                    "ola", false, false, true)),
                  "null");
        GlobalEdits second;
        second.add(accesstest::serverName("b", "ARCHIVE", "uuid-b", peer.port()), 21, {});
        GlobalAbortingProgress progress(kind);
        // The same answer gives different errors: 53 when the abort comes before the edits are
        // sent, 48 when it comes after the archive has taken them.
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), second.transaction.get(), &progress,
                                                                    "", "ola", false, false, true)),
                  accesstest::messageOf(kind == ZaKindOfProgress::UpdateStarted ? 53 : 48));
        // Nothing is left for release to roll back: the servers hold nothing pending already.
        const std::vector<std::string> states = globalStates(peer);
        EXPECT_EQ(states, (std::vector<std::string>{"state archive=a committed= pending= locks=",
                                                    "state archive=b committed= pending= locks=",
                                                    "state archive=c committed= pending= locks="}));
    }
}

// Gives locks back without changing data: an update that carries keys but no edit still has to
// reach the archive and commit there.
TEST(GlobalUpdate, UnlockOnlyCommitFreesTheLocks)
{
    // One portion brings three keys for set 11. Only 7 is expected back in the unlock action; the
    // two negative ones are not sent.
    accesstest::ModelServer peer(std::string(kGlobalServers) +
                                 "answer a 8822 portions 1 set 11 key=7 key=-1 key=-5:per; kind 8822; file result geodata\n");
    auto task = globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    access->setPortalServer(nullptr, "ola", "");
    accesstest::RecordingProgress fetched;
    ZdiComplexTransaction* got = nullptr;
    auto request = accesstest::geodataRequest();
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &fetched)), "null");
    delete got;
    // The undo: no edit, only the lock keys that came with the data.
    GlobalEdits undo;
    // The last argument leaves out the create action. Feature 11 is still in the set but no action
    // refers to it, so it is not sent as an edit.
    undo.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {7, -1, -5}, false);
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), undo.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              "null");
    access.reset();
    const std::vector<std::string> records = peer.finish();
    // Two sequences are expected: the edit step goes out even though it is empty, and the commit
    // step then unlocks before it commits. From 7, -1 and -5 only key 7 is named.
    EXPECT_EQ(accesstest::recordsOf(records, "actions"),
              (std::vector<std::string>{"actions a accepted ", "actions a accepted Unlock(key=7),ExecuteAction(Commit)"}));
    // Nothing is committed, since there was no edit, and the lock taken by the query is gone.
    EXPECT_EQ(accesstest::recordsOf(records, "state").front(), "state archive=a committed= pending= locks=");
}

}  // namespace

