/*
 * Moves single positions and whole features. movePosition brings the old position to the new one's
 * dimension where asked, drops polyline arcs whose radius no longer fits, and lists or degrades
 * the composites that refer to the curve; moveCommonPosition runs it over several features for one
 * shared place. moveFeature shifts a feature's geometry in place by fixed offsets, while its
 * callers moveComposite and moveFeatures check the composite first and list it for replacement
 * afterwards. The protect flags turn changes that would break an arc, surface or path into
 * refusals.
 */
#include "DRGdmEdit.h"

#include <cmath>
#include <memory>

#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "ZdiArc.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

// When the kind has to change, the reference is set to a new object and the old one is not
// deleted; the caller notices the changed pointer and must store it in its geometry. Where only
// the height is set, x and y stay old, so callers set these afterwards.
bool DRGdmEdit::matchPositionDimension(ZdiPosition*& position, const ZdiPosition* newPosition)
{
    if (position == nullptr || newPosition == nullptr)
        return true;
    const bool new3D = drgdm::isPosition3D(newPosition);
    const double height = drgdm::heightOf(newPosition);
    if (is<ZdiPosition2D>(position)) {
        // A height under -80000 is not taken over by a 2D position: with -90000 it stays 2D, with
        // 12.5 it becomes 3D. Positions that are 3D already take the height without this limit.
        if (new3D && height >= -80000.0)
            position = new ZdiPosition3D(newPosition->getX(), newPosition->getY(), height);
    } else if (auto* p3 = as<ZdiPosition3D>(position)) {
        if (new3D)
            p3->setZ(height);
        else
            position = new ZdiPosition2D(newPosition->getX(), newPosition->getY());
    } else if (auto* p3a = as<ZdiPosition3DWAttributes>(position)) {
        if (new3D) {
            p3a->setZ(height);
        } else {
            position = as2D(p3a);
            position->setX(newPosition->getX());
            position->setY(newPosition->getY());
        }
    } else if (is<ZdiPosition2DWAttributes>(position)) {
        if (new3D && height >= -80000.0) {
            position = as3D(position, height);
            position->setX(newPosition->getX());
            position->setY(newPosition->getY());
        }
    }
    return true;
}

