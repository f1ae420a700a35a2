/*
 * Translates the stored raster, point-cloud and rotation records into the one view record that the
 * drawing works from. LagTegnevisning copies and normalises the plain fields and calls
 * LagPunktskyRammer and LagRasterRammer for the two file outlines, which both finish through
 * tegnevisningUtseende. KobleTegnevisning hands the layer administration a function that runs this
 * translation on demand. The translations keep no state: the result depends on nothing but the
 * records passed in.
 */
#include "Tegnevisning.h"

#include <algorithm>
#include <array>

#include "CLagAdmin.h"
#include "Mottakere.h"

namespace {

// One part of an outline: on, colour, and the hatch pattern or line type.
struct cTegnevisningDel {
    int32_t paa;
    uint32_t farge;
    int16_t stil;
};

// The hatched coverage, the outline and the label of an outline set-up.
void tegnevisningUtseende(TR_Rammeoppsett& r, cTegnevisningDel fyll, cTegnevisningDel ramme,
                          cTegnevisningDel etikett, double hoyde)
{
    r.fyll = fyll.paa != 0, r.fyllFarge = fyll.farge, r.skravur = fyll.stil;
    r.ramme = ramme.paa != 0, r.rammeFarge = ramme.farge, r.pennStil = ramme.stil;
    // The label has no pattern, so etikett.stil is not read here and the callers pass 0 for it.
    r.etikett = etikett.paa != 0, r.etikettFarge = etikett.farge, r.etikettHoyde = hoyde;
}

} // namespace

TR_Rammeoppsett LagPunktskyRammer(const cLasOppsett& las)
{
    TR_Rammeoppsett r;
    const auto& info = las.Info;
    const std::array<int32_t, 3> grense{las.MstkDetaljStor, las.MstkStorMiddels, las.MstkMiddelsLiten};
    const auto paa = [&](size_t i) { return info[i] != 0; };
    // The first pair of neighbouring bands that agree shares a range; with
    // none, the two middle bands share one, shown when either is on.
    size_t par = 1;
    // With the switches on, on, off, on the first pair agrees and par is 0; with on, off, off, on
    // it is 1. With on, off, on, off no pair agrees and par keeps its starting value 1.
    for (size_t i = 0; i < 3; ++i)
        if (paa(i) == paa(i + 1)) {
            par = i;
            break;
        }
    // The limit between the two joined bands drops out and the other two become A and B. For par 0
    // that leaves grense[1] and grense[2], and the middle range takes its switch from paa(2), the
    // first band after the pair.
    switch (par) {
    case 0:
        r.mstkA = grense[1], r.mstkB = grense[2];
        r.visOpptil = paa(0), r.visMellom = paa(2), r.visOver = paa(3);
        break;
    case 1:
        r.mstkA = grense[0], r.mstkB = grense[2];
        r.visOpptil = paa(0), r.visMellom = paa(1) || paa(2), r.visOver = paa(3);
        break;
    default:
        r.mstkA = grense[0], r.mstkB = grense[1];
        r.visOpptil = paa(0), r.visMellom = paa(1), r.visOver = paa(2);
        break;
    }
    tegnevisningUtseende(r, {las.TegnSkravur, las.FargeSkravur, las.SkravurMonster},
                         {las.TegnOmriss, las.FargeOmriss, las.OmrissLinjetype}, {las.TegnFilnavn, las.FargeFilnavn, 0},
                         las.FilnavnHoyde);
    return r;
}

TR_Rammeoppsett LagRasterRammer(const cRasterOppsett& raster)
{
    // Large scale: the scale number up to the limit.
    TR_Rammeoppsett r;
    // With A equal to B the middle range has no width, so the three ranges act as two.
    r.mstkA = r.mstkB = raster.Mstkt;
    r.visOpptil = raster.InfoStor != 0;
    r.visMellom = r.visOver = raster.InfoLiten != 0;
    tegnevisningUtseende(r, {raster.Skravur, raster.SkravurFarge, raster.SkravurMonster},
                         {raster.Omriss, raster.OmrissFarge, raster.OmrissLinjetype},
                         {raster.Egenskap, raster.EgenskapFarge, 0}, raster.EgenskapTekstHoyde);
    return r;
}

TR_Visningsoppsett LagTegnevisning(const cRasterOppsett& raster, const cLasOppsett& las,
                                   const cRotasjonOppsett& rotasjon)
{
    TR_Visningsoppsett o;
    // 0 none, 1 white, 2 black.
    o.RasterTransparens = raster.TransparentFarge == 1 ? 0x2FFFFFFu : raster.TransparentFarge == 2 ? 0x2000000u : 0u;
    // Values outside 0 to 2 are pulled to the nearest end: -1 gives 0 and 7 gives 2.
    o.RasterResampling = std::clamp(raster.Interpolering, 0, 2);
    o.SkraverMedKartet = rotasjon.FlateMonster != 0;
    o.RoterTekstUtenRetning = rotasjon.TxtUtenRetning != 0;
    o.RoterSymbolUtenRetning = rotasjon.SymbolUtenRetning != 0;
    o.Raster.Mstkt = raster.Mstkt;
    o.Raster.BildeStor = raster.BildeStor != 0;
    o.Raster.BildeLiten = raster.BildeLiten != 0;
    for (size_t i = 0; i < 4; ++i) {
        o.Punktsky.baand[i].tegn = las.TegnLas[i] != 0;
        o.Punktsky.baand[i].symbol = las.Symbol[i];
    }
    o.Punktsky.grense = {las.MstkDetaljStor, las.MstkStorMiddels, las.MstkMiddelsLiten};
    o.Punktsky.klasseMaske = las.Punktvalg;
    o.Punktsky.fargemodus = las.Fargevalg;
    o.Punktsky.maksIntensitet = las.MaksIntensitet;
    o.PunktskyRammer = LagPunktskyRammer(las);
    o.RasterRammer = LagRasterRammer(raster);
    o.RasterEtikett = raster.EgenskapZozoNavn.empty() ? std::u16string(u"...BILDE-FIL") : raster.EgenskapZozoNavn;
    return o;
}

void KobleTegnevisning(CLagAdmin& admin)
{
    // The function captures nothing and calls Hent for all three records each time it runs, so it
    // works from what they give at that moment, not from values frozen at the coupling.
    admin.SettVisningsoppsettKilde(
        [] { return LagTegnevisning(Rastervalg().Hent(), Lasvalg().Hent(), Rotasjonsvalg().Hent()); });
}
