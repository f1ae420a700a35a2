/*
 * Splits polylines with arc positions into straight and arc segments in two passes. The first
 * walks the composites through canMakeArc, which notes the features with a curve to split, the
 * boundaries that use one, and the curve ids as keys in changedCurves. The second rewrites the
 * noted features with makeArcFromPolyline, which files the pieces under those keys, and then
 * refersToChangedCurve reads them to extend the boundaries. The order matters: a boundary handled
 * before its curves were split would find empty piece lists.
 */
#include "DRGdmArc.h"

#include <memory>
#include <set>

#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

DRGdmArc::DRGdmArc() = default;

DRGdmArc::~DRGdmArc() = default;

void DRGdmArc::makeArc(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    // Without a sequence, run still edits the set but skips addToCreate and addToReplace.
    sequence.reset();
    run(set, conflicts);
}

ZdiActionSequence* DRGdmArc::makeArc(ZdiGeodataSet* set, int, ZdiConflictSet* conflicts)
{
    sequence = std::make_unique<ZdiActionSequence>(set);
    run(set, conflicts);
    // The counts are read before getActionSequence, which swaps filled actions for empty ones and
    // so brings both back to 0.
    if (numCreated() > 0 || numReplaced() > 0)
        return getActionSequence();
    return nullptr;
}

void DRGdmArc::run(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return;
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    // Features are collected here and split after the loop, because makeArcFromPolyline adds
    // composites to the very set being walked.
    const int composites = set->numComposites();
    for (int i = 0; i < composites; ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(i));
        if (feature == nullptr)
            continue;
        for (int s = 0; s < feature->numSpatials(); ++s) {
            // True means the feature holds the curve directly. For a surface or boundary the call
            // returns false and merely fills boundaries and changedCurves.
            if (canMakeArc(feature, feature->getSpatial(s), conflicts)) {
                attribute.deleteAttributeOfObject(feature, "GEOMETRITYPE", 0);
                features.push_back(feature);
            }
        }
    }
    // A feature listed twice (two curves with arcs) is rewritten once: a second run
    // would list its own segment again among the pieces and double it in boundaries.
    std::set<ZdiFeature*> rewritten;
    for (ZdiFeature* feature : features)
        if (rewritten.insert(feature).second)
            makeArcFromPolyline(feature, set);
    // refersToChangedCurve stands first because it does the editing; with the operands swapped,
    // boundaries would not be extended when nothing is recorded.
    for (const auto& [feature, boundary] : boundaries)
        if (refersToChangedCurve(boundary) && sequence)
            addToReplace(feature);
}

bool DRGdmArc::canMakeArc(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial,
                          ZdiConflictSet* conflicts)
{
    if (auto* curve = as<ZdiCurveSegment>(spatial)) {
        // The id may already be there from a boundary that uses this curve. The answer must still
        // be true, or the curve's own feature would not be listed for splitting.
        if (changedCurves.count(curve->getPersistentID()) > 0)
            return true;
        auto* polyline = as<ZdiPolyline>(curve->getShape());
        if (polyline == nullptr)
            return false;
        for (int i = 0; i < polyline->numPositions(); ++i) {
            double radius = 0.0;
            bool large = false;
            if (DRGDM::getRadius(polyline->getPosition(i), radius, large)) {
                // The bare index creates an empty entry, which marks the curve as chosen until its
                // pieces are known.
                changedCurves[curve->getPersistentID()];
                return true;
            }
        }
        return false;
    }
    if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        canMakeArc(feature, surface->getExterior(), conflicts);
        for (int i = 0; i < surface->numInteriors(); ++i)
            canMakeArc(feature, surface->getInterior(i), conflicts);
        return false;
    }
    if (auto* boundary = as<ZdiBoundary>(spatial)) {
        for (int i = 0; i < boundary->numCurves(); ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(i);
            ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr;
            if (curve == nullptr || !canMakeArc(feature, curve, conflicts))
                continue;
            // The curves of one boundary come in a row, so a look at the last entry keeps it from
            // being listed again for its second arc curve. A repeated entry would make
            // refersToChangedCurve insert the further pieces twice.
            if (boundaries.empty() || boundaries.back().second != boundary)
                boundaries.emplace_back(feature, boundary);
            changedCurves[curve->getPersistentID()];
        }
    }
    return false;
}

namespace {

// With last false the first match wins; with last true a later match replaces an earlier one. A
// null type or no match gives null.
ZdiSpatialPropertyType* spatialTypeNamed(ZdiFeatureType* type, const char* name, bool last)
{
    ZdiSpatialPropertyType* found = nullptr;
    if (type == nullptr)
        return nullptr;
    for (int i = 0; i < type->numSpatialTypes(); ++i) {
        ZdiSpatialPropertyType* candidate = type->getSpatialType(i);
        if (candidate != nullptr && candidate->getName() == name) {
            found = candidate;
            if (!last)
                break;
        }
    }
    return found;
}

// A copy without the arc that ended at the position.
ZdiPosition* copyWithoutArc(const ZdiPosition* position)
{
    ZdiPosition* copy = copyOf(position);
    deletePositionAttribute(copy, "BUE", false);
    return copy;
}

} // namespace