// Takes either a set, where compositeIndex picks the feature, or the feature itself, where that
// index only must not be negative. With common set, moving a shared end does not count as breaking
// the curve away from its neighbours.
bool DRGdmEdit::movePosition(bool common, ZdiGeoObject* object, long compositeIndex, int positionIndex,
                             const ZdiPosition* newPosition, bool adapt, int flags,
                             ZdiConflictSet* conflicts)
{
    if (positionIndex < 0 || compositeIndex < 0 || object == nullptr || newPosition == nullptr)
        return false;
    ZdiGeodataSet* set = as<ZdiGeodataSet>(object);
    ZdiGeoObject* target = object;
    if (set != nullptr) {
        if (compositeIndex >= set->numComposites())
            return false;
        target = set->getComposite(compositeIndex);
    }
    auto* feature = as<ZdiFeature>(target);
    if (feature == nullptr)
        return false;
    ZdiSpatialPropertyObject* spatial = DRGdmIterateSpatial::isSurface(feature)
                                            ? DRGDM::getSinglePoint(feature)
                                            : firstSpatial(feature);
    if (spatial == nullptr)
        return false;
    if (set != nullptr)
        makeSequence(set);
    const std::int64_t id = feature->getPersistentID();

    if (auto* point = as<ZdiSinglePoint>(spatial)) {
        ZdiPosition* position = point->getPosition();
        if (position == nullptr)
            return false;
        if (adapt) {
            ZdiPosition* matched = position;
            matchPositionDimension(matched, newPosition);
            // The pointer differs only when the kind has changed; otherwise the point already
            // holds the object.
            if (matched != position)
                point->setPosition(matched);
            position = matched;
        }
        position->setX(newPosition->getX());
        position->setY(newPosition->getY());
        addToReplace(feature);
        return true;
    }
    auto* curve = as<ZdiCurveSegment>(spatial);
    if (curve == nullptr) {
        report(conflicts, 54, 21, 0, id, spatial->type_str());
        return false;
    }
    if (curve->getShape() == nullptr) {
        report(conflicts, 7, 21, 0, id);
        return false;
    }
    auto listReferring = [&] {
        Indices referring;
        findReferringComposites(set, curve, referring);
        replaceReferringFeatures(set, referring);
    };
    if (auto* polyline = as<ZdiPolyline>(curve->getShape())) {
        const int k = positionIndex;
        const int n = polyline->numPositions();
        if (k >= n) {
            report(conflicts, 11, 21, 0, id);
            return false;
        }
        // A chord cannot be longer than twice the radius. With radius 10 and the previous position
        // at (0,0), a move to (25,0) is out of reach: under protectArc it is refused, otherwise
        // BUE is deleted from the position that carries the radius.
        bool refuse = false;
        double radius = 0.0;
        bool large = false;
        // The arc that ends at k.
        if (k > 0 && DRGDM::getRadius(polyline->getPosition(k), radius, large) && radius != 0.0 &&
            planeDistance(newPosition, polyline->getPosition(k - 1)) > 2.0 * std::fabs(radius)) {
            if ((flags & protectArc) != 0)
                refuse = true;
            else
                deletePositionAttribute(polyline->getPosition(k), "BUE", true);
        }
        // The arc that starts at k.
        radius = 0.0;
        // The radius of the following arc is stored on k + 1, so that position loses it. One flag
        // governs both arcs, so when it is set neither radius has been deleted before the refusal.
        if (k < n - 1 && DRGDM::getRadius(polyline->getPosition(k + 1), radius, large) && radius != 0.0 &&
            planeDistance(newPosition, polyline->getPosition(k + 1)) > 2.0 * std::fabs(radius)) {
            if ((flags & protectArc) != 0) {
                report(conflicts, 55, 21, 0, id);
                return false;
            }
            deletePositionAttribute(polyline->getPosition(k + 1), "BUE", true);
        }
        if (refuse) {
            report(conflicts, 55, 21, 0, id);
            return false;
        }
        bool brokeShared = false;
        // Curves meet others at their ends, so only a first or last position can tear a shared
        // curve from its neighbours, and only when it moves further than the tolerance. Without
        // protection the referring composites are degraded.
        if (curve->getRef() > 1 && planeDistance(newPosition, polyline->getPosition(k)) > samePositionTolerance &&
            !common && (k == 0 || k == n - 1)) {
            if ((flags & (protectSurface | protectPath)) != 0) {
                report(conflicts, 74, 21, 6, id, spatial->type_str());
                return false;
            }
            brokeShared = true;
            if (set != nullptr) {
                Indices referring;
                findReferringComposites(set, curve, referring);
                degradeReferringFeatures(set, referring);
            }
        }
        ZdiPosition* position = polyline->getPosition(k);
        if (adapt) {
            ZdiPosition* matched = position;
            matchPositionDimension(matched, newPosition);
            if (matched != position)
                polyline->setPosition(k, matched);
            position = matched;
        }
        position->setX(newPosition->getX());
        position->setY(newPosition->getY());
        // Composites that were degraded above have been handled already; otherwise they are listed
        // because the curve they use has changed.
        if (!brokeShared)
            listReferring();
        addToReplace(feature);
        return true;
    }
    if (auto* arc = as<ZdiArc>(curve->getShape())) {
        // Index 0 moves the start, any other index the end.
        const bool moveStart = positionIndex == 0;
        ZdiPosition* moving = moveStart ? arc->getStartPosition() : arc->getEndPosition();
        ZdiPosition* fixed = moveStart ? arc->getEndPosition() : arc->getStartPosition();
        if (moving == nullptr || fixed == nullptr)
            return false;
        // Read before an end moves, so that the rebuilt arc keeps the old radius and size.
        const double radius = arc->getRadius();
        const bool large = arc->isMajor();
        if (adapt) {
            ZdiPosition* matched = moving;
            matchPositionDimension(matched, newPosition);
            if (matched != moving) {
                if (moveStart)
                    arc->setStartPosition(matched);
                else
                    arc->setEndPosition(matched);
            }
            moving = matched;
        }
        const double d = planeDistance(newPosition, fixed);
        // With radius 10, the fixed end at (0,0) and a new place at (50,0), f is 20 / 50 - 0.0001
        // = 0.3999 and the end lands at (19.995,0), just inside the diameter of 20. The division
        // needs d above zero, which holds there as long as the radius is not 0.
        if (d < 2.0 * std::fabs(radius)) {
            moving->setX(newPosition->getX());
            moving->setY(newPosition->getY());
        } else {
            // Out of the arc's reach: as far as the radius allows towards the new place.
            const double f = std::fabs(2.0 * radius / d) - 0.0001;
            moving->setX(fixed->getX() + f * (newPosition->getX() - fixed->getX()));
            moving->setY(fixed->getY() + f * (newPosition->getY() - fixed->getY()));
        }
        ZdiPosition* start = arc->getStartPosition();
        ZdiPosition* end = arc->getEndPosition();
        // Serves only to find the middle that fits the moved ends; the arc keeps its own position
        // objects and their heights.
        ZdiArc bent(radius, large, new ZdiPosition2D(start->getX(), start->getY()),
                    new ZdiPosition2D(end->getX(), end->getY()));
        if (ZdiPosition* mid = arc->getMidPosition()) {
            mid->setX(bent.getMidPosition()->getX());
            mid->setY(bent.getMidPosition()->getY());
        }
        listReferring();
        addToReplace(feature);
        return true;
    }
    report(conflicts, 54, 21, 0, id, spatial->type_str());
    return false;
}

