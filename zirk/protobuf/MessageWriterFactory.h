#pragma once
// The message factories behind MessageWriter: a new message filled by write_into, and the
// base-class part that every derived message keeps in its `parent` field. Internal to
// the library (it needs the generated message classes).
#include <memory>

#include <ProtozirkDefinition.pb.h>

#include "MessageWriter.h"

template <class M, class Object>
M* MessageWriter::write_new(const Object* object, int version, bool keepMeta)
{
    auto message = std::make_unique<M>();
    write_into(object, message.get(), version, keepMeta);
    return message.release();
}

namespace zirk_protobuf {

// The newest version of the messages; older versions keep identifiers within 32 bits.
inline constexpr int newestMessageVersion = 5;

// Builds the base class's message (type Parent) from the same object and hands it to the
// message's parent field, which owns it from then on.
template <class Parent, class Object, class Message>
void setParent(Message* message, const Object* object, int version, bool keepMeta)
{
    message->set_allocated_parent(MessageWriter::write_new<Parent>(object, version, keepMeta));
}

// The persistent identifier of a referenced object; 0 for none.
template <class T>
std::int64_t idOf(const T* object)
{
    return object != nullptr ? object->getPersistentID() : 0;
}

// The failure of write_any for a class without a message: "Write_any in MessageUtil not
// implemented for <wire name> in MessageUtil", in the name of `function`.
[[noreturn]] void raiseNoMessage(std::int64_t classCode, const char* function);

} // namespace zirk_protobuf
