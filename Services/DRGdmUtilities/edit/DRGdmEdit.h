#pragma once
// DRGdmEdit: the editing operations on the features of a geodata set (splitting,
// merging, reversing and trimming curves, inserting, removing, moving and replacing
// positions, arc radii, deleting, cloning and moving features, height clean-up).
//
// Every operation changes the model in place and records what it did in three
// actions: a create action for the features it made, a replace action for the
// features it changed and an erase action for the features to be deleted (they stay in
// the set; the action only names them for the server). getActionSequence hands the
// non-empty actions over as one sequence that the caller owns. The actions never own
// the features; features made by an operation are added to the geodata set.
//
// An object lives for one call: the caller makes it, runs one operation and takes the
// sequence. Refusal flags (the int before the conflict set): 2 refuses breaking a
// surface ring, 4 breaking a path, 16 breaking an arc of a polyline; without them such
// surfaces become point features, such paths are erased and such arcs made straight.
//
// Ownership of positions handed in: insertPosition and insertPositionInArc always take
// the position over (it is stored, or deleted when it is not); replacePosition takes it
// over as well; every other operation only reads the positions it is given.
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "DRGdmAttribute.h"

class ZdiActionSequence;
class ZdiBoundary;
class ZdiConflictSet;
class ZdiCreate;
class ZdiCurveSegment;
class ZdiErase;
class ZdiFeature;
class ZdiFeatureSet;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPersistentObject;
class ZdiPolyline;
class ZdiPosition;
class ZdiReplace;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

class DRGdmEdit {
public:
    using Indices = std::set<int>;

    // Refusal flags.
    static constexpr int protectSurface = 2;
    static constexpr int protectPath = 4;
    static constexpr int protectArc = 16;

    // Two positions closer than this in x and y are the same.
    static constexpr double samePositionTolerance = 0.0011;

    DRGdmEdit();
    DRGdmEdit(const DRGdmEdit&) = delete;
    DRGdmEdit& operator=(const DRGdmEdit&) = delete;
    virtual ~DRGdmEdit();

    // ---- Frame ------------------------------------------------------------------------

    // Lists a feature once in the create action.
    void addToCreate(ZdiPersistentObject* feature);
    // Lists a feature once in the replace action, never when it is to be created.
    void addToReplace(ZdiPersistentObject* feature);
    // The recorded actions as one sequence (create, replace, erase), owned by the
    // caller; null when nothing was recorded. A second call answers null.
    ZdiActionSequence* getActionSequence();
    ZdiFeature* getFeatureById(ZdiGeodataSet* set, std::int64_t id, int& index,
                               ZdiConflictSet* conflicts);
    bool checkComposite(ZdiGeodataSet* set, int index, ZdiConflictSet* conflicts);
    // Indices of the composites whose path or boundary uses the curve.
    void findReferringComposites(ZdiGeodataSet* set, ZdiCurveSegment* curve, Indices& indices);
    // Paths are erased, surfaces become point features (and are listed for replacement).
    bool degradeReferringFeatures(ZdiGeodataSet* set, const Indices& indices);
    bool replaceReferringFeatures(ZdiGeodataSet* set, const Indices& indices);

    // ---- Splitting --------------------------------------------------------------------

    bool splitInPosition(ZdiGeodataSet* set, std::int64_t id, long index, ZdiConflictSet* conflicts);
    bool splitInsertPosition(ZdiGeodataSet* set, std::int64_t id, const ZdiPosition* position,
                             long index, bool interpolate, ZdiConflictSet* conflicts);
    bool splitInSelectedPositions(ZdiGeodataSet* set, std::int64_t id, std::vector<long> indices,
                                  ZdiConflictSet* conflicts);
    bool splitPolylineInPositions(ZdiGeodataSet* set, std::int64_t id, ZdiConflictSet* conflicts);
    bool splitSnappedFeaturesInPositions(ZdiGeodataSet* set, ZdiFeature* snapping,
                                         ZdiConflictSet* conflicts);
    // A new position with attributes and the same coordinates for a plain 2D or 3D
    // position (owned by the caller); null for any other kind.
    static ZdiPosition* toPositionWithAttributes(const ZdiPosition* position);

    // ---- Deleting ---------------------------------------------------------------------

    bool deleteFeature(ZdiGeodataSet* set, long index, bool building, int flags,
                       ZdiConflictSet* conflicts);
    bool deleteFeatures(ZdiGeodataSet* set, const std::vector<std::int64_t>& ids, int flags,
                        ZdiConflictSet* conflicts);
    bool deleteVector(ZdiGeodataSet* set, std::int64_t id, long vector, int flags,
                      ZdiConflictSet* conflicts);
    // Keeps positions first to end - 1.
    bool midCurve(ZdiGeodataSet* set, long index, long first, long end, int flags,
                  ZdiConflictSet* conflicts);
    // Keeps positions first to last; records nothing.
    bool midCurve(ZdiFeature* feature, long first, long last, ZdiConflictSet* conflicts);

    // ---- Merging ----------------------------------------------------------------------

    bool mergeTwoCurves(ZdiGeodataSet* set, long first, bool reverseFirst, long second,
                        bool reverseSecond, int flags, ZdiConflictSet* conflicts);
    bool mergeTouchingCurves(ZdiGeodataSet* set, long first, long second, double tolerance,
                             int flags, ZdiConflictSet* conflicts);
    bool mergeCurves(ZdiGeodataSet* set, const std::vector<std::int64_t>& ids, double& tolerance,
                     int flags, ZdiConflictSet* conflicts);

    // ---- Cloning ----------------------------------------------------------------------

