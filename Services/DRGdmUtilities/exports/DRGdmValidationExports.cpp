/*
 * Thin adapters over DRGdmAttribute and ZdiConflictSet: each tests its argument for null first,
 * then a worker created for that one call formats the constraint, or a loop picks the matching ids
 * out of the conflict set.
 */
#include "DRGdmValidationExports.h"

#include "DRGdmAttribute.h"
#include "ZdiConflict.h"

namespace DRGDM {

std::string getConstraintAsString(ZdiAttributeType* type)
{
    if (type == nullptr)
        return {};
    DRGdmAttribute worker;
    return worker.getConstraintAsString(type);
}

std::string getConstraintAsString(ZdiConstraintNode* node)
{
    if (node == nullptr)
        return {};
    DRGdmAttribute worker;
    return worker.getConstraintAsString(node);
}

std::vector<std::int64_t> getUpdatedPersistentIDs(ZdiConflictSet* conflicts)
{
    std::vector<std::int64_t> ids;
    if (conflicts == nullptr)
        return ids;
    constexpr int updatedIdCode = 22;
    // Null entries are skipped, and an id that occurs in two matching conflicts is returned twice,
    // since nothing here removes duplicates.
    for (const ZdiConflict* conflict : conflicts->conflicts())
        if (conflict != nullptr && conflict->getECode() == updatedIdCode)
            ids.push_back(conflict->getFeatureId());
    return ids;
}

} // namespace DRGDM
