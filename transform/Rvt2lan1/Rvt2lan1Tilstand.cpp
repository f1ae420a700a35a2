#include "Rvt2lan1Tilstand.h"

#include <dlfcn.h>

namespace rvt {

namespace {

Rvt2lan1Tilstand gTilstand;
std::mutex gLaas;
const char kAnker = 0;

} // namespace

Rvt2lan1Tilstand& tilstand() { return gTilstand; }

std::unique_lock<std::mutex> modulLaas() { return std::unique_lock<std::mutex>(gLaas); }

std::array<char, kNavnBredde>& enhetNavn(int16_t enhet)
{
    return gTilstand.filnavn[static_cast<std::size_t>(enhet - kForsteEnhet)];
}

void geoideHoyde(double latGrader, double lonGrader, double& n, int32_t& status)
{
    const auto& navn = enhetNavn(kGeoideEnhet);
    GeoideHoyde(gTilstand.geoide, std::string_view(navn.data(), navn.size()), latGrader, lonGrader, n, status);
}

std::filesystem::path bibliotekMappe()
{
    Dl_info info{};
    if (dladdr(&kAnker, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

} // namespace rvt
