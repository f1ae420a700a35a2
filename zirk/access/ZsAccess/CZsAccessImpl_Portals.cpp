// The portal list: the portals that the name servers of server-list files
// know, gathered over calls, and copies of its entries for the caller.
#include <filesystem>
#include <list>
#include <map>

#include "CZsAccessImpl.h"
#include "CZsNameServiceAPI.h"
#include "ServerLists.h"
#include "ZdaServer.h"
#include "ZdiResult.h"
#include "ZqServerName.h"
#include "ZsClientUI.h"

namespace {

bool portalListed(const ZdcNameObjectSet& portals, const std::string& serverName)
{
    for (int i = 0; i < portals.numNameObjects(); ++i)
        if (portals.getNameObject(static_cast<std::uint32_t>(i))->getServerName() == serverName)
            return true;
    return false;
}

}  // namespace

ZdiErrorResult* CZsAccessImpl::readPortalsFromNameservers(std::string serverListPath, bool clear)
{
    if (clear) {
        m_nameServerCache.clear();
        m_portals.clearNameObjects();
    }
    std::error_code ec;
    if (!std::filesystem::exists(serverListPath, ec))
        return new ZdiErrorResult(nullptr, "Serverlist do not exist");

    // The name servers of the file that were not asked under the same name
    // before. A name server goes into the cache only once it has answered, so
    // that one that failed is asked again by the next call.
    std::map<std::string, std::string> seen = m_nameServerCache;
    std::map<std::string, std::string> toAsk;
    if (std::unique_ptr<ZdcNameObjectSet> list = zsaccess::readServerList(serverListPath)) {
        for (int i = 0; i < list->numNameObjects(); ++i) {
            const std::string composed = list->getNameObject(static_cast<std::uint32_t>(i))->getServerName();
            std::string logicalName, type, uuid, host;
            int port = 0;
            ZqServerName::Decompose(composed, logicalName, type, uuid, host, port);
            if (type != "NAME_SERVER")
                continue;
            std::string& cached = seen[uuid];
            if (cached != composed) {
                cached = composed;
                toAsk[uuid] = composed;
            }
        }
    }

    for (const auto& [uuid, composed] : toAsk) {
        std::string logicalName, type, ignored, host;
        int port = 0;
        ZqServerName::Decompose(composed, logicalName, type, ignored, host, port);
        std::unique_ptr<ZdaServer> server = zsaccess::nameServer(type, uuid, host, port);
        int status = 0;
        CZsNameServiceAPI nameService(server.get(), status);
        if (status == -5)
            return UI_CreateErrorResult(74);
        if (status != 0 || !nameService.isConnected())
            continue;
        std::list<std::string> names;
        if (nameService.getAllExistingServers(&names) != 0)
            continue;
        m_nameServerCache[uuid] = composed;
        for (const std::string& name : names) {
            std::string portalLogicalName, portalType, portalUuid, portalHost;
            int portalPort = 0;
            ZqServerName::Decompose(name, portalLogicalName, portalType, portalUuid, portalHost, portalPort);
            // A portal that two name servers know, or that an earlier call
            // listed, is listed once: the editor refuses lists with repeats.
            if (portalType == "PORTAL" && !portalListed(m_portals, name))
                m_portals.addNameObject(new ZdcNameObject(name, host, port, ""));
        }
    }
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::getNumPortals(int* count)
{
    if (count != nullptr)
        *count = m_portals.numNameObjects();
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::getPortal(int index, ZdcNameObject** portal)
{
    if (portal == nullptr)
        return nullptr;
    *portal = nullptr;
    if (index < 0)
        return nullptr;
    try {
        if (const ZdcNameObject* entry = m_portals.getNameObject(static_cast<std::uint32_t>(index)))
            *portal = new ZdcNameObject(entry->getServerName(), entry->getIPaddress(), entry->getPort(),
                                        entry->getDescription());
    } catch (...) {
        *portal = nullptr;
    }
    return nullptr;
}
