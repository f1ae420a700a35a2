/*
 * Turns the direction of a curve round. reverseShape swaps the ends of an arc shape or rebuilds a
 * polyline from back to front, and moves each radius to the position where its arc now ends.
 * reverseCurve applies this to a composite of a set and, when asked to record, lists the feature
 * and the composites whose reference to the curve had to change direction.
 */
#include "DRGdmEdit.h"

#include <memory>

#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "ZdiArc.h"
#include "ZdiGeodataSet.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

bool DRGdmEdit::reverseShape(ZdiSpatialObject* object, ZdiConflictSet* conflicts)
{
    ZdiSpatialObject* spatial = object;
    if (auto* feature = as<ZdiFeature>(object))
        spatial = firstSpatial(feature);
    auto* curve = as<ZdiCurveSegment>(spatial);
    if (curve == nullptr || curve->getShape() == nullptr)
        return false;
    if (auto* arc = as<ZdiArc>(curve->getShape())) {
        // Both copies are made before either end is set, as setting the start first would lose the
        // position that the end needs.
        ZdiPosition* start = copyOf(arc->getEndPosition());
        ZdiPosition* end = copyOf(arc->getStartPosition());
        arc->setStartPosition(start);
        arc->setEndPosition(end);
        return true;
    }
    auto* polyline = as<ZdiPolyline>(curve->getShape());
    if (polyline == nullptr)
        return false;
    if (polyline->numPositions() <= 1)
        return true;
    std::unique_ptr<ZdiPolyline> old(polyline->clone());
    polyline->clearPositions();
    // The arc that ended at old position k ends at old position k - 1 afterwards, with
    // the radius negated as it runs the other way.
    bool hasArc = false;
    double radius = 0.0;
    bool large = false;
    // Each round adds one position with the radius found in the round before. With A, B (radius 5)
    // and C, the result is C, B, A (radius -5): the arc from A to B now runs from B to A.
    for (int k = old->numPositions() - 1; k >= 0; --k) {
        ZdiPosition* current = old->getPosition(k);
        ZdiPosition* added = nullptr;
        if (hasArc) {
            added = toPositionWithAttributes(current);
            if (added == nullptr)
                added = copyOf(current);
            DRGDM::setRadius(added, -radius, large, conflicts);
        } else {
            added = copyOf(current);
            // The copy brings the radius of the arc that used to end here, which must go.
            deletePositionAttribute(added, "BUE", false);
        }
        radius = 0.0;
        large = false;
        hasArc = DRGDM::getRadius(current, radius, large);
        polyline->appendPosition(added);
    }
    return true;
}

bool DRGdmEdit::reverseCurve(ZdiGeodataSet* set, long index, bool record, ZdiConflictSet* conflicts)
{
    if (!checkComposite(set, static_cast<int>(index), conflicts))
        return false;
    if (record)
        makeSequence(set);
    auto* feature = as<ZdiFeature>(set->getComposite(index));
    reverseShape(feature, conflicts);
    ZdiCurveSegment* curve = firstCurve(feature);
    if (curve == nullptr)
        return false;
    if (!record)
        return true;
    addToReplace(feature);
    for (int i = 0; i < set->numComposites(); ++i) {
        if (i == index)
            continue;
        ZdiGeoObject* composite = set->getComposite(i);
        if (DRGdmIterateSpatial::changeDirection(composite, curve))
            addToReplace(composite);
    }
    return true;
}
