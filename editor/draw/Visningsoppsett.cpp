// The view settings handed to the drawing.
#include "TR_Innstilling.h"
#include "TR_Visningsoppsett.h"

namespace {

TR_Innstilling<TR_Visningsoppsett> g_VisningsoppsettTR;

} // namespace

// The raster and point-cloud parts go to their own holders as well as into the stored set-up,
// because TR_HentVisningsoppsett takes those two from the holders. Without either call, that part
// of a new set-up would vanish on the next read.
void TR_SettVisningsoppsett(const TR_Visningsoppsett& oppsett)
{
    g_VisningsoppsettTR.Sett(oppsett);
    R_SettRasteroppsett(oppsett.Raster);
    SettPunktskyTegning(oppsett.Punktsky);
}

TR_Visningsoppsett TR_HentVisningsoppsett()
{
    // The raster and point-cloud set-ups may also have been set on their own.
    TR_Visningsoppsett o = g_VisningsoppsettTR.Hent();
    o.Raster = R_HentRasteroppsett();
    o.Punktsky = HentPunktskyTegning();
    return o;
}

void TR_SettRammeoppsett(const TR_Rammeoppsett& punktsky, const TR_Rammeoppsett& raster,
                         std::u16string_view rasterEtikett)
{
    // The whole set-up is stored back, so it starts from the current one to keep the remaining
    // fields.
    TR_Visningsoppsett o = TR_HentVisningsoppsett();
    o.PunktskyRammer = punktsky;
    o.RasterRammer = raster;
    o.RasterEtikett = std::u16string(rasterEtikett);
    g_VisningsoppsettTR.Sett(o);
}

void TR_SettLagvisning(cTegneregler& regler, int16_t lagtype, uint32_t rutenettTransparens)
{
    // The stored copy is enough here, since neither Raster nor Punktsky is used.
    const TR_Visningsoppsett o = g_VisningsoppsettTR.Hent();
    regler.Lagtype = lagtype;
    regler.RutenettTransparens = rutenettTransparens;
    regler.RasterTransparens = o.RasterTransparens;
    regler.RasterResampling = o.RasterResampling;
    regler.SkraverMedKartet = o.SkraverMedKartet;
    regler.RoterTekstUtenRetning = o.RoterTekstUtenRetning;
    regler.RoterSymbolUtenRetning = o.RoterSymbolUtenRetning;
}
