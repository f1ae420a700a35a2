#include "ProtobufDeserializer.h"

#include <tbb/concurrent_unordered_map.h>

#include "ZdiAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

struct ProtobufDeserializer::State {
    tbb::concurrent_unordered_map<std::int64_t, ZdiPersistentObject*> received;
};

ProtobufDeserializer::ProtobufDeserializer() : state_(std::make_unique<State>()) {}

ProtobufDeserializer::~ProtobufDeserializer() = default;

void ProtobufDeserializer::registerReceived(ZdiPersistentObject* object)
{
    if (object != nullptr)
        state_->received[object->getPersistentID()] = object;
}

ZdiPersistentObject* ProtobufDeserializer::findReceived(std::int64_t id) const
{
    auto found = state_->received.find(id);
    return found != state_->received.end() ? found->second : nullptr;
}

void ProtobufDeserializer::importTyperegistry(const ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr)
        return;
    if (const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry()) {
        for (int i = 0; i < features->numFeatureTypes(); ++i)
            registerReceived(features->getFeatureType(static_cast<std::uint32_t>(i)));
    }
    if (const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry()) {
        for (int i = 0; i < attributes->numAttributeTypes(); ++i)
            registerReceived(attributes->getAttributeType(static_cast<std::uint32_t>(i)));
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i)
            registerReceived(attributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)));
    }
    if (const ZdiSpatialPropertyTypeRegistry* spatial = registry->getSpatialPropertyTypeRegistry()) {
        for (int i = 0; i < spatial->numSpatialPropertyTypes(); ++i)
            registerReceived(spatial->getSpatialPropertyType(static_cast<std::uint32_t>(i)));
    }
}
