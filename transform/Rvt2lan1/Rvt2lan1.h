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

// Transformations. System codes: 2 ED50 geographic, 3 ED50 UTM (zone 31 to
// 36), 4 NGO1948 Gauss-Krueger (axis 1 to 8), 5 NGO1948 geographic (longitude
// from the Oslo meridian), 6 EUREF89 geographic, 7 EUREF89 UTM (31 to 37), 8
// EUREF89 cartesian, 10 local system (zone 1 or 2), 11 EUREF89 NTM (5 to 30),
// 12 ITRF2005 and 13 ITRF2008 cartesian at an epoch. Geographic values in
// arc-seconds, the rest in metres. A to-zone of 0 asks for a choice and
// receives the zone chosen; the inputs are never changed. r1 and r2 carry
// epochs (decimal years) in: a source 12 or 13 takes its epoch from r1, a
// target 12 or 13 from r2. Heights toward code 8: above 9999.9, 10000 plus an
// ellipsoidal height, else above the geoid; toward 12 and 13 a height between
// 9999 and 10001 stands for none.
//
// Status: 0 done; below 0 done, a note of the common-point step (-4 to -6
// collocation, -7 the Helmert fall-back); 200 + n done with a geoid height of
// 0 (n the geoid look-up's status); anything else a failure (the outputs are
// then not to be used): 10, 41, 42 outside the NGO1948-ED50 polynomials; 19
// outside the plausible range, or the area of the common points; 34 bad zone
// for the local system or a zone change; 35 pair not supported; 51 to 54 the
// projection; 61 to 64 the cartesian conversion; 75 no common-point file; 76,
// 96 no NGO1948 axis; 77 (78) a region outline is needed and missing
// (unreadable); 80 to 82 a velocity grid cannot be opened, has no value at the
// position or cannot be read; 83 to 85 the parameter file of the global
// frames cannot be opened, is short, or holds something else than a number;
// 90 outside the area where ED50 and EUREF89 are joined; 94 longitude out of
// reach of the EUREF89 projections; 97 no UTM zone settles; 99 out of memory.
using GeoTrans = void(const int16_t* fromCode, const int16_t* fromZone, const double* c1, const double* c2,
                      const double* c3, const int16_t* toCode, int16_t* toZone, double* r1, double* r2, double* r3,
                      int16_t* status);
// "__GeoTransExt": a height kind (0 none, 1 ellipsoidal, other above the
// geoid; not for sources 8, 12, 13) and the source's epoch.
using GeoTransExt = void(const int16_t* fromCode, const int16_t* fromZone, const double* c1, const double* c2,
                         const double* c3, const int16_t* toCode, int16_t* toZone, double* r1, double* r2,
                         double* r3, const int16_t* heightKind, const double* epoch, int16_t* status);
// "__GeoTransExt2": the height kind and the source's and the target's epoch.
using GeoTransExt2 = void(const int16_t* fromCode, const int16_t* fromZone, const double* c1, const double* c2,
                          const double* c3, const int16_t* toCode, int16_t* toZone, double* r1, double* r2,
                          double* r3, const int16_t* heightKind, const double* epoch1, const double* epoch2,
                          int16_t* status);
// "__GeoTransExt3": as Ext2; between cartesian systems (8, 12, 13) with status
// 0 also the ellipsoidal height (GRS80) of the result.
using GeoTransExt3 = void(const int16_t* fromCode, const int16_t* fromZone, const double* c1, const double* c2,
                          const double* c3, const int16_t* toCode, int16_t* toZone, double* r1, double* r2,
                          double* r3, double* ellipsoidalHeight, const int16_t* heightKind, const double* epoch1,
                          const double* epoch2, int16_t* status);
// "__GeoTrans2": the older form (code 12 the one global frame with the
// parameter file's epoch, taken from r1; NTM only toward NTM; no code 13),
// with six work arguments of the caller: a 32-bit value set to 0 when a result
// is delivered, and five that are passed on untouched (two texts of 8
// characters, 3 doubles, a 16-bit value, 20 doubles).
using GeoTrans2 = void(const int16_t* fromCode, const int16_t* fromZone, const double* c1, const double* c2,
                       const double* c3, const int16_t* toCode, int16_t* toZone, double* r1, double* r2, double* r3,
                       int16_t* status, int32_t* work, char* text1, char* text2, double* work3, int16_t* work16,
                       double* work20);
// "__ZozoTrans": between ZOZO coordinate-system codes (1 to 8 NGO1948 axes, 9
// NGO1948 geographic, 21 to 26 EUREF89 UTM 31 to 36, 31 to 36 ED50 UTM, 50
// ED50 geographic, 53 and 54 the local system in the projection of axis 1 or
// 2, 84 EUREF89 geographic, 205 to 230 NTM 5 to 30). Statuses as above; 35 an
// unlisted code.
using ZozoTrans = void(const int16_t* fromCode, const double* c1, const double* c2, const double* c3,
                       const int16_t* toCode, double* r1, double* r2, double* r3, int16_t* status);
using ZozoTrans2 = void(const int16_t* fromCode, const double* c1, const double* c2, const double* c3,
                        const int16_t* toCode, double* r1, double* r2, double* r3, int16_t* status, int32_t* work,
                        char* text1, char* text2, double* work3, int16_t* work16, double* work20);

// "__EkstrapktOn": a text file of extra common points, used with the national
// points (mode 1), alone (2) or not (0). Status 0; 1 name too long; 5 the file
// does not open; 51 to 54 a point cannot be converted; 63 more than 2500
// points; 65 a header without "SO"/"AK" letters or column order ("P,N,E",
// "N,E,P" or "N,E"), or a number that cannot be read; 66 zone outside 30 to
// 36 or axis outside 1 to 8; 67 empty file; 68 mode other than 0 to 2.
using EkstrapktOn = void(const char* name, const int16_t* length, const int16_t* mode, int16_t* status);
// "__EkstrapktOff": the national points only.
using EkstrapktOff = void();

// "__FinnSone": the UTM zone (32-bit) of a longitude (radians); zone 0 asks for
// it, a negative zone for the neighbour nearer the longitude.
using FinnSone = void(const double* lon, int32_t* zone);
// "__FinnAkse": the same for NGO1948 axes, longitude from the Oslo meridian.
using FinnAkse = void(const double* lonFromOslo, int32_t* axis);
// "__M711": sheet and quarter of the series 1:50 000 at latitude and longitude
// (radians). Status 0; 1 on a border; 2 the quarter lies on another sheet;
// -1 no sheet.
using M711 = void(const double* lat, const double* lon, int16_t* sheet, int16_t* quarter, int16_t* status);
// "__grmise": arc-seconds to degrees, minutes and seconds.
using Grmise = void(const double* arcSeconds, int16_t* degrees, int16_t* minutes, double* seconds);
// "__merskl": meridian convergence (radians) and scale error (ppm) of kind 1
// NGO1948 (axis 1 to 8), 2 ED50 UTM, 3 EUREF89 UTM, 4 NTM (zone); NaN for a
// kind or axis without a table entry.
using Merskl = void(const int16_t* kind, const double* lat, const double* lon, const int16_t* zone,
                    double* convergence, double* scaleError);
// "__gdec": the geoid height (metres) at latitude and longitude (radians).
// Status 0; 70 read error; 71 no value; 73 the geoid grid does not open (the
// height is then not written).
using Gdec = void(const double* lat, const double* lon, double* height, int16_t* status);

} // namespace rvt2lan1
