// The requests of a logged-on handler against the loopback model server:
// queries answered by a file or in portions, the verdicts the server gets,
// action sequences, the private archive, and the faults of a request (an
// unreadable answer, a damaged portion, a link that closes or stalls, a file
// of no known kind, bytes written one by one). No request leaves a file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CClientCom.h"
#include "CZsClientCommunicationThread.h"
#include "CommunicationHandler.h"
#include "ExchangeFile.h"
#include "ProtobufZirk.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZinternalAccessImplGeodataPortion.h"
#include "ZsClientUI.h"

using accesstest::joined;
using accesstest::messageOf;
using accesstest::textOf;
using accesstest::ModelServer;
using accesstest::recordsOf;
using accesstest::RecordingProgress;

namespace {

// start() logs on with the same user and server values and puts the test's answers after these
// lines, so a change here needs the same change there.
const std::string kServer =
    "user ola hemmelig\n"
    "server arkiv ARCHIVE uuid-a\n";

// Ends a result through the receiver side's own deleter instead of a plain delete. Every query
// result in these tests is held this way.
struct ResultDeleter {
    void operator()(ZdiResult* result) const { zsaccess::ReceivedDeleter()(result); }
};
using Result = std::unique_ptr<ZdiResult, ResultDeleter>;

// A null result also reads as "no error", because the cast of null gives null. A test that needs a
// result must check for one separately.
std::string errorOf(const Result& result)
{
    auto* error = dynamic_cast<const ZdiErrorResult*>(result.get());
    return error != nullptr ? error->getErrorMsg() : "no error";
}

// The levels of a set's conflicts, as "20,0"; "none" for no set.
std::string levels(const ZdiConflictSet* set)
{
    // Keeps a missing set ("none") apart from an empty one (""), a difference several tests below
    // depend on.
    if (set == nullptr)
        return "none";
    std::string out;
    for (int i = 0; i < set->numConflicts(); ++i)
        out += (i ? "," : "") + std::to_string(set->getConflict(static_cast<std::uint32_t>(i))->getLevel());
    return out;
}

// featureIds reads a transaction, so the result's set is wrapped in a fresh geodata result inside
// a temporary one. Null and results of other types give "not geodata".
std::string geodataIds(const Result& result)
{
    auto* geodata = dynamic_cast<const ZdiGeodataResult*>(result.get());
    if (geodata == nullptr)
        return "not geodata";
    ZdiSingleTransaction holder;
    holder.setResult(new ZdiGeodataResult(nullptr, geodata->getGeodataSet()));
    return accesstest::featureIds(holder);
}

// Bare file names in whatever order the folder yields them. That is enough here, since the list is
// only compared with an empty one.
std::vector<std::string> files(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.push_back(entry.path().filename().string());
    return out;
}

// A model server with one archive server, and a handler logged on to it.
class Request : public ::testing::Test {
protected:
    // A test may call this again after finish() to get a new server and handler for its next case.
    // The ASSERT inside only leaves start() itself; the test body goes on.
    void start(const std::string& answers)
    {
        // The server comes first, because its port goes into the server entry the handler logs on
        // to.
        peer_ = std::make_unique<ModelServer>(kServer + answers);
        server_ = accesstest::server("arkiv", "ARCHIVE", "uuid-a", peer_->port());
        handler_ = std::make_unique<CommunicationHandler>(CommunicationHandler::kArchive);
        std::unique_ptr<ZdiErrorResult> failed(handler_->logOn(CommunicationHandler::kServerAccessTicket,
                                                               server_.get(), "ola", "hemmelig", "nor", "P"));
        ASSERT_EQ(failed, nullptr) << failed->getErrorMsg();
    }

    // Ends handler and server; returns what the server recorded after the log-on.
    std::vector<std::string> finish()
    {
        // The handler goes before the server is asked for its records, so that its leave-taking
        // falls within them and is filtered out below.
        handler_.reset();
        std::vector<std::string> records = peer_->finish();
        std::vector<std::string> after;
        // rfind with position 0 is a test for a prefix. Only log-on and goodbye lines are dropped;
        // uploads, requests and verdicts stay in order.
        for (const std::string& line : records)
            if (line.rfind("ns-lookup ", 0) != 0 && line.rfind("logon ", 0) != 0 && line.rfind("goodbye ", 0) != 0)
                after.push_back(line);
        return after;
    }

