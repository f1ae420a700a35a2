// The deserializer's state: the table of received objects, the references that wait for
// their object, imported type registries, the reading of one root with its clean-up,
// and the dispatch of a record to the reader of its class.
#include "ProtobufDeserializerState.h"

#include <iostream>
#include <unordered_map>
#include <sstream>

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTypeRegistry.h"

namespace zirk_protobuf {

namespace {

// Counts the records open on this thread. Features are read in parallel, and every thread recurses
// on its own stack, so each needs its own count.
thread_local int nestingDepth = 0;
// Lets free functions such as checkCountable reach the bookkeeping of the root being read without
// being handed the deserializer. It refers to the reading and does not own it.
thread_local RootReading* threadReading = nullptr;

} // namespace

// The root tag tells which hierarchy the untyped pointer belongs to, and the delete must go
// through that type. A tag that does not match the stored pointer would be undefined behaviour. A
// new Root value needs a case here and in classNameOf. Root::none has no object and frees nothing.
void dispose(const Received& received) noexcept
{
    switch (received.root) {
    case Root::geodata:
        delete static_cast<ZdiBase*>(received.object);
        break;
    case Root::constraint:
        delete static_cast<ZdiConstraintNode*>(received.object);
        break;
    case Root::query:
        delete static_cast<ZdiQueryBase*>(received.object);
        break;
    case Root::action:
        delete static_cast<ZdiActionBase*>(received.object);
        break;
    case Root::archive:
        delete static_cast<ZdaArchiveBase*>(received.object);
        break;
    case Root::admUser:
        delete static_cast<ZAdmUser*>(received.object);
        break;
    case Root::admUserSet:
        delete static_cast<ZAdmUserSet*>(received.object);
        break;
    case Root::metadata:
        delete static_cast<ArchiveMetadata*>(received.object);
        break;
    case Root::none:
        break;
    }
}

// The model hierarchies report the name of the actual class through type_str(), while the last
// three kinds have fixed names. A record without a class gives an empty string.
std::string classNameOf(const Received& received)
{
    switch (received.root) {
    case Root::geodata:
        return static_cast<const ZdiBase*>(received.object)->type_str();
    case Root::constraint:
        return static_cast<const ZdiConstraintNode*>(received.object)->type_str();
    case Root::query:
        return static_cast<const ZdiQueryBase*>(received.object)->type_str();
    case Root::action:
        return static_cast<const ZdiActionBase*>(received.object)->type_str();
    case Root::archive:
        return static_cast<const ZdaArchiveBase*>(received.object)->type_str();
    case Root::admUser:
        return "AdmUser";
    case Root::admUserSet:
        return "AdmUserSet";
    case Root::metadata:
        return "ArchiveMetadata";
    case Root::none:
        break;
    }
    return {};
}

// The object is used only for its class name and is not freed here.
void raiseUnexpected(const Received& received, const char* function)
{
    ZIRK_RAISE_IN(function, "Unexpected " + classNameOf(received) + " record in ProtobufDeserializer");
}

void raiseWrongReference(const ZdiPersistentObject* object)
{
    ZIRK_RAISE("Object with pid " + std::to_string(object->getPersistentID()) + " (" +
               object->type_str() + ") cannot be referred to here");
}

// Tells objects released by reference count from those freed with delete. This function and the
// three after it must agree on the same two counted classes: a class added to only one of them
// would be deleted while counted, or never released.
bool isCounted(const ZdiPersistentObject* object)
{
    return dynamic_cast<const ZdiSpatialPropertyObject*>(object) != nullptr ||
           dynamic_cast<const ZdiSpatialReferenceSystem*>(object) != nullptr;
}

// Zero has two meanings: a counted object that nobody holds, or an object that is not counted at
// all. Callers therefore ask isCounted first.
int referenceCount(const ZdiPersistentObject* object)
{
    if (auto* geometry = dynamic_cast<const ZdiSpatialPropertyObject*>(object))
        return geometry->getRef();
    if (auto* system = dynamic_cast<const ZdiSpatialReferenceSystem*>(object))
        return system->getRef();
    return 0;
}

// Does nothing for null or for an object of an uncounted class.
void addReference(ZdiPersistentObject* object)
{
    if (auto* geometry = dynamic_cast<ZdiSpatialPropertyObject*>(object))
        geometry->addRef();
    else if (auto* system = dynamic_cast<ZdiSpatialReferenceSystem*>(object))
        system->addRef();
}

void dropReference(ZdiPersistentObject* object)
{
    if (auto* geometry = dynamic_cast<ZdiSpatialPropertyObject*>(object))
        geometry->release();
    else if (auto* system = dynamic_cast<ZdiSpatialReferenceSystem*>(object))
        system->release();
}

RootReading* readingOnThread()
{
    return threadReading;
}

// Remembers the reading that was set before, so that scopes can nest and each one puts back what
// it found. Construct and destroy it on the same thread, because the pointer is thread-local.
ReadingOnThread::ReadingOnThread(RootReading* reading) : previous_(threadReading)
{
    threadReading = reading;
}

ReadingOnThread::~ReadingOnThread()
{
    threadReading = previous_;
}

// Refuses to give a counted holder to an object that a query already owns outright, as the two
// forms of ownership would both claim its release. Null, a thread with no reading, and a reading
// with nothing owned outright all pass without a lookup.
void checkCountable(const ZdiPersistentObject* object)
{
    const RootReading* reading = threadReading;
    if (object == nullptr || reading == nullptr || reading->ownedOutright.empty())
        return;
    if (reading->ownedOutright.count(object) != 0)
        ZIRK_RAISE("Object with pid " + std::to_string(object->getPersistentID()) +
                   " belongs to a query and cannot be shared");
}

NestingGuard::NestingGuard()
{
    // Tested before the increment, because the destructor does not run when a constructor throws,
    // and a count raised first would never come down again. With maxNesting at 200, a record met
    // at depth 199 is accepted and makes the depth 200; the next one inside it is refused.
    if (nestingDepth >= ProtobufDeserializer::maxNesting)
        ZIRK_RAISE("Records nested deeper than " +
                   std::to_string(ProtobufDeserializer::maxNesting) + " levels");
    ++nestingDepth;
}

NestingGuard::~NestingGuard()
{
    --nestingDepth;
}

} // namespace zirk_protobuf

