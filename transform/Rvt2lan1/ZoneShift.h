#pragma once
// Moving grid coordinates between neighbouring grids of one datum: NGO1948
// axes (1 to 8), ED50 UTM zones and EUREF89 UTM zones (the latter as zone +
// 100, 131 to 137), and the fixed polynomials between NGO1948 axes and ED50 UTM.
#include <cstdint>

namespace rvt {

inline constexpr int32_t kStatusSonepar = 34;
inline constexpr int32_t kStatusSoneUrolig = 97;

// From one zone or axis to another. Status 34 (nothing written) for a pair
// that is no grid; otherwise the status is left as it was.
void ZoneShift(int32_t fraSone, int32_t tilSone, double nord, double ost, double& nordUt, double& ostUt,
               int32_t& status);

// Kinds of the zone adjustment.
inline constexpr int32_t kSoneEd50 = 1;
inline constexpr int32_t kSoneEuref = 2;

// Moves the point into the UTM zone that covers it (zone 32 between 56 and
// 64 degrees north, the zones north of 72 degrees). north and east are
// updated as the point moves. False, when the point has not settled in a zone
// after a few moves (a position far outside any zone).
bool UtmZoneAdjust(int32_t kind, int32_t sone, int32_t& soneUt, double& nord, double& ost);

// NGO1948 to ED50 UTM (`forste` an axis 1 to 8; `andre` receives the zone),
// or ED50 UTM to NGO1948 (`forste` a zone 32 to 35; `andre` the wanted axis,
// 0 to choose, and receives the axis). Status 0; 41 bad axis; 42 bad zone; 10
// outside the area of the zone-32 polynomials (in the direction from NGO1948
// the intermediate values are written all the same). For zones 33 to 35 the
// status is left as it was.
void NgoUtmEd50(int32_t forste, int32_t& andre, double nord, double ost, double& nordUt, double& ostUt,
                int32_t& status);

} // namespace rvt
