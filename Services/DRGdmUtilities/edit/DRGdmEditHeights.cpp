/*
 * Cleans up heights and doubled positions in geometry. removeUndefinedZ walks from a set or
 * feature down to its points and curves, and removeUndefinedZOfShape goes on through the shape to
 * the single positions. A position is not stripped of its height in place: a 2D replacement is
 * handed back and whatever holds the position stores it. removePositionsEqualInXY thins out
 * neighbouring polyline positions that coincide in plan, choosing the one to keep by accuracy
 * first and height second. None of this is listed in the actions, so recording a change is up to
 * the caller.
 */
#include "DRGdmEdit.h"

#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiSurfaceShapes.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

// The answer tells whether this kind of object is handled, not whether a low height was found.
// Answers from nested calls are ignored, so a set gives true even if something inside it gave
// false.
bool DRGdmEdit::removeUndefinedZ(bool remove, ZdiGeoObject* object, ZdiConflictSet* conflicts,
                                 double limit)
{
    if (auto* point = as<ZdiSinglePoint>(object)) {
        if (ZdiPosition* replacement = removeUndefinedZOfShape(remove, point->getPosition(), conflicts, limit))
            point->setPosition(replacement);
        return true;
    }
    if (auto* curve = as<ZdiCurveSegment>(object)) {
        // The result can be ignored: polylines and arcs store the replacements themselves and
        // answer null.
        removeUndefinedZOfShape(remove, curve->getShape(), conflicts, limit);
        return true;
    }
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            removeUndefinedZ(remove, set->getComposite(i), conflicts, limit);
        return true;
    }
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            removeUndefinedZ(remove, feature->getSpatial(i), conflicts, limit);
        return true;
    }
    if (auto* points = as<ZdiMultiPoint>(object)) {
        for (int i = 0; i < points->numPoints(); ++i)
            removeUndefinedZ(remove, points->getPoint(i), conflicts, limit);
        return true;
    }
    return false;
}

ZdiPosition* DRGdmEdit::removeUndefinedZOfShape(bool remove, ZdiShape* shape, ZdiConflictSet* conflicts,
                                                double limit)
{
    if (auto* polyline = as<ZdiPolyline>(shape)) {
        for (int i = 0; i < polyline->numPositions(); ++i)
            if (ZdiPosition* replacement =
                    removeUndefinedZOfShape(remove, polyline->getPosition(i), conflicts, limit))
                polyline->setPosition(i, replacement);
        return nullptr;
    }
    if (auto* arc = as<ZdiArc>(shape)) {
        if (ZdiPosition* r = removeUndefinedZOfShape(remove, arc->getStartPosition(), conflicts, limit))
            arc->setStartPosition(r);
        if (ZdiPosition* r = removeUndefinedZOfShape(remove, arc->getMidPosition(), conflicts, limit))
            arc->setMidPosition(r);
        if (ZdiPosition* r = removeUndefinedZOfShape(remove, arc->getEndPosition(), conflicts, limit))
            arc->setEndPosition(r);
        return nullptr;
    }
    if (auto* polygon = as<ZdiPolygon>(shape)) {
        removeUndefinedZOfShape(remove, polygon->getBoundary(), conflicts, limit);
        return nullptr;
    }
    // When addConflict answers false the attribute was not taken over and has to be deleted here.
    auto reportHeight = [conflicts](const ZdiPosition3D* p) {
        if (conflicts == nullptr)
            return;
        ZdiAttribute* where = DRGDM::getCoordinateAttribute(p->getX(), p->getY(), drgdm::noHeight);
        if (!DRGDM::addConflict(37, 20, 0, 0, where, conflicts, p->getZ()))
            delete where;
    };
    if (auto* p = as<ZdiPosition3D>(shape)) {
        // A height equal to the limit is kept.
        if (p->getZ() >= limit)
            return nullptr;
        if (remove)
            return new ZdiPosition2D(p->getX(), p->getY());
        reportHeight(p);
        return nullptr;
    }
    // With limit -1000 and height -5000, a plain 3D position loses its height while one with
    // attributes keeps it.
    if (auto* p = as<ZdiPosition3DWAttributes>(shape)) {
        // Positions with attributes keep the model's own limit.
        if (p->getZ() >= -89000.0)
            return nullptr;
        if (remove)
            return as2D(p);
        reportHeight(p);
        return nullptr;
    }
    return nullptr;
}

bool DRGdmEdit::hasDefinedHeight(const ZdiPosition* position)
{
    return drgdm::isPosition3D(position) && drgdm::heightOf(position) > -89999.0;
}

namespace {

ZdiAttribute* accuracyOf(DRGdmAttribute& attribute, ZdiPosition* position)
{
    if (!drgdm::isPositionWithAttributes(position))
        return nullptr;
    // The hex escape ends at Y, which is no hex digit; a letter from A to F there would be read as
    // part of it.
    return attribute.findAttributeIn(position, "KVALITET$N\xD8YAKTIGHET", 0);
}

} // namespace

