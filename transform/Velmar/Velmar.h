#pragma once
// The exported entries of the height library Velmar, for programs that load it
// by name (libVelmar.so in the program folder) and look each entry up under its
// two-underscore name ("__velmar") or its one-underscore alias ("_velmar").
//
// Every argument is passed by address; a text is the address of its first
// character and the address of its 16-bit length. Every entry may be called
// from any thread: the library serialises them. Velmar keeps its own grid
// file name and grid, apart from the transformation library's.
#include <cstdint>

namespace velmar {

inline constexpr const char* kNavn = "Velmar";

// "__InitRvTrans": the grid file of the reference surface. Status 0; 1 name of
// 128 characters or more; 5 the file does not open as a grid (missing, or its
// header or size refused). On failure the name that was set before stays.
using InitRvTrans = void(const char* name, const int16_t* length, int16_t* status);
// "__velmar": the height of the reference surface (metres) at EUREF89
// geographic (code 6: latitude, longitude in degrees) or UTM (code 7: zone 32
// to 36, north, east). 32-bit status 0; 1 the grid does not open; 2 no value
// there; 3 read error; 30 other code or zone. The grid is opened on the first
// call that needs it and kept.
using Velmar = void(const int16_t* code, const int16_t* zone, const double* c1, const double* c2, double* height,
                    int32_t* status);
// "__gde2": the same at latitude and longitude in degrees from the grid named
// now, opened for this call. Status 1 when the grid does not open; otherwise
// the status is left as it was and a height of 9999 (no value) or -9999 (read
// error) tells the caller.
using Gde2 = void(const int32_t* unit, const double* lat, const double* lon, double* height, int32_t* status);

} // namespace velmar
