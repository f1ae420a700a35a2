#pragma once
// Kind tests over the model objects of every part of the library. Every decision is
// made on an object's exact class code (type_code), never on a base class, and only
// then is the pointer converted. Private to the library.
#include <cstdint>

class ZdiBase;
class ZdiPosition;

namespace drgdm {

// Whether the object's class code is exactly T's (false for null). Serves every class
// that has a class code: the model's objects and the constraint nodes.
template <class T, class Object>
bool is(const Object* object)
{
    return object != nullptr && object->type_code() == T::classCode;
}

// The object as class T when its class code is exactly T's, else null.
template <class T, class Object>
T* as(Object* object)
{
    return is<T>(object) ? static_cast<T*>(object) : nullptr;
}

template <class T, class Object>
const T* as(const Object* object)
{
    return is<T>(object) ? static_cast<const T*>(object) : nullptr;
}

// One of ZdiPosition2D, ZdiPosition3D, ZdiPosition2DWAttributes, ZdiPosition3DWAttributes.
bool isPosition(const ZdiBase* object);
// ZdiPosition3D or ZdiPosition3DWAttributes: the positions that have a height.
bool isPosition3D(const ZdiBase* object);
// ZdiPosition2DWAttributes or ZdiPosition3DWAttributes.
bool isPositionWithAttributes(const ZdiBase* object);
// The object as a position when it is one of the four position classes.
ZdiPosition* asPosition(ZdiBase* object);

// The model's value for a position without height.
inline constexpr double noHeight = -90000.0;
// The height of a 3D position; noHeight for any other position and for null.
double heightOf(const ZdiPosition* position);

} // namespace drgdm
