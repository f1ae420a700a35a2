#pragma once
// The access manager behind CZsAccessManager: an inner access object keeps
// the selected server, user and password; the manager kind of the running
// log-on decides which server type may be selected. Internal to the library.
#include <memory>

#include "CZsAccessManager.h"

class CZsAccessImpl;
class CommunicationHandler;

class CZsAccessManagerImpl final : public CZsAccessManager {
public:
    // The kinds of manager, in the order of the former interface's numbers.
    enum Kind : int { kAnyServer = 0, kObjectCatalog = 1, kArchive = 2, kPortal = 3 };

    CZsAccessManagerImpl();
    ~CZsAccessManagerImpl() override;
    CZsAccessManagerImpl(const CZsAccessManagerImpl&) = delete;
    CZsAccessManagerImpl& operator=(const CZsAccessManagerImpl&) = delete;

    void selectServer(ZdaServer* server, const std::string& userName, const std::string& password) override;
    ZdiErrorResult* logOnObjectCatalogManager(plat::qt::WindowId parent, std::string uuid, std::string& userName,
                                              std::string& password, ZscObjectCatalogManagerImpl** catalogManager,
                                              ZscArchiveManagerImpl** archiveManager,
                                              std::string& serverName) override;
    ZdiErrorResult* logOnPortalManager(plat::qt::WindowId parent, std::string uuid, std::string& userName,
                                       std::string& password, ZscPortalManagerImpl** manager,
                                       std::string& serverName) override;
    ZdiErrorResult* logOnArchiveManager(plat::qt::WindowId parent, std::string uuid, std::string& userName,
                                        std::string& password, ZscArchiveManagerImpl** manager,
                                        std::string& serverName) override;
    ZdiErrorResult* logOnPortalArchiveManager(plat::qt::WindowId parent, std::string uuid, std::string& userName,
                                              std::string& password, ZscArchiveManagerImpl** manager,
                                              std::string& serverName) override;
    ZdiErrorResult* logOnPortalManagerDirect(std::string composedServerName, const std::string& userName,
                                             const std::string& password, ZscPortalManagerImpl** manager,
                                             std::string& serverName) override;
    ZdiErrorResult* logOnPortalArchiveManagerDirect(std::string composedServerName, const std::string& userName,
                                                    const std::string& password, ZscArchiveManagerImpl** manager,
                                                    std::string& serverName) override;
    ZdiErrorResult* logOnArchiveManagerDirect(std::string composedServerName, const std::string& userName,
                                              const std::string& password, ZscArchiveManagerImpl** manager,
                                              std::string& serverName) override;

    Kind kind() const { return m_kind; }

private:
    using Connection = std::shared_ptr<CommunicationHandler>;

    // The log-on to the server of a composed name; on success the connection.
    ZdiErrorResult* logOnDirect(Kind kind, const std::string& composedServerName, const std::string& userName,
                                const std::string& password, Connection& connection, std::string& serverName);
    // The log-on through the manager dialog, shown until it succeeds or ends.
    ZdiErrorResult* logOnWithDialog(Kind kind, plat::qt::WindowId parent, const std::string& uuid,
                                    std::string& userName, std::string& password, Connection& connection,
                                    std::string& serverName);
    // The log-on request on a new connection to the selected server; null
    // with the connection, or the refusal.
    ZdiErrorResult* sendLogOn(const std::string& userName, const std::string& password, Connection& connection);

    // Clears the out-parameter, runs the log-on and hands out a new manager
    // on its connection.
    template <class Manager, class LogOn>
    ZdiErrorResult* handOut(Manager** manager, LogOn logOn);

    struct InnerRelease {
        void operator()(CZsAccessImpl* inner) const;
    };
    std::unique_ptr<CZsAccessImpl, InnerRelease> m_inner;
    Kind m_kind = kAnyServer;
};
