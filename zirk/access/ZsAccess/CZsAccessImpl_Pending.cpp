// Operations whose behaviour is not yet part of this library: the validation
// run. It answers a conflict that names it, so that a caller sees plainly
// what is missing.
#include "CZsAccessImpl.h"

#include "CommunicationHandler.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZsAccessTexts.h"

ZdiConflictSet* CZsAccessImpl::validateGeodata(ZdiBase*, ZdiTypeRegistry*, ZdiSelectionSet*, int, double, bool)
{
    auto* conflicts = new ZdiConflictSet();
    conflicts->addConflict(new ZdiConflict(zsaccess::text::notAvailable("validateGeodata"), 21));
    return conflicts;
}