using namespace zirk_protobuf;

zirk_protobuf::RootReading& ProtobufDeserializer::State::current()
{
    // Turns use outside beginRoot and commitRoot into an error instead of a null dereference.
    if (reading == nullptr)
        ZIRK_RAISE("No root is being read");
    return *reading;
}

ProtobufDeserializer::ProtobufDeserializer() : state_(std::make_unique<State>()) {}

ProtobufDeserializer::~ProtobufDeserializer()
{
    // The table and the callbacks hold plain pointers, so they go before the objects they may
    // point to.
    state_->receivedObjects.clear();
    state_->pendingCallbacks.clear();
    // Latest first: an object read inside another is recorded before the outer one, so walking
    // backwards releases the outer object before what it may refer to. Counted objects give back
    // the one reference that commitRoot took; the others are deleted.
    for (auto it = state_->kept.rbegin(); it != state_->kept.rend(); ++it) {
        if (isCounted(*it))
            dropReference(*it);
        else
            delete *it;
    }
}

// --- the table ---------------------------------------------------------------------------

void ProtobufDeserializer::add(std::int64_t id, ZdiPersistentObject* object)
{
    // An identifier already in the table has its object replaced, so the last add wins. The
    // exchange hands back the old pointer in the same atomic step, and its release ordering lets a
    // thread that loads the new pointer with acquire see the finished object.
    auto [entry, inserted] = state_->receivedObjects.emplace(id, object);
    ZdiPersistentObject* previous = nullptr;
    if (!inserted)
        previous = entry->second.exchange(object, std::memory_order_acq_rel);
    // While a root is read, each change is journalled so that abandonRoot can undo it. Entries
    // made outside a root, as by an import before reading, are not journalled and stay.
    if (state_->reading != nullptr)
        state_->reading->journal.push_back({id, !inserted, previous});
}

