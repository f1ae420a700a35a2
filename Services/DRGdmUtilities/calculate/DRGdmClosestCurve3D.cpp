#include "DRGdmClosestCurve3D.h"

#include <cmath>

#include "DRGdmCalcKinds.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "hgFixedVector3D.h"
#include "hgLine3D.h"

using namespace drgdm::calc;

namespace {

// What stands for a distance that cannot be computed.
constexpr double farAway3D = 9e99;

enum Kind : std::int32_t { kindNone = 0, kindPoint = 1, kindCurve = 2, kindSurface = 4 };

std::int32_t kindOf(ZdiFeature* feature)
{
    const int n = feature->numSpatials();
    if (n == 2)
        return kindSurface;
    if (n == 0)
        return kindNone;
    ZdiSpatialPropertyObject* first = feature->getSpatial(0);
    if (is<ZdiSinglePoint>(first) || is<ZdiMultiPoint>(first))
        return kindPoint;
    if (is<ZdiCurveSegment>(first) || is<ZdiPath>(first))
        return kindCurve;
    if (is<ZdiComplexSurface>(first) || is<ZdiGeometrySurface>(first) || is<ZdiBoundary>(first))
        return kindSurface;
    return kindNone;
}

hgPoint3D pointOf3D(const ZdiPosition* p)
{
    return {p->getX(), p->getY(), heightOf(p)};
}

} // namespace

DRGdmSetPersistentID::DRGdmSetPersistentID() = default;
DRGdmSetPersistentID::~DRGdmSetPersistentID() = default;

bool DRGdmSetPersistentID::apply(ZdiGeoObject* object)
{
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return false;
    currentId = 0;
    const std::int32_t kind = kindOf(feature);
    if (kind != kindNone && (kindMask & 0xff & kind) != 0)
        currentId = feature->getPersistentID();
    return false;
}

DRGdmShapeClosestCurve3D::DRGdmShapeClosestCurve3D(const std::int64_t* id, double x1, double y1, double z1,
                                                   double x2, double y2, double z2)
    : line(std::make_unique<hgLine3D>(x1, y1, z1, x2, y2, z2)), currentId(id)
{
}

DRGdmShapeClosestCurve3D::~DRGdmShapeClosestCurve3D() = default;

void DRGdmShapeClosestCurve3D::Best::take(double d, double px, double py, double pz, std::int64_t currentId)
{
    if (distance > d) {
        distance = d;
        x = px;
        y = py;
        z = pz;
        id = currentId;
    }
}

bool DRGdmShapeClosestCurve3D::apply(ZdiShape* shape)
{
    if (currentId == nullptr || *currentId == 0)
        return false;
    if (auto* polyline = as<ZdiPolyline>(shape)) {
        for (int i = 1; i < polyline->numPositions(); ++i) {
            ZdiPosition* a = polyline->getPosition(i - 1);
            ZdiPosition* b = polyline->getPosition(i);
            if (!isPosition3D(a) || !isPosition3D(b))
                continue;
            const hgPoint3D pa = pointOf3D(a);
            const hgPoint3D pb = pointOf3D(b);
            if (pa.x == pb.x && pa.y == pb.y && pa.z == pb.z)
                continue;
            const hgFixedVector3D piece(pa, pb);
            double endDistance = 0;
            double nearDistance = 0;
            hgPoint3D endPoint;
            hgPoint3D nearPoint;
            if (!piece.closestToLine(*line, endDistance, nearDistance, endPoint, nearPoint))
                continue;
            vertex.take(std::fabs(endDistance), endPoint.x, endPoint.y, endPoint.z, *currentId);
            if (hgIsDefined(nearDistance))
                segment.take(std::fabs(nearDistance), nearPoint.x, nearPoint.y, nearPoint.z, *currentId);
            else
                segment.take(farAway3D, hgUndefined, hgUndefined, hgUndefined, *currentId);
        }
    } else if (isPosition3D(shape)) {
        const auto* position = static_cast<const ZdiPosition*>(shape);
        double distance = farAway3D;
        hgPoint3D foot;
        if (!line->closestPoint(pointOf3D(position), distance, foot))
            distance = farAway3D;
        vertex.take(std::fabs(distance), position->getX(), position->getY(), heightOf(position), *currentId);
    }
    return false;
}

std::int64_t DRGdmIterateSpatial::findClosestCurve3D(ZdiGeodataSet* set, std::int32_t kindMask, double x1,
                                                     double y1, double z1, double x2, double y2, double z2,
                                                     double& vertexDistance, double& vertexX, double& vertexY,
                                                     double& vertexZ, double& segmentDistance, double& segmentX,
                                                     double& segmentY, double& segmentZ)
{
    DRGdmSetPersistentID ids;
    ids.kindMask = kindMask;
    DRGdmShapeClosestCurve3D closest(&ids.currentId, x1, y1, z1, x2, y2, z2);
    DRGdmIterateShape shapes(&closest);
    DRGdmIterateSpatial walk(&ids, &shapes);
    walk.iterate(set, false);
    vertexDistance = closest.vertex.distance;
    vertexX = closest.vertex.x;
    vertexY = closest.vertex.y;
    vertexZ = closest.vertex.z;
    segmentDistance = closest.segment.distance;
    segmentX = closest.segment.x;
    segmentY = closest.segment.y;
    segmentZ = closest.segment.z;
    return closest.segment.distance > closest.vertex.distance ? closest.vertex.id : closest.segment.id;
}
