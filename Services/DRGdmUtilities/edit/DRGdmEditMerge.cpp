/*
 * Joins polyline curves into one and repairs the rings that use them. mergeCurves orders a list of
 * curves into a chain by their touching ends, then joins them one by one into the chain's first
 * curve through mergeTouchingCurves, which picks the reversals and calls mergeTwoCurves. There the
 * second line is appended to the first, its feature is listed for erasing, and paths and
 * boundaries using either curve are mended, degraded or, under the protect flags, make the merge
 * fail. At the end mergeCurves rebuilds the replace action.
 */
#include "DRGdmEdit.h"

#include <algorithm>
#include <string>

#include "DRGdmEditHelpers.h"
#include "DRGdmIterate.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

namespace {

template <class Ring>
int firstDirectionOf(Ring* ring, ZdiCurve* curve)
{
    for (int i = 0; i < ring->numCurves(); ++i)
        if (ring->getCurve(i) != nullptr && ring->getCurve(i)->getCurve() == curve)
            return i;
    return -1;
}

// Done: the ring was changed and is to be replaced. Refuse: the whole merge stops. Degrade: the
// composite is collected for degradeReferringFeatures.
enum class Mend { Done, Refuse, Degrade };

// Makes the ring use curve a in place of the directions of a and b where b follows a
// forwards or a follows b backwards; otherwise the ring is broken.
template <class Ring>
Mend mendRing(Ring* ring, ZdiCurve* a, ZdiCurve* b, bool closed, bool protect)
{
    const int i = firstDirectionOf(ring, a);
    const int j = firstDirectionOf(ring, b);
    const int m = ring->numCurves();
    // In a closed ring the last direction is followed by the first: with 4 directions, a at 3 and
    // b at 0 are neighbours. In a path they are not.
    const bool bFollowsA = j == i + 1 || (closed && i == m - 1 && j == 0);
    const bool aFollowsB = i == j + 1 || (closed && j == m - 1 && i == 0);
    // The test for -1 is needed beside the others, since a missing a (-1) with b at 0 would pass
    // as j == i + 1.
    if (i < 0 || j < 0 || (!bFollowsA && !aFollowsB))
        return protect ? Mend::Refuse : Mend::Degrade;
    ZdiCurveDirection* da = ring->getCurve(i);
    ZdiCurveDirection* db = ring->getCurve(j);
    // The merged line runs through a and then b. So b after a fits only when both are used
    // forwards, and a after b only when both are used backwards (signed); a mixed pair cannot
    // become one direction.
    if (bFollowsA) {
        if (da->isSigned() || db->isSigned())
            return protect ? Mend::Refuse : Mend::Degrade;
        da->setSigned(false);
    } else {
        if (!da->isSigned() || !db->isSigned())
            return protect ? Mend::Refuse : Mend::Degrade;
        da->setSigned(true);
    }
    // Comes after all checks, so a ring that is refused or degraded leaves here unchanged.
    ring->removeCurve(j);
    return Mend::Done;
}

ZdiPolyline* curvePolyline(ZdiFeature* feature)
{
    return polylineOf(firstSpatial(feature));
}

} // namespace

