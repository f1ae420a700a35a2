#pragma once
// ZdiGeodataSet: the unit of geodata that is queried, serialized, validated and mapped.
// It owns its composites (normally features) and its meta objects, refers to the type
// registry that describes them (which must outlive the set) and holds a counted
// reference to its spatial reference system.
//
// Owning geometry: a composite or meta object that is a geometry object (reference
// counted, and perhaps also held by features) is held by one reference and released,
// never deleted outright; everything else is deleted.
//
// Copying is deep for composites and meta objects and shallow for the registry and the
// reference system. Relations among the copied objects (a feature's aggregations,
// compositions and meta objects, an edge's nodes) are pointed at the copies, so that a
// copy never refers into its source; relations to objects outside the set stay as they
// are.
#include <cstdint>

#include "ZdiGeoObject.h"

class ZSGEODATAMOD_EXPORT ZdiGeodataSet : public ZdiGeoObject {
    ZS_MODEL_CLASS(ZdiGeodataSet, 0x3577CF0402E7, "GeodataSet")

public:
    using Composites = ZsList<ZdiGeoObject, ZsShared>;
    using MetaObjects = ZsList<ZdiSpatialObject, ZsShared>;

    ZdiGeodataSet();
    // Takes a reference on the reference system (when given).
    ZdiGeodataSet(ZdiTypeRegistry* registry, ZdiSpatialReferenceSystem* srs);
    ZdiGeodataSet(const ZdiGeodataSet& other);
    // Releases the reference system, lets go of the composites and then of the meta
    // objects (each from the last to the first); the registry survives.
    ~ZdiGeodataSet() override;
    ZdiGeodataSet& operator=(const ZdiGeodataSet& other);

    using ZdiGeoObject::equal;
    // ZdiGeoObject's comparison (identity and attributes), the registries and the
    // reference systems by their virtual equal, then the composites at the geo-object
    // level and the meta objects at the spatial-object level, by the matching rule.
    bool equal(const ZdiGeodataSet& other) const;

    ZdiTypeRegistry* getTypeRegistry() const { return registry_.get(); }

    void setTypeRegistry(ZdiTypeRegistry* registry) { registry_.set(registry); }

    ZdiSpatialReferenceSystem* getSpatialReferenceSystem() const;
    // Takes a reference on the new system before releasing the one held.
    void setSpatialReferenceSystem(ZdiSpatialReferenceSystem* srs);

    // The composites, an owned list.
    int addComposite(ZdiGeoObject* composite);
    int setComposite(std::uint32_t index, ZdiGeoObject* composite);
    ZdiGeoObject* getComposite(std::uint32_t index) const;
    int numComposites() const;
    void removeComposite(std::uint32_t index);
    void clearComposites();
    // Raw access takes no ownership actions: composite_erase and composites_clear let go
    // of nothing, and a caller that pushes geometry gives the set a reference with it.
    void composite_push(ZdiGeoObject* composite);
    Composites::iterator composite_erase(Composites::iterator position);
    // Lets go of every object in the range, then removes the range.
    Composites::iterator composites_erase(Composites::iterator first, Composites::iterator last);
    Composites::Items& composites();
    const Composites::Items& composites() const;
    void composites_clear();

    // The meta objects, an owned list.
    int addMetaObject(ZdiSpatialObject* metaObject);
    int setMetaObject(std::uint32_t index, ZdiSpatialObject* metaObject);
    ZdiSpatialObject* getMetaObject(std::uint32_t index) const;
    int numMetaObjects() const;
    void removeMetaObject(std::uint32_t index);
    void clearMetaObjects();
    void meta_object_push(ZdiSpatialObject* metaObject);
    MetaObjects::iterator meta_object_erase(MetaObjects::iterator position);
    MetaObjects::Items& meta_objects();
    const MetaObjects::Items& meta_objects() const;
    void meta_objects_clear();

    // One cursor per set: firstComposite starts it at the first composite (null when
    // there is none), nextComposite moves it on and returns null at the end.
    const ZdiGeoObject* firstComposite();
    bool hasMoreComposites() const;
    const ZdiGeoObject* nextComposite();

private:
    int cursor_ = 0;
    ZsRef<ZdiTypeRegistry, ZsShared> registry_;
    ZsRef<ZdiSpatialReferenceSystem, ZsCounted> srs_;
    // Ownership (deleting, or releasing geometry) is done by the set itself.
    Composites composites_;
    MetaObjects metaObjects_;
};