    // Runs even after a failed ASSERT. A test that makes the handler keep a file must therefore
    // remove it before it ends.
    void TearDown() override
    {
        // Every exchange file is gone, whatever the request met.
        EXPECT_EQ(files(zsaccess::exchangeFolder()), std::vector<std::string>{});
    }

    // Sends a fresh geodata request and takes ownership of the answer. The receiver may be null
    // and stays the caller's.
    Result query(ZinternalAccessImplGeodataPortion* receiver)
    {
        auto request = accesstest::geodataRequest();
        return Result(handler_->HandleQuery(request.get(), receiver));
    }

    // Members are destroyed from the last to the first: the handler goes before the server entry
    // it was given by plain pointer, and before the peer it talks to. This matters when an ASSERT
    // ends a test before finish().
    std::unique_ptr<ModelServer> peer_;
    std::unique_ptr<ZdaServer> server_;
    std::unique_ptr<CommunicationHandler> handler_;
};

TEST_F(Request, QueryAnsweredByAFileSendsTheRequestWhole)
{
    // An answer line serves one request of its number, and its steps, parted by semicolons, are
    // played in order. A second request of that number takes the next such line.
    start("answer arkiv 8822 kind 8822; file result geodata 5,6\n");
    auto request = accesstest::geodataRequest();
    Result result(handler_->HandleQuery(request.get(), nullptr));
    EXPECT_EQ(geodataIds(result), "5,6");
    // Empty, not "none": an answer without conflicts still carries a set.
    EXPECT_EQ(levels(result->getConflictSet()), "");
    EXPECT_TRUE(handler_->isConnected());
    // finish() ends the exchange but leaves peer_ in place, so the uploaded bytes can still be
    // read below.
    const auto records = finish();
    EXPECT_EQ(records, (std::vector<std::string>{
                           "upload arkiv 8822 upload-1 GeodataRequest readonly=1 extents=-9034,-9018 "
                           "spatials=GeometrySurface(Rectangle(100 200,300 400)) where=- coordsys=25832"}))
        << joined(records);
    // The file the server got is the request, field for field.
    ProtobufZirk::deserialize_context context(peer_->upload("upload-1"));
    std::unique_ptr<ZdiQueryBase> uploaded = ProtobufZirk::deserialize<ZdiQueryBase>(context);
    ASSERT_NE(uploaded, nullptr);
    EXPECT_TRUE(uploaded->equalConcrete(*request));
}

TEST_F(Request, UnreadableAnswerIsAnErrorResultThatSaysWhy)
{
    // Two equal answers, one for the query without the diagnostics switch and one for the query
    // with it.
    start("answer arkiv 8822 kind 8822; damaged\n"
          "answer arkiv 8822 kind 8822; damaged\n");
    Result result = query(nullptr);
    EXPECT_EQ(errorOf(result), "Error 1162: The answer of the server could not be read.");
    // An ASSERT, since the next line reads conflict 0 and must not do so on an empty or missing
    // set.
    ASSERT_EQ(levels(result->getConflictSet()), "20");
    const std::string why = result->getConflictSet()->getConflict(0)->getDescription();
    // The library's description, then what failed, then where it was thrown.
    EXPECT_NE(why.find("Deserialization of ZdiQueryBase in onReceiveFile failed: "), std::string::npos) << why;
    EXPECT_NE(why.find("ProtobufZirkException"), std::string::npos) << why;
    EXPECT_EQ(why.find("kept for debugging"), std::string::npos) << why;
    EXPECT_TRUE(handler_->isConnected()) << "the answer was read off the link whole";

    // With the diagnostics switch the file stays, and the text names it.
    accesstest::setDiagnostics("ZsAccess_KeepFailedFiles", "TRUE");
    Result kept = query(nullptr);
    const std::string named = kept->getConflictSet()->getConflict(0)->getDescription();
    // The path runs from the end of this marker to the end of the text, so the blank after the
    // colon belongs to the marker and must not end up in the path.
    const std::string marker = " Temporary file kept for debugging: ";
    const std::size_t at = named.find(marker);
    ASSERT_NE(at, std::string::npos) << named;
    const std::filesystem::path file = named.substr(at + marker.size());
    EXPECT_EQ(file.parent_path(), zsaccess::exchangeFolder());
    EXPECT_TRUE(std::filesystem::exists(file));
    // Private to the user: the folder and the file.
    namespace fs = std::filesystem;
    // 0600 for the file and 0700 for its folder, compared exactly: one more bit for group or
    // others fails the test.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
    // Removed by hand, or TearDown would find it. The switch is set outside the fixture, so it is
    // turned off again for the tests that follow.
    std::filesystem::remove(file);
    accesstest::setDiagnostics("ZsAccess_KeepFailedFiles", "FALSE");
    finish();
}

// One answer of the server and what must come of it on both sides: the verdicts sent back and the
// transactions delivered. An empty list of callback answers leaves the progress object to its
// default.
struct VerdictCase {
    const char* name;
    std::string portions;          // the answer's steps before the result file
    std::vector<bool> answers;     // the callback's
    std::vector<std::string> verdicts;  // as the server records them
    std::string delivered;         // feature ids of the transactions handed over
    std::string resultLevels;      // conflicts of the query's answer
};

// The verdict sent after portion n is the receiver's answer to portion n-1, and 0 after the first.
// In the stop case the callback says true to portion 1, so the server hears 0, then 1 after
// portion 2, then 0. The callback sees only portions 1 and 3, which is why that case lists two
// answers, not three.
TEST_F(Request, EachPortionIsAnsweredWithTheVerdictOnThePortionBefore)
{
    const VerdictCase cases[] = {
        {"all go on", "portions 3 set {i}", {false, false, false},
         {"verdict arkiv 1 0", "verdict arkiv 2 0", "verdict arkiv 3 0"}, "1|2|3", ""},
        // A stop asked for after portion 1: portion 2 is skipped and freed, the
        // verdict returns to 0.
        {"stop asked", "portions 3 set {i}", {true, false},
         {"verdict arkiv 1 0", "verdict arkiv 2 1", "verdict arkiv 3 0"}, "1|3", ""},
        // Portion 2 cannot be read: the server hears 2 after portion 3, which is
        // dropped, and the answer names it.
        {"damaged portion", "kind 8922; portion set 1; portion damaged; portion set 3; portion set 4", {},
         {"verdict arkiv 1 0", "verdict arkiv 2 0", "verdict arkiv 3 2", "verdict arkiv 4 0"}, "1|none|4", "20"},
    };
    // All cases share one server and one log-on, so the script lists the answers in the order in
    // which the loop below sends its queries.
    std::string script;
    for (const VerdictCase& c : cases)
        script += "answer arkiv 8822 " + c.portions + "; kind 8822; file result geodata\n";
    start(script);
    std::vector<std::string> expectedVerdicts;
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingProgress progress(c.answers);
        ZdiSingleTransaction* slot = nullptr;
        // Declared after the slot and the progress object it points to, so it is destroyed before
        // them.
        ZinternalAccessImplGeodataPortion receiver(&slot, &progress, nullptr);
        Result result = query(&receiver);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(levels(result->getConflictSet()), c.resultLevels);
        // Only the damaged case expects a conflict. The text names portion 3, the one dropped, not
        // portion 2, the one that could not be read.
        if (!c.resultLevels.empty()) {
            EXPECT_EQ(result->getConflictSet()->getConflict(0)->getDescription(),
                      "Error 1163: Portion 3 of the answer was dropped: the portion before it could not be read.");
        }
        std::string delivered;
        for (const auto& transaction : progress.transactions)
            delivered += (delivered.empty() ? "" : "|") + accesstest::featureIds(*transaction);
        EXPECT_EQ(delivered, c.delivered);
        // Gathered over all cases, because the server's records can only be had once, after
        // finish().
        expectedVerdicts.insert(expectedVerdicts.end(), c.verdicts.begin(), c.verdicts.end());
    }
    const auto records = finish();
    EXPECT_EQ(recordsOf(records, "verdict"), expectedVerdicts) << joined(records);
}

