/*
 * Declares the one concrete class behind the TypeRegistry_Services interface. Its overrides clone
 * and copy type registries, clone single types and groups, look types up by id or name, and gather
 * attribute types into lists that the caller passes in. The registry or type to work on comes in
 * with each call, while the three helper members live as long as the object, so what they hold
 * carries over from one call to the next. With the destructor protected, an outside holder lets go
 * of the object through release().
 */
#pragma once
// TypeRegistry_Services_Impl: the services object that GetServiceInterface hands out.
// Its members are built in this order and ended in reverse: the type cloner of geodata
// sets, the clone context, the look-ups.
#include "Geodata_Typereg_Cloner.h"
#include "TypeRegistryCloneContext.h"
#include "TypeRegistryLookup.h"
#include "TypeRegistry_Services.h"

class TypeRegistry_Services_Impl : public TypeRegistry_Services {
public:
    TypeRegistry_Services_Impl();

    void release() override;

    // status becomes 0 on success. A null source gives null and -1. A registry with nothing in it
    // is no failure: it yields a clone that has a feature type registry with no types. The caller
    // owns the clone.
    ZdiComposedTypeRegistry* cloneTypeRegistry(ZdiComposedTypeRegistry* source, int& status) override;
    // The target comes first here, while the single-type clone calls below take the source first.
    // The result is not the copy but a conflict set that the caller owns; null means the copy was
    // refused because a registry was null or both were the same object.
    ZdiConflictSet* copyTypeRegistry(ZdiComposedTypeRegistry* target,
                                     ZdiComposedTypeRegistry* source) override;
    ZdiComposedTypeRegistry* typeRegistryFromGeodataSet(ZdiGeodataSet* set, int& status,
                                                        bool copyDefaultAttributeTypes) override;
    // With keepIdentity the clone takes over the source's persistent id and refers to clones that
    // earlier calls on this object made, so attribute and spatial types must be cloned before the
    // feature types that use them. Without it the clone gets a new id and fresh attribute type
    // clones that are in no registry.
    ZdiFeatureType* cloneFeatureType(ZdiFeatureType* source, ZdiFeatureTypeRegistry* target,
                                     bool keepIdentity) override;
    ZdiSpatialPropertyType* cloneSpatialPropertyType(ZdiSpatialPropertyType* source,
                                                     ZdiSpatialPropertyTypeRegistry* target,
                                                     bool keepIdentity) override;
    // asDefault puts the clone into the target's list of default types instead of its ordinary
    // one. A null source or an enumeration type gives null, and the target stays as it was.
    ZdiAttributeType* cloneAttributeType(ZdiAttributeType* source, ZdiAttributeTypeRegistry* target,
                                         bool asDefault, bool keepIdentity) override;
    // parent is read and written. If it is set, the clone is added to it; if it is null, a
    // composed source leaves its new root there for the caller to own, and a single group leaves
    // it null.
    void cloneFeatureTypeGroup(ZdiFeatureTypeGroup* source, ZdiComposedFeatureTypeGroup*& parent,
                               bool keepIdentity) override;

    int numPrimitiveAttributeTypes(ZdiSpatialObjectType* type) override;
    void getFeatureTypesWithSpatialType(ZdiComposedTypeRegistry* registry, ZdiPersistentObject* sought,
                                        TypeList& list) override;
    void getTypesUsingAttributeType(ZdiComposedTypeRegistry* registry, ZdiAttributeType* sought,
                                    TypeList& list) override;
    void getStructTypesUsingAttributeType(ZdiAttributeType* sought, ZdiStructAttributeType* structType,
                                          TypeList& list) override;

    ZdiFeatureType* findFeatureTypeById(std::int64_t id, ZdiFeatureTypeRegistry* registry) override;
    ZdiFeatureType* findFeatureTypeByName(const std::string& name,
                                          ZdiFeatureTypeRegistry* registry) override;
    ZdiSpatialPropertyType* findSpatialPropertyTypeByName(
        const std::string& name, ZdiSpatialPropertyTypeRegistry* registry) override;
    ZdiSpatialPropertyType* findSpatialPropertyTypeById(
        std::int64_t id, ZdiSpatialPropertyTypeRegistry* registry) override;
    ZdiSpatialPropertyType* findSpatialTypeInFeatureType(const std::string& name,
                                                         ZdiFeatureType* featureType) override;
    // Searches from a feature type registry, unlike findSpatialPropertyTypeByName, which takes a
    // spatial property type registry.
    ZdiSpatialPropertyType* findSpatialTypeByName(const std::string& name,
                                                  ZdiFeatureTypeRegistry* registry) override;
    // A registry keeps default types in a list apart from the ordinary ones, and both lists may
    // use the same name, hence the separate look-ups.
    ZdiAttributeType* findDefaultAttributeTypeById(std::int64_t id,
                                                   ZdiAttributeTypeRegistry* registry) override;
    ZdiAttributeType* findDefaultAttributeTypeByName(const std::string& name,
                                                     ZdiAttributeTypeRegistry* registry) override;
    ZdiAttributeType* findAttributeTypeInTypeById(std::int64_t id, ZdiSpatialObjectType* type) override;
    ZdiAttributeType* findAttributeTypeInTypeByName(const std::string& name,
                                                    ZdiSpatialObjectType* type) override;
    ZdiAttributeType* findAttributeTypeById(std::int64_t id, ZdiAttributeTypeRegistry* registry) override;
    ZdiAttributeType* findAttributeTypeByName(const std::string& name,
                                              ZdiAttributeTypeRegistry* registry) override;
    ZdiStructAttributeType* findStructAttributeTypeById(std::int64_t id,
                                                        ZdiAttributeTypeRegistry* registry) override;
    ZdiAttributeType* findMemberAttributeTypeByName(const std::string& name,
                                                    ZdiStructAttributeType* structType) override;
    ZdiAttributeType* findMemberAttributeTypeById(std::int64_t id,
                                                  ZdiStructAttributeType* structType) override;

    int getPrimitiveListAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) override;
    int getStructListAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) override;
    int getStructMemberAttributeTypes(ZdiStructAttributeType* structType,
                                      AttributeTypeList& list) override;
    int getStructAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) override;
    int getPrimitiveMemberAttributeTypes(ZdiStructAttributeType* structType,
                                         AttributeTypeList& list) override;
    int getPrimitiveAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) override;

    ZdiFeature* createFeature(std::int64_t featureTypeId, ZdiComposedTypeRegistry* registry) override;
    ZdiAttribute* findAttributeById(std::int64_t id, ZdiGeoObject* object) override;
    ZdiFeatureTypeGroup* findFeatureTypeGroupByName(const std::string& name,
                                                    ZdiComposedFeatureTypeGroup* group) override;
    ZdiFeatureTypeGroup* findFeatureTypeGroupById(std::int64_t id,
                                                  ZdiComposedFeatureTypeGroup* group) override;
    ZdiComposedTypeRegistry* verifyTypeRegistry(ZdiComposedTypeRegistry* registry) override;

    // Adds to the object an attribute of the type with a neutral value (false, 0, a
    // blank, the empty text) and the empty name. False for a type of another class.
    virtual bool addDefaultAttribute(ZdiGeoObject* object, ZdiAttributeType* type);

protected:
    ~TypeRegistry_Services_Impl() override;

private:
    // Held by value, so the full headers are needed above. Moving these lines changes the order of
    // construction and destruction, since C++ follows the declarations and not the initialiser
    // list.
    Geodata_Typereg_Cloner cloner;
    TypeRegistryCloneContext cloneContext;
    TypeRegistryLookup lookup;
};
