#include "ZdiQueryBase.h"

#include <new>

ZdiQueryBase::~ZdiQueryBase() = default;

std::int64_t ZdiQueryBase::type_code() const
{
    return classCode;
}

std::string ZdiQueryBase::type_str() const
{
    return "QueryBase";
}

ZdiQueryBase* ZdiQueryBase::clone() const
{
    return new ZdiQueryBase(*this);
}

bool ZdiQueryBase::equal(const ZdiQueryBase& other) const
{
    return isCompatible(other);
}

void ZdiQueryBase::accept(ZdvQueryVisitor* visitor)
{
    visitor->visit_ZdiQueryBase(this);
}

bool ZdiQueryBase::equalConcrete(const ZdiQueryBase& other) const
{
    return equal(other);
}

void* ZdiQueryBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdiQueryBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdiQueryBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void* ZdiQueryBase::operator new(std::size_t, void* place) noexcept
{
    return place;
}

void ZdiQueryBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZdiQueryBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdiQueryBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdiQueryBase::operator delete(void*, void*) noexcept { }
