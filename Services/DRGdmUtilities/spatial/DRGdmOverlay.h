#pragma once
// DRGdmOverlay: the overlay engine. It turns the surfaces of two inputs (features or
// geodata sets) into polygons, combines them with a boolean operation of boost.geometry
// (intersection "SNITT", "UNION", difference "DIFF") or buffers the first input
// ("BUFFER"), and builds new features from the result. Splitting rests on it: a surface
// is cut in two by intersecting it with two rectangles that meet at the centre of its
// box, a curve at its middle position.
//
// Made on the stack for one call and used by one thread. The sources: DRGdmOverlay.cpp
// (splitting, the command, the boolean operations, buffers), DRGdmOverlayPolygons.cpp
// (model geometry into overlay polygons), DRGdmOverlayGeodata.cpp (overlay polygons into
// features).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/ring.hpp>

class DRGdmVector;
class ZdiArc;
class ZdiConflictSet;
class ZdiCurveSegment;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPersistentObject;
class ZdiPolyline;
class ZdiPosition;
class ZdiShape;
class ZdiSinglePoint;
class ZdiSpatialObjectType;
class ZdiSpatialPropertyObject;
class ZdiSpatialReferenceSystem;

// One overlay point. The overlay works in the plane whose first axis is the model's Y
// and whose second axis is its X. The height is the model's (in single precision), or
// -90000 for none; the source is the object the point came from.
struct CzkPosition {
    double first = 0.0;
    double second = 0.0;
    double height = -90000.0;
    std::int64_t source = 0;
};

BOOST_GEOMETRY_REGISTER_POINT_2D(CzkPosition, double, boost::geometry::cs::cartesian, first, second)

// Clockwise and closed.
using CzkRing = boost::geometry::model::ring<CzkPosition>;
using CzkPolygon = boost::geometry::model::polygon<CzkPosition>;
using CzkMultiPolygon = boost::geometry::model::multi_polygon<CzkPolygon>;

class DRGdmOverlay {
public:
    // The middle of an arc's chord in tenths, truncated toward zero.
    struct ArcKey {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator<(const ArcKey& other) const { return x != other.x ? x < other.x : y < other.y; }
    };
    // An arc kept whole through a split: its signed radius and large flag from the start
    // to the end of its chord.
    struct ArcRecord {
        double radius = 0.0;
        bool large = false;
        double startX = 0.0;
        double startY = 0.0;
        double endX = 0.0;
        double endY = 0.0;
    };
    // The arc a chord of a result ring stands for.
    struct FoundArc {
        bool found = false;
        double radius = 0.0;
        bool large = false;
    };

    // Option bits.
    static constexpr int keepOriginalId = 1;
    static constexpr int untypedResults = 2;
    // The result of an overlay that a validation error stopped.
    static constexpr int stoppedByValidation = -2;

    DRGdmOverlay();
    virtual ~DRGdmOverlay();
    DRGdmOverlay(const DRGdmOverlay&) = delete;
    DRGdmOverlay& operator=(const DRGdmOverlay&) = delete;

    // --- Splitting -------------------------------------------------------------------------

    // Every feature of the input above the position limit is cut again and again into
    // pieces at or below it; the others are copied. The output set is made when none is
    // given. 0, or -1 without an input set.
    int split(int options, int limit, ZdiGeodataSet* input, ZdiGeodataSet*& output, ZdiConflictSet* conflicts);
    // The feature cut in two: 0 cut (or nothing to cut), 1 a curve that is not cut (a text
    // or not a polyline), negative when the overlay failed.
    int splitInTwo(int options, ZdiGeoObject* object, ZdiGeodataSet*& output, ZdiConflictSet* conflicts);

    // --- The overlay ---------------------------------------------------------------------------

    // The command: a keyword ("SNITT", "UNION", "DIFF", "BUFFER") and options ("Distance=",
    // "Polyline="). 0 done, -1 no first input or no surfaces, -2 stopped by a validation
    // error; the number of objects in the output set for "BUFFER".
    int overlay(const std::string& command, ZdiGeoObject* first, ZdiGeoObject* second, ZdiGeodataSet*& output,
                ZdiConflictSet* conflicts);
    int intersect(int options, ZdiGeoObject* first, ZdiGeoObject* second, ZdiGeodataSet* output,
                  ZdiConflictSet* conflicts);
    int buffer(double distance, bool asPolyline, ZdiGeoObject* object, ZdiGeodataSet* output,
               ZdiConflictSet* conflicts);
    void clear();
    void findResultFeatureTypes(ZdiGeodataSet* set);

