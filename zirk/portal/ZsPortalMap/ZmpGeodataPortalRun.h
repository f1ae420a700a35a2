#pragma once
// Attribute and link readers of the geodata-to-portal mapping (inside the library).
#include <cstdint>

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiSpatialObjectType.h"

namespace zmp_read {

template <class A>
const A* as(const ZdiAttribute* attribute)
{
    return attribute != nullptr && attribute->type_code() == A::classCode
               ? static_cast<const A*>(attribute)
               : nullptr;
}

inline std::int64_t typeIdOf(const ZdiAttribute* attribute)
{
    return attribute != nullptr && attribute->getAttributeType() != nullptr
               ? attribute->getAttributeType()->getPersistentID()
               : 0;
}

// Calls fn with the value of every attribute of class A whose attribute type has the ID,
// first to last.
template <class A, class F>
void values(const ZdiFeature* feature, std::int64_t id, F fn)
{
    for (int i = 0; i < feature->numAttributes(); ++i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr || attribute->getAttributeType() == nullptr ||
            typeIdOf(attribute) != id)
            continue;
        if (const A* typed = as<A>(attribute))
            fn(typed->getValue());
    }
}

inline std::int64_t featureTypeId(const ZdiFeature* feature)
{
    return feature != nullptr && feature->getSpatialObjectType() != nullptr
               ? feature->getSpatialObjectType()->getPersistentID()
               : 0;
}

// Calls fn(linked feature, its feature-type ID) for each aggregation (or composition).
template <class F>
void links(const ZdiFeature* feature, bool compositions, F fn)
{
    const int count = compositions ? feature->numCompositions() : feature->numAggregations();
    for (int i = 0; i < count; ++i) {
        ZdiFeature* linked = compositions ? feature->getComposition(static_cast<std::uint32_t>(i))
                                          : feature->getAggregation(static_cast<std::uint32_t>(i));
        if (linked != nullptr)
            fn(linked, featureTypeId(linked));
    }
}

} // namespace zmp_read
