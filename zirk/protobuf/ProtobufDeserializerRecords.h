#pragma once
// The record templates of ProtobufDeserializer that parse messages, and the helpers of
// the per-class readers. Internal to the library: included by the per-model sources,
// which are the only ones that parse the generated header.
#include <sstream>
#include <string>
#include <type_traits>

#include <ProtozirkDefinition.pb.h>

#include "ProtobufDeserializerState.h"

namespace zirk_protobuf {

// The message of a model class.
template <class Class>
struct MessageOf;
#define ZIRK_MESSAGE_OF(Class, Message)         \
    template <>                                 \
    struct MessageOf<Class> {                   \
        using type = protozirk::Message;        \
    };
ZIRK_READ_PAIRS(ZIRK_MESSAGE_OF)
#undef ZIRK_MESSAGE_OF

// The archive model's flags part of a message, whatever its depth.
inline const protozirk::ArchiveBase& archiveBaseOf(const protozirk::ArchiveBase& message)
{
    return message;
}

template <class M>
const protozirk::ArchiveBase& archiveBaseOf(const M& message)
{
    return archiveBaseOf(message.parent());
}

// Loop bounds of counts and repeated fields; a negative count reads nothing.
inline int countOf(int count)
{
    return count > 0 ? count : 0;
}

inline std::uint32_t at(int i)
{
    return static_cast<std::uint32_t>(i);
}

} // namespace zirk_protobuf

template <class M>
void ProtobufDeserializer::read_from_buffer(M* message, ProtobufReader* reader)
{
    if (reader->getStatus() != ZirkStatus::record)
        ZIRK_RAISE_IN(BOOST_CURRENT_FUNCTION, "Tried parsing message when status != 1");
    reader->parseMessage(message);
}

template <class T>
T* ProtobufDeserializer::recieve(ProtobufReader* reader)
{
    const zirk_protobuf::NestingGuard nesting;
    const std::int64_t got = reader->getType();
    if (got != T::classCode) {
        // Naming a code without a wire code fails first, with the type-code error.
        std::ostringstream text;
        text << "Tried to read: " << ConvertTypeCodeToString(T::classCode) << "\n";
        text << "Got: " << ConvertTypeCodeToString(got) << "\n";
        ZIRK_RAISE_IN(BOOST_CURRENT_FUNCTION, text.str());
    }
    typename zirk_protobuf::MessageOf<T>::type message;
    read_from_buffer(&message, reader);
    zirk_protobuf::Unowned<T> object(state_->current(), new T());
    read_impl(reader, object.get(), &message);
    if constexpr (std::is_base_of_v<ZdaArchiveBase, T>) {
        // The archive model marks an object changed in every setter; the flag that
        // travelled is the object's.
        object.get()->setChanged(zirk_protobuf::archiveBaseOf(message).changed());
    }
    reader->skip_to_end();
    return object.release();
}
