#pragma once
// Kind tests over the geodata model for the geometry share of the library. Every
// decision is made on the exact class code of an object, never on a base class, and
// only then is the pointer converted. Private to the library.
#include "ZdiBase.h"

class ZdiPosition;

namespace drgdm::calc {

// The object as class T when its class code is exactly T's, else null.
template <class T>
T* as(ZdiBase* object)
{
    return object != nullptr && object->type_code() == T::classCode ? static_cast<T*>(object)
                                                                    : nullptr;
}

template <class T>
const T* as(const ZdiBase* object)
{
    return object != nullptr && object->type_code() == T::classCode
               ? static_cast<const T*>(object)
               : nullptr;
}

template <class T>
bool is(const ZdiBase* object)
{
    return object != nullptr && object->type_code() == T::classCode;
}

// One of ZdiPosition2D, ZdiPosition3D, ZdiPosition2DWAttributes, ZdiPosition3DWAttributes.
bool isPosition(const ZdiBase* object);
// ZdiPosition3D or ZdiPosition3DWAttributes: the positions that have a height.
bool isPosition3D(const ZdiBase* object);
// ZdiPosition2DWAttributes or ZdiPosition3DWAttributes.
bool isPositionWithAttributes(const ZdiBase* object);

// The object as a position when it is one of the four position classes.
ZdiPosition* asPosition(ZdiBase* object);

// The height of a 3D position; noHeight for any other position and for null.
double heightOf(const ZdiPosition* position);

// The model's value for a position without height.
inline constexpr double noHeight = -90000.0;

// A new position of the same kind as the given one with its plane coordinates and, for a
// 3D kind, its height: ZdiPosition3D or ZdiPosition2D, without attributes.
ZdiPosition* plainCopy(const ZdiPosition* position);

} // namespace drgdm::calc
