#include "ZdaArchiveBase.h"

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

// ZdaArchiveBase

ZdaArchiveBase::ZdaArchiveBase(bool changed, bool deleted) : changed_(changed), deleted_(deleted)
{
}

ZdaArchiveBase::~ZdaArchiveBase() = default;

bool ZdaArchiveBase::equal(const ZdaArchiveBase& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return changed_ == other.changed_ && deleted_ == other.deleted_;
}

void* ZdaArchiveBase::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* ZdaArchiveBase::operator new(std::size_t size, int, const char*, int)
{
    return ::operator new(size);
}

void* ZdaArchiveBase::operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void ZdaArchiveBase::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

void ZdaArchiveBase::operator delete(void* block, int, const char*, int) noexcept
{
    ::operator delete(block);
}

void ZdaArchiveBase::operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}

// ZdaArchivePersistent

ZdaArchivePersistent::ZdaArchivePersistent() : ZdaArchivePersistent(false, false) {}

ZdaArchivePersistent::ZdaArchivePersistent(bool changed, bool deleted)
    : ZdaArchiveBase(changed, deleted), persistentID_(nextTemporaryID())
{
}

ZdaArchivePersistent::ZdaArchivePersistent(const ZdaArchivePersistent& other) = default;

ZdaArchivePersistent::~ZdaArchivePersistent() = default;

ZdaArchivePersistent& ZdaArchivePersistent::operator=(const ZdaArchivePersistent& other)
{
    if (this != &other)
        ZdaArchiveBase::operator=(other);
    return *this;
}

bool ZdaArchivePersistent::equal(const ZdaArchivePersistent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdaArchiveBase::equal(other);
}

void ZdaArchivePersistent::IDUndefined()
{
    persistentID_ = 0;
}
