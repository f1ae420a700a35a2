#pragma once
// The exported DRGDM conflict functions: a conflict set shown in a box, written as a
// report or as the line-oriented error file and read back from it, counted by level, and
// tied to places through coordinate attributes. (getCoordinateAttribute stands in
// DRGdmGeometryFunctions.h and DRGdmConflicts.h.)
#include "DRGdm_export.h"

class ZdiConflict;
class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiPosition;
class ZdiResult;

namespace DRGDM {

// The report without ids in a box between head and tail text; the box's answer, 0 when
// nothing was shown.
DRGDM_EXPORT int showConflicts(ZdiConflictSet* conflicts, char const* caption, char const* head, char const* tail,
                               unsigned int style, long maxLines, long minLevel);
// The report with ids in a file; 0, -1 without a file name or when it cannot be written.
DRGDM_EXPORT int writeConflicts(ZdiConflictSet* conflicts, char const* path, bool append, char const* head,
                                char const* tail, long minLevel);
// The report with ids in an information box.
DRGDM_EXPORT void debug(ZdiConflictSet* conflicts, char const* caption, long maxLines, long minLevel);
// The number of conflicts at or above the level; 0 for null.
DRGDM_EXPORT int checkConflicts(ZdiConflictSet* conflicts, long minLevel);
DRGDM_EXPORT int checkConflicts(ZdiResult* result, long minLevel);
// The error file: lines written (-1 on failure); read back into the set (0, -1 on failure).
DRGDM_EXPORT int writeErrorFile(char const* options, ZdiConflictSet* conflicts, char const* path, bool append,
                                long minLevel);
DRGDM_EXPORT int readErrorFile(char const* options, char const* path, ZdiConflictSet* conflicts);
// Coordinate attributes for the conflicts whose feature id names an object of the tree;
// the number given one, -1 for null arguments.
DRGDM_EXPORT int addPositionAttribute(ZdiGeodataSet* tree, ZdiConflictSet* conflicts);
// The position of the conflict's "KOORDINAT" attribute, the caller's; null without one.
// The name is spelled so for its callers.
DRGDM_EXPORT ZdiPosition* getPostiton(ZdiConflict* conflict);

} // namespace DRGDM
