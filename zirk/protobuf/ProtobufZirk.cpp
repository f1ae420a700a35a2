#include "ProtobufZirk.h"

#include <mutex>
#include <utility>

#include <google/protobuf/message_lite.h>

#include "ArchiveMetadata.h"
#include "ProtobufDeserializer.h"
#include "ProtobufReader.h"
#include "ProtobufSerializer.h"
#include "ProtobufWriter.h"
#include "ProtobufZirkException.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiTypeRegistry.h"

namespace ProtobufZirk {

namespace {

std::unique_ptr<ProtobufZipWriter> fileWriter()
{
    return std::make_unique<ProtobufZipWriter>();
}

void openFile(ProtobufWriter& writer, const std::filesystem::path& file)
{
    static_cast<ProtobufZipWriter&>(writer).setOutputFile(file.string());
}

void openStream(ProtobufWriter& writer, std::ostream& stream)
{
    static_cast<ProtobufStreamWriter&>(writer).setOutputStream(&stream);
}

ProtobufWriter& readyWriter(serialize_context& context)
{
    if (context.writer == nullptr || context.serializer == nullptr)
        ZIRK_RAISE("ProtobufWriter not initialised");
    return *context.writer;
}

template <class T>
void serializeRoot(const T* root, serialize_context& context)
{
    ProtobufWriter& writer = readyWriter(context);
    context.serializer->serialize(root, &writer);
}

} // namespace

// --- serialize_context -----------------------------------------------------------------

serialize_context::serialize_context()
    : writer(std::make_unique<ProtobufMemoryWriter>()),
      serializer(std::make_unique<ProtobufSerializer>(ProtobufSerializer::keepMetaObjects))
{
}

serialize_context::serialize_context(int version) : serialize_context()
{
    serializer->setTargetProtobufVersion(version);
}

serialize_context::serialize_context(std::ostream& stream, remove_spatial_object_metaobjects)
    : writer(std::make_unique<ProtobufStreamWriter>()),
      serializer(std::make_unique<ProtobufSerializer>(ProtobufSerializer::removeMetaObjects))
{
    openStream(*writer, stream);
}

serialize_context::serialize_context(std::ostream& stream, keep_spatial_object_metaobjects)
    : writer(std::make_unique<ProtobufStreamWriter>()),
      serializer(std::make_unique<ProtobufSerializer>(ProtobufSerializer::keepMetaObjects))
{
    openStream(*writer, stream);
}

serialize_context::serialize_context(const std::filesystem::path& file)
    : writer(fileWriter()),
      serializer(std::make_unique<ProtobufSerializer>(ProtobufSerializer::keepMetaObjects))
{
    openFile(*writer, file);
}

serialize_context::serialize_context(const std::filesystem::path& file, int version)
    : serialize_context(file)
{
    serializer->setTargetProtobufVersion(version);
}

serialize_context::serialize_context(const std::filesystem::path& file, minimum_supported_version)
    : serialize_context(file)
{
    serializer->setTargetProtobufVersion(ProtobufSerializer::getMinimumSupportedProtobufVersion());
}

serialize_context::serialize_context(serialize_context&& other) noexcept = default;

serialize_context& serialize_context::operator=(serialize_context&& other) noexcept
{
    if (this != &other) {
        writer = std::move(other.writer);
        serializer = std::move(other.serializer);
    }
    return *this;
}

// The serializer goes first, then the writer, which completes a gzip file.
serialize_context::~serialize_context()
{
    serializer.reset();
    writer.reset();
}

// --- deserialize_context ---------------------------------------------------------------

deserialize_context::deserialize_context()
    : reader(std::make_unique<ProtobufMemoryReader>()),
      deserializer(std::make_unique<ProtobufDeserializer>())
{
}

deserialize_context::deserialize_context(const std::filesystem::path& file)
    : reader(std::make_unique<ProtobufZipReader>()),
      deserializer(std::make_unique<ProtobufDeserializer>())
{
    static_cast<ProtobufZipReader&>(*reader).setInputFile(file.string());
}

deserialize_context::deserialize_context(deserialize_context&& other) noexcept = default;

deserialize_context& deserialize_context::operator=(deserialize_context&& other) noexcept
{
    if (this != &other) {
        reader = std::move(other.reader);
        deserializer = std::move(other.deserializer);
    }
    return *this;
}

deserialize_context::~deserialize_context()
{
    deserializer.reset();
    reader.reset();
}

// --- roots and raw integers --------------------------------------------------------------

void serialize(const ZdiRequest* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdiQueryBase* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdiActionSequence* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdiFeature* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdaPrivateArchive* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdiGeodataSet* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdiStringAttribute* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdaServer* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZAdmUserSet* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ArchiveMetadata* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(const ZdiComposedTypeRegistry* root, serialize_context& context)
{
    serializeRoot(root, context);
}

void serialize(int value, serialize_context& context)
{
    readyWriter(context).writeInt(value);
}

namespace detail {

std::unique_ptr<int> deserialize(deserialize_context& context, int)
{
    if (context.reader == nullptr)
        ZIRK_RAISE("ProtobufReader not initialised");
    return std::make_unique<int>(context.reader->readInt());
}

#define ZIRK_DEFINE_DESERIALIZE_ROOT(Class)                                              \
    std::unique_ptr<Class> deserialize(deserialize_context& context, const Class&)       \
    {                                                                                    \
        if (context.reader == nullptr || context.deserializer == nullptr)                \
            ZIRK_RAISE("ProtobufReader not initialised");                                \
        return context.deserializer->deserialize<Class>(context.reader.get());           \
    }
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiQueryBase)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiActionSequence)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiFeature)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdaPrivateArchive)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiGeodataSet)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiStringAttribute)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdaServer)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZAdmUserSet)
ZIRK_DEFINE_DESERIALIZE_ROOT(ArchiveMetadata)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiComposedTypeRegistry)
ZIRK_DEFINE_DESERIALIZE_ROOT(ZdiConflictSet)
#undef ZIRK_DEFINE_DESERIALIZE_ROOT

} // namespace detail

// --- resets, type registries, versions, buffers ------------------------------------------

void resetContext(serialize_context& context)
{
    context.serializer = std::make_unique<ProtobufSerializer>(ProtobufSerializer::keepMetaObjects);
}

void resetContext(deserialize_context& context)
{
    context.deserializer = std::make_unique<ProtobufDeserializer>();
}

void importTypeRegistry(serialize_context& context, const ZdiComposedTypeRegistry* registry)
{
    if (context.serializer != nullptr)
        context.serializer->importTyperegistry(registry);
}

void importTypeRegistry(deserialize_context& context, const ZdiComposedTypeRegistry* registry)
{
    if (context.deserializer != nullptr)
        context.deserializer->importTyperegistry(registry);
}

int getProtobufVersion(deserialize_context& context)
{
    if (context.reader == nullptr)
        ZIRK_RAISE("ProtobufReader not initialised");
    return context.reader->getReceivedVersion();
}

void setBuffer(deserialize_context& context, const char* data, int length)
{
    auto* memory = dynamic_cast<ProtobufMemoryReader*>(context.reader.get());
    if (memory == nullptr)
        ZIRK_RAISE("setBuffer needs a context that reads from memory");
    memory->setBuffer(data, length);
}

void Shutdown()
{
    static std::once_flag once;
    std::call_once(once, [] { google::protobuf::ShutdownProtobufLibrary(); });
}

} // namespace ProtobufZirk
