#pragma once
// ZsAccess: the one door through which the map editor reaches the model
// server. A client asks getZsAccessInstance(2) for the access object, keeps it
// and ends it with release(); the object must not be deleted (its destructor
// is not public). One operation at a time: the object has no lock.
//
// Results: an operation that returns a ZdiErrorResult answers null on success
// or a new error result that the caller owns and deletes. Objects handed back
// through out-parameters are the caller's; objects passed in stay the caller's.
// Texts are 8-bit strings in the suite's character set.
//
// The transport is the model server's protocol in the clear; the name service
// is not authenticated and secrets travel only scrambled. Use it on trusted
// networks only.
#include <cstdint>
#include <string>

#include "CAccessException.h"
#include "ClientProgressInfo.h"
#include "ZsAccess_export.h"

namespace plat::qt {
enum class WindowId : uint64_t;
}

class ZdaServer;
class ZdcNameObject;
class ZdiBase;
class ZdiComplexTransaction;
class ZdiConflictSet;
class ZdiErrorResult;
class ZdiGeodataRequest;
class ZdiSelectionSet;
class ZdiTypeRegistry;
class ZdpPortalPersistent;
class ZdpProfile;
class ZdpSingleTask;
class ZdpTaskSet;
class CZsAccessManager;

// The 28 operations in slot order (the editor calls them by slot).
class CZsAccess {
public:
    // 0: destroys and frees the object.
    virtual void release() = 0;
    // 1: takes the server over as the portal server (the one before is freed
    // unless it is the same); keeps copies of the texts.
    virtual void setPortalServer(ZdaServer* server, const std::string& userName, const std::string& password) = 0;
    // 2: ends the portal connection; message 33 when there is none.
    virtual ZdiErrorResult* logOff() = 0;
    // 3: log-on through the logon dialog.
    virtual ZdiErrorResult* logOn(plat::qt::WindowId parent, std::string language, unsigned flags,
                                  std::string& portalId, std::string& userName, std::string& firstServerListFile,
                                  std::string& secondServerListFile, std::string resourceFolder,
                                  std::string resourceLanguage, std::string& logicalName,
                                  std::string& password) = 0;
    // 4: log-on to a portal of the portal list (the editor's log-on).
    virtual ZdiErrorResult* logOnToPortal(ZdcNameObject* portal, std::string language, const std::string& userName,
                                          const std::string& password) = 0;
    // 5: the character-pointer form of slot 6; textBuffer receives its text.
    virtual ZdiErrorResult* logOnByPortalNameC(const char* language, const char* serverListPath,
                                               const char* portalName, const char* userName, const char* password,
                                               char* textBuffer, int textBufferSize) = 0;
    // 6: log-on to a portal found by name in a server-list file.
    virtual ZdiErrorResult* logOnByPortalName(std::string language, const std::string& serverListPath,
                                              const std::string& portalName, const std::string& userName,
                                              const std::string& password, std::string& text) = 0;
    // 7: all tasks of the portal; fills the caller's set or hands back a new one.
    virtual ZdiErrorResult* taskSetQuery(ZdpTaskSet** tasks) = 0;
    // 8: one task by its persistent id; throws CAccessExceptionImpl (code 1)
    // when not logged on.
    virtual ZdiErrorResult* taskQuery(const ZdpPortalPersistent* task, ZdpSingleTask** result) = 0;
    // 9: not implemented: always throws CAccessExceptionImpl (code 1).
    virtual ZdiErrorResult* profileQuery(const ZdpPortalPersistent* profile, ZdpProfile** result) = 0;
    // 10 to 13: leave an archive out of a task or profile, or make it read-only.
    virtual ZdiErrorResult* removeArchiveFromTask(std::string archiveName, ZdpSingleTask* task) = 0;
    virtual ZdiErrorResult* setArchiveReadOnly(std::string archiveName, ZdpProfile* profile) = 0;
    virtual ZdiErrorResult* setArchiveReadOnly(std::string archiveName, ZdpSingleTask* task) = 0;
    virtual ZdiErrorResult* removeArchiveFromProfile(std::string archiveName, ZdpProfile* profile) = 0;
    // 14, 15: fetch geodata from every archive of a profile's or task's area.
    virtual ZdiErrorResult* globalGeodataSetQuery(ZdiGeodataRequest* request, ZdpProfile* profile,
                                                  ZdiComplexTransaction** transaction,
                                                  ClientProgressInfo* progress) = 0;
    virtual ZdiErrorResult* globalGeodataSetQuery(ZdiGeodataRequest* request, ZdpSingleTask* task,
                                                  ZdiComplexTransaction** transaction,
                                                  ClientProgressInfo* progress) = 0;
    // 16, 17: write edits back across the archives of a profile or task.
    virtual ZdiErrorResult* globalGeodataSetUpdate(ZdpProfile* profile, ZdiComplexTransaction* transaction,
                                                   ClientProgressInfo* progress, std::string portalId,
                                                   std::string userName, bool commit, bool checkOnly,
                                                   bool skipValidation) = 0;
    virtual ZdiErrorResult* globalGeodataSetUpdate(ZdpSingleTask* task, ZdiComplexTransaction* transaction,
                                                   ClientProgressInfo* progress, std::string portalId,
                                                   std::string userName, bool commit, bool checkOnly,
                                                   bool skipValidation) = 0;
    // 18 to 21: task and profile files.
    virtual ZdiErrorResult* readTask(std::string path, ZdpSingleTask** task) = 0;
    virtual ZdiErrorResult* writeTask(std::string path, ZdpSingleTask* task) = 0;
    virtual ZdiErrorResult* readProfile(std::string path, ZdpProfile** profile) = 0;
    virtual ZdiErrorResult* writeProfile(std::string path, ZdpProfile* profile) = 0;
    // 22 to 24: the portal list.
    virtual ZdiErrorResult* readPortalsFromNameservers(std::string serverListPath, bool clear) = 0;
    virtual ZdiErrorResult* getNumPortals(int* count) = 0;
    // A new copy of entry index (the caller owns it), or null.
    virtual ZdiErrorResult* getPortal(int index, ZdcNameObject** portal) = 0;
    // 25: the interface version and the server product version.
    virtual void getVersion(int* apiVersion, std::string& versionText) = 0;
    // 26: validates geodata; the new conflict set is the caller's.
    virtual ZdiConflictSet* validateGeodata(ZdiBase* geodata, ZdiTypeRegistry* typeRegistry,
                                            ZdiSelectionSet* excluded, int flags, double resolution,
                                            bool heightsAllowed) = 0;
    // 27: a copy of the conflicts of the last global query, or null.
    virtual ZdiConflictSet* getLastConflictSet() = 0;

protected:
    // Not public, so that `delete` does not compile: end the object with release().
    ~CZsAccess() = default;
};

// 2 gives a new access object; any other version shows a fatal message and
// gives null.
extern "C" ZSACCESS_EXPORT CZsAccess* getZsAccessInstance(int interfaceVersion);
// 1 gives a new access manager for administrative tools (CZsAccessManager.h;
// the caller deletes it); any other version gives null.
extern "C" ZSACCESS_EXPORT CZsAccessManager* getZsAccessManagerInstance(int interfaceVersion);
