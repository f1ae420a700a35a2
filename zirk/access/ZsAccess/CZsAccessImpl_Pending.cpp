// Operations whose behaviour is not yet part of this library: validation and
// the global query and update. Each answers an error result that names it, so
// that a caller sees plainly what is missing; none of them sends anything.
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
