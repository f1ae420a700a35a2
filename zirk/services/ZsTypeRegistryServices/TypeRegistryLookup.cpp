#include "TypeRegistryLookup.h"

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiGeoObject.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiStructMembers.h"
#include "ZdiTypeRegistry.h"

namespace {

char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first non-null entry, in index order, for which match holds.
template <class T, class Count, class Get, class Match>
T* firstOf(Count count, Get get, Match match)
{
    for (int i = 0, n = count(); i < n; ++i) {
        T* entry = get(static_cast<std::uint32_t>(i));
        if (entry != nullptr && match(*entry))
            return entry;
    }
    return nullptr;
}

auto byName(const std::string& name)
{
    return [&name](const auto& entry) { return equalNoCaseAscii(entry.getName(), name); };
}

auto byId(std::int64_t id)
{
    return [id](const auto& entry) { return entry.getPersistentID() == id; };
}

// The attribute types of a spatial object type or the members of a struct, replaced in
// the list by those for which keep holds.
template <class Owner, class Keep>
int listOf(Owner* owner, TypeRegistryLookup::AttributeTypeList& list, Keep keep)
{
    list.clear();
    if (owner == nullptr)
        return 0;
    for (int i = 0, n = owner->numAttributeTypes(); i < n; ++i) {
        ZdiAttributeType* type = owner->getAttributeType(static_cast<std::uint32_t>(i));
        if (type != nullptr && keep(type))
            list.push_back(type);
    }
    return static_cast<int>(list.size());
}

bool isListOf(const ZdiAttributeType* type, bool ofStruct)
{
    const auto* list = dynamic_cast<const ZdiListAttributeType*>(type);
    if (list == nullptr)
        return false;
    const ZdiSingleAttributeType* element = list->getAttributeType();
    return ofStruct ? dynamic_cast<const ZdiStructAttributeType*>(element) != nullptr
                    : TypeRegistryLookup::isPrimitive(element);
}

// Appends type once per primitive attribute type of the id; structs are searched.
void typesUsing(std::int64_t id, ZdiSpatialObjectType* type, TypeRegistryLookup::TypeList& list)
{
    for (int i = 0, n = type->numAttributeTypes(); i < n; ++i) {
        ZdiAttributeType* attributeType = type->getAttributeType(static_cast<std::uint32_t>(i));
        if (attributeType == nullptr)
            continue;
        if (TypeRegistryLookup::isPrimitive(attributeType)) {
            if (attributeType->getPersistentID() == id)
                list.push_back(type);
        } else if (ZdiStructAttributeType* structType = TypeRegistryLookup::asStruct(attributeType)) {
            appendStructTypesHolding(id, structType, list);
        }
    }
}

} // namespace

bool equalNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

bool TypeRegistryLookup::isPrimitive(const ZdiAttributeType* type)
{
    return dynamic_cast<const ZdiPrimitiveAttributeType*>(type) != nullptr;
}

ZdiStructAttributeType* TypeRegistryLookup::asStruct(ZdiAttributeType* type)
{
    return dynamic_cast<ZdiStructAttributeType*>(type);
}

int TypeRegistryLookup::numPrimitiveAttributeTypes(ZdiSpatialObjectType* type) const
{
    AttributeTypeList list;
    return getPrimitiveAttributeTypes(type, list);
}

void TypeRegistryLookup::getFeatureTypesWithSpatialType(ZdiComposedTypeRegistry* registry,
                                                        ZdiPersistentObject* sought,
                                                        TypeList& list) const
{
    if (sought == nullptr || sought->getPersistentID() < 1 || registry == nullptr)
        return;
    ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();
    if (features == nullptr)
        return;
    const std::int64_t id = sought->getPersistentID();
    for (int i = 0, n = features->numFeatureTypes(); i < n; ++i) {
        ZdiFeatureType* featureType = features->getFeatureType(static_cast<std::uint32_t>(i));
        if (featureType == nullptr)
            continue;
        for (int j = 0, m = featureType->numSpatialTypes(); j < m; ++j) {
            const ZdiSpatialPropertyType* spatial =
                featureType->getSpatialType(static_cast<std::uint32_t>(j));
            if (spatial != nullptr && spatial->getPersistentID() == id)
                list.push_back(featureType);
        }
    }
}

