#pragma once
// DRGdmCalculate: the stateless geometry toolbox of the utilities library. Measures,
// searches and constructions on the shapes of the geodata model in the x/y plane (x
// east, y north): distances to positions, segments, arcs and shapes, bearings, closest
// features and positions, pieces of polylines, point-in-area tests, inside positions,
// connecting lines, parallels and buffers, arcs to polylines, hatching and date values.
//
// The class has no data; it is made on the stack for one call and reads and writes
// nothing but its arguments. Positions passed in stay the caller's; new model objects
// handed out belong to the caller (or to the holder they are given to).
//
// Conventions shared by all operations:
// - The arc that leads to a position of a polyline sits on that position ("BUE$RADIUS"
//   and "BUE$STORBUE", read with DRGDM::getRadius). A positive radius turns clockwise
//   in the x/y frame; an arc is built as an hgArc2D with the absolute radius, the
//   counter-clockwise flag set for a negative radius, and the large-arc flag.
// - -90000 is the model's "no height"; only ZdiPosition3D and ZdiPosition3DWAttributes
//   carry a height.
// - Missing arguments give the sentinel results that each operation names.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DRGdmPoint;
class ZdiAttribute;
class ZdiCircle;
class ZdiConflictSet;
class ZdiCurveSegment;
class ZdiFeature;
class ZdiBase;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiRectangle;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;
class hgPolyarc2D;

class DRGdmCalculate {
public:
    using Ring = std::vector<DRGdmPoint>;
    using Rings = std::vector<Ring>;

    DRGdmCalculate() = default;
    virtual ~DRGdmCalculate();

    // --- Distances between positions, segments and shapes --------------------------

    // Plane distance; 0 when either is missing.
    double getDistance2D(const ZdiPosition* a, const ZdiPosition* b);
    // Distance from P to the segment AB, or to the infinite line through A and B; the
    // largest double when a position is missing.
    double getDistanceToLine(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b,
                             bool infinite);
    // As getDistanceToLine; outside tells whether the foot falls outside AB (left as it
    // was for A equal to B).
    double getDistanceToLineFlagged(const ZdiPosition* p, const ZdiPosition* a,
                                    const ZdiPosition* b, bool& outside, bool infinite);
    // Distance from P to the arc from A to B (radius not 0 and the arc valid) or to the
    // straight segment.
    double getDistanceToSegment(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b,
                                double radius, bool largeArc);
    // P lies right of the directed segment AB (true for A equal to B).
    bool isRightOfSegment(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b,
                          bool& outside);
    // Segment P1P2 crosses segment P3P4; X (when given) receives the crossing of the two
    // lines even when the segments do not reach it.
    bool getIntersection(const ZdiPosition* p1, const ZdiPosition* p2, const ZdiPosition* p3,
                         const ZdiPosition* p4, ZdiPosition* x, bool& parallel, bool& collinear);
    // The foot of P on segment AB; false when it falls outside.
    bool getFootPoint(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b, double& x,
                      double& y);
    // Radians clockwise from north in [0, 2 pi); -90000 when a position is missing.
    double getBearing(const ZdiPosition* from, const ZdiPosition* to);
    // Distance from P to a shape, with the index of the nearest segment and its foot
    // point. -1 for a missing P or shape; 1e9 for a shape without segments.
    double getDistanceToShape(const ZdiPosition* p, ZdiPosition* foot, ZdiShape* shape, int& index,
                              bool& outside);
    double getDistanceToShape(const ZdiPosition* p, ZdiShape* shape, int& index);
    // Writes the point of segment AB nearest to P into foot, with a height.
    bool setFootPosition(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b,
                         ZdiPosition* foot, bool outside, double radius, bool largeArc);
    // Distance from P to the first ring of a ring list, with the nearest segment's index
    // (the largest unsigned when none); 1e9 for fewer than two entries.
    double getDistanceToPointList(const ZdiPosition* p, const Rings& rings, unsigned& index);

    // --- Distances from geo objects ----------------------------------------------------

    // Signed distance from P to a geo object, negative inside a surface; -2 for missing
    // arguments, 1e15 when nothing was measured.
    double getDistance(ZdiGeoObject* object, const ZdiPosition* p, ZdiConflictSet* conflicts);
    // The distance from a position of one spatial to a position (mode 0) or to segments
    // (mode 1) of another, with the height difference of two 3D positions.
    bool getDistanceBetweenSpatials(ZdiSpatialPropertyObject* first, int firstIndex,
                                    ZdiSpatialPropertyObject* second, int secondIndex, int mode,
                                    double& distance, double& heightDifference, bool& hasHeights,
                                    ZdiConflictSet* conflicts);
    // A polyline's position at the index (its end position for an index out of range),
    // a position shape itself, else null.
    ZdiPosition* positionAt(ZdiShape* shape, int index);

