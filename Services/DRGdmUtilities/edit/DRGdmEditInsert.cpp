/*
 * Adds positions to existing curve geometry and closes open rings. insertPosition finds the
 * feature and hands its only spatial, with ownership of the position, to insertPositionInArc,
 * which changes the shape; after success the feature and the composites referring to its curve are
 * listed for replacement. A polyline takes the position between two others, a three-point arc is
 * split in two. Insertion refuses or drops positions lying on a neighbour, while appendPosition
 * and the closing methods make no such test.
 */
#include "DRGdmEdit.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "DRGdmCalcArc.h"
#include "DRGdmCalculate.h"
#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiArc.h"
#include "ZdiGeodataSet.h"
#include "ZdiSurface.h"
#include "hgBase.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

// Heights count only when both positions are 3D. With tolerance 0.01, heights 10.00 and 10.05 at
// one spot differ, but a 2D position there equals both. A distance of exactly the tolerance is
// still equal.
bool DRGdmEdit::positionsEqual(const ZdiPosition* a, const ZdiPosition* b, double tolerance)
{
    if (a == nullptr || b == nullptr)
        return false;
    if (planeDistance(a, b) > tolerance)
        return false;
    if (drgdm::isPosition3D(a) && drgdm::isPosition3D(b) &&
        std::fabs(drgdm::heightOf(a) - drgdm::heightOf(b)) > tolerance)
        return false;
    return true;
}

// The index is where the position would be inserted: with 4 positions, index 2 is compared with
// positions 1 and 2, index 0 with the first and index 4 with the last. The polyline must not be
// null.
bool DRGdmEdit::hasEqualNeighbour(const ZdiPosition* position, const ZdiPolyline* polyline,
                                  long index, double tolerance)
{
    const long n = polyline->numPositions();
    if (n == 0)
        return false;
    if (index == n)
        return positionsEqual(position, positionAt(polyline, n - 1), tolerance);
    if (index == 0)
        return positionsEqual(position, positionAt(polyline, 0), tolerance);
    if (index >= 1 && index < n)
        return positionsEqual(position, positionAt(polyline, index - 1), tolerance) ||
               positionsEqual(position, positionAt(polyline, index), tolerance);
    return false;
}

// A 2D object has no room for a height, so it is replaced by a 3D one and deleted. The caller must
// own it and drop older copies of the pointer.
bool DRGdmEdit::setPositionHeight(ZdiPosition*& position, double height)
{
    if (is<ZdiPosition2D>(position)) {
        ZdiPosition* replacement = new ZdiPosition3D(position->getX(), position->getY(), height);
        delete position;
        position = replacement;
    } else if (auto* p3 = as<ZdiPosition3D>(position)) {
        p3->setZ(height);
    } else if (auto* p3a = as<ZdiPosition3DWAttributes>(position)) {
        p3a->setZ(height);
    } else if (is<ZdiPosition2DWAttributes>(position)) {
        ZdiPosition* replacement = as3D(position, height);
        delete position;
        position = replacement;
    }
    return true;
}