ZdiPersistentObject* ProtobufDeserializer::findReceived(std::int64_t id) const
{
    // Null comes back both for an unknown identifier and for an entry that was stored with no
    // object. getOrWait has to tell these two apart and so looks in the table itself.
    auto found = state_->receivedObjects.find(id);
    return found != state_->receivedObjects.end() ? found->second.load(std::memory_order_acquire)
                                                  : nullptr;
}

bool ProtobufDeserializer::keeps(const ZdiPersistentObject* object) const
{
    return state_->keptSet.count(object) != 0;
}

bool ProtobufDeserializer::isTypeRegistryImported() const
{
    return state_->typeRegistryImported.load(std::memory_order_relaxed);
}

std::shared_mutex* ProtobufDeserializer::getLock(std::int64_t id)
{
    // The magnitude in unsigned arithmetic, so that the most negative id has one too.
    const std::uint64_t magnitude =
        id < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(id);
    // Identifiers of equal magnitude share a stripe, and so do those 32 apart: 5, -5 and 37 all
    // give stripe 5. Code that holds the lock of one identifier must therefore not assume that the
    // lock of another is a different mutex.
    return &state_->locks[magnitude % lockCount];
}

ProtobufMemoryReader* ProtobufDeserializer::getThreadData()
{
    // Looks up the buffer reader registered for the calling thread and does not create one, so it
    // must have been entered before this thread reads a feature.
    auto found = state_->threadData.find(std::this_thread::get_id());
    if (found == state_->threadData.end())
        ZIRK_RAISE("No feature buffer for this thread");
    return found->second.get();
}

void ProtobufDeserializer::importTyperegistry(const ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr)
        return;
    // The table hands the types to referring objects, which hold them as non-const.
    auto enter = [this](const ZdiPersistentObject* type) {
        if (type != nullptr)
            add(type->getPersistentID(), const_cast<ZdiPersistentObject*>(type));
    };
    // Each list from its end, so that of two types with one identifier the first wins.
    if (const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry()) {
        // Works because add replaces. If indexes 0 and 3 share identifier 7, index 3 is entered
        // first and index 0 then takes its place. Between lists the later one wins, so a default
        // attribute type replaces an attribute type with the same identifier.
        for (int i = features->numFeatureTypes() - 1; i >= 0; --i)
            enter(features->getFeatureType(static_cast<std::uint32_t>(i)));
    }
    if (const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry()) {
        for (int i = attributes->numAttributeTypes() - 1; i >= 0; --i)
            enter(attributes->getAttributeType(static_cast<std::uint32_t>(i)));
        for (int i = attributes->numDefaultAttributeTypes() - 1; i >= 0; --i)
            enter(attributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)));
    }
    if (const ZdiSpatialPropertyTypeRegistry* spatial = registry->getSpatialPropertyTypeRegistry()) {
        for (int i = spatial->numSpatialPropertyTypes() - 1; i >= 0; --i)
            enter(spatial->getSpatialPropertyType(static_cast<std::uint32_t>(i)));
    }
    // Set only once every type is in the table, because from then on type references are read as
    // already sent and have to be found there.
    state_->typeRegistryImported.store(true, std::memory_order_relaxed);
}

// --- references --------------------------------------------------------------------------

void ProtobufDeserializer::recieve_maybe(ProtobufReader* reader, ReferenceRequest request)
{
    recieveReference(reader, std::move(request), false);
}

void ProtobufDeserializer::recieveCallerOwned(ProtobufReader* reader, ReferenceRequest request)
{
    recieveReference(reader, std::move(request), true);
}

