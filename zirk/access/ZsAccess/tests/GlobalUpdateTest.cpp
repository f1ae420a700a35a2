// The global geodata query and update against the loopback model server's
// stateful archives: what the server holds at the end (committed edits,
// pending edits, locks) is the check.
#include <gtest/gtest.h>

#include <memory>

#include "AccessTestSupport.h"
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

namespace {

struct GlobalArchive {
    std::string label, uuid;
};

// A task whose area reaches the archives (access mode 1, access code
// "hemmelig") on the loopback servers.
std::unique_ptr<ZdpSingleTask> globalTask(const std::vector<GlobalArchive>& archives, int port)
{
    auto task = std::make_unique<ZdpSingleTask>();
    task->setName("Oppdrag");
    auto* mode = new ZdaAccessMode();
    mode->setMode(1);
    auto* connection = new ZdpAccessModeConnection();
    connection->setAccessMode(mode);
    for (const GlobalArchive& archive : archives) {
        auto* available = new ZdaAvailableArchive();
        available->setName(accesstest::serverName(archive.label, "ARCHIVE", archive.uuid, port));
        available->addPermission(new ZdaAccessCode(false, false, "hemmelig", nullptr));
        connection->addArchive(available);
    }
    auto* area = new ZdpTaskAreaOfInterest();
    area->setName("Omraade");
    area->addArchive(connection);
    task->setDefaultAreaOfInterest(area);
    return task;
}

// Edits for each archive: a create of feature id and the lock keys as meta
// features of the set.
struct GlobalEdits {
    std::vector<std::unique_ptr<ZdiGeodataSet>> sets;
    std::unique_ptr<ZdiComplexTransaction> transaction = std::make_unique<ZdiComplexTransaction>();

    void add(const std::string& archiveName, std::int64_t id, const std::vector<int>& keys)
    {
        auto set = std::make_unique<ZdiGeodataSet>();
        auto* feature = new ZdiFeature();
        feature->setPersistentID(id);
        set->addComposite(feature);
        for (int key : keys) {
            auto* meta = new ZdiFeature();
            meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, key));
            set->addMetaObject(meta);
        }
        auto* sequence = new ZdiActionSequence(set.get());
        auto* create = new ZdiCreate(false, set.get());
        create->addFeature(feature);
        sequence->addAction(create);
        auto* single = new ZdiSingleTransaction();
        single->setArchiveName(archiveName);
        single->setActionSequence(sequence);
        transaction->addSingleTransaction(single);
        sets.push_back(std::move(set));
    }
    ~GlobalEdits()
    {
        for (int i = 0; i < transaction->numSingleTransactions(); ++i)
            delete transaction->getSingleTransaction(static_cast<std::uint32_t>(i));
        transaction.reset();
    }
};

std::vector<std::string> globalStates(accesstest::ModelServer& peer)
{
    return accesstest::recordsOf(peer.finish(), "state");
}

const char* const kGlobalServers =
    "user ola hemmelig\n"
    "server a ARCHIVE uuid-a\n"
    "server b ARCHIVE uuid-b\n"
    "server c ARCHIVE uuid-c\n"
    "stateful a\n"
    "stateful b\n"
    "stateful c\n";

TEST(GlobalUpdate, TwoCallsThenCommitUnlockEveryKeyOfBothPortions)
{
    accesstest::ModelServer peer(std::string(kGlobalServers) +
                                 "answer a 8822 portions 2 set {i}1 key={i}00; kind 8822; file result geodata\n");
    auto task = globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    const std::string a = accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port());
    access->setPortalServer(nullptr, "ola", "");

    accesstest::RecordingProgress fetched;
    ZdiComplexTransaction* got = nullptr;
    auto request = accesstest::geodataRequest();
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &fetched)), "null");
    std::unique_ptr<ZdiComplexTransaction> gotOwned(got);
    EXPECT_EQ(fetched.transactions.size(), 2u);

    GlobalEdits first;
    first.add(a, 11, {100});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), first.transaction.get(), nullptr, "",
                                                                "ola", false, false, false)),
              "null");
    GlobalEdits second;
    second.add(a, 12, {200, -1});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), second.transaction.get(), nullptr, "",
                                                                "ola", true, false, false)),
              "null");
    access.reset();
    EXPECT_EQ(globalStates(peer), (std::vector<std::string>{"state archive=a committed=Create(ids=11);Create(ids=12) pending= locks=", "state archive=b committed= pending= locks=", "state archive=c committed= pending= locks="}));
}

TEST(GlobalUpdate, RefusalOfTheSecondArchiveRollsEveryArchiveBack)
{
    accesstest::ModelServer peer(std::string(kGlobalServers) + "refuse b 1\n");
    auto task = globalTask({{"a", "uuid-a"}, {"b", "uuid-b"}, {"c", "uuid-c"}}, peer.port());
    auto access = accesstest::newAccess();
    GlobalEdits pendingCall;
    pendingCall.add(accesstest::serverName("c", "ARCHIVE", "uuid-c", peer.port()), 30, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), pendingCall.transaction.get(), nullptr,
                                                                "", "ola", false, false, false)),
              "null");
    GlobalEdits edits;
    edits.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
    edits.add(accesstest::serverName("b", "ARCHIVE", "uuid-b", peer.port()), 21, {});
    edits.add(accesstest::serverName("c", "ARCHIVE", "uuid-c", peer.port()), 31, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                "ola", true, false, false)),
              accesstest::messageOf(54));
    // The refusing archive's own answer is in its transaction.
    const ZdiConflictSet* refused = edits.transaction->getSingleTransaction(1)->getConflictSet();
    ASSERT_NE(refused, nullptr);
    bool found = false;
    for (const ZdiConflict* conflict : refused->conflicts())
        found = found || conflict->getLevel() == 20;
    EXPECT_TRUE(found);
    access.reset();
    EXPECT_EQ(globalStates(peer), (std::vector<std::string>{"state archive=a committed= pending= locks=", "state archive=b committed= pending= locks=", "state archive=c committed= pending= locks="}));
}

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
                                                                "ola", true, false, false)),
              accesstest::messageOf(54));
    access.reset();
    EXPECT_EQ(globalStates(peer), (std::vector<std::string>{"state archive=a committed=Create(ids=11) pending= locks=", "state archive=b committed= pending= locks=", "state archive=c committed= pending= locks="}));
}

TEST(GlobalUpdate, ReleaseRollsBackWhatIsPending)
{
    accesstest::ModelServer peer(kGlobalServers);
    auto task = globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    GlobalEdits edits;
    edits.add(accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port()), 11, {});
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                "ola", false, false, false)),
              "null");
    access.reset();
    EXPECT_EQ(accesstest::recordsOf(globalStates(peer), "state").front(),
              "state archive=a committed= pending= locks=");
}

TEST(GlobalQuery, TwoArchivesOfOneServerAreBothAnswered)
{
    for (const char* threads : {"FALSE", "TRUE"}) {
        SCOPED_TRACE(threads);
        accesstest::setDiagnostics("UseThreads", threads);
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
            zsaccess::TransactionPtr single(got->getSingleTransaction(static_cast<std::uint32_t>(i)));
            ids.push_back(accesstest::featureIds(*single));
        }
        got->clearSingleTransactions();
        delete got;
        EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
        accesstest::setDiagnostics("UseThreads", "FALSE");
    }
}

}  // namespace
