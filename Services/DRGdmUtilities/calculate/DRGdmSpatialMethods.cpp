/*
 * Walks a geo object with small method objects that count, collect, search or alter what they
 * meet. Each function at the end builds one method object on the stack, gives it the curve where
 * one is needed, passes it to walk and then reads the answer from its field or from the result of
 * the walk. The counting, collecting and changing methods leave their answer in fields or in the
 * objects themselves, while isSurface relies on the walk passing back the true of apply. The scans
 * over curve directions are templates because paths and boundaries offer the same calls.
 */
#include "DRGdmSpatialMethods.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"

using namespace drgdm::calc;

namespace {

// The index of the first curve direction of a path or boundary that refers to the
// curve, or -1.
template <class Ring>
int referenceTo(Ring* ring, const ZdiCurve* curve)
{
    const int n = ring->numCurves();
    for (int i = 0; i < n; ++i) {
        ZdiCurveDirection* d = ring->getCurve(static_cast<std::uint32_t>(i));
        // Curves are compared by address, so an equal copy does not match. A null direction is
        // passed over but still takes up its index.
        if (d != nullptr && d->getCurve() == curve)
            return i;
    }
    return -1;
}

// Flips the sign of every direction that refers to the curve and tells whether there was one. It
// does not stop at the first match as referenceTo does: a ring that uses the curve twice, signed
// false and true, ends with true and false.
template <class Ring>
bool turn(Ring* ring, const ZdiCurve* curve)
{
    bool changed = false;
    const int n = ring->numCurves();
    for (int i = 0; i < n; ++i) {
        ZdiCurveDirection* d = ring->getCurve(static_cast<std::uint32_t>(i));
        if (d != nullptr && d->getCurve() == curve) {
            d->setSigned(!d->isSigned());
            changed = true;
        }
    }
    return changed;
}

// Runs one spatial walk with the method object; positions are not offered.
bool walk(DRGdmIterateSpatialMethodInterface& method, ZdiGeoObject* object)
{
    // The walker is given the addresses of both objects, so they have to live until iterate
    // returns; the results stay in the caller's method object.
    DRGdmIterateShape shapes;
    DRGdmIterateSpatial walker(&method, &shapes);
    return walker.iterate(object, false);
}

} // namespace

DRGdmNumArcs::~DRGdmNumArcs() = default;

// A segment shaped as an arc adds one. A polyline adds one for each position that carries the
// radius attribute, so five positions of which two carry it add 2.
bool DRGdmNumArcs::apply(ZdiGeoObject* object)
{
    auto* segment = as<ZdiCurveSegment>(object);
    if (segment == nullptr)
        return false;
    ZdiCurveShape* shape = segment->getShape();
    if (is<ZdiArc>(shape)) {
        ++count;
    } else if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        if (n >= 2) {
            DRGdmAttribute access;
            for (int i = 0; i < n; ++i) {
                ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
                // The kind is tested first, so that the attribute search is only made on a
                // position that can have attributes.
                if (isPositionWithAttributes(p) && access.findAttributeIn(p, "BUE$RADIUS", 0) != nullptr)
                    ++count;
            }
        }
    }
    return false;
}

DRGdmNumInteriors::~DRGdmNumInteriors() = default;

bool DRGdmNumInteriors::apply(ZdiGeoObject* object)
{
    if (auto* complex = as<ZdiComplexSurface>(object))
        total += complex->numInteriors();
    return false;
}

DRGdmSetPersistentIdNegative::~DRGdmSetPersistentIdNegative() = default;

bool DRGdmSetPersistentIdNegative::apply(ZdiGeoObject* object)
{
    // Only positive identifiers are changed: 17 becomes -17, and 0 stays. An object reached a
    // second time is therefore not turned back to positive.
    if (object != nullptr && object->getPersistentID() > 0)
        object->setPersistentID(-object->getPersistentID());
    return false;
}

DRGdmGetShapes::~DRGdmGetShapes() = default;

// Adds the shape of a point, curve segment or geometry surface and answers false. Paths, complex
// surfaces and boundaries have no single shape to add and are answered with true.
bool DRGdmGetShapes::apply(ZdiGeoObject* object)
{
    if (auto* point = as<ZdiSinglePoint>(object))
        shapes.push_back(point->getPosition());
    else if (auto* segment = as<ZdiCurveSegment>(object))
        shapes.push_back(segment->getShape());
    else if (auto* surface = as<ZdiGeometrySurface>(object))
        shapes.push_back(surface->getShape());
    else if (is<ZdiPath>(object) || is<ZdiComplexSurface>(object) || is<ZdiBoundary>(object))
        return true;
    return false;
}

DRGdmIsSurface::~DRGdmIsSurface() = default;

