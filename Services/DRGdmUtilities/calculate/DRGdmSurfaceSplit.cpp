// Rebuilding the surfaces that new curves cut (after a clip): each surface that holds a
// new curve is replaced by a copy bounded by the ring walked from that curve.
#include <map>
#include <memory>
#include <set>

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/distance.hpp>

#include "DRGdmBoostOverlay.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmEdit.h"
#include "DRGdmGeoIndexInterface.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIndexData.h"
#include "DRGdmMessages.h"
#include "DRGdmRelations.h"
#include "DRGdmSurface.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"

using drgdm::calc::as;
using drgdm::calc::lastSpatialOf;

namespace {

// New curves shorter than this cut nothing.
constexpr double shortestCurve = 0.004;
// How near the guide's part must lie to the curve's middle.
constexpr double guideReach = 0.02;
// The relation code of the spatial relations for "lies inside".
constexpr int splitRelationInside = 32;

} // namespace

// The loop over the new curves only adds copies and notes what has to go; the old surfaces stay in
// the set until the end, because one surface can come up again for a later curve and is then
// cloned and measured once more. A null set ends the call at once, and a curve that the network
// does not know, that is too short or that lacks end coordinates is passed over.
void DRGdmSurface::splitSurfaces(ZdiGeodataSet* set, const std::vector<std::int64_t>& curveIds, int side,
                                 ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return;
    // Declared before the network, which is handed the raw pointer: locals are destroyed in
    // reverse order, so the index outlives it.
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface, void (*)(DRGDM::DRGdmGeoIndexInterface*)> index(
        DRGDM::newIndex(set, conflicts), DRGDM::deleteIndex);
    DRGdmIndexData network(index.get(), set, boundaryTypes.empty() ? nullptr : &boundaryTypes);
    network.tolerance = tolerance;
    network.build(set, conflicts);

    DRGdmCalculate calculate;
    // Holds both surfaces and curves, and is matched by address against the set's members in the
    // last loop.
    std::set<ZdiGeoObject*> removed;
    // Per surface: copies that replace it, and whether a walk for it failed.
    std::map<ZdiFeature*, int> copies;
    std::vector<ZdiFeature*> failed;
    // Copies that did not make it; they may stand in the curves' owner lists until the
    // network goes, so they are kept until then.
    std::vector<std::unique_ptr<ZdiFeature>> discarded;

    for (const std::int64_t id : curveIds) {
        DRGdmCurve* curve = network.findCurve(id);
        if (curve == nullptr)
            continue;
        ZdiFeature* curveFeature = curve->getFeature();
        if (DRGDM::getLength(curveFeature) < shortestCurve)
            continue;
        double n0 = 0.0, e0 = 0.0, h0 = 0.0, n1 = 0.0, e1 = 0.0, h1 = 0.0;
        if (!DRGDM::getCoordinates(0, curveFeature, n0, e0, h0) || !DRGDM::getCoordinates(1, curveFeature, n1, e1, h1))
            continue;
        // The coordinates come as north, east, height, while a position takes x (east) first. Ends
        // at n 10, e 20 and n 14, e 26 give the middle x 23, y 12.
        ZdiPosition2D middle((e0 + e1) / 2.0, (n0 + n1) / 2.0);
        std::unique_ptr<ZdiFeatureSet> near(
            index->findNearPoint(set, middle.getX(), middle.getY(), 2.0 * tolerance));
        bool inSurface = false;
        const int n = near != nullptr ? near->numFeatures() : 0;
        for (int k = 0; k < n; ++k) {
            auto* feature = as<ZdiFeature>(near->getFeature(static_cast<std::uint32_t>(k)));
            // The search also returns neighbours within two tolerances, so the middle must truly
            // lie inside a surface before that surface is split.
            if (feature == nullptr || !DRGDM::isSurface(feature) || !calculate.isInside(&middle, feature))
                continue;
            // Set before anything is built: a curve whose surface cannot be rebuilt still counts
            // as lying in one and is not removed below.
            inSurface = true;
            if (!boundaryTypes.empty()) {
                const auto entry = boundaryTypes.find(getTypeName(feature, conflicts));
                // Chosen anew for each surface, since the walk depends on its type; a type without
                // an entry gets null and does not inherit the list of the surface before it.
                network.activeBoundaryTypes = entry != boundaryTypes.end() ? &entry->second : nullptr;
            }
            ZdiSinglePoint* reference = lastSpatialOf<ZdiSinglePoint>(feature);
            ZdiComplexSurface* old = lastSpatialOf<ZdiComplexSurface>(feature);
            if (old == nullptr) {
                failed.push_back(feature);
                continue;
            }
            const double before = DRGDM::getArea(old);
            // The first copy is the surface itself under its identity; a surface that
            // falls apart gets further copies of their own.
            std::unique_ptr<ZdiFeature> copy;
            // The lookup inserts a zero for a surface seen for the first time. The count rises
            // only when a copy enters the set, so after a failed walk the next attempt still takes
            // over the identity.
            if (copies[feature] == 0) {
                copy.reset(feature->clone());
                copy_persistentid_and_uuid(*feature, *copy);
            } else {
                copy.reset(DRGdmEdit().clone(feature, false));
            }
            copy->clearSpatials();
            auto* ring = new ZdiBoundary(old->getSpatialObjectType(), old->getSpatialReferenceSystem());
            // The ring is the copy's only spatial during the walk, which receives both and adds
            // the curves it follows.
            copy->addSpatial(ring);
            std::vector<BoostPosition> guide;
            // Other types walk with an empty line. The return value is not needed, as a guide that
            // is not found also leaves the line empty.
            if (isSpecialClipType(feature))
                findGuideLine(feature, &middle, guide);
            DRGdmReferenceLine line;
            for (const BoostPosition& p : guide)
                line.emplace_back(p.x, p.y);
            // The side picks the end of the curve the walk sets out from: 0 is the start node, any
            // other value the end node.
            DRGdmNode* from = side == 0 ? curve->getStartNode() : curve->getEndNode();
            const int walked = curve->addBoundaryCurves(from, copy.get(), ring, line, conflicts);
            if (walked != traceClosed || ring->numCurves() == 0) {
                failed.push_back(feature);
                discarded.push_back(std::move(copy));
                continue;
            }
            // The extra reference keeps the ring alive while it is taken off the copy; it is given
            // back once the new surface has been built on the ring.
            ring->addRef();
            copy->clearSpatials();
            auto* surface = new ZdiComplexSurface(old->getSpatialObjectType(), old->getSpatialReferenceSystem(), ring);
            ring->release();
            for (int h = 0; h < old->numInteriors(); ++h) {
                ZdiSimpleSurface* hole = old->getInterior(static_cast<std::uint32_t>(h));
                // A hole follows only the part it lies in. It is cloned because the old surface
                // stays whole and may be needed for further parts.
                if (hole != nullptr && DRGdmRelations().getRelation(hole, splitRelationInside, surface))
                    surface->addInterior(static_cast<ZdiSimpleSurface*>(hole->clone()));
            }
            copy->addSpatial(surface);
            // A part can never be larger than the surface it came from. The margin absorbs
            // rounding: with an area of 100 before, anything up to 100.000000101 passes. A copy
            // rejected here is not noted as failed, so it alone leads to no conflict.
            if (DRGDM::getArea(surface) > before * (1.0 + 1e-9) + 1e-9) {
                // The walk went round the outside of the surface.
                discarded.push_back(std::move(copy));
                continue;
            }
            // The new point takes its type and reference system from the old one, or null where
            // there was none. Without a position inside, the copy gets no point.
            if (ZdiPosition* inside = calculate.getPositionInside(surface))
                copy->addSpatial(new ZdiSinglePoint(reference != nullptr ? reference->getSpatialObjectType() : nullptr,
                                                    reference != nullptr ? reference->getSpatialReferenceSystem()
                                                                         : nullptr,
                                                    inside));
            ++copies[feature];
            // From here the set holds the copy; release keeps the local pointer from deleting it.
            set->addComposite(copy.release());
        }
        if (!inSurface) {
            // A curve outside all surfaces bounds nothing, so later walks must not follow it
            // either.
            network.removeCurve(id);
            removed.insert(curveFeature);
        }
    }

    // A zero count belongs to a surface whose attempts all came to nothing; it stays in the set.
    for (const auto& [feature, count] : copies)
        if (count > 0)
            removed.insert(feature);
    std::set<ZdiFeature*> reported;
    for (ZdiFeature* feature : failed) {
        // A surface that got at least one copy is not reported even if another walk for it failed,
        // and one that failed for several curves is reported once.
        if (removed.count(feature) != 0 || !reported.insert(feature).second)
            continue;
        drgdm::addPlainConflict(conflicts, "Flaten kunne ikke bygges opp igjen langs klippekanten.", 21, 0,
                                feature->getPersistentID());
    }
    // Backwards, because a removal shifts the members after it; those still to be visited keep
    // their index.
    for (int i = set->numComposites() - 1; i >= 0; --i)
        if (removed.count(set->getComposite(static_cast<std::uint32_t>(i))) != 0)
            set->removeComposite(static_cast<std::uint32_t>(i));
}

