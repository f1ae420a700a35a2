// The access manager and its managers against the loopback model server:
// manager log-ons (composed name or dialog stand-in) with a manager ticket,
// server types refused, the archive set with its lock key, portal updates
// with unlock and commit, refused commits with codes of their own, the type
// catalog, and one connection shared by two managers released in either
// order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CZsAccessManager.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTypeRegistry.h"
#include "ZqServerType.h"
#include "ZscManagers.h"

using accesstest::DialogStep;
using accesstest::joined;
using accesstest::messageOf;
using accesstest::ModelServer;
using accesstest::recordsOf;
using accesstest::serverName;
using accesstest::textOf;

namespace {

// Servers for the manager tests; answers for single requests are appended by each test. The
// portal's archives come with lock key 17 and those of arkiv without one, which decides whether an
// update has something to unlock.
const std::string kManagerServers =
    "manager adm pw\n"
    "user kari passord\n"
    "server portal PORTAL uuid-p\n"
    "server arkiv ARCHIVE uuid-a\n"
    "server katalog CATALOG uuid-c\n"
    "archives portal Gavlo-1,Gavlo-2 key=17\n"
    "archives arkiv Gavlo-9\n";

// Managers are given back with release() and not deleted, since two of them can share one
// connection. unique_ptr does not call the deleter for a null pointer, so a log-on that handed out
// nothing is fine too.
template <class M>
struct ReleaseManager {
    void operator()(M* manager) const { manager->release(); }
};
template <class M>
using Owned = std::unique_ptr<M, ReleaseManager<M>>;

// Joins the archive names with commas, as in "Gavlo-1,Gavlo-2"; a null set gives an empty text.
// The same flag goes to numArchives and getArchive so that count and index refer to the same list.
std::string names(const ZdaArchiveSet* set)
{
    std::string out;
    for (int i = 0; set != nullptr && i < set->numArchives(false); ++i)
        out += (i > 0 ? "," : "") + set->getArchive(static_cast<std::uint32_t>(i), false)->getName();
    return out;
}

// A null set and an empty one both give an empty list, so a test that needs the set itself has to
// check the pointer separately.
std::vector<std::string> descriptions(const ZdiConflictSet* set)
{
    std::vector<std::string> out;
    for (int i = 0; set != nullptr && i < set->numConflicts(); ++i)
        out.push_back(set->getConflict(static_cast<std::uint32_t>(i))->getDescription());
    return out;
}

// What the client did on the servers: log-ons and uploads.
std::vector<std::string> managerSteps(const std::vector<std::string>& records)
{
    // Look-ups, connects and goodbyes are dropped. The space in the prefixes makes the whole first
    // word count.
    std::vector<std::string> out;
    for (const std::string& line : records)
        if (line.rfind("logon ", 0) == 0 || line.rfind("upload ", 0) == 0)
            out.push_back(line);
    return out;
}

// Follows one archive set through fetch, change and two updates. The returned codes tell little
// about the lock, so the proof lies in the uploads the server recorded, in their order.
TEST(AccessManager, PortalManagerFetchesArchivesWithTheLockKeyAndWritesThemBack)
{
    // The first 8823 request, the replace, is answered with a conflict of level 1. That is a mere
    // notice: the update still commits, returns 0 and hands the notice to the caller.
    ModelServer peer(kManagerServers + "answer portal 8823 kind 8822; file conflicts 1:Lagret\n");
    const int ns = peer.port();
    // The caller owns the access manager. The number 1 is passed in the same way throughout these
    // tests.
    std::unique_ptr<CZsAccessManager> access(getZsAccessManagerInstance(1));
    ZscPortalManagerImpl* made = nullptr;
    // Starts with a value that is no server name, so the check below shows that the log-on really
    // wrote it.
    std::string logged = "x";
    EXPECT_EQ(textOf(access->logOnPortalManagerDirect(serverName("portal", "PORTAL", "uuid-p", ns), "adm", "pw", &made,
                                                      logged)),
              "null");
    Owned<ZscPortalManager> manager(made);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(logged, serverName("portal", "PORTAL", "uuid-p", ns));

    ZdaArchiveSet* archives = nullptr;
    ZdiConflictSet* conflicts = nullptr;
    ASSERT_EQ(manager->archiveSetQuery(&archives, &conflicts), 0);
    // Both sets belong to the caller, who has to free them whatever the server put in them.
    std::unique_ptr<ZdaArchiveSet> ownArchives(archives);
    std::unique_ptr<ZdiConflictSet> ownConflicts(conflicts);
    EXPECT_EQ(names(archives), "Gavlo-1,Gavlo-2");
    ASSERT_NE(conflicts, nullptr);

    // One archive is renamed, but the update sends the whole set: the replace below names both
    // ids, 501 and 502.
    archives->getArchive(0, false)->setName("Gavlo-1 ny");
    ZdiConflictSet* written = nullptr;
    EXPECT_EQ(manager->portalUpdate(archives, &written), 0);
    std::unique_ptr<ZdiConflictSet> ownWritten(written);
    EXPECT_EQ(descriptions(written), std::vector<std::string>{"Lagret"});
    // The key went with the first update only.
    ZdiConflictSet* again = nullptr;
    // The same set object is sent again. Its lock was released during the first update, so this
    // one must carry no key and send no unlock.
    EXPECT_EQ(manager->portalUpdate(archives, &again), 0);
    delete again;
    // The manager and then the access manager are let go before the server is finished, so that no
    // link is open when the records are collected.
    manager.reset();
    access.reset();

    const auto records = peer.finish();
    // Upload 1 is the fetch, uploads 2 to 5 are the first update and 6 to 8 the second. Both
    // updates ask for the type registry before they replace, and both end with a commit of their
    // own.
    const auto uploads = recordsOf(records, "upload");
    // Fetched for editing (not read-only); the key travels with the data,
    // then is released before the commit; the second update has none.
    EXPECT_EQ(uploads, (std::vector<std::string>{
                           "upload portal 8822 upload-1 GeodataRequest readonly=0 extents=-9010,-9017 spatials= where=-",
                           "upload portal 8822 upload-2 TypeRegistryRequest",
                           "upload portal 8823 upload-3 ActionSequence Replace(ids=501,502) keys=17",
                           "upload portal 8823 upload-4 ActionSequence Unlock(key=17)",
                           "upload portal 8823 upload-5 ActionSequence ExecuteAction(Commit)",
                           "upload portal 8822 upload-6 TypeRegistryRequest",
                           "upload portal 8823 upload-7 ActionSequence Replace(ids=501,502)",
                           "upload portal 8823 upload-8 ActionSequence ExecuteAction(Commit)",
                       }))
        << joined(records);
    EXPECT_EQ(recordsOf(records, "logon"),
              std::vector<std::string>{"logon portal accepted eng;ManagerTicket;1;adm;7;secret-ok"});
}

// Shows that the code tells at which step an update failed: -7 for a refused commit of the portal,
// and 1, 0 or -3 for the type catalog.
TEST(AccessManager, RefusedCommitsHaveCodesOfTheirOwn)
{
    // The answers are used up in order for each server. The portal's three go to replace, unlock
    // and commit, so the refusal hits the commit. The catalog's six serve three updates of two
    // requests each: clean and committed, faulty and rolled back, clean with a refused commit. An
    // underscore in the script stands for a space in the text.
    ModelServer peer(kManagerServers +
                     "answer portal 8823 kind 8822; file conflicts\n"
                     "answer portal 8823 kind 8822; file conflicts\n"
                     "answer portal 8823 kind 8822; file conflicts 25:Commit_refused\n"
                     "answer katalog 8823 kind 8822; file conflicts\n"
                     "answer katalog 8823 kind 8822; file conflicts\n"
                     "answer katalog 8823 kind 8822; file conflicts 25:Ugyldig\n"
                     "answer katalog 8823 kind 8822; file conflicts\n"
                     "answer katalog 8823 kind 8822; file conflicts\n"
                     "answer katalog 8823 kind 8822; file conflicts 30:Nei\n");
    const int ns = peer.port();
    std::unique_ptr<CZsAccessManager> access(getZsAccessManagerInstance(1));
    ZscPortalManagerImpl* made = nullptr;
    std::string logged;
    ASSERT_EQ(access->logOnPortalManagerDirect(serverName("portal", "PORTAL", "uuid-p", ns), "adm", "pw", &made, logged),
              nullptr);
    Owned<ZscPortalManager> portal(made);
    ZdaArchiveSet* archives = nullptr;
    ZdiConflictSet* conflicts = nullptr;
    ASSERT_EQ(portal->archiveSetQuery(&archives, &conflicts), 0);
    std::unique_ptr<ZdaArchiveSet> ownArchives(archives);
    delete conflicts;
    archives->getArchive(1, false)->setName("Gavlo-2 ny");
    ZdiConflictSet* written = nullptr;
    // The data was accepted and the commit refused. The conflict set still comes back, with the
    // server's reason in it.
    EXPECT_EQ(portal->portalUpdate(archives, &written), -7);
    std::unique_ptr<ZdiConflictSet> ownWritten(written);
    EXPECT_EQ(descriptions(written), std::vector<std::string>{"Commit refused"});

    // The type catalog: a clean update commits (1), one with an error rolls
    // back (0), a refused commit has its code.
    ZscArchiveManagerImpl* archiveManager = nullptr;
    ASSERT_EQ(access->logOnArchiveManagerDirect(serverName("arkiv", "ARCHIVE", "uuid-a", ns), "adm", "pw",
                                                &archiveManager, logged),
              nullptr);
    Owned<ZscArchiveManager> archive(archiveManager);
    {
        accesstest::ManagerDialogScript dialog(
            std::vector<DialogStep>{{serverName("katalog", "CATALOG", "uuid-c", ns), "127.0.0.1", ns, "adm", "pw"}});
        ZscObjectCatalogManagerImpl* catalogMade = nullptr;
        ZscArchiveManagerImpl* catalogArchive = nullptr;
        std::string user, password;
        // One log-on hands out two managers, one for the catalog and one for archives, and both
        // have to be released even if just one is used.
        ASSERT_EQ(access->logOnObjectCatalogManager(plat::qt::WindowId{}, "", user, password, &catalogMade,
                                                    &catalogArchive, logged),
                  nullptr);
        Owned<ZscObjectCatalogManager> catalog(catalogMade);
        Owned<ZscArchiveManager> unused(catalogArchive);
        // Round 1 gets two clean answers and returns 1. Round 2 gets conflict level 25 on the
        // update, rolls back and returns 0. Round 3 is clean until the commit is answered with
        // level 30, which gives -3.
        for (int code : {1, 0, -3}) {
            // An empty sequence is enough, as the scripted answers decide the outcome and not the
            // content.
            ZdiActionSequence sequence;
            ZdiConflictSet* answer = nullptr;
            EXPECT_EQ(catalog->typeCodeUpdate(&sequence, &answer), code);
            delete answer;
        }
    }
    portal.reset();
    archive.reset();
    access.reset();
    const auto records = peer.finish();
    const auto uploads = recordsOf(records, "upload");
    std::vector<std::string> commands;
    // Shortens a record to server and command. The search from position 7, just behind "upload ",
    // finds the space after the server name, and the last space begins the command: "upload portal
    // 8823 upload-5 ActionSequence ExecuteAction(Commit)" becomes "upload portal
    // ExecuteAction(Commit)". The upload numbers drop out, so other requests in between do not
    // matter.
    for (const std::string& line : uploads)
        if (line.find("ExecuteAction(") != std::string::npos)
            commands.push_back(line.substr(0, line.find(' ', 7)) + line.substr(line.rfind(' ')));
    // A refused commit is not followed by a rollback, neither on the portal nor in the last
    // catalog round. The one rollback belongs to the update that had an error.
    EXPECT_EQ(commands, (std::vector<std::string>{
                            "upload portal ExecuteAction(Commit)",
                            "upload katalog ExecuteAction(Commit)",
                            "upload katalog ExecuteAction(Rollback)",
                            "upload katalog ExecuteAction(Commit)",
                        }))
        << joined(records);
}

TEST(AccessManager, ServerTypesThatDoNotSuitAreRefusedBeforeAnythingIsSent)
{
    ModelServer peer(kManagerServers);
    const int ns = peer.port();
    std::unique_ptr<CZsAccessManager> access(getZsAccessManagerInstance(1));
    // The expected code also chooses the log-on to call: 2 is the archive manager, 3 the portal's
    // archive manager. A new row with another code would take the second branch.
    struct Case {
        const char* name;
        std::string server;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"archive manager on a portal", serverName("portal", "PORTAL", "uuid-p", ns), 2,
         "Archive managers cannot select server of type PORTAL !"},
        {"portal archive manager on an archive", serverName("arkiv", "ARCHIVE", "uuid-a", ns), 3,
         "Portal managers cannot select server of type ARCHIVE !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The out pointer starts at a real object so that the reset to null can be seen. The
        // object lives on the stack, so the log-on may overwrite the pointer but must not free
        // what it points to.
        ZscArchiveManagerImpl before(nullptr);
        ZscArchiveManagerImpl* made = &before;
        std::string logged = "unchanged";
        try {
            if (c.code == 2)
                access->logOnArchiveManagerDirect(c.server, "adm", "pw", &made, logged);
            else
                access->logOnPortalArchiveManagerDirect(c.server, "adm", "pw", &made, logged);
            // Reached when the log-on returns normally. An unsuitable server type is thrown as an
            // exception, while a refusal by the server comes back as an error result, as further
            // down.
            ADD_FAILURE() << "no exception";
        } catch (const CAccessException& e) {
            EXPECT_EQ(e.getCode(), c.code);
            EXPECT_EQ(std::string(e.getText()), c.text);
        }
        EXPECT_EQ(made, nullptr);
        // The name of the server is written after a log-on, not for one that was stopped, whereas
        // the manager pointer is cleared in both cases.
        EXPECT_EQ(logged, "unchanged");
    }
    // The portal's archive manager, and a refused log-on that hands out nothing.
    ZscArchiveManagerImpl* made = nullptr;
    std::string logged;
    EXPECT_EQ(textOf(access->logOnPortalArchiveManagerDirect(serverName("portal", "PORTAL", "uuid-p", ns), "adm", "pw",
                                                             &made, logged)),
              "null");
    Owned<ZscArchiveManager> manager(made);
    ZscPortalManagerImpl* refused = nullptr;
    EXPECT_EQ(textOf(access->logOnPortalManagerDirect(serverName("portal", "PORTAL", "uuid-p", ns), "adm", "feil",
                                                      &refused, logged)),
              "Wrong user name or password");
    EXPECT_EQ(refused, nullptr);
    // Before any log-on, selectServer takes any server.
    std::unique_ptr<CZsAccessManager> fresh(getZsAccessManagerInstance(1));
    fresh->selectServer(new ZdaServer(), "u", "p");
    manager.reset();
    access.reset();
    const auto records = peer.finish();
    // The two unsuitable types left no log-on here; the records are those of the accepted password
    // and of the wrong one.
    EXPECT_EQ(managerSteps(records), (std::vector<std::string>{
                                  "logon portal accepted eng;ManagerTicket;1;adm;7;secret-ok",
                                  "logon portal refused eng;ManagerTicket;1;adm;9;secret-wrong",
                              }))
        << joined(records);
}

// Takes one archive manager through an update with an error, three archive set queries and the
// private archive, and then compares all its uploads in order.
TEST(AccessManager, ArchiveManagerRequests)
{
    // The first line answers the update. The next two are used up by the first two archive set
    // queries: a result without a set, then an error result. The third query finds no scripted
    // answer left and gets the archives of arkiv.
    ModelServer peer(kManagerServers +
                     "answer arkiv 8823 kind 8822; file conflicts 2:Advarsel\n"
                     "answer arkiv 8822 kind 8822; file result geodata\n"
                     "answer arkiv 8822 kind 8822; file result error Nei\n");
    const int ns = peer.port();
    std::unique_ptr<CZsAccessManager> access(getZsAccessManagerInstance(1));
    ZscArchiveManagerImpl* made = nullptr;
    std::string logged;
    ASSERT_EQ(access->logOnArchiveManagerDirect(serverName("arkiv", "ARCHIVE", "uuid-a", ns), "adm", "pw", &made, logged),
              nullptr);
    Owned<ZscArchiveManager> manager(made);
    access.reset();  // the managers it handed out stay

    // A warning of level 2 is an error: the update is rolled back.
    accesstest::Edits edits = accesstest::editSequence();
    // The sequence stays with the edits object, while the conflict set that comes back is the
    // caller's.
    std::unique_ptr<ZdiConflictSet> result(manager->handleUpdate(edits.sequence.get()));
    const auto lines = descriptions(result.get());
    // The manager puts its own notes around the server's conflicts: start, "Advarsel", rollback,
    // done. The size is asserted first because the checks below index into the list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("handleUpdate starts"), std::string::npos);
    EXPECT_EQ(lines[1], "Advarsel");
    EXPECT_NE(lines[2].find("handleUpdate executes a rollback"), std::string::npos);
    EXPECT_NE(lines[3].find("handleUpdate done"), std::string::npos);
    // The manager's start note has level 0, below the level 2 that forced the rollback, so it does
    // not count as an error itself.
    EXPECT_EQ(result->getConflict(0)->getLevel(), 0);

    // Archive sets: an answer without a set, an error answer.
    for (int round = 0; round < 2; ++round) {
        // Stack objects fill the out pointers, so the query has to set them to null on failure and
        // must not free them. Both kinds of useless answer give the same code, -4.
        ZdaArchiveSet archivesBefore;
        ZdiConflictSet conflictsBefore;
        ZdaArchiveSet* archives = &archivesBefore;
        ZdiConflictSet* conflicts = &conflictsBefore;
        EXPECT_EQ(manager->archiveSetQuery(&archives, &conflicts), -4);
        EXPECT_EQ(archives, nullptr);
        EXPECT_EQ(conflicts, nullptr);
    }
    ZdaArchiveSet* archives = nullptr;
    ZdiConflictSet* conflicts = nullptr;
    // The failed queries leave the manager usable: the same call now succeeds on the same
    // connection.
    EXPECT_EQ(manager->archiveSetQuery(&archives, &conflicts), 0);
    std::unique_ptr<ZdaArchiveSet> ownArchives(archives);
    delete conflicts;
    EXPECT_EQ(names(archives), "Gavlo-9");

    ZdaPrivateArchive* privateArchive = nullptr;
    // The set from the query before is already deleted, so the pointer is cleared before it is
    // handed in again.
    conflicts = nullptr;
    EXPECT_EQ(manager->privateArchiveQuery(&privateArchive, &conflicts), 0);
    std::unique_ptr<ZdaPrivateArchive> ownPrivate(privateArchive);
    delete conflicts;
    ASSERT_NE(privateArchive, nullptr);
    EXPECT_EQ(privateArchive->getName(), "arkiv");
    conflicts = nullptr;
    // The archive goes back as it was fetched. The update is recorded under kind 8825, while the
    // query for it leaves no upload line in the list below.
    EXPECT_EQ(manager->privateArchiveUpdate(privateArchive, &conflicts), 0);
    delete conflicts;
    manager.reset();
    const auto records = peer.finish();
    // The archive manager fetches its sets read-only (readonly=1), unlike the portal manager,
    // which fetches them for editing. After the faulty update there is a rollback and no commit.
    EXPECT_EQ(managerSteps(records), (std::vector<std::string>{
                                  "logon arkiv accepted eng;ManagerTicket;1;adm;7;secret-ok",
                                  "upload arkiv 8823 upload-1 ActionSequence Create(ids=11),Replace(ids=12)",
                                  "upload arkiv 8823 upload-2 ActionSequence ExecuteAction(Rollback)",
                                  "upload arkiv 8822 upload-3 GeodataRequest readonly=1 extents=-9010,-9017 "
                                  "spatials= where=-",
                                  "upload arkiv 8822 upload-4 GeodataRequest readonly=1 extents=-9010,-9017 "
                                  "spatials= where=-",
                                  "upload arkiv 8822 upload-5 GeodataRequest readonly=1 extents=-9010,-9017 "
                                  "spatials= where=-",
                                  "upload arkiv 8825 upload-6 PrivateArchive name=arkiv resolution=0",
                              }))
        << joined(records);
}

// The catalog log-on gives two managers over one connection. Two rounds release them in opposite
// order to show that the connection lasts until the second one is gone.
TEST(AccessManager, TheTypeCatalogAndOneConnectionForTwoManagers)
{
    ModelServer peer(kManagerServers);
    const int ns = peer.port();
    const std::string catalogServer = serverName("katalog", "CATALOG", "uuid-c", ns);
    std::unique_ptr<CZsAccessManager> access(getZsAccessManagerInstance(1));
    for (bool catalogFirst : {true, false}) {
        SCOPED_TRACE(catalogFirst);
        accesstest::ManagerDialogScript dialog(
            std::vector<DialogStep>{{catalogServer, "127.0.0.1", ns, "adm", "pw"}});
        ZscObjectCatalogManagerImpl* catalogMade = nullptr;
        ZscArchiveManagerImpl* archiveMade = nullptr;
        std::string user = "adm", password = "pw", logged;
        ASSERT_EQ(access->logOnObjectCatalogManager(plat::qt::WindowId{}, "uuid-c", user, password, &catalogMade,
                                                    &archiveMade, logged),
                  nullptr);
        // Asserted and not just expected, because the next lines read the first call.
        ASSERT_EQ(dialog.calls.size(), 1u);
        EXPECT_EQ(dialog.calls[0].serverType, ZqServerType::SrvCatalog);
        EXPECT_EQ(dialog.calls[0].managerType, ZqManagerType::MgrTypeCatalog);
        EXPECT_EQ(dialog.calls[0].preselected, "uuid-c");
        EXPECT_EQ(logged, catalogServer);
        Owned<ZscObjectCatalogManager> catalog(catalogMade);
        Owned<ZscArchiveManager> archive(archiveMade);

        // The registry handed out is the caller's alone.
        ZdiComposedTypeRegistry* registry = nullptr;
        ZdiConflictSet* conflicts = nullptr;
        EXPECT_EQ(catalog->typeCodeQuery(&registry, &conflicts), 0);
        // The registry is freed by the test while the managers live on. In the second round the
        // catalog is asked again afterwards, so it must not depend on this copy.
        std::unique_ptr<ZdiComposedTypeRegistry> ownRegistry(registry);
        delete conflicts;
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry->getName(), "Portal");
        EXPECT_GT(registry->getFeatureTypeRegistry()->numFeatureTypes(), 0);

        // Either manager may go first; the other still has the connection.
        if (catalogFirst)
            catalog.reset();
        else
            archive.reset();
        ZdiTypeRegistryRequest request;
        // The pointer that is still set tells which manager was kept. The remaining one sends a
        // real request, which would fail if the first release had closed the shared connection.
        if (archive) {
            std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter> answer(archive->handleQuery(&request, nullptr));
            EXPECT_NE(dynamic_cast<ZdiTypeRegistryResult*>(answer.get()), nullptr);
        } else {
            ZdiComposedTypeRegistry* second = nullptr;
            // A null in place of the conflict set pointer is allowed for callers who do not want
            // the conflicts.
            EXPECT_EQ(catalog->typeCodeQuery(&second, nullptr), 0);
            delete second;
        }
    }
    access.reset();
    const auto records = peer.finish();
    // Two rounds with two managers each make two log-ons and two goodbyes, not four: the
    // connection is opened once a round and closed once, whichever manager goes first.
    EXPECT_EQ(recordsOf(records, "logon").size(), 2u) << joined(records);
    EXPECT_EQ(recordsOf(records, "goodbye").size(), 2u) << joined(records);
}

