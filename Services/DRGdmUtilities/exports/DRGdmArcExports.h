#pragma once
// The exported DRGDM arc functions: the radius attributes of arc positions ("BUE$RADIUS",
// "BUE$STORBUE"), arc tests and centres, making arcs of polylines and turning arcs and
// circles back into polylines. (The position forms getRadius(ZdiBase*) and
// setRadius(ZdiPosition*) stand in calculate/DRGdmGeometryFunctions.h.)
#include <memory>

#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiArc;
class ZdiCircle;
class ZdiConflictSet;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;

namespace DRGDM {

// The radius attributes of a position with attributes; false (radius 0, flag false) for
// other positions and null. The flag is left as it was when "BUE$STORBUE" is missing.
DRGDM_EXPORT bool getRadius(ZdiPosition* position, double& radius, bool& large);
// Radius and large-arc flag of a curve segment with an arc shape, or of a feature's first
// spatial when that is one; false otherwise (null leaves the outputs alone).
DRGDM_EXPORT bool getRadius(ZdiGeoObject* object, double& radius, bool& large);
// As above; besides, for a polyline curve and an index of 0 or more, the radius attributes
// of that position (false outside the polyline).
DRGDM_EXPORT bool getRadius(ZdiGeoObject* object, double& radius, bool& large, int index);
// Writes the radius attributes on position index (1 to n - 1) when an arc of that radius
// can span the segment ending there; a plain position becomes one with attributes.
DRGDM_EXPORT bool setRadius(ZdiPolyline* polyline, int index, double radius, bool large,
                            ZdiConflictSet* conflicts);

// The point lies strictly between start and end on the arc (signed radius), within the
// tolerance. The int is never written.
DRGDM_EXPORT bool isPointOnArc(ZdiPosition* start, ZdiPosition* end, double radius, bool large,
                               ZdiPosition* point, double tolerance, int& unused);
DRGDM_EXPORT bool isPointOnArc(ZdiArc* arc, ZdiPosition* point, double tolerance, int& unused);
// Writes the arc's centre into the x and y of centre.
DRGDM_EXPORT bool getCenter(ZdiPosition* start, ZdiPosition* end, double radius, bool large,
                            ZdiPosition* centre);
DRGDM_EXPORT bool getCenter(ZdiArc* arc, ZdiPosition* centre);
// The signed radius and large-arc flag of the arc through three positions.
DRGDM_EXPORT bool getRadiusAndMajor(ZdiPosition* first, ZdiPosition* second, ZdiPosition* third,
                                    double& radius, bool& large);

// Turns the polylines of the set's features that may be arcs into arcs, in place.
DRGDM_EXPORT void makeArc(ZdiGeodataSet* set, ZdiConflictSet* conflicts);
// The same, recording the changes: the caller owns the sequence; null when nothing
// changed. The int is not used.
DRGDM_EXPORT ZdiActionSequence* makeArc(ZdiGeodataSet* set, int unused, ZdiConflictSet* conflicts);
// Arcs of the object, recursively, become polylines; circles too with circleToPolyline.
// True unless the object is null or a conversion fails.
DRGDM_EXPORT bool arcToPolyline(ZdiGeoObject* object, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool circleToPolyline(ZdiGeoObject* object, ZdiConflictSet* conflicts);
// A new polyline within the tolerance of the circle, owned by the caller; null for a null
// circle or a radius of 0 or less.
DRGDM_EXPORT std::unique_ptr<ZdiPolyline> circleToPolyline(ZdiCircle const* circle, double tolerance);

} // namespace DRGDM
