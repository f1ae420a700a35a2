/*
 * Implements outline maps, which share a geodata set between copies, and the set that lists them.
 * Copying a map copies the pointer to a counted SharedSet, not the geodata, and letGo is the one
 * place where a map gives up its hold. The map set marks entries as deleted instead of dropping
 * them, and its assignment goes through its own clear and add.
 */
#include "ZdpOutlineMap.h"

#include <atomic>

#include "ZdiGeodataSet.h"
#include "ZdiTypeRegistry.h"

// One geodata set and the number of maps that hold it.
struct ZdpOutlineMap::SharedSet {
    ZdiGeodataSet* set;
    // Starts at 1 for the map that creates it; each further map adds one in assignment.
    std::atomic<int> holders{1};
};

// ZdpOutlineMap

ZdpOutlineMap::ZdpOutlineMap() = default;

ZdpOutlineMap::ZdpOutlineMap(bool changed, bool deleted, std::string name,
                             ZdiGeodataSet* geodataSet)
    : ZdpPortalPersistent(changed, deleted), name_(std::move(name))
{
    // Without a geodata set no SharedSet is made, so a null shared_ means "none".
    if (geodataSet != nullptr)
        shared_ = new SharedSet{geodataSet};
}

ZdpOutlineMap::ZdpOutlineMap(const ZdpOutlineMap& other) : ZdpOutlineMap()
{
    *this = other;
}

ZdpOutlineMap::~ZdpOutlineMap()
{
    letGo(true);
}

ZdpOutlineMap& ZdpOutlineMap::operator=(const ZdpOutlineMap& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    setName(other.name_);
    // The source map keeps its own hold during the switch, so its SharedSet cannot vanish before
    // the count is raised. That is also why the relaxed increment is enough.
    if (other.shared_ != shared_) {
        letGo(false);
        shared_ = other.shared_;
        if (shared_ != nullptr)
            shared_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    // Comes after the base assignment, so the map ends up marked as changed whatever flag the
    // source had.
    setChanged(true);
    return *this;
}

bool ZdpOutlineMap::equal(const ZdpOutlineMap& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpPortalPersistent::equal(other))
        return false;
    if (name_ != other.name_)
        return false;
    return zsEqualPtr(getGeodataset(), other.getGeodataset(),
                      [](const ZdiGeodataSet& a, const ZdiGeodataSet& b) { return a.equal(b); });
}

ZdiGeodataSet* ZdpOutlineMap::getGeodataset() const
{
    return shared_ != nullptr ? shared_->set : nullptr;
}

void ZdpOutlineMap::setGeodataset(ZdiGeodataSet* geodataSet)
{
    setChanged(true);
    // Going on with the same set would give it a second SharedSet, and maps sharing it would then
    // count their holds separately.
    if (geodataSet == getGeodataset())
        return;
    letGo(false);
    if (geodataSet != nullptr)
        shared_ = new SharedSet{geodataSet};
}

void ZdpOutlineMap::release()
{
    // drop reports the last reference; the object is gone afterwards, so nothing may touch a
    // member after this.
    if (refs_.drop())
        delete this;
}

void ZdpOutlineMap::letGo(bool freeIfLast)
{
    SharedSet* shared = shared_;
    shared_ = nullptr;
    // fetch_sub returns the count before the decrement: with two holders it yields 2 and the
    // SharedSet stays, with one it yields 1 and this map cleans up. The acquire-release order
    // makes the other holders' earlier work visible before anything is deleted.
    if (shared == nullptr || shared->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (freeIfLast) {
        // The set does not own its registry: the map frees both (the set first, so that
        // nothing in it outlives the types it refers to only by a moment).
        ZdiTypeRegistry* registry = shared->set->getTypeRegistry();
        delete shared->set;
        delete registry;
    }
    delete shared;
}

// ZdpOutlineMapSet

ZdpOutlineMapSet::ZdpOutlineMapSet() = default;

ZdpOutlineMapSet::ZdpOutlineMapSet(bool changed, bool deleted)
    : ZdpPortalPersistent(changed, deleted)
{
}

ZdpOutlineMapSet::ZdpOutlineMapSet(const ZdpOutlineMapSet& other) : ZdpOutlineMapSet()
{
    *this = other;
}

ZdpOutlineMapSet::~ZdpOutlineMapSet() = default;

ZdpOutlineMapSet& ZdpOutlineMapSet::operator=(const ZdpOutlineMapSet& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    // Old maps are marked before the clones arrive, so that the marking does not reach the new
    // ones.
    clearOutlineMaps();
    zsAddClones(other.outlineMaps_.items(), [this](ZdpOutlineMap* map) { addOutlineMap(map); });
    return *this;
}

bool ZdpOutlineMapSet::equal(const ZdpOutlineMapSet& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdpPortalPersistent::equal(other);
}

int ZdpOutlineMapSet::addOutlineMap(ZdpOutlineMap* map)
{
    outlineMaps_.add(map);
    setChanged(true);
    return 0;
}

void ZdpOutlineMapSet::clearOutlineMaps()
{
    markChangedIf(outlineMaps_.markAllDeleted());
}

void ZdpOutlineMapSet::removeOutlineMap(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(outlineMaps_.markDeleted(index, includeDeleted));
}

// A loop should pass the same includeDeleted here as to numOutlineMaps, since the two views can
// differ in length.
ZdpOutlineMap* ZdpOutlineMapSet::getOutlineMap(std::uint32_t index, bool includeDeleted) const
{
    return outlineMaps_.get(index, includeDeleted);
}

int ZdpOutlineMapSet::numOutlineMaps(bool includeDeleted) const
{
    return outlineMaps_.count(includeDeleted);
}
