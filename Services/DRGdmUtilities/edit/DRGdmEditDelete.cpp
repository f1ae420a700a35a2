/*
 * Deletes whole features, single vectors of a curve and the ends of a curve. Whole features are
 * only listed in the erase action, so indices into the set still hold while several are deleted;
 * curves that survive are trimmed in place and listed in the replace action. Before a curve of a
 * set is erased or trimmed, the surfaces and paths using it are looked up, and the flags decide
 * between refusing and degrading them. The midCurve that takes a feature skips all this and just
 * trims.
 */
#include "DRGdmEdit.h"

#include <algorithm>

#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

namespace {

// Gathers persistent ids instead of pointers, because deleteFeature matches them against the first
// spatial of the features in the set. A curve met twice counts once.
void collectCurveIds(ZdiBoundary* boundary, std::set<std::int64_t>& ids)
{
    for (int i = 0; i < boundary->numCurves(); ++i) {
        ZdiCurveDirection* direction = boundary->getCurve(i);
        if (direction != nullptr && direction->getCurve() != nullptr)
            ids.insert(direction->getCurve()->getPersistentID());
    }
}

} // namespace

bool DRGdmEdit::deleteFeature(ZdiGeodataSet* set, long index, bool building, int flags,
                              ZdiConflictSet* conflicts)
{
    if (!checkComposite(set, static_cast<int>(index), conflicts))
        return false;
    makeSequence(set);
    auto* feature = as<ZdiFeature>(set->getComposite(index));
    ZdiSpatialPropertyObject* spatial = firstSpatial(feature);
    if (spatial == nullptr) {
        addToErase(feature);
        return true;
    }
    // Filled only when building is set; while it is empty the pass over the whole set at the end
    // is skipped.
    std::set<std::int64_t> curveIds;
    if (is<ZdiSinglePoint>(spatial) || is<ZdiMultiPoint>(spatial)) {
        addToErase(feature);
    } else if (auto* curve = as<ZdiCurveSegment>(spatial)) {
        Indices referring;
        findReferringComposites(set, curve, referring);
        // Either flag refuses, whether a surface or a path uses the curve. The test comes before
        // addToErase so that a refusal leaves nothing recorded.
        if (!referring.empty() && (flags & (protectSurface | protectPath)) != 0) {
            report(conflicts, 51, 1, 6, feature->getPersistentID());
            return false;
        }
        addToErase(feature);
        degradeReferringFeatures(set, referring);
    } else if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        addToErase(feature);
        if (building) {
            if (auto* exterior = as<ZdiBoundary>(surface->getExterior())) {
                collectCurveIds(exterior, curveIds);
                for (int i = 0; i < surface->numInteriors(); ++i) {
                    auto* interior = as<ZdiBoundary>(surface->getInterior(i));
                    if (interior == nullptr)
                        break;
                    collectCurveIds(interior, curveIds);
                }
            }
        }
    } else if (auto* boundary = as<ZdiBoundary>(spatial)) {
        addToErase(feature);
        if (building)
            collectCurveIds(boundary, curveIds);
    }
    if (!curveIds.empty()) {
        for (int i = 0; i < set->numComposites(); ++i) {
            auto* composite = as<ZdiFeature>(set->getComposite(i));
            ZdiSpatialPropertyObject* first = firstSpatial(composite);
            if (first != nullptr && curveIds.count(first->getPersistentID()) > 0)
                addToErase(composite);
        }
    }
    return true;
}

// Stops at the first refusal. What the earlier identifiers recorded stays in the actions, so false
// does not mean that nothing changed.
bool DRGdmEdit::deleteFeatures(ZdiGeodataSet* set, const std::vector<std::int64_t>& ids, int flags,
                               ZdiConflictSet* conflicts)
{
    for (std::int64_t id : ids) {
        int index = 0;
        // Identifiers that are not in the set are passed over without a report.
        if (getFeatureById(set, id, index, nullptr) == nullptr)
            continue;
        if (!deleteFeature(set, index, false, flags, conflicts))
            return false;
    }
    // A feature that one deletion degraded and another erased is erased only.
    std::vector<std::int64_t> erased;
    for (int i = 0; i < eraseSet()->numFeatures(); ++i)
        erased.push_back(eraseSet()->getFeature(i)->getPersistentID());
    std::vector<std::int64_t> replaced;
    for (int i = 0; i < replaceAction->numFeatures(); ++i)
        replaced.push_back(replaceAction->getFeature(i)->getPersistentID());
    // set_intersection needs sorted input; sorting these id lists leaves the order inside the
    // actions as it was.
    std::sort(erased.begin(), erased.end());
    std::sort(replaced.begin(), replaced.end());
    std::vector<std::int64_t> common;
    std::set_intersection(erased.begin(), erased.end(), replaced.begin(), replaced.end(),
                          std::back_inserter(common));
    for (int i = 0; i < replaceAction->numFeatures() && !common.empty();) {
        auto found = std::find(common.begin(), common.end(),
                               replaceAction->getFeature(i)->getPersistentID());
        if (found != common.end()) {
            // Removal moves the next feature to index i, so i advances only when nothing was
            // removed.
            replaceAction->removeFeature(i);
            common.erase(found);
        } else {
            ++i;
        }
    }
    return true;
}

