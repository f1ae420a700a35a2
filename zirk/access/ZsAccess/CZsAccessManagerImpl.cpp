// The access manager: manager log-ons (dialog or composed server name) and
// the managers they hand out, which share the log-on's connection.
#include "CZsAccessManagerImpl.h"

#include "CZsAccessImpl.h"
#include "CommunicationHandler.h"
#include "LogOnDialogs.h"
#include "ServerLists.h"
#include "WaitCursor.h"
#include "ZdaServer.h"
#include "ZdcNameObject.h"
#include "ZdiResult.h"
#include "ZqServerName.h"
#include "ZqServerType.h"
#include "ZsClientUI.h"

namespace {

// One row of the table in typesOf. The refusal is only the start of a sentence: selectServer
// appends the server's type name and " !", so the text must keep its trailing space.
struct KindTypes {
    ZqServerType::ZqServerTypeId server;
    ZqManagerType::ZqManagerTypeId manager;
    const char* refusal;
};

// The dialog log-on and the check in selectServer both read this table, so the types given to the
// dialog and the type accepted afterwards come from the same row. A new kind needs its case here,
// or it gets the SrvNone row at the end.
KindTypes typesOf(CZsAccessManagerImpl::Kind kind)
{
    switch (kind) {
    case CZsAccessManagerImpl::kObjectCatalog:
        return {ZqServerType::SrvCatalog, ZqManagerType::MgrTypeCatalog,
                "Object Catalog managers cannot select server of type "};
    case CZsAccessManagerImpl::kArchive:
        return {ZqServerType::SrvArchive, ZqManagerType::MgrArchive, "Archive managers cannot select server of type "};
    case CZsAccessManagerImpl::kPortal:
        return {ZqServerType::SrvPortal, ZqManagerType::MgrPortal, "Portal managers cannot select server of type "};
    case CZsAccessManagerImpl::kAnyServer:
        break;
    }
    return {ZqServerType::SrvNone, ZqManagerType::MgrNone, ""};
}

}  // namespace

CZsAccessManager::~CZsAccessManager() = default;

// The unique_ptr ends the inner object through its own release() instead of delete. The body
// stands here because the header only forward-declares CZsAccessImpl.
void CZsAccessManagerImpl::InnerRelease::operator()(CZsAccessImpl* inner) const
{
    inner->release();
}

CZsAccessManagerImpl::CZsAccessManagerImpl() : m_inner(new CZsAccessImpl()) {}

// Log-on connections are not kept in this object, only in the managers handed out, so ending it
// leaves those connections open.
CZsAccessManagerImpl::~CZsAccessManagerImpl() = default;

// The check depends on m_kind, which each log-on sets and none resets. After a portal log-on, even
// a refused one, a direct call here accepts portal servers only. The type is checked before
// m_inner is touched, so a refusal leaves the earlier selection in place.
void CZsAccessManagerImpl::selectServer(ZdaServer* server, const std::string& userName, const std::string& password)
{
    const KindTypes types = typesOf(m_kind);
    if (m_kind != kAnyServer) {
        // A null server is compared under an empty type name instead of being dereferenced.
        const std::string type = server != nullptr ? server->getType() : std::string();
        ZqServerType::ZqServerTypeId id = ZqServerType::SrvNone;
        ZqServerType::TypeId(type, id);
        // The kind's number doubles as the exception code, so the enum values must not be
        // renumbered. With m_kind at kArchive (2), a server of another type throws code 2 and
        // "Archive managers cannot select server of type ", then the type and " !".
        if (id != types.server)
            throw CAccessExceptionImpl(m_kind, (types.refusal + type + " !").c_str());
    }
    m_inner->setPortalServer(server, userName, password);
}

// The server comes from m_inner, so selectServer must have run before. The user and password are
// the caller's arguments, not read from m_inner here.
ZdiErrorResult* CZsAccessManagerImpl::sendLogOn(const std::string& userName, const std::string& password,
                                                Connection& connection)
{
    // Each attempt gets its own handler; a refused one is destroyed on return. The kPortal here
    // belongs to CommunicationHandler and is used for every manager kind.
    auto attempt = std::make_shared<CommunicationHandler>(CommunicationHandler::kPortal);
    ZdiErrorResult* refused = attempt->logOn(CommunicationHandler::kManagerTicket, m_inner->portalServer(), userName,
                                             password, "eng", "");
    // The connection is set only on success, so callers may dereference it only after a null
    // result.
    if (refused == nullptr)
        connection = std::move(attempt);
    return refused;
}

