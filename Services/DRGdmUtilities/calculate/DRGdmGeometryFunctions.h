#pragma once
// The DRGDM functions of the geometry share of the utilities library: arc data of
// positions, shapes and surfaces of geo objects, lengths, boxes, gaps and areas, feature
// look-up and the coordinate attribute. Each puts the classes of this share on its
// stack for one call.
#include <cstdint>
#include <string>
#include <utility>

#include "DRGdm_export.h"

class ZdiAttribute;
class ZdiBase;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPosition;
class ZdiPosition3D;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

namespace DRGDM {

// The arc that ends at an object: "BUE$RADIUS" (real) and "BUE$STORBUE" (integer, 1 for
// a large arc) among the attributes of a position with attributes or of a geo object.
// Without a radius: radius 0, large false and false. The large flag is left as it was
// when the radius is there but "BUE$STORBUE" is not.
DRGDM_EXPORT bool getRadius(ZdiBase* object, double& radius, bool& large);
// Gives a position with attributes the "BUE" attributes of an arc; false (nothing
// written) for other kinds.
DRGDM_EXPORT bool setRadius(ZdiPosition* position, double radius, bool large,
                            ZdiConflictSet* conflicts);

// The index-th shape: the position of a single point; the shape of a curve segment or
// geometry surface; for a path, boundary or complex surface the shape that holds the
// first position of ring index; for a feature or multi point getShape of its index-th
// spatial or point with index 0; null otherwise.
DRGDM_EXPORT ZdiShape* getShape(ZdiGeoObject* object, int index);
// The first spatial of a feature that is a complex surface, geometry surface or
// boundary, or null.
DRGDM_EXPORT ZdiSpatialPropertyObject* getSurface(ZdiFeature* feature);
// The largest plane gap between the end of one curve and the start of the next (for a
// boundary also from the last to the first; for a complex surface over all rings); 0 for
// a curve segment and for other kinds.
DRGDM_EXPORT double getGapXY(ZdiSpatialPropertyObject* spatial);
// The largest height difference at the same places (see drgdm::calc::getGap).
DRGDM_EXPORT double getGapZ(ZdiSpatialPropertyObject* spatial);
// The area of a ring or surface (exterior less interiors, arcs included), positive; for a
// feature the sum over its curve segments, surfaces and boundaries.
DRGDM_EXPORT double getArea(ZdiSpatialObject* spatial);

// The number of arc shapes and arc positions of the curve segments of an object.
DRGDM_EXPORT std::int32_t numArcs(ZdiGeoObject* object);
// The number of positions of one ring of a spatial laid out by DRGdmVector (ring 0 the
// curve, points or exterior); 0 for a ring it does not have.
DRGDM_EXPORT std::int32_t numPositions(ZdiSpatialPropertyObject* spatial, int ring);
// North (y), east (x) and height (-90000 without one) of the index-th position of an
// object (0 the first, -1 the last where the kind allows it). A feature with a surface
// answers for its single point, else its surface; one without for its first spatial.
// False, with nothing written, when there is no such position.
DRGDM_EXPORT bool getCoordinates(int index, ZdiGeoObject* object, double& north, double& east,
                                 double& height);
// A curve segment whose polyline starts and ends within 1e-4 in x and y, a complex
// surface, a geometry surface or a boundary.
DRGDM_EXPORT bool isPolygon(ZdiGeoObject* object);
// The first spatial of a feature that is a single point, or null.
DRGDM_EXPORT ZdiSpatialPropertyObject* getSinglePoint(ZdiFeature* feature);

// Plane length of all curves of an object; 0 for null.
DRGDM_EXPORT double getLength(ZdiGeoObject* object);
// 3D length; -1 when a segment lacks heights or an arc cannot be formed; 0 for null.
DRGDM_EXPORT double getLength3D(ZdiGeoObject* object);
// Plane length, the curve that holds the stop position measured up to it only.
DRGDM_EXPORT double getLength(ZdiGeoObject* object, ZdiPosition* stop);
// The 3D bounding box of an object (arcs by their extreme points).
DRGDM_EXPORT void computeBoundingBox(ZdiGeoObject* object, ZdiPosition3D& lower,
                                     ZdiPosition3D& upper);

// The first composite with the persistent id, as a feature (null when that composite is
// not a feature), or null.
DRGDM_EXPORT ZdiFeature* getFeature(ZdiGeodataSet* set, std::int64_t persistentId);
// The first composite whose UUID text equals the text exactly.
DRGDM_EXPORT ZdiFeature* getFeature(ZdiGeodataSet* set, std::string uuid);

// A new struct attribute "KOORDINAT" with "NORD" = y, "ØST" = x and, for a height above
// -89000, "HØYDE"; the caller owns it.
DRGDM_EXPORT ZdiAttribute* getCoordinateAttribute(double x, double y, double height);

// A feature that has, itself or in a composition, a path, complex surface, geometry
// surface or boundary; false for null. The conflict set is not used.
DRGDM_EXPORT bool isSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts = nullptr);
// Whether any position has a height (-89999 or more), with the highest and the lowest.
DRGDM_EXPORT std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object);
// The index-th position of ring ring of a spatial, rings laid out by DRGdmVector; null when
// there is none.
DRGDM_EXPORT ZdiPosition* getPosition(ZdiSpatialObject* spatial, int ring, int index);
// The position lies inside one of the feature's surfaces (a complex surface, boundary,
// geometry surface, or a closed curve segment); false for null.
DRGDM_EXPORT bool isInside(ZdiPosition* position, ZdiFeature* feature);
// (exterior XOR the exterior ring turns counter-clockwise) AND, for every hole, (hole XOR
// the hole turns counter-clockwise); for a feature its surface. True for anything that is
// neither a spatial nor a feature with a surface.
DRGDM_EXPORT bool IsClockwise(ZdiSpatialObject* spatial, bool exterior, bool hole);

} // namespace DRGDM

namespace drgdm::calc {

// The largest gaps between the end of one curve and the start of the next: xy in the
// plane, z in height (only where both positions have one). Along a path; along a
// boundary, also from the last curve back to the first; over the exterior and interiors
// of a complex surface; for a curve segment with a polyline or arc, between its own
// start and end. 0, 0 for other kinds and null.
struct Gap {
    double xy = 0.0;
    double z = 0.0;
};
Gap getGap(ZdiSpatialPropertyObject* spatial);

// Told of every junction that getGap measures along a path or boundary: the end of one
// curve, the start of the next, and the path or boundary being measured.
class GapJunctions {
public:
    virtual ~GapJunctions() = default;
    virtual void junction(ZdiPosition* end, ZdiPosition* start, ZdiSpatialPropertyObject* ring) = 0;
};
Gap getGap(ZdiSpatialPropertyObject* spatial, GapJunctions* junctions);

} // namespace drgdm::calc
