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

namespace DRGDM {

ZdiPath* makePath(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    DRGdmPath path;
    return path.makePath(options, set, conflicts);
}

void makeSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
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
    DRGdmSurface surface;
    return surface.makeSurfaceOrInterior(false, std::move(options), set, id, circle, conflicts);
}

ZdiActionSequence* makeSurface(std::string options, ZdiGeodataSet* set, std::int64_t id, double x, double y,
                               double r, ZdiConflictSet* conflicts)
{
    ZdiCircle circle(r, new ZdiPosition2D(x, y));
    return makeSurface(std::move(options), set, id, &circle, conflicts);
}

ZdiActionSequence* makeInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, ZdiCircle* circle,
                                ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    return surface.makeSurfaceOrInterior(true, std::move(options), set, id, circle, conflicts);
}

ZdiActionSequence* makeInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, double x, double y,
                                double r, ZdiConflictSet* conflicts)
{
    ZdiCircle circle(r, new ZdiPosition2D(x, y));
    return makeInterior(std::move(options), set, id, &circle, conflicts);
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
    ZdiCircle circle(r, new ZdiPosition2D(x, y));
    return deleteInterior(std::move(options), set, id, &circle, conflicts);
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
    if (object == nullptr || conflicts == nullptr)
        return;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            mergeInteriors(set->getComposite(static_cast<std::uint32_t>(i)), conflicts);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            mergeInteriors(feature->getSpatial(static_cast<std::uint32_t>(i)), conflicts);
    } else if (auto* surface = as<ZdiComplexSurface>(object)) {
        DRGdmSurface worker;
        worker.mergeInteriors(surface, conflicts);
    }
}

} // namespace DRGDM
