#pragma once
// The exported DRGDM functions of the type registry toolkit. Each makes one worker
// object (DRGdmType, DRGdmTyperegistry, DRGdmTyperegistryCompare, the object-catalogue
// reader or writer) for the call, runs one operation and destroys it again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DRGdmTypeOptions.h"
#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiBase;
class ZdiCodeListAttributeType;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiTypeRegistry;

namespace DRGDM {

class IAttributeCombinations;

// Look-up.
DRGDM_EXPORT ZdiFeatureType* findFeatureType(ZdiTypeRegistry* registry, const char* name);
DRGDM_EXPORT ZdiAttributeType* findAttributeType(ZdiAttributeType* type, const char* name, ZdiAttribute* attribute);
DRGDM_EXPORT ZdiAttributeType* findAttributeType(ZdiFeatureType* type, const char* name);
DRGDM_EXPORT ZdiAttributeType* findAttributeType(ZdiFeatureType* type, const char* name, ZdiAttribute* attribute);
DRGDM_EXPORT ZdiAttributeType* findAttributeType(ZdiFeatureType* type, long long id);
DRGDM_EXPORT ZdiCodeListAttributeType* findCodeListeType(const char* name, ZdiTypeRegistry* registry,
                                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT std::string getCodeTypeName(ZdiAttribute* attribute);

// Geometry names.
DRGDM_EXPORT std::string getSpatialPropertyType(ZdiFeature* feature);
DRGDM_EXPORT bool setSpatialPropertyType(ZdiFeature* feature, const char* name);
DRGDM_EXPORT bool setSpatialPropertyType(ZdiGeodataSet* set, int index, const char* name);

// Attribute mapping and feature type conversion.
DRGDM_EXPORT ZdiAttribute* mapAttribute(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                                        ZdiConflictSet* conflicts, bool keepSource);
DRGDM_EXPORT bool setNewFeatureType(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry,
                                    ZdiConflictSet* conflicts);
DRGDM_EXPORT bool setNewFeatureType(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry, bool strict,
                                    ZdiConflictSet* conflicts);
DRGDM_EXPORT bool setNewFeatureType(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry, bool strict,
                                    bool negateIds, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool setNewFeatureType(ZdiFeature* feature, ZdiFeatureType* type, bool strict,
                                    ZdiConflictSet* conflicts);
// The caller owns the sequence.
DRGDM_EXPORT ZdiActionSequence* setNewFeatureType(ZdiGeodataSet* set, std::string& name, long code, const char* text,
                                                  ZdiTypeRegistry* registry, bool strict, ZdiConflictSet* conflicts,
                                                  int n);
DRGDM_EXPORT void removeReferencesToTypereg(ZdiGeoObject* object);

// Attribute type lists.
DRGDM_EXPORT int getAttributeTypesAsList(ZdiTypeRegistry* registry, std::vector<std::string>& names,
                                         std::vector<std::pair<std::string, ZdiAttributeType*>>& list,
                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT int getAttributeTypesAsList(GetAttributeNamesAsList bits, ZdiFeature* feature,
                                         ZdiTypeRegistry* registry, std::vector<std::string>& names,
                                         std::vector<std::pair<std::string, ZdiAttributeType*>>& list,
                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT const std::vector<std::string>& getInternalAttributeTypes(InternalAttributeTypeFilter filter);
DRGDM_EXPORT void getAttributeTypesWithCombinedConstraints(
    ZdiTypeRegistry& registry, const std::vector<std::string>& names,
    std::vector<std::pair<std::string, std::unique_ptr<ZdiAttributeType>>>& result, ZdiConflictSet& conflicts);

// Attributes built from types.
DRGDM_EXPORT void addAttribute(ZdiAttribute* attribute, ZdiBase* owner);
DRGDM_EXPORT void addValues(std::string text, ZdiAttributeType* type, ZdiBase* owner);
DRGDM_EXPORT void writeAttribute(ZdiAttributeType* type, ZdiBase* owner, bool withValues);

// Whole registries.
DRGDM_EXPORT void setPersistentIdNegative(ZdiTypeRegistry* registry);
// Null when a registry is missing; otherwise an empty conflict set that the caller owns.
DRGDM_EXPORT ZdiConflictSet* cloneComposedTypeRegistry(std::string options, ZdiComposedTypeRegistry* destination,
                                                       ZdiComposedTypeRegistry* source);
DRGDM_EXPORT bool setZozoNames(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool verifyComposedTypeRegistry(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts);
DRGDM_EXPORT void compareComposedTypeRegistry(std::string options, ZdiComposedTypeRegistry* first,
                                              ZdiComposedTypeRegistry* second, ZdiConflictSet* conflicts,
                                              std::vector<std::pair<long long, long long>>* idPairs);

// Attribute-combination constraint files. Null when the file is missing or invalid;
// the caller owns the object.
DRGDM_EXPORT IAttributeCombinations* getAttributeCombinationsValidator(const std::string& path);

// The object-catalogue text format. The import gives the caller a new registry, or null
// when the file cannot be opened, holds no catalogue header or holds an error that ends
// the reading (reported with its line number).
DRGDM_EXPORT ZdiComposedTypeRegistry* importTypeRegistry(const std::string& options, const std::string& fileName,
                                                         ZdiConflictSet& conflicts, const std::string& standardFolder);
DRGDM_EXPORT bool exportTypeRegistry(const std::string& options, const std::string& fileName,
                                     ZdiComposedTypeRegistry* registry, ZdiConflictSet& conflicts);

} // namespace DRGDM
