#pragma once
// The exported DRGDM calculation entries (segment lengths, distances along lines,
// sub-lines, interpolation) and the setting of heights. Each builds one worker for the
// call and passes the caller's arguments on; messages go to the caller's conflict set and
// are dropped without one.
#include <vector>

#include "DRGdm_export.h"

class ZdiAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiPolyline;
class ZdiPosition;
class ZdiRealAttribute;
class ZdiRectangle;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

namespace DRGDM {

// The segment's length: an arc when one of the radius (its sign the direction) fits,
// else the straight distance.
DRGDM_EXPORT double getLength(ZdiPosition* start, ZdiPosition* end, double radius, bool large);
// The same in 3D; -1 unless both positions are 3D.
DRGDM_EXPORT double getLength3D(ZdiPosition* start, ZdiPosition* end, double radius, bool large);
// Along the line from the position at the index to the foot of the position, negative
// before it; 0 for null, and message 11 for an index past the line.
DRGDM_EXPORT double computeDistanceAlongLine(ZdiPolyline* line, ZdiPosition* position, int index,
                                             ZdiConflictSet* conflicts);
// The text shift TSKYV: computeDistanceAlongLine from the second position.
DRGDM_EXPORT double computeTSKYV(ZdiPolyline* line, ZdiPosition* position, ZdiConflictSet* conflicts);
// The part between two fractions (0 to 1) of the length into target (emptied first), or
// in place of the line's positions when target is null.
DRGDM_EXPORT bool getSubsetOfPolyline(ZdiPolyline* line, double from, double to, ZdiPolyline* target);
// The part between two lengths along the line copied into target.
DRGDM_EXPORT bool generateNewline(ZdiPolyline* line, double from, double to, ZdiPolyline* target);
// Gives a rectangle known by its lower-left and upper-right corners the other two.
DRGDM_EXPORT bool rectangleSetUpperLeftLowerRight(ZdiRectangle* rectangle);
// Positions generated from an outline of 3, 5, 7 or 9 positions (message 49 otherwise).
DRGDM_EXPORT bool generatePosition(ZdiPolyline* line, std::vector<ZdiAttribute*>& attributes,
                                   ZdiConflictSet* conflicts);
// The height at the third position interpolated by plane distance between the first two
// (3D, defined heights); message 14 otherwise.
DRGDM_EXPORT bool interpolateHeight(ZdiPosition* first, ZdiPosition* second, ZdiPosition* at, double& height,
                                    ZdiConflictSet* conflicts);
// The feature's real "HØYDE", or a new one from the height of its first polyline position,
// set on the feature (which owns it); null otherwise.
DRGDM_EXPORT ZdiRealAttribute* addHeightAsAttribute(ZdiFeature* feature, ZdiConflictSet* conflicts);

// Heights of positions. A height below -89000 removes the height; positions change kind
// in place (attributes and node marker kept). The list, when given, holds on entry the
// heights for the first positions handled (the single height serves the rest) and on
// return the heights those positions had (-90000 for none).
// Index -1 handles every position of a ring, ring -1 every ring.
DRGDM_EXPORT void setHeight(ZdiSpatialPropertyObject* spatial, double& height, int index, int ring,
                            std::vector<double>* heights, ZdiConflictSet* conflicts);
// The shape's own positions.
DRGDM_EXPORT void setHeight(ZdiShape* shape, double const& height, int index, std::vector<double>* heights,
                            ZdiConflictSet* conflicts);
// A single point, a curve segment, or a feature's first spatial and its "HØYDE" attribute
// (when its type has one); an undefined height also clears leftover undefined heights.
DRGDM_EXPORT void setHeight(double height, ZdiSpatialObject* object, ZdiConflictSet* conflicts);

} // namespace DRGDM
