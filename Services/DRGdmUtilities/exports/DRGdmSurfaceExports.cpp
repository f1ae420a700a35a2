/*
 * Builds surfaces, holes and routes from the curves of a geodata set and removes surfaces and
 * holes again. Making a surface or a hole at a point shares atPoint and differs in its flag. The
 * variants with x, y and r build a temporary circle in withCircle and then take the same path as
 * those given a circle. mergeInteriors instead walks down from set to feature to surface itself.
 */
#include "DRGdmSurfaceExports.h"

#include <utility>

#include "DRGdmKinds.h"
#include "DRGdmPath.h"
#include "DRGdmSurface.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

using drgdm::as;

namespace {

// The surface or hole that the curves met by the circle bound.
ZdiActionSequence* atPoint(bool interior, std::string options, ZdiGeodataSet* set, std::int64_t id,
                           ZdiCircle* circle, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    return surface.makeSurfaceOrInterior(interior, std::move(options), set, id, circle, conflicts);
}

// Runs the operation with a circle of radius r round (x, y).
template <class Op>
ZdiActionSequence* withCircle(double x, double y, double r, Op op)
{
    // The circle ends when this function returns, so op must not keep its address.
    ZdiCircle circle(r, new ZdiPosition2D(x, y));
    return op(&circle);
}

} // namespace

namespace DRGDM {

ZdiPath* makePath(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    DRGdmPath path;
    return path.makePath(options, set, conflicts);
}

void makeSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    // The names cross: this runs the worker's convertPolygonToSurface, while the exported
    // convertPolygonToSurface runs convertPolygonFeature. They treat the arcs of a lone feature
    // differently, so the two are not interchangeable.
    surface.convertPolygonToSurface(object, conflicts);
}

void convertPolygonToSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    surface.convertPolygonFeature(object, conflicts);
}

void makeSurfaces(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    surface.makeSurfaces(set, conflicts);
}

ZdiActionSequence* makeSurface(std::string options, ZdiGeodataSet* set, std::int64_t id, ZdiCircle* circle,
                               ZdiConflictSet* conflicts)
{
    return atPoint(false, std::move(options), set, id, circle, conflicts);
}

ZdiActionSequence* makeSurface(std::string options, ZdiGeodataSet* set, std::int64_t id, double x, double y,
                               double r, ZdiConflictSet* conflicts)
{
    // The lambda moves options out of this function's parameter, which works because withCircle
    // runs it exactly once, before returning.
    return withCircle(x, y, r, [&](ZdiCircle* c) { return atPoint(false, std::move(options), set, id, c, conflicts); });
}

ZdiActionSequence* makeInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, ZdiCircle* circle,
                                ZdiConflictSet* conflicts)
{
    return atPoint(true, std::move(options), set, id, circle, conflicts);
}

ZdiActionSequence* makeInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, double x, double y,
                                double r, ZdiConflictSet* conflicts)
{
    return withCircle(x, y, r, [&](ZdiCircle* c) { return atPoint(true, std::move(options), set, id, c, conflicts); });
}

ZdiActionSequence* deleteInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, ZdiCircle* circle,
                                  ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    return surface.deleteInterior(std::move(options), set, id, circle, conflicts);
}

ZdiActionSequence* deleteInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, double x, double y,
                                  double r, ZdiConflictSet* conflicts)
{
    // Here c is a ZdiCircle*, so the call resolves to the circle variant above and does not
    // recurse into this one.
    return withCircle(x, y, r, [&](ZdiCircle* c) { return deleteInterior(std::move(options), set, id, c, conflicts); });
}

ZdiActionSequence* deleteSurface(std::string options, ZdiGeodataSet* set, std::int64_t id,
                                 ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    return surface.deleteSurface(std::move(options), set, id, conflicts);
}

ZdiActionSequence* deleteSurface(std::string options, ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    return surface.deleteSurface(std::move(options), feature, conflicts);
}

void mergeInteriors(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    // Each level of the recursion passes here, so a null composite or spatial is skipped and the
    // walk goes on. Without a conflict set nothing is merged.
    if (object == nullptr || conflicts == nullptr)
        return;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            mergeInteriors(set->getComposite(static_cast<std::uint32_t>(i)), conflicts);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            mergeInteriors(feature->getSpatial(static_cast<std::uint32_t>(i)), conflicts);
    } else if (auto* surface = as<ZdiComplexSurface>(object)) {
        // Each surface gets its own worker, so holes are joined within one surface and not across
        // two. A set of 3 features with 2 complex surfaces each makes 6 runs.
        DRGdmSurface worker;
        worker.mergeInteriors(surface, conflicts);
    }
}

} // namespace DRGDM
