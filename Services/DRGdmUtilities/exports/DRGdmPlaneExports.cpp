/*
 * Answers plane geometry questions through a DRGdmCalculate made for each call; only the removal
 * of equal positions uses a DRGdmEdit, since it alters the spatial itself. The buffer and parallel
 * functions share planeExportShapes, which decides whether the caller's vector is touched. Null
 * checks made here return before the worker runs and leave the output arguments as the caller set
 * them.
 */
#include "DRGdmPlaneExports.h"

#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmEdit.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"

namespace {

// Runs one shape-making worker call into a vector of its own and hands the shapes over
// only when it made some.
template <class Run>
long planeExportShapes(std::vector<ZdiShape*>& shapes, Run run)
{
    // The worker fills this separate vector, so a call that ends with 0 or a negative code leaves
    // the caller's vector as it was.
    std::vector<ZdiShape*> made;
    DRGdmCalculate worker;
    const long result = run(worker, made);
    // The move replaces the old contents without deleting the shapes they point to. With 2 shapes
    // in the vector and a result of 3, it afterwards holds just the new ones; a caller who owns
    // the earlier 2 must keep or release them beforehand. With a result of -1 the 2 stay.
    if (result > 0)
        shapes = std::move(made);
    return result;
}

} // namespace

namespace DRGDM {

bool getIntersection(ZdiPosition* p1, ZdiPosition* p2, ZdiPosition* p3, ZdiPosition* p4, ZdiPosition* result,
                     bool& parallel, bool& collinear)
{
    DRGdmCalculate worker;
    return worker.getIntersection(p1, p2, p3, p4, result, parallel, collinear);
}

// Null is left to the worker. Its -90000 lies outside the range of bearings, so callers must test
// for it before using the angle. A position due east gives pi / 2, one due west 3 pi / 2.
double getBearing(ZdiPosition* from, ZdiPosition* to)
{
    DRGdmCalculate worker;
    return worker.getBearing(from, to);
}

bool isOnRightSide(ZdiPosition* position, ZdiPosition* a, ZdiPosition* b, bool& outside)
{
    DRGdmCalculate worker;
    return worker.isRightOfSegment(position, a, b, outside);
}

bool makeOctagonPolyline(double area, double x, double y, ZdiPolyline* polyline)
{
    // Written as a negated comparison so that NaN is refused too; area <= 0.0 would let it
    // through.
    if (!(area > 0.0) || polyline == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.makeOctagon(area, x, y, polyline);
}

long getPointBuffer(double distance, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                    ZdiConflictSet* /*conflicts*/)
{
    // Spatial is not checked here, unlike in the other shape makers. Capturing by reference is
    // sound because the lambda runs before planeExportShapes returns.
    return planeExportShapes(shapes, [&](DRGdmCalculate& worker, std::vector<ZdiShape*>& made) {
        return static_cast<long>(worker.getPointBuffer(distance, spatial, made));
    });
}

long getParallel(double distance, long selfCrossingMode, long outerJoin, long innerJoin, long trimMode, long loopMode,
                 ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes, ZdiConflictSet* conflicts)
{
    // Null shares the code -1 with a spatial that cannot be laid out, so callers cannot tell the
    // two apart by the result.
    if (spatial == nullptr)
        return -1;
    return planeExportShapes(shapes, [&](DRGdmCalculate& worker, std::vector<ZdiShape*>& made) {
        // The modes are narrowed to 32 bits. Where long has 64 bits, a larger value loses its
        // upper half: 4294967297 arrives as 1.
        return static_cast<long>(worker.getParallel(
            distance, static_cast<std::int32_t>(selfCrossingMode), static_cast<std::int32_t>(outerJoin),
            static_cast<std::int32_t>(innerJoin), static_cast<std::int32_t>(trimMode),
            static_cast<std::int32_t>(loopMode), spatial, made, conflicts));
    });
}

long getLineBuffer(double distance, long outerJoin, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                   ZdiConflictSet* conflicts)
{
    if (spatial == nullptr)
        return -1;
    return planeExportShapes(shapes, [&](DRGdmCalculate& worker, std::vector<ZdiShape*>& made) {
        return static_cast<long>(
            worker.getLineBuffer(distance, static_cast<std::int32_t>(outerJoin), spatial, made, conflicts));
    });
}

long getPolygonBuffer(double distance, long outerJoin, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                      ZdiConflictSet* conflicts)
{
    if (spatial == nullptr)
        return -1;
    return planeExportShapes(shapes, [&](DRGdmCalculate& worker, std::vector<ZdiShape*>& made) {
        return static_cast<long>(
            worker.getPolygonBuffer(distance, static_cast<std::int32_t>(outerJoin), spatial, made, conflicts));
    });
}

ZdiPosition* getClosestPosition(ZdiGeoObject* object, ZdiPosition* position, double& distance)
{
    DRGdmCalculate worker;
    return worker.getClosestPosition(object, position, distance);
}

ZdiPosition* getClosestKPPosition(ZdiFeature* feature, ZdiPosition* position, double& distance)
{
    // The argument is typed as a feature, but a geodata set is accepted as well.
    ZdiGeoObject* object = feature;
    if (object == nullptr)
        return nullptr;
    // The set is tested first because its surfaces have to be looked for among its composites. One
    // surface is enough to give null for the whole set, even if the rest are curves or points; an
    // empty set passes the loop and goes on to the worker.
    if (auto* set = drgdm::calc::as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            if (isSurface(set->getComposite(static_cast<std::uint32_t>(i))))
                return nullptr;
    } else if (isSurface(object)) {
        return nullptr;
    }
    // Needed for the worker's parameter list only; the index is not handed back to the caller.
    int index = 0;
    DRGdmCalculate worker;
    return worker.getClosestKPPosition(object, position, distance, index);
}

bool findClosestPosition(ZdiFeature* first, ZdiFeature* second, ZdiShape*& secondShape, int& index,
                         ZdiConflictSet* /*conflicts*/)
{
    if (first == nullptr || second == nullptr)
        return false;
    DRGdmCalculate worker;
    // This form compares whole features and calls the plural findClosestPositions; the overload
    // below, bound to one segment, calls the singular one.
    return worker.findClosestPositions(first, second, secondShape, index);
}

bool findClosestPosition(ZdiFeature* first, ZdiShape*& firstShape, int segmentIndex, bool infinite,
                         ZdiFeature* second, ZdiShape*& secondShape, int& index, ZdiConflictSet* /*conflicts*/)
{
    if (first == nullptr || second == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.findClosestPosition(first, firstShape, segmentIndex, infinite, second, secondShape, index);
}

ZdiPosition* getPositionInside(ZdiSpatialPropertyObject* spatial)
{
    if (spatial == nullptr)
        return nullptr;
    DRGdmCalculate worker;
    return worker.getPositionInside(spatial);
}

bool getSlopeAngle(ZdiFeature* feature, ZdiPosition*& position, double& angle)
{
    if (feature == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.getSlopeAngle(feature, position, angle);
}

bool hatch(ZdiFeature* feature, ZdiPosition* position, double spacing, bool parallel,
           std::vector<ZdiPolyline*>& lines, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return false;
    // The caller's vector goes straight to the worker, without the separate vector that protects
    // it in the buffer functions.
    DRGdmCalculate worker;
    return worker.hatch(feature, position, spacing, parallel, lines, conflicts);
}

bool removePositionsEqualInXY(ZdiSpatialPropertyObject* spatial, int /*unused*/, double tolerance,
                              ZdiConflictSet* conflicts)
{
    if (spatial == nullptr)
        return false;
    DRGdmEdit worker;
    return worker.removePositionsEqualInXY(spatial, tolerance, conflicts);
}

} // namespace DRGDM