void TypeRegistryLookup::getTypesUsingAttributeType(ZdiComposedTypeRegistry* registry,
                                                    ZdiAttributeType* sought, TypeList& list) const
{
    if (sought == nullptr || sought->getPersistentID() <= 0 || registry == nullptr)
        return;
    const std::int64_t id = sought->getPersistentID();
    if (ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry()) {
        for (int i = 0, n = features->numFeatureTypes(); i < n; ++i)
            if (ZdiFeatureType* type = features->getFeatureType(static_cast<std::uint32_t>(i)))
                typesUsing(id, type, list);
    }
    if (ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry()) {
        for (int i = 0, n = spatials->numSpatialPropertyTypes(); i < n; ++i)
            if (ZdiSpatialPropertyType* type =
                    spatials->getSpatialPropertyType(static_cast<std::uint32_t>(i)))
                typesUsing(id, type, list);
    }
}

void TypeRegistryLookup::getStructTypesUsingAttributeType(ZdiAttributeType* sought,
                                                          ZdiStructAttributeType* structType,
                                                          TypeList& list) const
{
    if (sought == nullptr || structType == nullptr)
        return;
    appendStructTypesHolding(sought->getPersistentID(), structType, list);
}

ZdiFeatureType* TypeRegistryLookup::findFeatureTypeById(std::int64_t id,
                                                        ZdiFeatureTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiFeatureType>([&] { return registry->numFeatureTypes(); },
                                   [&](std::uint32_t i) { return registry->getFeatureType(i); },
                                   byId(id));
}

ZdiFeatureType* TypeRegistryLookup::findFeatureTypeByName(const std::string& name,
                                                          ZdiFeatureTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiFeatureType>([&] { return registry->numFeatureTypes(); },
                                   [&](std::uint32_t i) { return registry->getFeatureType(i); },
                                   byName(name));
}

ZdiSpatialPropertyType* TypeRegistryLookup::findSpatialPropertyTypeByName(
    const std::string& name, ZdiSpatialPropertyTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiSpatialPropertyType>(
        [&] { return registry->numSpatialPropertyTypes(); },
        [&](std::uint32_t i) { return registry->getSpatialPropertyType(i); }, byName(name));
}

ZdiSpatialPropertyType* TypeRegistryLookup::findSpatialPropertyTypeById(
    std::int64_t id, ZdiSpatialPropertyTypeRegistry* registry) const
{
    if (registry == nullptr || id < 0)
        return nullptr;
    return firstOf<ZdiSpatialPropertyType>(
        [&] { return registry->numSpatialPropertyTypes(); },
        [&](std::uint32_t i) { return registry->getSpatialPropertyType(i); }, byId(id));
}

ZdiSpatialPropertyType* TypeRegistryLookup::findSpatialTypeInFeatureType(
    const std::string& name, ZdiFeatureType* featureType) const
{
    if (featureType == nullptr)
        return nullptr;
    return firstOf<ZdiSpatialPropertyType>(
        [&] { return featureType->numSpatialTypes(); },
        [&](std::uint32_t i) { return featureType->getSpatialType(i); }, byName(name));
}

ZdiSpatialPropertyType* TypeRegistryLookup::findSpatialTypeByName(
    const std::string& name, ZdiFeatureTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    for (int i = 0, n = registry->numFeatureTypes(); i < n; ++i) {
        ZdiFeatureType* featureType = registry->getFeatureType(static_cast<std::uint32_t>(i));
        if (ZdiSpatialPropertyType* found = findSpatialTypeInFeatureType(name, featureType))
            return found;
    }
    return nullptr;
}

ZdiAttributeType* TypeRegistryLookup::findDefaultAttributeTypeById(
    std::int64_t id, ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>(
        [&] { return registry->numDefaultAttributeTypes(); },
        [&](std::uint32_t i) { return registry->getDefaultAttributeType(i); }, byId(id));
}

ZdiAttributeType* TypeRegistryLookup::findDefaultAttributeTypeByName(
    const std::string& name, ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>(
        [&] { return registry->numDefaultAttributeTypes(); },
        [&](std::uint32_t i) { return registry->getDefaultAttributeType(i); }, byName(name));
}

ZdiAttributeType* TypeRegistryLookup::findAttributeTypeInTypeById(std::int64_t id,
                                                                  ZdiSpatialObjectType* type) const
{
    if (type == nullptr)
        return nullptr;
    for (int i = 0, n = type->numAttributeTypes(); i < n; ++i) {
        ZdiAttributeType* attributeType = type->getAttributeType(static_cast<std::uint32_t>(i));
        if (attributeType == nullptr)
            continue;
        if (ZdiStructAttributeType* structType = asStruct(attributeType)) {
            if (ZdiAttributeType* member = findMemberAttributeTypeById(id, structType))
                return member;
        } else if (attributeType->getPersistentID() == id) {
            return attributeType;
        }
    }
    return nullptr;
}

