// Building a surface, or a hole in one, from the curves around a point: the rings are
// walked on the curve network, the one that fits is handed to the feature.
#include <algorithm>
#include <map>
#include <set>

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>

#include "DRGdmBoost.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmEditExports.h"
#include "DRGdmGeoIndexInterface.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIndexData.h"
#include "DRGdmMessages.h"
#include "DRGdmRelations.h"
#include "DRGdmSurface.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmVector.h"
#include "ZdiActionSequence.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

using namespace drgdm::calc;

namespace {

// Message ids of the surface builder.
constexpr int holeNotInside = 92;
constexpr int noSurfaceForHole = 93;
constexpr int buildFailed = 94;
constexpr int curveUsedBySurface = 95;
constexpr int curveUsedByHole = 96;
constexpr int pointOutsideRing = 97;
constexpr int noRingLeft = 98;

// Relation codes of the spatial relations: the data lies inside the reference, and one
// lies inside the other either way.
constexpr int relationInside = 32;
constexpr int insideEitherWay = 64;

// A side is taken by a stored owner: any object with a persistent id.
bool taken(const DRGdmCurve::Users& owners)
{
    // The last owner in the list decides; an owner with id 0 leaves the side free.
    return !owners.empty() && owners.back() != nullptr && owners.back()->getPersistentID() != 0;
}

// Whether the reference point lies in the ring or on it; a ring of fewer than four points
// (closed) holds nothing.
bool ringHolds(ZdiBoundary* ring, const ZdiPosition* point)
{
    DRGdmBoost settings(true);
    BoostRing points;
    DRGDM::spatialToBoostRings(&settings, nullptr, ring, points, false);
    // The containment test expects a closed ring with the right orientation, and correct sees to
    // both. The start point is then counted twice, so a triangle has 4 points.
    boost::geometry::correct(points);
    if (points.size() < 4 || point == nullptr)
        return false;
    return boost::geometry::covered_by(BoostPosition(nullptr, point->getX(), point->getY()), points);
}

// A feature that holds one spatial for a query and lets go of it again.
class LoneSpatial {
public:
    // The feature is a member, so the pointer from get is good only as long as this object lives.
    explicit LoneSpatial(ZdiSpatialPropertyObject* spatial) { feature.addSpatial(spatial); }
    ZdiFeature* get() { return &feature; }

private:
    ZdiFeature feature;
};

// Finds the feature whose first spatial is this very curve object, compared by address; null when
// there is none.
ZdiFeature* featureOfCurve(ZdiGeodataSet* set, const ZdiCurve* curve)
{
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature != nullptr && feature->numSpatials() > 0 && feature->getSpatial(0) == curve)
            return feature;
    }
    return nullptr;
}

} // namespace

void DRGdmRingRelease::operator()(ZdiBoundary* ring) const
{
    if (ring != nullptr)
        ring->release();
}

// The reference added here is the one DRGdmRingRelease gives back, so a ring that nothing else
// holds goes away with its handle.
DRGdmRing holdRing(ZdiBoundary* ring)
{
    ring->addRef();
    return DRGdmRing(ring);
}

// The relation holds in either direction, so the order of the arguments does not matter: a point
// and a ring may be passed either way round. A null on either side gives false.
bool DRGdmSurface::liesInside(ZdiSpatialPropertyObject* a, ZdiSpatialPropertyObject* b)
{
    return a != nullptr && b != nullptr && DRGdmRelations().getRelation(a, insideEitherWay, b);
}

