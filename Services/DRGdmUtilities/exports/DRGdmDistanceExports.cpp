/*
 * Answers questions about nearest points, crossings and distances. Distances between two positions
 * and to a straight segment are computed here; nearly everything else goes to a DRGdmCalculate
 * worker made for the call. Each distance overload has its own answer for null input (0, the
 * largest double, -1 or -2), so callers must test for the one that belongs to the overload they
 * use. calculateArc takes the ends and radius from an arc or a polyline segment, densifies them in
 * a (north, east) frame and swaps the results back to x and y.
 */
#include "DRGdmDistanceExports.h"

#include "DRGdmArcSegment.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"

#include <cmath>
#include <limits>

namespace {

// The first shape of any geo object, as the snapping exports see it.
ZdiShape* distanceExportShapeOf(ZdiFeature* object)
{
    // Only shape 0 is asked for, so further shapes of the object play no part in snapping. A null
    // object gives a null shape, which lets callers cover both cases with one test.
    return object == nullptr ? nullptr : DRGDM::getShape(object, 0);
}

} // namespace

namespace DRGDM {

int snapToFeature(ZdiFeature* object, double x, double y, int& segment, double& outX, double& outY)
{
    ZdiShape* shape = distanceExportShapeOf(object);
    // The segment keeps the caller's value on this path; only the coordinates are reset.
    if (shape == nullptr) {
        outX = 0.0;
        outY = 0.0;
        return -1;
    }
    ZdiPosition2D point(x, y);
    ZdiPosition2D nearest(0.0, 0.0);
    bool atVertex = false;
    DRGdmCalculate worker;
    const double distance = worker.getDistanceToShape(&point, &nearest, shape, segment, atVertex);
    outX = nearest.getX();
    outY = nearest.getY();
    // Zero counts as found, since the point may lie exactly on the shape; only a negative distance
    // means failure.
    return distance >= 0.0 ? 0 : -1;
}

double snapToFeature(ZdiFeature* object, ZdiPosition* point, int& segment, bool& atVertex, ZdiPosition* nearest)
{
    ZdiShape* shape = distanceExportShapeOf(object);
    // On this exit segment, atVertex and nearest keep what the caller had in them.
    if (shape == nullptr || point == nullptr)
        return -1.0;
    DRGdmCalculate worker;
    return worker.getDistanceToShape(point, nearest, shape, segment, atVertex);
}

bool connectToFeature(ZdiFeature* feature, ZdiPosition* position, ZdiPosition* lineStart, ZdiPosition* lineEnd,
                      double radius, bool large, bool extend)
{
    DRGdmCalculate worker;
    return worker.connectToFeature(feature, position, lineStart, lineEnd, radius, large, extend);
}

bool getCrossSolution(ZdiPosition* result, ZdiPosition* a1, ZdiPosition* a2, double radiusA, bool largeA,
                      ZdiPosition* b1, ZdiPosition* b2, double radiusB, bool largeB)
{
    if (result == nullptr || a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr)
        return false;
    // The worker reports a distance as well; this export has no place for it and drops it.
    double distance = 0.0;
    DRGdmCalculate worker;
    return worker.getCrossSolution(result, a1, a2, radiusA, largeA, b1, b2, radiusB, largeB, distance);
}

int snapToShape(ZdiShape* shape, long segment, double x, double y, double& outX, double& outY)
{
    // Set before the checks, so that an early return hands back the point that came in.
    outX = x;
    outY = y;
    // The upper bound protects the cast below. With a 64-bit long, 4294967296 would otherwise
    // narrow to 0 and snap to the first segment.
    if (shape == nullptr || segment < 0 || segment > std::numeric_limits<int>::max())
        return -1;
    DRGdmCalculate worker;
    return worker.snapToShape(shape, static_cast<int>(segment), x, y, outX, outY);
}

bool snapPosition(ZdiPosition* point, ZdiPosition* a, ZdiPosition* b, double radius, bool large)
{
    DRGdmCalculate worker;
    return worker.snapPosition(point, a, b, radius, large);
}

double getHeightDifference(ZdiPosition* first, ZdiPosition* second)
{
    // One position without a height is enough to give 0, the same answer as for two equal heights.
    if (!drgdm::calc::isPosition3D(first) || !drgdm::calc::isPosition3D(second))
        return 0.0;
    return std::fabs(drgdm::calc::heightOf(first) - drgdm::calc::heightOf(second));
}

double getDistance(ZdiPosition* first, ZdiPosition* second)
{
    if (first == nullptr || second == nullptr)
        return 0.0;
    return std::hypot(first->getX() - second->getX(), first->getY() - second->getY());
}

double getDistance(ZdiPosition* point, ZdiPosition* a, ZdiPosition* b)
{
    // The largest double loses any search for the smallest distance, so a null position is never
    // picked as the nearest.
    if (point == nullptr || a == nullptr || b == nullptr)
        return std::numeric_limits<double>::max();
    const double dx = b->getX() - a->getX();
    const double dy = b->getY() - a->getY();
    const double length = std::hypot(dx, dy);
    // When a and b coincide there is no direction to project on, and the division below would be
    // by zero. The segment is then the single point a.
    if (length == 0.0)
        return getDistance(point, a);
    // The place of the point's foot on the line, as a fraction of the way from a to b. With a (0,
    // 0), b (10, 0) and point (4, 3), t is 40 / 100 = 0.4, so the foot lies inside the segment.
    // For point (12, 0) t is 1.2 and the distance is the one to b, 2.
    const double t = ((point->getX() - a->getX()) * dx + (point->getY() - a->getY()) * dy) / (length * length);
    if (t < 0.0)
        return getDistance(point, a);
    if (t > 1.0)
        return getDistance(point, b);
    // The cross product is the area of the parallelogram spanned by the segment and the line from
    // the point to a; divided by the base it gives the height. For the point (4, 3) above that is
    // |10 * -3| / 10 = 3. fabs removes the sign, which only tells the side.
    return std::fabs(dx * (a->getY() - point->getY()) - dy * (a->getX() - point->getX())) / length;
}

double getDistance(ZdiPosition* point, ZdiShape* shape)
{
    if (point == nullptr || shape == nullptr)
        return -1.0;
    // Needed for the worker's call; the segment number is not passed on to the caller.
    int segment = 0;
    DRGdmCalculate worker;
    return worker.getDistanceToShape(point, shape, segment);
}

double getDistance(ZdiPosition* point, ZdiPosition* a, ZdiPosition* b, double radius, bool large)
{
    if (point == nullptr || a == nullptr || b == nullptr)
        return std::numeric_limits<double>::max();
    DRGdmCalculate worker;
    return worker.getDistanceToSegment(point, a, b, radius, large);
}

double getDistance(ZdiGeoObject* object, ZdiPosition* point, ZdiConflictSet* conflicts)
{
    if (object == nullptr || point == nullptr)
        return -2.0;
    // Gives the worker a set to report to when the caller has none; its content goes when the call
    // ends.
    ZdiConflictSet own;
    DRGdmCalculate worker;
    return worker.getDistance(object, point, conflicts != nullptr ? conflicts : &own);
}

bool getDistance(ZdiSpatialPropertyObject* first, int firstIndex, ZdiSpatialPropertyObject* second, int secondIndex,
                 int mode, double& distance, double& heightDifference, bool& hasHeights, ZdiConflictSet* conflicts)
{
    DRGdmCalculate worker;
    return worker.getDistanceBetweenSpatials(first, firstIndex, second, secondIndex, mode, distance,
                                             heightDifference, hasHeights, conflicts);
}

bool ZdiSpatialObject2hgPolyarc2D(ZdiSpatialObject* spatial, hgPolyarc2D& polyarc, ZdiConflictSet* /*conflicts*/)
{
    if (spatial == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.spatialObjectToHgPolyarc2D(spatial, polyarc);
}

bool findClosest(ZdiGeodataSet* set, ZdiPosition* position, std::vector<unsigned int>& indices,
                 ZdiConflictSet* conflicts)
{
    return findClosest(set, position, indices, 100.0, conflicts);
}

bool findClosest(ZdiGeodataSet* set, ZdiPosition* position, std::vector<unsigned int>& indices, double maxDistance,
                 ZdiConflictSet* conflicts)
{
    DRGdmCalculate worker;
    return worker.findClosest(set, position, indices, maxDistance, conflicts);
}

bool findClosestVector(ZdiFeature* feature, double& first, double& second, ZdiShape*& shape, int& segment,
                       ZdiConflictSet* /*conflicts*/)
{
    if (feature == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.findClosestVector(feature, first, second, shape, segment);
}

long findClosestCurve3D(ZdiGeodataSet* set, long kindMask, double x1, double y1, double z1, double x2, double y2,
                        double z2, double& vertexDistance, double& vertexX, double& vertexY, double& vertexZ,
                        double& segmentDistance, double& segmentX, double& segmentY, double& segmentZ)
{
    // The id is returned as a long. A platform where long has 32 bits stops here at compile time
    // instead of losing the upper half of an id.
    static_assert(sizeof(long) == sizeof(std::int64_t), "ids are 64-bit end to end");
    return DRGdmIterateSpatial::findClosestCurve3D(set, static_cast<std::int32_t>(kindMask), x1, y1, z1, x2, y2, z2,
                                                   vertexDistance, vertexX, vertexY, vertexZ, segmentDistance,
                                                   segmentX, segmentY, segmentZ);
}

bool calculateArc(ZdiShape* shape, double first, double second, long units, ZdiPolyline*& out, int segment)
{
    using drgdm::calc::as;
    const ZdiPosition* start = nullptr;
    const ZdiPosition* end = nullptr;
    double radius = 0.0;
    bool large = false;
    // For an arc shape the ends, radius and size come from the arc itself, and the segment
    // argument is not looked at.
    if (auto* arc = as<ZdiArc>(shape)) {
        start = arc->getStartPosition();
        end = arc->getEndPosition();
        radius = arc->getRadius();
        large = arc->isMajor();
    } else if (auto* polyline = as<ZdiPolyline>(shape)) {
        const int n = polyline->numPositions();
        // n positions make n - 1 segments, so the last valid index is n - 2: five positions allow
        // 0 to 3. This also keeps segment + 1 within the polyline.
        if (n < 2 || segment < 0 || segment > n - 2)
            return false;
        ZdiPosition* to = polyline->getPosition(static_cast<std::uint32_t>(segment + 1));
        if (!getRadius(static_cast<ZdiBase*>(to), radius, large))
            return false;
        start = polyline->getPosition(static_cast<std::uint32_t>(segment));
        end = to;
    }
    // Also catches shapes that are neither arc nor polyline, for which both pointers are still
    // null.
    if (start == nullptr || end == nullptr)
        return false;
    // The arc segment works in the (north, east) frame.
    DRGdmArcSegment arcSegment(start->getY(), start->getX(), end->getY(), end->getX(), large ? 'S' : 'L', radius);
    // The result is left in arcSegment.points, as (north, east) pairs.
    densifyArc(arcSegment, first, second, static_cast<std::int32_t>(units));
    auto* polyline = new ZdiPolyline();
    // With no points from the densifying, the arc is given as its chord, start to end, and the
    // loop below adds nothing. Otherwise the ends are not added separately.
    if (arcSegment.points.empty()) {
        polyline->appendPosition(new ZdiPosition2D(start->getX(), start->getY()));
        polyline->appendPosition(new ZdiPosition2D(end->getX(), end->getY()));
    }
    // Swaps each pair back: north 70, east 30 becomes x 30, y 70.
    for (const auto& [north, east] : arcSegment.points)
        polyline->appendPosition(new ZdiPosition2D(east, north));
    // Whatever out pointed to before is overwritten, not deleted, so a caller that owns it has to
    // keep another pointer to it.
    out = polyline;
    return true;
}

} // namespace DRGDM