// Moves the same place on several features, so that their joint stays closed. A composite uses the
// first pair with its ID. The results of the single moves are not passed on, so true says only
// that there was a set.
bool DRGdmEdit::moveCommonPosition(ZdiGeodataSet* set,
                                   const std::vector<std::pair<std::int64_t, int>>& positions,
                                   const ZdiPosition* newPosition, bool adapt, int flags,
                                   ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return false;
    for (int i = 0; i < set->numComposites(); ++i) {
        ZdiGeoObject* composite = set->getComposite(i);
        if (composite == nullptr)
            continue;
        for (const auto& [id, index] : positions) {
            if (id == composite->getPersistentID()) {
                movePosition(true, set, i, index, newPosition, adapt, flags, conflicts);
                break;
            }
        }
    }
    return true;
}

// The y offset comes before the x offset, as in the other offset methods here. A height that is
// not defined is left alone, so that adding dz cannot make it look like a real one.
void DRGdmEdit::offsetPosition(ZdiPosition* position, double dy, double dx, double dz, bool moveHeights)
{
    if (position == nullptr)
        return;
    if (moveHeights && hasDefinedHeight(position)) {
        if (auto* p3 = as<ZdiPosition3D>(position))
            p3->setZ(p3->getZ() + dz);
        else if (auto* p3a = as<ZdiPosition3DWAttributes>(position))
            p3a->setZ(p3a->getZ() + dz);
    }
    position->setX(position->getX() + dx);
    position->setY(position->getY() + dy);
}

