#include "Geodata_Typereg_Cloner.h"

#include <memory>

#include "TypeIdentity.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiGeoObject.h"
#include "ZdiGeodataSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

Geodata_Typereg_Cloner::Geodata_Typereg_Cloner() = default;

Geodata_Typereg_Cloner::~Geodata_Typereg_Cloner() = default;

template <class T>
T* Geodata_Typereg_Cloner::recorded(std::int64_t id) const
{
    const auto it = records.find(id);
    return it == records.end() ? nullptr : dynamic_cast<T*>(it->second.clone);
}

ZdiComposedTypeRegistry* Geodata_Typereg_Cloner::typeRegistryFromGeodataSet(
    ZdiGeodataSet* set, int& status, bool copyDefaultAttributeTypes)
{
    status = 0;
    if (set == nullptr) {
        status = -1;
        return nullptr;
    }
    auto composed = std::make_unique<ZdiComposedTypeRegistry>();
    featureTypeRegistry = new ZdiFeatureTypeRegistry();
    composed->setFeatureTypeRegistry(featureTypeRegistry);
    spatialPropertyTypeRegistry = new ZdiSpatialPropertyTypeRegistry();
    composed->setSpatialPropertyTypeRegistry(spatialPropertyTypeRegistry);
    attributeTypeRegistry = new ZdiAttributeTypeRegistry();
    composed->setAttributeTypeRegistry(attributeTypeRegistry);
    composedRegistry = composed.get();

    const auto forget = [this] {
        composedRegistry = nullptr;
        featureTypeRegistry = nullptr;
        spatialPropertyTypeRegistry = nullptr;
        attributeTypeRegistry = nullptr;
    };

    ZdiTypeRegistry* setRegistry = set->getTypeRegistry();
    if (auto* source = dynamic_cast<ZdiComposedTypeRegistry*>(setRegistry)) {
        composed->setMajor(source->getMajor());
        composed->setMinor(source->getMinor());
        composed->setName(source->getName());
    }
    if (set->numComposites() == 0) {
        status = 1;
        forget();
        return nullptr;
    }
    // Every composite is checked before any is walked, so that a refused set keeps
    // its types (it would otherwise refer to the discarded clones).
    for (int i = 0, n = set->numComposites(); i < n; ++i) {
        ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
        if (composite != nullptr && composite->type_code() == ZdiGeodataSet::classCode) {
            status = -3;
        } else if (dynamic_cast<ZdiSpatialObject*>(composite) == nullptr) {
            status = -4;
        }
        if (status != 0) {
            forget();
            return nullptr;
        }
    }

    records.clear();
    for (int i = 0, n = set->numComposites(); i < n; ++i) {
        ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
        visitedObjects.clear();
        topObject = composite;
        entry();
        composite->accept(this);
        exit();
    }

    if (copyDefaultAttributeTypes) {
        ZdiAttributeTypeRegistry* defaults = nullptr;
        if (auto* source = dynamic_cast<ZdiComposedTypeRegistry*>(setRegistry))
            defaults = source->getAttributeTypeRegistry();
        else
            defaults = dynamic_cast<ZdiAttributeTypeRegistry*>(setRegistry);
        if (defaults == nullptr) {
            status = 2;
        } else {
            for (int i = 0, n = defaults->numDefaultAttributeTypes(); i < n; ++i) {
                ZdiAttributeType* type = defaults->getDefaultAttributeType(static_cast<std::uint32_t>(i));
                if (type == nullptr)
                    continue;
                auto* clone = static_cast<ZdiAttributeType*>(type->clone());
                copyIdentity(*type, *clone);
                attributeTypeRegistry->addDefaultAttributeType(clone);
            }
        }
    }
    forget();
    return composed.release();
}

ZdiAttributeType* Geodata_Typereg_Cloner::cloneAttributeType(ZdiAttributeType* type)
{
    auto* clone = static_cast<ZdiAttributeType*>(type->clone());
    copyIdentity(*type, *clone);
    attributeTypeRegistry->addAttributeType(clone);
    records[type->getPersistentID()] = {type, clone};
    return clone;
}

void Geodata_Typereg_Cloner::action_ZdiSpatialObject_entry(ZdiSpatialObject* object)
{
    ZdiSpatialObjectType* type = object ? object->getSpatialObjectType() : nullptr;
    if (type == nullptr || featureTypeRegistry == nullptr)
        return;
    const std::int64_t id = type->getPersistentID();
    if (auto* clone = recorded<ZdiSpatialObjectType>(id)) {
        object->setSpatialObjectType(clone);
        return;
    }
    auto* clone = static_cast<ZdiSpatialObjectType*>(type->clone());
    copyIdentity(*type, *clone);
    // The clone refers to the source's attribute types: each is replaced by its clone,
    // in order.
    const int n = clone->numAttributeTypes();
    for (int i = 0; i < n; ++i) {
        ZdiAttributeType* attributeType = clone->getAttributeType(static_cast<std::uint32_t>(i));
        if (attributeType == nullptr)
            continue;
        ZdiAttributeType* attributeClone = recorded<ZdiAttributeType>(attributeType->getPersistentID());
        if (attributeClone == nullptr)
            attributeClone = cloneAttributeType(attributeType);
        clone->addAttributeType(attributeClone);
    }
    for (int i = n - 1; i >= 0; --i)
        clone->removeAttributeType(static_cast<std::uint32_t>(i));

    object->setSpatialObjectType(clone);
    if (clone->type_code() == ZdiFeatureType::classCode)
        featureTypeRegistry->addFeatureType(static_cast<ZdiFeatureType*>(clone));
    else
        spatialPropertyTypeRegistry->addSpatialPropertyType(static_cast<ZdiSpatialPropertyType*>(clone));
    records[id] = {type, clone};
}

void Geodata_Typereg_Cloner::action_ZdiAttribute_entry(ZdiAttribute* attribute)
{
    ZdiAttributeType* type = attribute ? attribute->getAttributeType() : nullptr;
    if (type == nullptr || attributeTypeRegistry == nullptr)
        return;
    ZdiAttributeType* clone = recorded<ZdiAttributeType>(type->getPersistentID());
    if (clone == nullptr)
        clone = cloneAttributeType(type);
    attribute->setAttributeType(clone);
}
