#pragma once
// Walks over the members of struct attribute types at any depth, as the type look-ups of
// the portal mapping and the type-registry services and the registry verification do.
#include <cstdint>
#include <functional>
#include <vector>

#include "ZsGeodataMod_export.h"

class ZdiAttributeType;
class ZdiStructAttributeType;
class ZdiType;

// Calls visit with each primitive member and the struct type that holds it, for
// structType and the struct types below it through its struct members, in member order,
// depth first. A struct already on the way down is not entered again, so structs that
// hold each other, directly or through others, end the walk; a deep chain does not use up
// the stack. Nothing for a null struct type.
ZSGEODATAMOD_EXPORT void forEachPrimitiveMember(
    ZdiStructAttributeType* structType,
    const std::function<void(ZdiStructAttributeType* holder, ZdiAttributeType* member)>& visit);

// Appends the holder of every primitive member with the persistent ID that the walk
// above meets, once per such member.
ZSGEODATAMOD_EXPORT void appendStructTypesHolding(std::int64_t id, ZdiStructAttributeType* structType,
                                                  std::vector<ZdiType*>& out);
