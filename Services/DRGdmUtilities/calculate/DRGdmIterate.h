#pragma once
// Walks over the geometry of geodata model objects with small method objects.
//
// DRGdmIterateSpatial walks the tree of geo objects (a geodata set, its features, their
// spatials and compositions, the curves that paths and boundaries refer to, the exterior
// and interiors of complex surfaces, the points of a multi point), offers each object to
// a spatial method object and hands each shape it reaches to a DRGdmIterateShape, which
// offers the shape and then its positions to a shape method object. A method object
// keeps its results as its own fields; the walkers only carry it.
//
// Compositions may form a ring (a feature that is, at some depth, a composition of
// itself): a feature already being walked further up is passed over, so every walk ends.
//
// An apply that answers true ends the walk: for a whole shape, none of its positions is
// offered; for a position, the rest of that shape's positions; for a spatial method
// object, the whole spatial walk. Objects are told apart by their exact class code;
// classes the walkers do not know are offered and not walked further.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZdiConflictSet;
class ZdiCurve;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPosition;
class ZdiShape;
class ZdiSpatialPropertyObject;
class hgPoint2D;

class DRGdmIterateShapeMethodInterface {
public:
    virtual bool apply(ZdiShape* shape) = 0;

protected:
    // Method objects are owned and deleted by their concrete type.
    ~DRGdmIterateShapeMethodInterface() = default;
};

class DRGdmIterateSpatialMethodInterface {
public:
    virtual bool apply(ZdiGeoObject* object) = 0;

protected:
    ~DRGdmIterateSpatialMethodInterface() = default;
};

// Answers false for every shape: every position is offered to nothing.
class DRGdmShapeIgnore : public DRGdmIterateShapeMethodInterface {
public:
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeIgnore();
};

// Answers false for every object.
class DRGdmIgnore : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmIgnore();
};

class DRGdmIterateShape {
public:
    // Walks with a DRGdmShapeIgnore of its own.
    DRGdmIterateShape();
    // Walks with the given method object, which stays the caller's.
    explicit DRGdmIterateShape(DRGdmIterateShapeMethodInterface* method);
    DRGdmIterateShape(const DRGdmIterateShape&) = delete;
    DRGdmIterateShape& operator=(const DRGdmIterateShape&) = delete;
    virtual ~DRGdmIterateShape();

    // Offers the shape, then its positions (reversed for a polyline or arc when asked).
    // True for a null shape, for a shape whose apply answered true and for an arc that
    // lacks an end position.
    bool iterate(ZdiShape* shape, bool reverse);

private:
    DRGdmIterateShapeMethodInterface* method_;
    std::unique_ptr<DRGdmShapeIgnore> ownMethod_;
};

class DRGdmIterateSpatial {
public:
    // Keeps both; owns neither.
    DRGdmIterateSpatial(DRGdmIterateSpatialMethodInterface* method, DRGdmIterateShape* shapes);
    DRGdmIterateSpatial(const DRGdmIterateSpatial&) = delete;
    DRGdmIterateSpatial& operator=(const DRGdmIterateSpatial&) = delete;
    virtual ~DRGdmIterateSpatial();

    // Offers the object, then walks what it holds. True when a spatial method object
    // answered true (the walk then ended at once); false for a null object.
    bool iterate(ZdiGeoObject* object, bool reverse);

    // Measures gathered by one walk over an object (null objects give the start value).
    static std::int32_t numPositions(ZdiGeoObject* object);
    // (has a height, (largest, smallest)); heights below -89999 do not count.
    static std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object);
    // The position nearest to the target in the plane (the first of equals), its
    // distance in the double; null and 100000000 when none came nearer.
    static ZdiPosition* getClosestPosition(ZdiGeoObject* object, const ZdiPosition* target,
                                           double& distance);
    // All positions as plane points in walk order (empty for a null object).
    static std::unique_ptr<std::vector<hgPoint2D>> getHgPoints(ZdiSpatialPropertyObject* object);

    // Walks of the spatial method objects (no positions are offered).
    // Arcs of the curve segments reached: arc shapes and positions carrying "BUE$RADIUS".
    static std::int32_t numArcs(ZdiGeoObject* object);
    static std::int32_t numInteriors(ZdiGeoObject* object);
    // Every positive persistent identifier reached becomes negative.
    static void setPersistentIdNegative(ZdiGeoObject* object);
    // The shapes of the simple spatials reached, up to the first path, complex surface
    // or boundary; they stay the model's.
    static std::vector<ZdiShape*> getShapes(ZdiGeoObject* object);
    // A path or surface is reached.
    static bool isSurface(ZdiGeoObject* object);
    // Turns every reference to the curve; true when one was turned.
    static bool changeDirection(ZdiGeoObject* object, ZdiCurve* curve);
    // The first path or boundary that refers to the curve, or null.
    static ZdiSpatialPropertyObject* findSpatialReferringCurve(ZdiGeoObject* object, ZdiCurve* curve);
    // The place of the curve in the first path or boundary that refers to it (0 also
    // when none does).
    static std::int32_t findIndexOfCurve(ZdiGeoObject* object, ZdiCurve* curve);
    // The persistent identifiers (modulo 100000000) of the curve segments reached.
    static std::vector<std::int64_t> getReferredFeaturePersistentIDs(ZdiFeature* feature);

    // The persistent identifier of the wanted feature whose 3D curve comes nearest to
    // the line through the two points: through its nearest vertex, or through a point
    // inside a straight segment when that is as near; -1 when none was measured. The
    // mask wants points (1), curves (2) and surfaces (4).
    static std::int64_t findClosestCurve3D(ZdiGeodataSet* set, std::int32_t kindMask, double x1, double y1,
                                           double z1, double x2, double y2, double z2, double& vertexDistance,
                                           double& vertexX, double& vertexY, double& vertexZ,
                                           double& segmentDistance, double& segmentX, double& segmentY,
                                           double& segmentZ);

    // Position attributes: all but the arc group deleted; those that are neither the arc
    // group nor allowed reported (level 2, with the position's location); all detached
    // from the type registry.
    static void deletePositionAttributes(ZdiFeature* feature);
    static void validatePositionAttributes(ZdiGeoObject* object, const std::vector<std::string>& allowed,
                                           ZdiConflictSet* conflicts);
    static void removeReferencesToTyperegOnPositionAttributes(ZdiGeoObject* object);

private:
    // The features being walked, innermost first; each link lives on the stack.
    struct Enclosing {
        const ZdiFeature* feature;
        const Enclosing* outer;
    };
    bool encloses(const ZdiFeature* feature) const;
    bool iterateFeature(ZdiFeature* feature);

    DRGdmIterateSpatialMethodInterface* method_;
    DRGdmIterateShape* shapes_;
    const Enclosing* enclosing_ = nullptr;
};