// The result may be empty or hold several parts, as the clip area can cut the outline into pieces.
BoostMultiPolygon DRGdmSurface::insideClipArea(ZdiFeature* feature, bool holes)
{
    BoostPolygon outline;
    DRGdmBoost settings(holes);
    settings.featureToBoostPolygon(feature, nullptr, outline);
    // The intersection needs closed rings with the expected orientation, which the converted
    // outline need not have.
    boost::geometry::correct(outline);
    BoostMultiPolygon inside;
    boost::geometry::intersection(outline, clipArea, inside);
    return inside;
}

// Returns 0 when a part was found and 2 otherwise. Points are appended to the guide, which is not
// emptied first and is left as it was on 2.
int DRGdmSurface::findGuideLine(ZdiFeature* feature, ZdiPosition* position, std::vector<BoostPosition>& guide)
{
    if (feature == nullptr || position == nullptr)
        return 2;
    const BoostPosition at(nullptr, position->getX(), position->getY());
    // The first part within reach wins. The distance is 0 for a position inside a part, so both a
    // position in it and one just off its edge match; only the outer ring is handed on.
    for (const BoostPolygon& part : insideClipArea(feature, false))
        if (boost::geometry::distance(at, part) <= guideReach) {
            guide.insert(guide.end(), part.outer().begin(), part.outer().end());
            return 0;
        }
    return 2;
}