// Appends the second curve to the end of the first, after turning either one as the flags say. The
// distance between the meeting ends is not tested, so the caller must choose flags that fit.
bool DRGdmEdit::mergeTwoCurves(ZdiGeodataSet* set, long first, bool reverseFirst, long second,
                               bool reverseSecond, int flags, ZdiConflictSet* conflicts)
{
    if (!checkComposite(set, static_cast<int>(first), conflicts) ||
        !checkComposite(set, static_cast<int>(second), conflicts))
        return false;
    if (first == second) {
        report(conflicts, 3, 21, 5, 0);
        return false;
    }
    if (reverseFirst && !reverseCurve(set, first, false, conflicts))
        return false;
    if (reverseSecond && !reverseCurve(set, second, false, conflicts))
        return false;
    makeSequence(set);
    // Without a type registry the major number counts as 3, and the attributes at the joint stay.
    const int major = set->getTypeRegistry() != nullptr ? set->getTypeRegistry()->getMajor() : 3;
    auto* featureA = as<ZdiFeature>(set->getComposite(first));
    auto* featureB = as<ZdiFeature>(set->getComposite(second));
    ZdiCurveSegment* curveA = firstCurve(featureA);
    ZdiCurveSegment* curveB = firstCurve(featureB);
    ZdiPolyline* lineA = curvePolyline(featureA);
    ZdiPolyline* lineB = curvePolyline(featureB);
    if (curveA == nullptr || curveB == nullptr || lineA == nullptr || lineB == nullptr) {
        report(conflicts, 38, 21, 5, featureA->getPersistentID());
        return false;
    }
    if (major >= 4) {
        // The meeting positions keep nothing but the arc that ends at them.
        clearPositionAttributes(lineA->getEndPosition());
        clearPositionAttributes(lineB->getStartPosition());
    }
    // The joint now occurs twice: 3 and 4 positions give 7. The call of removePositionsEqualInXY
    // at the end deals with the repeat.
    for (int i = 0; i < lineB->numPositions(); ++i)
        lineA->appendPosition(copyOf(lineB->getPosition(i)));
    addToReplace(featureA);
    addToErase(featureB);

    const bool protectRings = (flags & protectSurface) != 0;
    const bool protectPaths = (flags & protectPath) != 0;
    Indices degrade;
    for (int g = 0; g < set->numComposites(); ++g) {
        if (g == first || g == second)
            continue;
        ZdiGeoObject* composite = set->getComposite(g);
        ZdiSpatialPropertyObject* refA = DRGdmIterateSpatial::findSpatialReferringCurve(composite, curveA);
        ZdiSpatialPropertyObject* refB = DRGdmIterateSpatial::findSpatialReferringCurve(composite, curveB);
        if (refA == nullptr && refB == nullptr)
            continue;
        Mend mend = Mend::Done;
        // A ring with only one of the two curves cannot follow the longer merged line. Its kind is
        // not looked at, so either protect flag is enough to refuse.
        if (refA == nullptr || refB == nullptr)
            mend = protectRings || protectPaths ? Mend::Refuse : Mend::Degrade;
        else if (auto* path = as<ZdiPath>(refA))
            mend = mendRing(path, curveA, curveB, false, protectPaths);
        else if (auto* boundary = as<ZdiBoundary>(refA))
            mend = mendRing(boundary, curveA, curveB, true, protectRings);
        else
            continue;
        if (mend == Mend::Refuse) {
            report(conflicts, 39, 21, 4, composite->getPersistentID());
            return false;
        }
        // Only collected here: degrading waits until the loop is through, so a refusal by a later
        // composite comes before anything is degraded.
        if (mend == Mend::Degrade)
            degrade.insert(g);
        else
            addToReplace(composite);
    }
    degradeReferringFeatures(set, degrade);
    removePositionsEqualInXY(curveA, samePositionTolerance, conflicts);
    return true;
}

// Changes nothing itself: it picks the reversals for mergeTwoCurves from the ends that meet. When
// no ends are within the tolerance it returns false without a conflict.
bool DRGdmEdit::mergeTouchingCurves(ZdiGeodataSet* set, long first, long second, double tolerance,
                                    int flags, ZdiConflictSet* conflicts)
{
    if (!checkComposite(set, static_cast<int>(first), conflicts) ||
        !checkComposite(set, static_cast<int>(second), conflicts))
        return false;
    if (first == second) {
        report(conflicts, 3, 21, 5, 0);
        return false;
    }
    auto* featureA = as<ZdiFeature>(set->getComposite(first));
    auto* featureB = as<ZdiFeature>(set->getComposite(second));
    ZdiPolyline* lineA = curvePolyline(featureA);
    ZdiPolyline* lineB = curvePolyline(featureB);
    if (lineA == nullptr || lineB == nullptr) {
        report(conflicts, 38, 21, 5, featureA->getPersistentID());
        return false;
    }
    const ZdiPosition* startA = lineA->getStartPosition();
    const ZdiPosition* endA = lineA->getEndPosition();
    const ZdiPosition* startB = lineB->getStartPosition();
    const ZdiPosition* endB = lineB->getEndPosition();
    bool reverseA = false;
    bool reverseB = false;
    // The first pair that touches decides, also when both ends meet. For A from (0,0) to (10,0)
    // and B from (0,0) to (0,5) the starts meet, so A is turned and the merged line runs (10,0),
    // (0,0), (0,5).
    if (planeDistanceOrZero(startA, startB) <= tolerance) {
        reverseA = true;
    } else if (planeDistanceOrZero(startA, endB) <= tolerance) {
        reverseA = true;
        reverseB = true;
    } else if (planeDistanceOrZero(endA, startB) <= tolerance) {
    } else if (planeDistanceOrZero(endA, endB) <= tolerance) {
        reverseB = true;
    } else {
        return false;
    }
    return mergeTwoCurves(set, first, reverseA, second, reverseB, flags, conflicts);
}