// Positions P0 to P3 with a radius on P2 give three pieces: line P0-P1, arc P1-P2, line P2-P3. The
// line stays in the feature's segment, and the other two go into new features. Neighbouring pieces
// share a position, so each takes its own copy.
void DRGdmArc::makeArcFromPolyline(ZdiFeature* feature, ZdiGeodataSet* set)
{
    ZdiCurveSegment* segment = firstCurve(feature);
    auto* polyline = segment != nullptr ? as<ZdiPolyline>(segment->getShape()) : nullptr;
    if (polyline == nullptr || polyline->numPositions() < 2)
        return;
    auto* featureType = as<ZdiFeatureType>(feature->getSpatialObjectType());
    ZdiSpatialPropertyType* arcType = spatialTypeNamed(featureType, "BUEP", false);
    if (arcType == nullptr)
        arcType = spatialTypeNamed(featureType, "BUE", true);
    ZdiSpatialPropertyType* lineType = spatialTypeNamed(featureType, "KURVE", false);
    if (lineType == nullptr)
        lineType = spatialTypeNamed(featureType, "LINJE", true);

    std::vector<std::unique_ptr<ZdiCurveShape>> pieces;
    auto lastIsLine = [&pieces] { return !pieces.empty() && is<ZdiPolyline>(pieces.back().get()); };
    const int n = polyline->numPositions();
    for (int b = 1; b < n; ++b) {
        ZdiPosition* previous = polyline->getPosition(b - 1);
        ZdiPosition* current = polyline->getPosition(b);
        double radius = 0.0;
        bool large = false;
        if (DRGDM::getRadius(current, radius, large)) {
            // An open line holds just the starts of its spans, so the position where the arc
            // begins is still needed to close it.
            if (lastIsLine())
                static_cast<ZdiPolyline*>(pieces.back().get())->appendPosition(copyWithoutArc(previous));
            pieces.push_back(std::make_unique<ZdiArc>(radius, large, copyWithoutArc(previous),
                                                      copyWithoutArc(current)));
        } else {
            if (!lastIsLine())
                pieces.push_back(std::make_unique<ZdiPolyline>());
            static_cast<ZdiPolyline*>(pieces.back().get())->appendPosition(copyWithoutArc(previous));
        }
    }
    // The loop appends the start of a span, so a polyline that ends straight still lacks its last
    // position.
    if (lastIsLine())
        static_cast<ZdiPolyline*>(pieces.back().get())
            ->appendPosition(copyWithoutArc(polyline->getPosition(n - 1)));

    // The pieces are filed in order along the original polyline, with the curve's own segment at
    // index 0; refersToChangedCurve relies on both.
    std::vector<ZdiCurveSegment*>& entry = changedCurves[segment->getPersistentID()];
    ZdiSpatialReferenceSystem* srs = segment->getSpatialReferenceSystem();
    bool first = true;
    for (auto& piece : pieces) {
        ZdiSpatialPropertyType* type = is<ZdiArc>(piece.get()) ? arcType : lineType;
        if (first) {
            segment->setShape(piece.release()); // releases the polyline read above
            segment->setSpatialObjectType(type);
            entry.push_back(segment);
            first = false;
            continue;
        }
        auto* added = new ZdiCurveSegment(type, srs, piece.release());
        ZdiFeature* copy = clone(feature, false);
        if (copy->numSpatials() > 0)
            copy->setSpatial(0, added);
        else
            copy->addSpatial(added);
        set->addComposite(copy);
        if (sequence)
            addToCreate(copy);
        entry.push_back(added);
    }
    if (sequence)
        addToReplace(feature);
}

bool DRGdmArc::refersToChangedCurve(ZdiBoundary* boundary)
{
    bool result = false;
    int s = 0;
    while (s < boundary->numCurves()) {
        ZdiCurveDirection* direction = boundary->getCurve(s);
        ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr;
        auto found = curve != nullptr ? changedCurves.find(curve->getPersistentID()) : changedCurves.end();
        if (found == changedCurves.end()) {
            ++s;
            continue;
        }
        result = true;
        const std::vector<ZdiCurveSegment*>& pieces = found->second;
        const bool sign = direction->isSigned();
        // k is 0 for a curve that was chosen but not split, such as one whose feature is not in
        // the set. The boundary then keeps its single reference.
        const int k = static_cast<int>(pieces.size());
        for (int i = 1; i < k; ++i) {
            auto* added = new ZdiCurveDirection(sign, pieces[i]);
            // For pieces 0, 1, 2 a signed direction inserts at s each time and ends up with 2, 1,
            // 0, while an unsigned one gives 0, 1, 2.
            if (sign)
                boundary->insertCurve(s, added);
            else if (s + i >= boundary->numCurves())
                boundary->appendCurve(added);
            else
                boundary->insertCurve(s + i, added);
        }
        // Steps over the whole group. With k = 3 at s = 1, a signed curve's own segment has moved
        // to 3; stopping there would find its id again and insert the pieces once more.
        s += k > 1 ? k : 1;
    }
    return result;
}
