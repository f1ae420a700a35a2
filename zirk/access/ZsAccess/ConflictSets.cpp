#include "ConflictSets.h"

#include "ZdiConflict.h"

namespace zsaccess {

bool conflictSetHasErrors(const ZdiConflictSet* set)
{
    if (set == nullptr)
        return false;
    for (const ZdiConflict* conflict : set->conflicts()) {
        if (conflict == nullptr)
            continue;
        const int level = conflict->getLevel();
        if (level >= 20 || level == 2)
            return true;
    }
    return false;
}

bool conflictSetIsClean(const ZdiConflictSet* set)
{
    if (set == nullptr)
        return true;
    for (const ZdiConflict* conflict : set->conflicts())
        if (conflict != nullptr && conflict->getLevel() > 0)
            return false;
    return true;
}

void copyConflicts(ZdiConflictSet* target, const ZdiConflictSet* source)
{
    if (target == nullptr || source == nullptr)
        return;
    for (const ZdiConflict* conflict : source->conflicts())
        if (conflict != nullptr)
            target->addConflict(conflict->clone());
}

void addConflict(ZdiConflictSet** conflicts, const std::string& text, int level)
{
    if (conflicts == nullptr)
        return;
    if (*conflicts == nullptr)
        *conflicts = new ZdiConflictSet();
    (*conflicts)->addConflict(new ZdiConflict(text, level));
}

}  // namespace zsaccess
