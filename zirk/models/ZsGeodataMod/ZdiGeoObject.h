#pragma once
// Geo objects: ZdiGeoObject (a persistent object with owned attribute values),
// ZdiSpatialObject (adds its spatial object type and meta objects, both referred to, and
// the bounding box) and ZdiSpatialPropertyObject, the level of every geometry object
// (points, curves, surfaces): a counted reference to its spatial reference system and a
// reference count of its own. Geometry is shared between its holders (features, curve
// directions, complex surfaces ...) and deleted by the release of the last one; an
// object that no holder ever took stays its creator's to delete.
#include <cstdint>

#include "ZdiPersistentObject.h"

class ZSGEODATAMOD_EXPORT ZdiGeoObject : public ZdiPersistentObject {
public:
    using Attributes = ZsList<ZdiAttribute, ZsOwned>;

    ZdiGeoObject();
    ~ZdiGeoObject() override;
    // Identity kept; clones of the source's attributes through the virtual addAttribute.
    ZdiGeoObject& operator=(const ZdiGeoObject& other);

    virtual int addAttribute(ZdiAttribute* attribute);
    // zsAppend: the virtual addAttribute, and 0 whatever it returned.
    virtual int setAttribute(std::uint32_t index, ZdiAttribute* attribute);

    using ZdiPersistentObject::equal;
    // Identity, then the attributes by the matching rule, each compared by its
    // ZdiAttribute level (class, name and type).
    virtual bool equal(const ZdiGeoObject& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiGeoObject(this); }

    ZdiAttribute* getAttribute(std::uint32_t index) const;
    int numAttributes() const;
    void removeAttribute(std::uint32_t index);
    void clearAttributes();
    void attribute_push(ZdiAttribute* attribute);
    Attributes::iterator attribute_erase(Attributes::iterator position);
    Attributes::Items& attributes();
    const Attributes::Items& attributes() const;
    void attributes_clear();

protected:
    // The attributes are owned: a member-wise copy would share them.
    ZdiGeoObject(const ZdiGeoObject& other) = delete;

private:
    Attributes attributes_;
};

class ZSGEODATAMOD_EXPORT ZdiSpatialObject : public ZdiGeoObject {
public:
    using MetaObjects = ZsList<ZdiSpatialObject, ZsShared>;

    ZdiSpatialObject();
    // The type belongs to its registry; it is stored unchanged (null allowed).
    explicit ZdiSpatialObject(ZdiSpatialObjectType* type);
    ~ZdiSpatialObject() override;
    // ZdiGeoObject's part, the type pointer, the source's meta objects (the same
    // objects) through the virtual addMetaObject.
    ZdiSpatialObject& operator=(const ZdiSpatialObject& other);

    virtual int addMetaObject(ZdiSpatialObject* metaObject);
    // zsAppend: the virtual addMetaObject. Otherwise stores the new pointer in place.
    virtual int setMetaObject(std::uint32_t index, ZdiSpatialObject* metaObject);

    using ZdiGeoObject::equal;
    // ZdiGeoObject's comparison, the types by ZdiSpatialObjectType's equal, then the
    // meta objects by the matching rule at this level.
    virtual bool equal(const ZdiSpatialObject& other) const;
    // Grows the box by the object's extent; never resets it.
    virtual void computeBbox(ZdiRectangle* box) = 0;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSpatialObject(this); }

    ZdiSpatialObjectType* getSpatialObjectType() const { return type_.get(); }

    void setSpatialObjectType(ZdiSpatialObjectType* type) { type_.set(type); }

    ZdiSpatialObject* getMetaObject(std::uint32_t index) const;
    int numMetaObjects() const;
    // Past the end: std::out_of_range. The meta object is not deleted.
    void removeMetaObject(std::uint32_t index);
    void clearMetaObjects();
    void meta_object_push(ZdiSpatialObject* metaObject);
    MetaObjects::iterator meta_object_erase(MetaObjects::iterator position);
    MetaObjects::Items& meta_objects();
    const MetaObjects::Items& meta_objects() const;
    void meta_objects_clear();

protected:
    ZdiSpatialObject(const ZdiSpatialObject& other) = delete;

private:
    ZsRef<ZdiSpatialObjectType, ZsShared> type_;
    MetaObjects metaObjects_;
};

class ZSGEODATAMOD_EXPORT ZdiSpatialPropertyObject : public ZdiSpatialObject {
public:
    ZdiSpatialPropertyObject();
    // Takes a reference on the reference system (when given).
    ZdiSpatialPropertyObject(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    // Releases the reference system.
    ~ZdiSpatialPropertyObject() override;
    // ZdiSpatialObject's part, then the source's reference system (shared). The
    // reference count of this object is not touched.
    ZdiSpatialPropertyObject& operator=(const ZdiSpatialPropertyObject& other);

    using ZdiSpatialObject::equal;
    // ZdiSpatialObject's comparison, then the reference systems by their virtual equal
    // (same class and identity).
    virtual bool equal(const ZdiSpatialPropertyObject& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiSpatialPropertyObject(this);
    }

    void addRef() { refs_.add(); }

    // Deletes the object when this drop took the count from 1 to 0; at 0 it leaves -1.
    void release()
    {
        if (refs_.drop())
            delete this;
    }

    int getRef() const { return refs_.get(); }

    ZdiSpatialReferenceSystem* getSpatialReferenceSystem() const;
    // Takes a reference on the new system before releasing the one held, so that
    // setting the system already held keeps it alive.
    void setSpatialReferenceSystem(ZdiSpatialReferenceSystem* srs);

protected:
    ZdiSpatialPropertyObject(const ZdiSpatialPropertyObject& other) = delete;

private:
    ZsRef<ZdiSpatialReferenceSystem, ZsCounted> srs_;
    ZsRefCount refs_;
};
