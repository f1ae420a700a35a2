#pragma once
// The exported serialization interface of ZirkProtobuf. A serialize context binds a
// record writer (a memory buffer, a caller's output stream or a gzip file) to a
// serializer; a deserialize context binds a record reader (a memory buffer or a gzip
// file) to a deserializer. A context serves one thread at a time; different contexts
// share nothing and may be used on different threads at once. Every failure throws
// ProtobufZirkException.
//
// A gzip file is complete on disk once its serialize context is destroyed (or its writer
// replaced by a move assignment); a deserialize context closes its file when destroyed.
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "ZirkProtobuf_export.h"
#include "ZsActionClasses.h"
#include "ZsArchiveClasses.h"
#include "ZsGeodataClasses.h"
#include "ZsQueryClasses.h"

class ProtobufWriter;
class ProtobufSerializer;
class ProtobufReader;
class ProtobufDeserializer;
struct ZAdmUserSet;
class ArchiveMetadata;

namespace ProtobufZirk {

struct ZIRKPROTOBUF_EXPORT serialize_context {
    struct keep_spatial_object_metaobjects {};
    struct remove_spatial_object_metaobjects {};
    struct minimum_supported_version {};

    // A memory writer without a buffer (give it one with createBuffer), stream version 5.
    serialize_context();
    // The same, for a stream version: 0 or less means 5; 3 to 5; others are refused.
    explicit serialize_context(int version);
    // Writes to the caller's stream, which stays the caller's (and unflushed).
    serialize_context(std::ostream& stream, remove_spatial_object_metaobjects);
    serialize_context(std::ostream& stream, keep_spatial_object_metaobjects);
    // Creates or truncates a gzip file.
    explicit serialize_context(const std::filesystem::path& file);
    serialize_context(const std::filesystem::path& file, int version);
    serialize_context(const std::filesystem::path& file, minimum_supported_version);

    serialize_context(serialize_context&& other) noexcept;
    serialize_context& operator=(serialize_context&& other) noexcept;
    ~serialize_context();

    std::unique_ptr<ProtobufWriter> writer;
    std::unique_ptr<ProtobufSerializer> serializer;
};

struct ZIRKPROTOBUF_EXPORT deserialize_context {
    // A memory reader without data (give it some with setBuffer).
    deserialize_context();
    // Reads a gzip file.
    explicit deserialize_context(const std::filesystem::path& file);

    deserialize_context(deserialize_context&& other) noexcept;
    deserialize_context& operator=(deserialize_context&& other) noexcept;
    ~deserialize_context();

    std::unique_ptr<ProtobufReader> reader;
    std::unique_ptr<ProtobufDeserializer> deserializer;
};

// Writes the stream's metadata record if the context's writer has none yet, then the root
// with its children. "ProtobufWriter not initialised" when the writer has no target.
ZIRKPROTOBUF_EXPORT void serialize(const ZdiRequest* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdiQueryBase* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdiActionSequence* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdiFeature* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdaPrivateArchive* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdiGeodataSet* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdiStringAttribute* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdaServer* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZAdmUserSet* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ArchiveMetadata* root, serialize_context& context);
ZIRKPROTOBUF_EXPORT void serialize(const ZdiComposedTypeRegistry* root,
                                   serialize_context& context);
// A bare signed 32-bit integer, little-endian, outside any record.
ZIRKPROTOBUF_EXPORT void serialize(int value, serialize_context& context);

namespace detail {

// A bare signed 32-bit integer where the writer put one.
ZIRKPROTOBUF_EXPORT std::unique_ptr<int> deserialize(deserialize_context& context, int);

// The next root, of exactly the class of the tag (of any query class for ZdiQueryBase),
// with the references it holds resolved; the tag only selects the overload.
// "ProtobufReader not initialised" when the reader has no source yet.
#define ZIRK_DECLARE_DESERIALIZE_ROOT(Class) \
    ZIRKPROTOBUF_EXPORT std::unique_ptr<Class> deserialize(deserialize_context& context, \
                                                           const Class& tag);
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiQueryBase)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiActionSequence)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiFeature)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdaPrivateArchive)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiGeodataSet)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiStringAttribute)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdaServer)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZAdmUserSet)
ZIRK_DECLARE_DESERIALIZE_ROOT(ArchiveMetadata)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiComposedTypeRegistry)
ZIRK_DECLARE_DESERIALIZE_ROOT(ZdiConflictSet)
#undef ZIRK_DECLARE_DESERIALIZE_ROOT

} // namespace detail

// The next root of class T (or a bare integer for int); the caller owns it. Objects that
// the root only refers to (a geodata set's type registry, a result's geodata set ...)
// are the caller's as well; see ProtobufDeserializer.h.
template <class T>
std::unique_ptr<T> deserialize(deserialize_context& context)
{
    T tag{};
    return detail::deserialize(context, tag);
}

// A new serializer (meta objects kept, version 5); the writer is untouched.
ZIRKPROTOBUF_EXPORT void resetContext(serialize_context& context);
// A new deserializer, forgetting every object received or imported; the reader is
// untouched.
ZIRKPROTOBUF_EXPORT void resetContext(deserialize_context& context);

// The registry's types count as known to the other side: references to them travel as
// empty records (writing) or resolve to the registry's objects (reading).
ZIRKPROTOBUF_EXPORT void importTypeRegistry(serialize_context& context,
                                            const ZdiComposedTypeRegistry* registry);
ZIRKPROTOBUF_EXPORT void importTypeRegistry(deserialize_context& context,
                                            const ZdiComposedTypeRegistry* registry);

// The stream version received: 5 until a metadata record was read.
ZIRKPROTOBUF_EXPORT int getProtobufVersion(deserialize_context& context);

// The memory reader reads the caller's bytes in place from now on; the caller keeps them
// alive and unchanged while they are read. Refused for a file context.
ZIRKPROTOBUF_EXPORT void setBuffer(deserialize_context& context, const char* data, int length);

// Frees the protobuf library's global data; last of all, when no context exists.
ZIRKPROTOBUF_EXPORT void Shutdown();

} // namespace ProtobufZirk