// Handles both forms of a reference. An empty marker means the object travels elsewhere and is
// looked up by identifier; anything else is a full record, read on the spot. callerOwns matters
// only later, when commitRoot decides who keeps an object read in full.
void ProtobufDeserializer::recieveReference(ProtobufReader* reader, ReferenceRequest request,
                                            bool callerOwns)
{
    // Copied out first, since the request is moved from further down while the identifier is still
    // needed.
    const std::int64_t id = std::get<1>(request);
    if (reader->getStatus() == ZirkStatus::empty) {
        reader->skipEmpty();
        getOrWait(reader, id, std::move(request));
        return;
    }
    ZdiPersistentObject* object = recieve_any<ZdiPersistentObject>(reader);
    // Recorded before the callback runs, so that if storing the object in its referrer throws,
    // abandonRoot still knows about it.
    if (object != nullptr)
        state_->current().readAtReference.push_back({object, callerOwns});
    // Under the referring identifier, which need not be the object's own.
    add(id, object);
    // The callback receives null when the record had no class.
    std::get<0>(request)(object);
}

void ProtobufDeserializer::getOrWait(ProtobufReader*, std::int64_t id, ReferenceRequest request)
{
    auto found = state_->receivedObjects.find(id);
    if (found == state_->receivedObjects.end()) {
        // The request is stored with the identifier it waits for, which is the key processAll
        // looks up.
        std::get<1>(request) = id;
        state_->pendingCallbacks.push_back(std::move(request));
        return;
    }
    // An entry is made with its object, so it never has to be waited for; one that
    // holds none stands for a record without a class.
    ZdiPersistentObject* object = found->second.load(std::memory_order_acquire);
    // A null entry is an error here, whereas processAll passes it on to the callback.
    if (object == nullptr)
        ZIRK_RAISE("Tried getting already recieved object, but got nullptr");
    std::get<0>(request)(object);
}

// Runs once the whole root has been read, so a reference can resolve to an object that came later
// in the stream. An identifier that never arrived raises no error: its callback is not called and
// the referring object keeps what it had.
void ProtobufDeserializer::processAll(ProtobufReader*)
{
    auto& pending = state_->pendingCallbacks;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        auto found = state_->receivedObjects.find(std::get<1>(pending[i]));
        if (found != state_->receivedObjects.end())
            std::get<0>(pending[i])(found->second.load(std::memory_order_acquire));
    }
    pending.clear();
}

// --- dispatch by class code --------------------------------------------------------------

Received ProtobufDeserializer::receiveByClass(ProtobufReader* reader, const char* function)
{
    const std::int64_t classCode = reader->getType();
    // Code zero stands for no class. The record and its attachments still have to be skipped, or
    // the next read would start in the middle of them.
    if (classCode == 0) {
        reader->skip_message_and_attachments();
        return {};
    }
    Received received;
    // The models are asked in turn and the first that knows the code fills in received; the ||
    // operators keep the later ones from touching the reader after that.
    if (receiveGeodata(classCode, reader, received) || receiveTypes(classCode, reader, received) ||
        receiveQuery(classCode, reader, received) || receiveAction(classCode, reader, received) ||
        receiveArchive(classCode, reader, received))
        return received;
    ZIRK_RAISE_IN(function, "Not implemented switch for " + ConvertTypeCodeToString(classCode) +
                                " in ProtobufDeserializer");
}

// --- one root ----------------------------------------------------------------------------

void ProtobufDeserializer::beginRoot()
{
    // The journal and the ownership lists belong to a single root, so a second root cannot start
    // on the same deserializer until the first is committed or abandoned.
    if (state_->reading != nullptr)
        ZIRK_RAISE("A root is being read already");
    state_->reading = std::make_unique<RootReading>();
}

namespace {
ZdiAttributeType* ownedDeeply(ZdiAttributeType* type);
} // namespace

// Must follow processAll: the reference counts tested below are final only when every waiting
// callback has stored its object.
void ProtobufDeserializer::commitRoot()
{
    RootReading& reading = *state_->reading;
    for (const auto& [operand, type] : reading.deepOwnedTypes)
        operand->setAttributeType(ownedDeeply(type));
    // What the model gives no holder stays here; a registry or a geodata set that the
    // referring object does not own is the caller's.
    for (const ReferenceRead& read : reading.readAtReference) {
        // An object marked callerOwns is never kept here, so the destructor will not free what the
        // caller is responsible for.
        if (read.callerOwns)
            continue;
        if (!isCounted(read.object)) {
            state_->kept.push_back(read.object);
            state_->keptSet.insert(read.object);
        } else if (referenceCount(read.object) == 0) {
            // A count of zero means no object of the root holds it, so the deserializer becomes
            // its holder and the count goes to one. With a count above zero it already has a
            // holder and is released along with that.
            addReference(read.object);
            state_->kept.push_back(read.object);
            state_->keptSet.insert(read.object);
        }
    }
    // Dropping the journal makes the table changes of this root permanent.
    state_->reading.reset();
}