ZdiErrorResult* CZsAccessManagerImpl::logOnDirect(Kind kind, const std::string& composedServerName,
                                                  const std::string& userName, const std::string& password,
                                                  Connection& connection, std::string& serverName)
{
    // Must come before selectServer, which judges the server by this kind.
    m_kind = kind;
    std::string logicalName, type, uuid, host;
    int port = 0;
    ZqServerName::Decompose(composedServerName, logicalName, type, uuid, host, port);
    // The arguments stand in another order than in Decompose (type and uuid before the logical
    // name). All are strings, so the compiler would not notice a swap.
    std::unique_ptr<ZdaServer> server = zsaccess::serverBehindNameService(type, uuid, logicalName, host, port);
    // The server stays ours until it is taken: a wrong type throws.
    selectServer(server.get(), userName, password);
    // m_inner owns the server from here on; without the release it would be deleted twice.
    server.release();
    if (ZdiErrorResult* refused = sendLogOn(userName, password, connection))
        return refused;
    serverName = connection->getServerName();
    return nullptr;
}

// Each round shows the dialog, selects the picked server and tries the log-on. The loop ends with
// a success, with an error result when the dialog gives no choice, or with the exception of
// selectServer, which is not turned into a message for another round.
ZdiErrorResult* CZsAccessManagerImpl::logOnWithDialog(Kind kind, plat::qt::WindowId parent, const std::string& uuid,
                                                      std::string& userName, std::string& password,
                                                      Connection& connection, std::string& serverName)
{
    m_kind = kind;
    const KindTypes types = typesOf(kind);
    std::string message;
    for (;;) {
        ZdcNameObject* picked = nullptr;
        const int answer = zsaccess::logOnDialogs().manager(parent, types.server, types.manager, uuid, userName,
                                                            password, message, picked);
        // Owned before the answer is looked at, so that every way out of the round frees the
        // picked object.
        std::unique_ptr<ZdcNameObject> chosen(picked);
        if (answer == -1)
            return new ZdiErrorResult(nullptr, "Resource load error");
        if (answer == -2)
            return UI_CreateErrorResult(36);
        // An answer of 0 without a picked server counts as an ended dialog too.
        if (answer != 0 || !chosen)
            return UI_CreateErrorResult(38);

        std::string logicalName, type, serverUuid, host;
        int port = 0;
        // Only the logical name, type and uuid are used from here; the address and port are taken
        // from the picked object, unlike in logOnDirect.
        ZqServerName::Decompose(chosen->getServerName(), logicalName, type, serverUuid, host, port);
        std::unique_ptr<ZdaServer> server = zsaccess::serverBehindNameService(
            type, serverUuid, logicalName, chosen->getIPaddress(), chosen->getPort());
        selectServer(server.get(), userName, password);
        server.release();
        if (m_inner->portalServer() == nullptr) {
            message = "No server selected.";
            continue;
        }

        ZdiErrorResult* refused = nullptr;
        {
            // The block limits the wait cursor to the request, so it is gone before the dialog is
            // shown again.
            zsaccess::WaitCursor wait;
            refused = sendLogOn(m_inner->userName(), m_inner->password(), connection);
        }
        if (refused == nullptr) {
            serverName = connection->getServerName();
            return nullptr;
        }
        // The dialog comes again and says why the last attempt failed.
        message = refused->getErrorMsg();
        // The refusal belongs to this function once sendLogOn returns it. Its text has to be
        // copied into message before the delete.
        delete refused;
    }
}

