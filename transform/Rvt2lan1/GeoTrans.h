#pragma once
// Transformations between the library's system codes: 2 ED50 geographic, 3
// ED50 UTM, 4 NGO1948 Gauss-Krueger, 5 NGO1948 geographic (longitude from the
// Oslo meridian), 6 EUREF89 geographic, 7 EUREF89 UTM, 8 EUREF89 cartesian, 10
// the local system, 11 EUREF89 NTM, 12 ITRF2005 and 13 ITRF2008 cartesian at
// an epoch. Geographic values in arc-seconds, the rest in metres.
#include <cstdint>

#include "Kjede.h"
#include "Konstanter.h"

namespace rvt {

struct Rvt2lan1Tilstand;

// Statuses of the dispatch.
inline constexpr int16_t kStatusLokalSone = 34;
inline constexpr int16_t kStatusIkkeStottet = 35;
inline constexpr int16_t kStatusGeoide = 200;   // plus the geoid look-up's status

// The arguments of a transformation. The caller's inputs are copies: only
// `tilSone` (where a zone is chosen) and r1, r2, r3 are written. r1 and r2
// also carry the epochs of the global frames in: the source's in r1, the
// target's in r2.
struct GeoArg {
    int16_t fra = 0, fraSone = 0;
    double c1 = 0, c2 = 0, c3 = 0;
    int16_t til = 0, tilSone = 0;
    double r1 = 0, r2 = 0, r3 = 0;
};

// One step between two systems of the chain (codes 2 to 8) in the interface's
// units; `tilSone` receives a zone the chain chooses when it was 0.
int16_t TransSteg(Rvt2lan1Tilstand& t, int16_t fra, int16_t fraSone, double c1, double c2, double c3, int16_t til,
                  int16_t& tilSone, double& r1, double& r2, double& r3, int32_t& hjelp);

// EUREF89 UTM (zone `sone`) to geographic as TransSteg gives it, the
// commonest way straight to its one link: false (nothing written) where the
// chain must take the long way. It reads no state of the library; inline, as
// the entries take it point by point.
inline bool UtmTilGeoSekunder(int16_t sone, double c1, double c2, double c3, double& r1, double& r2, double& r3)
{
    double lat = 0, lon = 0;
    if (!utmPlausibel(c1, c2, c3) || UtmTilGeografisk(sone, c1, c2, lat, lon) != 0)
        return false;
    r1 = lat * kSekundSteg;
    r2 = lon * kSekundSteg;
    r3 = c3;
    return true;
}

int16_t GeoTrans(Rvt2lan1Tilstand& t, GeoArg& a, int32_t& hjelp);
// With a height kind (0 no height, 1 ellipsoidal, other: above the geoid)
// and the epochs of the global frames.
int16_t GeoTransExt(Rvt2lan1Tilstand& t, GeoArg& a, int16_t hoydeType, double epoke, int32_t& hjelp);
int16_t GeoTransExt2(Rvt2lan1Tilstand& t, GeoArg& a, int16_t hoydeType, double epoke1, double epoke2,
                     int32_t& hjelp);
// As GeoTransExt2; between cartesian systems (8, 12, 13) also the ellipsoidal
// height of the result.
int16_t GeoTransExt3(Rvt2lan1Tilstand& t, GeoArg& a, double& ellipsoidehoyde, int16_t hoydeType, double epoke1,
                     double epoke2, int32_t& hjelp);
// The older form: code 12 is the one global frame, with the parameter file's
// own epoch; code 11 only toward 11; no code 13.
int16_t GeoTrans2(Rvt2lan1Tilstand& t, GeoArg& a, int32_t& hjelp);

// ZOZO coordinate-system codes: 1 to 8 NGO1948 axes, 9 NGO1948 geographic,
// 21 to 26 EUREF89 UTM 31 to 36, 31 to 36 ED50 UTM, 50 ED50 geographic, 53 and
// 54 the local system in the projection of axis 1 or 2, 84 EUREF89
// geographic, 205 to 230 NTM 5 to 30.
struct ZozoArg {
    int16_t fra = 0;
    double c1 = 0, c2 = 0, c3 = 0;
    int16_t til = 0;
    double r1 = 0, r2 = 0, r3 = 0;
};
int16_t ZozoTrans(Rvt2lan1Tilstand& t, ZozoArg& a, int32_t& hjelp);

// The local system: NGO1948 axis 1 moved by a plane similarity fitted to 33
// common points near the position. Millimetres; direction 2: local to
// NGO1948, any other: NGO1948 to local.
void LokalHelmert(double nord, double ost, double& nordUt, double& ostUt, int16_t retning);
// The projection of the local system (1 or 2) for a longitude from the Oslo
// meridian (radians): zone 0 chooses, -1 the neighbour, a positive zone stays.
void VelgAkse12(double lonOslo, int16_t& sone);

} // namespace rvt
