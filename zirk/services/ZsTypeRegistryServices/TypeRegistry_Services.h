#pragma once
// TypeRegistry_Services: the type-registry services of the model-server client. A
// services object is had from GetServiceInterface and ended with release(); callers
// reach the operations through the table of virtual operations, whose order is fixed.
//
// Ownership: what an operation creates belongs to the caller, or to the registry or
// object that the operation added it to. The services object never deletes what it
// handed out; it only keeps, between calls, the maps of its last clone operation.
//
// Names are compared byte by byte with ASCII letters folded (so "composedtask" finds
// "COMPOSEDTASK"); ids are persistent ids, compared exactly. Look-ups give null when
// nothing matches or a container is null. Listings that replace empty the vector
// first and return its new length; listings that append never empty it.
//
// One services object serves one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "ZsTypeRegistryServices_export.h"

class ZdiAttribute;
class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiComposedFeatureTypeGroup;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureType;
class ZdiFeatureTypeGroup;
class ZdiFeatureTypeRegistry;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPersistentObject;
class ZdiSpatialObjectType;
class ZdiSpatialPropertyType;
class ZdiSpatialPropertyTypeRegistry;
class ZdiStructAttributeType;
class ZdiType;

class ZSTYPEREGISTRYSERVICES_EXPORT TypeRegistry_Services {
public:
    using TypeList = std::vector<ZdiType*>;
    using AttributeTypeList = std::vector<ZdiAttributeType*>;

    TypeRegistry_Services() = default;
    TypeRegistry_Services(const TypeRegistry_Services&) = delete;
    TypeRegistry_Services& operator=(const TypeRegistry_Services&) = delete;

    // Ends the services object; deletes no model object.
    virtual void release() = 0;

    // A deep clone whose types keep their sources' identities and refer to each other.
    // status 0; a null source gives null and status -1.
    virtual ZdiComposedTypeRegistry* cloneTypeRegistry(ZdiComposedTypeRegistry* source,
                                                       int& status) = 0;
    // Fills target from the feature-type group tree of source. A new, empty conflict
    // set (the caller's), or null when a registry is missing.
    virtual ZdiConflictSet* copyTypeRegistry(ZdiComposedTypeRegistry* target,
                                             ZdiComposedTypeRegistry* source) = 0;
    // A new registry of clones of the types the set's objects use; the objects are bent
    // to the clones. status: 0 done; 1 no composites (null); 2 default attribute types
    // asked for but none found (the registry is still given); -1 no set; -3 a composite
    // is a geodata set; -4 a composite is no spatial object (null, the set unchanged).
    virtual ZdiComposedTypeRegistry* typeRegistryFromGeodataSet(ZdiGeodataSet* set, int& status,
                                                                bool copyDefaultAttributeTypes) = 0;

    // Single types, with references bent to the clones made since the last
    // cloneTypeRegistry. The clone is added to target (when given). Types cloned afresh
    // on the way because no earlier clone was recorded for them (attribute and spatial
    // types of a feature type, members of a struct) are added to no registry and belong
    // to the caller.
    virtual ZdiFeatureType* cloneFeatureType(ZdiFeatureType* source, ZdiFeatureTypeRegistry* target,
                                             bool keepIdentity) = 0;
    virtual ZdiSpatialPropertyType* cloneSpatialPropertyType(ZdiSpatialPropertyType* source,
                                                             ZdiSpatialPropertyTypeRegistry* target,
                                                             bool keepIdentity) = 0;
    // Primitive, list and struct types; null for any other kind.
    virtual ZdiAttributeType* cloneAttributeType(ZdiAttributeType* source,
                                                 ZdiAttributeTypeRegistry* target, bool asDefault,
                                                 bool keepIdentity) = 0;
    // The clone is added to parent, or stored in it when it holds null (a composed group
    // only: a single group without a parent is dropped).
    virtual void cloneFeatureTypeGroup(ZdiFeatureTypeGroup* source,
                                       ZdiComposedFeatureTypeGroup*& parent, bool keepIdentity) = 0;

    virtual int numPrimitiveAttributeTypes(ZdiSpatialObjectType* type) = 0;
    // Appends each feature type once per spatial type with the sought object's id
    // (ids below 1 find nothing).
    virtual void getFeatureTypesWithSpatialType(ZdiComposedTypeRegistry* registry,
                                                ZdiPersistentObject* sought, TypeList& list) = 0;
    // Appends each feature and spatial property type once per primitive attribute type
    // of the sought id, and the struct types that contain one (ids below 1 find nothing).
    virtual void getTypesUsingAttributeType(ZdiComposedTypeRegistry* registry,
                                            ZdiAttributeType* sought, TypeList& list) = 0;
    // Appends the struct, and the structs nested in it, that hold a primitive member of
    // the sought id.
    virtual void getStructTypesUsingAttributeType(ZdiAttributeType* sought,
                                                  ZdiStructAttributeType* structType,
                                                  TypeList& list) = 0;