bool DRGdmEdit::mergeCurves(ZdiGeodataSet* set, const std::vector<std::int64_t>& ids,
                            double& tolerance, int flags, ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return false;
    std::vector<int> indices;
    for (int i = 0; i < set->numComposites(); ++i) {
        ZdiGeoObject* composite = set->getComposite(i);
        if (composite == nullptr)
            continue;
        for (std::int64_t id : ids)
            if (composite->getPersistentID() == id) {
                indices.push_back(i);
                break;
            }
    }
    // A composite is counted once, so with one composite 7 the list {7, 7} finds one index for two
    // IDs and is refused, as is an unknown ID.
    if (indices.size() != ids.size()) {
        report(conflicts, 52, 21, 0, 0);
        return false;
    }
    const std::size_t n = indices.size();
    if (n == 0)
        return true; // nothing to join

    struct Entry {
        int index;
        bool reversed;
    };
    std::vector<Entry> chain;
    std::set<int> chained;
    const ZdiPosition* chainStart = nullptr;
    const ZdiPosition* chainEnd = nullptr;
    auto curveOf = [&](int index) -> ZdiPolyline* {
        if (!checkComposite(set, index, conflicts))
            return nullptr;
        ZdiPolyline* line = curvePolyline(as<ZdiFeature>(set->getComposite(index)));
        if (line == nullptr)
            report(conflicts, 38, 21, 5, set->getComposite(index)->getPersistentID());
        return line;
    };
    auto touch = [tolerance](const ZdiPosition* a, const ZdiPosition* b) {
        return a != b && planeDistanceOrZero(a, b) <= tolerance;
    };

    ZdiPolyline* seed = curveOf(indices[0]);
    if (seed == nullptr)
        return false;
    chain.push_back({indices[0], false});
    chained.insert(indices[0]);
    chainStart = seed->getStartPosition();
    chainEnd = seed->getEndPosition();
    // The set's order need not follow the chain, so the list is run through again. With lines from
    // 0 to 10, 20 to 30 and 10 to 20, the second finds no contact in the first pass, the third
    // extends the chain to 20, and the next pass adds the second.
    for (std::size_t pass = 0; pass < 2 * n && chain.size() < n; ++pass) {
        for (std::size_t k = 1; k < n; ++k) {
            const int index = indices[k];
            ZdiPolyline* line = curveOf(index);
            if (line == nullptr)
                return false;
            // A curve joins the chain once, also where curves of the list close a ring.
            if (chained.count(index) > 0)
                continue;
            const ZdiPosition* start = line->getStartPosition();
            const ZdiPosition* end = line->getEndPosition();
            // A curve whose start meets the chain's start goes in front against its direction, and
            // its far end becomes the new chain start. The other three cases follow the same
            // pattern.
            if (touch(start, chainStart)) {
                chain.insert(chain.begin(), {index, true});
                chainStart = end;
            } else if (touch(start, chainEnd)) {
                chain.push_back({index, false});
                chainEnd = end;
            } else if (touch(end, chainStart)) {
                chain.insert(chain.begin(), {index, false});
                chainStart = start;
            } else if (touch(end, chainEnd)) {
                chain.push_back({index, true});
                chainEnd = start;
            } else {
                continue;
            }
            chained.insert(index);
        }
    }
    if (chain.front().reversed && chain.back().reversed)
        std::reverse(chain.begin(), chain.end());

    // Joins must follow the chain's order, as a later curve may touch only the one before it. The
    // indices were found before the joins and must stay valid through them.
    const int base = chain.front().index;
    for (std::size_t k = 1; k < chain.size(); ++k)
        if (!mergeTouchingCurves(set, base, chain[k].index, tolerance, flags, conflicts))
            return false;

    // The replace action is reduced to the base feature, followed by the surfaces and
    // paths whose rings the joins changed: without those the server would keep rings
    // that use the erased curves.
    std::vector<ZdiPersistentObject*> changed;
    for (int i = 0; i < replaceAction->numFeatures(); ++i)
        changed.push_back(replaceAction->getFeature(i));
    replaceAction->clearFeatures();
    ZdiGeoObject* baseFeature = set->getComposite(base);
    if (baseFeature->getPersistentID() > 0)
        addToReplace(baseFeature);
    else
        createAction->addFeature(baseFeature);
    for (ZdiPersistentObject* feature : changed) {
        bool erased = false;
        for (int i = 0; i < eraseSet()->numFeatures() && !erased; ++i)
            erased = eraseSet()->getFeature(i)->getPersistentID() == feature->getPersistentID();
        if (!erased)
            addToReplace(feature);
    }

    // Curves that found no contact are not joined and the call still succeeds; the message lists
    // the IDs in the chain, with + for a reversed curve and - for the others.
    if (chain.size() != n) {
        std::string text = drgdm::messageText(53);
        text += " Antall kurver konnektert: " + std::to_string(chain.size()) + " (";
        for (const Entry& entry : chain)
            text += (entry.reversed ? "+" : "-") +
                    std::to_string(set->getComposite(entry.index)->getPersistentID()) + " ";
        text += ")";
        drgdm::addPlainConflict(conflicts, text, 21, 0, 0);
    }
    return true;
}