// A refused log-on through the dialog is not the end: the dialog opens again with the server's
// message until a log-on succeeds or the dialog itself gives up.
TEST(AccessManager, TheDialogComesAgainWithTheServersMessage)
{
    ModelServer peer(kManagerServers);
    const int ns = peer.port();
    const std::string portalServer = serverName("portal", "PORTAL", "uuid-p", ns);
    std::unique_ptr<CZsAccessManager> access(getZsAccessManagerInstance(1));
    {
        // The first step gives a wrong password and the second the right one, so two dialog calls
        // and two log-ons are expected.
        accesstest::ManagerDialogScript dialog(std::vector<DialogStep>{
            {portalServer, "127.0.0.1", ns, "adm", "feil"},
            {portalServer, "127.0.0.1", ns, "adm", "pw"},
        });
        accesstest::WaitRecorder wait;
        ZscPortalManagerImpl* made = nullptr;
        std::string user, password, logged;
        EXPECT_EQ(textOf(access->logOnPortalManager(plat::qt::WindowId{}, "", user, password, &made, logged)), "null");
        Owned<ZscPortalManager> manager(made);
        EXPECT_NE(manager, nullptr);
        ASSERT_EQ(dialog.calls.size(), 2u);
        EXPECT_EQ(dialog.calls[0].message, "");
        // The first dialog opens without a message; the second carries the text of the refusal.
        EXPECT_EQ(dialog.calls[1].message, "Wrong user name or password");
        EXPECT_EQ(dialog.calls[1].serverType, ZqServerType::SrvPortal);
        EXPECT_EQ(dialog.calls[1].managerType, ZqManagerType::MgrPortal);
        // The wait display is on during a log-on attempt and off again before the dialog returns,
        // which gives one on and off pair for each of the two attempts.
        EXPECT_EQ(accesstest::WaitRecorder::calls, (std::vector<std::string>{"on", "off", "on", "off"}));
    }
    // The dialog's failures hand out nothing.
    const std::pair<int, std::string> failures[] = {{-1, "Resource load error"}, {-2, messageOf(36)}, {7, messageOf(38)}};
    for (const auto& [answer, text] : failures) {
        // The braces make a list with one step converted from the number, not a list of that many
        // steps.
        accesstest::ManagerDialogScript dialog(std::vector<DialogStep>{answer});
        ZscArchiveManagerImpl* made = nullptr;
        std::string user, password, logged;
        EXPECT_EQ(textOf(access->logOnArchiveManager(plat::qt::WindowId{}, "", user, password, &made, logged)), text);
        EXPECT_EQ(made, nullptr);
        // at() throws if the dialog was not called, where plain indexing into an empty list would
        // be undefined.
        EXPECT_EQ(dialog.calls.at(0).serverType, ZqServerType::SrvArchive);
    }
    access.reset();
    const auto records = peer.finish();
    // Both lines come from the portal log-on above; the three failed dialogs sent no log-on to a
    // server.
    EXPECT_EQ(recordsOf(records, "logon"), (std::vector<std::string>{
                                               "logon portal refused eng;ManagerTicket;1;adm;9;secret-wrong",
                                               "logon portal accepted eng;ManagerTicket;1;adm;7;secret-ok",
                                           }))
        << joined(records);
}

}  // namespace
