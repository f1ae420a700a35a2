#pragma once
// Spatial reference systems: the coordinate system that the positions of geometry are
// given in. A system is shared by every geometry and geodata set that refers to it and
// lives as long as one of them holds a reference (addRef/release). Through the virtual
// equal, systems compare by identity only; the coordinate-system code is compared only
// by ZdiCoordinateReferenceSystem's own equal.
#include "ZdiPersistentObject.h"

class ZSGEODATAMOD_EXPORT ZdiSpatialReferenceSystem : public ZdiPersistentObject {
public:
    ZdiSpatialReferenceSystem();
    ~ZdiSpatialReferenceSystem() override;
    // Identity is kept and the reference count is not touched.
    ZdiSpatialReferenceSystem& operator=(const ZdiSpatialReferenceSystem& other);

    using ZdiPersistentObject::equal;
    // Same class, identifier and UUID.
    virtual bool equal(const ZdiSpatialReferenceSystem& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiSpatialReferenceSystem(this);
    }

    void addRef() { refs_.add(); }

    // Deletes the system when this drop took the count from 1 to 0; at 0 it leaves -1.
    void release()
    {
        if (refs_.drop())
            delete this;
    }

    int getRef() const { return refs_.get(); }

protected:
    // Member by member; the copy starts with no holders.
    ZdiSpatialReferenceSystem(const ZdiSpatialReferenceSystem& other);

private:
    ZsRefCount refs_;
};

class ZSGEODATAMOD_EXPORT ZdiCoordinateReferenceSystem : public ZdiSpatialReferenceSystem {
    ZS_MODEL_CLASS(ZdiCoordinateReferenceSystem, 0x39DDD4E101D2, "CoordinateReferenceSystem")

public:
    ZdiCoordinateReferenceSystem();
    explicit ZdiCoordinateReferenceSystem(int coordsys);
    ZdiCoordinateReferenceSystem(const ZdiCoordinateReferenceSystem& other);
    ~ZdiCoordinateReferenceSystem() override;
    ZdiCoordinateReferenceSystem& operator=(const ZdiCoordinateReferenceSystem& other);

    using ZdiSpatialReferenceSystem::equal;
    // Identity, then the codes.
    bool equal(const ZdiCoordinateReferenceSystem& other) const;

    int getCoordsys() const { return coordsys_; }

    void setCoordsys(int coordsys) { coordsys_ = coordsys; }

private:
    int coordsys_ = 0;
};
