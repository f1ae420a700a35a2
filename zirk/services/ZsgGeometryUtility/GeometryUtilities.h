#pragma once
// Planar geometry on the geodata model's shapes: arcs as polylines, positions
// in surfaces with holes, and the intersection of polygon and rectangle shapes.
// No state is kept; failures are statuses.
#include <vector>

#include "ZsgGeometryUtility_export.h"

class ZdiArc;
class ZdiPolygon;
class ZdiPolyline;
class ZdiPosition;
class ZdiSurface;
class ZdiSurfaceShape;

namespace GeometryUtilities {

enum Status : int {
    Success = 0,
    // The geometry does not allow the operation (no circle through the points,
    // a missing rectangle corner, an undefined angle, a zero angular step), or
    // the intersection is empty.
    NotPossible = 1,
    // A required object is null, a parameter is out of range, or a shape kind
    // is not supported.
    InvalidInput = 16,
};

// The intersection's rings, outer rings and holes alike, each closed. The
// receiver owns the polygons: copies name the same polygons and nothing here
// deletes them.
struct ZSGGEOMETRYUTILITY_EXPORT surfaceShapesurfaceShapeIntersection_Result {
    surfaceShapesurfaceShapeIntersection_Result() = default;
    surfaceShapesurfaceShapeIntersection_Result(const surfaceShapesurfaceShapeIntersection_Result&) = default;
    // The source is left without polygons.
    surfaceShapesurfaceShapeIntersection_Result(surfaceShapesurfaceShapeIntersection_Result&& other) noexcept;
    surfaceShapesurfaceShapeIntersection_Result& operator=(const surfaceShapesurfaceShapeIntersection_Result&) = default;
    surfaceShapesurfaceShapeIntersection_Result& operator=(surfaceShapesurfaceShapeIntersection_Result&& other) noexcept;
    ~surfaceShapesurfaceShapeIntersection_Result() = default;

    Status status = Success;
    std::vector<ZdiPolygon*> polygons;
};

// Appends points along the arc to the polyline: the start, a point after the
// first step and then after every step (lengths along the arc; a first step of
// 0 is one step), and the end. A positive radius sweeps clockwise. Nothing is
// appended on failure.
ZSGGEOMETRYUTILITY_EXPORT Status arcToPolyline(const ZdiArc* arc, double firstStep, double step, ZdiPolyline* polyline);

// Whether the position lies inside the surface, holes included (a crossing
// count whose parity tells). inside is false after any failure.
ZSGGEOMETRYUTILITY_EXPORT Status insideSurface(const ZdiSurface* surface, const ZdiPosition* position, bool& inside);

// The intersection of two polygon or rectangle shapes.
ZSGGEOMETRYUTILITY_EXPORT surfaceShapesurfaceShapeIntersection_Result
surfaceShapesurfaceShapeIntersection(const ZdiSurfaceShape* first, const ZdiSurfaceShape* second);

// Whether that intersection has at least one polygon (which are freed here).
ZSGGEOMETRYUTILITY_EXPORT bool intersects(const ZdiSurfaceShape* first, const ZdiSurfaceShape* second);

} // namespace GeometryUtilities