ZdiAttributeType* TypeRegistryLookup::findAttributeTypeInTypeByName(
    const std::string& name, ZdiSpatialObjectType* type) const
{
    if (type == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>([&] { return type->numAttributeTypes(); },
                                     [&](std::uint32_t i) { return type->getAttributeType(i); },
                                     byName(name));
}

ZdiAttributeType* TypeRegistryLookup::findAttributeTypeById(std::int64_t id,
                                                            ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>([&] { return registry->numAttributeTypes(); },
                                     [&](std::uint32_t i) { return registry->getAttributeType(i); },
                                     byId(id));
}

ZdiAttributeType* TypeRegistryLookup::findAttributeTypeByName(
    const std::string& name, ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>([&] { return registry->numAttributeTypes(); },
                                     [&](std::uint32_t i) { return registry->getAttributeType(i); },
                                     byName(name));
}

ZdiStructAttributeType* TypeRegistryLookup::findStructAttributeTypeById(
    std::int64_t id, ZdiAttributeTypeRegistry* registry) const
{
    if (registry == nullptr)
        return nullptr;
    ZdiAttributeType* found = firstOf<ZdiAttributeType>(
        [&] { return registry->numAttributeTypes(); },
        [&](std::uint32_t i) { return registry->getAttributeType(i); },
        [id](const ZdiAttributeType& type) {
            return type.type_code() == ZdiStructAttributeType::classCode &&
                   type.getPersistentID() == id;
        });
    return static_cast<ZdiStructAttributeType*>(found);
}

ZdiAttributeType* TypeRegistryLookup::findMemberAttributeTypeByName(
    const std::string& name, ZdiStructAttributeType* structType) const
{
    if (structType == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>(
        [&] { return structType->numAttributeTypes(); },
        [&](std::uint32_t i) { return structType->getAttributeType(i); }, byName(name));
}

ZdiAttributeType* TypeRegistryLookup::findMemberAttributeTypeById(
    std::int64_t id, ZdiStructAttributeType* structType) const
{
    if (structType == nullptr)
        return nullptr;
    return firstOf<ZdiAttributeType>(
        [&] { return structType->numAttributeTypes(); },
        [&](std::uint32_t i) { return structType->getAttributeType(i); }, byId(id));
}

int TypeRegistryLookup::getPrimitiveListAttributeTypes(ZdiSpatialObjectType* type,
                                                       AttributeTypeList& list) const
{
    return listOf(type, list, [](const ZdiAttributeType* t) { return isListOf(t, false); });
}

int TypeRegistryLookup::getStructListAttributeTypes(ZdiSpatialObjectType* type,
                                                    AttributeTypeList& list) const
{
    return listOf(type, list, [](const ZdiAttributeType* t) { return isListOf(t, true); });
}

int TypeRegistryLookup::getStructMemberAttributeTypes(ZdiStructAttributeType* structType,
                                                      AttributeTypeList& list) const
{
    return listOf(structType, list, [](ZdiAttributeType* t) { return asStruct(t) != nullptr; });
}

int TypeRegistryLookup::getStructAttributeTypes(ZdiSpatialObjectType* type,
                                                AttributeTypeList& list) const
{
    return listOf(type, list, [](ZdiAttributeType* t) { return asStruct(t) != nullptr; });
}

int TypeRegistryLookup::getPrimitiveMemberAttributeTypes(ZdiStructAttributeType* structType,
                                                         AttributeTypeList& list) const
{
    return listOf(structType, list, [](const ZdiAttributeType* t) { return isPrimitive(t); });
}

int TypeRegistryLookup::getPrimitiveAttributeTypes(ZdiSpatialObjectType* type,
                                                   AttributeTypeList& list) const
{
    return listOf(type, list, [](const ZdiAttributeType* t) { return isPrimitive(t); });
}

ZdiAttribute* TypeRegistryLookup::findAttributeById(std::int64_t id, ZdiGeoObject* object) const
{
    if (object == nullptr)
        return nullptr;
    for (int i = 0, n = object->numAttributes(); i < n; ++i) {
        ZdiAttribute* attribute = object->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr)
            continue;
        ZdiAttributeType* type = attribute->getAttributeType();
        // An attribute without a type matches nothing and does not end the search.
        if (type == nullptr)
            continue;
        if (asStruct(type) != nullptr)
            return nullptr;
        if (type->getPersistentID() == id)
            return attribute;
    }
    return nullptr;
}
