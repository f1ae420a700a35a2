#pragma once
// The exported DRGDM editing functions. Each makes one DRGdmEdit for the call, runs one
// operation and hands back what it recorded: the action sequence (owned by the caller)
// when the operation succeeded and changed something, else null. The one-object forms
// answer only whether they succeeded and record nothing.
//
// The int before the conflict set carries the edit flags (2 refuses breaking a surface,
// 4 breaking a path, 16 breaking an arc); where the worker takes none it is ignored.
// Positions handed to insertPosition and replacePosition are taken over; every other
// position argument is only read.
#include <cstdint>
#include <utility>
#include <vector>

#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiBoundary;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiSpatialObject;

namespace DRGDM {

// Positions of the curve of the feature with the persistent id.
DRGDM_EXPORT ZdiActionSequence* insertPosition(ZdiGeodataSet* set, std::int64_t id, ZdiPosition* position,
                                               long index, bool interpolate, double tolerance, int unused,
                                               ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* removePositions(ZdiGeodataSet* set, std::int64_t id, long start, long count,
                                                int unused, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* replacePosition(ZdiGeodataSet* set, std::int64_t id, int index,
                                                ZdiPosition* position, int flags, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* replacePositions(ZdiGeodataSet* set, ZdiPosition* oldPosition,
                                                 ZdiPosition* newPosition, int flags, ZdiConflictSet* conflicts,
                                                 std::vector<std::int64_t>* ids);
DRGDM_EXPORT ZdiActionSequence* replacePositionAttributes(ZdiGeodataSet* set, ZdiPosition* position,
                                                          double tolerance, int flags, ZdiConflictSet* conflicts);

// Splitting.
DRGDM_EXPORT ZdiActionSequence* splitInsertPosition(ZdiGeodataSet* set, std::int64_t id, ZdiPosition* position,
                                                    long index, bool interpolate, int unused,
                                                    ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* splitInPosition(ZdiGeodataSet* set, std::int64_t id, long index, int unused,
                                                ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* splitPolylineInPositions(ZdiGeodataSet* set, std::int64_t id, int unused,
                                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* splitInSelectedPositions(ZdiGeodataSet* set, std::int64_t id,
                                                         std::vector<long> indices, int unused,
                                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* splitSnappedFeaturesInPositions(ZdiGeodataSet* set, ZdiFeature* snapping,
                                                                int unused, ZdiConflictSet* conflicts);

// Deleting and trimming.
DRGDM_EXPORT ZdiActionSequence* deleteVector(ZdiGeodataSet* set, std::int64_t id, long index, int flags,
                                             ZdiConflictSet* conflicts);
// Keeps the positions first to end - 1 of the curve of the composite at index.
DRGDM_EXPORT ZdiActionSequence* midCurve(ZdiGeodataSet* set, long index, long first, long end, int flags,
                                         ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* deleteFeature(ZdiGeodataSet* set, long index, int flags,
                                              ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* deleteBuilding(ZdiGeodataSet* set, long index, int flags,
                                               ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* deleteFeatures(ZdiGeodataSet* set, std::vector<std::int64_t>& ids, int flags,
                                               ZdiConflictSet* conflicts);

// Merging and reversing.
DRGDM_EXPORT ZdiActionSequence* mergeCurves(ZdiGeodataSet* set, std::vector<std::int64_t>& ids,
                                            const double& tolerance, int flags, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* mergeCurves(ZdiGeodataSet* set, long first, bool reverseFirst, long second,
                                            bool reverseSecond, int flags, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* reverseCurve(ZdiGeodataSet* set, long index, int unused,
                                             ZdiConflictSet* conflicts);

// Moving. The offsets come north first (dy, added to y), then east (dx, added to x),
// then the height (dz): the order callers rely on, here and in moveFeature.
DRGDM_EXPORT ZdiActionSequence* moveFeatures(ZdiGeodataSet* set, std::vector<std::int64_t> ids, double dy,
                                             double dx, double dz, bool moveHeights, int flags,
                                             ZdiConflictSet* conflicts);
// The object is a geodata set (the composite index counts) or a feature (no sequence).
DRGDM_EXPORT ZdiActionSequence* movePosition(ZdiGeoObject* object, long compositeIndex, int positionIndex,
                                             ZdiPosition* to, bool adapt, int flags, ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* moveCommonPosition(ZdiGeodataSet* set,
                                                   std::vector<std::pair<std::int64_t, int>>& positions,
                                                   ZdiPosition* to, bool adapt, int flags,
                                                   ZdiConflictSet* conflicts);
DRGDM_EXPORT ZdiActionSequence* setRadius(ZdiGeoObject* object, long compositeIndex, int positionIndex,
                                          double radius, int large, int passOn, bool record,
                                          ZdiConflictSet* conflicts);

// One object, nothing recorded.
DRGDM_EXPORT bool insertPosition(ZdiGeoObject* object, ZdiPosition* position, long index, bool interpolate,
                                 double tolerance, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool removePosition(ZdiSpatialObject* spatial, long index, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool closePolyline(ZdiPolyline* polyline, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool closePolyline(ZdiBoundary* boundary, ZdiConflictSet* conflicts);
// Keeps the positions first to last of the feature's curve.
DRGDM_EXPORT bool midCurve(ZdiFeature* feature, long first, long last, ZdiConflictSet* conflicts);
// North offset first (dy), then east (dx) and height (dz), as moveFeatures.
DRGDM_EXPORT bool moveFeature(ZdiFeature* feature, double dy, double dx, double dz, bool moveHeights,
                              ZdiConflictSet* conflicts);
DRGDM_EXPORT bool reverseCurve(ZdiSpatialObject* spatial, ZdiConflictSet* conflicts);

} // namespace DRGDM
