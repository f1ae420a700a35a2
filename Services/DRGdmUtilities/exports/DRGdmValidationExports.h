#pragma once
// The exported DRGDM validation family: the runner's entries (DRGdmValidateExports.h) and
// the constraint texts and updated ids read from a conflict set.
#include <cstdint>
#include <string>
#include <vector>

#include "DRGdmValidateExports.h"
#include "DRGdm_export.h"

class ZdiAttributeType;
class ZdiConflictSet;
class ZdiConstraintNode;

namespace DRGDM {

// The text form of a primitive type's constraint tree, or of a node ("1,2,3", "1-10");
// empty for null, a type without constraint or a type that is not primitive.
DRGDM_EXPORT std::string getConstraintAsString(ZdiAttributeType* type);
DRGDM_EXPORT std::string getConstraintAsString(ZdiConstraintNode* node);
// The feature ids of the conflicts with error code 22 (an update gave the feature a new
// persistent id), in set order; empty for null.
DRGDM_EXPORT std::vector<std::int64_t> getUpdatedPersistentIDs(ZdiConflictSet* conflicts);

} // namespace DRGDM
