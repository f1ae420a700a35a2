#pragma once
// The exported DRGDM debug output: a geo object, a shape or a query predicate as text
// for a developer, shown in an information box (or sent to the debug output), and the
// same text of a geo object handed back. (The conflict-set form of debug stands in
// DRGdmConflictExports.h.)
#include <string>

#include "DRGdm_export.h"

class ZdiGeoObject;
class ZdiPredicate;
class ZdiShape;

namespace DRGDM {

// A feature, spatial or geodata set as text in a box titled with the caption ("Debug
// info" without one), or, with toDebugger, to the debug output after the caption. The
// caption "svg" (any case) draws a feature or set as a map instead.
DRGDM_EXPORT void debug(ZdiGeoObject* object, char const* caption, bool toDebugger);
// The shape's positions in a box ("Debug info (Shape)" without a caption); the flag is
// not used.
DRGDM_EXPORT void debug(ZdiShape* shape, char const* caption, bool toDebugger);
// The predicate as a bracketed expression in a box ("Debug info (Predicate)").
DRGDM_EXPORT void debug(ZdiPredicate* predicate, char const* caption);
// The text debug would show replaces the content of text; the geometry lines only with
// withGeometry. Nothing is shown; objects that are neither feature nor spatial leave the
// text as it was.
DRGDM_EXPORT void show(ZdiGeoObject* object, std::string& text, bool withGeometry);

} // namespace DRGDM
