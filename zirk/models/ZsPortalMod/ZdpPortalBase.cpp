#include "ZdpPortalBase.h"

#include <atomic>
#include <new>

namespace {

// The temporary identifiers of this library: -1, -2, ... in order of construction.
std::atomic<std::int32_t> temporaryIDs{0};

std::int64_t nextTemporaryID()
{
    return static_cast<std::int64_t>(temporaryIDs.fetch_sub(1, std::memory_order_relaxed) - 1);
}

} // namespace

// ZdpPortalBase

ZdpPortalBase::ZdpPortalBase(bool changed, bool deleted) : changed_(changed), deleted_(deleted)
{
}

ZdpPortalBase::~ZdpPortalBase() = default;

bool ZdpPortalBase::equal(const ZdpPortalBase& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return changed_ == other.changed_ && deleted_ == other.deleted_;
}

void* ZdpPortalBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdpPortalBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdpPortalBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void ZdpPortalBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZdpPortalBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdpPortalBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}

// ZdpPortalPersistent

ZdpPortalPersistent::ZdpPortalPersistent() : ZdpPortalPersistent(false, false) {}

ZdpPortalPersistent::ZdpPortalPersistent(bool changed, bool deleted)
    : ZdpPortalBase(changed, deleted), persistentID_(nextTemporaryID())
{
}

ZdpPortalPersistent::ZdpPortalPersistent(const ZdpPortalPersistent& other) = default;

ZdpPortalPersistent::~ZdpPortalPersistent() = default;

ZdpPortalPersistent& ZdpPortalPersistent::operator=(const ZdpPortalPersistent& other)
{
    if (this != &other)
        ZdpPortalBase::operator=(other);
    return *this;
}

bool ZdpPortalPersistent::equal(const ZdpPortalPersistent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdpPortalBase::equal(other);
}

void ZdpPortalPersistent::IDUndefined()
{
    persistentID_ = 0;
}
