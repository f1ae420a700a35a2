#pragma once
// The exported DRGDM functions that clip geodata by an area, split features and thin out
// curves. Each makes one worker for the call and runs it.
//
// The split entries report through the calling thread's current callback
// (DRGDM::currentCallback): the caller's when one is installed, else one of their own
// for the length of the call; the one that was current before is current again after.
#include <cstdint>

#include "DRGdm_export.h"

class ZdiActionSequence;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;

namespace DRGDM {

class DRGdmUtilityCallbackInterface;

// Clips the set by the area in place: curves are cut where they cross the area's
// boundary, what lies outside goes, new boundary curves (copies of the area feature) run
// along the area between the crossings and the surfaces are rebuilt along them. The
// options ("MaxGap", "Tolerance", "DeleteObjectCode", "KeepSurfacesWithError",
// "KLIPP-SPESIAL") default to "MaxGap=0.004". False, with nothing done, when an argument
// is null.
DRGDM_EXPORT bool clip(ZdiGeodataSet* set, ZdiFeature* area, ZdiConflictSet* conflicts);
DRGDM_EXPORT bool clip(const char* options, ZdiGeodataSet* set, ZdiFeature* area, ZdiConflictSet* conflicts);
// Takes away what lies inside the area (a feature, or the first composite of a set) and
// describes what remains as a new sequence, the caller's: a create action of new pieces,
// an erase action of what goes, a replace action of what changed, each only when it
// holds something. Surfaces keep their reference points in a part that remains and lose
// their complex surfaces. Null when the set, the area or the conflict set is null.
DRGDM_EXPORT ZdiActionSequence* clipMakeAction(const char* options, ZdiGeodataSet* set, ZdiGeoObject* area,
                                               ZdiConflictSet* conflicts, DRGdmUtilityCallbackInterface* callback);
// Thins out the polylines of the curve segments of a set, feature or curve segment
// (positions nearer than the tolerance to the simplified line go).
DRGDM_EXPORT void simplify(ZdiGeoObject* object, double tolerance, ZdiConflictSet* conflicts);
// Cuts every feature of the set with more positions than the limit into pieces at or
// below it (option bit 1: pieces carry "OrginalFID"; bit 2: results are not typed by the
// output set's registry). The output set is made when the reference holds null; it is
// the caller's. 0, or -1 for a null set.
DRGDM_EXPORT int split(int options, int limit, ZdiGeodataSet* set, ZdiGeodataSet*& output,
                       ZdiConflictSet* conflicts);
// Cuts one feature in two: a surface across the middle of its box, a curve at its middle
// position. 0 cut, 1 not cut (a text, or a curve that is no polyline), negative when the
// overlay failed (-2: the inputs did not pass validation).
DRGDM_EXPORT int splitInTwo(int options, ZdiGeoObject* object, ZdiGeodataSet*& output, ZdiConflictSet* conflicts);

} // namespace DRGDM