// Shifts the geometry but does not list the feature for replacement; the caller does that. Without
// a set no composites can be looked up, and curves are shifted without that check.
bool DRGdmEdit::moveFeature(ZdiFeature* feature, double dy, double dx, double dz, bool moveHeights,
                            ZdiConflictSet* conflicts, ZdiGeodataSet* set, int flags)
{
    if (feature == nullptr)
        return false;
    for (int s = 0; s < feature->numSpatials(); ++s) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(s);
        if (auto* point = as<ZdiSinglePoint>(spatial)) {
            offsetPosition(point->getPosition(), dy, dx, dz, moveHeights);
        } else if (auto* curve = as<ZdiCurveSegment>(spatial)) {
            if (curve->getShape() == nullptr)
                continue;
            ZdiSpatialObjectType* type = curve->getSpatialObjectType();
            const std::string name = type != nullptr ? type->getName() : std::string();
            // Only curves with one of these type names, or with no type, are looked up for
            // composites that refer to them.
            const bool shared = type == nullptr || name == "KURVE" || name == "BUEP" || name == "BUE" ||
                                name == "LINJE";
            if (set != nullptr && shared) {
                Indices referring;
                findReferringComposites(set, curve, referring);
                // Moving the curve alone would pull it away from the composites that use it, so
                // the move is refused or they are degraded before its positions change.
                if (!referring.empty()) {
                    if ((flags & (protectSurface | protectPath)) != 0) {
                        report(conflicts, 158, 21, 9, feature->getPersistentID());
                        return false;
                    }
                    degradeReferringFeatures(set, referring);
                }
            }
            if (auto* polyline = as<ZdiPolyline>(curve->getShape())) {
                for (int i = 0; i < polyline->numPositions(); ++i)
                    offsetPosition(polyline->getPosition(i), dy, dx, dz, moveHeights);
            } else if (auto* arc = as<ZdiArc>(curve->getShape())) {
                // All three points shift alike, so the arc keeps its radius.
                offsetPosition(arc->getStartPosition(), dy, dx, dz, moveHeights);
                offsetPosition(arc->getMidPosition(), dy, dx, dz, moveHeights);
                offsetPosition(arc->getEndPosition(), dy, dx, dz, moveHeights);
            }
        } else if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
            if (auto* circle = as<ZdiCircle>(surface->getShape())) {
                // The centre is enough, as a shift does not change the circle's size.
                offsetPosition(circle->getCenter(), dy, dx, dz, moveHeights);
            } else if (auto* polygon = as<ZdiPolygon>(surface->getShape())) {
                if (ZdiPolyline* ring = polygon->getBoundary())
                    for (int i = 0; i < ring->numPositions(); ++i)
                        offsetPosition(ring->getPosition(i), dy, dx, dz, moveHeights);
            }
        } else if (auto* points = as<ZdiMultiPoint>(spatial)) {
            for (int i = 0; i < points->numPoints(); ++i)
                if (points->getPoint(i) != nullptr)
                    offsetPosition(points->getPoint(i)->getPosition(), dy, dx, dz, moveHeights);
        }
    }
    return true;
}

// The feature is listed only after moveFeature has succeeded, so a refused move does not enter it
// for replacement here.
bool DRGdmEdit::moveComposite(ZdiGeodataSet* set, long index, double dy, double dx, double dz,
                              bool moveHeights, int flags, ZdiConflictSet* conflicts)
{
    if (!checkComposite(set, static_cast<int>(index), conflicts))
        return false;
    makeSequence(set);
    auto* feature = as<ZdiFeature>(set->getComposite(index));
    const bool moved = moveFeature(feature, dy, dx, dz, moveHeights, conflicts, set, flags);
    if (moved)
        addToReplace(feature);
    return moved;
}

// Works through the IDs in order and stops at the first that is not found or is refused; features
// before it stay moved and listed. An ID given twice is moved twice: {5, 5} with dx 10 shifts it
// by 20.
bool DRGdmEdit::moveFeatures(ZdiGeodataSet* set, const std::vector<std::int64_t>& ids, double dy,
                             double dx, double dz, bool moveHeights, int flags,
                             ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return false;
    for (std::int64_t id : ids) {
        int index = -1;
        for (int i = 0; i < set->numComposites() && index < 0; ++i)
            if (set->getComposite(i) != nullptr && set->getComposite(i)->getPersistentID() == id)
                index = i;
        if (index < 0 || !checkComposite(set, index, conflicts))
            return false;
        makeSequence(set);
        auto* feature = as<ZdiFeature>(set->getComposite(index));
        if (!moveFeature(feature, dy, dx, dz, moveHeights, conflicts, set, flags))
            return false;
        addToReplace(feature);
    }
    return true;
}