    // --- Closest features, segments and positions ----------------------------------------

    // Up to five composites nearest to P, nearest first; surfaces that contain P rank
    // after every line and point within maxDistance. Paths and multi points are not
    // searched; each one met is told to the conflict set when one is given.
    bool findClosest(ZdiGeodataSet* set, const ZdiPosition* p, std::vector<unsigned>& indices,
                     double maxDistance, ZdiConflictSet* conflicts = nullptr);
    // The object's shape and the segment nearest to (x = second, y = first).
    bool findClosestVector(ZdiGeoObject* object, double& first, double& second, ZdiShape*& shape,
                           int& index);
    ZdiPosition* getClosestPosition(ZdiGeoObject* object, ZdiPosition* p, double& distance);
    // The vertex of the object's shape nearest to P within maxDistance, end positions
    // preferred within 0.001.
    ZdiPosition* getClosestKPPosition(ZdiGeoObject* object, const ZdiPosition* p,
                                      double maxDistance, int& index);
    // The vertices of the object's shape closer than maxDistance, nearest first.
    std::vector<std::pair<int, ZdiPosition*>> findPositionOnFeature(ZdiGeoObject* object,
                                                                    const ZdiPosition* p,
                                                                    double maxDistance);
    // The position of the second shape nearest to a segment of the first.
    bool findClosestPosition(ZdiFeature* first, ZdiShape*& firstShape, int segmentIndex,
                             bool infinite, ZdiFeature* second, ZdiShape*& secondShape, int& index);
    // The position of the second shape nearest to the first feature's whole shape.
    bool findClosestPositions(ZdiFeature* first, ZdiFeature* second, ZdiShape*& secondShape,
                              int& index);

    // --- Along polylines -----------------------------------------------------------------

    // Appends to target the piece of line between two lengths along it.
    bool generateNewline(ZdiPolyline* line, double from, double to, ZdiPolyline* target);
    // The piece between two fractions of the length, into target or into line itself.
    bool getSubsetOfPolyline(ZdiPolyline* line, double fromFraction, double toFraction,
                             ZdiPolyline* target);
    // Signed length along the line from position start (-1: the last) to the foot of P.
    double computeDistanceAlongLine(ZdiPolyline* line, const ZdiPosition* p, int start,
                                    ZdiConflictSet* conflicts);
    double computeTSKYV(ZdiPolyline* line, const ZdiPosition* p, ZdiConflictSet* conflicts);
    // Gives a rectangle known by lower-left and upper-right its two other corners.
    bool rectangleSetUpperLeftLowerRight(ZdiRectangle* rectangle);
    // Appends the corner that closes an outline of 3, 5, 7 or 9 corners.
    bool generatePosition(ZdiPolyline* line, std::vector<ZdiAttribute*>& attributes,
                          ZdiConflictSet* conflicts);

    // --- Single arcs -----------------------------------------------------------------------

    bool isPointOnArc(const ZdiPosition* start, const ZdiPosition* end, double radius,
                      bool largeArc, const ZdiPosition* point, double tolerance);
    bool getCenter(const ZdiPosition* start, const ZdiPosition* end, double radius, bool largeArc,
                   ZdiPosition* centre);
    bool getRadiusAndMajor(const ZdiPosition* first, const ZdiPosition* middle,
                           const ZdiPosition* last, double& radius, bool& largeArc);
    // Moves the position onto the arc (with an interpolated height).
    bool snapPosition(ZdiPosition* position, const ZdiPosition* start, const ZdiPosition* end,
                      double radius, bool largeArc);
    // 0 snapped onto segment index of the shape, -1 nothing to snap onto, -2 outside the arc.
    int snapToShape(ZdiShape* shape, int index, double x, double y, double& outX, double& outY);

    // --- Areas -------------------------------------------------------------------------

