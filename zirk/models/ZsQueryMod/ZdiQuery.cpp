#include "ZdiQuery.h"

#include <algorithm>

#include "ZdiGeoObject.h"
#include "ZdiPredicate.h"

// ZdiUserReferenceSystem

ZdiUserReferenceSystem::ZdiUserReferenceSystem() = default;

ZdiUserReferenceSystem::ZdiUserReferenceSystem(int coordsys) : coordsys_(coordsys) { }

ZdiUserReferenceSystem::ZdiUserReferenceSystem(const ZdiUserReferenceSystem& other)
    : ZdiUserReferenceSystem()
{
    *this = other;
}

ZdiUserReferenceSystem::~ZdiUserReferenceSystem() = default;

ZdiUserReferenceSystem& ZdiUserReferenceSystem::operator=(const ZdiUserReferenceSystem& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    coordsys_ = other.coordsys_;
    return *this;
}

bool ZdiUserReferenceSystem::equal(const ZdiUserReferenceSystem& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiQueryBase::equal(other))
        return false;
    return coordsys_ == other.coordsys_;
}

// ZdiQuery

ZdiQuery::ZdiQuery() = default;

ZdiQuery::ZdiQuery(ZdiPredicate* where, ZdiUserReferenceSystem* userReferenceSystem)
    : where_(where), userReferenceSystem_(userReferenceSystem)
{
}

ZdiQuery::ZdiQuery(const ZdiQuery& other) : ZdiQuery()
{
    *this = other;
}

ZdiQuery::~ZdiQuery()
{
    spatials_.clear();
    where_.set(nullptr);
    userReferenceSystem_.set(nullptr);
    metaObjects_.clear();
}

ZdiQuery& ZdiQuery::operator=(const ZdiQuery& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    extents_ = other.extents_;
    // Clones, not the source's spatials: each query keeps geometry of its own.
    clearSpatials();
    for (ZdiSpatialPropertyObject* spatial : other.spatials_.items()) {
        if (spatial == nullptr)
            continue;
        auto* copy = static_cast<ZdiSpatialPropertyObject*>(spatial->clone());
        try {
            addSpatial(copy);
        } catch (...) {
            delete copy;
            throw;
        }
    }
    clearMetaObjects();
    for (ZdiSpatialObject* metaObject : other.metaObjects_.items()) {
        if (metaObject == nullptr)
            continue;
        auto* copy = static_cast<ZdiSpatialObject*>(metaObject->clone());
        try {
            addMetaObject(copy);
        } catch (...) {
            delete copy;
            throw;
        }
    }
    where_.assign(other.where_);
    userReferenceSystem_.assign(other.userReferenceSystem_);
    return *this;
}

bool ZdiQuery::equal(const ZdiQuery& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiQueryBase::equal(other))
        return false;

    // Extents are values: equal as multisets, so the comparison is symmetric.
    if (extents_.size() != other.extents_.size())
        return false;
    Extents mine = extents_;
    Extents theirs = other.extents_;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    if (mine != theirs)
        return false;

    const auto spatialLevel = [](const ZdiSpatialPropertyObject& a,
                                 const ZdiSpatialPropertyObject& b) { return a.equal(b); };
    if (!spatials_.matches(other.spatials_, spatialLevel))
        return false;
    const auto metaLevel
        = [](const ZdiSpatialObject& a, const ZdiSpatialObject& b) { return a.equal(b); };
    if (!metaObjects_.matches(other.metaObjects_, metaLevel))
        return false;
    const auto predicateLevel
        = [](const ZdiPredicate& a, const ZdiPredicate& b) { return a.equal(b); };
    if (!zsEqualPtr(getWhere(), other.getWhere(), predicateLevel))
        return false;
    return zsEqualPtr(getUserReferenceSystem(), other.getUserReferenceSystem(),
                      [](const ZdiUserReferenceSystem& a, const ZdiUserReferenceSystem& b) {
                          return a.equal(b);
                      });
}

void ZdiQuery::setWhere(ZdiPredicate* where)
{
    where_.set(where);
}

void ZdiQuery::setUserReferenceSystem(ZdiUserReferenceSystem* userReferenceSystem)
{
    userReferenceSystem_.set(userReferenceSystem);
}

// Extents

int ZdiQuery::addExtent(std::uint32_t code)
{
    extents_.push_back(code);
    return 0;
}

