#pragma once
// NGO1948 Gauss-Krueger axes, ED50 UTM and EUREF89 UTM by complex polynomials
// about a point near 65 degrees north, and the closed transverse Mercator
// through a conformal sphere that takes over far from that point.
#include <cstdint>

namespace rvt {

// Projection kinds.
inline constexpr int32_t kNgoAkse = 1;
inline constexpr int32_t kEd50Utm = 2;
inline constexpr int32_t kEurefUtm = 3;

// Direction 1: c1 latitude, c2 dlon (radians) to north, east. Direction 2:
// c1 north, c2 east to latitude, dlon. Status 0, 51 bad direction, 52 bad
// kind, 53 latitude out of reach (also for a position that is not a finite
// number, or a latitude iteration that does not settle), 54 negative latitude
// (r1 holds it).
int32_t TmComplex(int32_t kind, int32_t retning, double c1, double c2, double& r1, double& r2);

// EUREF89 UTM north, east to latitude, dlon: TmComplex(kEurefUtm, 2, ...)
// with its bits, in less time: the way back of the chain.
int32_t TmInversEurefUtm(double c1, double c2, double& r1, double& r2);

// Direction 0: lat, dlon to north, east; direction 1: north, east to lat,
// dlon. North counts from the equator.
void GaussKruger(double a, double f, int32_t retning, double k0, double falseEast,
                 double& lat, double& dlon, double& north, double& east);

} // namespace rvt
