#pragma once
// Surface shapes: the circle (centre and radius) and the polygon (one ring, a closed
// polyline; holes are modelled by ZdiComplexSurface). ZdiRectangle is in ZdiShape.h.
#include "ZdiShape.h"

class ZSGEODATAMOD_EXPORT ZdiCircle : public ZdiSurfaceShape {
    ZS_MODEL_CLASS(ZdiCircle, 0x3577CDBA0052, "Circle")

public:
    ZdiCircle();
    // Takes the centre over.
    ZdiCircle(double radius, ZdiPosition* center);
    ZdiCircle(const ZdiCircle& other);
    ~ZdiCircle() override;
    ZdiCircle& operator=(const ZdiCircle& other);

    using ZdiSurfaceShape::equal;
    // Radii by zdiRealEqual, then the centres by their full value.
    bool equal(const ZdiCircle& other) const;

    // Grows the box by the centre plus and minus the radius (nothing without a centre).
    void computeBbox(ZdiRectangle* box) override;

    double getRadius() const { return radius_; }

    void setRadius(double radius) { radius_ = radius; }

    ZdiPosition* getCenter() const;
    // Owned: the centre held before is deleted unless it is the one given.
    void setCenter(ZdiPosition* center);

private:
    double radius_ = 0.0;
    ZsRef<ZdiPosition, ZsOwned> center_;
};

class ZSGEODATAMOD_EXPORT ZdiPolygon : public ZdiSurfaceShape {
    ZS_MODEL_CLASS(ZdiPolygon, 0x3577CDA700EE, "Polygon")

public:
    ZdiPolygon();
    // Takes the boundary over.
    explicit ZdiPolygon(ZdiPolyline* boundary);
    ZdiPolygon(const ZdiPolygon& other);
    ~ZdiPolygon() override;
    // A clone of the source's boundary, or none.
    ZdiPolygon& operator=(const ZdiPolygon& other);

    using ZdiSurfaceShape::equal;
    // The boundaries by ZdiPolyline's equal.
    bool equal(const ZdiPolygon& other) const;

    // The boundary's box (nothing without a boundary).
    void computeBbox(ZdiRectangle* box) override;

    ZdiPolyline* getBoundary() const;
    // Owned: the boundary held before is deleted unless it is the one given.
    void setBoundary(ZdiPolyline* boundary);

    // The position operations of the boundary. Those that store a position create an
    // empty boundary first when there is none; the position is then the boundary's.
    // appendPosition takes a pointer to const for the callers that hold one.
    void appendPosition(const ZdiPosition* position);
    void insertPosition(int index, ZdiPosition* position);
    void setPosition(int index, ZdiPosition* position);
    // Null without a boundary.
    ZdiPosition* getPosition(int index) const;
    // -1 (not 0) without a boundary.
    int numPositions() const;
    // Nothing without a boundary.
    void removePosition(int index);
    void clearPositions();

private:
    ZdiPolyline& boundary();

    ZsRef<ZdiPolyline, ZsOwned> boundary_;
};
