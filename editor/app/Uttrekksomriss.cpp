/*
 * Draws the open extract's two regions, the cut-out first and the task region after it, through
 * one helper that builds a region from the rings, cuts it to the data extent and draws what is
 * left. Without a data extent the rings are drawn whole.
 */
#include "Uttrekksomriss.h"

#include <array>
#include <memory>

#include <ogr_geometry.h>

#include "Datafilaapning.h"
#include "GavloOmraade.h"
#include "cRegion.h"

namespace {

// The rings as one region, cut to the box when there is one.
void uttrekksomrissTegnEn(GH_Tegner& motor, const cRingRegion& kilde, uint32_t farge, const std::array<double, 4>* boks)
{
    const std::unique_ptr<cRegion> ringer = RegionFraRinger(kilde, -9999);
    if (ringer->ErTom())
        return;
    // A copy owned here: the intersection below takes its place, while ringer keeps its own
    // geometry.
    std::unique_ptr<OGRGeometry> tegnes(ringer->HentGeometri()->clone());
    if (boks) {
        cRegion omr;
        omr.SettRektangel((*boks)[0], (*boks)[1], (*boks)[2], (*boks)[3]);
        std::unique_ptr<OGRGeometry> snitt(tegnes->Intersection(omr.HentGeometri()));
        // A null result means the intersection failed; the region is then left out rather than
        // drawn uncut.
        if (!snitt)
            return;
        tegnes = std::move(snitt);
    }
    cRegion region;
    if (region.LeggTilGeometri(tegnes.get()) != 0 || region.ErTom())
        return;
    region.TegnMed(motor, farge);
}

} // namespace

void TegnUttrekksomriss(GH_Tegner& motor)
{
    if (!VisUttrekksomriss())
        return;
    std::array<double, 4> omraade{};
    const bool harOmraade = HentDataomraade(omraade);
    uttrekksomrissTegnEn(motor, HentUttrekksregion(), 0xC0C0E0, harOmraade ? &omraade : nullptr);
    uttrekksomrissTegnEn(motor, HentOppgaveregion(), 0xE0E0E0, harOmraade ? &omraade : nullptr);
}
