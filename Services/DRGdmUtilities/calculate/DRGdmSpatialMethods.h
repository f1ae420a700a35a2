/*
 * Declares visitors for one walk over a geo object: apply is called with the objects met, and
 * public fields gather the result for the caller to read afterwards. Fields are never reset, so a
 * second walk with the same object would add to the first; the functions that run them make a new
 * one each time. The classes that look for a curve need setCurve before the walk.
 */
#pragma once
// The spatial method objects: counts of arcs and interiors, identifiers made negative,
// shapes and referred identifiers collected, surfaces recognised, curve references
// reversed or found. Each acts on the exact classes it names and answers false for all
// others.
#include <cstdint>
#include <vector>

#include "DRGdmIterate.h"

class DRGdmNumArcs : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmNumArcs();

    std::int32_t count = 0;
};

class DRGdmNumInteriors : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmNumInteriors();

    std::int32_t total = 0;
};

// Has no result field, since its effect is on the objects visited.
class DRGdmSetPersistentIdNegative : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmSetPersistentIdNegative();
};

class DRGdmGetShapes : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmGetShapes();

    // The pointers are stored as the objects hand them out, in the order of the walk; nothing here
    // deletes them.
    std::vector<ZdiShape*> shapes;
};

class DRGdmIsSurface : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmIsSurface();
};

class DRGdmChangeDirection : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmChangeDirection();
    void setCurve(ZdiCurve* c) { curve = c; }

    ZdiCurve* curve = nullptr;
    // Once true it stays true for the rest of the walk.
    bool changed = false;
};

class DRGdmFindSpatialsReferringCurve : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmFindSpatialsReferringCurve();
    void setCurve(ZdiCurve* c) { curve = c; }

    // Null until a path or boundary refers to the curve; it points at the visited object itself,
    // not at a copy.
    ZdiSpatialPropertyObject* found = nullptr;
    ZdiCurve* curve = nullptr;
};

class DRGdmFindIndexOfCurve : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmFindIndexOfCurve();
    void setCurve(ZdiCurve* c) { curve = c; }

    std::int32_t index = 0;
    ZdiCurve* curve = nullptr;
};

class DRGdmReferredFeaturePersistentIDs : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override;
    virtual ~DRGdmReferredFeaturePersistentIDs();

    std::vector<std::int64_t> identifiers;
};