// A curve of n positions has the vectors 0 to n - 2, vector v running from position v to v + 1.
// Losing an end vector costs the curve one position, losing one in between splits it in two, and a
// curve with a single vector is deleted as a whole.
bool DRGdmEdit::deleteVector(ZdiGeodataSet* set, std::int64_t id, long vector, int flags,
                             ZdiConflictSet* conflicts)
{
    int index = 0;
    ZdiFeature* feature = getFeatureById(set, id, index, conflicts);
    if (feature == nullptr || !checkComposite(set, index, conflicts))
        return false;
    makeSequence(set);
    const long n = firstSpatial(feature) != nullptr ? DRGDM::numPositions(firstSpatial(feature), 0) : 0;
    if (n <= 2)
        return deleteFeature(set, index, false, flags, conflicts);
    // A vector the curve does not have is refused before anything changes.
    if (vector < 0 || vector > n - 2) {
        report(conflicts, 3, 21, 5, 0);
        return false;
    }
    if (!checkOrDegrade(set, feature, flags, 57, 21, conflicts))
        return false;
    ZdiSpatialPropertyObject* spatial = firstSpatial(feature);
    if (vector == 0) {
        removePosition(spatial, 0, 1, conflicts);
    } else if (vector >= 1 && vector < n - 2) {
        // With 6 positions and vector 2, the copy loses positions 0 to 2 and keeps 3 to 5, while
        // the original loses everything from 3 on and keeps 0 to 2. The copy must be taken before
        // the original is trimmed, or the tail would be gone from both. As vector lies between 1
        // and n - 3 here, each part keeps at least two positions.
        ZdiFeature* copy = clone(feature, false);
        if (!removePosition(firstSpatial(copy), 0, vector + 1, conflicts)) {
            delete copy;
            return false;
        }
        removePosition(spatial, vector + 1, -1, conflicts);
        set->addComposite(copy);
        createAction->addFeature(copy);
    } else {
        removePosition(spatial, n - 1, -1, conflicts);
    }
    addToReplace(feature);
    return true;
}

bool DRGdmEdit::midCurve(ZdiGeodataSet* set, long index, long first, long end, int flags,
                         ZdiConflictSet* conflicts)
{
    if (!checkComposite(set, static_cast<int>(index), conflicts))
        return false;
    makeSequence(set);
    auto* feature = as<ZdiFeature>(set->getComposite(index));
    if (!checkOrDegrade(set, feature, flags, 57, 21, conflicts))
        return false;
    ZdiSpatialPropertyObject* spatial = firstSpatial(feature);
    const long n = spatial != nullptr ? DRGDM::numPositions(spatial, 0) : 0;
    // The tail goes first, because removing the head would shift the index end refers to. With 10
    // positions, first 2 and end 7, positions 7 to 9 go, then 0 and 1, which leaves the old 2 to
    // 6.
    if (end > 0 && end < n)
        removePosition(spatial, end, -1, conflicts);
    if (first > 0)
        removePosition(spatial, 0, first, conflicts);
    addToReplace(feature);
    return true;
}

// Here last is itself kept, unlike end in the other midCurve: first 2 and last 6 leave what 2 and
// 7 leave there. False means only that the feature has no curve.
bool DRGdmEdit::midCurve(ZdiFeature* feature, long first, long last, ZdiConflictSet* conflicts)
{
    ZdiCurveSegment* curve = firstCurve(feature);
    if (curve == nullptr)
        return false;
    const long n = DRGDM::numPositions(curve, 0);
    // Keeping the last position leaves nothing to remove at the end.
    if (last > 0 && last + 1 < n)
        removePosition(curve, last + 1, -1, conflicts);
    if (first > 0)
        removePosition(curve, 0, first, conflicts);
    return true;
}
