/*
 * Manages two pointer lists, composites and meta objects, whose ownership is carried out here by
 * take and drop. The add, set, remove and clear methods pass through shared templates that pair
 * every list change with the matching take or drop; the raw push, single erase and lower-case
 * clear methods skip that pairing. Assignment works in two passes: it clones both lists while
 * recording which copy belongs to which source object, then uses that record to redirect
 * relations. Iteration uses one index stored in the set, so two walks over the same set disturb
 * each other.
 */
#include "ZdiGeodataSet.h"

#include <unordered_map>

#include "ZdiFeature.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace {

// The set owns what it holds; geometry it holds by one reference (see the header).
void take(ZdiGeoObject* object)
{
    // Only geometry has a count to raise. For other objects, being in the list is itself the
    // ownership, so nothing is recorded.
    if (auto* geometry = dynamic_cast<ZdiSpatialPropertyObject*>(object))
        geometry->addRef();
}

// Lets go of one slot's object. Geometry survives while other holders still have references;
// anything else is deleted at once, so no slot may still be used to reach it. Null is accepted
// because raw access can leave null slots.
void drop(ZdiGeoObject* object)
{
    if (object == nullptr)
        return;
    if (auto* geometry = dynamic_cast<ZdiSpatialPropertyObject*>(object))
        geometry->release();
    else
        delete object;
}

// The owned-list operations over the set's two lists.
template <class T>
int addOwned(ZsList<T, ZsShared>& list, T* item)
{
    if (item == nullptr)
        return -1;
    // The push comes first, so that if it throws, no reference has been taken. Duplicates are not
    // detected: geometry added twice gets two references and later two drops, but any other object
    // must occupy one slot only, since every slot deletes what it holds.
    list.push(item);
    take(item);
    return 0;
}

// Returns 0 when the item was stored and -1 when it was null or already in that slot. An index
// past the end throws, unless it is zsAppend.
template <class T>
int setOwned(ZsList<T, ZsShared>& list, std::uint32_t index, T* item)
{
    if (item == nullptr)
        return -1;
    if (index == zsAppend)
        return addOwned(list, item);
    auto& items = list.items();
    if (index >= items.size())
        zsThrowSubscript();
    T* old = items[index];
    // Without this test, a non-geometry object set again into its own slot would be deleted by the
    // drop below while the slot still pointed at it.
    if (old == item)
        return -1;
    // The new item is taken before the old one is dropped, because the old object may hold the
    // last other reference to it. The slot is also overwritten first, so the list never shows a
    // deleted object.
    take(item);
    items[index] = item;
    drop(old);
    return 0;
}

template <class T>
void removeOwned(ZsList<T, ZsShared>& list, std::uint32_t index)
{
    auto& items = list.items();
    if (index >= items.size())
        zsThrowSubscript();
    T* old = items[index];
    // The slot goes before the object does, so code run by the destructor finds no stale pointer
    // in the list.
    items.erase(items.begin() + index);
    drop(old);
}

template <class T>
void clearOwned(ZsList<T, ZsShared>& list)
{
    // Swapping the pointers out leaves the list empty before the first drop, so destructors that
    // look at the set see no half-cleared list. The drops then run from last to first.
    std::vector<T*> old;
    old.swap(list.items());
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        drop(*it);
}

using Copies = std::unordered_map<const ZdiGeoObject*, ZdiGeoObject*>;

// Clears the target and fills it with clones of the source's objects, noting each copy.
template <class T>
void cloneOwned(ZsList<T, ZsShared>& target, const ZsList<T, ZsShared>& source, Copies& copies)
{
    clearOwned(target);
    for (const T* item : source.items()) {
        if (item == nullptr)
            continue;
        T* copy = static_cast<T*>(item->clone());
        addOwned(target, copy);
        // emplace keeps the first entry for a key. If a source object fills two slots, two clones
        // are made and relations are redirected to the first.
        copies.emplace(item, copy);
    }
}

// Points a relation at the copy of its target when the target was copied with the set.
template <class T>
void redirect(T*& target, const Copies& copies)
{
    if (target == nullptr)
        return;
    const auto found = copies.find(target);
    if (found == copies.end())
        return;
    // The map stores base pointers, so the copy's type is checked here; a copy that is not a T
    // leaves the relation unchanged.
    if (auto* copy = dynamic_cast<T*>(found->second))
        target = copy;
}

