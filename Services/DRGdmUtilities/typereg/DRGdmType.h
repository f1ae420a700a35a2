#pragma once
// DRGdmType: the type toolkit. It finds types in a type registry, converts features and
// attributes from one type to another, detaches geodata from its registry, lists
// attribute types and builds attributes from types. One object serves one call; the
// caches below hold borrowed pointers into the registry of that call.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DRGdmTypeOptions.h"

class ZdiActionSequence;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiBase;
class ZdiCodeListAttributeType;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiListAttribute;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialObjectType;
class ZdiSpatialPropertyType;
class ZdiTypeRegistry;

class DRGdmType {
public:
    using AttributeTypeList = std::vector<std::pair<std::string, ZdiAttributeType*>>;
    using OwnedAttributeTypeList = std::vector<std::pair<std::string, std::unique_ptr<ZdiAttributeType>>>;

    DRGdmType();
    virtual ~DRGdmType();
    DRGdmType(const DRGdmType&) = delete;
    DRGdmType& operator=(const DRGdmType&) = delete;

    // Look-up.
    ZdiFeatureType* findFeatureTypeByName(ZdiTypeRegistry* registry, const char* name);
    // The type, or a member or element below it, whose ZOZO name the name or path
    // ("TEKST$STRENG", "NAVN#STRENG") names; with an attribute and checkKind, only a type
    // of the attribute's kind.
    ZdiAttributeType* findAttributeType(ZdiAttributeType* type, const char* name,
                                        ZdiAttribute* attribute, bool checkKind);
    ZdiAttributeType* findAttributeType(ZdiSpatialObjectType* owner, const char* name,
                                        ZdiAttribute* attribute);
    ZdiAttributeType* findAttributeTypeById(ZdiAttributeType* type, std::int64_t id);
    ZdiAttributeType* findAttributeTypeById(ZdiSpatialObjectType* owner, std::int64_t id);
    ZdiAttributeType* findAttributeTypeByZozoName(ZdiSpatialObjectType* owner,
                                                  const std::string& text);
    ZdiCodeListAttributeType* getCodeListType(const char* name, ZdiTypeRegistry* registry,
                                              ZdiConflictSet* conflicts);
    std::string getCodeTypeName(ZdiAttribute* attribute);
    void loadSpatialPropertyTypes(ZdiTypeRegistry* registry);
    bool hasSpatialType(ZdiFeatureType* featureType, const char* name);

    // Spatial property types (geometry names).
    std::string getSpatialPropertyType(ZdiFeature* feature);
    bool setSpatialPropertyType(ZdiFeature* feature, const char* name);
    bool setSpatialPropertyTypeOfComposite(ZdiGeodataSet* set, int index, const char* name);
    bool spatialTypesSupported(ZdiFeatureType* targetType, ZdiFeature* feature);

    // Attribute mapping. Flags: 1 keeps what does not fit a struct type, 0x800 takes the
    // first element of a list mapped to a single value.
    ZdiAttribute* mapAttribute(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                               ZdiConflictSet* conflicts, bool keepSource);
    ZdiAttribute* listToSingle(int flags, ZdiListAttribute* list, ZdiAttributeType* type,
                               bool keepSource, ZdiConflictSet* conflicts);
    void reportNotConvertible(ZdiAttribute* attribute, ZdiAttributeType* type,
                              ZdiConflictSet* conflicts);
    void reportRepeated(ZdiAttributeType* type, ZdiConflictSet* conflicts);
    // The attribute (and its elements and members) loses its type and takes the type's
    // ZOZO name as its name.
    void removeTypeReference(ZdiAttribute* attribute);

    // Feature type conversion.
    bool setNewFeatureTypeByName(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry,
                                 bool strict, bool negateIds, ZdiConflictSet* conflicts);
    bool convertFeatureAttributes(ZdiFeature* feature, ZdiFeatureType* newType, bool strict,
                                  bool negateIds, ZdiConflictSet* conflicts);
    bool convertSpatialTypes(ZdiGeoObject* object, ZdiConflictSet* conflicts);
    bool convertSpatialType(ZdiSpatialObject* part, ZdiConflictSet* conflicts,
                            ZdiFeatureType* newType);

    // Position attributes to a new registry.
    bool convertPositionAttributes(ZdiSpatialObject* object, ZdiTypeRegistry* registry, bool strict,
                                   ZdiConflictSet* conflicts);
    bool convertShapePositionAttributes(ZdiShape* shape, ZdiTypeRegistry* registry, bool strict,
                                        ZdiConflictSet* conflicts);
    ZdiAttribute* convertPositionAttribute(ZdiAttribute* attribute, ZdiTypeRegistry* registry,
                                           bool strict, ZdiConflictSet* conflicts);

    // The change of the first n composites of a set to a new feature type, as create,
    // replace and erase actions. The caller owns the sequence.
    ZdiActionSequence* setNewFeatureType(ZdiGeodataSet* set, const std::string& name, long code,
                                         const char* text, ZdiTypeRegistry* registry, bool strict,
                                         ZdiConflictSet* conflicts, int n);

    // Detaching geodata from its type registry.
    void removeReferencesToTypereg(ZdiGeoObject* object);

    // Attribute type lists.
    int collectAttributeTypes(int bits, ZdiTypeRegistry* registry, std::vector<std::string>& names,
                              AttributeTypeList& list, ZdiConflictSet* conflicts);
    int getAttributeTypesAsList(DRGDM::GetAttributeNamesAsList bits, ZdiFeature* feature,
                                ZdiTypeRegistry* registry, std::vector<std::string>& names,
                                AttributeTypeList& list, ZdiConflictSet* conflicts);
    const std::vector<std::string>& getInternalAttributeTypes(DRGDM::InternalAttributeTypeFilter filter);
    int collectFeatureTypeAttributes(int bits, ZdiSpatialObjectType* featureType,
                                     AttributeTypeList& list, ZdiConflictSet* conflicts);
    void collectAttributeType(int bits, ZdiAttributeType* type, std::string prefix,
                              AttributeTypeList& list, ZdiConflictSet* conflicts);
    bool containsPath(const std::string& path, const AttributeTypeList& list);
    void getAttributeTypesWithCombinedConstraints(ZdiTypeRegistry* registry,
                                                  const std::vector<std::string>& names,
                                                  OwnedAttributeTypeList& result,
                                                  ZdiConflictSet* conflicts);

    // Attributes built from types.
    void addAttribute(ZdiAttribute* attribute, ZdiBase* owner);
    void addValues(std::string text, ZdiAttributeType* type, ZdiBase* owner);
    void writeAttribute(ZdiAttributeType* type, ZdiBase* owner, bool withValues);

private:
    bool convertSpatialParts(ZdiSpatialObject* spatial, ZdiFeatureType* newType);
    ZdiAttribute* mapToList(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                            ZdiConflictSet* conflicts, bool keepSource);
    ZdiAttribute* mapToStruct(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                              ZdiConflictSet* conflicts, bool keepSource);
    ZdiAttribute* mapPrimitive(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                               ZdiConflictSet* conflicts, bool keepSource);

    // Attribute types found for position attributes, by the attribute's ZOZO name.
    std::map<std::string, ZdiAttributeType*> positionAttributeTypes;
    // Spatial property types by name.
    std::map<std::string, ZdiSpatialPropertyType*> spatialPropertyTypes;
};
