// The library from end to end against the loopback model server.
//
// The request layer: an access object is made, a handler logs on to an
// archive with a server-access ticket, fetches a query answered in three
// portions, writes an action sequence back and undoes it with an
// unlock-and-commit sequence made from the lock keys the portions brought.
// The server's records show each step, and the files it kept are the objects
// that were sent.
//
// The portal: its name service lists it; a refused log-on leaves the object
// logged off; the tasks are listed and one is fetched by its id and written
// as a task file; then a portal manager fetches the archive set with its lock
// key, writes a changed portal back, unlocks and commits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "AccessTestSupport.h"
#include "GlobalTestSupport.h"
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
#include "CZsAccessManager.h"
#include "TestPeer.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdcNameObject.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"

#include <sys/stat.h>

using accesstest::joined;

namespace {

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

        undo = accesstest::unlockAndCommit(accesstest::portionKeys(progress.transactions));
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

TEST(EndToEnd, PortalFromItsNameServiceTasksTaskFileAndPortalManager)
{
    accesstest::ModelServer peer(
        "user kari passord\n"
        "manager adm pw\n"
        "server portal PORTAL uuid-p\n"
        "server arkiv ARCHIVE uuid-a\n"
        "tasks portal 4:Bygg,1:Alle(2:Kart,3:Vei)\n"
        "archives portal Gavlo-1,Gavlo-2 key=17\n");
    const int ns = peer.port();
    accesstest::TempFolder temp;
    const std::filesystem::path& folder = temp.path;
    accesstest::writeServerList(folder / "ZsServerList.xml",
                                {{"Firma~Avd~navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(ns), "127.0.0.1", ns}});
    const std::string portalName = accesstest::serverName("portal", "PORTAL", "uuid-p", ns);

    accesstest::Access access = accesstest::newAccess();
    ASSERT_EQ(accesstest::textOf(access->readPortalsFromNameservers((folder / "ZsServerList.xml").string(), true)),
              "null");
    int count = 0;
    access->getNumPortals(&count);
    ASSERT_EQ(count, 1);
    ZdcNameObject* listed = nullptr;
    access->getPortal(0, &listed);
    std::unique_ptr<ZdcNameObject> portal(listed);
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->getServerName(), portalName);

    // Refused: logged off.
    EXPECT_EQ(accesstest::textOf(access->logOnToPortal(portal.get(), "nor", "kari", "feil")),
              "Wrong user name or password");
    ZdpTaskSet* none = nullptr;
    EXPECT_EQ(accesstest::textOf(access->taskSetQuery(&none)), accesstest::messageOf(39));
    EXPECT_EQ(accesstest::textOf(access->logOff()), accesstest::messageOf(33));

    ASSERT_EQ(accesstest::textOf(access->logOnToPortal(portal.get(), "nor", "kari", "passord")), "null");
    ZdpTaskSet* tasks = nullptr;
    ASSERT_EQ(accesstest::textOf(access->taskSetQuery(&tasks)), "null");
    std::unique_ptr<ZdpTaskSet> ownTasks(tasks);
    ASSERT_EQ(tasks->numTasks(false), 2);
    auto* composed = dynamic_cast<ZdpComposedTask*>(tasks->getTask(0, false));
    ASSERT_NE(composed, nullptr);
    ZdpTask* listedTask = composed->getTask(1, false);
    ASSERT_EQ(listedTask->getName(), "Vei");
    ZdpSingleTask* fetched = nullptr;
    ASSERT_EQ(accesstest::textOf(access->taskQuery(listedTask, &fetched)), "null");
    std::unique_ptr<ZdpSingleTask> task(fetched);
    EXPECT_EQ(task->getPersistentID(), 3);

    const std::string taskFile = (folder / "Oppgave.xml").string();
    ASSERT_EQ(accesstest::textOf(access->writeTask(taskFile, task.get())), "null");
    struct stat info {};
    ASSERT_EQ(::stat(taskFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ZdpSingleTask* read = nullptr;
    ASSERT_EQ(accesstest::textOf(access->readTask(taskFile, &read)), "null");
    std::unique_ptr<ZdpSingleTask> back(read);
    EXPECT_TRUE(back->equalConcrete(*task));
    EXPECT_EQ(back->getDefaultAreaOfInterest()->getArchive(0, false)->getArchive(0, false)->getName(), "Gavlo-3");
    EXPECT_EQ(accesstest::textOf(access->logOff()), "null");
    access.reset();

    // The portal manager: archives fetched with their lock key and written back.
    std::unique_ptr<CZsAccessManager> managers(getZsAccessManagerInstance(1));
    ZscPortalManagerImpl* made = nullptr;
    std::string loggedOn;
    ASSERT_EQ(accesstest::textOf(managers->logOnPortalManagerDirect(portalName, "adm", "pw", &made, loggedOn)), "null");
    EXPECT_EQ(loggedOn, portalName);
    ZdaArchiveSet* archives = nullptr;
    ZdiConflictSet* conflicts = nullptr;
    ASSERT_EQ(made->archiveSetQuery(&archives, &conflicts), 0);
    std::unique_ptr<ZdaArchiveSet> ownArchives(archives);
    delete conflicts;
    archives->getArchive(1, false)->setDescription("Endret");
    conflicts = nullptr;
    EXPECT_EQ(made->portalUpdate(archives, &conflicts), 0);
    delete conflicts;
    made->release();
    managers.reset();

    const auto records = peer.finish();
    EXPECT_EQ(accesstest::withoutGoodbyes(records),
              (std::vector<std::string>{
                  "ns-list",
                  "ns-lookup uuid-p",
                  "logon portal refused nor;PortalAccessTicket;1;kari;9;secret-wrong",
                  "ns-lookup uuid-p",
                  "logon portal accepted nor;PortalAccessTicket;1;kari;12;secret-ok",
                  "upload portal 8822 upload-1 TypeRegistryRequest",
                  "upload portal 8822 upload-2 GeodataRequest readonly=1 extents=-9011 spatials= "
                  "where=OR(SingleTask=-,COMPOSEDTASK=-)",
                  "upload portal 8822 upload-3 GeodataRequest readonly=1 extents= spatials= where=id 3",
                  "ns-lookup uuid-p",
                  "logon portal accepted eng;ManagerTicket;1;adm;7;secret-ok",
                  "upload portal 8822 upload-4 GeodataRequest readonly=0 extents=-9010,-9017 spatials= where=-",
                  "upload portal 8822 upload-5 TypeRegistryRequest",
                  "upload portal 8823 upload-6 ActionSequence Replace(ids=501,502) keys=17",
                  "upload portal 8823 upload-7 ActionSequence Unlock(key=17)",
                  "upload portal 8823 upload-8 ActionSequence ExecuteAction(Commit)",
              }))
        << joined(records);
    EXPECT_TRUE(std::filesystem::is_empty(zsaccess::exchangeFolder()));
}

}  // namespace
