/*
 * Runs one editing operation per call on a DRGdmEdit worker made for it. The entries fall into two
 * groups. Those that return a ZdiActionSequence go through recorded, which asks the worker for its
 * sequence only after the operation reported success, and otherwise returns null. Those that
 * return bool call the worker directly and pass on its yes or no, without a sequence. Several
 * exports share one worker method and differ only in a fixed argument, so a change in that method
 * reaches all of them.
 */
#include "DRGdmEditExports.h"

#include "DRGdmEdit.h"
#include "DRGdmKinds.h"
#include "ZdiActionSequence.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"

namespace {

// Runs one operation on a fresh worker; its sequence when the operation succeeded.
template <class Op>
ZdiActionSequence* recorded(Op op)
{
    // A new worker for each call keeps one operation's record apart from the next. The lambda runs
    // at once, inside this call, which is why the callers below may capture their parameters by
    // reference.
    DRGdmEdit edit;
    // Null is therefore the sign of a failed operation; callers have to test for it before they
    // use the sequence.
    if (!op(edit))
        return nullptr;
    return edit.getActionSequence();
}

} // namespace

namespace DRGDM {

// The unnamed int has no effect: it is not handed to the worker. The same holds for the unnamed
// int of the other entries here.
ZdiActionSequence* insertPosition(ZdiGeodataSet* set, std::int64_t id, ZdiPosition* position, long index,
                                  bool interpolate, double tolerance, int, ZdiConflictSet* conflicts)
{
    // The worker takes the position over, also when it refuses the insertion.
    return recorded([&](DRGdmEdit& e) {
        return e.insertPosition(set, id, position, index, interpolate, tolerance, conflicts);
    });
}

ZdiActionSequence* removePositions(ZdiGeodataSet* set, std::int64_t id, long start, long count, int,
                                   ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.removePositions(set, id, start, count, conflicts); });
}

ZdiActionSequence* replacePosition(ZdiGeodataSet* set, std::int64_t id, int index, ZdiPosition* position,
                                   int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        // The leading false is fixed, so users of this export cannot choose the worker's other
        // setting. movePosition below does the same.
        return e.replacePosition(false, set, id, index, position, flags, conflicts);
    });
}

ZdiActionSequence* replacePositions(ZdiGeodataSet* set, ZdiPosition* oldPosition, ZdiPosition* newPosition,
                                    int flags, ZdiConflictSet* conflicts, std::vector<std::int64_t>* ids)
{
    return recorded([&](DRGdmEdit& e) {
        // ids goes on as a pointer, null included; nothing is read from it or written to it at
        // this level.
        return e.replacePositions(set, oldPosition, newPosition, flags, conflicts, ids);
    });
}

ZdiActionSequence* replacePositionAttributes(ZdiGeodataSet* set, ZdiPosition* position, double tolerance,
                                             int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        return e.replacePositionAttributes(set, position, tolerance, flags, conflicts);
    });
}

ZdiActionSequence* splitInsertPosition(ZdiGeodataSet* set, std::int64_t id, ZdiPosition* position, long index,
                                       bool interpolate, int, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        return e.splitInsertPosition(set, id, position, index, interpolate, conflicts);
    });
}

ZdiActionSequence* splitInPosition(ZdiGeodataSet* set, std::int64_t id, long index, int,
                                   ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.splitInPosition(set, id, index, conflicts); });
}

ZdiActionSequence* splitPolylineInPositions(ZdiGeodataSet* set, std::int64_t id, int, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.splitPolylineInPositions(set, id, conflicts); });
}

ZdiActionSequence* splitInSelectedPositions(ZdiGeodataSet* set, std::int64_t id, std::vector<long> indices, int,
                                            ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        // The vector is this function's own copy, so moving it leaves the caller's untouched. The
        // lambda must run only once, because indices has been given away afterwards.
        return e.splitInSelectedPositions(set, id, std::move(indices), conflicts);
    });
}

ZdiActionSequence* splitSnappedFeaturesInPositions(ZdiGeodataSet* set, ZdiFeature* snapping, int,
                                                   ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.splitSnappedFeaturesInPositions(set, snapping, conflicts); });
}

ZdiActionSequence* deleteVector(ZdiGeodataSet* set, std::int64_t id, long index, int flags,
                                ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.deleteVector(set, id, index, flags, conflicts); });
}

// Takes a long index where other entries take a 64-bit id. Both are plain integers, so the
// compiler accepts one in place of the other and the caller has to keep them apart.
ZdiActionSequence* midCurve(ZdiGeodataSet* set, long index, long first, long end, int flags,
                            ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.midCurve(set, index, first, end, flags, conflicts); });
}

ZdiActionSequence* deleteFeature(ZdiGeodataSet* set, long index, int flags, ZdiConflictSet* conflicts)
{
    // The third argument is what separates this entry from deleteBuilding: false here, true there.
    // Both otherwise run the same worker method with the same arguments.
    return recorded([&](DRGdmEdit& e) { return e.deleteFeature(set, index, false, flags, conflicts); });
}

ZdiActionSequence* deleteBuilding(ZdiGeodataSet* set, long index, int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) { return e.deleteFeature(set, index, true, flags, conflicts); });
}

ZdiActionSequence* deleteFeatures(ZdiGeodataSet* set, std::vector<std::int64_t>& ids, int flags,
                                  ZdiConflictSet* conflicts)
{
    // Here ids is the caller's own vector, taken by reference. moveFeatures takes its list by
    // value instead, so nothing done there can show in the caller's list.
    return recorded([&](DRGdmEdit& e) { return e.deleteFeatures(set, ids, flags, conflicts); });
}

