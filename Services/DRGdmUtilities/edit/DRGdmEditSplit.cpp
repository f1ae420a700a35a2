/*
 * Cuts curve features in two and keeps the features that refer to them complete. splitAt is the
 * core: it clones the feature, trims both halves, lists them in the action sequence, and puts the
 * new curve into the paths and boundaries that use the old one. The other split operations work
 * out where to cut and make the sequence before they reach it. Cutting one feature at several
 * places runs from the end to the start, because the original feature keeps the front part.
 * Splitting at a snapped line also copies attributes from its positions to the vertices they meet.
 */
#include "DRGdmEdit.h"

#include <memory>
#include <string>

#include "DRGdmArc.h"
#include "DRGdmCalculate.h"
#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmVector.h"
#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

namespace {

// The position at an index of a spatial's first ring, or null.
ZdiPosition* ringPosition(ZdiSpatialPropertyObject* spatial, int index)
{
    if (spatial == nullptr)
        return nullptr;
    DRGdmVector vector;
    vector.addSpatial(spatial, 0, 0, false);
    return vector.getPosition(0, index);
}

int numPositionsOf(ZdiFeature* feature)
{
    ZdiSpatialPropertyObject* spatial = firstSpatial(feature);
    return spatial == nullptr ? 0 : DRGDM::numPositions(spatial, 0);
}

// Puts a direction of the new curve next to the first direction of the old one: after it
// when the ring runs along the curve, before it when it runs against it.
template <class Ring>
void extendRing(Ring* ring, ZdiCurve* oldCurve, ZdiCurve* newCurve)
{
    for (int i = 0; i < ring->numCurves(); ++i) {
        ZdiCurveDirection* direction = ring->getCurve(i);
        if (direction == nullptr || direction->getCurve() != oldCurve)
            continue;
        // The old curve keeps the front part, so a ring that runs against the curve meets the new
        // part first. The new direction takes over the sign of the old one. After the last
        // direction the new one is appended, as index i + 1 would lie past the end.
        auto* added = new ZdiCurveDirection(direction->isSigned(), newCurve);
        if (direction->isSigned())
            ring->insertCurve(i, added);
        else if (i == ring->numCurves() - 1)
            ring->appendCurve(added);
        else
            ring->insertCurve(i + 1, added);
        // Stops at the first match; going on would meet the old curve again after an insertion
        // before it.
        return;
    }
}

} // namespace

