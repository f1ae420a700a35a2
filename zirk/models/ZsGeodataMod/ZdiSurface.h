#pragma once
// Surface geometry: ZdiGeometrySurface (one owned surface shape: polygon, circle or
// rectangle), ZdiBoundary (the closed ring of curves that bounds the surface, each
// referred to through an owned ZdiCurveDirection) and ZdiComplexSurface (one exterior
// simple surface with interior ones as holes, all shared by reference count).
#include <cstdint>

#include "ZdiGeoObject.h"

class ZSGEODATAMOD_EXPORT ZdiSurface : public ZdiSpatialPropertyObject {
public:
    ZdiSurface();
    ZdiSurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ~ZdiSurface() override;
    ZdiSurface& operator=(const ZdiSurface& other);

    using ZdiSpatialPropertyObject::equal;
    virtual bool equal(const ZdiSurface& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSurface(this); }

protected:
    ZdiSurface(const ZdiSurface& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiSimpleSurface : public ZdiSurface {
public:
    ZdiSimpleSurface();
    ZdiSimpleSurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ~ZdiSimpleSurface() override;
    ZdiSimpleSurface& operator=(const ZdiSimpleSurface& other);

    using ZdiSurface::equal;
    virtual bool equal(const ZdiSimpleSurface& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSimpleSurface(this); }

protected:
    ZdiSimpleSurface(const ZdiSimpleSurface& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiGeometrySurface : public ZdiSimpleSurface {
    ZS_MODEL_CLASS(ZdiGeometrySurface, 0x3577CB680310, "GeometrySurface")

public:
    ZdiGeometrySurface();
    // Takes the shape over.
    ZdiGeometrySurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                       ZdiSurfaceShape* shape);
    ZdiGeometrySurface(const ZdiGeometrySurface& other);
    ~ZdiGeometrySurface() override;
    // The base's part, then a clone of the source's shape (or none).
    ZdiGeometrySurface& operator=(const ZdiGeometrySurface& other);

    using ZdiSimpleSurface::equal;
    // The base's comparison, then the shapes by their full value.
    bool equal(const ZdiGeometrySurface& other) const;

    // The shape's box (nothing without a shape).
    void computeBbox(ZdiRectangle* box) override;

    ZdiSurfaceShape* getShape() const;
    // Owned: the shape held before is deleted unless it is the one given.
    void setShape(ZdiSurfaceShape* shape);

private:
    ZsRef<ZdiSurfaceShape, ZsOwned> shape_;
};

class ZSGEODATAMOD_EXPORT ZdiBoundary : public ZdiSimpleSurface {
    ZS_MODEL_CLASS(ZdiBoundary, 0x3577CB78034F, "Boundary")

public:
    using Curves = ZsList<ZdiCurveDirection, ZsOwned>;

    ZdiBoundary();
    ZdiBoundary(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ZdiBoundary(const ZdiBoundary& other);
    ~ZdiBoundary() override;
    // The base's part, then clones of the source's directions, which share its curves.
    ZdiBoundary& operator=(const ZdiBoundary& other);

    using ZdiSimpleSurface::equal;
    // The base's comparison, then the directions one by one in order: a ring that
    // starts at another curve is not equal.
    bool equal(const ZdiBoundary& other) const;

    // Each curve ends where the next one starts (fewer than two curves: true).
    bool isConnected() const;
    // Connected, and the last curve ends where the first starts (no curves: true).
    bool isClosed() const;
    // The box of each curve in order.
    void computeBbox(ZdiRectangle* box) override;

    int appendCurve(ZdiCurveDirection* curve);
    // -1 appends through appendCurve; another index inserts before the entry there
    // (numCurves appends). An index below -1 or past numCurves throws std::out_of_range;
    // a null direction is never stored.
    void insertCurve(int index, ZdiCurveDirection* curve);
    int setCurve(std::uint32_t index, ZdiCurveDirection* curve);
    ZdiCurveDirection* getCurve(std::uint32_t index) const;
    int numCurves() const;
    void removeCurve(std::uint32_t index);
    void clearCurves();
    void curve_push(ZdiCurveDirection* curve);
    Curves::iterator curve_erase(Curves::iterator position);
    Curves::Items& curves();
    const Curves::Items& curves() const;
    void curves_clear();

private:
    Curves curves_;
};

class ZSGEODATAMOD_EXPORT ZdiComplexSurface : public ZdiSurface {
    ZS_MODEL_CLASS(ZdiComplexSurface, 0x3577CA260191, "ComplexSurface")

public:
    using Interiors = ZsList<ZdiSimpleSurface, ZsCounted>;

    ZdiComplexSurface();
    // Takes a reference on the exterior (when given).
    ZdiComplexSurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                      ZdiSimpleSurface* exterior);
    ZdiComplexSurface(const ZdiComplexSurface& other);
    // Releases the exterior, then every interior.
    ~ZdiComplexSurface() override;
    // The base's part, then the source's exterior and interiors (the same objects, one
    // new reference each): a complex surface never clones its parts.
    ZdiComplexSurface& operator=(const ZdiComplexSurface& other);

    using ZdiSurface::equal;
    // The base's comparison, the exteriors by their full value, then the interiors by
    // the matching rule, each by its full value.
    bool equal(const ZdiComplexSurface& other) const;

    // The exterior's box; the interiors lie inside it.
    void computeBbox(ZdiRectangle* box) override;

    ZdiSimpleSurface* getExterior() const;
    // Takes a reference on the new exterior before releasing the one held.
    void setExterior(ZdiSimpleSurface* exterior);

    int addInterior(ZdiSimpleSurface* interior);
    int setInterior(std::uint32_t index, ZdiSimpleSurface* interior);
    ZdiSimpleSurface* getInterior(std::uint32_t index) const;
    int numInteriors() const;
    void removeInterior(std::uint32_t index);
    void clearInteriors();
    void interior_push(ZdiSimpleSurface* interior);
    Interiors::iterator interior_erase(Interiors::iterator position);
    Interiors::Items& interiors();
    const Interiors::Items& interiors() const;
    void interiors_clear();

private:
    ZsRef<ZdiSimpleSurface, ZsCounted> exterior_;
    Interiors interiors_;
};
