/*
 * Hands each call to a DRGdmConflicts worker made for that call, so the workers carry no state
 * from one call to the next. Levels and line counts are narrowed from long to int on the way.
 * Reading an error file is the one entry that tests its conflict set here; the others pass theirs
 * on as it comes.
 */
#include "DRGdmConflictExports.h"

#include <climits>

#include "DRGdmConflicts.h"
#include "ZdiGeodataSet.h"

namespace DRGDM {

namespace {

// Counts and levels arrive as long; the worker takes int.
int conflictExportsClamp(long value)
{
    // Clamping keeps the order of values where a plain cast could wrap. With a 64-bit long,
    // 3000000000 becomes 2147483647, not -1294967296, so a very high level stays high. Where long
    // is as wide as int, neither bound is ever passed.
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

} // namespace

int showConflicts(ZdiConflictSet* conflicts, char const* caption, char const* head, char const* tail,
                  unsigned int style, long maxLines, long minLevel)
{
    DRGdmConflicts worker;
    return worker.showConflicts(conflicts, caption, head, tail, style, conflictExportsClamp(maxLines),
                                conflictExportsClamp(minLevel));
}

int writeConflicts(ZdiConflictSet* conflicts, char const* path, bool append, char const* head, char const* tail,
                   long minLevel)
{
    DRGdmConflicts worker;
    return worker.writeConflicts(conflicts, path, append, head, tail, conflictExportsClamp(minLevel));
}

void debug(ZdiConflictSet* conflicts, char const* caption, long maxLines, long minLevel)
{
    DRGdmConflicts worker;
    worker.debug(conflicts, caption, conflictExportsClamp(maxLines), conflictExportsClamp(minLevel));
}

int checkConflicts(ZdiConflictSet* conflicts, long minLevel)
{
    DRGdmConflicts worker;
    return worker.checkConflicts(conflicts, conflictExportsClamp(minLevel));
}

// A bare nullptr fits this overload and the one for conflict sets equally well, so a caller has to
// give it a type.
int checkConflicts(ZdiResult* result, long minLevel)
{
    DRGdmConflicts worker;
    return worker.checkConflicts(result, conflictExportsClamp(minLevel));
}

int writeErrorFile(char const* options, ZdiConflictSet* conflicts, char const* path, bool append, long minLevel)
{
    DRGdmConflicts worker;
    return worker.writeErrorFile(options, conflicts, path, append, conflictExportsClamp(minLevel));
}

int readErrorFile(char const* options, char const* path, ZdiConflictSet* conflicts)
{
    // Read lines need a set to go to.
    if (conflicts == nullptr)
        return -1;
    DRGdmConflicts worker;
    return worker.readErrorFile(options, path, conflicts);
}

int addPositionAttribute(ZdiGeodataSet* tree, ZdiConflictSet* conflicts)
{
    DRGdmConflicts worker;
    return worker.addPositionAttribute(tree, conflicts);
}

ZdiPosition* getPostiton(ZdiConflict* conflict)
{
    DRGdmConflicts worker;
    return worker.getPosition(conflict);
}

} // namespace DRGDM
