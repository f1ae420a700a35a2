/*
 * Gives the model classes their root comparison, which looks at the class code alone, their
 * allocation on the global heap, and the comparison of real numbers.
 */
#include "ZdiBase.h"

#include <cmath>
#include <new>

ZdiBase::~ZdiBase() = default;

bool ZdiBase::equal(const ZdiBase& other) const
{
    return isCompatible(other);
}

void* ZdiBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdiBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdiBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void* ZdiBase::operator new(std::size_t, void* place) noexcept
{
    return place;
}

void ZdiBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZdiBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdiBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}

// Placement new took nothing from the heap, so there is nothing to free when a constructor throws.
void ZdiBase::operator delete(void*, void*) noexcept {}

bool zdiRealEqual(double a, double b)
{
    // Infinities equal only themselves; the tolerance test would pass +inf against -inf.
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    const double d = std::fabs(a - b);
    // Both bounds must hold. For 1.0 and 1.0 - 2^-53, d is about 1.1102230246e-16, just above 1.0
    // * 1.110223e-16, so the two differ.
    return d <= std::fabs(a * zdiRealTolerance) && d <= std::fabs(b * zdiRealTolerance);
}
