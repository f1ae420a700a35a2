#pragma once
// The exported DRGDM functions that build surfaces, holes and routes from the curves of a
// geodata set, and take surface geometry off again. Each makes one worker for the call
// and runs one operation. Feature ids are 64-bit persistent ids; 0 means none is given,
// a negative id a feature not yet stored.
//
// The action sequences (create or replace actions on the set) and routes handed back are
// the caller's; the set itself is changed only by makeSurface of a geo object,
// convertPolygonToSurface, makeSurfaces and mergeInteriors, and by the feature that
// makeSurface adds from "SurfaceFeatureName".
#include <cstdint>
#include <string>

#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiCircle;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPath;

namespace DRGDM {

// The route with the most curves from a loose end of the curve network ("Tolerance",
// "PersistentID": a feature whose curve the route must pass); null with a conflict when
// there is none.
DRGDM_EXPORT ZdiPath* makePath(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts);

// Features whose only spatial is a polygon surface get a reference point and a complex
// surface bounded by a curve (arcs and circles replaced by polylines first).
DRGDM_EXPORT void makeSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts);
// The same; a lone feature keeps its arcs.
DRGDM_EXPORT void convertPolygonToSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts);
// Every face of the set's curve network becomes a new surface feature (FTEMA 4011).
DRGDM_EXPORT void makeSurfaces(ZdiGeodataSet* set, ZdiConflictSet* conflicts);

// The surface that the curves met by the circle (x, y and radius r) bound, for the
// feature with the id, or for a new feature of the type "SurfaceFeatureName".
DRGDM_EXPORT ZdiActionSequence* makeSurface(std::string options, ZdiGeodataSet* set, std::int64_t id,
                                            ZdiCircle* circle, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* makeSurface(std::string options, ZdiGeodataSet* set, std::int64_t id, double x,
                                            double y, double r, ZdiConflictSet* conflicts);
// A hole, bounded by the curves met by the circle, in the surface of the feature.
DRGDM_EXPORT ZdiActionSequence* makeInterior(std::string options, ZdiGeodataSet* set, std::int64_t id,
                                             ZdiCircle* circle, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* makeInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, double x,
                                             double y, double r, ZdiConflictSet* conflicts);

// Removes the hole nearest the circle's centre (within its radius) from the feature's
// surfaces; every hole without a circle.
DRGDM_EXPORT ZdiActionSequence* deleteInterior(std::string options, ZdiGeodataSet* set, std::int64_t id,
                                               ZdiCircle* circle, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* deleteInterior(std::string options, ZdiGeodataSet* set, std::int64_t id, double x,
                                               double y, double r, ZdiConflictSet* conflicts);
// Turns the feature with the id (every feature for 0) back into a point feature.
DRGDM_EXPORT ZdiActionSequence* deleteSurface(std::string options, ZdiGeodataSet* set, std::int64_t id,
                                              ZdiConflictSet* conflicts);
// The same on a copy of the feature in a new set, which the sequence refers to and the
// caller frees.
DRGDM_EXPORT ZdiActionSequence* deleteSurface(std::string options, ZdiFeature* feature, ZdiConflictSet* conflicts);
// Joins the holes of the complex surfaces reached that share curves.
DRGDM_EXPORT void mergeInteriors(ZdiGeoObject* object, ZdiConflictSet* conflicts);

} // namespace DRGDM
