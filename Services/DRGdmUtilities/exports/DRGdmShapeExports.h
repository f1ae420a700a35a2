#pragma once
// The exported DRGDM read-out of shapes: counts, heights, rings, positions, areas and
// running directions of spatials, and the conversion of positions between the plain, 3D
// and attribute-carrying kinds. Each call walks or lays out the caller's object once;
// nothing is kept between calls. Indexes outside the object give the neutral result.
// (Part of this family, used by the validation library, stands in
// calculate/DRGdmGeometryFunctions.h.)
#include <cstdint>
#include <utility>
#include <vector>

#include "DRGdm_export.h"

class DRGdmPoint;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

namespace DRGDM {

// ---- Whole-tree walks -------------------------------------------------------------------

// The interiors of every complex surface reached; 0 for null.
DRGDM_EXPORT int numInteriors(ZdiGeoObject* object);
// Every positive persistent id in the tree, the object's own included, becomes negative.
DRGDM_EXPORT void setPersistentIdNegative(ZdiGeoObject* object);
// A 3D position with a height of -89999 or more is reached.
DRGDM_EXPORT bool hasHeight(ZdiGeoObject* object);
// The highest such height; -1000000 when there is none.
DRGDM_EXPORT double getMaxHeight(ZdiGeoObject* object);
// The lowest such height; 1000000 when there is none.
DRGDM_EXPORT double getMinHeight(ZdiGeoObject* object);
// The positions reached by the walk (a feature's compositions included); 0 for null.
DRGDM_EXPORT int numPositions(ZdiGeoObject* object);

// ---- Rings and positions ----------------------------------------------------------------

// 1 + the interiors for a complex surface, 1 for anything else (null included).
DRGDM_EXPORT int numLines(ZdiSpatialPropertyObject* spatial);
// The entry (ring, index) of the laid-out spatial; null outside. Stays the tree's.
DRGDM_EXPORT ZdiPosition* getPosition(ZdiSpatialPropertyObject* spatial, int ring, int index);
// The number of interiors of a complex surface (0 for other kinds). With an index from -1
// (the exterior) to that number - 1, appends that ring's positions as new positions to
// the polyline, arcs as short segments when densify is set; otherwise leaves it alone.
DRGDM_EXPORT int getInterior(ZdiSpatialPropertyObject* spatial, ZdiPolyline* polyline, int index,
                             bool densify);
// Writes the spatial's outer ring into the polyline.
DRGDM_EXPORT void getPolygon(ZdiSpatialPropertyObject* spatial, ZdiPolyline* polyline, bool densify);
// Appends the spatial's rings to the caller's list; the entries point into the tree.
DRGDM_EXPORT void getVector(ZdiSpatialPropertyObject* spatial, std::vector<std::vector<DRGdmPoint>>& rings);
// getCoordinates with index 0 and with index -1.
DRGDM_EXPORT bool getStartPositionCoordinates(ZdiGeoObject* object, double& north, double& east,
                                              double& height);
DRGDM_EXPORT bool getEndPositionCoordinates(ZdiGeoObject* object, double& north, double& east,
                                            double& height);
// (true, height) for a 3D position; (false, -90000) for any other position or null.
DRGDM_EXPORT std::pair<bool, double> getHeight(ZdiPosition* position);
// The height of the first position of the feature's first spatial (a polyline curve or a
// single point); -90000 when there is none. The conflict set is not used.
DRGDM_EXPORT double getHeightOfFirstPosition(ZdiFeature* feature, ZdiConflictSet* conflicts);

// ---- Area and running direction ---------------------------------------------------------

// The same as getArea(ZdiSpatialObject*).
DRGDM_EXPORT double getArea(ZdiSpatialPropertyObject* spatial);
// The absolute area of the shape's own ring; 0 for null.
DRGDM_EXPORT double getArea(ZdiShape* shape);
// |first ring| less |each further ring|.
DRGDM_EXPORT double getArea(std::vector<std::vector<DRGdmPoint>>& rings);
// The shape's ring runs clockwise (east right, north up); fewer than 3 positions count as
// clockwise, and so does null.
DRGDM_EXPORT bool IsClockwise(ZdiShape* shape);
// Reverses boundaries: with clockwise set every clockwise one, else every counter-clockwise
// one; interiors of complex surfaces always end clockwise. The conflict set is not used.
DRGDM_EXPORT void makeClockwise(ZdiGeoObject* object, bool clockwise, ZdiConflictSet* conflicts);

// ---- Heights and position kinds ---------------------------------------------------------

// Heights below -89000 become none: 3D positions are replaced by 2D ones (attributes and
// node marker copied). False for null and for kinds other than single point, curve
// segment, geodata set, feature and multi point.
DRGDM_EXPORT bool removeUndefinedZ(ZdiGeoObject* object);
// Reports each 3D position below the limit (and each 3D position with attributes below
// -89000) as message 37, level 20, without changing anything.
DRGDM_EXPORT bool validateUndefinedZ(ZdiGeoObject* object, ZdiConflictSet* conflicts, double limit);
// The position at the index made 3D (height -90000) in place; null outside the polyline.
DRGDM_EXPORT ZdiPosition* makePosition3D(ZdiPolyline* polyline, int index);
// The position at the index made one with attributes in place; null outside the polyline.
DRGDM_EXPORT ZdiPosition* makePositionWAttribute(ZdiPolyline* polyline, int index);
// Every position of a single point, a polyline curve segment or a feature's spatials made
// 3D; false for null and other kinds.
DRGDM_EXPORT bool makePosition3D(ZdiSpatialObject* spatial);
// Deletes the set and nulls the pointer; nothing for null.
DRGDM_EXPORT void deleteGeodataSet(ZdiGeodataSet*& set);
// A copy of the feature with a new identity; the caller owns it. The flag gives complex
// surfaces curves of their own.
DRGDM_EXPORT ZdiFeature* clone(ZdiFeature* feature, bool copySurfaceCurves);

} // namespace DRGDM