// Finds or makes the feature, builds the curve network and lets makeSurfaceAt do the tracing. Null
// comes back when the set is null, when there is no feature to work on, or when the build fails.
ZdiActionSequence* DRGdmSurface::makeSurfaceOrInterior(bool interior, std::string options, ZdiGeodataSet* set,
                                                       std::int64_t featureId, ZdiCircle* circle,
                                                       ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return nullptr;
    spatialReferenceSystem = set->getSpatialReferenceSystem();
    // Parsed before surfaceFeatureName, tolerance and sharedCurves are read further down.
    parse(options);

    ZdiFeature* feature = featureId != 0 ? DRGDM::getFeature(set, featureId) : nullptr;
    // A negative id marks a feature that is not stored yet; it is sent as a create and not as a
    // replace.
    bool isNew = feature != nullptr && feature->getPersistentID() < 0;
    bool created = false;
    if (feature == nullptr) {
        // A hole needs a feature that already exists, so no type is looked up for it and the call
        // ends below. For a surface the type named in surfaceFeatureName is used.
        ZdiFeatureType* type = !interior && !surfaceFeatureName.empty()
                                   ? DRGDM::findFeatureType(set->getTypeRegistry(), surfaceFeatureName.c_str())
                                   : nullptr;
        if (type == nullptr)
            return nullptr;
        feature = new ZdiFeature(type);
        set->addComposite(feature);
        isNew = created = true;
    }

    ZdiActionSequence* sequence = nullptr;
    {
        // Declared before the network, which keeps a pointer to it, so that it is destroyed after
        // the network at the end of the block.
        std::unique_ptr<DRGDM::DRGdmGeoIndexInterface, void (*)(DRGDM::DRGdmGeoIndexInterface*)> index(
            DRGDM::newIndex(set, conflicts), DRGDM::deleteIndex);
        DRGdmIndexData network(index.get(), set, nullptr);
        network.tolerance = tolerance;
        network.sharedCurves = sharedCurves;
        network.build(set, conflicts);
        // Owners can be entered only once build has made the curves, and must be there before the
        // tracing, which skips sides already taken.
        registerBoundaryOwners(set, &network);
        sequence = makeSurfaceAt(interior, set, feature, isNew, circle, &network, conflicts);
    }
    // A feature made for a build that failed is of no use to anyone.
    if (sequence == nullptr && created)
        for (int i = set->numComposites() - 1; i >= 0; --i)
            if (set->getComposite(static_cast<std::uint32_t>(i)) == feature) {
                set->removeComposite(static_cast<std::uint32_t>(i));
                break;
            }
    return sequence;
}

// Enters each ring of the set's surfaces, and each ring that stands alone as a spatial, in the
// user list of the curve side it occupies. Rings that are not made of curves are left out.
void DRGdmSurface::registerBoundaryOwners(ZdiGeodataSet* set, DRGdmIndexData* network)
{
    if (set == nullptr || network == nullptr)
        return;
    // A ring knows its curve geometry, while the network finds curves by feature id; this map
    // leads from the one id to the other.
    std::map<std::int64_t, std::int64_t> curveFeatures;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature != nullptr && feature->numSpatials() == 1 && is<ZdiCurveSegment>(feature->getSpatial(0)))
            curveFeatures[feature->getSpatial(0)->getPersistentID()] = feature->getPersistentID();
    }
    auto registerRing = [&](ZdiBoundary* ring) {
        const bool clockwise = runsClockwise(ring);
        for (int k = 0; k < ring->numCurves(); ++k) {
            ZdiCurveDirection* direction = ring->getCurve(static_cast<std::uint32_t>(k));
            if (direction == nullptr || direction->getCurve() == nullptr)
                continue;
            const auto found = curveFeatures.find(direction->getCurve()->getPersistentID());
            if (found == curveFeatures.end())
                continue;
            // The side follows from the ring's turn and the curve's sign together: clockwise with
            // a signed curve is forward, clockwise with an unsigned one is backward, and a
            // counterclockwise ring gives the reverse. Storing a ring the other way round flips
            // both, so it ends up on the same side.
            DRGdmCurve* curve = network->findCurve(found->second);
            if (curve == nullptr)
                continue;
            (clockwise == direction->isSigned() ? curve->getForwardUsers() : curve->getBackwardUsers())
                .push_back(ring);
        }
    };
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        for (int s = 0; s < feature->numSpatials(); ++s) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(s));
            if (auto* surface = as<ZdiComplexSurface>(spatial)) {
                if (auto* exterior = as<ZdiBoundary>(surface->getExterior()))
                    registerRing(exterior);
                for (int k = 0; k < surface->numInteriors(); ++k)
                    if (auto* hole = as<ZdiBoundary>(surface->getInterior(static_cast<std::uint32_t>(k))))
                        registerRing(hole);
            } else if (auto* ring = as<ZdiBoundary>(spatial)) {
                registerRing(ring);
            }
        }
    }
}

// Returns nothing itself; the outcome is the user lists on the curves of the network.
void DRGdmSurface::findSurroundingCurves(ZdiGeodataSet* set, DRGdmIndexData* network)
{
    registerBoundaryOwners(set, network);
}

