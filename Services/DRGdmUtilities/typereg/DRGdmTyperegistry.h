#pragma once
// DRGdmTyperegistry: operations on whole type registries: the walk with visiting
// actions, cloning one composed registry into another, filling empty ZOZO names, the
// uniqueness checks of identifiers and UUIDs and the verification of a composed
// registry. One object serves one call.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

class DRGdmTypeRegistryIDAction;
class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiBase;
class ZdiComposedTypeRegistry;
class ZdiConflict;
class ZdiConflictSet;
class ZdiFeatureType;
class ZdiFeatureTypeGroup;
class ZdiPersistentObject;

class DRGdmTyperegistry {
public:
    DRGdmTyperegistry();
    virtual ~DRGdmTyperegistry();
    DRGdmTyperegistry(const DRGdmTyperegistry&) = delete;
    DRGdmTyperegistry& operator=(const DRGdmTyperegistry&) = delete;

    // The depth-first walk: a registry of any kind or a feature-type group. One walk
    // enters the types inside a type (members, element, attribute types, codes) where it
    // meets the type first and only there, so that a struct that holds itself ends and a
    // chain of structs listed in the registry is walked once; it keeps its own stack.
    void iterateTypeRegistry(ZdiBase* object, DRGdmTypeRegistryIDAction* action);
    void iterateType(ZdiBase* type, DRGdmTypeRegistryIDAction* action);
    void iterateFeatureTypeGroup(ZdiBase* group, DRGdmTypeRegistryIDAction* action);

    // Completes the destination from the source (options "CopyRoleTypes",
    // "CopyAllDefaultTypes", "SetPersistentIdNegative", entries cut at ";"). Null when a
    // registry is missing; otherwise a new, empty conflict set that the caller owns.
    ZdiConflictSet* cloneComposedTypeRegistry(std::string options, ZdiComposedTypeRegistry* destination,
                                              ZdiComposedTypeRegistry* source);
    // Attribute types with an empty ZOZO name get their name as ZOZO name.
    bool setZozoNames(ZdiComposedTypeRegistry* registry);

    // Identifier uniqueness over the registry's direct entries; duplicates are reported.
    bool verifyPersistentIds(ZdiBase* object, std::set<std::int64_t>& seen, ZdiConflictSet* conflicts);
    bool verifyGroupIds(ZdiBase* group, std::set<std::int64_t>& seen, ZdiConflictSet* conflicts);
    // UUID uniqueness; duplicates are reported.
    void verifyUUIDs(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts);
    // Checks a composed registry for the faults of hand-written catalogues and repairs
    // three kinds of default-type links; true when no fault was found.
    bool verifyComposedTypeRegistry(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts);
    void verifyAttributeType(ZdiFeatureType* featureType, ZdiAttributeType* type,
                             const std::set<std::int64_t>& defaultIds,
                             const std::set<std::int64_t>& attributeIds,
                             std::map<const ZdiAttributeType*, ZdiConflict*>& remembered,
                             ZdiConflictSet* conflicts);

private:
    void parseOptions(const std::string& options);
    std::set<std::int64_t> collectNeededDefaultTypeIds(ZdiComposedTypeRegistry* source,
                                                       ZdiComposedTypeRegistry* destination);
    void copyDefaultAttributeTypes(ZdiComposedTypeRegistry* source, ZdiComposedTypeRegistry* destination,
                                   const std::set<std::int64_t>& needed);
    ZdiAttributeType* cloneAttributeType(bool defaultMode, ZdiAttributeType* model,
                                         ZdiAttributeTypeRegistry* target);
    ZdiFeatureType* copyFeatureType(ZdiFeatureType* source, ZdiComposedTypeRegistry* destination);
    void resolveFeatureTypeGroup(ZdiFeatureTypeGroup* group, ZdiComposedTypeRegistry* destination);
    void copyAllFeatureTypes(ZdiComposedTypeRegistry* source, ZdiComposedTypeRegistry* destination);
    bool recordId(ZdiPersistentObject* object, std::set<std::int64_t>& seen, ZdiConflictSet* conflicts);
    bool verifyTypeIds(ZdiAttributeType* type, std::set<std::int64_t>& seen, ZdiConflictSet* conflicts);

    // Source default attribute type (by identifier) to the destination type that stands
    // for it; not owned.
    std::map<std::int64_t, ZdiAttributeType*> copiedDefaultTypes;
    // The walk under way (how many walk calls are open) and the types it has entered.
    int walks_ = 0;
    std::unordered_set<const ZdiBase*> entered_;
    bool copyRoleTypes = false;
    bool copyAllDefaultTypes = false;
    bool setIdNegative = false;
};