// The answer to the last portion has no later portion to travel with. If it were kept, the second
// request would open with verdict 1 and lose its first portion.
TEST_F(Request, AStopOnTheLastPortionDoesNotReachTheNextRequest)
{
    // The second answer numbers its features 11 and 12, so its portions cannot be taken for those
    // of the first.
    start("answer arkiv 8822 portions 2 set {i}; kind 8822; file result geodata\n"
          "answer arkiv 8822 portions 2 set 1{i}; kind 8822; file result geodata\n");
    RecordingProgress first({false, true});
    ZdiSingleTransaction* slot = nullptr;
    ZinternalAccessImplGeodataPortion receiver(&slot, &first, nullptr);
    query(&receiver);
    RecordingProgress second;
    // A new receiver and progress object: a stop could only carry over through the handler or its
    // link.
    ZinternalAccessImplGeodataPortion next(&slot, &second, nullptr);
    query(&next);
    ASSERT_EQ(second.transactions.size(), 2u);
    EXPECT_EQ(accesstest::featureIds(*second.transactions[0]), "11");
    const auto records = finish();
    EXPECT_EQ(recordsOf(records, "verdict"), (std::vector<std::string>{"verdict arkiv 1 0", "verdict arkiv 2 0",
                                                                        "verdict arkiv 1 0", "verdict arkiv 2 0"}))
        << joined(records);
}

