#pragma once
// The exported DRGDM text functions: testing for, reading, writing and moving the text of
// a text feature, spatial or position with attributes ("STRENG", "TEKST", "EDIT-TEKST"
// and their placement attributes). Positions passed for output get only x and y.
#include <string>

#include "DRGdm_export.h"

class ZdiBase;
class ZdiConflictSet;
class ZdiFeature;
class ZdiPosition;

namespace DRGDM {

// The object carries a text attribute at the index.
DRGDM_EXPORT bool hasText(ZdiBase* object, int index);
// The text and, where given, its start and end positions; shift tells that the text
// follows its line. A feature's geometry gives the positions (position 1 and 2 of a text
// line); a feature whose line has fewer than 2 positions gives false at once.
DRGDM_EXPORT bool getText(ZdiBase* object, std::string& text, ZdiPosition* start, ZdiPosition* end, bool& shift,
                          int index);
// Writes the text and its placement attributes.
DRGDM_EXPORT bool setText(ZdiBase* object, std::string& text, ZdiPosition* start, ZdiPosition* end, bool shift,
                          int index);
// Writes the text into the feature's text attributes at the index.
DRGDM_EXPORT bool setTextAttribute(ZdiFeature* feature, std::string const& text, ZdiConflictSet* conflicts,
                                   int index);
// Moves the text to the position: the first text attribute that moves and, for a feature,
// its text geometry (also when only its spatial type is "TEKST").
DRGDM_EXPORT bool moveText(ZdiBase* object, ZdiPosition* position);
// The same; the flag moves a feature's points too.
DRGDM_EXPORT bool moveText(ZdiBase* object, ZdiPosition* position, bool movePoints);

} // namespace DRGDM
