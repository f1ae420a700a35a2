/*
 * Removes a run of positions from a polyline curve. removePosition does the checks and the removal
 * on a single spatial and records nothing; removePositions finds the feature by its id, calls it,
 * and then lists the feature and the composites that refer to its curve. The checks come before
 * the first removal, so a refused call leaves the polyline unchanged.
 */
#include "DRGdmEdit.h"

#include "DRGdmEditHelpers.h"
#include "ZdiGeodataSet.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

bool DRGdmEdit::removePosition(ZdiPersistentObject* spatial, long first, long count,
                               ZdiConflictSet* conflicts)
{
    if (spatial == nullptr)
        return false;
    auto* curve = as<ZdiCurveSegment>(spatial);
    if (curve == nullptr) {
        report(conflicts, 6, 21, 0, spatial->getPersistentID());
        return false;
    }
    if (curve->getShape() == nullptr) {
        report(conflicts, 7, 21, 0, curve->getPersistentID());
        return false;
    }
    auto* polyline = as<ZdiPolyline>(curve->getShape());
    if (polyline == nullptr) {
        report(conflicts, 9, 21, 0, curve->getPersistentID());
        return false;
    }
    const long n = polyline->numPositions();
    if (first < 0 || first >= n) {
        report(conflicts, 3, 21, 5, 0);
        return false;
    }
    // A count of -1 means up to the end: with 5 positions and first 3, positions 3 and 4 go and 0
    // to 2 stay.
    if (count == -1) {
        while (first < polyline->numPositions())
            polyline->removePosition(static_cast<std::uint32_t>(first));
    } else {
        if (first + count > n) {
            report(conflicts, 8, 21, 5, 0);
            return false;
        }
        // The index stays the same because the later positions move down after each removal: first
        // 1 and count 2 take out the old positions 1 and 2.
        for (long i = 0; i < count; ++i)
            polyline->removePosition(static_cast<std::uint32_t>(first));
    }
    // The first position ends no arc.
    if (ZdiPosition* start = positionAt(polyline, 0))
        deletePositionAttribute(start, "BUE", false);
    return true;
}

bool DRGdmEdit::removePositions(ZdiGeodataSet* set, std::int64_t id, long first, long count,
                                ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return false;
    ZdiGeoObject* composite = nullptr;
    for (int i = 0; i < set->numComposites() && composite == nullptr; ++i)
        if (set->getComposite(i) != nullptr && set->getComposite(i)->getPersistentID() == id)
            composite = set->getComposite(i);
    auto* feature = as<ZdiFeature>(composite);
    if (feature == nullptr || feature->numSpatials() != 1)
        return false;
    ZdiSpatialPropertyObject* spatial = feature->getSpatial(0);
    if (!removePosition(spatial, first, count, conflicts))
        return false;
    // Nothing is recorded until the removal has succeeded.
    makeSequence(set);
    addToReplace(feature);
    if (auto* curve = as<ZdiCurveSegment>(spatial)) {
        Indices referring;
        findReferringComposites(set, curve, referring);
        replaceReferringFeatures(set, referring);
    }
    return true;
}
