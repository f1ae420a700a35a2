#pragma once
// The exported DRGDM snapping and distance functions: the nearest point of a feature or
// segment, crossings of segments, plane distances between positions, segments, shapes
// and geo objects, the closest composites, shape and 3D curve, and arcs as polylines.
// Distances are in the plane (x east, y north).
#include <vector>

#include "DRGdm_export.h"

class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;
class hgPolyarc2D;

namespace DRGDM {

// ---- Snapping and crossings -------------------------------------------------------------

// The nearest point of the object's first shape (any geo object serves) into out: 0, or -1
// with (0, 0) when there is no shape.
DRGDM_EXPORT int snapToFeature(ZdiFeature* object, double x, double y, int& segment, double& outX,
                               double& outY);
// The distance to the nearest point of the object's first shape, written into nearest
// with the segment and whether it is a vertex; -1 when there is no shape.
DRGDM_EXPORT double snapToFeature(ZdiFeature* object, ZdiPosition* point, int& segment, bool& atVertex,
                                  ZdiPosition* nearest);
// Moves the position to where the line (straight or arc) meets the feature.
DRGDM_EXPORT bool connectToFeature(ZdiFeature* feature, ZdiPosition* position, ZdiPosition* lineStart,
                                   ZdiPosition* lineEnd, double radius, bool large, bool extend);
// The crossing of the full lines or circles of segments A and B nearest to the result's
// current x and y; a 3D result gets the height along A (-90000 when A has none).
DRGDM_EXPORT bool getCrossSolution(ZdiPosition* result, ZdiPosition* a1, ZdiPosition* a2, double radiusA,
                                   bool largeA, ZdiPosition* b1, ZdiPosition* b2, double radiusB, bool largeB);
// The foot of (x, y) strictly inside segment index of the shape: 0; -1 nothing to snap
// onto; -2 the foot falls outside the arc. out is (x, y) unless 0 is returned.
DRGDM_EXPORT int snapToShape(ZdiShape* shape, long segment, double x, double y, double& outX, double& outY);
// Moves the point onto the segment from a to b when its foot lies strictly inside it.
DRGDM_EXPORT bool snapPosition(ZdiPosition* point, ZdiPosition* a, ZdiPosition* b, double radius, bool large);

// ---- Distances ----------------------------------------------------------------------------

// |height difference| of two 3D positions, else 0.
DRGDM_EXPORT double getHeightDifference(ZdiPosition* first, ZdiPosition* second);
// Plane distance; 0 when either is null.
DRGDM_EXPORT double getDistance(ZdiPosition* first, ZdiPosition* second);
// To the straight segment a-b; the largest double for null.
DRGDM_EXPORT double getDistance(ZdiPosition* point, ZdiPosition* a, ZdiPosition* b);
// To the nearest segment of the shape; -1 for null.
DRGDM_EXPORT double getDistance(ZdiPosition* point, ZdiShape* shape);
// To a straight (radius 0) or arc segment.
DRGDM_EXPORT double getDistance(ZdiPosition* point, ZdiPosition* a, ZdiPosition* b, double radius, bool large);
// To a geo object: negative inside a surface, 1e15 when nothing was measured, -2 for null.
DRGDM_EXPORT double getDistance(ZdiGeoObject* object, ZdiPosition* point, ZdiConflictSet* conflicts);
// Between a position of one spatial and a position (mode 0) or the segments (mode 1) of
// another, with the height difference where both have heights.
DRGDM_EXPORT bool getDistance(ZdiSpatialPropertyObject* first, int firstIndex, ZdiSpatialPropertyObject* second,
                              int secondIndex, int mode, double& distance, double& heightDifference,
                              bool& hasHeights, ZdiConflictSet* conflicts);
// The spatial's positions and arcs as a plane polyarc. The conflict set is not used.
DRGDM_EXPORT bool ZdiSpatialObject2hgPolyarc2D(ZdiSpatialObject* spatial, hgPolyarc2D& polyarc,
                                               ZdiConflictSet* conflicts);

// ---- Closest objects -----------------------------------------------------------------------

// The indices of the composites nearest to the position within 100 (or the distance),
// nearest first. Paths and multi points are not searched: each one met is told to the
// conflict set (null: not told), with its feature's id.
DRGDM_EXPORT bool findClosest(ZdiGeodataSet* set, ZdiPosition* position, std::vector<unsigned int>& indices,
                              ZdiConflictSet* conflicts);
DRGDM_EXPORT bool findClosest(ZdiGeodataSet* set, ZdiPosition* position, std::vector<unsigned int>& indices,
                              double maxDistance, ZdiConflictSet* conflicts);
// The feature's shape and segment nearest to the point (first north, second east). The
// conflict set is not used.
DRGDM_EXPORT bool findClosestVector(ZdiFeature* feature, double& first, double& second, ZdiShape*& shape,
                                    int& segment, ZdiConflictSet* conflicts);
// The id (all 64 bits) of the wanted feature (mask: points 1, curves 2, surfaces 4) whose
// 3D curve comes nearest to the line through the two points, with the nearest vertex and
// segment point; -1 when none was measured.
DRGDM_EXPORT long findClosestCurve3D(ZdiGeodataSet* set, long kindMask, double x1, double y1, double z1, double x2,
                                     double y2, double z2, double& vertexDistance, double& vertexX,
                                     double& vertexY, double& vertexZ, double& segmentDistance, double& segmentX,
                                     double& segmentY, double& segmentZ);
// The arc of an arc shape, or of polyline segment (segment to segment + 1, the latter
// carrying the radius), as a new 2D polyline owned by the caller, densified for the scale
// units / (second - first). False, out untouched, for a straight segment.
DRGDM_EXPORT bool calculateArc(ZdiShape* shape, double first, double second, long units, ZdiPolyline*& out,
                               int segment);

} // namespace DRGDM
