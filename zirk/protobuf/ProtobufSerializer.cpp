// The serializer's state, its version and metadata handling, the identifiers already
// sent, and the record emission per model root.
#include "ProtobufSerializer.h"

#include <array>
#include <atomic>
#include <climits>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <tbb/concurrent_unordered_set.h>

#include "ArchiveMetadata.h"
#include "MessageWriter.h"
#include "TypeCodeMapper.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintNode.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// Defined here rather than in the header, so code that includes the header needs neither TBB nor
// the atomics. The set and the flag have different lifetimes: serialize empties sentIds after a
// complete root but leaves typeRegistryKnown as it is.
struct ProtobufSerializer::State {
    tbb::concurrent_unordered_set<std::int64_t> sentIds;
    std::array<std::mutex, numLocks> locks;
    std::atomic<bool> typeRegistryKnown{false};
};

ProtobufSerializer::ProtobufSerializer(SpatialObjectMetaObjectsPolicy policy)
    : state_(std::make_unique<State>()), keepMetaObjects_(policy == keepMetaObjects)
{
}

// Must stay in this file: the unique_ptr can only delete State where that type is complete.
ProtobufSerializer::~ProtobufSerializer() = default;

void ProtobufSerializer::setTargetProtobufVersion(int version)
{
    if (version <= 0) {
        targetVersion_ = newestVersion;
        return;
    }
    // The test runs before the assignment, so a refused version leaves the earlier target in
    // force. With a minimum of 3 and a newest of 5, version 2 and version 6 both raise, while 0
    // and -1 have already become 5 above.
    if (version < getMinimumSupportedProtobufVersion() || version > newestVersion) {
        std::ostringstream text;
        // The text is Latin-1, with \xF8 for the Norwegian letter. A hex escape swallows every hex
        // digit after it, so a following letter from a to f would need a split literal; the t and
        // y here end it.
        text << "Serialisering til versjon " << version
             << " er ikke st\xF8ttet. Laveste st\xF8ttede versjon: "
             << getMinimumSupportedProtobufVersion() << ", h\xF8yeste st\xF8ttede versjon: "
             << newestVersion << ".";
        ZIRK_RAISE(text.str());
    }
    targetVersion_ = version;
}

bool ProtobufSerializer::isTypeRegistryKnown() const
{
    // Relaxed order yields the flag's own value and nothing more: reading true on one thread does
    // not by itself make identifiers inserted by another thread visible.
    return state_->typeRegistryKnown.load(std::memory_order_relaxed);
}

void ProtobufSerializer::setTypeRegistryKnown()
{
    state_->typeRegistryKnown.store(true, std::memory_order_relaxed);
}

void ProtobufSerializer::importTyperegistry(const ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr)
        return;
    if (const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry()) {
        // The signed index lets an empty registry start at -1 and skip the loop; an unsigned one
        // would wrap round to a huge value.
        for (int i = features->numFeatureTypes() - 1; i >= 0; --i) {
            if (const ZdiFeatureType* type = features->getFeatureType(static_cast<std::uint32_t>(i)))
                fetch_then_insert(type->getPersistentID());
        }
    }
    if (const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry()) {
        for (int i = attributes->numAttributeTypes() - 1; i >= 0; --i) {
            if (const ZdiAttributeType* type =
                    attributes->getAttributeType(static_cast<std::uint32_t>(i)))
                fetch_then_insert(type->getPersistentID());
        }
        for (int i = attributes->numDefaultAttributeTypes() - 1; i >= 0; --i) {
            if (const ZdiAttributeType* type =
                    attributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)))
                fetch_then_insert(type->getPersistentID());
        }
    }
    if (const ZdiSpatialPropertyTypeRegistry* spatial = registry->getSpatialPropertyTypeRegistry()) {
        for (int i = spatial->numSpatialPropertyTypes() - 1; i >= 0; --i) {
            if (const ZdiSpatialPropertyType* type =
                    spatial->getSpatialPropertyType(static_cast<std::uint32_t>(i)))
                fetch_then_insert(type->getPersistentID());
        }
    }
    // Set even when the registry has none of the three parts, since only a null registry returns
    // early. It comes last, after all identifiers have been inserted.
    setTypeRegistryKnown();
}

