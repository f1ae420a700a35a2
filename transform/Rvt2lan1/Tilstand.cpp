/*
 * Ties unit numbers to stored file names and reads grid values through them. Naming a unit raises
 * its count and makes the grid that depends on it check its file again. The height and velocity
 * look-ups pass the stored name along on each call, so a new name takes effect at the next one.
 */
#include "Tilstand.h"

#include <cmath>

#include "Tekst.h"

namespace rvt {

std::array<char, kNavnBredde>& Rvt2lan1Tilstand::enhetNavn(int16_t enhet)
{
    // The unit must be 11 to 15, as nothing here checks it: 11 is slot 0, 15 is slot 4.
    return filnavn[static_cast<std::size_t>(enhet - kForsteEnhet)];
}

void Rvt2lan1Tilstand::settEnhetNavn(int16_t enhet, std::string_view navn)
{
    auto& felt = enhetNavn(enhet);
    skrivBlankfylt(felt.data(), felt.size(), navn);
    ++filnavnUtgave[static_cast<std::size_t>(enhet - kForsteEnhet)];
    // A grid named again is looked at on its next use, even under the same name.
    if (enhet == kGeoideEnhet)
        geoide.sjekkNeste();
    else if (enhet >= kFartNordEnhet && enhet <= kFartHoydeEnhet)
        fart[static_cast<std::size_t>(enhet - kFartNordEnhet)].sjekkNeste();
    // Without a common-point file of its own the library looks for one beside
    // the geoid file.
    const std::string_view egen(fellesPunktFil.data(), fellesPunktFil.size());
    // Blanks count as a name here; only a field of nothing but zero characters passes.
    if (enhet == kGeoideEnhet && egen.find_first_not_of('\0') == std::string_view::npos)
        felles.bygget = false;
}

uint64_t Rvt2lan1Tilstand::enhetUtgave(int16_t enhet) const
{
    return filnavnUtgave[static_cast<std::size_t>(enhet - kForsteEnhet)];
}

void Rvt2lan1Tilstand::geoideHoyde(double latGrader, double lonGrader, double& n, int32_t& status)
{
    const auto& navn = enhetNavn(kGeoideEnhet);
    GeoideHoyde(geoide, std::string_view(navn.data(), navn.size()), latGrader, lonGrader, n, status);
}

int32_t Rvt2lan1Tilstand::GridVerdiPos(int16_t enhet, double latGrader, double lonGrader, double& verdi)
{
    if (enhet < kFartNordEnhet || enhet > kFartHoydeEnhet)
        return 1;
    GridKilde& kilde = fart[static_cast<std::size_t>(enhet - kFartNordEnhet)];
    const auto& navn = enhetNavn(enhet);
    if (!kilde.hent(std::string_view(navn.data(), navn.size())))
        return 1;
    verdi = GridVerdiGrader(kilde.fil(), kilde.hode(), latGrader, lonGrader);
    // The marker value is already in verdi by now, so a caller must look at the status before
    // using it. Status 1 leaves verdi untouched.
    if (std::fabs(verdi - kIngenVerdi) < 0.001)
        return 2;
    if (std::fabs(verdi - kLesefeil) < 0.001)
        return 3;
    return 0;
}

} // namespace rvt
