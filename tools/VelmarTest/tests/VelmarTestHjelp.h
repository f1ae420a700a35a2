#pragma once
// What the tests of VelmarTest share: the height library of the build, the
// old-style test library, and a grid whose heights the test knows.
#include <filesystem>
#include <string>

#include "DynLib.h"
#include "GridSkriver.h"
#include "Velmar.h"

namespace velmartest {

// A plane of heights over the country, which the grid's interpolation gives
// back exactly.
inline double planHoyde(double lat, double lon) { return 30.0 + 0.8 * (lat - 57.0) - 0.3 * (lon - 4.0); }

inline std::string velmarSti() { return plat::DynLib::find(ZS_BINDIR, velmar::kNavn).string(); }

// The grid file, one per test program: the height library keeps the grid it
// opened first for as long as it is loaded.
inline const std::string& gridFil()
{
    static const rvt::test::TempMappe mappe;
    static const std::string fil = [] {
        const std::string f = (mappe / "plan.bin").string();
        rvt::test::skrivGrid(f, rvt::test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.5, 1.0, planHoyde));
        return f;
    }();
    return fil;
}

} // namespace velmartest
