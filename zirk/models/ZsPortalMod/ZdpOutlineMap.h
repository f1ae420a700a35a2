#pragma once
// Outline maps: named geodata sets that the portal attaches to tasks and profiles, and
// the outline-map set, which counts its maps.
//
// An outline map frees its geodata set, and the set's type registry, when the last map
// holding the set goes. Copies of a map share its set (the set is not copied): the
// copy compares equal to its source, and the set is freed once, by whichever of them
// goes last.
#include <cstdint>
#include <string>

#include "ZdpPortalBase.h"

class ZdiGeodataSet;

class ZSPORTALMOD_EXPORT ZdpOutlineMap : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdpOutlineMap, 0x38f374cd030c, "OutlineMap")

public:
    ZdpOutlineMap();
    // Takes the geodata set over.
    ZdpOutlineMap(bool changed, bool deleted, std::string name, ZdiGeodataSet* geodataSet);
    ZdpOutlineMap(const ZdpOutlineMap& other);
    // Flags, name, and the source's geodata set, shared.
    ZdpOutlineMap& operator=(const ZdpOutlineMap& other);

    using ZdpPortalPersistent::equal;
    // Flags, name and the geodata sets by their own equal (two missing sets are equal).
    bool equal(const ZdpOutlineMap& other) const;

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

    ZdiGeodataSet* getGeodataset() const;
    // Marks the map changed and holds the given set from now on. The set held before is
    // not freed here: it stays alive, the caller's again unless copies of this map still
    // share it.
    void setGeodataset(ZdiGeodataSet* geodataSet);

    void addRef() { refs_.add(); }

    // Gives back one reference; the last one deletes the map. A release at count 0
    // leaves -1 and deletes nothing.
    void release();

    int getRef() const { return refs_.get(); }

protected:
    // Code outside ends a map through release (or through the root's destructor).
    ~ZdpOutlineMap() override;

private:
    struct SharedSet;

    // Stops holding the set; the last holder frees it (and its registry) when asked to.
    void letGo(bool freeIfLast);

    std::string name_;
    ZsRefCount refs_;
    SharedSet* shared_ = nullptr;
};

class ZSPORTALMOD_EXPORT ZdpOutlineMapSet : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdpOutlineMapSet, 0x39b64ce90009, "OutlineMapSet")

public:
    using OutlineMaps = ZsSoftList<ZdpOutlineMap, ZsCounted>;

    ZdpOutlineMapSet();
    ZdpOutlineMapSet(bool changed, bool deleted);
    ZdpOutlineMapSet(const ZdpOutlineMapSet& other);
    // Releases every map, marked ones included.
    ~ZdpOutlineMapSet() override;
    // The flags; the old maps marked deleted; then clones of the source's maps.
    ZdpOutlineMapSet& operator=(const ZdpOutlineMapSet& other);

    using ZdpPortalPersistent::equal;
    // The flags; the maps are not compared.
    bool equal(const ZdpOutlineMapSet& other) const;

    // Counted: add takes a reference; clear and remove only mark (nothing is released).
    int addOutlineMap(ZdpOutlineMap* map);
    void clearOutlineMaps();
    void removeOutlineMap(std::uint32_t index, bool includeDeleted);
    ZdpOutlineMap* getOutlineMap(std::uint32_t index, bool includeDeleted) const;
    int numOutlineMaps(bool includeDeleted) const;

private:
    OutlineMaps outlineMaps_;
};
