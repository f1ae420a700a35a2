// The access object: its life, its version, the portal list and the
// checks that the global operations make before they run.
#include "CZsAccessImpl.h"

#include "ArchiveFacts.h"
#include "CommunicationHandler.h"
#include "TypeRegistry_Services.h"
#include "ZdaServer.h"
#include "ZdiConflict.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZqWipe.h"
#include "ZsClientUI.h"

void CZsAccessImpl::ServicesRelease::operator()(TypeRegistry_Services* services) const
{
    services->release();
}

CZsAccessImpl::CZsAccessImpl()
{
    m_pTypeRegistryServices.reset(GetServiceInterface(1));
}

CZsAccessImpl::~CZsAccessImpl()
{
    m_pTypeRegistryServices.reset();
    m_pPortalCommunicationHandler.reset();  // disconnects
    m_archiveHandlers.clear();
    m_pPortalServer.reset();
    m_pSecondServerList.reset();
    m_pFirstServerList.reset();
    m_archiveFacts.clear();
    m_pLastConflictSet.reset();
    m_pPendingResult.reset();
    zq::wipe(m_password);
}

void CZsAccessImpl::release()
{
    // Edits sent but not committed must not stay pending on a server.
    try {
        rollbackForgotten();
    } catch (...) {
        m_archiveEntries.clear();
    }
    delete this;
}

void CZsAccessImpl::setPortalServer(ZdaServer* server, const std::string& userName, const std::string& password)
{
    if (server != m_pPortalServer.get())
        m_pPortalServer.reset(server);
    // The texts may be the object's own: copied before the old ones go.
    zq::WipedString newPassword{std::string(password)};
    m_userName = std::string(userName);
    zq::wipe(m_password);
    m_password = newPassword.get();
}

ZdiErrorResult* CZsAccessImpl::logOff()
{
    // The archives' links do not hang on the portal's: what is pending goes
    // back also when no portal is logged on.
    rollbackForgotten();
    if (!m_pPortalCommunicationHandler)
        return UI_CreateErrorResult(33);
    m_pPortalCommunicationHandler->disconnect();
    m_pPortalCommunicationHandler.reset();
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::profileQuery(const ZdpPortalPersistent*, ZdpProfile**)
{
    throw CAccessExceptionImpl(1, "Method not implemented in CZsAccessImpl::profileQuery");
}

// The two forms of each global operation differ only in where the area of
// interest and the name come from.

ZdiErrorResult* CZsAccessImpl::globalGeodataSetQuery(ZdiGeodataRequest* request, ZdpProfile* profile,
                                                     ZdiComplexTransaction** transaction,
                                                     ClientProgressInfo* progress)
{
    if (profile == nullptr)
        return UI_CreateErrorResult(45);
    return queryArea(profile->getAreaOfInterest(), profile->getName(), request, transaction, progress);
}

ZdiErrorResult* CZsAccessImpl::globalGeodataSetQuery(ZdiGeodataRequest* request, ZdpSingleTask* task,
                                                     ZdiComplexTransaction** transaction,
                                                     ClientProgressInfo* progress)
{
    if (task == nullptr)
        return UI_CreateErrorResult(45);
    return queryArea(task->getDefaultAreaOfInterest(), task->getName(), request, transaction, progress);
}

ZdiErrorResult* CZsAccessImpl::queryArea(ZdpTaskAreaOfInterest* area, const std::string& name,
                                         ZdiGeodataRequest* request, ZdiComplexTransaction** transaction,
                                         ClientProgressInfo* progress)
{
    m_pAreaOfInterest = area;
    m_taskName = name;
    return runGlobalGeodataSetQuery(request, transaction, progress);
}

ZdiErrorResult* CZsAccessImpl::globalGeodataSetUpdate(ZdpProfile* profile, ZdiComplexTransaction* transaction,
                                                      ClientProgressInfo* progress, std::string portalId,
                                                      std::string userName, bool commit, bool checkOnly,
                                                      bool skipValidation)
{
    takeUpdateIdentity(portalId, userName);
    if (profile == nullptr)
        return UI_CreateErrorResult(45);
    m_pAreaOfInterest = profile->getAreaOfInterest();
    return runGlobalGeodataSetUpdate(transaction, progress, commit, checkOnly, skipValidation);
}

ZdiErrorResult* CZsAccessImpl::globalGeodataSetUpdate(ZdpSingleTask* task, ZdiComplexTransaction* transaction,
                                                      ClientProgressInfo* progress, std::string portalId,
                                                      std::string userName, bool commit, bool checkOnly,
                                                      bool skipValidation)
{
    takeUpdateIdentity(portalId, userName);
    if (task == nullptr)
        return UI_CreateErrorResult(45);
    if (transaction == nullptr)
        return UI_CreateErrorResult(49);
    m_pAreaOfInterest = task->getDefaultAreaOfInterest();
    return runGlobalGeodataSetUpdate(transaction, progress, commit, checkOnly, skipValidation);
}

void CZsAccessImpl::takeUpdateIdentity(const std::string& portalId, const std::string& userName)
{
    if (!portalId.empty())
        m_portalId = portalId;
    if (!userName.empty())
        m_userName = userName;
}

void CZsAccessImpl::getVersion(int* apiVersion, std::string& versionText)
{
    if (apiVersion != nullptr)
        *apiVersion = 1;
    versionText = "12.1.3 (Build 169358)";
}

ZdiConflictSet* CZsAccessImpl::getLastConflictSet()
{
    return m_pLastConflictSet ? m_pLastConflictSet->clone() : nullptr;
}
