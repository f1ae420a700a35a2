#pragma once
// Judging and copying the conflict sets that the model servers answer with.
// One rule says that an answer failed: a conflict of level 20 or more, or of
// level exactly 2.
#include <string>

class ZdiConflictSet;

namespace zsaccess {

// False for a null set; true at the first conflict that marks an error.
bool conflictSetHasErrors(const ZdiConflictSet* set);
// True for a null or empty set, false when any conflict has a level above 0.
bool conflictSetIsClean(const ZdiConflictSet* set);
// Appends a copy of every conflict of source to target, in order; a null
// source does nothing.
void copyConflicts(ZdiConflictSet* target, const ZdiConflictSet* source);
// Adds a new conflict to the set the out-parameter holds, making the set when
// it holds none; a null out-parameter takes nothing.
void addConflict(ZdiConflictSet** conflicts, const std::string& text, int level);

}  // namespace zsaccess
