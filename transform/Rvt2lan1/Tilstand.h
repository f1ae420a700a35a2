#pragma once
// What the transformation library keeps between calls: the names of its
// files, the grids and tables read from them, and the work state of the
// common-point transformation. One instance serves the process.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "Ekstrapunkt.h"
#include "FellesPunkt.h"
#include "Grid.h"
#include "Itrf.h"

namespace rvt {

inline constexpr std::size_t kNavnBredde = 256;
inline constexpr int16_t kForsteEnhet = 11;
inline constexpr int16_t kSisteEnhet = 15;
inline constexpr int16_t kParameterEnhet = 11;
inline constexpr int16_t kFartNordEnhet = 12;
inline constexpr int16_t kFartHoydeEnhet = 14;
inline constexpr int16_t kGeoideEnhet = 15;

struct Rvt2lan1Tilstand {
    // File names of units 11 to 15, blank-padded; zero characters until set.
    std::array<std::array<char, kNavnBredde>, 5> filnavn{};
    // Counts the registrations of each unit, so that what was read from a
    // unit's file is read again after the unit is named anew.
    std::array<uint64_t, 5> filnavnUtgave{};
    std::array<char, kNavnBredde> fellesPunktFil{};
    std::array<char, 8> fellesPunktDato{};
    // The geoid grid (unit 15) and the velocity grids (units 12 to 14), each
    // as its file now stands.
    GridKilde geoide;
    std::array<GridKilde, 3> fart;
    Ekstrapunkter ekstra;
    FellesPunkter felles;
    ItrfParametre parametre[3];   // one copy each for the three users
    // The folder of the library (the program's RVTRANS folder).
    std::filesystem::path mappe;
    // The work argument of the entries that take none from their caller.
    int32_t hjelp = 0;

    // The stored name of a unit (11 to 15), with its padding.
    std::array<char, kNavnBredde>& enhetNavn(int16_t enhet);
    // Stores a unit's name (blank-padded).
    void settEnhetNavn(int16_t enhet, std::string_view navn);
    uint64_t enhetUtgave(int16_t enhet) const;

    // Geoid height (metres) at latitude and longitude in degrees from the grid
    // of unit 15: status 0, 70 read error, 71 no value, 73 no usable grid (n
    // unchanged).
    void geoideHoyde(double latGrader, double lonGrader, double& n, int32_t& status);

    // The value of the velocity grid of unit 12, 13 or 14 at latitude and
    // longitude in degrees: status 0; 1 the grid cannot be opened; 2 no value
    // there; 3 a read error.
    int32_t GridVerdiPos(int16_t enhet, double latGrader, double lonGrader, double& verdi);
};

} // namespace rvt
