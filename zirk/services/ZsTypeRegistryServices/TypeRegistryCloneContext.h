#pragma once
// TypeRegistryCloneContext: deep clones of composed type registries and of single
// types, with the references between types bent to the clones made in the same run.
//
// The maps only refer to model objects. cloneTypeRegistry empties them at its start and
// end; the single-type operations add to them, so that types cloned one by one after
// each other refer to each other's clones.
//
// keepIdentity: the clone takes its source's persistent id and UUID (without it a clone
// has an identity of its own). Clones that a registry run makes keep identities.
#include <cstdint>
#include <map>

class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiBase;
class ZdiComposedFeatureTypeGroup;
class ZdiComposedTypeRegistry;
class ZdiFeatureType;
class ZdiFeatureTypeGroup;
class ZdiFeatureTypeRegistry;
class ZdiListAttributeType;
class ZdiSpatialPropertyType;
class ZdiSpatialPropertyTypeRegistry;
class ZdiStructAttributeType;

struct CloneRecord {
    ZdiBase* source = nullptr; // may be null
    ZdiBase* clone = nullptr;
};

class TypeRegistryCloneContext {
public:
    // Null source: null, status -1. Otherwise status 0 and the new registry.
    ZdiComposedTypeRegistry* cloneTypeRegistry(ZdiComposedTypeRegistry* source, int& status);
    ZdiAttributeType* cloneAttributeType(ZdiAttributeType* source, ZdiAttributeTypeRegistry* target,
                                         bool asDefault, bool keepIdentity);
    ZdiFeatureType* cloneFeatureType(ZdiFeatureType* source, ZdiFeatureTypeRegistry* target,
                                     bool keepIdentity);
    ZdiSpatialPropertyType* cloneSpatialPropertyType(ZdiSpatialPropertyType* source,
                                                     ZdiSpatialPropertyTypeRegistry* target,
                                                     bool keepIdentity);
    // registry receives a single root group when there is no parent.
    void cloneFeatureTypeGroup(ZdiFeatureTypeGroup* source, ZdiComposedFeatureTypeGroup*& parent,
                               bool keepIdentity, ZdiFeatureTypeRegistry* registry);

private:
    template <class T>
    T* recorded(std::int64_t id) const;
    // A model clone of the type, with its source's identity when keepIdentity.
    ZdiAttributeType* cloneWithIdentity(const ZdiAttributeType& source, bool keepIdentity) const;
    // The record's clone of a struct's id as an attribute type, or null; a record that is
    // no struct is reported.
    ZdiAttributeType* earlierStruct(std::int64_t id) const;
    ZdiAttributeType* cloneStruct(ZdiStructAttributeType* source, ZdiAttributeTypeRegistry* target,
                                  bool asDefault, bool keepIdentity);
    // A struct clone given up on: forgotten by the maps and by the structs of target.
    void discardStruct(ZdiStructAttributeType* clone, ZdiAttributeTypeRegistry* target);
    void forgetEverything();

    std::map<std::int64_t, CloneRecord> records;
    // The registries of the last cloneTypeRegistry (the caller's; only used inside it).
    ZdiComposedTypeRegistry* composedRegistry = nullptr;
    ZdiFeatureTypeRegistry* featureTypeRegistry = nullptr;
    ZdiSpatialPropertyTypeRegistry* spatialPropertyTypeRegistry = nullptr;
    ZdiAttributeTypeRegistry* attributeTypeRegistry = nullptr;
    std::map<std::int64_t, ZdiAttributeType*> defaultStructs;
    std::map<std::int64_t, ZdiAttributeType*> structs;
    // Every attribute type clone by its source's id: the element types of list clones.
    std::map<std::int64_t, ZdiAttributeType*> allClones;
    // List clones whose element type is still the source's.
    std::map<std::int64_t, ZdiListAttributeType*> pendingLists;
};