    // A free-standing copy owned by the caller, without identity attributes and with
    // spatials of its own; null for null.
    ZdiFeature* clone(ZdiFeature* source, bool copySurfaceCurves);
    ZdiSpatialPropertyObject* copySurfaceWithCurves(ZdiSpatialPropertyObject* spatial);

    // ---- Positions --------------------------------------------------------------------

    bool removePositions(ZdiGeodataSet* set, std::int64_t id, long first, long count,
                         ZdiConflictSet* conflicts);
    // count -1 removes everything from first on.
    bool removePosition(ZdiPersistentObject* spatial, long first, long count,
                        ZdiConflictSet* conflicts);

    bool insertPosition(ZdiGeodataSet* set, std::int64_t id, ZdiPosition* position, long index,
                        bool interpolate, double tolerance, ZdiConflictSet* conflicts);
    bool insertPositionInArc(ZdiPersistentObject* object, ZdiPosition* position, long index,
                             bool interpolate, double tolerance, ZdiConflictSet* conflicts);
    bool hasEqualNeighbour(const ZdiPosition* position, const ZdiPolyline* polyline, long index,
                           double tolerance);
    bool positionsEqual(const ZdiPosition* a, const ZdiPosition* b, double tolerance);
    // Gives the position a height; a 2D position is replaced (and deleted).
    bool setPositionHeight(ZdiPosition*& position, double height);
    bool appendPosition(ZdiSpatialPropertyObject* spatial, ZdiPosition* position,
                        ZdiConflictSet* conflicts);
    bool closePolyline(ZdiPolyline* polyline);
    bool closeBoundary(ZdiBoundary* boundary);

    bool reverseCurve(ZdiGeodataSet* set, long index, bool record, ZdiConflictSet* conflicts);
    bool reverseShape(ZdiSpatialObject* object, ZdiConflictSet* conflicts);

    // Heights below the limit become no height (remove) or are reported (validate).
    bool removeUndefinedZ(bool remove, ZdiGeoObject* object, ZdiConflictSet* conflicts,
                          double limit);
    // A replacement for a position (owned by the caller), or null.
    ZdiPosition* removeUndefinedZOfShape(bool remove, ZdiShape* shape, ZdiConflictSet* conflicts,
                                         double limit);

    bool removePositionsEqualInXY(ZdiSpatialPropertyObject* spatial, double tolerance,
                                  ZdiConflictSet* conflicts);
    static bool hasDefinedHeight(const ZdiPosition* position);

    bool movePosition(bool common, ZdiGeoObject* object, long compositeIndex, int positionIndex,
                      const ZdiPosition* newPosition, bool adapt, int flags,
                      ZdiConflictSet* conflicts);
    // Moves the listed position of each listed feature (the first pair per feature).
    bool moveCommonPosition(ZdiGeodataSet* set,
                            const std::vector<std::pair<std::int64_t, int>>& positions,
                            const ZdiPosition* newPosition, bool adapt, int flags,
                            ZdiConflictSet* conflicts);
    // Gives the position the dimension of the new one; a replacement is not deleted here.
    bool matchPositionDimension(ZdiPosition*& position, const ZdiPosition* newPosition);

    bool setRadius(ZdiGeoObject* object, long compositeIndex, int positionIndex, double radius,
                   int large, int passOn, bool record, ZdiConflictSet* conflicts);

    bool replacePosition(bool common, ZdiGeodataSet* set, std::int64_t id, int index,
                         ZdiPosition* newPosition, int flags, ZdiConflictSet* conflicts);
    bool replacePositions(ZdiGeodataSet* set, const ZdiPosition* oldPosition,
                          const ZdiPosition* newPosition, int flags, ZdiConflictSet* conflicts,
                          const std::vector<std::int64_t>* ids);
    bool replacePositionAttributes(ZdiGeodataSet* set, const ZdiPosition* position,
                                   double tolerance, int flags, ZdiConflictSet* conflicts);
    void clearPositionAttributes(ZdiPosition* position);

    // ---- Moving features --------------------------------------------------------------
    // The offsets: north (dy, added to y) first, then east (dx, added to x), then height.

    bool moveFeature(ZdiFeature* feature, double dy, double dx, double dz, bool moveHeights,
                     ZdiConflictSet* conflicts, ZdiGeodataSet* set, int flags);
    void offsetPosition(ZdiPosition* position, double dy, double dx, double dz, bool moveHeights);
    bool moveComposite(ZdiGeodataSet* set, long index, double dy, double dx, double dz,
                       bool moveHeights, int flags, ZdiConflictSet* conflicts);
    bool moveFeatures(ZdiGeodataSet* set, const std::vector<std::int64_t>& ids, double dy,
                      double dx, double dz, bool moveHeights, int flags,
                      ZdiConflictSet* conflicts);

protected:
    // Makes the sequence over the set when there is none yet.
    void makeSequence(ZdiGeodataSet* set);
    int numCreated() const;
    int numReplaced() const;

    std::unique_ptr<ZdiActionSequence> sequence;
    std::unique_ptr<ZdiCreate> createAction;
    std::unique_ptr<ZdiReplace> replaceAction;
    std::unique_ptr<ZdiErase> eraseAction;
    DRGdmAttribute attribute;

private:
    ZdiFeatureSet* eraseSet() const;
    void addToErase(ZdiPersistentObject* feature);
    // The degrading of one composite (see degradeReferringFeatures).
    void degradeComposite(ZdiGeodataSet* set, int index);
    // Refuses (false) when a surface or path uses the feature's curve and the flags
    // protect them; degrades them otherwise.
    bool checkOrDegrade(ZdiGeodataSet* set, ZdiFeature* feature, int flags, int message,
                        int level, ZdiConflictSet* conflicts);
    bool splitAt(ZdiGeodataSet* set, ZdiFeature* feature, long index, ZdiConflictSet* conflicts);
};
