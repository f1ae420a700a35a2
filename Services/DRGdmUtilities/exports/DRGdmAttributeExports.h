#pragma once
// The exported DRGDM attribute functions: deleting, copying, merging, finding and
// comparing attributes, theme codes, node markers and names. Each makes one
// DRGdmAttribute for the call. Attributes put on an object are new clones owned by it;
// everything passed in stays the caller's.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "DRGdm_export.h"

class ZdiAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiPosition;
class ZdiSpatialObject;

namespace DRGDM {

// Deleting by path ("TEKST$STRENG"); index picks among equal matches.
DRGDM_EXPORT void deleteAttribute(ZdiPosition* position, const char* path, int index);
DRGDM_EXPORT void deleteAttribute(ZdiGeoObject* object, const char* path, int index);
DRGDM_EXPORT void deleteAttribute(ZdiSpatialObject* spatial, int positionIndex, const char* path, int index);
// Removes the attribute object from the object or from the list or struct that holds it.
DRGDM_EXPORT void deleteAttribute(ZdiGeoObject* object, ZdiAttribute* attribute);

// Copying; "BUE" and "IDENT" are never copied by the copy-all forms.
DRGDM_EXPORT bool copyAttributes(ZdiPosition* from, ZdiPosition* to, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool copyAttributes(ZdiFeature* from, ZdiFeature* to, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiAttribute* copyAttributes(ZdiGeoObject* from, ZdiGeoObject* to, const char* path,
                                          ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiAttribute* copyAttribute(ZdiPosition* from, ZdiPosition* to, const char* path,
                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiAttribute* copyAttribute(ZdiGeoObject* from, ZdiPosition* to, const char* path,
                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT bool mergeAttributes(ZdiGeoObject* from, ZdiFeature* to, ZdiConflictSet* conflicts);

// Finding and comparing.
DRGDM_EXPORT ZdiAttribute* findAttribute(ZdiAttribute* attribute, const char* path, int index,
                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT bool compareAttributes(ZdiFeature* first, ZdiFeature* second, std::list<std::string>& differing,
                                    int flags, ZdiConflictSet* conflicts);

// Theme codes and node markers.
DRGDM_EXPORT std::vector<std::int32_t> getFeatureCodes(ZdiFeature* feature);
DRGDM_EXPORT bool setFeatureCode(ZdiGeoObject* object, int code, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool setFeatureCode(ZdiGeoObject* object, int code, const char* name, bool add,
                                 ZdiConflictSet* conflicts);
DRGDM_EXPORT bool setKP(ZdiFeature* feature, int positionIndex, int value);

// Names.
DRGDM_EXPORT std::string getName(const ZdiAttribute* attribute);
DRGDM_EXPORT std::string getZOZOName(const ZdiAttribute* attribute);
// The feature type's name, else "OBJTYPE", else the first theme code.
DRGDM_EXPORT std::string getName(ZdiFeature* feature);

} // namespace DRGDM
