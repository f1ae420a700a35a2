// Taking surface geometry off features again: whole surfaces and their holes.
#include <cmath>

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmSurface.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmVector.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

using namespace drgdm::calc;

// Strips the surface geometry from a feature, marks what is left as a point and lists the feature
// in the action. A null feature is ignored, but the action must exist.
void DRGdmSurface::removeSurfaceSpatials(ZdiReplace* action, ZdiFeature* feature)
{
    if (feature == nullptr)
        return;
    int removed = 0;
    // Backwards, since each removal moves the later spatials down by one.
    for (int i = feature->numSpatials() - 1; i >= 0; --i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(i);
        if (is<ZdiComplexSurface>(spatial) || is<ZdiGeometrySurface>(spatial) || is<ZdiBoundary>(spatial)) {
            feature->removeSpatial(i);
            ++removed;
        }
    }
    // A feature without surface geometry is left as it is.
    if (removed == 0)
        return;
    DRGDM::setSpatialPropertyType(feature, "PUNKT");
    DRGdmAttribute attributes;
    for (int k = 0; k < feature->numAttributes(); ++k) {
        // The outcome tells whether the whole attribute has to be taken off the feature, or
        // whether the search is finished with the attribute staying. Either way the loop ends, so
        // at most one attribute is removed and no index goes stale.
        const DRGdmAttribute::DeleteOutcome outcome =
            attributes.deleteAttribute(feature->getAttribute(k), "GEOMETRITYPE", -1);
        if (outcome.remove) {
            feature->removeAttribute(k);
            break;
        }
        if (outcome.done)
            break;
    }
    action->addFeature(feature);
}

// An id of 0 means every feature in the set. The sequence is returned even if no feature had
// surface geometry; its replace action is then empty.
ZdiActionSequence* DRGdmSurface::deleteSurface(std::string options, ZdiGeodataSet* set, std::int64_t featureId,
                                               ZdiConflictSet* conflicts)
{
    if (set == nullptr || conflicts == nullptr)
        return nullptr;
    spatialReferenceSystem = set->getSpatialReferenceSystem();
    parse(options);
    auto* sequence = new ZdiActionSequence(set);
    auto* replace = new ZdiReplace(false, set);
    // The action is added while empty and filled afterwards through the same pointer.
    sequence->addAction(replace);
    if (featureId != 0) {
        removeSurfaceSpatials(replace, DRGDM::getFeature(set, featureId));
    } else {
        for (int i = 0; i < set->numComposites(); ++i)
            removeSurfaceSpatials(replace, as<ZdiFeature>(set->getComposite(i)));
    }
    return sequence;
}

// Works on a clone in a set of its own, so the caller's feature keeps its surface.
ZdiActionSequence* DRGdmSurface::deleteSurface(std::string options, ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    // Without a conflict set nothing is made, so nothing is left for anyone to free.
    if (feature == nullptr || conflicts == nullptr)
        return nullptr;
    // Not freed here, because the returned sequence is built on this set.
    auto* set = new ZdiGeodataSet();
    auto* copy = static_cast<ZdiFeature*>(feature->clone());
    // The clone must carry the original id for the lookup in the other overload to find it. An id
    // of 0 works too: all features are then treated, and the clone is the only one.
    copy->setPersistentID(feature->getPersistentID());
    set->addComposite(copy);
    return deleteSurface(std::move(options), set, copy->getPersistentID(), conflicts);
}

// With a circle that has a centre, each surface of the feature loses at most the hole nearest to
// it; otherwise all holes go. Null means that no surface with holes was found.
ZdiActionSequence* DRGdmSurface::deleteInterior(std::string options, ZdiGeodataSet* set, std::int64_t featureId,
                                                ZdiCircle* circle, ZdiConflictSet* conflicts)
{
    if (set == nullptr || conflicts == nullptr)
        return nullptr;
    parse(options);
    ZdiFeature* feature = DRGDM::getFeature(set, featureId);
    if (feature == nullptr)
        return nullptr;
    ZdiActionSequence* sequence = nullptr;
    DRGdmCalculate calculate;
    for (int s = feature->numSpatials() - 1; s >= 0; --s) {
        auto* surface = as<ZdiComplexSurface>(feature->getSpatial(s));
        if (surface == nullptr)
            continue;
        // A surface without holes has nothing to give; the others' changes still count.
        if (surface->numInteriors() == 0)
            continue;
        if (circle != nullptr && circle->getCenter() != nullptr) {
            DRGdmVector rings;
            rings.addSpatial(surface, 0, 0, false);
            double nearest = 1e8;
            int hole = -1;
            // Ring 0 is the exterior, so the search starts at 1 and ring 3 stands for interior 2.
            for (int r = 1; r < rings.numRings(); ++r) {
                const DRGdmVector::Ring& ring = rings.rings[r];
                for (std::size_t k = 1; k < ring.size(); ++k) {
                    const DRGdmPoint& a = ring[k - 1];
                    const DRGdmPoint& b = ring[k];
                    // The radius stored at the end point tells an arc from a straight line. Its
                    // sign is ignored in this test, and values up to 0.001 count as straight.
                    const double d = std::fabs(b.radius) > 0.001
                                         ? calculate.getDistanceToSegment(circle->getCenter(), a.position, b.position,
                                                                          b.radius, b.large)
                                         : calculate.getDistanceToLine(circle->getCenter(), a.position, b.position,
                                                                       false);
                    // At equal distances the hole met first is kept.
                    if (d < nearest) {
                        nearest = d;
                        hole = r - 1;
                    }
                }
            }
            // With a radius of 5, holes at distances 3 and 7 lose the one at 3; a hole at exactly
            // 5 stays.
            if (hole >= 0 && nearest < circle->getRadius())
                surface->removeInterior(static_cast<std::uint32_t>(hole));
        } else {
            surface->clearInteriors();
        }
        // Made at the first surface that has holes, so the feature is listed once however many
        // surfaces it has.
        if (sequence == nullptr) {
            sequence = new ZdiActionSequence(set);
            auto* replace = new ZdiReplace(false, set);
            replace->addFeature(feature);
            sequence->addAction(replace);
        }
    }
    return sequence;
}
