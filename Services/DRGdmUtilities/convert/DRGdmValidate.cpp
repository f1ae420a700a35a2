#include "DRGdmValidate.h"

#include "DRGdmMessages.h"
#include "ZdiAttribute.h"

// Kept apart from the runner's other sources: every user of the runner needs these, and
// only some of them the validation library.
DRGdmValidate::DRGdmValidate(ZdiConflictSet* conflicts) : conflictSet(conflicts) {}

DRGdmValidate::~DRGdmValidate() = default;

void DRGdmValidate::report(int id, int level, std::int64_t featureId, ZdiAttribute* attribute,
                           std::initializer_list<drgdm::FormatArg> args)
{
    if (!DRGDM::addConflictText(id, level, 0, featureId, attribute, conflictSet, args))
        delete attribute;
}