// The tests are independent rather than exclusive: an object that is both a spatial object and an
// edge has its meta objects and its nodes redirected.
void redirectRelations(ZdiGeoObject* object, const Copies& copies)
{
    if (auto* spatial = dynamic_cast<ZdiSpatialObject*>(object)) {
        for (ZdiSpatialObject*& meta : spatial->meta_objects())
            redirect(meta, copies);
    }
    if (auto* feature = dynamic_cast<ZdiFeature*>(object)) {
        for (ZdiFeature*& part : feature->compositions())
            redirect(part, copies);
        for (ZdiFeature*& member : feature->aggregations())
            redirect(member, copies);
    }
    if (auto* edge = dynamic_cast<ZdiEdge*>(object)) {
        // The nodes are reached through a getter and a setter, so local pointers are redirected
        // and written back.
        ZdiNode* start = edge->getStartNode();
        ZdiNode* end = edge->getEndNode();
        redirect(start, copies);
        redirect(end, copies);
        edge->setStartNode(start);
        edge->setEndNode(end);
    }
}

} // namespace

ZdiGeodataSet::ZdiGeodataSet() = default;

ZdiGeodataSet::ZdiGeodataSet(ZdiTypeRegistry* registry, ZdiSpatialReferenceSystem* srs)
    : registry_(registry), srs_(srs)
{
}

// Delegating to the default constructor gives the copy a fresh identity, which the assignment
// leaves alone. A copy therefore does not compare equal to its source. It also means the
// destructor cleans up if the assignment throws.
ZdiGeodataSet::ZdiGeodataSet(const ZdiGeodataSet& other) : ZdiGeodataSet()
{
    *this = other;
}

ZdiGeodataSet::~ZdiGeodataSet()
{
    srs_.set(nullptr);
    clearOwned(composites_);
    clearOwned(metaObjects_);
}

ZdiGeodataSet& ZdiGeodataSet::operator=(const ZdiGeodataSet& other)
{
    if (this == &other)
        return *this;
    ZdiGeoObject::operator=(other);
    setTypeRegistry(other.getTypeRegistry());
    setSpatialReferenceSystem(other.getSpatialReferenceSystem());
    Copies copies;
    cloneOwned(composites_, other.composites_, copies);
    cloneOwned(metaObjects_, other.metaObjects_, copies);
    // Redirecting has to wait until both lists are cloned. If composite A refers to meta object M,
    // the copy of M does not exist yet while A is being cloned; the finished map then leads from M
    // to its copy.
    for (ZdiGeoObject* composite : composites_.items())
        redirectRelations(composite, copies);
    for (ZdiSpatialObject* metaObject : metaObjects_.items())
        redirectRelations(metaObject, copies);
    return *this;
}

bool ZdiGeodataSet::equal(const ZdiGeodataSet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiGeoObject::equal(other))
        return false;
    if (!zsEqualPtr(getTypeRegistry(), other.getTypeRegistry(),
                    [](const ZdiTypeRegistry& a, const ZdiTypeRegistry& b) { return a.equal(b); }))
        return false;
    if (!zsEqualPtr(getSpatialReferenceSystem(), other.getSpatialReferenceSystem(),
                    [](const ZdiSpatialReferenceSystem& a, const ZdiSpatialReferenceSystem& b) {
                        return a.equal(b);
                    }))
        return false;
    // Composites are compared through ZdiGeoObject's overload, which covers identity and
    // attributes. Differences that exist only in a derived class, such as the type of a spatial
    // object, do not count here.
    if (!composites_.matches(other.composites_,
                             [](const ZdiGeoObject& a, const ZdiGeoObject& b) { return a.equal(b); }))
        return false;
    return metaObjects_.matches(
        other.metaObjects_,
        [](const ZdiSpatialObject& a, const ZdiSpatialObject& b) { return a.equal(b); });
}

ZdiSpatialReferenceSystem* ZdiGeodataSet::getSpatialReferenceSystem() const
{
    return srs_.get();
}

void ZdiGeodataSet::setSpatialReferenceSystem(ZdiSpatialReferenceSystem* srs)
{
    srs_.set(srs);
}

