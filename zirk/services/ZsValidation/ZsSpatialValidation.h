#pragma once
// ZsSpatialValidation: where geodata lie with respect to a permitted area: the bounding
// rectangle of an object, how a rectangle meets it, whether every position lies inside a
// surface, and which features of a set lie outside a surface.
#include <cstdint>
#include <map>

#include "ZdvGeodataGenericVisitor.h"
#include "ZsValidationBase.h"
#include "ZsValidation_export.h"

class ZdiBase;
class ZdiConflictSet;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiGeometrySurface;
class ZdiPosition;
class ZdiRectangle;

// Gathers the bounding rectangle of the positions it walks.
class ZSVALIDATION_EXPORT ZsSpatialValidationVisitor : public ZsValidationBase,
                                                       public ZdvGeodataGenericVisitor {
public:
    ZsSpatialValidationVisitor();
    ZsSpatialValidationVisitor(const ZsSpatialValidationVisitor& other);
    ZsSpatialValidationVisitor& operator=(const ZsSpatialValidationVisitor& other);
    ~ZsSpatialValidationVisitor() override;

    void resetMinMax();
    void resetObjectMap() { visited.clear(); }
    void updateMinMax(double x, double y);
    double getMinX() const { return minX; }
    double getMaxX() const { return maxX; }
    double getMinY() const { return minY; }
    double getMaxY() const { return maxY; }
    static double MIN(double a, double b) { return a < b ? a : b; }
    static double MAX(double a, double b) { return a > b ? a : b; }
    void checkSinglePosition(ZdiPosition* position);
    // The generic walk of one object.
    void walk(ZdiBase* object);

private:
    bool enter(const void* object) { return visited.emplace(object, 0).second; }

    void action_ZdiSinglePoint_entry(ZdiSinglePoint* point) override;
    void action_ZdiMultiPoint_entry(ZdiMultiPoint* points) override;
    void action_ZdiPolyline_entry(ZdiPolyline* line) override;
    void action_ZdiSpline_entry(ZdiSpline* spline) override;
    void action_ZdiArc_entry(ZdiArc* arc) override;
    void action_ZdiPolygon_entry(ZdiPolygon* polygon) override;
    void action_ZdiRectangle_entry(ZdiRectangle* rectangle) override;
    void action_ZdiCircle_entry(ZdiCircle* circle) override;
    void action_ZdiPosition2D_entry(ZdiPosition2D* position) override;
    void action_ZdiPosition3D_entry(ZdiPosition3D* position) override;
    void action_ZdiPosition3DWAttributes_entry(ZdiPosition3DWAttributes* position) override;
    void action_ZdiPosition2DWAttributes_entry(ZdiPosition2DWAttributes* position) override;

    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    std::map<const void*, std::int64_t> visited;
};

class ZSVALIDATION_EXPORT ZsSpatialValidationImpl : public ZsValidationBase {
public:
    ZsSpatialValidationImpl() = default;
    ZsSpatialValidationImpl(const ZsSpatialValidationImpl&) = default;
    ZsSpatialValidationImpl& operator=(const ZsSpatialValidationImpl&) = default;
    ~ZsSpatialValidationImpl() override;

    ZdiRectangle* calculateAABB(ZdiBase* object);
    int intersects(const ZdiRectangle* rectangle, const ZdiBase* object);
    bool insideSurface(ZdiGeoObject* object, ZdiGeometrySurface* surface, ZdiConflictSet* conflicts);
    bool intersectsSurface(ZdiGeodataSet* set, ZdiGeometrySurface* surface, ZdiConflictSet* conflicts);
};

class ZSVALIDATION_EXPORT ZsSpatialValidation {
public:
    ZsSpatialValidation();
    ZsSpatialValidation(const ZsSpatialValidation& other);
    ZsSpatialValidation& operator=(const ZsSpatialValidation& other);
    virtual ~ZsSpatialValidation();

    // The bounding rectangle (new, the caller's), or null when the object has none.
    ZdiRectangle* calculateAABB(ZdiBase* object);
    // -2 null argument, -1 no box, 1 wholly inside, 2 apart, 3 overlapping or touching.
    int intersects(const ZdiRectangle* rectangle, const ZdiBase* object);
    bool insideSurface(ZdiGeoObject* object, ZdiGeometrySurface* surface, ZdiConflictSet* conflicts);
    bool intersectsSurface(ZdiGeodataSet* set, ZdiGeometrySurface* surface, ZdiConflictSet* conflicts);

private:
    ZsSpatialValidationImpl* impl;
};
