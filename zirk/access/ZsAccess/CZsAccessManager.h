#pragma once
// The access manager of administrative tools: getZsAccessManagerInstance(1)
// gives one (the caller deletes it). It logs a user on to one model server as
// a manager, chosen in the manager logon dialog or named by its composed
// server name, and hands out the managers of ZscManagers.h bound to that
// log-on. A server whose type does not suit the manager asked for is refused
// with CAccessExceptionImpl (code 1 object catalog, 2 archive, 3 portal).
//
// Log-on results: null on success, else a new error result that the caller
// owns; on failure no manager is handed out. serverName receives the composed
// name of the server logged on to.
#include <cstdint>
#include <string>

#include "CAccessException.h"
#include "ZsAccess_export.h"
#include "ZscManagers.h"

namespace plat::qt {
enum class WindowId : uint64_t;
}

class ZdaServer;
class ZdiErrorResult;

class ZSACCESS_EXPORT CZsAccessManager {
public:
    // 0: ends the manager (managers it handed out stay).
    virtual ~CZsAccessManager();
    // 1: takes the server over with copies of the texts when its type suits
    // the manager of the last log-on (any type before one); throws otherwise,
    // and the server stays the caller's.
    virtual void selectServer(ZdaServer* server, const std::string& userName, const std::string& password) = 0;
    // 2 to 5: through the manager logon dialog, shown again with the server's
    // message until a log-on succeeds or the dialog ends. uuid preselects a
    // server; userName and password go to the dialog, which may change them.
    // 2 hands out an object-catalog and an archive manager of a catalog server.
    virtual ZdiErrorResult* logOnObjectCatalogManager(plat::qt::WindowId parent, std::string uuid,
                                                      std::string& userName, std::string& password,
                                                      ZscObjectCatalogManagerImpl** catalogManager,
                                                      ZscArchiveManagerImpl** archiveManager,
                                                      std::string& serverName) = 0;
    virtual ZdiErrorResult* logOnPortalManager(plat::qt::WindowId parent, std::string uuid, std::string& userName,
                                               std::string& password, ZscPortalManagerImpl** manager,
                                               std::string& serverName) = 0;
    virtual ZdiErrorResult* logOnArchiveManager(plat::qt::WindowId parent, std::string uuid, std::string& userName,
                                                std::string& password, ZscArchiveManagerImpl** manager,
                                                std::string& serverName) = 0;
    // An archive manager of a portal server.
    virtual ZdiErrorResult* logOnPortalArchiveManager(plat::qt::WindowId parent, std::string uuid,
                                                      std::string& userName, std::string& password,
                                                      ZscArchiveManagerImpl** manager, std::string& serverName) = 0;
    // 6 to 8: to the server of a composed server name.
    virtual ZdiErrorResult* logOnPortalManagerDirect(std::string composedServerName, const std::string& userName,
                                                     const std::string& password, ZscPortalManagerImpl** manager,
                                                     std::string& serverName) = 0;
    virtual ZdiErrorResult* logOnPortalArchiveManagerDirect(std::string composedServerName,
                                                            const std::string& userName, const std::string& password,
                                                            ZscArchiveManagerImpl** manager,
                                                            std::string& serverName) = 0;
    virtual ZdiErrorResult* logOnArchiveManagerDirect(std::string composedServerName, const std::string& userName,
                                                      const std::string& password, ZscArchiveManagerImpl** manager,
                                                      std::string& serverName) = 0;

protected:
    CZsAccessManager() = default;
    CZsAccessManager(const CZsAccessManager&) = default;
    CZsAccessManager& operator=(const CZsAccessManager&) = default;
};

// 1 gives a new access manager (the caller deletes it); any other version null.
extern "C" ZSACCESS_EXPORT CZsAccessManager* getZsAccessManagerInstance(int interfaceVersion);