bool DRGdmEdit::splitAt(ZdiGeodataSet* set, ZdiFeature* feature, long index,
                        ZdiConflictSet* conflicts)
{
    if (feature->numSpatials() != 2) {
        // A split past the curve's end would leave a feature without positions.
        const int n = firstSpatial(feature) != nullptr ? DRGDM::numPositions(firstSpatial(feature), 0) : 0;
        if (n > 0 && (index < 0 || index >= n)) {
            report(conflicts, 3, 21, 5, 0);
            return false;
        }
    }
    ZdiFeature* added = clone(feature, false);
    // A feature with two spatials is not cut by index: it keeps the first one and the clone keeps
    // the second.
    if (feature->numSpatials() == 2) {
        feature->removeSpatial(1);
        added->removeSpatial(0);
    } else {
        // Both halves keep the cutting position: with 5 positions and index 2, the clone is left
        // with 2 to 4 and the feature with 0 to 2. removePosition also takes the radius off the
        // clone's new first position, since the arc that ended there stays with the feature.
        if (!removePosition(firstSpatial(added), 0, index, conflicts)) {
            delete added;
            return false;
        }
        removePosition(firstSpatial(feature), index + 1, -1, conflicts);
    }
    // Compositions are linked in both directions, so the new half belongs to the same ones as the
    // old half.
    for (int i = 0; i < feature->numCompositions(); ++i) {
        ZdiFeature* composition = feature->getComposition(i);
        if (composition == nullptr)
            continue;
        added->addComposition(composition);
        composition->addComposition(added);
    }
    set->addComposite(added);
    addToCreate(added);
    if (feature->getPersistentID() < 1)
        addToCreate(feature);
    else
        addToReplace(feature);

    ZdiSpatialPropertyObject* oldCurve = firstSpatial(feature);
    ZdiSpatialPropertyObject* newCurve = firstSpatial(added);
    auto* oldSegment = as<ZdiCurveSegment>(oldCurve);
    auto* newSegment = as<ZdiCurveSegment>(newCurve);
    // With a reference count of 1 nothing else uses the curve, and the search for paths and
    // boundaries can be left out.
    if (oldSegment == nullptr || oldSegment->getRef() == 1)
        return true;
    std::set<ZdiSpatialPropertyObject*> handled;
    for (int i = 0; i < set->numComposites(); ++i) {
        ZdiGeoObject* composite = set->getComposite(i);
        ZdiSpatialPropertyObject* referring =
            DRGdmIterateSpatial::findSpatialReferringCurve(composite, oldSegment);
        if (referring == nullptr)
            continue;
        // Several composites may share one referring spatial. It is extended once, since a second
        // pass would insert the new curve twice, but each composite that uses it is still listed.
        if (!handled.insert(referring).second) {
            addToReplace(composite);
            continue;
        }
        if (newSegment != nullptr) {
            if (auto* path = as<ZdiPath>(referring))
                extendRing(path, oldSegment, newSegment);
            else if (auto* boundary = as<ZdiBoundary>(referring))
                extendRing(boundary, oldSegment, newSegment);
        }
        addToReplace(composite);
    }
    return true;
}

bool DRGdmEdit::splitInPosition(ZdiGeodataSet* set, std::int64_t id, long index,
                                ZdiConflictSet* conflicts)
{
    makeSequence(set);
    int compositeIndex = 0;
    ZdiFeature* feature = getFeatureById(set, id, compositeIndex, conflicts);
    if (feature == nullptr)
        return false;
    return splitAt(set, feature, index, conflicts);
}

bool DRGdmEdit::splitInsertPosition(ZdiGeodataSet* set, std::int64_t id, const ZdiPosition* position,
                                    long index, bool interpolate, ZdiConflictSet* conflicts)
{
    makeSequence(set);
    int compositeIndex = 0;
    ZdiFeature* feature = getFeatureById(set, id, compositeIndex, conflicts);
    if (feature == nullptr)
        return false;
    // A missing position counts as too close, so where a curve end is checked below, the call then
    // succeeds without a cut.
    auto tooClose = [position](const ZdiPosition* other) {
        return other == nullptr || position == nullptr ||
               planeDistance(position, other) < samePositionTolerance;
    };
    if (index == 0 && tooClose(ringPosition(firstSpatial(feature), 0)))
        return true;
    // index names a segment by its first position: with 5 positions the last segment is 3, which
    // ends at position 4.
    const int n = numPositionsOf(feature);
    if (index >= n - 2 && tooClose(ringPosition(firstSpatial(feature), n - 1)))
        return true;

    // The inserted position follows the segment's start: inserted in segment 1, it becomes
    // position 2, and the cut is made there.
    long splitIndex = index + 1;
    // The conflicts are collected apart, because the message that the coordinate is on the curve
    // already is no failure here and must not reach the caller.
    ZdiConflictSet own;
    if (!insertPositionInArc(feature, copyOf(position), index + 1, interpolate,
                             samePositionTolerance, &own)) {
        const char* text = drgdm::messageText(58);
        if (text == nullptr)
            return false;
        // With this as the one conflict, the cut goes to an existing position: to index if the
        // segment's start is close enough, otherwise to its end, where splitIndex points already.
        if (own.numConflicts() == 1 && own.getConflict(0)->getDescription() == text) {
            // The coordinate is on the curve already.
            if (tooClose(ringPosition(firstSpatial(feature), static_cast<int>(index))))
                splitIndex = index;
        } else {
            if (conflicts != nullptr)
                zirk::v1::copy_all_conflicts(own, *conflicts);
            return false;
        }
    }
    return splitAt(set, feature, splitIndex, conflicts);
}

