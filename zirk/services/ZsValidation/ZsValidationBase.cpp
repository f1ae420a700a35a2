/*
 * Keeps the destructors out of line and sends the class-level new and delete forms to the global
 * operators; the delete forms with extra arguments run when a constructor throws after the
 * matching new.
 */
#include "ZsValidationBase.h"

#include <new>

ZsValidationBase::~ZsValidationBase() = default;
ZsValidation::~ZsValidation() = default;

void* ZsValidationBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZsValidationBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void* ZsValidationBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void ZsValidationBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZsValidationBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZsValidationBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}
