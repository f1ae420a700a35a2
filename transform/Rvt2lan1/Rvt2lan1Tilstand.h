#pragma once
// The library's state for the whole process and the lock that every exported
// entry holds while it runs.
#include <array>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "Grid.h"
#include "Rvt2lan1_export.h"

// Defines the one-underscore alias of the two-underscore entry `__navn`.
#define RVT2LAN1_ALIAS(navn) \
    extern "C" RVT2LAN1_EXPORT decltype(__##navn) _##navn __attribute__((alias("__" #navn)));

namespace rvt {

inline constexpr std::size_t kNavnBredde = 256;
inline constexpr int16_t kForsteEnhet = 11;
inline constexpr int16_t kSisteEnhet = 15;
inline constexpr int16_t kGeoideEnhet = 15;

struct Rvt2lan1Tilstand {
    // File names of units 11 to 15, blank-padded; zero characters until set.
    std::array<std::array<char, kNavnBredde>, 5> filnavn{};
    std::array<char, kNavnBredde> fellesPunktFil{};
    std::array<char, 8> fellesPunktDato{};
    // The geoid grid as the file of unit 15 now stands.
    GridKilde geoide;
};

Rvt2lan1Tilstand& tilstand();
[[nodiscard]] std::unique_lock<std::mutex> modulLaas();

// The stored file name of a unit (11 to 15), with its padding.
std::array<char, kNavnBredde>& enhetNavn(int16_t enhet);

// Geoid height (metres) at latitude and longitude in degrees from the geoid
// file of unit 15: status 0, 70 read error, 71 no value, 73 no usable grid.
void geoideHoyde(double latGrader, double lonGrader, double& n, int32_t& status);

// The folder this library was loaded from (the program's RVTRANS folder).
std::filesystem::path bibliotekMappe();

} // namespace rvt
