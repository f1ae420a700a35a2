#include "ZdaPortal.h"

ZdaPortal::ZdaPortal() = default;

ZdaPortal::ZdaPortal(bool changed, bool deleted, std::string name, std::string description,
                     bool accessible)
    : ZdaArchivePersistent(changed, deleted), name_(std::move(name)),
      description_(std::move(description)), accessible_(accessible)
{
}

ZdaPortal::ZdaPortal(const ZdaPortal& other) : ZdaPortal()
{
    *this = other;
}

ZdaPortal::~ZdaPortal() = default;

ZdaPortal& ZdaPortal::operator=(const ZdaPortal& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setName(other.name_);
    setDescription(other.description_);
    setAccessible(other.accessible_);
    clearPermissions();
    zsAddClones(other.permissions_.items(), [this](ZdaAccessCode* code) { addPermission(code); });
    return *this;
}

bool ZdaPortal::equal(const ZdaPortal& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return name_ == other.name_ && description_ == other.description_ &&
           accessible_ == other.accessible_;
}

int ZdaPortal::addPermission(ZdaAccessCode* permission)
{
    permissions_.add(permission);
    setChanged(true);
    return 0;
}

void ZdaPortal::clearPermissions()
{
    markChangedIf(permissions_.markAllDeleted());
}

void ZdaPortal::removePermission(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(permissions_.markDeleted(index, includeDeleted));
}

ZdaAccessCode* ZdaPortal::getPermission(std::uint32_t index, bool includeDeleted) const
{
    return permissions_.get(index, includeDeleted);
}

int ZdaPortal::numPermissions(bool includeDeleted) const
{
    return permissions_.count(includeDeleted);
}
