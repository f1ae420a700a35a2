/*
 * Builds by hand the composed type registry that the tests give to their geodata sets and to the
 * portal map. The three sub-registries are attached first and filled afterwards through the raw
 * pointers. Tests fetch types by position, so the order of the add calls matters as much as the
 * IDs.
 */
#pragma once
#include <memory>
#include <string>

#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// The server's portal registry: feature types 10001-10019, attribute types 12001-12019
// (12008 a list type), the surface type 13001 and the "FEATURETYPE" list type.
inline std::unique_ptr<ZdiComposedTypeRegistry> portalRegistry()
{
    auto registry = std::make_unique<ZdiComposedTypeRegistry>();
    auto* features = new ZdiFeatureTypeRegistry();
    auto* attributes = new ZdiAttributeTypeRegistry();
    auto* spatials = new ZdiSpatialPropertyTypeRegistry();
    registry->setFeatureTypeRegistry(features);
    registry->setAttributeTypeRegistry(attributes);
    registry->setSpatialPropertyTypeRegistry(spatials);
    // A type's position must stay its ID minus 10001, as QueryCopyTest computes it: 10009 is
    // fetched at index 8.
    for (std::int64_t id = 10001; id <= 10019; ++id) {
        auto* type = new ZdiFeatureType();
        type->setPersistentID(id);
        type->setName("T" + std::to_string(id));
        features->addFeatureType(type);
    }
    // Same rule with base 12001: index 5 gives 12006.
    for (std::int64_t id = 12001; id <= 12019; ++id) {
        ZdiAttributeType* type = id == 12008 ? static_cast<ZdiAttributeType*>(new ZdiListAttributeType())
                                             : new ZdiStringAttributeType();
        type->setPersistentID(id);
        type->setName("A" + std::to_string(id));
        attributes->addAttributeType(type);
    }
    // Added after the loop, so the positions of 12001 to 12019 do not shift.
    auto* element = new ZdiStringAttributeType();
    element->setName("FEATURETYPENAME");
    element->setPersistentID(12101);
    attributes->addAttributeType(element);
    auto* featureTypeList = new ZdiListAttributeType();
    featureTypeList->setName("FEATURETYPE");
    featureTypeList->setPersistentID(12100);
    featureTypeList->setAttributeType(element);
    attributes->addAttributeType(featureTypeList);
    auto* surface = new ZdiGeometrySurfaceType();
    surface->setPersistentID(13001);
    spatials->addSpatialPropertyType(surface);
    return registry;
}