ZdiActionSequence* mergeCurves(ZdiGeodataSet* set, std::vector<std::int64_t>& ids, const double& tolerance,
                               int flags, ZdiConflictSet* conflicts)
{
    // The worker may widen its own copy of the tolerance; the caller's stays as it is.
    double tol = tolerance;
    return recorded([&](DRGdmEdit& e) { return e.mergeCurves(set, ids, tol, flags, conflicts); });
}

ZdiActionSequence* mergeCurves(ZdiGeodataSet* set, long first, bool reverseFirst, long second,
                               bool reverseSecond, int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        // This form names two curves, each with its own reverse flag, and uses a different worker
        // method from the list form above. A change to one merge does not by itself reach the
        // other.
        return e.mergeTwoCurves(set, first, reverseFirst, second, reverseSecond, flags, conflicts);
    });
}

ZdiActionSequence* reverseCurve(ZdiGeodataSet* set, long index, int, ZdiConflictSet* conflicts)
{
    // The true is fixed for this export.
    return recorded([&](DRGdmEdit& e) { return e.reverseCurve(set, index, true, conflicts); });
}

// The offsets come with y first. A move of 5 in x and 2 in y is passed as dy 2, dx 5; all three
// are doubles, so a swapped call still compiles.
ZdiActionSequence* moveFeatures(ZdiGeodataSet* set, std::vector<std::int64_t> ids, double dy, double dx,
                                double dz, bool moveHeights, int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        return e.moveFeatures(set, ids, dy, dx, dz, moveHeights, flags, conflicts);
    });
}

ZdiActionSequence* movePosition(ZdiGeoObject* object, long compositeIndex, int positionIndex, ZdiPosition* to,
                                bool adapt, int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        return e.movePosition(false, object, compositeIndex, positionIndex, to, adapt, flags, conflicts);
    });
}

ZdiActionSequence* moveCommonPosition(ZdiGeodataSet* set, std::vector<std::pair<std::int64_t, int>>& positions,
                                      ZdiPosition* to, bool adapt, int flags, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        return e.moveCommonPosition(set, positions, to, adapt, flags, conflicts);
    });
}

ZdiActionSequence* setRadius(ZdiGeoObject* object, long compositeIndex, int positionIndex, double radius,
                             int large, int passOn, bool record, ZdiConflictSet* conflicts)
{
    return recorded([&](DRGdmEdit& e) {
        // large and passOn travel as int and are not reduced to bool, so values other than 0 and 1
        // reach the worker unchanged.
        return e.setRadius(object, compositeIndex, positionIndex, radius, large, passOn, record, conflicts);
    });
}

// Shares its name with the recorded form but takes the object itself instead of a set and an id.
// The worker ends with the call, and the caller learns only whether the insertion succeeded.
bool insertPosition(ZdiGeoObject* object, ZdiPosition* position, long index, bool interpolate, double tolerance,
                    ZdiConflictSet* conflicts)
{
    DRGdmEdit edit;
    return edit.insertPositionInArc(object, position, index, interpolate, tolerance, conflicts);
}

bool removePosition(ZdiSpatialObject* spatial, long index, ZdiConflictSet* conflicts)
{
    // Finds the one object that index can refer to: the curve segment itself, or the single
    // spatial of a feature. A feature with two spatials is refused, because an index alone would
    // not tell which of them is meant.
    ZdiPersistentObject* target = nullptr;
    if (drgdm::as<ZdiCurveSegment>(spatial) != nullptr)
        target = spatial;
    else if (auto* feature = drgdm::as<ZdiFeature>(spatial); feature != nullptr && feature->numSpatials() == 1)
        target = feature->getSpatial(0);
    if (target == nullptr)
        return false;
    DRGdmEdit edit;
    // The 1 is the number of positions to take away, starting at index.
    return edit.removePosition(target, index, 1, conflicts);
}

// The conflict set is not used in either closePolyline overload, so the return value is all the
// caller gets to know.
bool closePolyline(ZdiPolyline* polyline, ZdiConflictSet*)
{
    DRGdmEdit edit;
    return edit.closePolyline(polyline);
}

bool closePolyline(ZdiBoundary* boundary, ZdiConflictSet*)
{
    DRGdmEdit edit;
    // A boundary has its own worker method; the overload is chosen by the pointer's type at
    // compile time.
    return edit.closeBoundary(boundary);
}

bool midCurve(ZdiFeature* feature, long first, long last, ZdiConflictSet* conflicts)
{
    DRGdmEdit edit;
    return edit.midCurve(feature, first, last, conflicts);
}

bool moveFeature(ZdiFeature* feature, double dy, double dx, double dz, bool moveHeights,
                 ZdiConflictSet* conflicts)
{
    DRGdmEdit edit;
    // The last two arguments are fixed at null and 0, so the caller has no say in them.
    return edit.moveFeature(feature, dy, dx, dz, moveHeights, conflicts, nullptr, 0);
}

bool reverseCurve(ZdiSpatialObject* spatial, ZdiConflictSet* conflicts)
{
    DRGdmEdit edit;
    // The worker gets just the spatial and no set, unlike in the recorded reverseCurve, so it is
    // not told which set the curve belongs to.
    return edit.reverseShape(spatial, conflicts);
}

} // namespace DRGDM
