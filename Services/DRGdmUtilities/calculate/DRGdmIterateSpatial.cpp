/*
 * Goes down the tree of geo objects depth first: an object is offered to the method object before
 * what it holds, and the shapes at the leaves go to the shape walker. iterate picks the branch by
 * class and calls itself for the members, through walkCurves for paths and boundaries and
 * iterateFeature for features. A true from the method object travels back up through these calls
 * and ends their loops, save at the exterior of a complex surface, while the shape walker's
 * answers are dropped.
 */
#include "DRGdmIterate.h"

#include "DRGdmCalcKinds.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiCurveShapes.h"
#include "ZdiSurface.h"

using drgdm::calc::as;

bool DRGdmIgnore::apply(ZdiGeoObject*)
{
    return false;
}

DRGdmIgnore::~DRGdmIgnore() = default;

DRGdmIterateSpatial::DRGdmIterateSpatial(DRGdmIterateSpatialMethodInterface* method,
                                         DRGdmIterateShape* shapes)
    : method_(method), shapes_(shapes)
{
}

DRGdmIterateSpatial::~DRGdmIterateSpatial() = default;

namespace {

// Curves are taken in their stored order. A sign turns the positions within one curve segment, not
// the order of the curves.
template <class Ring>
bool walkCurves(DRGdmIterateSpatial& walker, Ring* ring)
{
    const int n = ring->numCurves();
    for (int i = 0; i < n; ++i) {
        ZdiCurveDirection* direction = ring->getCurve(static_cast<std::uint32_t>(i));
        if (direction == nullptr)
            continue;
        // Each curve goes by its own sign: signs along nested paths do not combine.
        if (walker.iterate(direction->getCurve(), direction->isSigned()))
            return true;
    }
    return false;
}

} // namespace

bool DRGdmIterateSpatial::iterate(ZdiGeoObject* object, bool reverse)
{
    if (object == nullptr)
        return false;
    if (method_->apply(object))
        return true;

    if (auto* point = as<ZdiSinglePoint>(object)) {
        shapes_->iterate(point->getPosition(), false);
        return false;
    }
    // The one branch that uses reverse: a path reached with reverse true still walks its curves
    // from first to last.
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        shapes_->iterate(segment->getShape(), reverse);
        return false;
    }
    if (auto* surface = as<ZdiGeometrySurface>(object)) {
        shapes_->iterate(surface->getShape(), false);
        return false;
    }
    if (auto* path = as<ZdiPath>(object))
        return walkCurves(*this, path);
    if (auto* boundary = as<ZdiBoundary>(object))
        return walkCurves(*this, boundary);
    if (auto* complex = as<ZdiComplexSurface>(object)) {
        // The exterior's answer is not looked at.
        iterate(complex->getExterior(), false);
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i)
            if (iterate(complex->getInterior(static_cast<std::uint32_t>(i)), false))
                return true;
        return false;
    }
    if (auto* set = as<ZdiGeodataSet>(object)) {
        const int n = set->numComposites();
        for (int i = 0; i < n; ++i)
            if (iterate(set->getComposite(static_cast<std::uint32_t>(i)), false))
                return true;
        return false;
    }
    if (auto* feature = as<ZdiFeature>(object))
        return iterateFeature(feature);
    if (auto* points = as<ZdiMultiPoint>(object)) {
        const int n = points->numPoints();
        for (int i = 0; i < n; ++i)
            if (iterate(points->getPoint(static_cast<std::uint32_t>(i)), false))
                return true;
        return false;
    }
    return false;
}

// Compares pointers along the chain of features now being walked, so just the feature itself and
// its ancestors count. If A holds B and C and both hold D, D is walked twice, once under each.
bool DRGdmIterateSpatial::encloses(const ZdiFeature* feature) const
{
    for (const Enclosing* e = enclosing_; e != nullptr; e = e->outer)
        if (e->feature == feature)
            return true;
    return false;
}

bool DRGdmIterateSpatial::iterateFeature(ZdiFeature* feature)
{
    // Puts this feature in front of its ancestors. The link lives in this stack frame, so
    // enclosing_ must go back to the outer link before the return, also when the walk was stopped,
    // or it would point at a dead frame.
    const Enclosing here{feature, enclosing_};
    enclosing_ = &here;
    bool stopped = false;
    const int spatials = feature->numSpatials();
    for (int i = 0; i < spatials && !stopped; ++i)
        stopped = iterate(feature->getSpatial(static_cast<std::uint32_t>(i)), false);
    const int parts = feature->numCompositions();
    for (int i = 0; i < parts && !stopped; ++i) {
        // With A composed of B and B composed of A, the walk visits A, then B, and passes over the
        // second A. A null part gets through the test, and iterate answers false for it.
        ZdiFeature* part = feature->getComposition(static_cast<std::uint32_t>(i));
        // A composition that encloses this feature closes a ring: it is walked already.
        if (!encloses(part))
            stopped = iterate(part, false);
    }
    enclosing_ = here.outer;
    return stopped;
}
