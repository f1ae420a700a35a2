/*
 * Fills caller-owned maps from type object to persistent id in two ways. The registry and object
 * type maps come from a generic visitor walk, whose entry handlers write through a target pointer
 * that is set for the length of the walk. The attribute and spatial type maps are read straight
 * from one feature type, without the walk or the target.
 */
#include "ZsTypeRegValidationVisitor.h"

#include "ZdiAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// The copy shares the target pointer, not a map of its own; the map stays the caller's.
ZsTypeRegValidationVisitor::ZsTypeRegValidationVisitor(const ZsTypeRegValidationVisitor& other)
    : ZsValidationBase(other), ZdvGeodataGenericVisitor(other), target(other.target)
{
}

ZsTypeRegValidationVisitor&
ZsTypeRegValidationVisitor::operator=(const ZsTypeRegValidationVisitor& other)
{
    if (this != &other) {
        ZdvGeodataGenericVisitor::operator=(other);
        target = other.target;
    }
    return *this;
}

ZsTypeRegValidationVisitor::~ZsTypeRegValidationVisitor() = default;

void ZsTypeRegValidationVisitor::walk(ZdiBase* object, Map* map)
{
    // Both arguments are checked before the map is cleared, which is what leaves it untouched on
    // null.
    if (object == nullptr || map == nullptr)
        return;
    map->clear();
    target = map;
    visitedObjects.clear();
    topObject = object;
    entry();
    object->accept(this);
    exit();
    // Dropping the pointer keeps the visitor from writing to the caller's map after the call.
    target = nullptr;
}

void ZsTypeRegValidationVisitor::createTypeRegMap(ZdiTypeRegistry* registry, Map* map)
{
    walk(registry, map);
}

void ZsTypeRegValidationVisitor::createObjectTypeMap(ZdiType* type, Map* map)
{
    walk(type, map);
}

void ZsTypeRegValidationVisitor::enter(ZdiBase* object, std::int64_t id)
{
    // emplace keeps the first entry if the same object is met again. Without a target the handlers
    // record nothing.
    if (target != nullptr)
        target->emplace(object, id);
}

void ZsTypeRegValidationVisitor::action_ZdiAttributeType_entry(ZdiAttributeType* type)
{
    enter(type, type->getPersistentID());
}

void ZsTypeRegValidationVisitor::action_ZdiFeatureType_entry(ZdiFeatureType* type)
{
    enter(type, type->getPersistentID());
}

void ZsTypeRegValidationVisitor::action_ZdiTypeRegistry_entry(ZdiTypeRegistry* registry)
{
    enter(registry, registry->getPersistentID());
}

void ZsTypeRegValidationVisitor::createCurrentAttributeTypeMap(ZdiFeatureType* featureType, Map* map)
{
    if (featureType == nullptr || map == nullptr)
        return;
    // Old entries go first, so the map describes this feature type alone.
    map->clear();
    const int n = featureType->numAttributeTypes();
    for (int i = 0; i < n; ++i)
        if (ZdiAttributeType* type = featureType->getAttributeType(static_cast<std::uint32_t>(i)))
            addToAttributeMap(type, *map);
}

// Records a type and everything nested in it. For a list of lists of a struct, the loop adds the
// inner list and the struct, then the recursion adds each member and whatever that member
// contains.
void ZsTypeRegValidationVisitor::addToAttributeMap(ZdiAttributeType* type, Map& map)
{
    map[type] = type->getPersistentID();
    ZdiAttributeType* reached = type;
    while (reached->type_code() == ZdiListAttributeType::classCode) {
        ZdiAttributeType* element = static_cast<ZdiListAttributeType*>(reached)->getAttributeType();
        // A list without an element type ends the descent; the list itself is already in the map.
        if (element == nullptr)
            return;
        map[element] = element->getPersistentID();
        reached = element;
    }
    if (reached->type_code() == ZdiStructAttributeType::classCode) {
        auto* structType = static_cast<ZdiStructAttributeType*>(reached);
        const int n = structType->numAttributeTypes();
        for (int i = 0; i < n; ++i)
            if (ZdiAttributeType* member = structType->getAttributeType(static_cast<std::uint32_t>(i)))
                addToAttributeMap(member, map);
    }
}

// Spatial types are taken one level deep, with no descent as for attributes. Null entries are
// skipped.
void ZsTypeRegValidationVisitor::createCurrentSPOTypeMap(ZdiFeatureType* featureType, Map* map)
{
    if (featureType == nullptr || map == nullptr)
        return;
    map->clear();
    const int n = featureType->numSpatialTypes();
    for (int i = 0; i < n; ++i)
        if (ZdiSpatialPropertyType* type = featureType->getSpatialType(static_cast<std::uint32_t>(i)))
            (*map)[type] = type->getPersistentID();
}
