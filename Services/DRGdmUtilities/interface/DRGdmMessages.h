#pragma once
// The library's message table (ids 1 to 171) and the making of conflicts from it.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "DRGdmFormat.h"
#include "DRGdm_export.h"

class ZdiAttribute;
class ZdiConflictSet;

namespace drgdm {

// The text of a message id, or null for an id outside the table.
const char* messageText(int id);

// The text of a message id formatted with the arguments when it holds a '%', cut to the
// 1023 characters of the message buffer; empty for an unknown id.
std::string formatMessage(int id, std::initializer_list<FormatArg> args = {});

// Adds a conflict with the text as it stands and no attribute; false without a set.
bool addPlainConflict(ZdiConflictSet* conflicts, std::string text, int level, int code = 0,
                      std::int64_t featureId = 0);

} // namespace drgdm

namespace DRGDM {

// Adds a conflict whose text is message id formatted with the arguments; level, error
// code, feature id and attribute are stored as given (the conflict owns the attribute).
// False, with nothing added, when the set is missing or the id has no text (that is shown
// in a box "Dorvane"); the attribute then stays the caller's.
DRGDM_EXPORT bool addConflictText(int id, int level, int code, std::int64_t featureId,
                                  ZdiAttribute* attribute, ZdiConflictSet* conflicts,
                                  std::initializer_list<drgdm::FormatArg> args);

template <class... Args>
bool addConflict(int id, int level, int code, std::int64_t featureId, ZdiAttribute* attribute,
                 ZdiConflictSet* conflicts, const Args&... args)
{
    return addConflictText(id, level, code, featureId, attribute, conflicts, {drgdm::FormatArg(args)...});
}

} // namespace DRGDM