bool DRGdmEdit::insertPositionInArc(ZdiPersistentObject* object, ZdiPosition* position, long index,
                                    bool interpolate, double tolerance, ZdiConflictSet* conflicts)
{
    // The position is the operation's from here on: stored, or deleted on leaving.
    std::unique_ptr<ZdiPosition> owned(position);
    if (tolerance < 0.0)
        tolerance = samePositionTolerance;
    if (object == nullptr || position == nullptr)
        return false;
    const std::int64_t id = object->getPersistentID();
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr && !is<ZdiCurveSegment>(object)) {
        report(conflicts, 10, 21, 0, id);
        return false;
    }
    ZdiCurveSegment* curve = feature != nullptr ? firstCurve(feature) : as<ZdiCurveSegment>(object);
    if (curve == nullptr)
        return false;
    if (curve->getShape() == nullptr) {
        report(conflicts, 7, 21, 0, id);
        return false;
    }
    DRGdmCalculate calc;
    if (auto* polyline = as<ZdiPolyline>(curve->getShape())) {
        const long n = polyline->numPositions();
        if (index > n || index < 0) {
            report(conflicts, 11, 21, 0, id);
            return false;
        }
        // Behind the last position there is nothing to interpolate towards, so conflict 12 is
        // reported and the height stays as given. A position equal to the last one is dropped with
        // success, while a duplicate further in is refused.
        if (index == n) {
            if (interpolate)
                report(conflicts, 12, 0, 0, id);
            if (!hasEqualNeighbour(position, polyline, index, tolerance))
                polyline->appendPosition(owned.release());
            return true;
        }
        if (hasEqualNeighbour(position, polyline, index, tolerance)) {
            report(conflicts, 58, 21, 0, id);
            return false;
        }
        if (interpolate) {
            double height = 0.0;
            if (calc.interpolateHeight(positionAt(polyline, index - 1), positionAt(polyline, index),
                                       position, height, conflicts)) {
                // setPositionHeight may delete the object and hand back another, so the unique_ptr
                // lets go first; it would otherwise delete a freed object.
                ZdiPosition* p = owned.release();
                setPositionHeight(p, height);
                owned.reset(p);
                position = p;
            }
        }
        // The radius is stored on the position where the arc ends, here the one the new position
        // will stand before.
        ZdiPosition* end = positionAt(polyline, index);
        double radius = 0.0;
        bool large = false;
        DRGDM::getRadius(end, radius, large);
        if (radius != 0.0 && index >= 1) {
            // The new position falls into the arc: both halves keep its radius.
            bool newLarge = false;
            // Both parts of an arc below a half turn stay below it, so only a large one is
            // measured. With a sweep of 270 degrees and the new position at 200, the first half
            // stays large and the remaining 70 become small; at 60 the first half is small and the
            // remaining 210 stay large.
            if (large) {
                hgArc2D arc = drgdm::calc::arcOf(positionAt(polyline, index - 1), end, radius, true);
                if (!arc.isValid())
                    return false;
                const hgPoint2D nearest = arc.closestPoint(drgdm::calc::pointOf(position));
                if (arc.locate(nearest) != hgLocInterior)
                    return false;
                const double sweep = arc.sweepAngle();
                const double angle = arc.angleFromStart(nearest);
                if (sweep - angle < std::numbers::pi)
                    DRGDM::setRadius(end, radius, false, nullptr);
                newLarge = angle > std::numbers::pi;
            }
            // Only a position with attributes can carry the radius. A plain one is deleted in the
            // exchange, so position must not be used below.
            ZdiPosition* p = withAttributes(owned.release());
            owned.reset(p);
            DRGDM::setRadius(p, radius, newLarge, nullptr);
        }
        polyline->insertPosition(static_cast<int>(index), owned.release());
        return true;
    }
    auto* arc = as<ZdiArc>(curve->getShape());
    if (arc == nullptr) {
        report(conflicts, 10, 21, 0, id);
        return false;
    }
    const ZdiPosition* start = arc->getStartPosition();
    const ZdiPosition* mid = arc->getMidPosition();
    const ZdiPosition* end = arc->getEndPosition();
    if (start == nullptr || mid == nullptr || end == nullptr)
        return false;
    hgArc2D planar;
    planar.setByThreePoints(drgdm::calc::pointOf(start), drgdm::calc::pointOf(mid),
                            drgdm::calc::pointOf(end));
    if (index >= 3 || index < 0) {
        report(conflicts, 11, 21, 0, id);
        return false;
    }
    // Index 2 replaces the arc's end position, 0 and 1 both split the arc.
    if (index == 2) {
        if (interpolate)
            report(conflicts, 12, 0, 0, id);
        if (planeDistance(position, end) > tolerance)
            arc->setEndPosition(copyOf(position));
        return true;
    }
    if (planeDistance(position, start) < tolerance) {
        report(conflicts, 58, 21, 0, id);
        return false;
    }
    if (interpolate) {
        double height = 0.0;
        if (calc.interpolateHeight(start, end, position, height, conflicts)) {
            ZdiPosition* p = owned.release();
            setPositionHeight(p, height);
            owned.reset(p);
            position = p;
        }
    }
    if (!planar.isValid())
        return false;
    const hgPoint2D nearest = planar.closestPoint(drgdm::calc::pointOf(position));
    if (planar.locate(nearest) != hgLocInterior)
        return false;
    const double along = planar.distanceAlong(nearest);
    const hgArc2D firstPart = planar.subArc(0.0, along);
    const hgArc2D secondPart = planar.subArc(along, planar.length());
    if (!firstPart.isValid() || !secondPart.isValid())
        return false;
    if (planeDistance(position, start) < tolerance || planeDistance(position, end) < tolerance)
        return false;
    // The second half becomes a further spatial of the feature; a bare curve segment has no place
    // for it.
    if (feature == nullptr) {
        report(conflicts, 10, 21, 0, id);
        return false;
    }
    position->setX(nearest.x);
    position->setY(nearest.y);
    // The copy is taken before the original is shortened, because it keeps the old end. Three
    // points define an arc, so each half also needs a middle within its own part.
    auto* second = new ZdiArc(*arc);
    second->setStartPosition(copyOf(position));
    const hgPoint2D secondMid = secondPart.midPoint();
    second->setMidPosition(new ZdiPosition2D(secondMid.x, secondMid.y));
    const hgPoint2D firstMid = firstPart.midPoint();
    arc->setMidPosition(new ZdiPosition2D(firstMid.x, firstMid.y));
    arc->setEndPosition(copyOf(position));
    feature->addSpatial(new ZdiCurveSegment(curve->getSpatialObjectType(),
                                            curve->getSpatialReferenceSystem(), second));
    return true;
}

