#pragma once
// The two method objects of the search for the curve nearest to a line in space: one
// notes the identifier of each wanted feature as the walk reaches it, the other measures
// the shapes below it against the line, keeping the nearest vertex and the nearest point
// inside a straight segment apart.
#include <cstdint>
#include <limits>
#include <memory>

#include "DRGdmIterate.h"

class hgLine3D;

class DRGdmSetPersistentID : public DRGdmIterateSpatialMethodInterface {
public:
    DRGdmSetPersistentID();
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmSetPersistentID();

    // 0 while no wanted feature is walked.
    std::int64_t currentId = 0;
    // Bit 1 points, bit 2 curves, bit 4 surfaces; only the low 8 bits count.
    std::int32_t kindMask = 0xffff;
};

class DRGdmShapeClosestCurve3D : public DRGdmIterateShapeMethodInterface {
public:
    DRGdmShapeClosestCurve3D(const std::int64_t* currentId, double x1, double y1, double z1, double x2,
                             double y2, double z2);
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeClosestCurve3D();

    static constexpr double none = std::numeric_limits<double>::max();

    // The best candidate of one kind; a new one replaces it when strictly nearer.
    struct Best {
        double distance = none;
        double x = none;
        double y = none;
        double z = none;
        std::int64_t id = -1;
        void take(double d, double px, double py, double pz, std::int64_t currentId);
    };

    std::unique_ptr<hgLine3D> line;
    const std::int64_t* currentId;
    Best vertex;
    Best segment;
};
