#pragma once
// Registries past reason, as a peer may send them, for the tests of everything that
// reads, copies, compares, writes, shows or deletes a registry: a chain of structs each
// the only member of the next, and a struct of many members held by many feature types.
// Every type belongs to the registry, which the caller owns.
#include <algorithm>
#include <string>
#include <vector>

#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace zs_test {

// Structs S0 .. S(length-1) with identifiers 1000 on, S(i+1) holding S(i) alone; the
// registry lists them outermost (the last) first, or innermost first.
inline ZdiComposedTypeRegistry* structChainRegistry(int length, bool outermostFirst)
{
    std::vector<ZdiStructAttributeType*> chain;
    for (int i = 0; i < length; ++i) {
        auto* type = new ZdiStructAttributeType("S" + std::to_string(i), "S", "", false, 0, 1);
        type->setPersistentID(1000 + i);
        if (i > 0)
            type->addAttributeType(chain.back());
        chain.push_back(type);
    }
    if (outermostFirst)
        std::reverse(chain.begin(), chain.end());
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    attributes->setPersistentID(2);
    for (ZdiStructAttributeType* type : chain)
        attributes->addAttributeType(type);
    auto* registry = new ZdiComposedTypeRegistry("R", 1, 0, "", "v", nullptr, attributes, nullptr);
    registry->setPersistentID(1);
    return registry;
}

// The struct W (identifier 5) of integer members M0 .. (identifiers 10 on), all in the
// registry, and feature types F0 .. (identifiers 20000 on) that each hold W.
inline ZdiComposedTypeRegistry* wideRegistry(int members, int features)
{
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    attributes->setPersistentID(2);
    auto* record = new ZdiStructAttributeType("W", "W", "", false, 0, 1);
    record->setPersistentID(5);
    for (int i = 0; i < members; ++i) {
        auto* member = new ZdiIntegerAttributeType("M" + std::to_string(i), "M" + std::to_string(i), "", false, 0, 1,
                                                   nullptr);
        member->setPersistentID(10 + i);
        attributes->addAttributeType(member);
        record->addAttributeType(member);
    }
    attributes->addAttributeType(record);
    auto* types = new ZdiFeatureTypeRegistry("F", 1, 0, nullptr);
    types->setPersistentID(3);
    for (int i = 0; i < features; ++i) {
        auto* feature = new ZdiFeatureType("F" + std::to_string(i), "", false, 0);
        feature->setPersistentID(20000 + i);
        feature->addAttributeType(record);
        types->addFeatureType(feature);
    }
    auto* registry = new ZdiComposedTypeRegistry("R", 1, 0, "", "v", nullptr, attributes, types);
    registry->setPersistentID(1);
    return registry;
}

} // namespace zs_test
