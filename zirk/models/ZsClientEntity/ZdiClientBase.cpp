/*
 * Gives the root its default identity and comparison, in which two objects are equal as soon as
 * their virtual type_code() values match.
 */
#include "ZdiClientBase.h"

ZdiClientBase::~ZdiClientBase() = default;

std::int64_t ZdiClientBase::type_code() const
{
    return classCode;
}

std::string ZdiClientBase::type_str() const
{
    return "ClientBase";
}

ZdiClientBase* ZdiClientBase::clone() const
{
    return new ZdiClientBase(*this);
}

bool ZdiClientBase::equal(const ZdiClientBase& other) const
{
    return isCompatible(other);
}

bool ZdiClientBase::equalConcrete(const ZdiClientBase& other) const
{
    return equal(other);
}
