#pragma once
// DRGdmClip: cuts the features of a geodata set against an area (a feature with a
// surface). Made on the stack for one call: `clip` prepares the set (options, feature
// check, arcs, the geo index), then either `clipFeature` clips in place (curves cut at
// the area's boundary, outside pieces and features removed, new boundary curves laid
// along the area, surfaces rebuilt) or `clipMakeAction` describes the clip as edit
// actions (what remains outside the area, created, erased and replaced).
//
// The in-place clip is in DRGdmClip.cpp, the clip into actions in DRGdmClipActions.cpp.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ClipperMultiPaths.h"
#include "DRGdmSurface.h"
#include "ZdiActionSequence.h"

class ZdiArc;
class ZdiConflictSet;
class ZdiCreate;
class ZdiErase;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiReplace;
class ZdiShape;
class ZdiSpatialPropertyObject;

namespace DRGDM {
class DRGdmGeoIndexInterface;
class DRGdmUtilityCallbackInterface;
} // namespace DRGDM

// The sequence that the clip into edit actions hands out. Its create action lists new
// features that belong to no set, so the sequence owns them and deletes them with
// itself; a caller that keeps one beyond the sequence takes a copy. (A clone of the
// sequence is a plain one that refers to the same features.)
class DRGdmClipSequence : public ZdiActionSequence {
public:
    using ZdiActionSequence::ZdiActionSequence;
    DRGdmClipSequence(const DRGdmClipSequence&) = delete;
    DRGdmClipSequence& operator=(const DRGdmClipSequence&) = delete;
    ~DRGdmClipSequence() override;

    // Lists the feature in the create action and keeps it.
    void create(ZdiCreate& action, std::unique_ptr<ZdiFeature> feature);

private:
    std::vector<std::unique_ptr<ZdiFeature>> created_;
};

class DRGdmClip : public DRGdmSurface {
public:
    // What a boundary list entry marks.
    enum EntryKind : std::int32_t {
        areaVertex = 0,
        crossing = 1,
        // A vertex whose following boundary segment runs along a curve of the set, or has
        // one end within MaxGap of the first or the second end of such a curve segment.
        alongCurve = 2,
        nearFirstEnd = 3,
        nearSecondEnd = 4,
        // Where a run of the area boundary along boundary curves of the set begins and
        // ends: no new curve is laid over such a run.
        alongBegins = 5,
        alongEnds = 6,
    };
    struct BoundaryEntry {
        std::unique_ptr<ZdiPosition> position;
        std::int32_t kind = areaVertex;
    };
    using BoundaryList = std::vector<BoundaryEntry>;
    // A crossing found on one area segment; no position for a curve segment lying along
    // it, which covers the part from `from` to `to` of the area segment (0 its start, 1
    // its end).
    struct Crossing {
        std::unique_ptr<ZdiPosition> position;
        std::int32_t kind = crossing;
        double from = 0.0;
        double to = 0.0;
    };
    using Crossings = std::vector<Crossing>;

    // A ring of integer points with its holes (the contours below it in Clipper's tree).
    struct Piece {
        ClipperMultiPathsLib::Path outer;
        std::vector<ClipperMultiPathsLib::Path> holes;
    };

    DRGdmClip();
    ~DRGdmClip() override;
    DRGdmClip(const DRGdmClip&) = delete;
    DRGdmClip& operator=(const DRGdmClip&) = delete;

    // --- Preparation -------------------------------------------------------------------

    // Reads the options (or "MaxGap=0.004" without a text), keeps the features that pass
    // the feature check (also the failing ones with "KeepSurfacesWithError"), restores
    // arcs, learns the boundary types, indexes the set and, with "DeleteObjectCode",
    // takes the first "OBJEKTKODE" off every composite. Nothing without a set or
    // conflict set.
    void clip(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts);

    // --- The clip in place ----------------------------------------------------------------

    // Clips the prepared set by the area's first spatial; nothing for a missing area.
    void clipFeature(ZdiFeature* area, ZdiConflictSet* conflicts);

