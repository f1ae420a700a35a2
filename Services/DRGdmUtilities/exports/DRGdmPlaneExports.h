#pragma once
// The exported DRGDM plane geometry: crossings of segments, bearings, sides, octagons,
// buffers and parallels, closest positions and nodes, hatching, slope and an inner
// reference point. Shapes, polylines and positions handed back are new and the caller's.
#include <vector>

#include "DRGdm_export.h"

class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiPolyline;
class ZdiPosition;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

namespace DRGDM {

// Segments 1-2 and 3-4 cross. The crossing of their lines goes into result (when given)
// even outside the segments; parallel and collinear lines give false with the flags set.
// A segment shorter than 0.0005 gives false.
DRGDM_EXPORT bool getIntersection(ZdiPosition* p1, ZdiPosition* p2, ZdiPosition* p3, ZdiPosition* p4,
                                  ZdiPosition* result, bool& parallel, bool& collinear);
// Radians clockwise from north, 0 up to 2 pi; -90000 for null.
DRGDM_EXPORT double getBearing(ZdiPosition* from, ZdiPosition* to);
// The position lies right of the line from a to b (true for a equal to b); outside tells
// that its foot falls outside the segment.
DRGDM_EXPORT bool isOnRightSide(ZdiPosition* position, ZdiPosition* a, ZdiPosition* b, bool& outside);
// Appends the nine corners (the first repeated) of the regular octagon of the area.
DRGDM_EXPORT bool makeOctagonPolyline(double area, double x, double y, ZdiPolyline* polyline);

// The shapes vector is refilled with new shapes, owned by the caller, only when the result
// is above 0 (the number of shapes).
// A circle of |distance| about a single point (or a feature's point): -1 for a distance
// outside 0.001 to 1000000, -2 without a point.
DRGDM_EXPORT long getPointBuffer(double distance, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                                 ZdiConflictSet* conflicts);
// Parallels and buffers; the longs go to the parallel maker unchanged; -1 when the spatial
// cannot be laid out as a polyarc.
DRGDM_EXPORT long getParallel(double distance, long selfCrossingMode, long outerJoin, long innerJoin, long trimMode,
                              long loopMode, ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                              ZdiConflictSet* conflicts);
DRGDM_EXPORT long getLineBuffer(double distance, long outerJoin, ZdiSpatialObject* spatial,
                                std::vector<ZdiShape*>& shapes, ZdiConflictSet* conflicts);
DRGDM_EXPORT long getPolygonBuffer(double distance, long outerJoin, ZdiSpatialObject* spatial,
                                   std::vector<ZdiShape*>& shapes, ZdiConflictSet* conflicts);

// The nearest position of a feature, or of the features of a geodata set, with its
// distance (1e9 for an empty set); stays the tree's.
DRGDM_EXPORT ZdiPosition* getClosestPosition(ZdiGeoObject* object, ZdiPosition* position, double& distance);
// The nearest node position within the distance (only read); null for surfaces.
DRGDM_EXPORT ZdiPosition* getClosestKPPosition(ZdiFeature* feature, ZdiPosition* position, double& distance);
// The position of the second feature nearest to the first feature's shape.
DRGDM_EXPORT bool findClosestPosition(ZdiFeature* first, ZdiFeature* second, ZdiShape*& secondShape, int& index,
                                      ZdiConflictSet* conflicts);
// The position of the second feature nearest to segment segmentIndex of the first.
DRGDM_EXPORT bool findClosestPosition(ZdiFeature* first, ZdiShape*& firstShape, int segmentIndex, bool infinite,
                                      ZdiFeature* second, ZdiShape*& secondShape, int& index,
                                      ZdiConflictSet* conflicts);
// A new position well inside the surface, owned by the caller; null when there is none.
DRGDM_EXPORT ZdiPosition* getPositionInside(ZdiSpatialPropertyObject* spatial);
// The slope of the feature's surface and where it is taken (a new position, the caller's).
DRGDM_EXPORT bool getSlopeAngle(ZdiFeature* feature, ZdiPosition*& position, double& angle);
// Hatch lines over the feature's surface through the position, new and the caller's.
DRGDM_EXPORT bool hatch(ZdiFeature* feature, ZdiPosition* position, double spacing, bool parallel,
                        std::vector<ZdiPolyline*>& lines, ZdiConflictSet* conflicts);
// Removes consecutive positions equal in x and y within the tolerance. The int is not used.
DRGDM_EXPORT bool removePositionsEqualInXY(ZdiSpatialPropertyObject* spatial, int unused, double tolerance,
                                           ZdiConflictSet* conflicts);

} // namespace DRGDM
