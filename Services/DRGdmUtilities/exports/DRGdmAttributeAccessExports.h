#pragma once
// The exported DRGDM attribute access: finding attributes by path ("TEKST$STRENG"),
// their values as text, setting attributes, attribute lists and maps, features by name,
// cadastral identifier texts and object codes, lock keys and derived values. Attributes
// found stay the object's; an attribute handed to a setter becomes the object's only
// when the call sets it (a non-null result), otherwise it stays the caller's.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureType;
class ZdiFeatureTypeRegistry;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiSpatialObject;
class ZdiSurfaceShape;

namespace DRGDM {

// ---- Finding and formatting -------------------------------------------------------------

// The first attribute of the object that the path and index select; a feature without it
// answers "HØYDE" (index 0) with a new height attribute from its first position, which it
// then carries. Null for null, an index below 0 and kinds without attributes.
DRGDM_EXPORT ZdiAttribute* getAttribute(ZdiGeoObject* object, char const* path, int index);
DRGDM_EXPORT ZdiAttribute* getAttribute(ZdiPosition* position, char const* path, int index);
// The attribute of position positionIndex of the spatial.
DRGDM_EXPORT ZdiAttribute* getAttribute(ZdiSpatialObject* spatial, int positionIndex, char const* path, int index);
DRGDM_EXPORT ZdiAttribute* getMetadataAttribute(ZdiGeoObject* object, char const* name);
// The name, definition and value of the code of a code-list attribute.
DRGDM_EXPORT bool getCodeListValue(ZdiAttribute* attribute, std::string& name, std::string& definition,
                                   std::string& value);
// The value as text ("JA"/"NEI", decimals of the type or 3, dates as yyyymmdd...); empty
// for null and for lists and structs. The conflict set is not used.
DRGDM_EXPORT std::string getString(ZdiAttribute const* attribute, ZdiConflictSet* conflicts);
// The feature's type name, or (no type, or the root type) the text of its "OBJTYPE".
DRGDM_EXPORT std::string getFeatureName(ZdiFeature* feature);

// ---- Setting ------------------------------------------------------------------------------

// Sets the attribute at the path (a feature uses its own type when none is given) and
// returns the attribute now standing in the object; kinds without attributes get a
// conflict (message 2) and null.
DRGDM_EXPORT ZdiAttribute* setAttribute(ZdiGeoObject* object, ZdiFeatureType* type, char const* path,
                                        ZdiAttribute* attribute, int index, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiAttribute* setAttribute(ZdiPosition* position, ZdiFeatureType* type, char const* path,
                                        ZdiAttribute* attribute, int index, ZdiConflictSet* conflicts);
// On position positionIndex of the feature, or of the polyline (a plain position becomes
// one with attributes).
DRGDM_EXPORT ZdiAttribute* setAttribute(ZdiFeature* feature, int positionIndex, ZdiFeatureType* type,
                                        char const* path, ZdiAttribute* attribute, int index,
                                        ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiAttribute* setAttribute(ZdiPolyline* polyline, int positionIndex, ZdiFeatureType* type,
                                        char const* path, ZdiAttribute* attribute, int index,
                                        ZdiConflictSet* conflicts);
// The value text parsed into an attribute of the kind the feature type gives, and set.
DRGDM_EXPORT ZdiAttribute* setAttribute(ZdiFeature* feature, char const* path, char const* text, int index,
                                        ZdiConflictSet* conflicts);

// ---- Lists and maps ------------------------------------------------------------------------

// (path, attribute) of every attribute, members included, paths joined with "." (or the
// separator); the count. The attributes stay the object's.
DRGDM_EXPORT int getAttributesAsList(ZdiGeoObject* object, std::vector<std::pair<std::string, ZdiAttribute*>>& list,
                                     ZdiConflictSet* conflicts);
DRGDM_EXPORT int getAttributesAsList(ZdiGeoObject* object, bool paths, char separator,
                                     std::vector<std::pair<std::string, ZdiAttribute*>>& list,
                                     ZdiConflictSet* conflicts);
// Adds (path, attribute) entries to the map; its size afterwards (0 for null).
DRGDM_EXPORT int getAttributesAsMap(ZdiGeoObject* object, std::map<std::string, ZdiAttribute*>& map,
                                    ZdiConflictSet* conflicts);
// Keeps only the listed attributes (true) or removes the listed ones (false).
DRGDM_EXPORT void attributeFilter(bool keep, ZdiGeoObject* object, std::vector<std::string>& names,
                                  ZdiConflictSet* conflicts);
// Removes attributes without a type in the registry; the count, -1 for null.
DRGDM_EXPORT int deleteUnknownAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts);

// ---- Features, cadastral identifiers and derived values -------------------------------------

// The feature of that name (type name, else "OBJTYPE", else first theme code; case
// counts) from composite position on, nested sets searched too; position is where it
// stopped. Null when none is left.
DRGDM_EXPORT ZdiFeature* findFeature(ZdiGeodataSet* set, char const* name, int& position);
// The point type that marks the common position of boundaries of the type (any case).
DRGDM_EXPORT std::string getCommonPositionFeatureType(std::string boundaryType);
DRGDM_EXPORT ZdiPosition* getCommonPosition(ZdiGeodataSet* set, ZdiSurfaceShape* area,
                                            std::vector<std::int64_t>& featureIds, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiFeature* getCommonPositionFeature(std::string boundaryType, ZdiGeodataSet* set, ZdiSurfaceShape* area,
                                                  ZdiConflictSet* conflicts);
DRGDM_EXPORT void updateGIDText(int form, ZdiGeoObject* object, ZdiConflictSet* conflicts);
// The cadastral text of a 20-character code and a number, in the form.
DRGDM_EXPORT void getGIDText(int form, std::string& code, long number, std::string& text, ZdiConflictSet* conflicts);
// The cadastral text of the feature's "GID" and "MATRIKKELENHET"; unchanged for null.
DRGDM_EXPORT void getGIDText(int form, ZdiFeature* feature, std::string& text, ZdiConflictSet* conflicts);
DRGDM_EXPORT std::string getObjectCodeGID(ZdiFeature* feature, ZdiConflictSet* conflicts,
                                          std::vector<std::string>* codes);
DRGDM_EXPORT std::string getObjectCodeAID(ZdiFeature* feature, ZdiConflictSet* conflicts);
DRGDM_EXPORT std::string getObjectCodeBID(ZdiFeature* feature, ZdiConflictSet* conflicts);
// The "UnLockKey" of the set's meta objects: true in mode 1 for a key above 0, in mode 0
// for one below -1.
DRGDM_EXPORT bool getLockKey(ZdiGeodataSet* set, int& key, int mode);
// The first "UnLockKey" of the feature's meta objects.
DRGDM_EXPORT bool getLockKey(ZdiFeature* feature, int& key);
// Computes the derived attributes (GEOMETRITYPE, HØYDE, LENGDE, GAP-XY, ...) of the object.
DRGDM_EXPORT int computeAttributes(ZdiGeoObject* object, int selection, ZdiConflictSet* conflicts);
// A new feature (the caller's) holding the attribute counts of the set.
DRGDM_EXPORT ZdiFeature* countNVDBAttributes(ZdiGeodataSet* set);
// A new registry (the caller's) of the feature types the set uses.
DRGDM_EXPORT ZdiFeatureTypeRegistry* getFeatureTypes(ZdiGeodataSet* set);
DRGDM_EXPORT std::vector<std::int64_t> getReferredFeaturePersistentIDs(ZdiFeature* feature);
// yyyymmddhhmmss of a date text; -1 when it is no valid date.
DRGDM_EXPORT std::int64_t getDateTimeValue(std::string text);

} // namespace DRGDM
