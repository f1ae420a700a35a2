// Velmar: heights of a reference surface from a grid file.
#include "Velmar.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <type_traits>

#include "EurefProj.h"
#include "Grid.h"
#include "Tekst.h"
#include "Velmar_export.h"

namespace {

using namespace rvt;

constexpr std::size_t kNavnBredde = 128;
constexpr double kGrader = 57.29577951308232;

struct Tilstand {
    std::array<char, kNavnBredde> navn{};
    // The grid of __velmar, opened on the first call that needs it and kept.
    GridFil grid;
    GridHode hode;
};

Tilstand gTilstand;
std::mutex gLaas;

std::string gridNavn() { return std::string(utenHaleblanke({gTilstand.navn.data(), kNavnBredde})); }

// The file opens as a grid: its header is sound and the file holds every
// node the header promises. Checked when the name is given, so that a file
// that is no grid is refused there and not at the first lookup.
bool apnesSomGrid(const std::string& navn)
{
    const std::filesystem::path fil = finnDatafil(navn);
    std::error_code ec;
    if (fil.empty() || !std::filesystem::is_regular_file(fil, ec))
        return false;
    GridFil grid;
    GridHode hode;
    return ApneGrid(grid, fil, hode);
}

bool utmMeridian(int16_t sone, double& grader)
{
    if (sone < 32 || sone > 36)
        return false;
    grader = 6.0 * sone - 183.0;
    return true;
}

// Runs an entry's work; nothing thrown inside (memory exhausted) leaves the
// library: the entry answers `feil` instead.
template <class S, class F> void vern(S* status, S feil, F&& arbeid)
{
    try {
        arbeid();
    } catch (...) {
        *status = feil;
    }
}

} // namespace

extern "C" {

VELMAR_EXPORT void __InitRvTrans(const char* name, const int16_t* length, int16_t* status)
{
    const std::lock_guard laas(gLaas);
    if (*length >= static_cast<int16_t>(kNavnBredde)) {
        *status = 1;
        return;
    }
    vern<int16_t>(status, 5, [&] {
        const std::string navn = tekstArgument(name, *length);
        if (!apnesSomGrid(navn)) {
            *status = 5;
            return;
        }
        skrivBlankfylt(gTilstand.navn.data(), kNavnBredde, navn);
        *status = 0;
    });
}

VELMAR_EXPORT void __velmar(const int16_t* code, const int16_t* zone, const double* c1, const double* c2,
                            double* height, int32_t* status)
{
    const std::lock_guard laas(gLaas);
    double lat = 0.0, lon = 0.0;
    if (*code == 7) {
        double meridian = 0.0;
        if (!utmMeridian(*zone, meridian)) {
            *status = 30;
            return;
        }
        double phi = 0.0, dlon = 0.0;
        TmInverse(6378137.0, 0.00335281066474, phi, dlon, *c1, *c2, 0.9996, 0.0, 500000.0);
        lat = phi * kGrader;
        lon = dlon * kGrader + meridian;
    } else if (*code == 6) {
        lat = *c1;
        lon = *c2;
    } else {
        *status = 30;
        return;
    }
    bool apen = gTilstand.grid.erApen();
    vern<int32_t>(status, 1, [&] { apen = apen || ApneGrid(gTilstand.grid, finnDatafil(gridNavn()), gTilstand.hode); });
    if (!apen) {
        *status = 1;
        return;
    }
    const double h = GridVerdiGrader(gTilstand.grid, gTilstand.hode, lat, lon);
    *height = h;
    if (std::fabs(h - kIngenVerdi) < 0.001)
        *status = 2;
    else if (std::fabs(h - kLesefeil) < 0.001)
        *status = 3;
    else
        *status = 0;
}

VELMAR_EXPORT void __gde2(const int32_t* unit, const double* lat, const double* lon, double* height, int32_t* status)
{
    const std::lock_guard laas(gLaas);
    // The caller's unit names a file slot of its own; this grid never
    // displaces the one __velmar keeps.
    static_cast<void>(unit);
    vern<int32_t>(status, 1, [&] {
        GridFil grid;
        GridHode hode;
        if (!ApneGrid(grid, finnDatafil(gridNavn()), hode)) {
            *status = 1;
            return;
        }
        *height = GridVerdiGrader(grid, hode, *lat, *lon);
    });
}

} // extern "C"

static_assert(std::is_same_v<decltype(__InitRvTrans), velmar::InitRvTrans>);
static_assert(std::is_same_v<decltype(__velmar), velmar::Velmar>);
static_assert(std::is_same_v<decltype(__gde2), velmar::Gde2>);

#define VELMAR_ALIAS(navn) \
    extern "C" VELMAR_EXPORT decltype(__##navn) _##navn __attribute__((alias("__" #navn)));
VELMAR_ALIAS(InitRvTrans)
VELMAR_ALIAS(velmar)
VELMAR_ALIAS(gde2)
