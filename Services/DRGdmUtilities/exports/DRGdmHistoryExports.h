#pragma once
// The exported DRGDM saving and history functions: saving an edited feature into the
// stored one, the coordinate history of survey marks, coordinates between positions and
// the "KOORDINATER" attributes, position attributes lifted onto features and curve ends
// made point features; and the conversion of texts from the suite's 8-bit character set
// to UTF-8. (Type-registry clone, check and comparison stand in
// typereg/DRGdmTypeRegistryExports.h.)
#include <string>

#include "DRGdmHistoric.h"
#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiTypeRegistry;

namespace DRGDM {

// The edited feature (source) goes into the stored one (target): its first spatial,
// shared, and clones of its attributes. The int is not used.
DRGDM_EXPORT bool saveToFeature(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts, int unused);
// The same, keeping the stored values as history.
DRGDM_EXPORT bool saveToFeatureSaveHistoric(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts,
                                            int code);
// The source's current survey-mark values written into the target's history attributes.
DRGDM_EXPORT bool saveHistoric(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts, int code);
// Survey-mark register records of a feature, or of every feature of a set, to ZOZO form.
DRGDM_EXPORT bool convertFMRegToZozo(FMRegConvertMode mode, ZdiGeoObject* object, ZdiConflictSet* conflicts,
                                     int code);
// Positions from "KOORDINATER$NORD", "KOORDINATER$ØST" and "KOORDINATER$H" and back.
DRGDM_EXPORT bool updatePositionFromAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts, int code);
DRGDM_EXPORT bool updateAttributesFromPosition(ZdiGeoObject* object, ZdiConflictSet* conflicts);
// The named attribute of the feature's positions as one attribute.
DRGDM_EXPORT ZdiAttribute* getAttributeFromPosition(ZdiFeature* feature, char const* name, ZdiConflictSet* conflicts);
// That attribute set on the feature; true also when there is none or no feature.
DRGDM_EXPORT bool copyAttributeFromPosition(ZdiGeoObject* object, char const* name, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiAttribute* getLineAttributeFromEndPositions(ZdiGeoObject* object, char const* name,
                                                            ZdiConflictSet* conflicts);
// Curve end positions become point features of the type (once per value of the named
// position attribute, or with "position" once per place); the caller owns the sequence,
// the set the new features. Null for missing input; message 82 for an unknown type.
DRGDM_EXPORT ZdiActionSequence* positionToFeature(ZdiGeodataSet* set, std::string featureType, std::string selection,
                                                  ZdiConflictSet* conflicts);

// Every text of a geodata set (attributes, also of the positions of its features' curves,
// each curve once), of a feature (its attributes; the positions of its curves, which it
// may share with other features, are left to the set's conversion) or of a type registry
// converted to UTF-8 in place. A text is converted again when called twice: callers
// convert once.
DRGDM_EXPORT void isoToUtf(ZdiGeoObject* object);
DRGDM_EXPORT void isoToUtf(ZdiTypeRegistry* registry);

} // namespace DRGDM
