#pragma once
// The geometry measures that attribute access asks of the geometry share of the
// library: rings of positions, coordinates by number, heights, lengths, areas, gaps,
// counts, nearest positions, bearings and pieces of polylines.
//
// This is the seam to that share. Until its classes (DRGdmVector, DRGdmIterateSpatial,
// DRGdmCalculate and the DRGDM walk functions) are in the library, the functions below
// carry plain implementations of the same rules; when they arrive, this file forwards
// to them and DRGdmGeometryCalls.cpp goes.
#include <cstdint>
#include <vector>

class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiPolyline;
class ZdiPosition;
class ZdiShape;
class ZdiSinglePoint;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

namespace drgdm::geometry {

// One entry of a ring: the model position (not owned), the shape that holds it and the
// signed radius and large-arc flag of the arc that ends there (0 for a straight edge).
struct RingEntry {
    ZdiPosition* position = nullptr;
    ZdiShape* owner = nullptr;
    double radius = 0.0;
    bool large = false;
};

using Ring = std::vector<RingEntry>;

// The rings of a spatial: ring 0 is the curve, the points or the exterior, one further
// ring per interior of a complex surface. Positions where two curves meet are listed
// once for each curve. Always at least one ring.
std::vector<Ring> rings(ZdiSpatialObject* spatial);

// "BUE$RADIUS" and "BUE$STORBUE" of a position with attributes.
bool getRadius(ZdiPosition* position, double& radius, bool& large);

// The index-th shape: a single point's position, a curve segment's or geometry
// surface's shape, the owner of the first entry of a ring of a path, boundary or complex
// surface; for a feature or multi point that of its index-th spatial or point.
ZdiShape* getShape(ZdiGeoObject* object, int index);

// North (y), east (x) and height of the index-th position of an object (-1 the last,
// where the kind allows it); false, with nothing written, when there is none.
bool getCoordinates(int index, ZdiGeoObject* object, double& north, double& east,
                    double& height);

struct Heights {
    bool has = false;
    double largest = -1000000.0;
    double smallest = 1000000.0;
};

// The heights of all positions; heights below -89999 do not count.
Heights getHeight(ZdiGeoObject* object);

// The plane length of all curves of an object.
double getLength(ZdiGeoObject* object);
// The area of a spatial or of the curve and surface spatials of a feature.
double getArea(ZdiSpatialObject* object);
// The largest plane and height gaps between consecutive curves of a spatial (for a
// curve segment the distance between its ends).
double getGapXY(ZdiSpatialPropertyObject* spatial);
double getGapZ(ZdiSpatialPropertyObject* spatial);
int numPositions(ZdiSpatialPropertyObject* spatial, int ring);
int numArcs(ZdiGeoObject* object);
int numInteriors(ZdiGeoObject* object);
bool isPolygon(ZdiGeoObject* object);
// The object is, or reaches, a path, complex surface, geometry surface or boundary.
bool isSurface(ZdiGeoObject* object);

ZdiSinglePoint* getSinglePoint(ZdiFeature* feature);

// The position of the object nearest to the target in the plane (the first of equals),
// with its distance; null and 100000000 when there is none.
ZdiPosition* getClosestPosition(ZdiGeoObject* object, const ZdiPosition* target, double& distance);

// The position of the feature's first shape nearest to the target within the limit,
// end positions preferred; index is its place in its polyline (-1 when none).
ZdiPosition* getClosestKPPosition(ZdiFeature* feature, const ZdiPosition* target, double limit,
                                  int& index);

// Bearing from one position to another, radians clockwise from north in [0, 2pi);
// -90000 when a position is missing.
double getBearing(const ZdiPosition* from, const ZdiPosition* to);

// The signed length along a polyline from its position start (-1: the last) to the foot
// of a position.
double computeDistanceAlongLine(ZdiPolyline* line, const ZdiPosition* position, int start,
                                ZdiConflictSet* conflicts);

// Appends to target the piece of line between two lengths along it.
bool generateNewline(ZdiPolyline* line, double from, double to, ZdiPolyline* target);

} // namespace drgdm::geometry