void ProtobufDeserializer::abandonRoot()
{
    // Taken out of the state first, so the deserializer no longer counts as reading and a new root
    // can begin afterwards. With no reading there is nothing to undo.
    std::unique_ptr<RootReading> reading = std::move(state_->reading);
    if (reading == nullptr)
        return;
    // The table and the waiting references as they were before the root.
    state_->pendingCallbacks.clear();
    // Undone from newest to oldest. If identifier 7 held X and the root stored A and then B, the
    // journal has previous X, then previous A; going backwards stores A and finally X, while going
    // forwards would leave A behind.
    for (auto it = reading->journal.rbegin(); it != reading->journal.rend(); ++it) {
        if (it->existed) {
            auto found = state_->receivedObjects.find(it->id);
            if (found != state_->receivedObjects.end())
                found->second.store(it->previous, std::memory_order_release);
        } else {
            // The entry did not exist before this root, so it is removed rather than set to null,
            // which getOrWait would treat as an error. The erase must not overlap with other use
            // of the table, so no thread may still be reading features.
            state_->receivedObjects.unsafe_erase(it->id);
        }
    }
    // Decided before anything is freed: freeing one object may release another.
    std::vector<ZdiPersistentObject*> unheld;
    // Counted objects that still have a holder are left out, because they are released together
    // with it.
    for (const ReferenceRead& read : reading->readAtReference) {
        if (!isCounted(read.object) || referenceCount(read.object) == 0)
            unheld.push_back(read.object);
    }
    for (ZdiPersistentObject* object : unheld)
        delete object;
    for (const auto& operand : reading->deepOwnedTypes)
        delete operand.second;
    for (const Received& child : reading->referredChildren)
        dispose(child);
    for (const Received& object : reading->abandoned)
        dispose(object);
}

namespace {

// The attribute type made the owner of its element and member types, recursively: they
// are replaced by copies that keep their identity. A type met twice is copied once.
ZdiAttributeType* ownedDeeply(ZdiAttributeType* type)
{
    // Starting with the type mapped to itself means that a member pointing back to the outermost
    // type resolves to that type and is not cloned. The map also makes cyclic type graphs
    // terminate.
    std::unordered_map<const ZdiAttributeType*, ZdiAttributeType*> made{{type, type}};
    std::vector<ZdiAttributeType*> open{type};
    auto copyOf = [&](ZdiAttributeType* source) {
        auto found = made.find(source);
        if (found != made.end())
            return found->second;
        auto* copy = static_cast<ZdiAttributeType*>(source->clone());
        // Copied explicitly so that the copy answers to the same persistent identifier and UUID as
        // its source.
        copy_persistentid_and_uuid(*source, *copy);
        made.emplace(source, copy);
        // The copy itself is queued, since its own element or member types must be replaced in
        // turn. Using a list of open types instead of recursion keeps the stack flat for deep
        // types.
        open.push_back(copy);
        return copy;
    };
    while (!open.empty()) {
        ZdiAttributeType* next = open.back();
        open.pop_back();
        if (next->type_code() == ZdiListAttributeType::classCode) {
            auto* list = static_cast<ZdiListAttributeType*>(next);
            if (ZdiSingleAttributeType* element = list->getAttributeType())
                list->setAttributeType(static_cast<ZdiSingleAttributeType*>(copyOf(element)));
        } else if (next->type_code() == ZdiStructAttributeType::classCode) {
            auto* members = static_cast<ZdiStructAttributeType*>(next);
            for (int i = 0; i < members->numAttributeTypes(); ++i) {
                const auto index = static_cast<std::uint32_t>(i);
                // Empty member slots stay empty. A struct that names type A in two members gets
                // the same single copy in both.
                if (ZdiAttributeType* member = members->getAttributeType(index))
                    members->setAttributeType(index, copyOf(member));
            }
        }
    }
    return type;
}

// True for the base classes of the five models, where deserialize accepts any class of the model.
// For other types the record must have exactly the code of T.
template <class T>
constexpr bool isModelRoot =
    std::is_same_v<T, ZdiBase> || std::is_same_v<T, ZdiConstraintNode> ||
    std::is_same_v<T, ZdiQueryBase> || std::is_same_v<T, ZdiActionBase> ||
    std::is_same_v<T, ZdaArchiveBase>;

} // namespace

