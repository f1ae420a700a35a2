/*
 * Walks the containers of the type registries from front to back, skips null entries and compares
 * names or persistent IDs. A null registry or type counts as an empty one, so the find methods
 * answer null and the list methods an empty vector. The usage search builds on two helpers that
 * sort attribute types into primitive and struct ones, and leaves the descent into structs to
 * appendStructTypesHolding. The pointers handed out are the containers' own entries, not copies.
 */
#include "ZmpTypeLookup.h"

#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiStructMembers.h"
#include "ZdiTypeRegistry.h"

namespace {

// The cast of a null pointer gives null, so a null entry counts as not primitive and callers need
// no check of their own.
bool isPrimitive(const ZdiAttributeType* type)
{
    return dynamic_cast<const ZdiPrimitiveAttributeType*>(type) != nullptr;
}

// The class code is compared before the static_cast, which checks nothing itself. Null and other
// kinds give null, so the result can serve directly as a condition.
ZdiStructAttributeType* asStruct(ZdiAttributeType* type)
{
    return type != nullptr && type->type_code() == ZdiStructAttributeType::classCode
               ? static_cast<ZdiStructAttributeType*>(type)
               : nullptr;
}

} // namespace

ZdiAttributeType* ZmpTypeLookup::findAttributeTypeByName(
    const std::string& name, const ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    for (ZdiAttributeType* type : registry->attribute_types())
        if (type != nullptr && type->getName() == name)
            return type;
    return nullptr;
}

// Looks at the attribute types held directly by the type; the members of a struct among them are
// not searched.
ZdiAttributeType* ZmpTypeLookup::findAttributeTypeOfType(const std::string& name,
                                                         const ZdiSpatialObjectType* type) const
{
    if (type == nullptr)
        return nullptr;
    for (ZdiAttributeType* attributeType : type->attribute_types())
        if (attributeType != nullptr && attributeType->getName() == name)
            return attributeType;
    return nullptr;
}

ZdiAttributeType* ZmpTypeLookup::findAttributeTypeById(
    std::int64_t id, const ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    for (ZdiAttributeType* type : registry->attribute_types())
        if (type != nullptr && type->getPersistentID() == id)
            return type;
    return nullptr;
}

// Searches one level: a member that is itself a struct is compared by its own ID but not entered.
ZdiAttributeType* ZmpTypeLookup::findMemberTypeById(std::int64_t id,
                                                    const ZdiStructAttributeType* type) const
{
    if (type == nullptr)
        return nullptr;
    for (int i = 0; i < type->numAttributeTypes(); ++i) {
        ZdiAttributeType* member = type->getAttributeType(static_cast<std::uint32_t>(i));
        if (member != nullptr && member->getPersistentID() == id)
            return member;
    }
    return nullptr;
}

// The ID is 32 bits wide here, while the other ID look-ups take 64 bits, so a caller with a wider
// ID must make sure that it fits.
ZdiFeatureType* ZmpTypeLookup::findFeatureTypeById(std::int32_t id,
                                                   const ZdiFeatureTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    for (ZdiFeatureType* type : registry->feature_types())
        if (type != nullptr && type->getPersistentID() == id)
            return type;
    return nullptr;
}

ZdiFeatureType* ZmpTypeLookup::findFeatureTypeByName(const std::string& name,
                                                     const ZdiFeatureTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    for (ZdiFeatureType* type : registry->feature_types())
        if (type != nullptr && type->getName() == name)
            return type;
    return nullptr;
}

// Reaches spatial types through the feature types that hold them, so one that no feature type uses
// is not found. With equal names the first feature type in the registry wins, then the first
// spatial type within it.
ZdiSpatialPropertyType* ZmpTypeLookup::findSpatialTypeByName(
    const std::string& name, const ZdiFeatureTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    for (ZdiFeatureType* type : registry->feature_types()) {
        if (type == nullptr)
            continue;
        for (ZdiSpatialPropertyType* spatial : type->spatial_types())
            if (spatial != nullptr && spatial->getName() == name)
                return spatial;
    }
    return nullptr;
}

ZdiSpatialPropertyType* ZmpTypeLookup::findSpatialPropertyTypeById(
    std::int64_t id, const ZdiSpatialPropertyTypeRegistry* registry) const
{
    // Negative IDs are turned away before the scan, unlike in the other look-ups by ID. Zero is
    // still searched for.
    if (registry == nullptr || id < 0)
        return nullptr;
    for (ZdiSpatialPropertyType* type : registry->spatial_property_types())
        if (type != nullptr && type->getPersistentID() == id)
            return type;
    return nullptr;
}

