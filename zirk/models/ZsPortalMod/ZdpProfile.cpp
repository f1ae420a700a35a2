#include "ZdpProfile.h"

// ZdpProfile

ZdpProfile::ZdpProfile() = default;

ZdpProfile::ZdpProfile(bool changed, bool deleted, std::string name,
                       ZdpTaskAreaOfInterest* areaOfInterest, ZdpOutlineMap* outlineMap)
    : ZdpPortalPersistent(changed, deleted), name_(std::move(name)), outlineMap_(outlineMap),
      areaOfInterest_(areaOfInterest)
{
}

ZdpProfile::~ZdpProfile() = default;

ZdpProfile& ZdpProfile::operator=(const ZdpProfile& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    setName(other.name_);
    const ZdpTaskAreaOfInterest* area = other.getAreaOfInterest();
    setAreaOfInterest(area != nullptr ? area->clone() : nullptr);
    setOutlineMap(other.outlineMap_);
    return *this;
}

bool ZdpProfile::equal(const ZdpProfile& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpPortalPersistent::equal(other))
        return false;
    if (name_ != other.name_)
        return false;
    if (!zsEqualPtr(getAreaOfInterest(), other.getAreaOfInterest(),
                    [](const ZdpTaskAreaOfInterest& a, const ZdpTaskAreaOfInterest& b) {
                        return a.equal(b);
                    }))
        return false;
    return zsEqualPtr(getOutlineMap(), other.getOutlineMap(),
                      [](const ZdpOutlineMap& a, const ZdpOutlineMap& b) { return a.equal(b); });
}

void ZdpProfile::setAreaOfInterest(ZdpTaskAreaOfInterest* area)
{
    if (area == areaOfInterest_.get())
        return;
    areaOfInterest_.set(area);
    setChanged(true);
}

// ZdpCommonProfile

ZdpCommonProfile::ZdpCommonProfile() = default;

ZdpCommonProfile::ZdpCommonProfile(bool changed, bool deleted, std::string name,
                                   ZdpTaskAreaOfInterest* areaOfInterest,
                                   ZdpOutlineMap* outlineMap)
    : ZdpProfile(changed, deleted, std::move(name), areaOfInterest, outlineMap)
{
}

ZdpCommonProfile::ZdpCommonProfile(const ZdpCommonProfile& other) : ZdpCommonProfile()
{
    *this = other;
}

ZdpCommonProfile::~ZdpCommonProfile() = default;

ZdpCommonProfile& ZdpCommonProfile::operator=(const ZdpCommonProfile& other)
{
    if (this != &other)
        ZdpProfile::operator=(other);
    return *this;
}

bool ZdpCommonProfile::equal(const ZdpCommonProfile& other) const
{
    return ZdpProfile::equal(other);
}

// ZdpUserProfile

ZdpUserProfile::ZdpUserProfile() = default;

ZdpUserProfile::ZdpUserProfile(bool changed, bool deleted, std::string name,
                               ZdpTaskAreaOfInterest* areaOfInterest, ZdpOutlineMap* outlineMap,
                               ZdpSingleUser* singleUser)
    : ZdpProfile(changed, deleted, std::move(name), areaOfInterest, outlineMap),
      singleUser_(singleUser)
{
}

ZdpUserProfile::ZdpUserProfile(const ZdpUserProfile& other) : ZdpUserProfile()
{
    *this = other;
}

ZdpUserProfile::~ZdpUserProfile() = default;

ZdpUserProfile& ZdpUserProfile::operator=(const ZdpUserProfile& other)
{
    if (this == &other)
        return *this;
    ZdpProfile::operator=(other);
    setSingleUser(other.singleUser_);
    return *this;
}

bool ZdpUserProfile::equal(const ZdpUserProfile& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpProfile::equal(other))
        return false;
    return zsEqualPtr(getSingleUser(), other.getSingleUser(),
                      [](const ZdpSingleUser& a, const ZdpSingleUser& b) { return a.equal(b); });
}