template <class T>
void ProtobufSerializer::serialize(const T* root, ProtobufWriter* writer)
{
    if (writer == nullptr || !writer->initialised())
        ZIRK_RAISE("ProtobufWriter not initialised");
    // Metadata goes out once per writer, with the target version in force at its first root. A
    // later setTargetProtobufVersion changes the messages but not the metadata already written, so
    // choose the version before the first root.
    if (!writer->metadataWritten()) {
        fillMetadata(writer);
        writeMetadata(writer);
    }
    to_buffer(root, writer);
    // Only a complete root forgets what it sent; after a failure the set stays.
    clearSentIds();
}

// The template's body is in this file, so other files can link only against the instantiations
// listed here. A new root class needs its own line.
template void ProtobufSerializer::serialize(const ZdiRequest*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdiQueryBase*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdiActionSequence*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdiFeature*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdaPrivateArchive*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdiGeodataSet*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdiStringAttribute*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdaServer*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZAdmUserSet*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ArchiveMetadata*, ProtobufWriter*);
template void ProtobufSerializer::serialize(const ZdiComposedTypeRegistry*, ProtobufWriter*);

void ProtobufSerializer::printMsg(const google::protobuf::Message& message)
{
    std::string text;
    google::protobuf::TextFormat::PrintToString(message, &text);
    std::cout << text << std::endl;
}

void ProtobufSerializer::fillMetadata(ProtobufWriter* writer)
{
    // Target 5 passes the pair (5, 0); target 3 passes (3, 99).
    writer->setMetadataVersion(targetVersion_, targetVersion_ == newestVersion ? 0 : 99);
}

void ProtobufSerializer::writeMetadata(ProtobufWriter* writer)
{
    const std::string bytes = writer->encodedMetadata();
    writer->writeByte(ZirkStatus::record);
    writer->writeInt(static_cast<std::int32_t>(bytes.size()));
    writer->writeShort(metadataTypeCode);
    writer->write(bytes.data(), static_cast<int>(bytes.size()));
    writer->writeByte(ZirkStatus::end);
    // Marked only after the end marker, so a write that throws earlier leaves the writer still
    // counted as having no metadata.
    writer->markMetadataWritten();
}

bool ProtobufSerializer::fetch_then_insert(std::int64_t id)
{
    auto& sent = state_->sentIds;
    // A quick way out without the lock for identifiers already present. A miss decides nothing,
    // because another thread may insert the same identifier before the lock is taken.
    if (sent.find(id) != sent.end())
        return true;
    std::lock_guard<std::mutex> guard(*getLock(id));
    // The insert gives the verdict: its second member is true only for the call that added the
    // identifier. A thread that lost the race gets false there and so returns true, meaning
    // already sent.
    return !sent.insert(id).second;
}

std::mutex* ProtobufSerializer::getLock(std::int64_t id)
{
    // The magnitude in unsigned arithmetic, so that the most negative id has one too.
    const std::uint64_t magnitude =
        id < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(id);
    // The same identifier must always reach the same stripe. With 32 locks, 33, -33 and 65 all
    // share stripe 1, and the most negative identifier has magnitude 2^63 and falls on stripe 0.
    return &state_->locks[magnitude % numLocks];
}

void ProtobufSerializer::clearSentIds()
{
    // Clearing a TBB concurrent set is not safe alongside inserts or lookups, so no thread may
    // still be writing features when this runs.
    state_->sentIds.clear();
}

ProtobufMemoryWriter* ProtobufSerializer::getThreadData()
{
    // The map is read without a lock, so the entry for each feature thread must be in place before
    // those threads call this. The map keeps ownership of the returned writer.
    auto found = threadWriters_.find(std::this_thread::get_id());
    if (found == threadWriters_.end())
        ZIRK_RAISE("No feature buffer for this thread");
    return found->second.get();
}

void ProtobufSerializer::writeEmpties(int count, ProtobufWriter* writer)
{
    // A count of zero or less writes nothing.
    for (int i = 0; i < count; ++i)
        writer->writeByte(ZirkStatus::empty);
}

// --- record emission ---------------------------------------------------------------------

void ProtobufSerializer::writeHead(std::unique_ptr<google::protobuf::Message> message,
                                   std::int64_t classCode, ProtobufWriter* writer)
{
    std::string bytes;
    // The size travels as a signed 32-bit integer, so anything above INT_MAX is refused before
    // encoding. SerializeToString also fails when a required field is unset.
    if (message->ByteSizeLong() > static_cast<std::size_t>(INT_MAX) ||
        !message->SerializeToString(&bytes))
        ZIRK_RAISE("Could not encode " + message->GetTypeName() + " message of " +
                   std::to_string(message->ByteSizeLong()) + " bytes");
    // Converted before the first write, so a class code that is refused here leaves no
    // half-written head. The end marker is left to the caller, because child items come between
    // message and marker.
    const DataBase_TypeCode code = ConvertTypeCode(classCode);
    writer->writeByte(ZirkStatus::record);
    writer->writeInt(static_cast<std::int32_t>(bytes.size()));
    writer->writeShort(static_cast<std::int16_t>(code));
    writer->write(bytes.data(), static_cast<int>(bytes.size()));
}