// Only neighbours along the line are compared, so the equal first and last positions of a closed
// ring do not count as doubles. A line of two positions is left as it is and gives true; a shorter
// one gives false.
bool DRGdmEdit::removePositionsEqualInXY(ZdiSpatialPropertyObject* spatial, double tolerance,
                                         ZdiConflictSet* conflicts)
{
    ZdiShape* shape = DRGDM::getShape(spatial, 0);
    if (shape == nullptr)
        return false;
    if (auto* polygon = as<ZdiPolygon>(shape))
        shape = polygon->getBoundary();
    auto* polyline = as<ZdiPolyline>(shape);
    if (polyline == nullptr)
        return false;
    // Gives the attribute calls below a conflict set to report to when the caller passed none.
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    const int n = polyline->numPositions();
    if (n <= 2)
        return n == 2;
    int i = 0;
    while (i < polyline->numPositions() - 1) {
        ZdiPosition* p = polyline->getPosition(i);
        ZdiPosition* q = polyline->getPosition(i + 1);
        const double d = planeDistance(p, q);
        // Written as a negation so that a distance that is not a number also moves on instead of
        // dropping a position.
        if (!(d < tolerance)) {
            ++i;
            continue;
        }
        bool dropFirst = false;
        ZdiAttribute* accuracyP = accuracyOf(attribute, p);
        ZdiAttribute* accuracyQ = accuracyOf(attribute, q);
        // Accuracy is weighed before height: once either position carries one, the heights are not
        // compared.
        if (accuracyP != nullptr && accuracyQ != nullptr) {
            auto* ip = as<ZdiIntegerAttribute>(accuracyP);
            auto* iq = as<ZdiIntegerAttribute>(accuracyQ);
            if (ip == nullptr || iq == nullptr) {
                ++i;
                continue;
            }
            // The lower value wins: 20 at p against 10 at q drops p. With equal values q is
            // dropped.
            dropFirst = iq->getValue() < ip->getValue();
        } else if (accuracyP != nullptr) {
            dropFirst = false;
        } else if (accuracyQ != nullptr) {
            dropFirst = true;
        } else {
            const bool definedP = hasDefinedHeight(p);
            const bool definedQ = hasDefinedHeight(q);
            if (definedP && definedQ) {
                // Same place but different heights is a vertical step in the line, so both
                // positions stay.
                if (drgdm::heightOf(p) != drgdm::heightOf(q)) {
                    ++i;
                    continue;
                }
                dropFirst = true;
            } else if (definedQ) {
                dropFirst = true;
            } else {
                dropFirst = false;
            }
        }
        const int dropped = dropFirst ? i : i + 1;
        const int kept = dropFirst ? i + 1 : i;
        ZdiPosition* drop = polyline->getPosition(dropped);
        ZdiPosition* keep = polyline->getPosition(kept);
        if (drgdm::isPositionWithAttributes(drop)) {
            ZdiAttribute* theme = attribute.findAttributeIn(drop, "PTEMA", 0);
            const bool keepHasTheme =
                drgdm::isPositionWithAttributes(keep) && attribute.findAttributeIn(keep, "PTEMA", 0) != nullptr;
            // The theme would vanish with the dropped position, so a clone moves to the kept one
            // unless that has a theme of its own.
            if (theme != nullptr && !keepHasTheme)
                attribute.setAttributeOfPolylinePosition(polyline, kept, nullptr, "PTEMA",
                                                         static_cast<ZdiAttribute*>(theme->clone()), 0,
                                                         conflicts);
        }
        // Needed only when the first of the pair goes. When the second goes, the arc it ended ran
        // between the two and disappears with it. fabs allows for a signed radius: with -5 the gap
        // may be up to 10.001.
        if (dropFirst) {
            double radius = 0.0;
            bool large = false;
            // The arc that ended at the dropped position ends at the kept one.
            if (DRGDM::getRadius(polyline->getPosition(dropped), radius, large) && kept >= 1 &&
                kept <= polyline->numPositions() - 1 && d <= std::fabs(2.0 * radius) + 0.001) {
                attribute.setAttributeOfPolylinePosition(polyline, kept, nullptr, "BUE$RADIUS",
                                                         new ZdiRealAttribute("RADIUS", nullptr, radius),
                                                         0, conflicts);
                attribute.setAttributeOfPolylinePosition(polyline, kept, nullptr, "BUE$STORBUE",
                                                         new ZdiIntegerAttribute("STORBUE", nullptr, large ? 1 : 0),
                                                         0, conflicts);
            }
        }
        // Attributes are carried over before this, while both indices still hold. Afterwards the
        // kept position sits at index i whichever one was dropped, so i stays put and the next
        // neighbour is compared with it; a run of doubles collapses this way.
        polyline->removePosition(dropped);
    }
    return true;
}
