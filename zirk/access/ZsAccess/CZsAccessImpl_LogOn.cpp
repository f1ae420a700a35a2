// Log-on to a portal: chosen in the logon dialog, taken from the portal list,
// or found by name in a server-list file, directly or through the name
// servers it lists. Every form ends in one request on a new portal
// connection; a refused log-on leaves the object logged off.
#include <algorithm>
#include <cstring>
#include <list>

#include "CZsAccessImpl.h"
#include "CZsNameServiceAPI.h"
#include "CommunicationHandler.h"
#include "LogOnDialogs.h"
#include "ServerLists.h"
#include "WaitCursor.h"
#include "ZdaServer.h"
#include "ZdiResult.h"
#include "ZqRegQuery.h"
#include "ZqServerName.h"
#include "ZqWipe.h"
#include "ZsAccessTexts.h"
#include "ZsClientUI.h"
#include "ZsTreeViewer.h"

namespace {

const std::string kPortalType = "PORTAL";
const std::string kNameServerType = "NAME_SERVER";

struct LogOnServerName {
    std::string logicalName, type, uuid, host;
    int port = 0;
    bool valid = false;
};

LogOnServerName decomposeLogOnName(const std::string& name)
{
    LogOnServerName parts;
    parts.valid = ZqServerName::Decompose(name, parts.logicalName, parts.type, parts.uuid, parts.host, parts.port);
    return parts;
}

}  // namespace

ZdiErrorResult* CZsAccessImpl::sendLogOnRequest(std::unique_ptr<ZdaServer> server, const std::string& userName,
                                                const std::string& password, const std::string& language)
{
    static_cast<CZsAccess*>(this)->setPortalServer(server.release(), userName, password);
    m_pPortalCommunicationHandler.reset();
    m_pPortalCommunicationHandler = std::make_unique<CommunicationHandler>(CommunicationHandler::kPortal);
    m_language = language;
    ZdiErrorResult* result = m_pPortalCommunicationHandler->logOn(
        CommunicationHandler::kPortalAccessTicket, m_pPortalServer.get(), m_userName, m_password, language, "");
    if (result != nullptr) {
        ShowInDialog(static_cast<const ZdiResult*>(result), "CommunicationHandler::logOn result", "ZsAccess", false);
        // A refused log-on must not count as one: the link is not authenticated.
        m_pPortalCommunicationHandler.reset();
    }
    return result;
}

bool CZsAccessImpl::isNoLogonUser(const std::string& userName, const std::string& portal)
{
    if (userName != ZqRegQuery().GetNoLogonUser())
        return false;
    if (m_userName.empty())
        m_userName = "matrikkelserver";
    zsaccess::logLine(zsaccess::text::noLogonUsed(portal));
    return true;
}

ZdiErrorResult* CZsAccessImpl::logOn(plat::qt::WindowId parent, std::string language, unsigned flags,
                                     std::string& portalId, std::string& userName, std::string& firstServerListFile,
                                     std::string& secondServerListFile, std::string resourceFolder,
                                     std::string resourceLanguage, std::string& logicalName, std::string& password)
{
    m_pPortalCommunicationHandler.reset();
    m_pFirstServerList = zsaccess::readServerList(firstServerListFile);
    m_pSecondServerList = zsaccess::readServerList(secondServerListFile);

    const bool showOptions = flags != 0x400;
    const int pageFlags = showOptions ? static_cast<int>(flags & 3) : 0;
    const int buttonFlags = showOptions ? static_cast<int>((flags >> 2) & 3) : 0;
    int menuFlags = showOptions ? static_cast<int>((flags >> 4) & 0x1F) : 0;
    if (showOptions && (flags & 0x200) != 0)
        menuFlags += 0x20;

    std::string lastError;
    for (;;) {
        ZdcNameObject* chosen = nullptr;
        const int answer = zsaccess::logOnDialogs().client(
            parent, language, showOptions, pageFlags, buttonFlags, menuFlags, portalId, userName, firstServerListFile,
            secondServerListFile, resourceFolder, resourceLanguage, logicalName, password, lastError, chosen);
        std::unique_ptr<ZdcNameObject> portal(chosen);
        if (answer == -2)
            return UI_CreateErrorResult(36);
        if (answer == -1)
            return new ZdiErrorResult(nullptr, "Resource load error");
        if (answer != 0 || !portal)
            return UI_CreateErrorResult(38);

        const std::string serverName = portal->getServerName();
        const LogOnServerName parts = decomposeLogOnName(serverName);
        logicalName = parts.logicalName;
        portalId = parts.uuid;
        m_portalId = parts.valid && parts.type == kPortalType ? parts.uuid : serverName;

        ZdiErrorResult* result = nullptr;
        {
            zsaccess::WaitCursor wait;
            result = sendLogOnRequest(zsaccess::serverBehindNameService(kPortalType, m_portalId, parts.logicalName,
                                                                        portal->getIPaddress(), portal->getPort()),
                                      userName, password, language);
        }
        if (result == nullptr)
            return nullptr;
        lastError = result->getErrorMsg();
        delete result;
    }
}

