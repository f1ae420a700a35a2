// Operations whose behaviour is not yet part of this library: portal log-on,
// tasks and task files, the portal list, validation and the global query and
// update. Each answers an error result that names it, so that a caller sees
// plainly what is missing; none of them sends anything.
#include "CZsAccessImpl.h"

#include "CommunicationHandler.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZsAccessTexts.h"

namespace {

ZdiErrorResult* notAvailable(const char* operation)
{
    return new ZdiErrorResult(nullptr, zsaccess::text::notAvailable(operation));
}

}  // namespace

ZdiErrorResult* CZsAccessImpl::logOn(plat::qt::WindowId, std::string, unsigned, std::string&, std::string&,
                                     std::string&, std::string&, std::string, std::string, std::string&,
                                     std::string&)
{
    return notAvailable("logOn");
}

ZdiErrorResult* CZsAccessImpl::logOnToPortal(ZdcNameObject*, std::string, const std::string&, const std::string&)
{
    return notAvailable("logOnToPortal");
}

ZdiErrorResult* CZsAccessImpl::logOnByPortalNameC(const char*, const char*, const char*, const char*, const char*,
                                                  char* textBuffer, int textBufferSize)
{
    if (textBuffer != nullptr && textBufferSize > 0)
        textBuffer[0] = '\0';
    return notAvailable("logOnByPortalNameC");
}

ZdiErrorResult* CZsAccessImpl::logOnByPortalName(std::string, const std::string&, const std::string&,
                                                 const std::string&, const std::string&, std::string&)
{
    return notAvailable("logOnByPortalName");
}

ZdiErrorResult* CZsAccessImpl::taskSetQuery(ZdpTaskSet**)
{
    return notAvailable("taskSetQuery");
}

ZdiErrorResult* CZsAccessImpl::taskQuery(const ZdpPortalPersistent*, ZdpSingleTask**)
{
    if (!m_pPortalCommunicationHandler)
        throw CAccessExceptionImpl(1, "Missing m_pPortalCommunicationHandler in CZsAccessImpl::taskQuery");
    return notAvailable("taskQuery");
}

ZdiErrorResult* CZsAccessImpl::removeArchiveFromTask(std::string, ZdpSingleTask*)
{
    return notAvailable("removeArchiveFromTask");
}

ZdiErrorResult* CZsAccessImpl::setArchiveReadOnly(std::string, ZdpProfile*)
{
    return notAvailable("setArchiveReadOnly");
}

ZdiErrorResult* CZsAccessImpl::setArchiveReadOnly(std::string, ZdpSingleTask*)
{
    return notAvailable("setArchiveReadOnly");
}

ZdiErrorResult* CZsAccessImpl::removeArchiveFromProfile(std::string, ZdpProfile*)
{
    return notAvailable("removeArchiveFromProfile");
}

ZdiErrorResult* CZsAccessImpl::readTask(std::string, ZdpSingleTask** task)
{
    if (task != nullptr)
        *task = nullptr;
    return notAvailable("readTask");
}

ZdiErrorResult* CZsAccessImpl::writeTask(std::string, ZdpSingleTask*)
{
    return notAvailable("writeTask");
}

ZdiErrorResult* CZsAccessImpl::readProfile(std::string, ZdpProfile** profile)
{
    if (profile != nullptr)
        *profile = nullptr;
    return notAvailable("readProfile");
}

ZdiErrorResult* CZsAccessImpl::writeProfile(std::string, ZdpProfile*)
{
    return notAvailable("writeProfile");
}

ZdiErrorResult* CZsAccessImpl::readPortalsFromNameservers(std::string, bool)
{
    return notAvailable("readPortalsFromNameservers");
}

ZdiConflictSet* CZsAccessImpl::validateGeodata(ZdiBase*, ZdiTypeRegistry*, ZdiSelectionSet*, int, double, bool)
{
    auto* conflicts = new ZdiConflictSet();
    conflicts->addConflict(new ZdiConflict(zsaccess::text::notAvailable("validateGeodata"), 21));
    return conflicts;
}

ZdiErrorResult* CZsAccessImpl::runGlobalGeodataSetQuery(ZdiRequest*, ZdiComplexTransaction**, ClientProgressInfo*)
{
    return notAvailable("globalGeodataSetQuery");
}

ZdiErrorResult* CZsAccessImpl::runGlobalGeodataSetUpdate(ZdiComplexTransaction*, ClientProgressInfo*, bool, bool,
                                                         bool)
{
    return notAvailable("globalGeodataSetUpdate");
}