TEST_F(Request, WithoutAReceiverEveryPortionIsKept)
{
    // {i} stands for the portion's number, so portion 2 brings features 20 and 21. The ids below
    // thus show both that nothing is lost and that the order holds.
    start("answer arkiv 8822 portions 3 set {i}0,{i}1; kind 8822; file result geodata\n"
          "answer arkiv 8822 portions 2 set {i}; kind 8822; file result error Refused\n");
    Result result = query(nullptr);
    EXPECT_EQ(geodataIds(result), "10,11,20,21,30,31");
    // An answer that is not geodata takes no portions; they are freed.
    Result refused = query(nullptr);
    EXPECT_EQ(errorOf(refused), "Refused");
    const auto records = finish();
    // Three verdicts for the first answer and two for the second: a portion is answered even when
    // there is no receiver and when its features are thrown away.
    EXPECT_EQ(recordsOf(records, "verdict").size(), 5u) << joined(records);
}

// Each fault must give the same outcome: an error result, no link left, and a different error for
// the next request.
TEST_F(Request, FaultsOfTheLinkEndTheRequestAndDropTheLink)
{
    struct Case {
        const char* name;
        std::string answer;
    };
    const Case cases[] = {
        {"closed in the middle of the portions", "portions 1 set 1; close"},
        {"closed before the answer", "close"},
        {"stalled", "portions 1 set 1; stall"},
    };
    // The defaults are shared by the whole program, so they are saved here and put back at the
    // end. They are changed before start(), so that the handler is made under the short timeout.
    CClientComSettings saved = CClientCom::DefaultSettings();
    CClientComSettings quick = saved;
    quick.ioTimeoutMs = 400;
    CClientCom::SetDefaultSettings(quick);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("answer arkiv 8822 " + c.answer + "\n");
        RecordingProgress progress;
        ZdiSingleTransaction* slot = nullptr;
        ZinternalAccessImplGeodataPortion receiver(&slot, &progress, nullptr);
        const auto began = std::chrono::steady_clock::now();
        Result result = query(&receiver);
        // A wide margin over the 400 ms timeout: a slow machine passes, a request that waits for
        // the stalled server does not.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
        // Message 30 is for the request during which the link broke, 31 for one that finds no link
        // at all. The two must not be confused.
        EXPECT_EQ(errorOf(result), messageOf(30));
        EXPECT_EQ(handler_->link(), nullptr);
        // The next request finds no link.
        Result after = query(nullptr);
        EXPECT_EQ(errorOf(after), messageOf(31));
        // Ends this case's server as well, since the next start() makes a new one.
        finish();
    }
    CClientCom::SetDefaultSettings(saved);
}

