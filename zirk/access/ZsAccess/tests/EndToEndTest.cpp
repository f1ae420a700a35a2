// The request layer from end to end against the loopback model server: an
// access object is made, a handler logs on to an archive with a server-access
// ticket, fetches a query answered in three portions, writes an action
// sequence back and undoes it with an unlock-and-commit sequence made from
// the lock keys the portions brought. The server's records show each step,
// and the files it kept are the objects that were sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "CommunicationHandler.h"
#include "ExchangeFile.h"
#include "ProtobufZirk.h"
#include "ZdaServer.h"
#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZinternalAccessImplGeodataPortion.h"

using accesstest::joined;

namespace {

// The lock keys that the portions' meta features carry, without repeats.
std::vector<std::int64_t> unlockKeys(const std::vector<zsaccess::TransactionPtr>& transactions)
{
    std::vector<std::int64_t> keys;
    for (const auto& transaction : transactions) {
        auto* result = dynamic_cast<const ZdiGeodataResult*>(transaction->getResult());
        const ZdiGeodataSet* set = result != nullptr ? result->getGeodataSet() : nullptr;
        for (int i = 0; set != nullptr && i < set->numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
            for (int j = 0; j < meta->numAttributes(); ++j) {
                auto* key = dynamic_cast<const ZdiIntegerAttribute*>(meta->getAttribute(static_cast<std::uint32_t>(j)));
                if (key != nullptr && key->getName() == "UnLockKey" &&
                    std::find(keys.begin(), keys.end(), key->getValue()) == keys.end())
                    keys.push_back(key->getValue());
            }
        }
    }
    return keys;
}

// A sequence read back from a kept upload, with the set it refers to.
std::unique_ptr<ZdiActionSequence> readSequence(const std::filesystem::path& file)
{
    ProtobufZirk::deserialize_context context(file);
    return ProtobufZirk::deserialize<ZdiActionSequence>(context);
}

void freeSequenceSet(ZdiActionSequence& sequence)
{
    zsaccess::GeodataSetPtr set(sequence.getGeodataSet());
    sequence.setGeodataSet(nullptr);
    for (int i = 0; i < sequence.numActions(); ++i)
        sequence.getAction(static_cast<std::uint32_t>(i))->setGeodataSet(nullptr);
}

TEST(EndToEnd, LogOnFetchInPortionsWriteBackAndUndo)
{
    accesstest::ModelServer peer(
        "user ola hemmelig\n"
        "server arkiv ARCHIVE uuid-a\n"
        "answer arkiv 8822 portions 3 set {i}1,{i}2 key={i}00; kind 8822; file result geodata\n");

    struct Released {
        void operator()(CZsAccess* access) const { access->release(); }
    };
    std::unique_ptr<CZsAccess, Released> access(getZsAccessInstance(2));
    ASSERT_NE(access, nullptr);
    int version = 0;
    std::string versionText;
    access->getVersion(&version, versionText);
    EXPECT_EQ(versionText, "12.1.3 (Build 169358)");

    auto server = accesstest::server("arkiv", "ARCHIVE", "uuid-a", peer.port());
    auto request = accesstest::geodataRequest();
    accesstest::Edits edits = accesstest::editSequence();
    std::unique_ptr<ZdiActionSequence> undo;
    {
        CommunicationHandler handler(CommunicationHandler::kArchive);
        handler.setAccessMode(1);
        std::unique_ptr<ZdiErrorResult> failed(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(),
                                                             "ola", "hemmelig", "nor", "portal-1"));
        ASSERT_EQ(failed, nullptr) << failed->getErrorMsg();

        accesstest::RecordingProgress progress;
        auto* transaction = new ZdiSingleTransaction();
        transaction->setArchiveName(handler.getServerName());
        ZdiSingleTransaction* slot = transaction;
        ZinternalAccessImplGeodataPortion receiver(&slot, &progress, nullptr);
        std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter> answer(handler.HandleQuery(request.get(), &receiver));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(dynamic_cast<ZdiErrorResult*>(answer.get()), nullptr);
        ASSERT_EQ(progress.transactions.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            EXPECT_EQ(accesstest::featureIds(*progress.transactions[i]), n + "1," + n + "2");
            EXPECT_EQ(progress.transactions[i]->getArchiveName(), handler.getServerName());
        }

        std::unique_ptr<ZdiConflictSet> written(handler.HandleAction(edits.sequence.get()));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->numConflicts(), 0);

        undo = accesstest::unlockAndCommit(unlockKeys(progress.transactions));
        std::unique_ptr<ZdiConflictSet> undone(handler.HandleAction(undo.get()));
        ASSERT_NE(undone, nullptr);
        EXPECT_EQ(undone->numConflicts(), 0);
    }
    access.reset();

    const auto records = peer.finish();
    EXPECT_EQ(records,
              (std::vector<std::string>{
                  "ns-lookup uuid-a",
                  "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;portal-1;1",
                  "upload arkiv 8822 upload-1 GeodataRequest readonly=1 extents=-9034,-9018 "
                  "spatials=GeometrySurface(Rectangle(100 200,300 400)) where=- coordsys=25832",
                  "verdict arkiv 1 0",
                  "verdict arkiv 2 0",
                  "verdict arkiv 3 0",
                  "upload arkiv 8823 upload-2 ActionSequence Create(ids=11),Replace(ids=12)",
                  "upload arkiv 8823 upload-3 ActionSequence Unlock(key=100),Unlock(key=200),Unlock(key=300),"
                  "ExecuteAction(Commit)",
                  "goodbye arkiv",
              }))
        << joined(records);

    // What the server kept is what was sent.
    {
        ProtobufZirk::deserialize_context context(peer.upload("upload-1"));
        std::unique_ptr<ZdiQueryBase> uploaded = ProtobufZirk::deserialize<ZdiQueryBase>(context);
        EXPECT_TRUE(uploaded->equalConcrete(*request));
    }
    std::unique_ptr<ZdiActionSequence> writeBack = readSequence(peer.upload("upload-2"));
    EXPECT_TRUE(writeBack->equalConcrete(*edits.sequence));
    freeSequenceSet(*writeBack);
    std::unique_ptr<ZdiActionSequence> unlock = readSequence(peer.upload("upload-3"));
    EXPECT_TRUE(unlock->equalConcrete(*undo));
    freeSequenceSet(*unlock);

    EXPECT_TRUE(std::filesystem::is_empty(zsaccess::exchangeFolder()));
}

}  // namespace
