/*
 * Implements copying, comparison and list handling for server entries and for the set that owns
 * them. The copy constructors start from the default state and hand over to assignment, so the
 * copied members are listed in one place per class. The equal overloads here take the concrete
 * type, while a call through a root reference reaches only the root's class check. The set
 * compares its entries through the entry overload and forwards its list methods to one owned list.
 */
#include "ZdcNameObject.h"

// ZdcNameObject

ZdcNameObject::ZdcNameObject() = default;

ZdcNameObject::ZdcNameObject(std::string serverName, std::string IPaddress, int port,
                             std::string description)
    : serverName_(std::move(serverName)), IPaddress_(std::move(IPaddress)), port_(port),
      description_(std::move(description))
{
}

ZdcNameObject::ZdcNameObject(const ZdcNameObject& other) : ZdcNameObject()
{
    *this = other;
}

ZdcNameObject::~ZdcNameObject() = default;

ZdcNameObject& ZdcNameObject::operator=(const ZdcNameObject& other)
{
    if (this == &other)
        return *this;
    ZdiNameBase::operator=(other);
    serverName_ = other.serverName_;
    IPaddress_ = other.IPaddress_;
    port_ = other.port_;
    description_ = other.description_;
    return *this;
}

bool ZdcNameObject::equal(const ZdcNameObject& other) const
{
    // Class codes come first, so an object of a derived class with its own code is unequal even if
    // all four fields match.
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNameBase::equal(other))
        return false;
    return serverName_ == other.serverName_ && IPaddress_ == other.IPaddress_ &&
           port_ == other.port_ && description_ == other.description_;
}

// ZdcNameObjectSet

ZdcNameObjectSet::ZdcNameObjectSet() = default;

ZdcNameObjectSet::ZdcNameObjectSet(const ZdcNameObjectSet& other) : ZdcNameObjectSet()
{
    *this = other;
}

ZdcNameObjectSet::~ZdcNameObjectSet() = default;

ZdcNameObjectSet& ZdcNameObjectSet::operator=(const ZdcNameObjectSet& other)
{
    if (this == &other)
        return *this;
    ZdiNameBase::operator=(other);
    nameObjects_.assign(other.nameObjects_);
    return *this;
}

bool ZdcNameObjectSet::equal(const ZdcNameObjectSet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNameBase::equal(other))
        return false;
    return nameObjects_.matches(
        other.nameObjects_,
        [](const ZdcNameObject& a, const ZdcNameObject& b) { return a.equal(b); });
}

int ZdcNameObjectSet::addNameObject(ZdcNameObject* entry)
{
    return nameObjects_.add(entry);
}

// Index 0xFFFFFFFF appends. An index equal to the size, such as 2 in a list of two, throws
// std::out_of_range, and the entry then still belongs to the caller.
int ZdcNameObjectSet::setNameObject(std::uint32_t index, ZdcNameObject* entry)
{
    return nameObjects_.set(index, entry);
}

// Gives null past the end, where removeNameObject throws. The set keeps ownership of the returned
// entry.
ZdcNameObject* ZdcNameObjectSet::getNameObject(std::uint32_t index) const
{
    return nameObjects_.get(index);
}

int ZdcNameObjectSet::numNameObjects() const
{
    return nameObjects_.size();
}

void ZdcNameObjectSet::removeNameObject(std::uint32_t index)
{
    nameObjects_.remove(index);
}

void ZdcNameObjectSet::clearNameObjects()
{
    nameObjects_.clear();
}
