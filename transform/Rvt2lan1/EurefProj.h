#pragma once
// EUREF89 geographic, UTM and NTM by the transverse Mercator in Krueger's
// series to the third order in the flattening.
#include <cstdint>

namespace rvt {

// Series coefficients of one ellipsoid (A is the rectifying radius; the
// alpha terms are multiplied by A).
struct KrugerKoeff {
    double A, Aa1, Aa2, Aa3;   // geographic to grid
    double b1, b2, b3;         // grid to conformal
    double d1, d2, d3;         // conformal to geodetic latitude
};
KrugerKoeff krugerKoeff(double a, double f);

// Geographic (radians; dlon from the central meridian) to grid.
void TmForward(double a, double e2, double f, double lat, double dlon,
               double& north, double& east, double k0, double falseNorth, double falseEast);
// Grid to geographic; north and east are inputs only.
void TmInverse(double a, double f, double& lat, double& dlon,
               double north, double east, double k0, double falseNorth, double falseEast);

inline constexpr int16_t kStatusUtenforLengde = 94;

// Between EUREF89 geographic (code 6, radians), UTM (7) and NTM (11). The
// to-zone is read and, where a zone is chosen, written. Status 0 or 94; the
// outputs are written only on success. c1 and c2 are never changed.
int16_t EurefProjTrans(int16_t fraKode, int16_t fraSone, double c1, double c2,
                       int16_t tilKode, int16_t& tilSone, double& r1, double& r2);

} // namespace rvt