// Traces a ring from each free side of the candidate curves, lets buildSurface or buildInterior
// choose among them, and wraps the changed features in an action sequence. The network must be
// built and have its owners registered beforehand.
ZdiActionSequence* DRGdmSurface::makeSurfaceAt(bool interior, ZdiGeodataSet* set, ZdiFeature* feature, bool isNew,
                                               ZdiCircle* circle, DRGdmIndexData* network,
                                               ZdiConflictSet* conflicts)
{
    if (set == nullptr || feature == nullptr || network == nullptr)
        return nullptr;
    std::unique_ptr<ZdiFeatureSet> candidates;
    // With a circle the candidates are what lies near its centre. Without a centre or an index
    // there are none, and the call ends in the conflict for an empty ring list.
    if (circle != nullptr) {
        const ZdiPosition* centre = circle->getCenter();
        if (centre != nullptr && network->getGeoIndex() != nullptr)
            candidates.reset(network->getGeoIndex()->findNearPoint(set, centre->getX(), centre->getY(),
                                                                   circle->getRadius()));
    } else {
        // Without a circle the first curve feature of the set is enough to start from, as the walk
        // finds the other curves through the network.
        candidates = std::make_unique<ZdiFeatureSet>();
        for (int i = 0; i < set->numComposites(); ++i) {
            auto* first = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
            if (first != nullptr && first->numSpatials() > 0 && is<ZdiCurveSegment>(first->getSpatial(0))) {
                candidates->addFeature(first);
                break;
            }
        }
    }

    DRGdmRings rings;
    bool usedAlready = false;
    const DRGdmReferenceLine noGuide;
    auto walk = [&](DRGdmCurve* curve, DRGdmNode* from, ZdiBoundary* ring) {
        // The handle is taken before the walk, so pop_back is all it takes to release a ring that
        // failed.
        rings.push_back(holdRing(ring));
        // A walk that ends where it began without taking a curve made no ring.
        if (curve->addBoundaryCurves(from, feature, ring, noGuide, conflicts) != traceClosed || ring->numCurves() == 0)
            rings.pop_back();
    };
    const int n = candidates != nullptr ? candidates->numFeatures() : 0;
    for (int i = 0; i < n; ++i) {
        auto* candidate = as<ZdiFeature>(candidates->getFeature(static_cast<std::uint32_t>(i)));
        if (candidate == nullptr || candidate->numSpatials() != 1 || !is<ZdiCurveSegment>(candidate->getSpatial(0)))
            continue;
        DRGdmCurve* curve = network->findCurve(candidate->getPersistentID());
        if (curve == nullptr)
            continue;
        // Affects only which message is given if no ring comes out; the tests below decide which
        // sides are walked.
        if (!sharedCurves && (taken(curve->getForwardUsers()) || taken(curve->getBackwardUsers())))
            usedAlready = true;
        // The forward side is walked from the start node and the backward side from the end node,
        // so one curve can give two rings, one on each side of it.
        if (!taken(curve->getForwardUsers()))
            walk(curve, curve->getStartNode(), new ZdiBoundary(nullptr, spatialReferenceSystem));
        if (taken(curve->getBackwardUsers()))
            continue;
        walk(curve, curve->getEndNode(), new ZdiBoundary());
    }
    candidates.reset();

    if (rings.empty()) {
        DRGDM::addConflict(usedAlready ? curveUsedBySurface : buildFailed, 20, 0, 0, nullptr, conflicts);
        return nullptr;
    }
    // Holds the polylines that closeSingleCurveRing changes during this build. Entries left from
    // before would make undoClosing shorten curves that this build never touched.
    closed.clear();
    const bool built = interior ? buildInterior(feature, rings, conflicts) : buildSurface(feature, rings, conflicts);
    if (!built) {
        // A failed build must leave the curves as they were, so the added end points come off
        // again.
        undoClosing();
        return nullptr;
    }
    auto* sequence = new ZdiActionSequence(set);
    ZdiReplace* replace = nullptr;
    if (isNew) {
        auto* create = new ZdiCreate(false, set);
        create->addFeature(feature);
        sequence->addAction(create);
    } else {
        replace = new ZdiReplace(false, set);
        replace->addFeature(feature);
        sequence->addAction(replace);
    }
    // Curves whose ends the build closed changed too; the server must hear of it.
    for (const auto& [curve, polyline] : closed) {
        ZdiFeature* owner = featureOfCurve(set, curve);
        // The surface feature itself is in the sequence already.
        if (owner == nullptr || owner == feature)
            continue;
        // For a new feature there is no replace yet; it is made when the first changed curve needs
        // one.
        if (replace == nullptr) {
            replace = new ZdiReplace(false, set);
            sequence->addAction(replace);
        }
        // Each feature is listed once, even if several entries lead to it.
        bool listed = false;
        for (int k = 0; k < replace->numFeatures() && !listed; ++k)
            listed = replace->getFeature(static_cast<std::uint32_t>(k)) == owner;
        if (!listed)
            replace->addFeature(owner);
    }
    closed.clear();
    return sequence;
}