    // Appends the area segment's start vertex and the crossings of the set's curves with
    // the segment, ordered from p0 towards p1.
    void walkBoundarySegment(ZdiPosition* p0, ZdiPosition* p1, BoundaryList& list, ZdiConflictSet* conflicts);
    // Splits the curves that cross the segment; the kind of the segment's start vertex.
    std::int32_t findCrossings(ZdiPosition* p0, ZdiPosition* p1, Crossings& crossings, ZdiConflictSet* conflicts);
    int splitPolylineAtSegment(ZdiFeature* feature, int spatialIndex, ZdiPosition* p0, ZdiPosition* p1,
                               Crossings& crossings, ZdiConflictSet* conflicts);
    int splitArcAtSegment(ZdiFeature* feature, int spatialIndex, ZdiPosition* p0, ZdiPosition* p1,
                          Crossings& crossings, ZdiConflictSet* conflicts);
    // Appends the entry unless it lies within MaxGap of a crossing before it; a vertex
    // within MaxGap gives way to it, and so does a crossing to the end of a run along
    // curves. True when the entry was appended.
    bool appendBoundaryEntry(BoundaryList& list, BoundaryEntry entry);
    // Outside pieces of split curves go; the second and further inside pieces become
    // features of their own.
    void keepInsidePieces(ZdiFeature* area);
    // New curves (copies of the area feature) along the area between the crossings, none
    // over runs along boundary curves; their ids are appended. True when none was made.
    bool makeBoundaryCurves(ZdiFeature* area, std::vector<std::int64_t>& ids);
    // Removes point and curve features that lie outside the area (surfaces by their
    // reference point only when no boundary curve was made).
    void removeOutside(ZdiFeature* area, bool none);
    // Hands the new boundary curves to the surface rebuilding (the index goes first).
    void rebuildSurfaces(const std::vector<std::int64_t>& ids, bool clockwise, ZdiConflictSet* conflicts);
    // Surfaces that the rebuilding left wholly outside the area go.
    void removeSurfacesOutside(ZdiFeature* area);

    BoundaryList boundary;

    // --- The clip into edit actions ----------------------------------------------------------

    // A new sequence (the caller's) with the create, erase and replace actions of what
    // remains outside the area; the set's features are changed in place, the created
    // ones belong to the sequence.
    ZdiActionSequence* clipMakeAction(ZdiGeoObject* area, ZdiConflictSet* conflicts,
                                      DRGDM::DRGdmUtilityCallbackInterface* callback);
    void clipToActions(ZdiFeature* area, ZdiConflictSet* conflicts, DRGDM::DRGdmUtilityCallbackInterface* callback);
    void clipLines(ZdiFeature* area, ZdiConflictSet* conflicts, DRGDM::DRGdmUtilityCallbackInterface* callback);
    // Lays out the rings of a feature's surface as closed paths; true when one was laid.
    bool addAreaRings(ZdiFeature* feature, ClipperMultiPathsLib::MultiPaths& container);
    void appendSpatial(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial, ClipperMultiPathsLib::MultiPath* path,
                       bool reversed);
    void appendShape(void* source, ZdiShape* shape, ClipperMultiPathsLib::MultiPath* path, bool reversed);
    static void toIntPoint(const ZdiPosition* position, ClipperMultiPathsLib::Path& path);
    static ZdiPosition* toPosition(const ClipperMultiPathsLib::IntPoint& point);
    // Moves the point (integer X and Y) strictly inside the piece, clear of its holes.
    static bool placeSurfacePoint(const Piece& piece, ClipperMultiPathsLib::IntPoint& point);
    void addToErase(ZdiFeature* feature);
    void addToReplace(ZdiFeature* feature);
    void addToCreate(std::unique_ptr<ZdiFeature> feature);

    // The chord tolerance of laid-out arcs, in integer units.
    double precision() const;

    ZdiGeodataSet* geodata = nullptr;
    DRGDM::DRGdmGeoIndexInterface* index = nullptr;
    // The sequence and its actions under construction.
    std::unique_ptr<DRGdmClipSequence> actions;
    std::unique_ptr<ZdiCreate> createAction;
    std::unique_ptr<ZdiErase> eraseAction;
    std::set<ZdiFeature*> erased;
    std::unique_ptr<ZdiReplace> replaceAction;
    std::set<ZdiFeature*> replaced;
    std::vector<void*> pathSources;
    // Surfaces that could not be clipped: they stay as they are, lines phase included.
    std::set<ZdiFeature*> unclipped;

private:
    void deleteIndex();
    // Splits the curve of the feature's spatial at the point after position `at`; the
    // second piece becomes the feature's last spatial, whose index is returned.
    int splitPolylineAt(ZdiFeature* feature, int spatialIndex, ZdiPolyline* polyline, int at, ZdiPosition* point);
};
