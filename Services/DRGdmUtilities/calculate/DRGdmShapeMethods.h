#pragma once
// The shape method objects that gather a measure from every shape and position a walk
// offers: lengths, position counts, heights, bounding boxes, the closest position and
// the positions as plane points.
#include <cstdint>
#include <memory>
#include <vector>

#include "DRGdmIterate.h"

class ZdiArc;
class ZdiPolyline;
class ZdiPosition;
class ZdiPosition3D;
class hgPoint2D;

// Plane or 3D length of the curves offered; a stop position ends the measuring of the
// polyline or arc that passes within 0.0011 of it at that position.
class DRGdmShapeGetLength : public DRGdmIterateShapeMethodInterface {
public:
    DRGdmShapeGetLength(ZdiPosition* stop, bool in3D);
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeGetLength();

    double total = 0.0;
    bool in3D = false;
    // Cleared when a 3D measure meets a position without height or an arc that cannot
    // be formed.
    bool valid = true;
    ZdiPosition* stop = nullptr;

private:
    void measurePolyline(ZdiPolyline* line);
    bool measureArc(ZdiArc* arc);
};

class DRGdmShapeNumPositions : public DRGdmIterateShapeMethodInterface {
public:
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeNumPositions();

    std::int32_t count = 0;
};

class DRGdmShapeGetHeight : public DRGdmIterateShapeMethodInterface {
public:
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeGetHeight();

    bool hasHeight() const { return has_; }
    double getMaxHeight() const { return max_; }
    double getMinHeight() const { return min_; }

private:
    bool has_ = false;
    double max_ = -1000000.0;
    double min_ = 1000000.0;
};

class DRGdmShapeComputeBoundingBox : public DRGdmIterateShapeMethodInterface {
public:
    // Initialises both corners: lower at the largest doubles, upper at the smallest, both
    // heights -90000.
    DRGdmShapeComputeBoundingBox(ZdiPosition3D* lower, ZdiPosition3D* upper);
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeComputeBoundingBox();

    ZdiPosition3D* lower;
    ZdiPosition3D* upper;
    // The last position or circle centre handled: where an arc marked on the next
    // position starts.
    double lastX = 0.0;
    double lastY = 0.0;

private:
    void extendX(double x);
    void extendY(double y);
    void extendArc(ZdiArc* arc);
    void position(ZdiPosition* position);

    bool seenHeight_ = false;
};

class DRGdmShapeClosestPosition : public DRGdmIterateShapeMethodInterface {
public:
    // Sets the caller's distance to 100000000.
    DRGdmShapeClosestPosition(const ZdiPosition* target, double* best);
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeClosestPosition();

    ZdiPosition* closest = nullptr;
    const ZdiPosition* target;
    double* best;
};

class DRGdmShapeGethgPoint2D : public DRGdmIterateShapeMethodInterface {
public:
    DRGdmShapeGethgPoint2D();
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeGethgPoint2D();

    // The points gathered; the builder of the walk takes them over.
    std::unique_ptr<std::vector<hgPoint2D>> points;
};
