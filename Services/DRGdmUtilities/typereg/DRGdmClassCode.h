#pragma once
// Tests of a model object's exact class by its class code. The toolkit decides the kind
// of every registry, type, attribute and spatial this way, never by inheritance.
template <class T, class Object>
bool zsIs(const Object* object)
{
    return object != nullptr && object->type_code() == T::classCode;
}

template <class T, class Object>
T* zsAs(Object* object)
{
    return zsIs<T>(object) ? static_cast<T*>(object) : nullptr;
}

template <class T, class Object>
const T* zsAs(const Object* object)
{
    return zsIs<T>(object) ? static_cast<const T*>(object) : nullptr;
}
