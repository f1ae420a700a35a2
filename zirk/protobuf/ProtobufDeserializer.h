#pragma once
// ProtobufDeserializer: the reading half of the object stream, one per deserialize
// context. It keeps the table of objects received (or imported) by persistent
// identifier, against which references written as empty records are resolved. The
// per-class readers build on this table.
#include <cstdint>
#include <memory>

#include "ZirkProtobuf_export.h"
#include "ZsGeodataClasses.h"

class ZIRKPROTOBUF_EXPORT ProtobufDeserializer {
public:
    ProtobufDeserializer();
    ProtobufDeserializer(const ProtobufDeserializer&) = delete;
    ProtobufDeserializer& operator=(const ProtobufDeserializer&) = delete;
    // Never deletes a model object: those belong to whoever received or imported them.
    ~ProtobufDeserializer();

    // Enters the registry's feature, attribute, default attribute and spatial-property
    // types under their persistent identifiers, so that references to them resolve to
    // these objects. Null does nothing.
    void importTyperegistry(const ZdiComposedTypeRegistry* registry);

    // The object received or imported under the identifier; null when there is none.
    ZdiPersistentObject* findReceived(std::int64_t id) const;
    void registerReceived(ZdiPersistentObject* object);

private:
    struct State;
    std::unique_ptr<State> state_;
};
