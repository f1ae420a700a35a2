#pragma once
// The exported entries of the national transformation library, for programs
// that load it by name (RVT2LAN1_64 in the program's RVTRANS folder) and look
// each entry up under its two-underscore name ("__InitRvTrans"); every entry
// is also exported with one underscore ("_InitRvTrans").
//
// Every argument is passed by address. Integers are 16-bit unless marked
// 32-bit, reals are doubles. A text is the address of its first character and
// the address of its 16-bit length; texts written back are blank-padded to a
// fixed width and not terminated. Every entry may be called from any thread:
// the library serialises them.
#include <cstdint>

namespace rvt2lan1 {

inline constexpr const char* kNavn = "RVT2LAN1_64";
inline constexpr const char* kMappe = "RVTRANS";
inline constexpr int16_t kVersjonHoved = 1;
inline constexpr int16_t kVersjonDel = 459;

// "__InitRvtrf": reads "rvtrfnor.ini" in the library's own folder and sets the
// geoid file name. Status 0; 1 no usable geoid name there (or one too long);
// 5 no such file. With 1 and 5 the geoid file is "RVVREF96.BIN" in that folder.
using InitRvtrf = void(int16_t* status);
// "__InitRvtrfMappe": the same with "rvtrfnor.ini" in the given folder
// (status 1 and nothing changed for a folder name of 256 characters or more).
using InitRvtrfMappe = void(const char* folder, const int16_t* length, int16_t* status);
// "__InitRvTrans": the geoid file. Status 0; 1 name of 256 characters or more
// (nothing changed); 5 the file does not open (the name is blanked).
using InitRvTrans = void(const char* name, const int16_t* length, int16_t* status);
// "__InitIGS05Trans": the file of unit 11 to 15 (15 is the geoid). Statuses as
// above; 1 also for a unit outside 11 to 15.
using InitIGS05Trans = void(const int16_t* unit, const char* name, const int16_t* length, int16_t* status);
// "__FellesPunkt": the common-point file; its first 8 bytes are its date.
// Status 0; 1 name too long; 5 the file does not open or is shorter than 8 bytes.
using FellesPunkt = void(const char* name, const int16_t* length, int16_t* status);
// "__GetDato": the date (256 characters written), length 8.
using GetDato = void(char* text, int16_t* length);
// "__GetVref": the geoid file name (256 characters written); the length runs to
// the first blank; status -1 when columns 1 to 255 hold no blank.
using GetVref = void(char* text, int16_t* length, int16_t* status);
// "__VRrvtr": 1 and 459.
using VRrvtr = void(int16_t* major, int16_t* minor);
// "__Infrvtr": the information text (68 characters written, ISO 8859-1), length 63.
using Infrvtr = void(char* text, int16_t* length);
// "__finomr": 1 inside the coarse area, -1 outside (32-bit side).
using Finomr = void(const double* lat, const double* lon, int32_t* side);
// "__finomr2": 1 inside the refined area, -1 outside; with a latitude below
// 0.001 rad the six boundary vertices (degrees) and count 6 instead.
using Finomr2 = void(const double* lat, const double* lon, int32_t* side, double* vertexLat, double* vertexLon,
                     int32_t* count);
// "__bxtran": geodetic (radians, metres) to cartesian when the latitude is not
// exactly 0, else cartesian to geodetic; 32-bit status 0 or 61 to 64.
using Bxtran = void(const double* a, const double* f, double* lat, double* lon, double* height, double* x,
                    double* y, double* z, int32_t* status);

} // namespace rvt2lan1
