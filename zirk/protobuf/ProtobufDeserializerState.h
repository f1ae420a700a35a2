#pragma once
// The state of a ProtobufDeserializer and of the reading of one root, and the record
// templates that need no message class. Internal to the library: included by the
// deserializer's sources only.
//
// Nothing read is freed while a root is being read, not even on a failure: other
// threads may still be reading the features of a geodata set and meet the object through
// the table. Objects whose holder never took them are collected instead and freed, with
// everything else read for the root, once the root has failed and every thread has
// ended.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/current_function.hpp>
#include <tbb/concurrent_unordered_map.h>
#include <tbb/concurrent_unordered_set.h>
#include <tbb/concurrent_vector.h>

#include "ArchiveMetadata.h"
#include "ObjectStream.h"
#include "ProtobufDeserializer.h"
#include "ProtobufReader.h"
#include "ProtobufZirkException.h"
#include "TypeCodeMapper.h"
#include "ZAdmUser.h"
#include "ZdaArchiveBase.h"
#include "ZdiActionBase.h"
#include "ZdiBase.h"
#include "ZdiConstraintNode.h"
#include "ZdiPersistentObject.h"
#include "ZdiQueryBase.h"

namespace zirk_protobuf {

// The class trees whose objects a record can hold.
enum class Root : unsigned char {
    none,
    geodata,
    constraint,
    query,
    action,
    archive,
    admUser,
    admUserSet,
    metadata
};

template <class T, class = void>
struct RootOf;

#define ZIRK_MODEL_ROOT(Base, Value)                                                   \
    template <class T>                                                                 \
    struct RootOf<T, std::enable_if_t<std::is_base_of_v<Base, T>>> {                   \
        using type = Base;                                                             \
        static constexpr Root root = Root::Value;                                      \
    };
ZIRK_MODEL_ROOT(ZdiBase, geodata)
ZIRK_MODEL_ROOT(ZdiConstraintNode, constraint)
ZIRK_MODEL_ROOT(ZdiQueryBase, query)
ZIRK_MODEL_ROOT(ZdiActionBase, action)
ZIRK_MODEL_ROOT(ZdaArchiveBase, archive)
ZIRK_MODEL_ROOT(ZAdmUser, admUser)
ZIRK_MODEL_ROOT(ZAdmUserSet, admUserSet)
ZIRK_MODEL_ROOT(ArchiveMetadata, metadata)
#undef ZIRK_MODEL_ROOT

// A new object held as its tree's root class; no object for a record without a class.
struct Received {
    Root root = Root::none;
    void* object = nullptr;

    explicit operator bool() const { return object != nullptr; }
};

template <class T>
Received receivedOf(T* object)
{
    using R = typename RootOf<T>::type;
    return {RootOf<T>::root, static_cast<R*>(object)};
}

// Frees the object through its tree's virtual destructor.
void dispose(const Received& received) noexcept;
// The class name of the object ("Feature").
std::string classNameOf(const Received& received);

// "Unexpected <class> record in ProtobufDeserializer", in the name of `function`.
[[noreturn]] void raiseUnexpected(const Received& received, const char* function);
// A referenced object of another class than the referring field needs.
[[noreturn]] void raiseWrongReference(const ZdiPersistentObject* object);

// The table entry that a root replaced or added, so that a failed root can be undone.
struct JournalEntry {
    std::int64_t id;
    bool existed;
    ZdiPersistentObject* previous;
};

// An object read in full at a reference; callerOwns: a registry or geodata set that the
// referring object does not own and that becomes the caller's.
struct ReferenceRead {
    ZdiPersistentObject* object;
    bool callerOwns;
};

// What the reading of one root keeps beside the objects themselves.
struct RootReading {
    // Objects whose reading failed, or that no holder took.
    tbb::concurrent_vector<Received> abandoned;
    // Owned children stored where the holder only refers to them (a result's geodata
    // set, a modify action's modification ...): the caller's once the root is complete.
    tbb::concurrent_vector<Received> referredChildren;
    // Objects read in full at a reference.
    tbb::concurrent_vector<ReferenceRead> readAtReference;
    tbb::concurrent_vector<JournalEntry> journal;
    // Geometry in the table that a holder deletes outright (a query's meta objects): no
    // counted reference may be taken on it.
    tbb::concurrent_unordered_set<const ZdiPersistentObject*> ownedOutright;
    // Attribute types read for query operands that own them deeply; they get a deep copy
    // once the references inside them are settled.
    tbb::concurrent_vector<std::pair<ZdiQueryAttributeType*, ZdiAttributeType*>> deepOwnedTypes;
};

// A new object until its holder takes it; without that it is left to the root's
// clean-up.
template <class T>
class Unowned {
public:
    Unowned(RootReading& reading, T* object) : reading_(reading), object_(object) {}
    Unowned(const Unowned&) = delete;
    Unowned& operator=(const Unowned&) = delete;
    ~Unowned()
    {
        if (object_ == nullptr)
            return;
        try {
            reading_.abandoned.push_back(receivedOf(object_));
        } catch (...) {
            // Out of memory while failing already: the object is lost, not freed twice.
        }
    }

    T* get() const { return object_; }

