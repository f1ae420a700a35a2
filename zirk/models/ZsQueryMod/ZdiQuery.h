#pragma once
// ZdiQuery: what the model server is to deliver or act on: extent codes that qualify the
// query, spatial areas, a where clause, the coordinate system of the answer and meta
// objects. A query owns everything it points to; a copy holds clones of all of it.
// ZdiUserReferenceSystem names the coordinate system in which the client wants its
// answer.
#include <cstdint>
#include <vector>

#include "ZdiQueryBase.h"

class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

class ZSQUERYMOD_EXPORT ZdiUserReferenceSystem : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiUserReferenceSystem, 0x39E45E11024B, "UserReferenceSystem")

public:
    ZdiUserReferenceSystem();
    explicit ZdiUserReferenceSystem(int coordsys);
    ZdiUserReferenceSystem(const ZdiUserReferenceSystem& other);
    ~ZdiUserReferenceSystem() override;
    ZdiUserReferenceSystem& operator=(const ZdiUserReferenceSystem& other);

    using ZdiQueryBase::equal;
    // The same coordinate-system number.
    bool equal(const ZdiUserReferenceSystem& other) const;

    int getCoordsys() const { return coordsys_; }

    void setCoordsys(int coordsys) { coordsys_ = coordsys; }

private:
    int coordsys_ = 0;
};

class ZSQUERYMOD_EXPORT ZdiQuery : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiQuery, 0x36E9177B027C, "Query")

public:
    using Extents = std::vector<std::uint32_t>;
    // Spatials are counted like every holder of geometry counts it: the query takes one
    // reference on each spatial it stores and releases it when it drops the spatial, so a
    // spatial that nothing else holds (a new object or a clone) dies with the query.
    using Spatials = ZsList<ZdiSpatialPropertyObject, ZsCounted>;
    using MetaObjects = ZsList<ZdiSpatialObject, ZsOwned>;

    ZdiQuery();
    // Takes both over (either may be null).
    ZdiQuery(ZdiPredicate* where, ZdiUserReferenceSystem* userReferenceSystem);
    ZdiQuery(const ZdiQuery& other);
    ~ZdiQuery() override;
    // Clones of everything the source holds; the objects held before are dropped.
    ZdiQuery& operator=(const ZdiQuery& other);

    using ZdiQueryBase::equal;
    // Extents as multisets of codes; spatials and meta objects by the matching rule;
    // where clauses by their root-level equal (the roots' classes only); the user
    // reference systems. A missing where clause or reference system equals only a
    // missing one.
    bool equal(const ZdiQuery& other) const;

    // Null: -1. Else appends (owned), 0.
    virtual int addMetaObject(ZdiSpatialObject* metaObject);
    // zsAppend: the virtual addMetaObject. The object already stored there: -1.
    virtual int setMetaObject(std::uint32_t index, ZdiSpatialObject* metaObject);

    // Extent codes: unsigned 32-bit numbers that only the server dialogue interprets.
    int addExtent(std::uint32_t code);
    // zsAppend: appends. Past the end: std::out_of_range and no change.
    int setExtent(std::uint32_t index, std::uint32_t code);
    // 0 past the end.
    std::uint32_t getExtent(std::uint32_t index) const;
    int numExtents() const;
    // Past the end: std::out_of_range and no change.
    void removeExtent(std::uint32_t index);
    void clearExtents();
    void extent_push(std::uint32_t code);
    Extents::iterator extent_erase(Extents::iterator position);
    Extents& extents();
    const Extents& extents() const;
    void extents_clear();

    // Null: -1. Else appends with one reference taken, 0.
    int addSpatial(ZdiSpatialPropertyObject* spatial);
    // Null or the spatial already stored there: -1. zsAppend: appends. Past the end:
    // std::out_of_range. Else the new one is taken, the old one released.
    int setSpatial(std::uint32_t index, ZdiSpatialPropertyObject* spatial);
    ZdiSpatialPropertyObject* getSpatial(std::uint32_t index) const;
    int numSpatials() const;
    void removeSpatial(std::uint32_t index);
    void clearSpatials();
    void spatial_push(ZdiSpatialPropertyObject* spatial);
    Spatials::iterator spatial_erase(Spatials::iterator position);
    Spatials::Items& spatials();
    const Spatials::Items& spatials() const;
    void spatials_clear();

    ZdiSpatialObject* getMetaObject(std::uint32_t index) const;
    int numMetaObjects() const;
    void removeMetaObject(std::uint32_t index);
    void clearMetaObjects();
    void meta_object_push(ZdiSpatialObject* metaObject);
    MetaObjects::iterator meta_object_erase(MetaObjects::iterator position);
    MetaObjects::Items& meta_objects();
    const MetaObjects::Items& meta_objects() const;
    void meta_objects_clear();

    ZdiPredicate* getWhere() const { return where_.get(); }

    // Owned: the tree held before is deleted, unless it is the same one.
    void setWhere(ZdiPredicate* where);

    ZdiUserReferenceSystem* getUserReferenceSystem() const { return userReferenceSystem_.get(); }

    // Owned, as setWhere.
    void setUserReferenceSystem(ZdiUserReferenceSystem* userReferenceSystem);

private:
    Extents extents_;
    Spatials spatials_;
    ZsRef<ZdiPredicate, ZsOwned> where_;
    ZsRef<ZdiUserReferenceSystem, ZsOwned> userReferenceSystem_;
    MetaObjects metaObjects_;
};

namespace zirk::v1 {

// True when the query's extent list holds the code.
ZSQUERYMOD_EXPORT bool has_extent(const ZdiQuery& query, std::uint32_t code);

} // namespace zirk::v1
