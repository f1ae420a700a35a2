#pragma once
// The shape of the child-item dispatch by class code, shared by the per-model sources of
// ProtobufSerializer. Internal to the library.
#include <cstdint>

// An entry whose class's child items are written by `Writer` (the class itself or the
// base class whose items it shares).
#define ZIRK_ATTACH_CASE(Class, Writer)                                                \
    case Class::classCode:                                                             \
        attach(static_cast<const Writer*>(static_cast<const Class*>(object)), writer); \
        return;

// An entry whose class has no child items.
#define ZIRK_NO_CHILDREN_CASE(Class) \
    case Class::classCode:           \
        return;

namespace zirk_protobuf {

// A model list's int index as the writer's unsigned one.
inline std::uint32_t indexAt(int i)
{
    return static_cast<std::uint32_t>(i);
}

// The failure of attach_any for a class without an entry: "Attach not implemented for
// type (<wire name>) in ProtobufSerializer", in the name of `function`.
[[noreturn]] void raiseNoAttach(std::int64_t classCode, const char* function);

} // namespace zirk_protobuf
