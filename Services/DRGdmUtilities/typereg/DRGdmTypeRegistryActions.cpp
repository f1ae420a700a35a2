/*
 * Visitor actions for the objects of a type registry, called by a traversal that hands them one
 * object at a time. The base class does nothing and answers true from visitType; the others
 * override what they need, either to renumber objects or to collect names in a set, where
 * duplicates merge.
 */
#include "DRGdmTypeRegistryActions.h"

#include "DRGdmKinds.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiSpatialObjectType.h"

DRGdmTypeRegistryIDAction::~DRGdmTypeRegistryIDAction() = default;

void DRGdmTypeRegistryIDAction::visitCodeType(ZdiPersistentObject*) {}

void DRGdmTypeRegistryIDAction::visitFeatureTypeGroup(ZdiPersistentObject*) {}

void DRGdmTypeRegistryIDAction::visitTypeRegistry(ZdiPersistentObject*) {}

bool DRGdmTypeRegistryIDAction::visitType(ZdiPersistentObject*)
{
    return true;
}

DRGdmTypeRegistrySetIDNegative::~DRGdmTypeRegistrySetIDNegative() = default;

// Counts down before assigning, so the first object gets one less than the starting value: from 0
// that would be -1, then -2. All four visit methods share the counter. A null object uses up a
// number too.
void DRGdmTypeRegistrySetIDNegative::renumber(ZdiPersistentObject* object)
{
    --nextId;
    if (object != nullptr)
        object->setPersistentID(nextId);
}

void DRGdmTypeRegistrySetIDNegative::visitCodeType(ZdiPersistentObject* object)
{
    renumber(object);
}

void DRGdmTypeRegistrySetIDNegative::visitFeatureTypeGroup(ZdiPersistentObject* object)
{
    renumber(object);
}

void DRGdmTypeRegistrySetIDNegative::visitTypeRegistry(ZdiPersistentObject* object)
{
    renumber(object);
}

bool DRGdmTypeRegistrySetIDNegative::visitType(ZdiPersistentObject* object)
{
    renumber(object);
    return true;
}

DRGdmTypeRegistryGetNames::~DRGdmTypeRegistryGetNames() = default;

bool DRGdmTypeRegistryGetNames::visitType(ZdiPersistentObject* object)
{
    // A feature type adds no name; the answer is whether its name is in featureTypeFilter, so an
    // empty filter turns all of them down.
    if (auto* featureType = drgdm::as<ZdiFeatureType>(object))
        return featureTypeFilter.count(featureType->getName()) > 0;
    if (auto* attributeType = dynamic_cast<ZdiAttributeType*>(object))
        names.insert(attributeType->getName());
    return true;
}

DRGdmTypeRegistryGetFeatureNames::~DRGdmTypeRegistryGetFeatureNames() = default;

void DRGdmTypeRegistryGetFeatureNames::visitFeatureTypeGroup(ZdiPersistentObject* object)
{
    auto* single = drgdm::as<ZdiSingleFeatureTypeGroup>(object);
    if (single == nullptr)
        return;
    // The feature type's name takes precedence; the group's own name is only used when no type is
    // attached.
    if (single->getFeatureType() != nullptr)
        names.insert(single->getFeatureType()->getName());
    else
        names.insert(single->getName());
}

DRGdmTypeRegistryGetFeaturesInRoles::~DRGdmTypeRegistryGetFeaturesInRoles() = default;

bool DRGdmTypeRegistryGetFeaturesInRoles::visitType(ZdiPersistentObject* object)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(object)) {
        for (int i = 0; i < featureType->numRoleTypes(); ++i) {
            ZdiRoleType* role = featureType->getRoleType(i);
            if (role == nullptr)
                continue;
            // Collects the targets of the roles, not the feature type that owns them. Targets that
            // are missing or of another kind are passed over.
            if (auto* target = drgdm::as<ZdiFeatureType>(role->getTargetType()))
                names.insert(target->getName());
        }
    }
    return false;
}
