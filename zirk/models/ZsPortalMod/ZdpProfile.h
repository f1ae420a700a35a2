#pragma once
// Profiles of a single task: common ones, or user profiles bound to one single user. A
// profile owns its area of interest and refers to its outline map and single user
// without holding them (an outline-map set or task keeps the map alive, a user set,
// group or task the user).
#include <string>

#include "ZdpOutlineMap.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"

class ZSPORTALMOD_EXPORT ZdpProfile : public ZdpPortalPersistent {
public:
    ZdpProfile();
    // Takes the area over; refers to the map.
    ZdpProfile(bool changed, bool deleted, std::string name, ZdpTaskAreaOfInterest* areaOfInterest,
               ZdpOutlineMap* outlineMap);
    ~ZdpProfile() override;
    ZdpProfile& operator=(const ZdpProfile& other);

    using ZdpPortalPersistent::equal;
    // Flags, name, the areas of interest and the outline maps by their own equal (two
    // missing ones are equal).
    virtual bool equal(const ZdpProfile& other) const;

    void accept(ZdvPortalVisitor* visitor) override { visitor->visit_ZdpProfile(this); }

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

    ZdpTaskAreaOfInterest* getAreaOfInterest() const { return areaOfInterest_.get(); }

    // Owned: another area frees the one before and marks changed; the same one does
    // nothing.
    void setAreaOfInterest(ZdpTaskAreaOfInterest* area);

    ZdpOutlineMap* getOutlineMap() const { return outlineMap_; }

    // Refers to the map (nothing counted or freed); always marks changed.
    void setOutlineMap(ZdpOutlineMap* map)
    {
        outlineMap_ = map;
        setChanged(true);
    }

protected:
    // No member-wise copy: the level owns its area, and no two objects may own it.
    ZdpProfile(const ZdpProfile& other) = delete;

private:
    std::string name_;
    ZdpOutlineMap* outlineMap_ = nullptr;
    ZsRef<ZdpTaskAreaOfInterest, ZsOwned> areaOfInterest_;
};

class ZSPORTALMOD_EXPORT ZdpCommonProfile : public ZdpProfile {
    ZS_MODEL_CLASS(ZdpCommonProfile, 0x38f373460032, "CommonProfile")

public:
    ZdpCommonProfile();
    ZdpCommonProfile(bool changed, bool deleted, std::string name,
                     ZdpTaskAreaOfInterest* areaOfInterest, ZdpOutlineMap* outlineMap);
    ZdpCommonProfile(const ZdpCommonProfile& other);
    ~ZdpCommonProfile() override;
    ZdpCommonProfile& operator=(const ZdpCommonProfile& other);

    using ZdpProfile::equal;
    bool equal(const ZdpCommonProfile& other) const;
};

class ZSPORTALMOD_EXPORT ZdpUserProfile : public ZdpProfile {
    ZS_MODEL_CLASS(ZdpUserProfile, 0x38f373520050, "UserProfile")

public:
    ZdpUserProfile();
    ZdpUserProfile(bool changed, bool deleted, std::string name,
                   ZdpTaskAreaOfInterest* areaOfInterest, ZdpOutlineMap* outlineMap,
                   ZdpSingleUser* singleUser);
    ZdpUserProfile(const ZdpUserProfile& other);
    ~ZdpUserProfile() override;
    ZdpUserProfile& operator=(const ZdpUserProfile& other);

    using ZdpProfile::equal;
    // The profile's level, then the single users by their own equal.
    bool equal(const ZdpUserProfile& other) const;

    ZdpSingleUser* getSingleUser() const { return singleUser_; }

    // Refers to the user (nothing counted or freed); marks changed.
    void setSingleUser(ZdpSingleUser* user)
    {
        singleUser_ = user;
        setChanged(true);
    }

private:
    ZdpSingleUser* singleUser_ = nullptr;
};
