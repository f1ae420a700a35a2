#pragma once
// The chain of the eight fixed reference systems: 1 ED50 cartesian, 2 ED50
// geographic, 3 ED50 UTM, 4 NGO1948 Gauss-Krueger, 5 NGO1948 geographic
// (longitude from Greenwich), 6 EUREF89 geographic, 7 EUREF89 UTM, 8 EUREF89
// cartesian. Angles in radians, the rest in metres. A transformation walks
// the chain one link at a time; NGO1948 and EUREF89 are joined by the
// common points, ED50 and NGO1948 by grid polynomials.
#include <cmath>
#include <cstdint>

#include "TmComplex.h"

namespace rvt {

struct Rvt2lan1Tilstand;

// Status values of the chain itself.
inline constexpr int32_t kStatusUtenforRekkevidde = 19;
inline constexpr int32_t kStatusIngenAkseNed = 76;
inline constexpr int32_t kStatusUtenforEd50 = 90;
inline constexpr int32_t kStatusKode = 94;
inline constexpr int32_t kStatusIngenAkseOpp = 96;

// 19 when the position is not plausible in system `kode` (1 to 12); else 0.
// For code 12 an X of magnitude below 0.0001 becomes 0.0001.
int32_t CheckInputRange(int32_t kode, int32_t sone, double& c1, double c2, double c3);

// A plausible height in the systems that carry one.
inline bool hoydeOk(double h) { return h >= -500.0 && h <= 25000.0; }

// A plausible UTM position (codes 3 and 7), as CheckInputRange takes it: the
// east within a reach that narrows toward the poles. Inline, for the entries'
// point-by-point way from UTM to geographic.
inline bool utmPlausibel(double nord, double ost, double h)
{
    if (!(std::fabs(nord) <= 20000000.0))
        return false;
    const double n = nord > 10000000.0 ? nord - 10000000.0 : nord;
    const double rom = 4000000.0 - 4e-8 * n * n;
    return ost >= 500000.0 - rom && ost <= 500000.0 + rom && hoydeOk(h);
}

// The central meridian of UTM zone `sone` (radians, `grader` degrees to one).
inline double utmMeridianKjede(int32_t sone, double grader = 57.2957795131) { return ((sone - 31) * 6 + 3) / grader; }

struct KjedeSvar {
    double r1 = 0, r2 = 0, r3 = 0;
    int32_t status = 0;
    int32_t geoideStatus = 0;   // 0, or the geoid look-up's status (the result still holds)
};

// From a system to a system with a higher code (or to another zone of the
// same grid system). `tilSone` is read and, where the chain chooses a zone or
// axis, written; `hjelp` is the work argument of the common-point step.
KjedeSvar ChainUp(Rvt2lan1Tilstand& t, int32_t fra, int32_t til, int32_t fraSone, int32_t& tilSone, double c1,
                  double c2, double c3, int32_t& hjelp);
// EUREF89 UTM (zone `sone`) to EUREF89 geographic, the commonest step
// down, as ChainDown takes it: 0 with latitude and longitude, or the status
// of a position the chain must take the long way.
inline int32_t UtmTilGeografisk(int32_t sone, double nord, double ost, double& lat, double& lon)
{
    double dlon = 0;
    const int32_t status = TmInversEurefUtm(nord, ost, lat, dlon);
    if (status == 0)
        lon = utmMeridianKjede(sone) + dlon;
    return status;
}

// From a system to one with a lower code.
KjedeSvar ChainDown(Rvt2lan1Tilstand& t, int32_t fra, int32_t til, int32_t fraSone, int32_t& tilSone, double c1,
                    double c2, double c3, int32_t& hjelp);

} // namespace rvt
