/*
 * Wires a composed registry to its feature, attribute and spatial registries, and gives helpers
 * that create, name and register a type in one call. The helpers return the plain pointer, so a
 * test can link types together and later compare a result by identity. Attribute and spatial types
 * are made before the structs and feature types that take pointers to them. The values set on the
 * composed registry differ from those of its parts, which lets a test tell where a copied value
 * came from.
 */
#pragma once
// Small type registries built in the tests, and a services object that is released at
// the end of the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "TypeRegistry_Services.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// Makes the smart pointer call release instead of delete. unique_ptr calls its deleter only for a
// pointer that is not null, so no check is needed here.
struct ReleaseServices {
    void operator()(TypeRegistry_Services* services) const { services->release(); }
};
using ServicesPtr = std::unique_ptr<TypeRegistry_Services, ReleaseServices>;

inline ServicesPtr makeServices()
{
    return ServicesPtr(GetServiceInterface(1));
}

// Returns the pointer it was given with its own type kept, so it can be wrapped around a new
// expression without a cast.
template <class T>
T* named(T* type, const std::string& name, std::int64_t id)
{
    type->setName(name);
    type->setPersistentID(id);
    return type;
}

// A composed registry with its three sub-registries; the test adds types through it.
class Registry {
public:
    Registry()
        : composed(std::make_unique<ZdiComposedTypeRegistry>()),
          features(new ZdiFeatureTypeRegistry("FTR", 1, 2, nullptr)),
          attributes(new ZdiAttributeTypeRegistry("ATR", 1, 2)),
          spatials(new ZdiSpatialPropertyTypeRegistry("SPTR", 1, 2))
    {
        composed->setFeatureTypeRegistry(features);
        composed->setAttributeTypeRegistry(attributes);
        composed->setSpatialPropertyTypeRegistry(spatials);
        composed->setName("Katalog");
        composed->setMajor(4);
        composed->setMinor(5);
        composed->setStandard("SOSI");
        composed->setVersion("4.5");
    }

    template <class T>
    T* attribute(const std::string& name, std::int64_t id)
    {
        T* type = named(new T(), name, id);
        attributes->addAttributeType(type);
        return type;
    }

    template <class T>
    T* defaultAttribute(const std::string& name, std::int64_t id)
    {
        T* type = named(new T(), name, id);
        attributes->addDefaultAttributeType(type);
        return type;
    }

    // The members are added to the struct but not registered. A test that wants them in the
    // registry must register them itself, and one that wants an unregistered member can pass it as
    // it is.
    ZdiStructAttributeType* structType(const std::string& name, std::int64_t id,
                                       std::initializer_list<ZdiAttributeType*> members,
                                       bool asDefault = false)
    {
        auto* type = asDefault ? defaultAttribute<ZdiStructAttributeType>(name, id)
                               : attribute<ZdiStructAttributeType>(name, id);
        for (ZdiAttributeType* member : members)
            type->addAttributeType(member);
        return type;
    }

    // Makes a curve type unless another class is named, as in spatial<ZdiSinglePointType>.
    template <class T = ZdiCurveSegmentType>
    T* spatial(const std::string& name, std::int64_t id)
    {
        T* type = named(new T(), name, id);
        spatials->addSpatialPropertyType(type);
        return type;
    }

    // Types are added in the order given and repeats are kept, so {name, date, name} gives three
    // entries. Only the feature type is registered here, not the types it uses.
    ZdiFeatureType* feature(const std::string& name, std::int64_t id,
                            std::initializer_list<ZdiAttributeType*> types,
                            std::initializer_list<ZdiSpatialPropertyType*> spatialTypes = {})
    {
        auto* type = named(new ZdiFeatureType(), name, id);
        for (ZdiAttributeType* attributeType : types)
            type->addAttributeType(attributeType);
        for (ZdiSpatialPropertyType* spatialType : spatialTypes)
            type->addSpatialType(spatialType);
        features->addFeatureType(type);
        return type;
    }

    // Declared first, so it is set up before the three pointers below. They are shortcuts to the
    // parts handed to it in the constructor, and Registry does not delete them itself.
    std::unique_ptr<ZdiComposedTypeRegistry> composed;
    ZdiFeatureTypeRegistry* features;
    ZdiAttributeTypeRegistry* attributes;
    ZdiSpatialPropertyTypeRegistry* spatials;
};

inline ZdiSingleFeatureTypeGroup* singleGroup(const std::string& name, std::int64_t id,
                                              ZdiFeatureType* type)
{
    auto* group = new ZdiSingleFeatureTypeGroup(name, "", type);
    group->setPersistentID(id);
    return group;
}

// Calls can be nested to write a whole tree as one expression. The order of subs is the order in
// which the groups are added, which the search tests depend on.
inline ZdiComposedFeatureTypeGroup* composedGroup(const std::string& name, std::int64_t id,
                                                  std::initializer_list<ZdiFeatureTypeGroup*> subs)
{
    auto* group = new ZdiComposedFeatureTypeGroup(name, "");
    group->setPersistentID(id);
    for (ZdiFeatureTypeGroup* sub : subs)
        group->addFeatureTypeGroup(sub);
    return group;
}
