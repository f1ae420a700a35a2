#pragma once
// Curve geometry: ZdiCurveSegment (one owned curve shape), ZdiPath (curves in order,
// each referred to through a ZdiCurveDirection) and ZdiCurveDirection, the directed
// reference to a curve that holds the curve by one reference count.
//
// Start and end points are values made for the caller: a single point holding a clone
// of the first or last position of the geometry, or no position at all. Connectedness
// and closedness compare such positions (class, x and y), taking each curve in its
// stored direction; the flag of a curve direction plays no part in them.
#include <cstdint>

#include "ZdiPoint.h"

class ZSGEODATAMOD_EXPORT ZdiCurve : public ZdiSpatialPropertyObject {
public:
    ZdiCurve();
    ZdiCurve(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ~ZdiCurve() override;
    ZdiCurve& operator=(const ZdiCurve& other);

    using ZdiSpatialPropertyObject::equal;
    virtual bool equal(const ZdiCurve& other) const;
    virtual ZdiSinglePoint getStartPoint() const = 0;
    virtual ZdiSinglePoint getEndPoint() const = 0;
    // Connected, and start and end at the same position (or neither has a position).
    virtual bool isClosed() const;
    virtual bool isConnected() const = 0;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiCurve(this); }

protected:
    ZdiCurve(const ZdiCurve& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiCurveSegment : public ZdiCurve {
    ZS_MODEL_CLASS(ZdiCurveSegment, 0x35770EFE0144, "CurveSegment")

public:
    ZdiCurveSegment();
    // Takes the shape over.
    ZdiCurveSegment(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                    ZdiCurveShape* shape);
    ZdiCurveSegment(const ZdiCurveSegment& other);
    ~ZdiCurveSegment() override;
    // The base's part, then a clone of the source's shape (or none).
    ZdiCurveSegment& operator=(const ZdiCurveSegment& other);

    using ZdiCurve::equal;
    // The base's comparison, then the shapes by their full value.
    bool equal(const ZdiCurveSegment& other) const;

    ZdiSinglePoint getStartPoint() const override;
    ZdiSinglePoint getEndPoint() const override;
    // A segment is always connected.
    bool isConnected() const override;
    // The shape's box (nothing without a shape).
    void computeBbox(ZdiRectangle* box) override;

    // Sets the type, the reference system and the shape, in that order.
    void init(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs, ZdiCurveShape* shape);

    ZdiCurveShape* getShape() const;
    // Owned: the shape held before is deleted unless it is the one given.
    void setShape(ZdiCurveShape* shape);

private:
    ZsRef<ZdiCurveShape, ZsOwned> shape_;
};

class ZSGEODATAMOD_EXPORT ZdiCurveDirection : public ZdiPersistentObject {
    ZS_MODEL_CLASS(ZdiCurveDirection, 0x380DAF4E005E, "CurveDirection")

public:
    ZdiCurveDirection();
    // Takes a reference on the curve (when given).
    ZdiCurveDirection(bool isSigned, ZdiCurve* curve);
    ZdiCurveDirection(const ZdiCurveDirection& other);
    // Releases the curve.
    ~ZdiCurveDirection() override;
    // The flag, and the same curve with one more reference; identity kept.
    ZdiCurveDirection& operator=(const ZdiCurveDirection& other);

    using ZdiPersistentObject::equal;
    // Identity, the flags, then the curves by their full value.
    bool equal(const ZdiCurveDirection& other) const;

    // The sign with which the editor refers to the curve in ZOZO.
    bool isSigned() const { return signed_; }

    void setSigned(bool isSigned) { signed_ = isSigned; }

    ZdiCurve* getCurve() const;
    // Takes a reference on the new curve before releasing the one held.
    void setCurve(ZdiCurve* curve);

private:
    bool signed_ = false;
    ZsRef<ZdiCurve, ZsCounted> curve_;
};

class ZSGEODATAMOD_EXPORT ZdiPath : public ZdiCurve {
    ZS_MODEL_CLASS(ZdiPath, 0x35770F120192, "Path")

public:
    using Curves = ZsList<ZdiCurveDirection, ZsOwned>;

    ZdiPath();
    ZdiPath(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ZdiPath(const ZdiPath& other);
    ~ZdiPath() override;
    // The base's part, then clones of the source's directions, which share its curves.
    ZdiPath& operator=(const ZdiPath& other);

    using ZdiCurve::equal;
    // The base's comparison, then the directions one by one in order.
    bool equal(const ZdiPath& other) const;

    // The first curve's start point and the last curve's end point; a point without
    // position when there is no curve.
    ZdiSinglePoint getStartPoint() const override;
    ZdiSinglePoint getEndPoint() const override;
    // Each curve ends where the next one starts.
    bool isConnected() const override;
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