// Works only on a feature with exactly one spatial. The position is taken over also when the call
// fails.
bool DRGdmEdit::insertPosition(ZdiGeodataSet* set, std::int64_t id, ZdiPosition* position,
                               long index, bool interpolate, double tolerance,
                               ZdiConflictSet* conflicts)
{
    std::unique_ptr<ZdiPosition> owned(position);
    int compositeIndex = 0;
    ZdiFeature* feature = getFeatureById(set, id, compositeIndex, conflicts);
    if (feature == nullptr || position == nullptr || feature->numSpatials() != 1)
        return false;
    ZdiSpatialPropertyObject* spatial = feature->getSpatial(0);
    if (!insertPositionInArc(spatial, owned.release(), index, interpolate, tolerance, conflicts))
        return false;
    makeSequence(set);
    addToReplace(feature);
    if (auto* curve = as<ZdiCurveSegment>(spatial)) {
        Indices referring;
        findReferringComposites(set, curve, referring);
        replaceReferringFeatures(set, referring);
    }
    return true;
}

// Takes over the position also on failure. It goes to the end of a polyline; arcs are refused with
// conflict 10.
bool DRGdmEdit::appendPosition(ZdiSpatialPropertyObject* spatial, ZdiPosition* position,
                               ZdiConflictSet* conflicts)
{
    std::unique_ptr<ZdiPosition> owned(position);
    const std::int64_t id = spatial != nullptr ? spatial->getPersistentID() : 0;
    auto* curve = as<ZdiCurveSegment>(spatial);
    if (curve == nullptr) {
        report(conflicts, 13, 21, 0, id);
        return false;
    }
    if (curve->getShape() == nullptr) {
        report(conflicts, 7, 21, 0, id);
        return false;
    }
    auto* polyline = as<ZdiPolyline>(curve->getShape());
    if (polyline == nullptr) {
        report(conflicts, 10, 21, 0, id);
        return false;
    }
    if (position == nullptr)
        return false;
    polyline->appendPosition(owned.release());
    return true;
}

// The start is appended without a look at the present end, so the line passed in must still be
// open.
bool DRGdmEdit::closePolyline(ZdiPolyline* polyline)
{
    if (polyline == nullptr || polyline->numPositions() < 3)
        return false;
    // A copy, because moving all positions would shift a shared object twice.
    polyline->appendPosition(copyOf(polyline->getStartPosition()));
    return true;
}

// Handles only a boundary of a single polyline curve, where repeating the start closes the ring;
// several curves or an arc give false.
bool DRGdmEdit::closeBoundary(ZdiBoundary* boundary)
{
    if (boundary == nullptr || boundary->numCurves() != 1 || boundary->getCurve(0) == nullptr)
        return false;
    ZdiPolyline* polyline = polylineOf(as<ZdiCurveSegment>(boundary->getCurve(0)->getCurve()));
    if (polyline == nullptr || polyline->numPositions() <= 2)
        return false;
    polyline->appendPosition(copyOf(polyline->getStartPosition()));
    return true;
}