// Closes a ring made of one polyline whose ends almost meet, and notes the polyline in closed. The
// change is made to the curve itself, which is why makeSurfaceAt must report its feature or undo
// the change.
void DRGdmSurface::closeSingleCurveRing(ZdiBoundary* ring, ZdiConflictSet* conflicts)
{
    if (ring == nullptr || ring->numCurves() != 1 || ring->getCurve(0) == nullptr)
        return;
    // An end exactly on the start needs nothing: a copy would only add a null segment.
    const double gap = DRGDM::getGapXY(ring);
    // With a tolerance of 0.01, a gap of 0.004 is closed, while 0 and 0.01 are left alone. The
    // negated form also turns away a gap that is not a number.
    if (!(gap > 0.0 && gap < tolerance))
        return;
    ZdiCurve* curve = ring->getCurve(0)->getCurve();
    auto* segment = as<ZdiCurveSegment>(curve);
    // Segments with another shape than a polyline are left as they are.
    auto* polyline = segment != nullptr ? as<ZdiPolyline>(segment->getShape()) : nullptr;
    if (polyline != nullptr && DRGDM::closePolyline(ring, conflicts))
        closed.emplace_back(curve, polyline);
}

// Takes the last position off each noted polyline. It relies on the closing point still being the
// last one, so nothing may append to these polylines in between.
void DRGdmSurface::undoClosing()
{
    for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        it->second->removePosition(static_cast<std::uint32_t>(it->second->numPositions() - 1));
    closed.clear();
}

// Leaves one ring and adds it to the feature as a surface. A feature whose single spatial is a
// point has its rings narrowed first to those that hold the point.
bool DRGdmSurface::buildSurface(ZdiFeature* feature, DRGdmRings& rings, ZdiConflictSet* conflicts)
{
    bool pointOutside = false;
    if (feature->numSpatials() == 1) {
        if (auto* reference = as<ZdiSinglePoint>(feature->getSpatial(0))) {
            // Runs backwards so that erase does not shift the rings still to be tested.
            for (int i = static_cast<int>(rings.size()) - 1; i >= 0; --i) {
                closeSingleCurveRing(rings[i].get(), conflicts);
                if (!ringHolds(rings[i].get(), reference->getPosition())) {
                    rings.erase(rings.begin() + i);
                    pointOutside = true;
                }
            }
        }
    }
    // The smaller ring is kept, the opposite of buildInterior. With areas 500 and 80 the code is
    // 0, 4 or 5 and the first ring goes; for the other codes the second one goes.
    if (rings.size() == 2) {
        const int code = compareRings(rings[0].get(), rings[1].get());
        rings.erase(rings.begin() + (code == 0 || code == 4 || code == 5 ? 0 : 1));
    }
    if (rings.empty()) {
        DRGDM::addConflict(pointOutside ? pointOutsideRing : noRingLeft, 20, 0, feature->getPersistentID(), nullptr,
                           conflicts);
        return false;
    }
    ZdiBoundary* ring = rings.front().get();
    // A feature that was empty gets a reference point inside the ring, placed ahead of the
    // surface.
    if (feature->numSpatials() == 0)
        if (ZdiPosition* inside = DRGdmCalculate().getPositionInside(ring))
            feature->addSpatial(new ZdiSinglePoint(nullptr, spatialReferenceSystem, inside));
    feature->addSpatial(new ZdiComplexSurface(nullptr, spatialReferenceSystem, ring));
    DRGDM::setSpatialPropertyType(feature, "FLATE");
    return true;
}

