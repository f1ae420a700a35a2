/*
 * Provides the root's clone and class-only comparison and sends class allocation to the global
 * heap. All three new forms end in the same global operator new, so a plain delete can release
 * their blocks.
 */
#include "ZdiNameBase.h"

#include <new>

ZdiNameBase::~ZdiNameBase() = default;

ZdiNameBase* ZdiNameBase::clone() const
{
    return new ZdiNameBase(*this);
}

bool ZdiNameBase::equal(const ZdiNameBase& other) const
{
    return isCompatible(other);
}

void* ZdiNameBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdiNameBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdiNameBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void ZdiNameBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

// Runs only when a constructor throws after the matching new.
void ZdiNameBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdiNameBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}
