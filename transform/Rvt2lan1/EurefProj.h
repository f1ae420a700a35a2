#pragma once
// EUREF89 geographic, UTM and NTM by the transverse Mercator in Krueger's
// series to the third order in the flattening; the last step of the inverse,
// conformal to geodetic latitude, is carried to the fourth order.
#include <cstdint>

namespace rvt {

// Series coefficients of one ellipsoid (A is the rectifying radius; the
// alpha terms are multiplied by A).
struct KrugerKoeff {
    double A, Aa1, Aa2, Aa3;   // geographic to grid
    double b1, b2, b3;         // grid to conformal
    double d1, d2, d3;         // conformal to geodetic latitude
    // The fourth-order terms of that series (f^4 in the sines of 2, 4, 6 and
    // 8 times the conformal latitude): worth up to half a millimetre, more
    // than the rest of the inverse leaves.
    double d4[4];
};
// The fourth-order terms of the conformal-to-geodetic series for flattening f.
constexpr void fjerdeOrden(double f, double (&d4)[4])
{
    const double f4 = f * f * f * f;
    d4[0] = -77.0 / 360.0 * f4;
    d4[1] = -8.0 / 45.0 * f4;
    d4[2] = 16.0 / 35.0 * f4;
    d4[3] = 4279.0 / 10080.0 * f4;
}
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
