#pragma once
// DRGdmSurface: building and tidying surfaces from curves. Made on the stack for one
// call; it keeps nothing between calls.
#include <cstdint>
#include <map>
#include <set>
#include <string>

class ZdiActionSequence;
class ZdiCircle;
class ZdiComplexSurface;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiReplace;
class ZdiSimpleSurface;

class DRGdmSurface {
public:
    DRGdmSurface();
    virtual ~DRGdmSurface();

    // Orients the rings of the surfaces reached so that an exterior runs against the
    // flag (counter-clockwise for true) and every interior clockwise.
    void makeClockwise(ZdiGeoObject* object, bool clockwise, ZdiConflictSet* conflicts);
    // Features whose only spatial is a polygon surface get a reference point and a
    // complex surface bounded by a curve made from the polygon (arcs and circles are
    // replaced by polylines first).
    void convertPolygonToSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts);
    // The same without replacing the arcs of a lone feature first.
    void convertPolygonFeature(ZdiGeoObject* object, ZdiConflictSet* conflicts);

    // Surface features become point features again (their reference point stays): the
    // one with the id, or every feature of the set for id 0. The sequence's replace
    // action lists the features treated; null without a set or conflict set.
    ZdiActionSequence* deleteSurface(std::string options, ZdiGeodataSet* set, std::int32_t featureId,
                                     ZdiConflictSet* conflicts);
    // The same on a copy of the feature in a new geodata set, which the sequence refers
    // to and the caller owns through it.
    ZdiActionSequence* deleteSurface(std::string options, ZdiFeature* feature, ZdiConflictSet* conflicts);
    void removeSurfaceSpatials(ZdiReplace* action, ZdiFeature* feature);
    // Removes the hole nearest to the circle's centre when nearer than its radius, or
    // every hole without a circle; null when the feature is missing or a complex surface
    // has no holes.
    ZdiActionSequence* deleteInterior(std::string options, ZdiGeodataSet* set, std::int32_t featureId,
                                      ZdiCircle* circle, ZdiConflictSet* conflicts);

    // Holes that share curves become one hole without the shared curves; a failure is
    // reported as a level-21 conflict and leaves the surface as it was.
    void mergeInteriors(ZdiComplexSurface* surface, ZdiConflictSet* conflicts);

    // The type name of an object: its spatial object type's name, else its "OBJTYPE"
    // attribute, else its first theme code; empty when none is found.
    std::string getTypeName(ZdiGeoObject* object, ZdiConflictSet* conflicts);
    // Learns from the surfaces of the set which curve types bound which surface types
    // (boundaryTypes), drops curve types used as boundaries by fewer than 1 % of their
    // curves, and reports both as conflicts (levels 1 and 0).
    void reportBoundaryUse(ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    void collectBoundaryTypes(ZdiSimpleSurface* ring, const std::map<const ZdiGeoObject*, ZdiFeature*>& curves,
                              std::map<std::string, int>& uses, std::set<std::string>& types,
                              ZdiConflictSet* conflicts);
    // The object's type bounds some surface type.
    bool isBoundaryType(ZdiGeoObject* object, ZdiConflictSet* conflicts);

    // Surface type name to the curve type names that bound it.
    std::map<std::string, std::set<std::string>> boundaryTypes;

private:
    // Steps of getTypeName without its last fallbacks.
    std::string ownTypeName(ZdiGeoObject* object);
    void convertFeature(ZdiGeoObject* object);
};