bool DRGdmIsSurface::apply(ZdiGeoObject* object)
{
    return is<ZdiPath>(object) || is<ZdiComplexSurface>(object) || is<ZdiGeometrySurface>(object) ||
           is<ZdiBoundary>(object);
}

DRGdmChangeDirection::~DRGdmChangeDirection() = default;

bool DRGdmChangeDirection::apply(ZdiGeoObject* object)
{
    // The call to turn stands left of the ||, so it runs even when an earlier ring has already set
    // the flag. With the operands swapped, later rings would keep their old signs.
    if (auto* path = as<ZdiPath>(object))
        changed = turn(path, curve) || changed;
    else if (auto* ring = as<ZdiBoundary>(object))
        changed = turn(ring, curve) || changed;
    return false;
}

DRGdmFindSpatialsReferringCurve::~DRGdmFindSpatialsReferringCurve() = default;

bool DRGdmFindSpatialsReferringCurve::apply(ZdiGeoObject* object)
{
    int index = -1;
    if (auto* path = as<ZdiPath>(object))
        index = referenceTo(path, curve);
    else if (auto* ring = as<ZdiBoundary>(object))
        index = referenceTo(ring, curve);
    if (index < 0)
        return false;
    // An index of 0 or more can only come from the path or boundary branch, so the object is of
    // one of these two classes and the cast holds.
    found = static_cast<ZdiSpatialPropertyObject*>(object);
    return true;
}

DRGdmFindIndexOfCurve::~DRGdmFindIndexOfCurve() = default;

bool DRGdmFindIndexOfCurve::apply(ZdiGeoObject* object)
{
    int i = -1;
    if (auto* path = as<ZdiPath>(object))
        i = referenceTo(path, curve);
    else if (auto* ring = as<ZdiBoundary>(object))
        i = referenceTo(ring, curve);
    if (i < 0)
        return false;
    index = i;
    return true;
}

DRGdmReferredFeaturePersistentIDs::~DRGdmReferredFeaturePersistentIDs() = default;

bool DRGdmReferredFeaturePersistentIDs::apply(ZdiGeoObject* object)
{
    // Keeps the last eight decimal digits: 1200000345 gives 345. The remainder takes the sign of
    // the identifier, so -1200000345 gives -345. Segments met more than once are entered each
    // time.
    if (auto* segment = as<ZdiCurveSegment>(object))
        identifiers.push_back(segment->getPersistentID() % 100000000);
    return false;
}

// ---------------------------------------------------------------------------------------
// The walks that run them

std::int32_t DRGdmIterateSpatial::numArcs(ZdiGeoObject* object)
{
    DRGdmNumArcs method;
    walk(method, object);
    return method.count;
}

std::int32_t DRGdmIterateSpatial::numInteriors(ZdiGeoObject* object)
{
    DRGdmNumInteriors method;
    walk(method, object);
    return method.total;
}

void DRGdmIterateSpatial::setPersistentIdNegative(ZdiGeoObject* object)
{
    DRGdmSetPersistentIdNegative method;
    walk(method, object);
}

std::vector<ZdiShape*> DRGdmIterateSpatial::getShapes(ZdiGeoObject* object)
{
    DRGdmGetShapes method;
    walk(method, object);
    return method.shapes;
}

// The method has no field for its answer; it is the result of the walk that counts.
bool DRGdmIterateSpatial::isSurface(ZdiGeoObject* object)
{
    DRGdmIsSurface method;
    return walk(method, object);
}

// Reports whether at least one direction was reversed, not how many.
bool DRGdmIterateSpatial::changeDirection(ZdiGeoObject* object, ZdiCurve* curve)
{
    DRGdmChangeDirection method;
    method.setCurve(curve);
    walk(method, object);
    return method.changed;
}

ZdiSpatialPropertyObject* DRGdmIterateSpatial::findSpatialReferringCurve(ZdiGeoObject* object, ZdiCurve* curve)
{
    DRGdmFindSpatialsReferringCurve method;
    method.setCurve(curve);
    walk(method, object);
    return method.found;
}

// Uses the same test as findSpatialReferringCurve on the same walk, so when a reference exists the
// index counts within the ring which that function returns for the same arguments.
std::int32_t DRGdmIterateSpatial::findIndexOfCurve(ZdiGeoObject* object, ZdiCurve* curve)
{
    DRGdmFindIndexOfCurve method;
    method.setCurve(curve);
    walk(method, object);
    return method.index;
}

std::vector<std::int64_t> DRGdmIterateSpatial::getReferredFeaturePersistentIDs(ZdiFeature* feature)
{
    DRGdmReferredFeaturePersistentIDs method;
    walk(method, feature);
    return method.identifiers;
}
