// Parallels and buffers of model spatials through planar polyarcs.
#include "DRGdmCalculate.h"

#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmParallelMaker.h"
#include "DRGdmVector.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurfaceShapes.h"

#include <cmath>
#include <functional>

using namespace drgdm::calc;

bool DRGdmCalculate::spatialObjectToHgPolyarc2D(ZdiSpatialObject* spatial, hgPolyarc2D& polyarc)
{
    if (spatial == nullptr)
        return false;
    if (auto* feature = as<ZdiFeature>(spatial)) {
        const int n = feature->numSpatials();
        if (n == 0)
            return false;
        spatial = nullptr;
        if (n == 1) {
            spatial = feature->getSpatial(0);
        } else {
            for (int i = 0; i < n && spatial == nullptr; ++i) {
                ZdiSpatialPropertyObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
                if (!is<ZdiSinglePoint>(s))
                    spatial = s;
            }
        }
        if (spatial == nullptr)
            return false;
    }
    // Holes are not used: the curve or the exterior only.
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    const DRGdmVector::Ring& ring = rings.rings.front();
    if (ring.size() < 2)
        return false;
    std::vector<hgPointInPolyarc2D> vertices;
    for (const DRGdmPoint& e : ring)
        vertices.emplace_back(e.position->getX(), e.position->getY(), std::fabs(e.radius), e.radius < 0.0, e.large);
    polyarc = hgPolyarc2D(vertices);
    return polyarc.numArcs() > 0;
}

bool DRGdmCalculate::hgPolyarc2DToPolyline(const hgPolyarc2D& polyarc, ZdiPolyline*& polyline)
{
    if (polyarc.numArcs() == 0)
        return false;
    auto* line = new ZdiPolyline();
    for (const hgPointInPolyarc2D& v : polyarc.points()) {
        if (v.radius != 0.0) {
            auto* p = new ZdiPosition2DWAttributes(v.x, v.y, nullptr);
            DRGDM::setRadius(p, v.counterClockwise ? -v.radius : v.radius, v.large, nullptr);
            line->appendPosition(p);
        } else {
            line->appendPosition(new ZdiPosition2D(v.x, v.y));
        }
    }
    polyline = line;
    return true;
}

bool DRGdmCalculate::hgPolyarc2DToCurveSegment(const hgPolyarc2D& polyarc, ZdiCurveSegment*& segment)
{
    ZdiPolyline* line = nullptr;
    if (!hgPolyarc2DToPolyline(polyarc, line))
        return false;
    segment = new ZdiCurveSegment(nullptr, nullptr, line);
    return true;
}

namespace {

// Runs the engine on the spatial's polyarc and hands the results over as new polylines.
std::int32_t runEngine(DRGdmCalculate& calc, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                       const std::function<std::int32_t(hgPolyarc2D&, std::vector<hgPolyarc2D>&)>& engine)
{
    hgPolyarc2D polyarc;
    if (!calc.spatialObjectToHgPolyarc2D(spatial, polyarc))
        return -1;
    std::vector<hgPolyarc2D> results;
    const std::int32_t r = engine(polyarc, results);
    if (r > 0) {
        // The shapes held before stay the caller's.
        shapes.clear();
        for (const hgPolyarc2D& p : results) {
            ZdiPolyline* line = nullptr;
            if (calc.hgPolyarc2DToPolyline(p, line))
                shapes.push_back(line);
        }
    }
    return r;
}

} // namespace

std::int32_t DRGdmCalculate::getParallel(double distance, std::int32_t selfCrossingMode, std::int32_t outerJoin,
                                         std::int32_t innerJoin, std::int32_t trimMode, std::int32_t loopMode,
                                         ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                                         ZdiConflictSet* conflicts)
{
    return runEngine(*this, spatial, shapes, [&](hgPolyarc2D& in, std::vector<hgPolyarc2D>& out) {
        return DRGdmParallelMaker().Parallel(-distance, selfCrossingMode, outerJoin, innerJoin, trimMode,
                                             loopMode, &in, &out, conflicts);
    });
}

std::int32_t DRGdmCalculate::getLineBuffer(double distance, std::int32_t outerJoin, ZdiSpatialObject* spatial,
                                           std::vector<ZdiShape*>& shapes, ZdiConflictSet* conflicts)
{
    return runEngine(*this, spatial, shapes, [&](hgPolyarc2D& in, std::vector<hgPolyarc2D>& out) {
        return DRGdmParallelMaker::LineBuffer(-distance, outerJoin, &in, &out, conflicts);
    });
}

std::int32_t DRGdmCalculate::getPolygonBuffer(double distance, std::int32_t outerJoin, ZdiSpatialObject* spatial,
                                              std::vector<ZdiShape*>& shapes, ZdiConflictSet* conflicts)
{
    return runEngine(*this, spatial, shapes, [&](hgPolyarc2D& in, std::vector<hgPolyarc2D>& out) {
        return DRGdmParallelMaker::PolygonBuffer(distance, outerJoin, &in, &out, conflicts);
    });
}

std::int32_t DRGdmCalculate::getPointBuffer(double distance, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes)
{
    if (!(std::fabs(distance) >= 0.001 && std::fabs(distance) <= 1000000.0))
        return -1;
    if (spatial == nullptr)
        return -2;
    if (auto* feature = as<ZdiFeature>(spatial)) {
        spatial = nullptr;
        const int n = feature->numSpatials();
        if (n == 1) {
            spatial = feature->getSpatial(0);
        } else {
            for (int i = 0; i < n && spatial == nullptr; ++i)
                if (ZdiSpatialPropertyObject* s = feature->getSpatial(static_cast<std::uint32_t>(i)); is<ZdiSinglePoint>(s))
                    spatial = s;
        }
    }
    auto* point = as<ZdiSinglePoint>(spatial);
    if (point == nullptr || point->getPosition() == nullptr)
        return -2;
    shapes.push_back(new ZdiCircle(std::fabs(distance), static_cast<ZdiPosition*>(point->getPosition()->clone())));
    return static_cast<std::int32_t>(shapes.size());
}