ZdiErrorResult* CZsAccessImpl::logOnToPortal(ZdcNameObject* portal, std::string language, const std::string& userName,
                                             const std::string& password)
{
    if (portal == nullptr)
        return UI_CreateErrorResult(67);
    const LogOnServerName parts = decomposeLogOnName(portal->getServerName());
    m_portalId = parts.uuid;
    if (isNoLogonUser(userName, portal->getServerName()))
        return nullptr;
    return sendLogOnRequest(zsaccess::serverBehindNameService(parts.type, parts.uuid, parts.logicalName,
                                                              portal->getIPaddress(), portal->getPort()),
                            userName, password, language);
}

ZdiErrorResult* CZsAccessImpl::logOnByPortalNameC(const char* language, const char* serverListPath,
                                                  const char* portalName, const char* userName, const char* password,
                                                  char* textBuffer, int textBufferSize)
{
    const auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    std::string out;
    zq::WipedString secret(text(password));
    ZdiErrorResult* result = static_cast<CZsAccess*>(this)->logOnByPortalName(
        text(language), text(serverListPath), text(portalName), text(userName), secret.get(), out);
    if (textBuffer != nullptr && textBufferSize > 0) {
        textBuffer[0] = '\0';
        if (!out.empty()) {
            const std::size_t length = std::min(out.size(), static_cast<std::size_t>(textBufferSize - 1));
            std::memcpy(textBuffer, out.data(), length);
            textBuffer[length] = '\0';
        }
    }
    return result;
}

ZdiErrorResult* CZsAccessImpl::logOnByPortalName(std::string language, const std::string& serverListPath,
                                                 const std::string& portalName, const std::string& userName,
                                                 const std::string& password, std::string&)
{
    if (isNoLogonUser(userName, portalName)) {
        m_portalId = portalName;
        return nullptr;
    }
    std::unique_ptr<ZdcNameObjectSet> list = zsaccess::readServerList(zsaccess::serverListFile(serverListPath));
    if (!list)
        return UI_CreateErrorResult(66);

    const bool throughNameServers = userName == ZqRegQuery().GetNameServerRouteUser();
    if (throughNameServers)
        zsaccess::logLine(zsaccess::text::nameServerRouteUsed(portalName));
    for (int i = 0; i < list->numNameObjects(); ++i) {
        const ZdcNameObject* entry = list->getNameObject(static_cast<std::uint32_t>(i));
        const LogOnServerName parts = decomposeLogOnName(entry->getServerName());
        if (!parts.valid)
            continue;
        if (!throughNameServers) {
            if (!zsaccess::equalNoCase(parts.uuid, portalName))
                continue;
            if (parts.type != kPortalType)
                return UI_CreateErrorResult(68);
            m_portalId = portalName;
            auto portal = zsaccess::serverBehindNameService(parts.type, parts.uuid, parts.logicalName,
                                                            entry->getIPaddress(), entry->getPort());
            list.reset();
            ZdiErrorResult* result = sendLogOnRequest(std::move(portal), userName, password, language);
            m_pFirstServerList.reset();
            m_pSecondServerList = zsaccess::readServerList(zsaccess::serverListInFolder(serverListPath));
            return result;
        }

        if (parts.type != kNameServerType)
            continue;
        std::unique_ptr<ZdaServer> server = zsaccess::nameServer(parts.type, parts.uuid, parts.host, parts.port);
        int status = 0;
        CZsNameServiceAPI nameService(server.get(), status);
        if (status == -5)
            return UI_CreateErrorResult(74);
        std::list<std::string> names;
        nameService.getAllExistingServers(&names);
        for (const std::string& name : names) {
            const LogOnServerName found = decomposeLogOnName(name);
            if (found.uuid != portalName)
                continue;
            m_portalId = portalName;
            return sendLogOnRequest(zsaccess::serverBehindNameService(found.type, found.uuid, found.logicalName,
                                                                      entry->getIPaddress(), entry->getPort()),
                                    userName, password, language);
        }
    }
    return UI_CreateErrorResult(67);
}