// Does the work of handOut for two managers on one log-on. Either out-pointer may be null, and
// that manager is then not made.
ZdiErrorResult* CZsAccessManagerImpl::logOnObjectCatalogManager(plat::qt::WindowId parent, std::string uuid,
                                                                std::string& userName, std::string& password,
                                                                ZscObjectCatalogManagerImpl** catalogManager,
                                                                ZscArchiveManagerImpl** archiveManager,
                                                                std::string& serverName)
{
    if (catalogManager != nullptr)
        *catalogManager = nullptr;
    Connection connection;
    if (ZdiErrorResult* failed =
            logOnWithDialog(kObjectCatalog, parent, uuid, userName, password, connection, serverName))
        return failed;
    // Both managers hold the one connection; it ends with the last of them.
    if (catalogManager != nullptr)
        *catalogManager = new ZscObjectCatalogManagerImpl(connection);
    if (archiveManager != nullptr)
        *archiveManager = new ZscArchiveManagerImpl(connection);
    return nullptr;
}

// Manager is deduced from the out-parameter, separately from the kind that the log-on checks.
// Clearing comes first, so the caller's pointer is null also when the log-on throws.
template <class Manager, class LogOn>
ZdiErrorResult* CZsAccessManagerImpl::handOut(Manager** manager, LogOn logOn)
{
    if (manager != nullptr)
        *manager = nullptr;
    Connection connection;
    if (ZdiErrorResult* failed = logOn(connection))
        return failed;
    // With a null out-pointer the log-on still runs and fills serverName, but its connection ends
    // on return because no manager shares it.
    if (manager != nullptr)
        *manager = new Manager(connection);
    return nullptr;
}

ZdiErrorResult* CZsAccessManagerImpl::logOnPortalManager(plat::qt::WindowId parent, std::string uuid,
                                                         std::string& userName, std::string& password,
                                                         ZscPortalManagerImpl** manager, std::string& serverName)
{
    // Capturing by reference works because handOut runs the lambda before it returns.
    return handOut(manager, [&](Connection& connection) {
        return logOnWithDialog(kPortal, parent, uuid, userName, password, connection, serverName);
    });
}

ZdiErrorResult* CZsAccessManagerImpl::logOnArchiveManager(plat::qt::WindowId parent, std::string uuid,
                                                          std::string& userName, std::string& password,
                                                          ZscArchiveManagerImpl** manager, std::string& serverName)
{
    return handOut(manager, [&](Connection& connection) {
        return logOnWithDialog(kArchive, parent, uuid, userName, password, connection, serverName);
    });
}

ZdiErrorResult* CZsAccessManagerImpl::logOnPortalArchiveManager(plat::qt::WindowId parent, std::string uuid,
                                                                std::string& userName, std::string& password,
                                                                ZscArchiveManagerImpl** manager,
                                                                std::string& serverName)
{
    // The kind is kPortal although an archive manager is handed out: the server must be a portal
    // server, and a wrong one is refused with code 3.
    return handOut(manager, [&](Connection& connection) {
        return logOnWithDialog(kPortal, parent, uuid, userName, password, connection, serverName);
    });
}

ZdiErrorResult* CZsAccessManagerImpl::logOnPortalManagerDirect(std::string composedServerName,
                                                               const std::string& userName,
                                                               const std::string& password,
                                                               ZscPortalManagerImpl** manager, std::string& serverName)
{
    // Without a dialog there is one attempt, and its refusal goes straight back to the caller.
    return handOut(manager, [&](Connection& connection) {
        return logOnDirect(kPortal, composedServerName, userName, password, connection, serverName);
    });
}

ZdiErrorResult* CZsAccessManagerImpl::logOnPortalArchiveManagerDirect(std::string composedServerName,
                                                                      const std::string& userName,
                                                                      const std::string& password,
                                                                      ZscArchiveManagerImpl** manager,
                                                                      std::string& serverName)
{
    return handOut(manager, [&](Connection& connection) {
        return logOnDirect(kPortal, composedServerName, userName, password, connection, serverName);
    });
}

ZdiErrorResult* CZsAccessManagerImpl::logOnArchiveManagerDirect(std::string composedServerName,
                                                                const std::string& userName,
                                                                const std::string& password,
                                                                ZscArchiveManagerImpl** manager,
                                                                std::string& serverName)
{
    // kArchive demands an archive server: the name of a portal server, which
    // logOnPortalArchiveManagerDirect accepts, throws code 2 here.
    return handOut(manager, [&](Connection& connection) {
        return logOnDirect(kArchive, composedServerName, userName, password, connection, serverName);
    });
}
