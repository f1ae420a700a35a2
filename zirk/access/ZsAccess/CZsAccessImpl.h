#pragma once
// The access object behind CZsAccess: the state of the user's work (portal
// connection, credentials, archive connections and what is known about the
// archives). Internal to the library.
//
// The operations live in files by topic: CZsAccessImpl.cpp (the object, its
// version, the argument checks of the global operations), _LogOn (the portal
// log-on), _Portals (the portal list), _Tasks (the portal's tasks), _TaskFiles
// (task and profile files, archive lists) and _Pending (operations not yet
// part of this library, which answer a clear error result).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveEntry.h"
#include "CZsAccess.h"
#include "ReceivedObjects.h"
#include "ZdaServer.h"
#include "ZdcNameObject.h"

class CommunicationHandler;
class ZdiRequest;
class ZdiResult;
class ZdpTaskAreaOfInterest;
class TypeRegistry_Services;
struct ArchiveFacts;

class CZsAccessImpl final : public CZsAccess {
public:
    CZsAccessImpl();
    ~CZsAccessImpl();
    CZsAccessImpl(const CZsAccessImpl&) = delete;
    CZsAccessImpl& operator=(const CZsAccessImpl&) = delete;

    void release() override;
    void setPortalServer(ZdaServer* server, const std::string& userName, const std::string& password) override;
    ZdiErrorResult* logOff() override;
    ZdiErrorResult* logOn(plat::qt::WindowId parent, std::string language, unsigned flags, std::string& portalId,
                          std::string& userName, std::string& firstServerListFile, std::string& secondServerListFile,
                          std::string resourceFolder, std::string resourceLanguage, std::string& logicalName,
                          std::string& password) override;
    ZdiErrorResult* logOnToPortal(ZdcNameObject* portal, std::string language, const std::string& userName,
                                  const std::string& password) override;
    ZdiErrorResult* logOnByPortalNameC(const char* language, const char* serverListPath, const char* portalName,
                                       const char* userName, const char* password, char* textBuffer,
                                       int textBufferSize) override;
    ZdiErrorResult* logOnByPortalName(std::string language, const std::string& serverListPath,
                                      const std::string& portalName, const std::string& userName,
                                      const std::string& password, std::string& text) override;
    ZdiErrorResult* taskSetQuery(ZdpTaskSet** tasks) override;
    ZdiErrorResult* taskQuery(const ZdpPortalPersistent* task, ZdpSingleTask** result) override;
    ZdiErrorResult* profileQuery(const ZdpPortalPersistent* profile, ZdpProfile** result) override;
    ZdiErrorResult* removeArchiveFromTask(std::string archiveName, ZdpSingleTask* task) override;
    ZdiErrorResult* setArchiveReadOnly(std::string archiveName, ZdpProfile* profile) override;
    ZdiErrorResult* setArchiveReadOnly(std::string archiveName, ZdpSingleTask* task) override;
    ZdiErrorResult* removeArchiveFromProfile(std::string archiveName, ZdpProfile* profile) override;
    ZdiErrorResult* globalGeodataSetQuery(ZdiGeodataRequest* request, ZdpProfile* profile,
                                          ZdiComplexTransaction** transaction, ClientProgressInfo* progress) override;
    ZdiErrorResult* globalGeodataSetQuery(ZdiGeodataRequest* request, ZdpSingleTask* task,
                                          ZdiComplexTransaction** transaction, ClientProgressInfo* progress) override;
    ZdiErrorResult* globalGeodataSetUpdate(ZdpProfile* profile, ZdiComplexTransaction* transaction,
                                           ClientProgressInfo* progress, std::string portalId, std::string userName,
                                           bool commit, bool checkOnly, bool skipValidation) override;
    ZdiErrorResult* globalGeodataSetUpdate(ZdpSingleTask* task, ZdiComplexTransaction* transaction,
                                           ClientProgressInfo* progress, std::string portalId, std::string userName,
                                           bool commit, bool checkOnly, bool skipValidation) override;
    ZdiErrorResult* readTask(std::string path, ZdpSingleTask** task) override;
    ZdiErrorResult* writeTask(std::string path, ZdpSingleTask* task) override;
    ZdiErrorResult* readProfile(std::string path, ZdpProfile** profile) override;
    ZdiErrorResult* writeProfile(std::string path, ZdpProfile* profile) override;
    ZdiErrorResult* readPortalsFromNameservers(std::string serverListPath, bool clear) override;
    ZdiErrorResult* getNumPortals(int* count) override;
    ZdiErrorResult* getPortal(int index, ZdcNameObject** portal) override;
    void getVersion(int* apiVersion, std::string& versionText) override;
    ZdiConflictSet* validateGeodata(ZdiBase* geodata, ZdiTypeRegistry* typeRegistry, ZdiSelectionSet* excluded,
                                    int flags, double resolution, bool heightsAllowed) override;
    ZdiConflictSet* getLastConflictSet() override;