bool DRGdmEdit::splitInSelectedPositions(ZdiGeodataSet* set, std::int64_t id,
                                         std::vector<long> indices, ZdiConflictSet* conflicts)
{
    int compositeIndex = 0;
    ZdiFeature* feature = getFeatureById(set, id, compositeIndex, conflicts);
    if (feature == nullptr)
        return false;
    makeSequence(set);
    bool result = true;
    // The cuts leave out both ends. With 6 positions and the indices 2 and 4, the cut at 4 leaves
    // the feature with 0 to 4 and the cut at 2 leaves it with 0 to 2.
    const int n = numPositionsOf(feature);
    // From the end, so that the lower indices stay valid.
    for (long k = n - 2; k >= 1; --k)
        for (long entry : indices)
            if (entry == k && !splitAt(set, feature, k, conflicts))
                result = false;
    return result;
}

bool DRGdmEdit::splitPolylineInPositions(ZdiGeodataSet* set, std::int64_t id,
                                         ZdiConflictSet* conflicts)
{
    makeSequence(set);
    int compositeIndex = 0;
    ZdiFeature* feature = getFeatureById(set, id, compositeIndex, conflicts);
    if (feature == nullptr)
        return false;
    bool result = true;
    if (auto* polyline = as<ZdiPolyline>(DRGDM::getShape(firstSpatial(feature), 0))) {
        for (int k = polyline->numPositions() - 2; k >= 1; --k) {
            ZdiPosition* position = positionAt(polyline, k);
            int attributes = 0;
            if (auto* p2 = as<ZdiPosition2DWAttributes>(position))
                attributes = p2->numAttributes();
            else if (auto* p3 = as<ZdiPosition3DWAttributes>(position))
                attributes = p3->numAttributes();
            if (attributes > 0 && !splitAt(set, feature, k, conflicts))
                result = false;
        }
    }
    DRGdmArc arc;
    std::unique_ptr<ZdiActionSequence> made(arc.makeArc(set, 0, conflicts));
    if (made) {
        // Only the creations of the arc making are passed on; the sequence keeps the
        // other actions and deletes them.
        for (int i = 0; i < made->numActions(); ++i) {
            ZdiAction* action = made->getAction(i);
            if (action != nullptr && action->type_str() == "Create") {
                auto* create = static_cast<ZdiCreate*>(action);
                // A new action is needed because the old one goes with made; it lists the same
                // feature objects, not clones.
                auto* copy = new ZdiCreate();
                for (int f = 0; f < create->numFeatures(); ++f)
                    copy->addFeature(create->getFeature(f));
                sequence->addAction(copy);
            } else if (auto* replace = drgdm::as<ZdiReplace>(action)) {
                // The curves that the arc making rewrote changed too; without them the
                // server would keep the whole curve beside its new pieces.
                for (int f = 0; f < replace->numFeatures(); ++f)
                    addToReplace(replace->getFeature(f));
            }
        }
    }
    return result;
}

// The new position has the coordinates but no attributes, and belongs to the caller. Null means
// that nothing was converted: reverseShape then takes a copy, and the snapping split leaves the
// position where it is.
ZdiPosition* DRGdmEdit::toPositionWithAttributes(const ZdiPosition* position)
{
    if (is<ZdiPosition2D>(position))
        return new ZdiPosition2DWAttributes(position->getX(), position->getY(), nullptr);
    if (auto* p3 = as<ZdiPosition3D>(position))
        return new ZdiPosition3DWAttributes(p3->getX(), p3->getY(), p3->getZ(), nullptr);
    return nullptr;
}

