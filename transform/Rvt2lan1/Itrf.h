#pragma once
// Geocentric coordinates in the global frames ITRF2008 and ITRF2005 at an
// observation epoch to and from EUREF89: epoch propagation by a rotating
// plate and grids of residual velocities, the published steps between the
// frames, and a Helmert transformation from a parameter file.
#include <array>
#include <cstdint>

namespace rvt {

struct Rvt2lan1Tilstand;

struct Xyz {
    double x = 0, y = 0, z = 0;
};

// The nine values of the parameter file (unit 11), read once per registration
// of the file by each of their three users.
struct ItrfParametre {
    std::array<double, 9> p{};
    bool lest = false;
    uint64_t utgave = 0;
};

// Status values: 0 done, else the outputs are not to be used.
inline constexpr int32_t kItrfFartGrid = 80;       // a velocity grid cannot be opened
inline constexpr int32_t kItrfFartMangler = 81;    // no velocity at the position
inline constexpr int32_t kItrfFartLesefeil = 82;   // a velocity grid cannot be read
inline constexpr int32_t kItrfParamMangler = 83;   // the parameter file cannot be opened
inline constexpr int32_t kItrfParamKort = 84;      // the parameter file ends before its 9 values
inline constexpr int32_t kItrfParamFeil = 85;      // a value of the parameter file is not a number

inline constexpr double kPlateEpoke = 2009.58;

// From ITRF2008 or ITRF2005 at epoch t to EUREF89.
int32_t Itrf08TilEuref89(Rvt2lan1Tilstand& t, Xyz p, double epoke, Xyz& euref);
int32_t Itrf05TilEuref89(Rvt2lan1Tilstand& t, Xyz p, double epoke, Xyz& euref);
// From EUREF89 to ITRF2005 or ITRF2008 at epoch t.
int32_t Euref89TilItrf05(Rvt2lan1Tilstand& t, Xyz euref, double epoke, Xyz& ut);
int32_t Euref89TilItrf08(Rvt2lan1Tilstand& t, Xyz euref, double epoke, Xyz& ut);
// Between the frames and epochs: from epoch t to epoch c.
int32_t Itrf05TilItrf08Epoke(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut);
int32_t Itrf08TilItrf05Epoke(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut);
int32_t EpokeFlytt05Til(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut);
int32_t EpokeFlytt08(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut);

// ITRF2005 at epoch t to EUREF89 with the parameter file's own epoch, or the
// first-order inverse: forward when |itrf.x| > 0.1 and |euref.x| < 0.1, which
// fills `euref`; otherwise `itrf` receives the inverse image of `euref`, and
// `euref` the forward image of that.
int32_t Itrf05TilEuref89Epoke(Rvt2lan1Tilstand& t, Xyz& itrf, double epoke, Xyz& euref);

// Kind 1 (below 2): latitude, longitude (degrees) and height to X, Y, Z; else
// X, Y, Z to latitude, longitude (degrees) and height by iteration.
void GeoKartGrs80(int32_t kind, double& lat, double& lon, double& h, double& X, double& Y, double& Z, double a,
                  double f);

// Building blocks, exposed for their tests.
// ITRF2008 to ITRF2005 at epoch t, and back at epoch e.
Xyz itrf08Til05(Xyz p, double t);
Xyz itrf05Til08(Xyz p, double e);
// ITRF2005 to ITRF2000 at epoch t, and back.
Xyz itrf05Til00(Xyz p, double t);
Xyz itrf00Til05(Xyz p, double e);
// The plate rotation from epoch t to epoch c.
Xyz plateRotasjon(Xyz p, double t, double c);
// A local north, east, up vector at latitude and longitude (radians) on
// geocentric axes.
Xyz LokalTilGeosentrisk(double nord, double ost, double opp, double lat, double lon);
// The Helmert transformation to EUREF89 with parameters P1 to P7 as in the file.
Xyz helmertTilEuref89(Xyz p, const std::array<double, 9>& par);
Xyz helmertFraEuref89(Xyz p, const std::array<double, 9>& par);

} // namespace rvt