template <class T>
std::unique_ptr<T> ProtobufDeserializer::deserialize(ProtobufReader* reader)
{
    if (reader == nullptr || !reader->initialised())
        ZIRK_RAISE("ProtobufReader not initialised");
    // Saved before reading, because the flag is not covered by the journal and has to be put back
    // by hand on failure.
    const bool registryImported = isTypeRegistryImported();
    // Stands outside the try block on purpose of order: if a root is already being read, the error
    // must not reach abandonRoot, which would undo that other root.
    beginRoot();
    try {
        // Declared inside the try block, so unwinding restores the thread's previous reading
        // before the handler frees this one.
        const ReadingOnThread onThisThread(state_->reading.get());
        if constexpr (!isModelRoot<T>) {
            // Exactly T: the record's class is checked before anything is made.
            const std::int64_t got = reader->getType();
            if (got != T::classCode) {
                std::ostringstream text;
                text << "Tried to read: " << ConvertTypeCodeToString(T::classCode) << "\n";
                text << "Got: " << ConvertTypeCodeToString(got) << "\n";
                ZIRK_RAISE(text.str());
            }
        }
        // The root stays in the holder until release() at the very end, so that an error in
        // processAll or commitRoot does not lose it.
        Unowned<T> root(state_->current(), recieve_any<T>(reader));
        processAll(reader);
        commitRoot();
        return std::unique_ptr<T>(root.release());
    } catch (...) {
        abandonRoot();
        // Without this, a failed root that had switched the flag on would make later roots read
        // type references as already sent, although its types have left the table.
        state_->typeRegistryImported.store(registryImported, std::memory_order_relaxed);
        throw;
    }
}

#define ZIRK_DESERIALIZE_ROOT(T) \
    template std::unique_ptr<T> ProtobufDeserializer::deserialize(ProtobufReader*);
// The template is defined only in this source file, so each root type needs an instantiation here;
// using another type from elsewhere would fail at link time.
ZIRK_DESERIALIZE_ROOT(ZdiBase)
ZIRK_DESERIALIZE_ROOT(ZdiConstraintNode)
ZIRK_DESERIALIZE_ROOT(ZdiQueryBase)
ZIRK_DESERIALIZE_ROOT(ZdiActionBase)
ZIRK_DESERIALIZE_ROOT(ZdaArchiveBase)
ZIRK_DESERIALIZE_ROOT(ZdiGeodataSet)
ZIRK_DESERIALIZE_ROOT(ZdiFeature)
ZIRK_DESERIALIZE_ROOT(ZdiComposedTypeRegistry)
ZIRK_DESERIALIZE_ROOT(ZdiStringAttribute)
ZIRK_DESERIALIZE_ROOT(ZdiConflictSet)
ZIRK_DESERIALIZE_ROOT(ZdiActionSequence)
ZIRK_DESERIALIZE_ROOT(ZdaPrivateArchive)
ZIRK_DESERIALIZE_ROOT(ZdaServer)
ZIRK_DESERIALIZE_ROOT(ZAdmUserSet)
ZIRK_DESERIALIZE_ROOT(ArchiveMetadata)
#undef ZIRK_DESERIALIZE_ROOT

void ProtobufDeserializer::printMsg(const google::protobuf::Message& message)
{
    std::string text;
    // Writes the message in protobuf's readable text form rather than the wire format, for output
    // on the console.
    google::protobuf::TextFormat::PrintToString(message, &text);
    std::cout << text << std::endl;
}