// Chooses the hole, checks it against the existing holes and against the surface, and changes the
// surface only after all checks have passed. The list of rings must not be empty, which
// makeSurfaceAt sees to.
bool DRGdmSurface::buildInterior(ZdiFeature* feature, DRGdmRings& rings, ZdiConflictSet* conflicts)
{
    ZdiSinglePoint* reference = lastSpatialOf<ZdiSinglePoint>(feature);
    ZdiComplexSurface* surface = lastSpatialOf<ZdiComplexSurface>(feature);
    if (surface == nullptr) {
        DRGDM::addConflict(noSurfaceForHole, 20, 0, 0, nullptr, conflicts);
        return false;
    }
    bool referenceInHole = false;
    if (reference != nullptr)
        for (const DRGdmRing& ring : rings) {
            closeSingleCurveRing(ring.get(), conflicts);
            referenceInHole = referenceInHole || liesInside(ring.get(), reference);
        }
    // The larger ring is kept here. With areas 500 and 80 the code is 0, 4 or 5 and the second
    // ring goes; codes 1, 3 and 6 remove the first.
    if (rings.size() == 2) {
        const int code = compareRings(rings[0].get(), rings[1].get());
        rings.erase(rings.begin() + (code == 1 || code == 3 || code == 6 ? 0 : 1));
    }
    ZdiBoundary* hole = rings.front().get();

    // Holes that the new one takes the place of go only when the build succeeds; until
    // then the test below sees the surface without them.
    std::vector<std::uint32_t> replaced;
    ZdiComplexSurface remaining(surface->getSpatialObjectType(), surface->getSpatialReferenceSystem(),
                                surface->getExterior());
    for (int k = 0; k < surface->numInteriors(); ++k) {
        ZdiSimpleSurface* existing = surface->getInterior(static_cast<std::uint32_t>(k));
        // A hole that is not made of curves cannot be compared; the code -1 lets it stay.
        const int code = as<ZdiBoundary>(existing) != nullptr ? compareRings(hole, as<ZdiBoundary>(existing)) : -1;
        // The existing hole has no curve that the new one lacks, so the new hole would use the
        // same curves again.
        if (code == 2) {
            DRGDM::addConflict(curveUsedByHole, 20, 0, 0, nullptr, conflicts);
            return false;
        }
        if (code == 3)
            replaced.push_back(static_cast<std::uint32_t>(k));
        else
            remaining.addInterior(existing);
    }

    {
        // This surface lives on the stack. The extra reference keeps its count from reaching zero
        // when the query's feature lets go of it.
        remaining.addRef();
        LoneSpatial area(&remaining);
        LoneSpatial candidate(hole);
        ZdiGeodataSet inside;
        DRGdmRelations().getGeodata("", area.get(), relationInside, candidate.get(), &inside, nullptr, {});
        if (inside.numComposites() == 0) {
            DRGDM::addConflict(holeNotInside, 20, 0, 0, nullptr, conflicts);
            return false;
        }
    }

    // Highest index first: with 1 and 3 to remove, taking 1 first would move the other to 2.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        surface->removeInterior(*it);
    surface->addInterior(hole);
    // The point is sought after the hole has gone in, so that the position found lies outside the
    // new hole. An existing point is moved only if it was in one of the traced rings.
    if (reference == nullptr) {
        if (ZdiPosition* inside = DRGdmCalculate().getPositionInside(surface))
            feature->addSpatial(new ZdiSinglePoint(nullptr, spatialReferenceSystem, inside));
    } else if (referenceInHole) {
        if (ZdiPosition* inside = DRGdmCalculate().getPositionInside(surface))
            reference->setPosition(inside);
    }
    DRGDM::setSpatialPropertyType(feature, "FLATE");
    return true;
}

// Codes: 7 if a uses a curve twice, 2 if b has no curve that a lacks. If a is larger: 4 when a
// point inside b lies in a, otherwise 0 with no common curve and 5 with some. If a is not larger,
// the same three cases give 3, 1 and 6.
int DRGdmSurface::compareRings(ZdiBoundary* a, ZdiBoundary* b)
{
    std::set<const ZdiCurve*> curves;
    for (int i = 0; i < a->numCurves(); ++i)
        if (!curves.insert(a->getCurve(static_cast<std::uint32_t>(i))->getCurve()).second)
            return 7;
    const std::size_t ofA = curves.size();
    for (int i = 0; i < b->numCurves(); ++i)
        curves.insert(b->getCurve(static_cast<std::uint32_t>(i))->getCurve());
    if (curves.size() == ofA)
        return 2;
    // With curves 1, 2, 3 in a and 3, 4 in b, the sum is 5 but the set holds 4, so a curve is
    // shared.
    const bool shareNone =
        static_cast<std::size_t>(a->numCurves()) + static_cast<std::size_t>(b->numCurves()) == curves.size();

    ZdiPosition* inside = DRGdmCalculate().getPositionInside(b);
    bool holds = false;
    // If no inner point can be found, b counts as not held and the common curves decide.
    if (inside != nullptr) {
        ZdiSinglePoint point(nullptr, nullptr, inside);
        holds = liesInside(&point, a);
    }
    // Equal areas fall through to the second group.
    if (DRGDM::getArea(a) > DRGDM::getArea(b))
        return holds ? 4 : (shareNone ? 0 : 5);
    return holds ? 3 : (shareNone ? 1 : 6);
}
