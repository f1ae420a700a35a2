#include "ZdaAreaOfInterest.h"

#include "ZdiQuery.h"

// ZdaAreaOfInterest

ZdaAreaOfInterest::ZdaAreaOfInterest() = default;

ZdaAreaOfInterest::ZdaAreaOfInterest(bool changed, bool deleted, std::string name)
    : ZdaArchivePersistent(changed, deleted), name_(std::move(name))
{
}

ZdaAreaOfInterest::ZdaAreaOfInterest(const ZdaAreaOfInterest& other) = default;

ZdaAreaOfInterest::~ZdaAreaOfInterest() = default;

ZdaAreaOfInterest& ZdaAreaOfInterest::operator=(const ZdaAreaOfInterest& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setName(other.name_);
    return *this;
}

bool ZdaAreaOfInterest::equal(const ZdaAreaOfInterest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return name_ == other.name_;
}

// ZdaComposedAreaOfInterest

ZdaComposedAreaOfInterest::ZdaComposedAreaOfInterest() = default;

ZdaComposedAreaOfInterest::ZdaComposedAreaOfInterest(bool changed, bool deleted, std::string name)
    : ZdaAreaOfInterest(changed, deleted, std::move(name))
{
}

ZdaComposedAreaOfInterest::ZdaComposedAreaOfInterest(const ZdaComposedAreaOfInterest& other)
    : ZdaComposedAreaOfInterest()
{
    *this = other;
}

ZdaComposedAreaOfInterest::~ZdaComposedAreaOfInterest() = default;

ZdaComposedAreaOfInterest&
ZdaComposedAreaOfInterest::operator=(const ZdaComposedAreaOfInterest& other)
{
    if (this == &other)
        return *this;
    ZdaAreaOfInterest::operator=(other);
    clearAreaOfInterests();
    zsAddClones(other.areas_.items(),
                [this](ZdaSingleAreaOfInterest* area) { addAreaOfInterest(area); });
    return *this;
}

bool ZdaComposedAreaOfInterest::equal(const ZdaComposedAreaOfInterest& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdaAreaOfInterest::equal(other);
}

int ZdaComposedAreaOfInterest::addAreaOfInterest(ZdaSingleAreaOfInterest* area)
{
    areas_.add(area);
    setChanged(true);
    return 0;
}

void ZdaComposedAreaOfInterest::clearAreaOfInterests()
{
    markChangedIf(areas_.markAllDeleted());
}

void ZdaComposedAreaOfInterest::removeAreaOfInterest(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(areas_.markDeleted(index, includeDeleted));
}

ZdaSingleAreaOfInterest* ZdaComposedAreaOfInterest::getAreaOfInterest(std::uint32_t index,
                                                                      bool includeDeleted) const
{
    return areas_.get(index, includeDeleted);
}

int ZdaComposedAreaOfInterest::numAreaOfInterests(bool includeDeleted) const
{
    return areas_.count(includeDeleted);
}

void ZdaComposedAreaOfInterest::area_of_interest_push(ZdaSingleAreaOfInterest* area)
{
    areas_.push(area);
}

ZdaComposedAreaOfInterest::Areas::iterator
ZdaComposedAreaOfInterest::area_of_interest_erase(Areas::iterator position)
{
    return areas_.erase(position);
}

ZdaComposedAreaOfInterest::Areas::Items& ZdaComposedAreaOfInterest::area_of_interests()
{
    return areas_.items();
}

const ZdaComposedAreaOfInterest::Areas::Items& ZdaComposedAreaOfInterest::area_of_interests() const
{
    return areas_.items();
}

void ZdaComposedAreaOfInterest::area_of_interests_clear()
{
    areas_.items().clear();
}

// ZdaSingleAreaOfInterest

ZdaSingleAreaOfInterest::ZdaSingleAreaOfInterest() = default;

ZdaSingleAreaOfInterest::ZdaSingleAreaOfInterest(bool changed, bool deleted, std::string name,
                                                 ZdiQuery* query)
    : ZdaAreaOfInterest(changed, deleted, std::move(name)), query_(query)
{
}

ZdaSingleAreaOfInterest::ZdaSingleAreaOfInterest(const ZdaSingleAreaOfInterest& other)
    : ZdaSingleAreaOfInterest()
{
    *this = other;
}

ZdaSingleAreaOfInterest::~ZdaSingleAreaOfInterest() = default;

ZdaSingleAreaOfInterest& ZdaSingleAreaOfInterest::operator=(const ZdaSingleAreaOfInterest& other)
{
    if (this == &other)
        return *this;
    ZdaAreaOfInterest::operator=(other);
    setQuery(other.getQuery() != nullptr ? other.getQuery()->clone() : nullptr);
    return *this;
}

bool ZdaSingleAreaOfInterest::equal(const ZdaSingleAreaOfInterest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaAreaOfInterest::equal(other))
        return false;
    return zsEqualPtr(getQuery(), other.getQuery(),
                      [](const ZdiQuery& a, const ZdiQuery& b) { return a.equal(b); });
}

void ZdaSingleAreaOfInterest::setQuery(ZdiQuery* query)
{
    if (query == query_.get())
        return;
    query_.set(query);
    setChanged(true);
}
