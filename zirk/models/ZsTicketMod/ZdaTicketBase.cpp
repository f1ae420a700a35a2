#include "ZdaTicketBase.h"

#include <new>

ZdaTicketBase::~ZdaTicketBase() = default;

bool ZdaTicketBase::equal(const ZdaTicketBase& other) const
{
    return isCompatible(other);
}

void* ZdaTicketBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdaTicketBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdaTicketBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void ZdaTicketBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZdaTicketBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdaTicketBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}
