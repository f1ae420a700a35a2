/*
 * Declares the search side of the type-registry services, which TypeRegistry_Services_Impl reaches
 * through its lookup object. Single searches take an id or a name and give back a pointer into the
 * registry or type searched, while listings write into the caller's vector. Verification uses the
 * two static helpers to tell primitive types from structs. Calls need no particular order, since
 * nothing is kept between them.
 */
#pragma once
// TypeRegistryLookup: the look-ups and listings of the type-registry services. It keeps
// no state; every operation tolerates null containers (null result, no entries).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Only pointers to these classes appear below, so declarations are enough here. A source that uses
// their members, or converts between base and derived pointers, must include the model headers.
class ZdiAttribute;
class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiComposedTypeRegistry;
class ZdiFeatureType;
class ZdiFeatureTypeRegistry;
class ZdiGeoObject;
class ZdiPersistentObject;
class ZdiSpatialObjectType;
class ZdiSpatialPropertyType;
class ZdiSpatialPropertyTypeRegistry;
class ZdiStructAttributeType;
class ZdiType;

// Equal when the texts differ at most in the case of ASCII letters (bytes above 127
// compare as they are).
bool equalNoCaseAscii(std::string_view a, std::string_view b);

class TypeRegistryLookup {
public:
    using TypeList = std::vector<ZdiType*>;
    using AttributeTypeList = std::vector<ZdiAttributeType*>;

    // Verification asks this first: a type it accepts is tested itself, and the rest go through
    // asStruct to have their primitive members walked.
    static bool isPrimitive(const ZdiAttributeType* type);
    static ZdiStructAttributeType* asStruct(ZdiAttributeType* type);

    int numPrimitiveAttributeTypes(ZdiSpatialObjectType* type) const;
    // Only the id of the sought object counts, hence the wide parameter type. A feature type with
    // two spatial types of that id is appended twice.
    void getFeatureTypesWithSpatialType(ZdiComposedTypeRegistry* registry,
                                        ZdiPersistentObject* sought, TypeList& list) const;
    // The list mixes feature, spatial property and struct types, so a caller must check the kind
    // of an entry before casting it.
    void getTypesUsingAttributeType(ZdiComposedTypeRegistry* registry, ZdiAttributeType* sought,
                                    TypeList& list) const;
    void getStructTypesUsingAttributeType(ZdiAttributeType* sought,
                                          ZdiStructAttributeType* structType,
                                          TypeList& list) const;

    ZdiFeatureType* findFeatureTypeById(std::int64_t id, ZdiFeatureTypeRegistry* registry) const;
    ZdiFeatureType* findFeatureTypeByName(const std::string& name,
                                          ZdiFeatureTypeRegistry* registry) const;
    ZdiSpatialPropertyType* findSpatialPropertyTypeByName(
        const std::string& name, ZdiSpatialPropertyTypeRegistry* registry) const;
    ZdiSpatialPropertyType* findSpatialPropertyTypeById(
        std::int64_t id, ZdiSpatialPropertyTypeRegistry* registry) const;
    ZdiSpatialPropertyType* findSpatialTypeInFeatureType(const std::string& name,
                                                         ZdiFeatureType* featureType) const;
    ZdiSpatialPropertyType* findSpatialTypeByName(const std::string& name,
                                                  ZdiFeatureTypeRegistry* registry) const;
    // Searches the default list, which is separate from the list findAttributeTypeById searches;
    // verification depends on that difference.
    ZdiAttributeType* findDefaultAttributeTypeById(std::int64_t id,
                                                   ZdiAttributeTypeRegistry* registry) const;
    ZdiAttributeType* findDefaultAttributeTypeByName(const std::string& name,
                                                     ZdiAttributeTypeRegistry* registry) const;
    // A struct's own id is not a match here, only the ids of its members.
    ZdiAttributeType* findAttributeTypeInTypeById(std::int64_t id, ZdiSpatialObjectType* type) const;
    ZdiAttributeType* findAttributeTypeInTypeByName(const std::string& name,
                                                    ZdiSpatialObjectType* type) const;
    // Verification compares the returned pointer with its own type, so this must give the
    // registered object itself and not a copy.
    ZdiAttributeType* findAttributeTypeById(std::int64_t id, ZdiAttributeTypeRegistry* registry) const;
    ZdiAttributeType* findAttributeTypeByName(const std::string& name,
                                              ZdiAttributeTypeRegistry* registry) const;
    ZdiStructAttributeType* findStructAttributeTypeById(std::int64_t id,
                                                        ZdiAttributeTypeRegistry* registry) const;
    ZdiAttributeType* findMemberAttributeTypeByName(const std::string& name,
                                                    ZdiStructAttributeType* structType) const;
    ZdiAttributeType* findMemberAttributeTypeById(std::int64_t id,
                                                  ZdiStructAttributeType* structType) const;

    // This and the other listings that return a count replace what the vector held; pass a fresh
    // one to keep earlier results.
    int getPrimitiveListAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) const;
    int getStructListAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) const;
    int getStructMemberAttributeTypes(ZdiStructAttributeType* structType,
                                      AttributeTypeList& list) const;
    int getStructAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) const;
    int getPrimitiveMemberAttributeTypes(ZdiStructAttributeType* structType,
                                         AttributeTypeList& list) const;
    int getPrimitiveAttributeTypes(ZdiSpatialObjectType* type, AttributeTypeList& list) const;

    // The id is that of the attribute's type, not of the attribute.
    ZdiAttribute* findAttributeById(std::int64_t id, ZdiGeoObject* object) const;
};