int ZdiQuery::setExtent(std::uint32_t index, std::uint32_t code)
{
    if (index == zsAppend)
        return addExtent(code);
    if (index >= extents_.size())
        zsThrowSubscript();
    extents_[index] = code;
    return 0;
}

std::uint32_t ZdiQuery::getExtent(std::uint32_t index) const
{
    return index < extents_.size() ? extents_[index] : 0;
}

int ZdiQuery::numExtents() const
{
    return static_cast<int>(extents_.size());
}

void ZdiQuery::removeExtent(std::uint32_t index)
{
    if (index >= extents_.size())
        zsThrowSubscript();
    extents_.erase(extents_.begin() + index);
}

void ZdiQuery::clearExtents()
{
    extents_.clear();
}

void ZdiQuery::extent_push(std::uint32_t code)
{
    extents_.push_back(code);
}

ZdiQuery::Extents::iterator ZdiQuery::extent_erase(Extents::iterator position)
{
    return extents_.erase(position);
}

ZdiQuery::Extents& ZdiQuery::extents()
{
    return extents_;
}

const ZdiQuery::Extents& ZdiQuery::extents() const
{
    return extents_;
}

void ZdiQuery::extents_clear()
{
    extents_.clear();
}

// Spatials

int ZdiQuery::addSpatial(ZdiSpatialPropertyObject* spatial)
{
    return spatials_.add(spatial);
}

int ZdiQuery::setSpatial(std::uint32_t index, ZdiSpatialPropertyObject* spatial)
{
    if (spatial != nullptr && index != zsAppend && spatials_.get(index) == spatial)
        return -1;
    return spatials_.set(index, spatial);
}

ZdiSpatialPropertyObject* ZdiQuery::getSpatial(std::uint32_t index) const
{
    return spatials_.get(index);
}

int ZdiQuery::numSpatials() const
{
    return spatials_.size();
}

void ZdiQuery::removeSpatial(std::uint32_t index)
{
    spatials_.remove(index);
}

void ZdiQuery::clearSpatials()
{
    spatials_.clear();
}

void ZdiQuery::spatial_push(ZdiSpatialPropertyObject* spatial)
{
    spatials_.push(spatial);
}

ZdiQuery::Spatials::iterator ZdiQuery::spatial_erase(Spatials::iterator position)
{
    return spatials_.erase(position);
}

ZdiQuery::Spatials::Items& ZdiQuery::spatials()
{
    return spatials_.items();
}

const ZdiQuery::Spatials::Items& ZdiQuery::spatials() const
{
    return spatials_.items();
}

void ZdiQuery::spatials_clear()
{
    spatials_.items().clear();
}

// Meta objects

int ZdiQuery::addMetaObject(ZdiSpatialObject* metaObject)
{
    return metaObjects_.add(metaObject);
}

int ZdiQuery::setMetaObject(std::uint32_t index, ZdiSpatialObject* metaObject)
{
    if (metaObject != nullptr && index == zsAppend) {
        addMetaObject(metaObject);
        return 0;
    }
    return metaObjects_.set(index, metaObject);
}

ZdiSpatialObject* ZdiQuery::getMetaObject(std::uint32_t index) const
{
    return metaObjects_.get(index);
}

int ZdiQuery::numMetaObjects() const
{
    return metaObjects_.size();
}

void ZdiQuery::removeMetaObject(std::uint32_t index)
{
    metaObjects_.remove(index);
}

void ZdiQuery::clearMetaObjects()
{
    metaObjects_.clear();
}

void ZdiQuery::meta_object_push(ZdiSpatialObject* metaObject)
{
    metaObjects_.push(metaObject);
}

ZdiQuery::MetaObjects::iterator ZdiQuery::meta_object_erase(MetaObjects::iterator position)
{
    return metaObjects_.erase(position);
}

ZdiQuery::MetaObjects::Items& ZdiQuery::meta_objects()
{
    return metaObjects_.items();
}

const ZdiQuery::MetaObjects::Items& ZdiQuery::meta_objects() const
{
    return metaObjects_.items();
}

void ZdiQuery::meta_objects_clear()
{
    metaObjects_.items().clear();
}

namespace zirk::v1 {

bool has_extent(const ZdiQuery& query, std::uint32_t code)
{
    const auto& codes = query.extents();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace zirk::v1
