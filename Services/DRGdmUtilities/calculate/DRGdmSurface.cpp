/*
 * Turns rings to a wanted direction, and rebuilds features that consist of one polygon surface as
 * a reference point plus a complex surface. Both jobs descend through sets first. The direction
 * work ends at single boundaries, where runsClockwise measures and reverse rewrites the list of
 * curves. The conversion ends in convertFeature, which finishes the new geometry before it touches
 * the feature, so that a failure leaves the feature unchanged.
 */
#include "DRGdmSurface.h"

#include <memory>
#include <set>
#include <vector>

#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmVector.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

using namespace drgdm::calc;

namespace {

// The boundary walked the other way: its curves last first, every sign flipped.
void reverse(ZdiBoundary* boundary)
{
    std::vector<ZdiCurveDirection*> reversed;
    // Both changes are needed to keep the ring connected: A false, B true, C false becomes C true,
    // B false, A true. The curves themselves are not altered, so other rings that use them are
    // unaffected.
    for (int i = boundary->numCurves() - 1; i >= 0; --i) {
        ZdiCurveDirection* direction = boundary->getCurve(i);
        reversed.push_back(new ZdiCurveDirection(!direction->isSigned(), direction->getCurve()));
    }
    // The old directions are read in the loop above, so the list may only be emptied after it.
    boundary->clearCurves();
    for (ZdiCurveDirection* direction : reversed)
        boundary->appendCurve(direction);
}

} // namespace

// Measures the ring as the only entry, index 0, of a temporary vector.
bool DRGdmSurface::runsClockwise(ZdiBoundary* boundary)
{
    DRGdmVector rings;
    rings.addSpatial(boundary, 0, 0, false);
    return rings.isClockwise(0);
}

DRGdmSurface::DRGdmSurface() = default;

DRGdmSurface::~DRGdmSurface() = default;

void DRGdmSurface::makeClockwise(ZdiGeoObject* object, bool clockwise, ZdiConflictSet* conflicts)
{
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            makeClockwise(set->getComposite(i), clockwise, conflicts);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            makeClockwise(feature->getSpatial(i), clockwise, conflicts);
    } else if (auto* surface = as<ZdiComplexSurface>(object)) {
        makeClockwise(surface->getExterior(), clockwise, conflicts);
        // Interiors get false whatever the caller asked for, so a counter-clockwise hole is turned
        // and a clockwise one is kept.
        for (int i = 0; i < surface->numInteriors(); ++i)
            makeClockwise(surface->getInterior(i), false, conflicts);
    } else if (auto* boundary = as<ZdiBoundary>(object)) {
        // A ring is reversed when its direction equals the flag: with true a clockwise ring is
        // turned and a counter-clockwise one stays. A second call with the same flag therefore
        // changes nothing.
        if (runsClockwise(boundary) == clockwise)
            reverse(boundary);
    }
}

void DRGdmSurface::convertPolygonToSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    ZdiConflictSet own;
    ZdiConflictSet* sink = conflicts != nullptr ? conflicts : &own;
    std::set<const ZdiGeoObject*> visited;
    DRGdmCalculate().arcsToPolylines(object, conflicts, true, &visited);
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            convertPolygonToSurface(set->getComposite(i), sink);
        return;
    }
    convertFeature(object);
}

// Members of a set go through convertPolygonToSurface and so do get their arcs replaced; only an
// object that is not a set goes straight to convertFeature.
void DRGdmSurface::convertPolygonFeature(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            convertPolygonToSurface(set->getComposite(i), conflicts);
        return;
    }
    convertFeature(object);
}

void DRGdmSurface::convertFeature(ZdiGeoObject* object)
{
    auto* feature = as<ZdiFeature>(object);
    // A converted feature has two spatials, so running the conversion again passes it by.
    if (feature == nullptr || feature->numSpatials() != 1)
        return;
    auto* old = as<ZdiGeometrySurface>(feature->getSpatial(0));
    auto* polygon = old != nullptr ? as<ZdiPolygon>(old->getShape()) : nullptr;
    if (polygon == nullptr || polygon->getBoundary() == nullptr)
        return;
    ZdiSpatialObjectType* type = old->getSpatialObjectType();
    ZdiSpatialReferenceSystem* srs = old->getSpatialReferenceSystem();
    // The cast is unchecked: the polygon's boundary has to be a polyline. A clone is used so that
    // the new curve does not share its shape with the old surface.
    auto* ring = static_cast<ZdiPolyline*>(polygon->getBoundary()->clone());
    auto* segment = new ZdiCurveSegment(nullptr, srs, ring);
    auto* boundary = new ZdiBoundary(type, srs);
    boundary->appendCurve(new ZdiCurveDirection(false, segment));
    auto* surface = new ZdiComplexSurface(type, srs, boundary);
    ZdiPosition* inside = DRGdmCalculate().getPositionInside(surface);
    if (inside == nullptr) {
        // No reference point can be found: the polygon stays as it was.
        delete surface;
        return;
    }
    // The point takes the polygon's place at index 0 and the surface follows at index 1. The old
    // surface is not used after this line.
    feature->setSpatial(0, new ZdiSinglePoint(type, srs, inside));
    feature->addSpatial(surface);
}