// Composites

int ZdiGeodataSet::addComposite(ZdiGeoObject* composite)
{
    return addOwned(composites_, composite);
}

int ZdiGeodataSet::setComposite(std::uint32_t index, ZdiGeoObject* composite)
{
    return setOwned(composites_, index, composite);
}

ZdiGeoObject* ZdiGeodataSet::getComposite(std::uint32_t index) const
{
    return composites_.get(index);
}

int ZdiGeodataSet::numComposites() const
{
    return composites_.size();
}

void ZdiGeodataSet::removeComposite(std::uint32_t index)
{
    removeOwned(composites_, index);
}

void ZdiGeodataSet::clearComposites()
{
    clearOwned(composites_);
}

void ZdiGeodataSet::composite_push(ZdiGeoObject* composite)
{
    composites_.push(composite);
}

ZdiGeodataSet::Composites::iterator ZdiGeodataSet::composite_erase(Composites::iterator position)
{
    return composites_.erase(position);
}

ZdiGeodataSet::Composites::iterator ZdiGeodataSet::composites_erase(Composites::iterator first,
                                                                    Composites::iterator last)
{
    // Each slot is nulled before its object is dropped, and the list keeps its length until the
    // loop ends, so the iterators stay valid and no slot points at a deleted object.
    for (auto it = first; it != last; ++it) {
        ZdiGeoObject* old = *it;
        *it = nullptr;
        drop(old);
    }
    return composites_.items().erase(first, last);
}

ZdiGeodataSet::Composites::Items& ZdiGeodataSet::composites()
{
    return composites_.items();
}

const ZdiGeodataSet::Composites::Items& ZdiGeodataSet::composites() const
{
    return composites_.items();
}

void ZdiGeodataSet::composites_clear()
{
    composites_.items().clear();
}

// Meta objects

int ZdiGeodataSet::addMetaObject(ZdiSpatialObject* metaObject)
{
    return addOwned(metaObjects_, metaObject);
}

int ZdiGeodataSet::setMetaObject(std::uint32_t index, ZdiSpatialObject* metaObject)
{
    return setOwned(metaObjects_, index, metaObject);
}

ZdiSpatialObject* ZdiGeodataSet::getMetaObject(std::uint32_t index) const
{
    return metaObjects_.get(index);
}

int ZdiGeodataSet::numMetaObjects() const
{
    return metaObjects_.size();
}

void ZdiGeodataSet::removeMetaObject(std::uint32_t index)
{
    removeOwned(metaObjects_, index);
}

void ZdiGeodataSet::clearMetaObjects()
{
    clearOwned(metaObjects_);
}

// Takes no reference. Pushed geometry must bring one along for the set, because a later remove or
// clear will release it.
void ZdiGeodataSet::meta_object_push(ZdiSpatialObject* metaObject)
{
    metaObjects_.push(metaObject);
}

ZdiGeodataSet::MetaObjects::iterator
ZdiGeodataSet::meta_object_erase(MetaObjects::iterator position)
{
    return metaObjects_.erase(position);
}

ZdiGeodataSet::MetaObjects::Items& ZdiGeodataSet::meta_objects()
{
    return metaObjects_.items();
}

const ZdiGeodataSet::MetaObjects::Items& ZdiGeodataSet::meta_objects() const
{
    return metaObjects_.items();
}

// Forgets the pointers without releasing or deleting anything, so the caller must have taken the
// objects over.
void ZdiGeodataSet::meta_objects_clear()
{
    metaObjects_.items().clear();
}

// Iteration

const ZdiGeoObject* ZdiGeodataSet::firstComposite()
{
    cursor_ = 0;
    return getComposite(0);
}

bool ZdiGeodataSet::hasMoreComposites() const
{
    // With three composites this is true at cursor 0 and 1 and false at 2; with none it is false
    // at once. The cursor is a plain index that removals do not adjust.
    return cursor_ + 1 < numComposites();
}

const ZdiGeoObject* ZdiGeodataSet::nextComposite()
{
    if (!hasMoreComposites())
        return nullptr;
    ++cursor_;
    return getComposite(static_cast<std::uint32_t>(cursor_));
}