TEST_F(Request, FilesOfNoKnownKindAreSkippedAndSplitWritesRead)
{
    // In the first answer a conflict file comes before any kind has been announced, so its level
    // 20 must not show up in the result. The second is written byte by byte, with a text between
    // the portions and the result that must be passed over.
    start("answer arkiv 8822 file conflicts 20:Stray; kind 8822; file result geodata 7\n"
          "answer arkiv 8822 split; portions 2 set {i}; text ignored; kind 8822; file result geodata\n");
    Result stray = query(nullptr);
    EXPECT_EQ(geodataIds(stray), "7");
    EXPECT_EQ(levels(stray->getConflictSet()), "");
    RecordingProgress progress;
    ZdiSingleTransaction* slot = nullptr;
    ZinternalAccessImplGeodataPortion receiver(&slot, &progress, nullptr);
    Result split = query(&receiver);
    EXPECT_EQ(errorOf(split), "no error");
    // Two portions in spite of the split writes: a read that returns a part of a message is
    // continued, not taken for the whole.
    ASSERT_EQ(progress.transactions.size(), 2u);
    EXPECT_EQ(accesstest::featureIds(*progress.transactions[1]), "2");
    // The default answer: the link is in step.
    Result plain = query(nullptr);
    EXPECT_EQ(errorOf(plain), "no error");
    finish();
}

TEST_F(Request, ActionSequencesGoWholeAndTheirAnswerIsTheConflictSet)
{
    // Underscores in the script become blanks in the texts, as "Locked_by_another_user" shows
    // below.
    start("answer arkiv 8823 kind 8822; file conflicts 20:Locked_by_another_user 0:timing\n"
          "answer arkiv 8823 kind 8822; file result error Archive_closed\n");
    accesstest::Edits edits = accesstest::editSequence();
    // The sequence is only lent: edits keeps it, and the commit further down is sent twice from
    // the same object.
    std::unique_ptr<ZdiConflictSet> answer(handler_->HandleAction(edits.sequence.get()));
    EXPECT_EQ(levels(answer.get()), "20,0");
    EXPECT_EQ(answer->getConflict(0)->getDescription(), "Locked by another user");
    // A refusal of the whole sequence reads as an error.
    auto commit = accesstest::unlockAndCommit({7});
    std::unique_ptr<ZdiConflictSet> refused(handler_->HandleAction(commit.get()));
    // A refusal gives two conflicts of level 20, and the one that explains it to the user must
    // come first.
    EXPECT_EQ(levels(refused.get()), "20,20");
    EXPECT_EQ(refused->getConflict(0)->getDescription(),
              "Error 1168: The server refused the action sequence: Archive closed");
    // The default answer: an empty conflict set.
    std::unique_ptr<ZdiConflictSet> plain(handler_->HandleAction(commit.get()));
    EXPECT_EQ(levels(plain.get()), "");
    const auto records = finish();
    // The refused sequence is recorded like the others, and the repeated commit makes the second
    // and third uploads alike but for their numbers.
    EXPECT_EQ(recordsOf(records, "upload"),
              (std::vector<std::string>{
                  "upload arkiv 8823 upload-1 ActionSequence Create(ids=11),Replace(ids=12)",
                  "upload arkiv 8823 upload-2 ActionSequence Unlock(key=7),ExecuteAction(Commit)",
                  "upload arkiv 8823 upload-3 ActionSequence Unlock(key=7),ExecuteAction(Commit)"}))
        << joined(records);
}

TEST_F(Request, WithoutAConnectionNothingIsSent)
{
    // No answers are needed: after the disconnect nothing may reach the server, which the empty
    // record at the end proves.
    start("");
    handler_->disconnect();
    EXPECT_FALSE(handler_->isConnected());
    Result result = query(nullptr);
    EXPECT_EQ(errorOf(result), messageOf(31));
    EXPECT_EQ(handler_->link(), nullptr);
    accesstest::Edits edits = accesstest::editSequence();
    std::unique_ptr<ZdiConflictSet> action(handler_->HandleAction(edits.sequence.get()));
    ASSERT_EQ(levels(action.get()), "20");
    // The expected text is built from the message number, so a change of wording does not break
    // the test.
    std::unique_ptr<ZdiConflict> eight(UI_CreateConflict(8, 20));
    EXPECT_EQ(action->getConflict(0)->getDescription(), eight->getDescription());
    // A set already held is passed in by address. Two failed calls add one conflict each, which
    // gives "20,20" on the same set.
    ZdiConflictSet* conflicts = new ZdiConflictSet();
    EXPECT_EQ(handler_->privateArchiveQuery(nullptr, &conflicts), -1);
    ZdaPrivateArchive archive;
    EXPECT_EQ(handler_->privateArchiveUpdate(&archive, &conflicts), -1);
    EXPECT_EQ(levels(conflicts), "20,20") << "the failures are added to the set held";
    delete conflicts;
    EXPECT_EQ(finish(), std::vector<std::string>{});
}