    // What the access manager keeps here: the server, user and password of
    // its last selectServer.
    ZdaServer* portalServer() const { return m_pPortalServer.get(); }
    const std::string& userName() const { return m_userName; }
    const std::string& password() const { return m_password; }

private:
    // The last step of every log-on: the server (taken over) with the user
    // and password through setPortalServer, a new portal connection and the
    // log-on request on it. A refused log-on drops the connection again.
    ZdiErrorResult* sendLogOnRequest(std::unique_ptr<ZdaServer> server, const std::string& userName,
                                     const std::string& password, const std::string& language);
    // True (and logged) when the user name is the one set for no log-on at
    // all; the kept user name becomes "matrikkelserver" when it is empty.
    bool isNoLogonUser(const std::string& userName, const std::string& portal);
    ZdiErrorResult* queryArea(ZdpTaskAreaOfInterest* area, const std::string& name, ZdiGeodataRequest* request,
                              ZdiComplexTransaction** transaction, ClientProgressInfo* progress);
    // A non-empty portal id or user name given to an update replaces the kept one.
    void takeUpdateIdentity(const std::string& portalId, const std::string& userName);
    // The internal forms of the global operations, run once the slots have
    // fixed the area of interest.
    ZdiErrorResult* runGlobalGeodataSetQuery(ZdiRequest* request, ZdiComplexTransaction** transaction,
                                             ClientProgressInfo* progress);
    ZdiErrorResult* runGlobalGeodataSetUpdate(ZdiComplexTransaction* transaction, ClientProgressInfo* progress,
                                              bool commit, bool checkOnly, bool skipValidation);

    struct ServicesRelease {
        void operator()(TypeRegistry_Services* services) const;
    };

    std::unique_ptr<TypeRegistry_Services, ServicesRelease> m_pTypeRegistryServices;
    std::vector<std::unique_ptr<CommunicationHandler>> m_archiveHandlers;
    std::unique_ptr<CommunicationHandler> m_pPortalCommunicationHandler;  // set: logged on
    std::vector<ArchiveEntry> m_archiveEntries;
    ClientProgressInfo* m_pProgressInfo = nullptr;            // the caller's, for one call
    ZdpTaskAreaOfInterest* m_pAreaOfInterest = nullptr;      // the task's or profile's
    std::string m_language;
    std::unique_ptr<ZdaServer> m_pPortalServer;
    std::string m_userName;
    std::string m_password;  // wiped when replaced and at the end
    std::string m_portalId;
    std::string m_taskName;
    std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter> m_pPendingResult;  // with what it carries
    std::unique_ptr<ZdcNameObjectSet> m_pFirstServerList;
    std::unique_ptr<ZdcNameObjectSet> m_pSecondServerList;
    std::map<std::string, std::string> m_nameServerCache;
    std::map<std::string, std::unique_ptr<ArchiveFacts>> m_archiveFacts;
    std::unique_ptr<ZdiConflictSet> m_pLastConflictSet;
    ZdcNameObjectSet m_portals;
};