    // --- Model geometry into overlay polygons ----------------------------------------------------

    int addPolygons(std::vector<CzkPolygon>& output, ZdiGeoObject* input, ZdiConflictSet* conflicts);
    // Ring mode: 0 the outer ring, 1 the last inner ring, -1 counted only.
    int addGeoObject(int mode, CzkPolygon& polygon, ZdiGeoObject* object, std::int64_t source,
                     ZdiConflictSet* conflicts);
    int addShape(int mode, CzkPolygon& polygon, ZdiShape* shape, std::int64_t source, ZdiConflictSet* conflicts);
    int addPolyline(int mode, CzkPolygon& polygon, ZdiPolyline* polyline, std::int64_t source);
    bool addPoint(int mode, CzkPolygon& polygon, const ZdiPosition* position, std::int64_t source);
    bool addArcPoints(int mode, CzkPolygon& polygon, const ZdiPosition* start, const ZdiPosition* end,
                      double radius, bool large, std::int64_t source);
    // Cuts the arcs of the rings where the cut line crosses them and registers the parts.
    void splitArcsAtLine(DRGdmVector& vector, const ZdiPosition* centre, bool alongX);
    // Cuts the arcs of a surface's curves at the cut line in the model itself: arc shapes
    // get new curves for their further parts, polylines a position at each crossing; the
    // parts are registered, arcs the line misses whole.
    void splitArcsOfSurface(ZdiSpatialPropertyObject* spatial, const ZdiPosition* centre, bool alongX,
                            ZdiConflictSet* conflicts);
    void registerArc(const ZdiPosition* start, const ZdiPosition* end, double radius, bool large);
    void registerArcShape(ZdiArc* arc);
    bool collectSpatialTypes(ZdiGeoObject* object);

    // --- Overlay polygons into features -----------------------------------------------------------

    int getGeodata(std::vector<ZdiGeoObject*>& output, ZdiConflictSet* conflicts);
    int addGeodata(ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    ZdiFeature* makeResultFeature(ZdiConflictSet* conflicts);
    static ZdiFeature* getSourceFeature(ZdiGeoObject* object);
    // Ties the target to the stored feature the source came from ("OrginalFID"): the
    // source's id, or the "OrginalFID" an unstored source carries.
    static void addOrginalFID(ZdiGeoObject* target, ZdiPersistentObject* source);
    static void removeGidTnr(ZdiGeoObject* object);
    int ringToCurves(const CzkRing& ring, std::vector<ZdiCurveSegment*>& output);
    ZdiCurveSegment* ringToCurve(const CzkRing& ring);
    void makeCurveFeatures(const std::vector<ZdiCurveSegment*>& curves, std::vector<ZdiGeoObject*>& output);
    // A reference point inside the surface (its first position when none is found).
    ZdiSinglePoint* makeReferencePoint(ZdiSpatialPropertyObject* spatial);
    FoundArc findArc(const ZdiPosition* start, const ZdiPosition* end) const;
    ZdiSpatialObjectType* getSpatialType(const std::string& name) const;

    int options = 0;
    int surfaceCount = 0;
    int pointCount = 0;
    std::unique_ptr<ZdiPosition> splitCentre;
    bool cutAlongX = true;
    ZdiGeoObject* firstInput = nullptr;
    ZdiGeoObject* secondInput = nullptr;
    ZdiFeatureType* curveFeatureType = nullptr;
    ZdiFeatureType* surfaceFeatureType = nullptr;
    std::map<std::string, ZdiSpatialObjectType*> spatialTypes;
    ZdiSpatialReferenceSystem* referenceSystem = nullptr;
    std::vector<CzkPolygon> results;
    std::multimap<ArcKey, ArcRecord> arcs;
    std::vector<std::unique_ptr<ZdiPosition>> ownedPositions;

private:
    // The boolean operation of a keyword; -1 when no surface was converted.
    int combine(const std::string& keyword, ZdiConflictSet* conflicts);
    // Shows the inputs' findings through the current callback; false when one is an error.
    bool validateInputs(ZdiConflictSet* conflicts);
    // Cuts the feature's surfaces with the two halves of its frame.
    int cutSurface(ZdiFeature* feature, ZdiGeodataSet* output, ZdiConflictSet* conflicts);
    ZdiPosition* toPosition(const CzkPosition& point) const;
    ZdiCurveSegment* newCurve(ZdiShape* shape) const;
};
