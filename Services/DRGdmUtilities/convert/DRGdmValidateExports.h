#pragma once
// The validation entries of the utilities library: each builds one validation runner
// (DRGdmValidate) with the default options on its stack, calls one operation and returns
// its result. Findings go to the caller's conflict set; where a null set is allowed, a
// private one is used and dropped.
#include <cstdint>
#include <string>

#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiBase;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiSpatialPropertyObject;

namespace DRGDM {

// A geodata set by the validation library, a feature by the runner's feature checks, then
// the report when the set holds conflicts and a caption is given. -1 for a null object
// or set, or another kind of object; else the number of conflicts before the run when
// the check passed, the number after it when it failed; 0 when the report was answered
// Yes (an error report answered OK keeps the number).
DRGDM_EXPORT int validate(ZdiGeoObject* object, ZdiConflictSet* conflicts, const char* caption,
                          const char* header, const char* question, const char* errorFooter, int flags);
// An action sequence before it is sent: 0 when it passes, else the number of conflicts of
// level above 0 (0 when the report was answered Yes); -1 for a null sequence or set.
DRGDM_EXPORT int validate(ZdiActionSequence* sequence, ZdiConflictSet* conflicts, const char* caption,
                          const char* header, const char* question, const char* errorFooter, int flags);
// A geodata set or feature with "MaxGap" read from the options text; the number of
// conflicts in the set afterwards, -1 for a null object or set.
DRGDM_EXPORT int validate(const char* options, ZdiBase* object, int flags, ZdiConflictSet* conflicts);
// 0 when the two features have the same geometry, else the number of conflicts in the
// set; -1 for a null set.
DRGDM_EXPORT int validateDifferences(int flags, ZdiFeature* first, ZdiFeature* second, ZdiConflictSet* conflicts);
// Keeps or copies the features of the source by their validity (see
// DRGdmValidate::validateSurfaces); false without a source.
DRGDM_EXPORT bool validateSurfaces(const char* options, ZdiGeodataSet* source, ZdiGeodataSet* target,
                                   ZdiConflictSet* conflicts);
// Replaced cadastral curves with arcs become erase and create; the conflict set is not used.
DRGDM_EXPORT bool matrikkelMoveArcsToEraseCreate(ZdiActionSequence* sequence, ZdiConflictSet* conflicts);

// Attribute values against the constraint trees of their types; true for null.
DRGDM_EXPORT bool validateConstraints(ZdiGeoObject* object, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool validateConstraints(ZdiAttribute* attribute, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool validateConstraints(ZdiAttributeType* type, std::string value, ZdiConflictSet* conflicts);
// The comma-separated integer values that pass the type's constraint.
DRGDM_EXPORT std::string filterByConstraints(ZdiAttributeType* type, std::string values, ZdiConflictSet* conflicts);
// The attribute combinations of the set against a combination file: 0 when the file was
// read and the set is not empty (findings are in the set), else the number of conflicts;
// -1 for a null set.
DRGDM_EXPORT int validateAttributes(ZdiGeodataSet* set, std::string path, ZdiConflictSet* conflicts);
// Reports every gap between the curves of the spatial that reaches the tolerance; true
// when none was reported, false for a null spatial or set.
DRGDM_EXPORT bool validateGapXY(ZdiSpatialPropertyObject* spatial, double tolerance, ZdiConflictSet* conflicts);

} // namespace DRGDM
