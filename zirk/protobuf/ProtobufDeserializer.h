#pragma once
// ProtobufDeserializer: the reading half of the object stream, one per deserialize
// context. It turns the records of a stream back into model objects: each record names
// its class by wire code; its message is copied into a new object of that class, and
// its child records are read in the order fixed for the class. Records refer to other
// objects by persistent identifier; the table of objects received (or imported) resolves
// those references, also across the streams read through one context and between the
// features of a geodata set, which are read in parallel.
//
// Ownership. The root that deserialize returns is the caller's, and every object read
// belongs to the object that holds it, as the model says. Where the model only refers to
// an object that arrived in full at a reference, a type registry or a geodata set is the
// caller's (as it is when the caller builds such a graph); any other such object (a type
// read without its registry, a related feature or meta object sent in full) stays with
// the deserializer and lives until the deserializer is reset or destroyed. The table
// holds plain pointers: an object of an earlier root must stay alive while later roots
// may refer to it.
//
// Every error is a ProtobufZirkException. A root whose reading fails leaves nothing
// behind: what was read of it is freed, and the table and the pending references are as
// they were before it. The input is untrusted: classes are checked wherever a record or
// a reference must be of a given kind, nesting is limited, and counted references that
// would form a cycle are refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <tuple>

#include "ZirkMessagePairs.h"
#include "ZirkProtobuf_export.h"

namespace google::protobuf {
class Message;
}

class ProtobufReader;
class ProtobufMemoryReader;

namespace zirk_protobuf {
struct Received;
struct FeatureBlocks;
} // namespace zirk_protobuf

class ZIRKPROTOBUF_EXPORT ProtobufDeserializer {
public:
    // A reference met in a record: the callback that stores the referenced object into
    // the referring one, and the persistent identifier it waits for.
    using ReferenceCallback = std::function<void(ZdiPersistentObject*)>;
    using ReferenceRequest = std::tuple<ReferenceCallback, std::int64_t>;

    static constexpr int lockCount = 32;
    // Records nested deeper than this are refused (the readers recurse).
    static constexpr int maxNesting = 200;

    ProtobufDeserializer();
    ProtobufDeserializer(const ProtobufDeserializer&) = delete;
    ProtobufDeserializer& operator=(const ProtobufDeserializer&) = delete;
    // Frees the objects that the deserializer keeps (see above), never a root or an
    // imported type.
    ~ProtobufDeserializer();

    // Enters the registry's feature, attribute, default attribute and spatial-property
    // types under their persistent identifiers, so that references to them resolve to
    // these objects, and reads type references as already sent from now on. Null does
    // nothing. The registry stays the caller's and must outlive the reading.
    void importTyperegistry(const ZdiComposedTypeRegistry* registry);

    // Reads the next root of class T, or of any class of T's model for the model roots
    // ZdiBase, ZdiConstraintNode, ZdiQueryBase, ZdiActionBase and ZdaArchiveBase, then
    // resolves the references met before their objects. "ProtobufReader not
    // initialised" for a reader without a source. Instantiated for those roots and for
    // ZdiGeodataSet, ZdiFeature, ZdiComposedTypeRegistry, ZdiStringAttribute,
    // ZdiConflictSet, ZdiActionSequence, ZdaPrivateArchive, ZdaServer, ZAdmUserSet and
    // ArchiveMetadata.
    template <class T>
    std::unique_ptr<T> deserialize(ProtobufReader* reader);

    // The object received or imported under the identifier; null when there is none.
    ZdiPersistentObject* findReceived(std::int64_t id) const;
    // Whether type references are read as already sent (a registry was imported or read).
    bool isTypeRegistryImported() const;
    // Whether the object is one that the deserializer keeps itself (see above): a caller
    // that frees what a root refers to leaves these alone.
    bool keeps(const ZdiPersistentObject* object) const;

    // The lock stripe of an identifier; the deserializer takes none of them itself.
    std::shared_mutex* getLock(std::int64_t id);

    struct State;

private:
    // --- references and the table -----------------------------------------------------
    void add(std::int64_t id, ZdiPersistentObject* object);
    void recieve_maybe(ProtobufReader* reader, ReferenceRequest request);
    // recieve_maybe where an object sent in full becomes the caller's (a registry or a
    // geodata set that the referring object does not own).
    void recieveCallerOwned(ProtobufReader* reader, ReferenceRequest request);
    void recieveReference(ProtobufReader* reader, ReferenceRequest request, bool callerOwns);
    void getOrWait(ProtobufReader* reader, std::int64_t id, ReferenceRequest request);
    void processAll(ProtobufReader* reader);
    ProtobufMemoryReader* getThreadData();

    // --- records ----------------------------------------------------------------------
    template <class T>
    T* recieve(ProtobufReader* reader);
    template <class T>
    T* recieve_add(ProtobufReader* reader);
    template <class T>
    T* recieve_already_sent(ProtobufReader* reader, std::int64_t pid);
    template <class T>
    T* recieve_any(ProtobufReader* reader);
    template <class M>
    void read_from_buffer(M* message, ProtobufReader* reader);

    // The record at the reader made into an object of the class its wire code names
    // (none for a code without a class); `function` names the caller in an error.
    zirk_protobuf::Received receiveByClass(ProtobufReader* reader, const char* function);
    // The rows of each model; false for a class code that is not theirs.
    bool receiveGeodata(std::int64_t classCode, ProtobufReader* reader,
                        zirk_protobuf::Received& out);
    bool receiveTypes(std::int64_t classCode, ProtobufReader* reader,
                      zirk_protobuf::Received& out);
    bool receiveQuery(std::int64_t classCode, ProtobufReader* reader,
                      zirk_protobuf::Received& out);
    bool receiveAction(std::int64_t classCode, ProtobufReader* reader,
                       zirk_protobuf::Received& out);
    bool receiveArchive(std::int64_t classCode, ProtobufReader* reader,
                        zirk_protobuf::Received& out);

    // A type reference of an attribute or a spatial object, as the registry flag says.
    template <class Type, class Owner, class Setter>
    void readTypeReference(ProtobufReader* reader, Owner* owner, std::int64_t id, Setter set);

    // --- the features of a geodata set ------------------------------------------------
    void readFeature(ProtobufReader* reader, zirk_protobuf::FeatureBlocks& blocks);
    void readFeatureBlock(ProtobufReader* reader, ProtobufMemoryReader* target,
                          zirk_protobuf::FeatureBlocks& blocks);
    std::size_t get_geoset_feature(const zirk_protobuf::FeatureBlocks& blocks, std::int64_t pid);

    // --- the reading of one root --------------------------------------------------------
    void beginRoot();
    void commitRoot();
    void abandonRoot();

    void printMsg(const google::protobuf::Message& message);

#define ZIRK_DECLARE_READ_IMPL(Class, Message) \
    void read_impl(ProtobufReader* reader, Class* object, protozirk::Message* message);
    ZIRK_READ_PAIRS(ZIRK_DECLARE_READ_IMPL)
#undef ZIRK_DECLARE_READ_IMPL

    std::unique_ptr<State> state_;
};