bool DRGdmEdit::splitSnappedFeaturesInPositions(ZdiGeodataSet* set, ZdiFeature* snapping,
                                                ZdiConflictSet* conflicts)
{
    if (snapping == nullptr || set == nullptr)
        return false;
    auto* snapLine = as<ZdiPolyline>(DRGDM::getShape(firstSpatial(snapping), 0));
    if (snapLine == nullptr)
        return false;
    makeSequence(set);
    constexpr double onCurve = 0.01;
    constexpr double onVertex = 0.001;
    DRGdmCalculate calc;
    // Copies: the snapping feature may itself be a composite whose curve is split and
    // whose vertices are replaced on the way.
    std::vector<std::unique_ptr<ZdiPosition>> positions;
    for (int p = 0; p < snapLine->numPositions(); ++p)
        if (snapLine->getPosition(p) != nullptr)
            positions.emplace_back(copyOf(snapLine->getPosition(p)));
    for (const auto& owned : positions) {
        ZdiPosition* position = owned.get();
        // Halves made for this position are not visited again for it.
        const int composites = set->numComposites();
        for (int c = 0; c < composites; ++c) {
            auto* feature = as<ZdiFeature>(set->getComposite(c));
            ZdiCurveSegment* curve = firstCurve(feature);
            if (curve == nullptr || curve->getShape() == nullptr)
                continue;
            int segment = -1;
            const double u = calc.getDistanceToShape(position, curve->getShape(), segment);
            double v = 0.0;
            calc.getClosestPosition(feature, position, v);
            // u is the distance to the shape and v the distance to the closest position on the
            // feature. With u 0.005 and v 2 the position lies inside a segment, so a vertex is
            // inserted and the curve cut there; with both at 0.0005 it meets an existing vertex;
            // with u at 0.02 the curve is passed over.
            if (u < onCurve && v >= onVertex) {
                std::unique_ptr<ZdiPosition> copy(copyOf(position));
                // The radius belongs to the snapping line and would bend the curve being cut.
                deletePositionAttribute(copy.get(), "BUE", true);
                splitInsertPosition(set, feature->getPersistentID(), copy.get(), segment,
                                    drgdm::isPosition3D(copy.get()), conflicts);
                break;
            }
            if (u >= onVertex || v >= onVertex)
                continue;
            if (auto* polyline = as<ZdiPolyline>(curve->getShape())) {
                int k = -1;
                calc.getClosestKPPosition(feature, position, onVertex, k);
                if (k < 0)
                    continue;
                ZdiPosition* vertex = attribute.makePositionWAttribute(polyline, k);
                attribute.copyAttributes(position, vertex, conflicts);
                {
                    // The position replacement records for a sequence of its own, dropped.
                    DRGdmEdit replacing;
                    replacing.replacePosition(false, set, feature->getPersistentID(), k, vertex, -1,
                                              conflicts);
                }
                replaceAction->addFeature(feature);
                // At an end vertex the attributes are copied but there is nothing to cut.
                if (k > 0 && k < polyline->numPositions() - 1)
                    splitInPosition(set, feature->getPersistentID(), k, conflicts);
            } else if (auto* arc = as<ZdiArc>(curve->getShape())) {
                bool treated = false;
                if (arc->getStartPosition() != nullptr &&
                    planeDistance(position, arc->getStartPosition()) < onVertex) {
                    // A plain position cannot take attributes, so it is exchanged first. The
                    // position is then fetched from the arc again, as the one fetched before may
                    // have been replaced.
                    if (ZdiPosition* start = toPositionWithAttributes(arc->getStartPosition()))
                        arc->setStartPosition(start);
                    attribute.copyAttributes(position, arc->getStartPosition(), conflicts);
                    treated = true;
                } else if (arc->getEndPosition() != nullptr &&
                           planeDistance(position, arc->getEndPosition()) < onVertex) {
                    if (ZdiPosition* end = toPositionWithAttributes(arc->getEndPosition()))
                        arc->setEndPosition(end);
                    attribute.copyAttributes(position, arc->getEndPosition(), conflicts);
                    treated = true;
                }
                if (treated)
                    replaceAction->addFeature(feature);
            }
        }
    }
    return true;
}
