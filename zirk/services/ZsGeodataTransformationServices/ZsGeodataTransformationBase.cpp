/*
 * Every form of new ends in the global operator new, so the plain delete can release a block from
 * any of them. The deletes with extra arguments are what the language calls when a constructor
 * throws after the matching new.
 */
#include "ZsGeodataTransformationBase.h"

#include <new>

void* ZsGeodataTransformationBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZsGeodataTransformationBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZsGeodataTransformationBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void ZsGeodataTransformationBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZsGeodataTransformationBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZsGeodataTransformationBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}