TEST_F(Request, PrivateArchiveQueryAndUpdate)
{
    start("answer arkiv 8824 kind 17; kind 8824; file archive Andre\n"
          "answer arkiv 8824 kind 8824; damaged; kind 5\n"
          "answer arkiv 8825 kind 8822; file conflicts 1:Noted; kind 3\n");
    // The handler takes over both objects. After the call the pointers hold its answer, and
    // nothing here deletes the old ones.
    ZdaPrivateArchive* archive = new ZdaPrivateArchive();  // replaced
    ZdiConflictSet* conflicts = new ZdiConflictSet();      // replaced
    // The return value is the kind in the reply that is not the one announcing the file: 17 here,
    // before the file, and 5 in the next reply, after it.
    EXPECT_EQ(handler_->privateArchiveQuery(&archive, &conflicts), 17);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->getName(), "Andre");
    EXPECT_EQ(conflicts, nullptr);
    // The query has used up the code, so 17 cannot be mistaken for the result of a later request.
    EXPECT_EQ(handler_->link()->takeResultCode(), 0);

    // An archive file that cannot be read: no archive, and a conflict that
    // says why; the reply goes on in step.
    EXPECT_EQ(handler_->privateArchiveQuery(&archive, &conflicts), 5);
    EXPECT_EQ(archive, nullptr);
    ASSERT_EQ(levels(conflicts), "20");
    EXPECT_NE(conflicts->getConflict(0)->getDescription().find(
                  "Deserialization of ZdaPrivateArchive in OnReceiveFile failed: "),
              std::string::npos);

    ZdaPrivateArchive changed;
    changed.setName("Endret");
    changed.setResolution(0.5);
    // The archive is a local object and is only lent for the upload. The set held from the failed
    // query is replaced by the server's, so its level 20 is gone and only the 1 remains.
    EXPECT_EQ(handler_->privateArchiveUpdate(&changed, &conflicts), 3);
    EXPECT_EQ(levels(conflicts), "1");
    delete conflicts;
    // The next query gets the address of this pointer and must not meet a deleted set there.
    conflicts = nullptr;
    // The default answers.
    EXPECT_EQ(handler_->privateArchiveQuery(&archive, &conflicts), 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->getName(), "arkiv");
    delete archive;
    delete conflicts;
    const auto records = finish();
    // Queries send no file and are recorded as "request"; the update is the only upload, which is
    // why it is upload-1.
    EXPECT_EQ(records, (std::vector<std::string>{"request arkiv 8824", "request arkiv 8824",
                                                 "upload arkiv 8825 upload-1 PrivateArchive name=Endret resolution=0.5",
                                                 "request arkiv 8824"}))
        << joined(records);
}

TEST_F(Request, PrivateArchiveRequestsOnABrokenLinkAnswerMinusOne)
{
    // The flag picks update or query; the number is that of the message expected in the one
    // conflict.
    struct Case {
        const char* name;
        std::string answer;
        bool update;
        unsigned int message;
    };
    const Case cases[] = {
        {"query closed after its kind", "answer arkiv 8824 kind 8824; close", false, 20},
        {"query closed at once", "answer arkiv 8824 close", false, 20},
        {"update closed before its answer", "answer arkiv 8825 kind 9; close", true, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.answer + "\n");
        // Starts as null, so the failed call has to make the set itself before it can add its
        // conflict.
        ZdiConflictSet* conflicts = nullptr;
        ZdaPrivateArchive archive;
        const int code = c.update ? handler_->privateArchiveUpdate(&archive, &conflicts)
                                  : handler_->privateArchiveQuery(nullptr, &conflicts);
        // Minus one even where a kind arrived before the link closed: the 9 of the last case must
        // not be returned as a result.
        EXPECT_EQ(code, -1);
        ASSERT_EQ(levels(conflicts), "20");
        std::unique_ptr<ZdiConflict> expected(UI_CreateConflict(c.message, 20));
        EXPECT_EQ(conflicts->getConflict(0)->getDescription(), expected->getDescription());
        delete conflicts;
        EXPECT_EQ(handler_->link(), nullptr);
        finish();
    }
}

}  // namespace
