#include "CZsClientBase.h"

#include <new>

void* CZsClientBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* CZsClientBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* CZsClientBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void CZsClientBase::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

void CZsClientBase::operator delete(void* p, int, const char*, int) noexcept
{
    ::operator delete(p);
}

void CZsClientBase::operator delete(void* p, const char*, int) noexcept
{
    ::operator delete(p);
}
