/*
 * Offers three kinds of query on the type registries, which differ in how they answer. The find
 * methods return a pointer to an entry of the container searched, the list methods refill the
 * caller's vector and return its size, and the collect methods add to the vector and leave earlier
 * entries in place. All methods are const and the class has no fields, so one object can serve for
 * any number of registries.
 */
#pragma once
// ZmpTypeLookup: stateless linear look-ups of feature, attribute and spatial property
// types by persistent ID or by name (exact, case-sensitive) in the registries of a
// geodata set. Each returns the first match in container order, or null.
#include <cstdint>
#include <string>
#include <vector>

#include "ZsPortalMap_export.h"

// Forward declarations are enough, since the types appear here only behind pointers.
class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiComposedTypeRegistry;
class ZdiFeatureType;
class ZdiFeatureTypeRegistry;
class ZdiSpatialObjectType;
class ZdiSpatialPropertyType;
class ZdiSpatialPropertyTypeRegistry;
class ZdiStructAttributeType;
class ZdiType;

class ZSPORTALMAP_EXPORT ZmpTypeLookup {
public:
    ZdiAttributeType* findAttributeTypeByName(const std::string& name,
                                              const ZdiAttributeTypeRegistry* registry) const;
    ZdiAttributeType* findAttributeTypeOfType(const std::string& name,
                                              const ZdiSpatialObjectType* type) const;
    ZdiAttributeType* findAttributeTypeById(std::int64_t id,
                                            const ZdiAttributeTypeRegistry* registry) const;
    // Searches the direct members of one struct type.
    ZdiAttributeType* findMemberTypeById(std::int64_t id,
                                         const ZdiStructAttributeType* type) const;
    ZdiFeatureType* findFeatureTypeById(std::int32_t id,
                                        const ZdiFeatureTypeRegistry* registry) const;
    ZdiFeatureType* findFeatureTypeByName(const std::string& name,
                                          const ZdiFeatureTypeRegistry* registry) const;
    // Searches the spatial types held by the registry's feature types, not a registry of spatial
    // types.
    ZdiSpatialPropertyType* findSpatialTypeByName(const std::string& name,
                                                  const ZdiFeatureTypeRegistry* registry) const;
    // Returns null for a negative ID.
    ZdiSpatialPropertyType*
    findSpatialPropertyTypeById(std::int64_t id,
                                const ZdiSpatialPropertyTypeRegistry* registry) const;
    // Passes over types with the same ID that are not structs.
    ZdiStructAttributeType*
    findStructAttributeTypeById(std::int64_t id, const ZdiAttributeTypeRegistry* registry) const;

    int listPrimitiveAttributeTypes(const ZdiSpatialObjectType* type,
                                    std::vector<ZdiAttributeType*>& out) const;
    int listPrimitiveMemberTypes(const ZdiStructAttributeType* type,
                                 std::vector<ZdiAttributeType*>& out) const;
    int listStructAttributeTypes(const ZdiSpatialObjectType* type,
                                 std::vector<ZdiStructAttributeType*>& out) const;
    // Does nothing for a null attribute type; the vector must be cleared by the caller if old
    // entries are unwanted.
    void collectStructTypesContaining(const ZdiAttributeType* attributeType,
                                      ZdiStructAttributeType* structType,
                                      std::vector<ZdiType*>& out) const;
    // Needs an attribute type with an ID above zero and may add the same type more than once.
    void collectTypesUsing(const ZdiComposedTypeRegistry* registry,
                           const ZdiAttributeType* attributeType,
                           std::vector<ZdiType*>& out) const;
    int countPrimitiveAttributeTypes(const ZdiSpatialObjectType* type) const;
};
