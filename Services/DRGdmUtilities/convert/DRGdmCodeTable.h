#pragma once
// The code table of the code-changing commands: an attribute name and pairs of old and
// new value texts read from a command's parameter text, and the pair that stands for an
// attribute's value. Private to the command classes.
#include <cstdint>
#include <map>
#include <string>

class ZdiAttribute;
class ZdiConflictSet;

namespace drgdm {

// Old value text to new value text; "*" stands for every other value.
using CodeTable = std::map<std::string, std::string>;

// The attribute name (first token) and the pairs that follow it: a missing last token
// reads as empty, a pair with an empty old value is dropped, a repeated old value keeps
// its first pair.
CodeTable readCodeTable(const std::string& text, std::string& name);

enum class CodeMatch { Found, None, StopFeature };

// The pair whose old value stands for the attribute's value (text): dates and
// date-times as numbers, reals within 0.000001 (StopFeature when a key is no number),
// other kinds by their text; else the pair "*". None when neither is there, reported
// (message 130 with the attribute name and the text) when the table holds two or more
// pairs.
CodeMatch findCodePair(const CodeTable& table, ZdiAttribute* attribute, const std::string& name,
                       const std::string& text, std::int64_t featureId, ZdiConflictSet* conflicts,
                       CodeTable::const_iterator& found);

} // namespace drgdm