    // P lies inside an areal spatial (holes excluded) or in the first such spatial of a
    // feature.
    bool isInside(const ZdiPosition* p, ZdiSpatialObject* spatial);
    // Crossing test of one ring; may widen the radius of an arc entry that is a hair too
    // short for its chord.
    bool isInsideRing(const ZdiPosition* p, Ring& ring);
    // A new position well inside an areal spatial, or null.
    ZdiPosition* getPositionInside(ZdiSpatialObject* spatial);
    // The direction from the low side of a surface towards its inside position.
    bool getSlopeAngle(ZdiFeature* feature, ZdiPosition*& position, double& angle);

    // --- Single segments ----------------------------------------------------------------

    // Plane length of the segment (an arc when radius is not 0).
    double getLength(const ZdiPosition* start, const ZdiPosition* end, double radius, bool largeArc);
    // With the height difference; -1 for a position without height, -9e99 for an arc that
    // cannot be formed.
    double getLength3D(const ZdiPosition* start, const ZdiPosition* end, double radius,
                       bool largeArc);
    bool interpolateHeight(const ZdiPosition* start, const ZdiPosition* end,
                           const ZdiPosition* position, double& height, ZdiConflictSet* conflicts);
    double getDistance3D(const ZdiPosition* p1, const ZdiPosition* p2);
    double getDeflectionAngle(const ZdiPosition* p1, const ZdiPosition* p2, const ZdiPosition* p3);
    bool makeOctagon(double area, double x, double y, ZdiPolyline* polyline);
    bool getOctagonSize(double area, double& halfAngle, double& radius, double& side);

    // --- Connecting a position to a feature -------------------------------------------

    bool connectToFeature(ZdiGeoObject* feature, ZdiPosition* position, const ZdiPosition* lineStart,
                          const ZdiPosition* lineEnd, double lineRadius, bool lineLargeArc,
                          bool extend);
    bool getCrossSolution(ZdiPosition* candidate, const ZdiPosition* segStart,
                          const ZdiPosition* segEnd, double segRadius, bool segLargeArc,
                          const ZdiPosition* lineStart, const ZdiPosition* lineEnd,
                          double lineRadius, bool lineLargeArc, double& distance);

    // --- Parallels and buffers of model spatials ----------------------------------------

    bool spatialObjectToHgPolyarc2D(ZdiSpatialObject* spatial, hgPolyarc2D& polyarc);
    bool hgPolyarc2DToPolyline(const hgPolyarc2D& polyarc, ZdiPolyline*& polyline);
    bool hgPolyarc2DToCurveSegment(const hgPolyarc2D& polyarc, ZdiCurveSegment*& segment);
    std::int32_t getParallel(double distance, std::int32_t selfCrossingMode, std::int32_t outerJoin,
                             std::int32_t innerJoin, std::int32_t trimMode, std::int32_t loopMode,
                             ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                             ZdiConflictSet* conflicts);
    std::int32_t getLineBuffer(double distance, std::int32_t outerJoin, ZdiSpatialObject* spatial,
                               std::vector<ZdiShape*>& shapes, ZdiConflictSet* conflicts);
    std::int32_t getPolygonBuffer(double distance, std::int32_t outerJoin,
                                  ZdiSpatialObject* spatial, std::vector<ZdiShape*>& shapes,
                                  ZdiConflictSet* conflicts);
    std::int32_t getPointBuffer(double distance, ZdiSpatialObject* spatial,
                                std::vector<ZdiShape*>& shapes);

    // --- Arcs and circles to polylines ------------------------------------------------

    // Rewrites every arc of a geo object (and, when asked, every circle surface) in place
    // as straight segments. The visited set (objects met) keeps shared curves from being
    // done twice; a geodata set makes its own.
    bool arcsToPolylines(ZdiGeoObject* geo, ZdiConflictSet* conflicts, bool circlesToo,
                         std::set<const ZdiGeoObject*>* visited);
    // Appends the densified arc from start to end as new 2D positions.
    bool appendArcPositions(ZdiPolyline* polyline, const ZdiPosition* start, const ZdiPosition* end,
                            double radius, bool largeArc);
    // A new closed polyline within the tolerance of the circle (<= 0: a default).
    std::unique_ptr<ZdiPolyline> CircleToPolyline(const ZdiCircle* circle, double tolerance);

    // --- Hatching -----------------------------------------------------------------------

    bool hatch(ZdiFeature* feature, const ZdiPosition* position, double spacing, bool parallel,
               std::vector<ZdiPolyline*>& lines, ZdiConflictSet* conflicts);

    // --- Dates --------------------------------------------------------------------------

    // YYYYMMDDhhmmss of a date or date-and-time text; -1 when it is no valid date.
    std::int64_t getDateTimeValue(std::string text);
};