ZdiStructAttributeType* ZmpTypeLookup::findStructAttributeTypeById(
    std::int64_t id, const ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    // A type with the right ID that is no struct does not end the search. If a string type and a
    // later struct type both have ID 7, this returns the struct, whereas findAttributeTypeById
    // returns the string type.
    for (ZdiAttributeType* type : registry->attribute_types())
        if (type != nullptr && type->getPersistentID() == id)
            if (ZdiStructAttributeType* structType = asStruct(type))
                return structType;
    return nullptr;
}

// Refills the vector in container order and returns its new size. It is cleared before the null
// check, so a null type leaves no old entries behind.
int ZmpTypeLookup::listPrimitiveAttributeTypes(const ZdiSpatialObjectType* type,
                                               std::vector<ZdiAttributeType*>& out) const
{
    out.clear();
    if (type != nullptr)
        for (ZdiAttributeType* attributeType : type->attribute_types())
            if (isPrimitive(attributeType))
                out.push_back(attributeType);
    return static_cast<int>(out.size());
}

// Lists direct members only; primitives inside a nested struct are left out.
int ZmpTypeLookup::listPrimitiveMemberTypes(const ZdiStructAttributeType* type,
                                            std::vector<ZdiAttributeType*>& out) const
{
    out.clear();
    if (type != nullptr)
        for (int i = 0; i < type->numAttributeTypes(); ++i) {
            ZdiAttributeType* member = type->getAttributeType(static_cast<std::uint32_t>(i));
            if (isPrimitive(member))
                out.push_back(member);
        }
    return static_cast<int>(out.size());
}

// Keeps the struct types that sit directly in the type and does not enter them.
int ZmpTypeLookup::listStructAttributeTypes(const ZdiSpatialObjectType* type,
                                            std::vector<ZdiStructAttributeType*>& out) const
{
    out.clear();
    if (type != nullptr)
        for (ZdiAttributeType* attributeType : type->attribute_types())
            if (ZdiStructAttributeType* structType = asStruct(attributeType))
                out.push_back(structType);
    return static_cast<int>(out.size());
}

// Matches by persistent ID, not by pointer, and passes the vector on without clearing it, so
// results of several calls can gather in one vector.
void ZmpTypeLookup::collectStructTypesContaining(const ZdiAttributeType* attributeType,
                                                 ZdiStructAttributeType* structType,
                                                 std::vector<ZdiType*>& out) const
{
    if (attributeType != nullptr)
        appendStructTypesHolding(attributeType->getPersistentID(), structType, out);
}

// Gathers the feature types and then the spatial property types that use the attribute type, along
// with struct types that hold it. IDs of zero or less yield nothing. The vector is not cleared.
void ZmpTypeLookup::collectTypesUsing(const ZdiComposedTypeRegistry* registry,
                                      const ZdiAttributeType* attributeType,
                                      std::vector<ZdiType*>& out) const
{
    if (registry == nullptr || attributeType == nullptr || attributeType->getPersistentID() <= 0)
        return;
    const std::int64_t id = attributeType->getPersistentID();
    auto scan = [&](ZdiSpatialObjectType* type) {
        if (type == nullptr)
            return;
        // The loop does not stop at a match, so a type that holds the attribute type twice is
        // added twice. A struct is searched for the ID but not compared by its own ID; kinds that
        // are neither primitive nor struct are passed over.
        for (ZdiAttributeType* used : type->attribute_types()) {
            if (isPrimitive(used)) {
                if (used->getPersistentID() == id)
                    out.push_back(type);
            } else if (ZdiStructAttributeType* structType = asStruct(used)) {
                collectStructTypesContaining(attributeType, structType, out);
            }
        }
    };
    if (const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry())
        for (ZdiFeatureType* type : features->feature_types())
            scan(type);
    if (const ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry())
        for (ZdiSpatialPropertyType* type : spatials->spatial_property_types())
            scan(type);
}

// Gives the number that listPrimitiveAttributeTypes would return, without needing a vector.
int ZmpTypeLookup::countPrimitiveAttributeTypes(const ZdiSpatialObjectType* type) const
{
    int count = 0;
    if (type != nullptr)
        for (ZdiAttributeType* attributeType : type->attribute_types())
            if (isPrimitive(attributeType))
                ++count;
    return count;
}