namespace {

template <class Root>
std::unique_ptr<google::protobuf::Message> messageOf(const Root* object, int version,
                                                     bool keepMeta, const char* function)
{
    // Takes over the raw pointer at once, so the message is freed even if writeHead throws.
    return std::unique_ptr<google::protobuf::Message>(
        MessageWriter::writeByClass(object, version, keepMeta, function));
}

// Records open on this thread. The writer recurses once per record: nesting far deeper
// than any reader takes (a constraint tree as deep as a list is long) is refused before
// it can run out of stack.
constexpr int maxSentNesting = 4096;
// Per thread, so records that a pool thread opens do not add to the depth on the thread that
// started the set. Serializers used on one thread share the count.
thread_local int openRecords = 0;

class RecordNesting {
public:
    RecordNesting()
    {
        // With 4095 records open one more is accepted; with 4096 it is refused. The throw comes
        // before the increment, and a constructor that throws runs no destructor, so the count
        // stays balanced.
        if (openRecords >= maxSentNesting)
            ZIRK_RAISE("Records nested deeper than " + std::to_string(maxSentNesting) + " levels cannot be sent");
        ++openRecords;
    }
    // A copy would decrement twice for one increment.
    RecordNesting(const RecordNesting&) = delete;
    RecordNesting& operator=(const RecordNesting&) = delete;
    ~RecordNesting() { --openRecords; }
};

} // namespace

// The guard comes first, so a record nested too deep is refused before any of its bytes go out,
// and it lives until the end marker is written, covering the recursion through attachByClass. If a
// child throws, the end marker is never written and the output stops inside the record.
#define ZIRK_EMIT_MODEL_RECORD(Root)                                                         \
    void ProtobufSerializer::emitRecord(const Root* object, ProtobufWriter* writer,          \
                                        const char* function)                               \
    {                                                                                        \
        const RecordNesting nesting;                                                         \
        writeHead(messageOf(object, targetVersion_, keepMetaObjects_, function),             \
                  object->type_code(), writer);                                             \
        attachByClass(object, writer, function);                                             \
        writer->writeByte(ZirkStatus::end);                                                  \
    }
// Overload resolution in to_buffer picks among these by the object's static base, while
// type_code() supplies the exact class. A further root needs a line here and declarations of
// emitRecord and attachByClass in the header.
ZIRK_EMIT_MODEL_RECORD(ZdiBase)
ZIRK_EMIT_MODEL_RECORD(ZdiConstraintNode)
ZIRK_EMIT_MODEL_RECORD(ZdiQueryBase)
ZIRK_EMIT_MODEL_RECORD(ZdiActionBase)
ZIRK_EMIT_MODEL_RECORD(ZdaArchiveBase)
#undef ZIRK_EMIT_MODEL_RECORD

void ProtobufSerializer::emitRecord(const ZAdmUser* object, ProtobufWriter* writer,
                                    const char* function)
{
    writeHead(messageOf(object, targetVersion_, keepMetaObjects_, function), ZAdmUser::classCode,
              writer);
    // A user has no child items, so the end marker follows the message directly and no nesting
    // guard is needed.
    writer->writeByte(ZirkStatus::end);
}

void ProtobufSerializer::emitRecord(const ZAdmUserSet* object, ProtobufWriter* writer,
                                    const char* function)
{
    writeHead(messageOf(object, targetVersion_, keepMetaObjects_, function),
              ZAdmUserSet::classCode, writer);
    // The class is fixed, so attach is called directly instead of being looked up by class code.
    attach(object, writer);
    writer->writeByte(ZirkStatus::end);
}

void ProtobufSerializer::emitRecord(const ArchiveMetadata* object, ProtobufWriter* writer,
                                    const char* function)
{
    writeHead(messageOf(object, targetVersion_, keepMetaObjects_, function),
              ArchiveMetadata::classCode, writer);
    attach(object, writer);
    writer->writeByte(ZirkStatus::end);
}
