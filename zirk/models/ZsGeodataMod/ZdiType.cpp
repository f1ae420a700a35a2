/*
 * Copies and compares the name and description that a type adds to its persistent object.
 */
#include "ZdiType.h"

ZdiType::ZdiType() = default;

ZdiType::ZdiType(std::string name, std::string description)
    : name_(std::move(name)), description_(std::move(description))
{
}

// Copying member by member is enough, as both own members are strings; a level owning children
// would have to clone them.
ZdiType::ZdiType(const ZdiType& other) = default;

ZdiType::~ZdiType() = default;

ZdiType& ZdiType::operator=(const ZdiType& other)
{
    if (this == &other)
        return *this;
    ZdiPersistentObject::operator=(other);
    name_ = other.name_;
    description_ = other.description_;
    return *this;
}

bool ZdiType::equal(const ZdiType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPersistentObject::equal(other))
        return false;
    return name_ == other.name_ && description_ == other.description_;
}
