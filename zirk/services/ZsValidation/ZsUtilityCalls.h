#pragma once
// The services of the utilities library that the checks use, in one place. They forward
// to the library's exported functions; a test may put a command runner or combination
// check of its own in their place through ZsValidationUtilities.
#include <cstdint>
#include <string>
#include <utility>

class ZdiAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureSet;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPosition;
class ZdiSinglePoint;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;
class ZdiSurface;

namespace zsv {

bool isSurface(ZdiGeoObject* object);
ZdiSinglePoint* getSinglePoint(ZdiFeature* feature);
// Whether any position has a height, with the highest and the lowest.
std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object);
// "KOORDINAT" at a representative point of the object, or null; the caller owns it.
ZdiAttribute* getCoordinateAttribute(ZdiGeoObject* object);
bool isInside(ZdiPosition* position, ZdiFeature* feature);
// Reports the largest gap between the curves of a surface when it reaches the tolerance.
bool validateGapXY(ZdiSpatialPropertyObject* spatial, double tolerance, ZdiConflictSet* conflicts);
bool IsClockwise(ZdiSpatialObject* spatial, bool exterior, bool hole);
double getArea(ZdiSpatialPropertyObject* spatial);
ZdiPosition* getPosition(ZdiSpatialObject* spatial, int ring, int index);
// The features of the set that have no point in common with the surface; null when the
// surface gives no area.
ZdiFeatureSet* spatialQueryOutside(ZdiSurface* surface, ZdiGeodataSet* set);

// One command line over the whole set (DRGDM::convert), and the attribute combinations
// of the set against the file (DRGDM::validateAttributes); findings go to conflicts.
void runCommand(ZdiGeodataSet* set, const std::string& line, ZdiConflictSet* conflicts);
void validateAttributes(ZdiGeodataSet* set, const std::string& path, ZdiConflictSet* conflicts);

} // namespace zsv
