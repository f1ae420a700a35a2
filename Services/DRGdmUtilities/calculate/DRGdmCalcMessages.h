#pragma once
// The library's numbered messages that the geometry share reports, made into conflicts.
#include <cstdint>
#include <initializer_list>
#include <string>

class ZdiAttribute;
class ZdiConflictSet;

namespace drgdm::calc {

// The text of a message id of the library's table, in the suite's 8-bit character set;
// empty for an id that the geometry share does not use.
std::string messageText(int id);

// Adds a conflict whose text is message id with each printf-style placeholder replaced,
// in order, by the given texts. The conflict takes the attribute over. False, with
// nothing added, when there is no set or no text; the attribute then stays the caller's.
bool addMessage(ZdiConflictSet* conflicts, int id, int level, int code, std::int64_t featureId,
                ZdiAttribute* attribute, std::initializer_list<std::string> args = {});

// Adds a conflict with the text as it stands; false without a set.
bool addPlain(ZdiConflictSet* conflicts, std::string text, int level, int code,
              std::int64_t featureId = 0, ZdiAttribute* attribute = nullptr);

} // namespace drgdm::calc