    T* release()
    {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    RootReading& reading_;
    T* object_;
};

// The object as T (null stays null). Another class is refused; the object is left to the
// root's clean-up.
template <class T>
T* as(RootReading& reading, const Received& received, const char* function)
{
    if (!received)
        return nullptr;
    using R = typename RootOf<T>::type;
    if (received.root == RootOf<T>::root) {
        R* base = static_cast<R*>(received.object);
        if constexpr (std::is_same_v<R, T>) {
            return base;
        } else {
            if (T* object = dynamic_cast<T*>(base))
                return object;
        }
    }
    reading.abandoned.push_back(received);
    raiseUnexpected(received, function);
}

// A referenced object as the class that the referring field needs (null stays null).
template <class T>
T* referred(ZdiPersistentObject* object)
{
    if (object == nullptr)
        return nullptr;
    if constexpr (std::is_same_v<T, ZdiPersistentObject>) {
        return object;
    } else {
        if (T* typed = dynamic_cast<T*>(object))
            return typed;
        raiseWrongReference(object);
    }
}

// The counted classes of the table (geometry and reference systems): their holders share
// them by reference count.
bool isCounted(const ZdiPersistentObject* object);
int referenceCount(const ZdiPersistentObject* object);
void addReference(ZdiPersistentObject* object);
void dropReference(ZdiPersistentObject* object);

// The reading of the root that this thread works for, if any.
RootReading* readingOnThread();

// Marks this thread as working for a root's reading while it lives.
class ReadingOnThread {
public:
    explicit ReadingOnThread(RootReading* reading);
    ReadingOnThread(const ReadingOnThread&) = delete;
    ReadingOnThread& operator=(const ReadingOnThread&) = delete;
    ~ReadingOnThread();

private:
    RootReading* previous_;
};

// Refuses a counted reference to geometry that its holder deletes outright.
void checkCountable(const ZdiPersistentObject* object);

// The features of one geodata set while their blocks are read.
struct FeatureBlocks {
    ProtobufReader* main = nullptr;
    std::vector<std::int64_t> ids; // ascending, without duplicates
    std::unique_ptr<std::atomic<ZdiFeature*>[]> features; // one per id, filled by its block
};

// Counts the records open on this thread and refuses one too many.
class NestingGuard {
public:
    NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard();
};

} // namespace zirk_protobuf

struct ProtobufDeserializer::State {
    using Table = tbb::concurrent_unordered_map<std::int64_t, std::atomic<ZdiPersistentObject*>>;

    // The private memory reader of each thread that reads feature blocks.
    std::unordered_map<std::thread::id, std::unique_ptr<ProtobufMemoryReader>> threadData;
    Table receivedObjects;
    tbb::concurrent_vector<ReferenceRequest> pendingCallbacks;
    std::array<std::shared_mutex, lockCount> locks;
    std::atomic<bool> typeRegistryImported{false};
    // Objects that arrived in full at a reference and that no model object owns.
    std::vector<ZdiPersistentObject*> kept;
    std::unordered_set<const ZdiPersistentObject*> keptSet;
    // The root being read; null between roots.
    std::unique_ptr<zirk_protobuf::RootReading> reading;

    zirk_protobuf::RootReading& current();
};

// --- the record templates that need no message class -----------------------------------

template <class T>
T* ProtobufDeserializer::recieve_any(ProtobufReader* reader)
{
    const zirk_protobuf::Received received = receiveByClass(reader, BOOST_CURRENT_FUNCTION);
    return zirk_protobuf::as<T>(state_->current(), received, BOOST_CURRENT_FUNCTION);
}

template <class T>
T* ProtobufDeserializer::recieve_add(ProtobufReader* reader)
{
    if (reader->getStatus() != ZirkStatus::record)
        ZIRK_RAISE_IN(BOOST_CURRENT_FUNCTION, "Expected non-empty message");
    T* object = recieve_any<T>(reader);
    // A record without a class has no identifier to enter; it gives no object.
    if (object != nullptr)
        add(object->getPersistentID(), object);
    return object;
}

template <class T>
T* ProtobufDeserializer::recieve_already_sent(ProtobufReader* reader, std::int64_t pid)
{
    if (reader->getStatus() != ZirkStatus::empty)
        ZIRK_RAISE_IN(BOOST_CURRENT_FUNCTION,
                      "Expected empty message when reading object with pid " + std::to_string(pid));
    reader->skipEmpty();
    auto found = state_->receivedObjects.find(pid);
    if (found == state_->receivedObjects.end())
        ZIRK_RAISE_IN(BOOST_CURRENT_FUNCTION,
                      "Object with pid " + std::to_string(pid) + " has not been read");
    return zirk_protobuf::referred<T>(found->second.load(std::memory_order_acquire));
}

template <class Type, class Owner, class Setter>
void ProtobufDeserializer::readTypeReference(ProtobufReader* reader, Owner* owner,
                                             std::int64_t id, Setter set)
{
    if (id == 0)
        return;
    if (state_->typeRegistryImported.load(std::memory_order_relaxed)) {
        set(owner, recieve_already_sent<Type>(reader, id));
        return;
    }
    recieve_maybe(reader, {[owner, set](ZdiPersistentObject* object) {
                               set(owner, zirk_protobuf::referred<Type>(object));
                           },
                           id});
}
