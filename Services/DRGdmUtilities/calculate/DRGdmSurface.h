#pragma once
// DRGdmSurface: building and tidying surfaces from curves. Made on the stack for one
// call; it keeps nothing between calls. The options ("Tolerance", "SharedCurves",
// "SurfaceFeatureName", "KLIPP-SPESIAL") come from the option record it derives from.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DRGdmBoost.h"
#include "DRGdmOptions.h"

class DRGdmIndexData;
class ZdiActionSequence;
class ZdiBoundary;
class ZdiCircle;
class ZdiComplexSurface;
class ZdiConflictSet;
class ZdiCurve;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiReplace;
class ZdiSimpleSurface;
class ZdiSpatialPropertyObject;
class ZdiSpatialReferenceSystem;

// The hold of a ring list on one ring: a counted reference, so that a ring handed on to
// a surface outlives the list and a discarded one is deleted.
struct DRGdmRingRelease {
    void operator()(ZdiBoundary* ring) const;
};
using DRGdmRing = std::unique_ptr<ZdiBoundary, DRGdmRingRelease>;
using DRGdmRings = std::vector<DRGdmRing>;
// Takes a reference on the ring for the list.
DRGdmRing holdRing(ZdiBoundary* ring);

class DRGdmSurface : public DRGdmOptions {
public:
    DRGdmSurface();
    ~DRGdmSurface() override;

    // --- Building surfaces and holes from the curve network --------------------------

    // The surface (interior false) or hole (true) that the curves met by the circle bound,
    // for the feature with the id (0: none). Without a feature a surface gets a new one of
    // the type "SurfaceFeatureName", which leaves the set again when the build fails. A
    // sequence with a create (new feature) or replace action, plus a replace of every
    // curve whose end the build closed; null when nothing was built, and then the set is
    // as it was.
    ZdiActionSequence* makeSurfaceOrInterior(bool interior, std::string options, ZdiGeodataSet* set,
                                             std::int64_t featureId, ZdiCircle* circle, ZdiConflictSet* conflicts);
    // Registers the rings of the set's surfaces as owners of the sides of the network's
    // curves that they enclose.
    void registerBoundaryOwners(ZdiGeodataSet* set, DRGdmIndexData* network);
    // The same under the name the exported functions know it by.
    void findSurroundingCurves(ZdiGeodataSet* set, DRGdmIndexData* network);
    ZdiActionSequence* makeSurfaceAt(bool interior, ZdiGeodataSet* set, ZdiFeature* feature, bool isNew,
                                     ZdiCircle* circle, DRGdmIndexData* network, ZdiConflictSet* conflicts);
    // Gives the feature the smallest ring around its reference point as a surface.
    bool buildSurface(ZdiFeature* feature, DRGdmRings& rings, ZdiConflictSet* conflicts);
    // Adds the larger ring as a hole of the feature's last complex surface.
    bool buildInterior(ZdiFeature* feature, DRGdmRings& rings, ZdiConflictSet* conflicts);
    // How ring A relates to ring B: 7 A uses a curve twice; 2 B's curves are all A's;
    // else by area and B's inside position: 4 (A larger, holds it), 5 (A larger, shares
    // a curve), 0 (A larger, shares none), 3 (A not larger, holds it), 6 (A not larger,
    // shares a curve), 1 (A not larger, shares none).
    int compareRings(ZdiBoundary* a, ZdiBoundary* b);
    // Every face of the set's curve network becomes a new surface feature (FTEMA 4011)
    // with a reference point; "Øyer" lists the numbers of the new surfaces around it.
    void makeSurfaces(ZdiGeodataSet* set, ZdiConflictSet* conflicts);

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
    ZdiActionSequence* deleteSurface(std::string options, ZdiGeodataSet* set, std::int64_t featureId,
                                     ZdiConflictSet* conflicts);
    // The same on a copy of the feature in a new geodata set, which the sequence refers
    // to and the caller owns through it.
    ZdiActionSequence* deleteSurface(std::string options, ZdiFeature* feature, ZdiConflictSet* conflicts);
    void removeSurfaceSpatials(ZdiReplace* action, ZdiFeature* feature);
    // Removes the hole nearest to the circle's centre when nearer than its radius, or
    // every hole without a circle, in each complex surface of the feature that has holes;
    // null when the feature is missing or none of its complex surfaces has a hole.
    ZdiActionSequence* deleteInterior(std::string options, ZdiGeodataSet* set, std::int64_t featureId,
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
    // The object's type name occurs in "KLIPP-SPESIAL", letter case folded by the suite's
    // own table.
    bool isSpecialClipType(ZdiGeoObject* object);

    // --- Rebuilding surfaces along new curves (after a clip) -----------------------------

    // Each surface of the set that holds the middle of a listed curve gets a copy bounded
    // by the ring walked from that curve (side 0 from its start, else from its end);
    // listed curves inside no surface leave the set. A surface whose ring does not close
    // stays as it was, with a level-21 conflict.
    void splitSurfaces(ZdiGeodataSet* set, const std::vector<std::int64_t>& curveIds, int side,
                       ZdiConflictSet* conflicts);
    // The outline inside clipArea of the feature's surface part near the position: 0 with
    // its points appended to the guide, 2 when there is none.
    int findGuideLine(ZdiFeature* feature, ZdiPosition* position, std::vector<BoostPosition>& guide);
    // The parts of the feature's surface inside clipArea (arcs densified; the surface's
    // holes taken out when asked).
    BoostMultiPolygon insideClipArea(ZdiFeature* feature, bool holes);

    // The area of the clip under way (clockwise and closed), which findGuideLine reads.
    BoostPolygon clipArea;

    // The reference system of the set being worked on (borrowed); new geometry gets it.
    ZdiSpatialReferenceSystem* spatialReferenceSystem = nullptr;
    // Surface type name to the curve type names that bound it.
    std::map<std::string, std::set<std::string>> boundaryTypes;

private:
    // Steps of getTypeName without its last fallbacks.
    std::string ownTypeName(ZdiGeoObject* object);
    void convertFeature(ZdiGeoObject* object);
    // Whether the ring runs clockwise by the sign of its area.
    static bool runsClockwise(ZdiBoundary* boundary);
    // Whether a lies inside b or b inside a, by the spatial relations.
    static bool liesInside(ZdiSpatialPropertyObject* a, ZdiSpatialPropertyObject* b);

    // A one-curve ring whose ends lie apart by less than "Tolerance" gets a copy of its
    // first position at the end; remembered so that a failed build can take it off again.
    void closeSingleCurveRing(ZdiBoundary* ring, ZdiConflictSet* conflicts);
    void undoClosing();

    // The polylines closed by the build under way, with their curves.
    std::vector<std::pair<ZdiCurve*, ZdiPolyline*>> closed;
};