    virtual ZdiFeatureType* findFeatureTypeById(std::int64_t id,
                                                ZdiFeatureTypeRegistry* registry) = 0;
    virtual ZdiFeatureType* findFeatureTypeByName(const std::string& name,
                                                  ZdiFeatureTypeRegistry* registry) = 0;
    virtual ZdiSpatialPropertyType*
    findSpatialPropertyTypeByName(const std::string& name,
                                  ZdiSpatialPropertyTypeRegistry* registry) = 0;
    // Negative ids find nothing.
    virtual ZdiSpatialPropertyType*
    findSpatialPropertyTypeById(std::int64_t id, ZdiSpatialPropertyTypeRegistry* registry) = 0;
    virtual ZdiSpatialPropertyType* findSpatialTypeInFeatureType(const std::string& name,
                                                                 ZdiFeatureType* featureType) = 0;
    // Among the spatial types of all feature types, in registry order.
    virtual ZdiSpatialPropertyType* findSpatialTypeByName(const std::string& name,
                                                          ZdiFeatureTypeRegistry* registry) = 0;
    virtual ZdiAttributeType* findDefaultAttributeTypeById(std::int64_t id,
                                                           ZdiAttributeTypeRegistry* registry) = 0;
    virtual ZdiAttributeType* findDefaultAttributeTypeByName(const std::string& name,
                                                             ZdiAttributeTypeRegistry* registry) = 0;
    // A struct attribute type of the type is searched one level down instead of being
    // compared itself.
    virtual ZdiAttributeType* findAttributeTypeInTypeById(std::int64_t id,
                                                          ZdiSpatialObjectType* type) = 0;
    virtual ZdiAttributeType* findAttributeTypeInTypeByName(const std::string& name,
                                                            ZdiSpatialObjectType* type) = 0;
    virtual ZdiAttributeType* findAttributeTypeById(std::int64_t id,
                                                    ZdiAttributeTypeRegistry* registry) = 0;
    virtual ZdiAttributeType* findAttributeTypeByName(const std::string& name,
                                                      ZdiAttributeTypeRegistry* registry) = 0;
    virtual ZdiStructAttributeType* findStructAttributeTypeById(std::int64_t id,
                                                                ZdiAttributeTypeRegistry* registry) = 0;
    virtual ZdiAttributeType* findMemberAttributeTypeByName(const std::string& name,
                                                            ZdiStructAttributeType* structType) = 0;
    virtual ZdiAttributeType* findMemberAttributeTypeById(std::int64_t id,
                                                          ZdiStructAttributeType* structType) = 0;

    // List types whose element type is primitive.
    virtual int getPrimitiveListAttributeTypes(ZdiSpatialObjectType* type,
                                               AttributeTypeList& list) = 0;
    // List types whose element type is a struct.
    virtual int getStructListAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) = 0;
    virtual int getStructMemberAttributeTypes(ZdiStructAttributeType* structType,
                                              AttributeTypeList& list) = 0;
    virtual int getStructAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) = 0;
    virtual int getPrimitiveMemberAttributeTypes(ZdiStructAttributeType* structType,
                                                 AttributeTypeList& list) = 0;
    virtual int getPrimitiveAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) = 0;

    // A new feature of the feature type with that id, with one attribute of a neutral
    // value per primitive attribute type; null when there is no such feature type.
    virtual ZdiFeature* createFeature(std::int64_t featureTypeId,
                                      ZdiComposedTypeRegistry* registry) = 0;
    // The first attribute whose type has the id; the search ends at the first attribute
    // whose type is a struct attribute type.
    virtual ZdiAttribute* findAttributeById(std::int64_t id, ZdiGeoObject* object) = 0;
    // Depth first: a match deep in an earlier sub-group comes before a later one.
    virtual ZdiFeatureTypeGroup* findFeatureTypeGroupByName(const std::string& name,
                                                            ZdiComposedFeatureTypeGroup* group) = 0;
    virtual ZdiFeatureTypeGroup* findFeatureTypeGroupById(std::int64_t id,
                                                          ZdiComposedFeatureTypeGroup* group) = 0;
    // A report registry: an attribute type registry whose one attribute type, the struct
    // "Verified typeregistry results", has a group struct per finding ("Duplicates",
    // "Missing1", "Missing2") with the primitive attribute types of the feature types
    // that are not the registry's own objects. The groups are also the report
    // registry's default attribute types, so that deleting the report frees them. The
    // groups refer to the verified registry's types: the report must not outlive it.
    virtual ZdiComposedTypeRegistry* verifyTypeRegistry(ZdiComposedTypeRegistry* registry) = 0;

protected:
    // Ended through release() only. Declared last, so that release stays first in the
    // table.
    virtual ~TypeRegistry_Services();
};

// A new, independent services object; the argument is not interpreted. Never null.
extern "C" ZSTYPEREGISTRYSERVICES_EXPORT TypeRegistry_Services* GetServiceInterface(int kind);
