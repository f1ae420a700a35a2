#pragma once
// The entries of the map-sheet library (libDunsel_Release.so): map-sheet names
// of three series and the corners of a sheet.
//
// Series 1: the economic map on the NGO1948 axes ("CT123-5-2"); series 2: the
// national 1:50 000 series N50 ("1814-1"); series 3: the economic map on the
// EUREF89 UTM zones ("32-5-512-123-01 M1:5 000"). Texts are ISO 8859-1 and end
// in a zero byte; Æ, Ø and Å of a sheet name are '[', '\' and ']' inside.
// Coordinate-system codes are ZOZO codes; x is north, y east, in metres.
//
// The library binds the national transformation library (RVT2LAN1_64 in the
// program's RVTRANS folder) and serialises the calls that use it.
#include <cstdint>

#include "Dunsel_export.h"

extern "C" {

// The four corners of a named sheet: upper left, upper right, lower left,
// lower right, with their names "ØV.hj", "ØH.hj", "NV.hj", "NH.hj" in four
// fields of 6 bytes (the fields may be null), the east values in `east` and
// the north values in `north`, in the system returned in `system` (1 to 8,
// 21 to 26). 1 when found, else 0 and, for series 2 and 3, a message of at
// most `messageSize` - 1 characters.
DUNSEL_EXPORT int32_t TRC_GetCorners(const char* name, int16_t* system, char* cornerNames, double* east,
                                     double* north, char* message, int32_t messageSize);
// The version text "2.1" (at least 4 bytes).
DUNSEL_EXPORT void TR_GetVerNo(char* version);
// The frame of a 1:50 000 sheet: up to 30 north and east values, the datum
// name (6 bytes) and the system (22 to 26). 0 when the sheet exists, else 1.
DUNSEL_EXPORT int32_t TR_Get711Frame(const char* name, char* datum, int16_t* system, double* north, double* east,
                                     int16_t* count);
// The name of the sheet of series `series` (1 to 3) at scale code `scale`
// (denominator / 100) that holds a position of system `system` (1 to 8, 21 to
// 26, 31 to 36, 53, 54). `zoneHint` 32 to 36 fixes the UTM zone of series 3.
// At most `nameSize` - 1 characters are written, the last one '*' when cut.
// 1 when `status` is 0, else 0; `TRC_GetMap_Feil` gives the status's text.
DUNSEL_EXPORT int32_t TRC_GetMap(int16_t system, double x, double y, int32_t series, int32_t scale,
                                 int16_t zoneHint, int16_t nameSize, char* name, int16_t* status);
// Binds the transformation library anew: a file name in the program's RVTRANS
// folder ("RVT2LAN1_64", "RVT2LAN1_64.DLL", "libRVT2LAN1_64.so"), or such a
// name after that folder's absolute path; null for the default. 1 when bound.
DUNSEL_EXPORT int32_t TRC_LastAltBib(const char* path, int16_t* status);
// The text of a status code, cut to `size` - 1 characters (the last one '*').
// Nothing is written for a size below 1.
DUNSEL_EXPORT void TRC_GetMap_Feil(int16_t status, char* text, int16_t size);

} // extern "C"

namespace dunsel {

inline constexpr const char* kNavn = "Dunsel_Release";

// The entries' types, for callers that look them up by name.
using GetCorners = decltype(TRC_GetCorners);
using GetVerNo = decltype(TR_GetVerNo);
using Get711Frame = decltype(TR_Get711Frame);
using GetMap = decltype(TRC_GetMap);
using LastAltBib = decltype(TRC_LastAltBib);
using GetMapFeil = decltype(TRC_GetMap_Feil);

} // namespace dunsel
