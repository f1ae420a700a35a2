// The object stream of the model server: the first byte chooses the class
// of root to read, the rest is the stream. Every fault must be refused with
// ProtobufZirkException, leaving nothing behind.
// The seeds of its corpus (a geodata set with its registry, the registry
// alone, a string attribute) were written by the serializer.
#include <memory>

#include "ArchiveMetadata.h"
#include "FuzzHjelp.h"
#include "ProtobufDeserializer.h"
#include "ProtobufZirk.h"
#include "ProtobufZirkException.h"
#include "ZAdmUser.h"
#include "ZdaServer.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiTypeRegistry.h"

namespace {

// Reads one root; a geodata set's registry read with it is the caller's too.
template <class T>
void les(ProtobufZirk::deserialize_context& ctx)
{
    std::unique_ptr<T> rot = ProtobufZirk::deserialize<T>(ctx);
    if constexpr (std::is_same_v<T, ZdiGeodataSet>) {
        if (rot && rot->getTypeRegistry() != nullptr && !ctx.deserializer->keeps(rot->getTypeRegistry()))
            delete rot->getTypeRegistry();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    ProtobufZirk::deserialize_context ctx;
    ProtobufZirk::setBuffer(ctx, reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    try {
        switch (data[0] % 8) {
        case 0: les<ZdiGeodataSet>(ctx); break;
        case 1: les<ZdiFeature>(ctx); break;
        case 2: les<ZdiComposedTypeRegistry>(ctx); break;
        case 3: les<ZdiStringAttribute>(ctx); break;
        case 4: les<ZdaServer>(ctx); break;
        case 5: les<ZAdmUserSet>(ctx); break;
        case 6: les<ArchiveMetadata>(ctx); break;
        default: les<ZdiConflictSet>(ctx); break;
        }
    } catch (const ProtobufZirkException&) {
    }
    return 0;
}
