/*
 * Gives the whole model one compatibility test, identical type codes, and one source of memory,
 * the global heap, whichever form of new is used.
 */
#include "ZdiActionBase.h"

#include <new>

ZdiActionBase::~ZdiActionBase() = default;

bool ZdiActionBase::equal(const ZdiActionBase& other) const
{
    return isCompatible(other);
}

void* ZdiActionBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdiActionBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdiActionBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void ZdiActionBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

// The language picks this form when a constructor throws after the matching placement new; an
// ordinary delete uses the one-argument form.
void ZdiActionBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdiActionBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}
