/*
 * Binds the view's settings to registry values through one table and moves them between the fields
 * and the registry. A row names key, value name, storage code, field, default and the passes it
 * takes part in, so defaults, reading and writing all walk the same list. The constructor fills in
 * the defaults, LesOppstart then reads the few start-up values, LesForrige the rest followed by
 * the hand-over, and SkrivRegister puts the rows back. The printer's name and driver block stay
 * outside the table and have their own reader and writer. The last methods only take window values
 * into memory.
 */
#include "cParamView.h"

#include "cParamDoc.h"

namespace {

// Shorthand for the field column of the table. It takes nested members and single array elements
// alike, such as Skriv.Mstk or Vindu[0], so an array is stored as one named value for each
// element. It is undefined again after the table to keep the one-letter name from reaching later
// code.
#define F(x) INNSTILLING_FELT(cParamView, x)

// The passes a row takes part in: O is read by LesOppstart, A by LesForrige, S is written by
// SkrivRegister. Each row has S. Komfil has O without A, so the later reader leaves it alone,
// while PrinterTittelFont has all three and is read in both passes. A new row without S would
// never be saved.
constexpr uint8_t O = I_OPPSTART, A = I_FORRIGE, S = I_SKRIV;
// The storage code has to suit the field and its default: b8 goes with the floating-point values,
// sz with the strings, dw with the colours and Las.Punktvalg, b2 and b4 with the other integers,
// and b92 with the title font alone.
constexpr RegKode b2 = RegKode::B2, b4 = RegKode::B4, b8 = RegKode::B8, dw = RegKode::DWORD, sz = RegKode::SZ,
                  b92 = RegKode::B92;

// The key paths and value names are the stored format: after a change here, values saved under the
// old name are no longer found. Under this key Vindu runs Nv, Ov, Oh, Nh with A before N, so
// VinduOvA is Vindu[2].
constexpr char16_t kGen[] = u"\\Fil\\Generell";
// PrintVindu and PrintClipRgn start at Ov and end at Nv, unlike Vindu, which starts at Nv.
// VinduNvA is Vindu[0] but PrintVinduNvA is PrintVindu[6], so copying one array straight into the
// other would move each corner one place.
constexpr char16_t kSkriv[] = u"\\Fil\\Skriv";
constexpr char16_t kTf[] = u"\\Fil\\SkrivTegnforklDetaljer";
// AntBitsReduksjon and ReduserFra under this key share the field RasterUtskrift.ReduserFra. If 4
// is stored under the first and 8 under the second, the field ends as 8, because ReduserFra stands
// later in the table. Swapping the two rows would change the result; their defaults are both 4 and
// should stay equal.
constexpr char16_t kRu[] = u"\\Fil\\SkrivRaster";
// InfoStor and InfoLiten exist both here and under the LAS key, for different fields. A value name
// alone therefore does not identify a row; key and name are needed together.
constexpr char16_t kRaster[] = u"\\Tegn\\Rasteroppsett";
// The arrays TegnLas, Symbol and Info have four steps, 0 Detalj, 1 Stor, 2 Middels, 3 Liten. Three
// limits lie between neighbouring steps, by default 200, 600 and 3000, so a further step needs a
// new limit as well as a new element in all three arrays.
constexpr char16_t kLas[] = u"\\Tegn\\LAS-oppsett";
// ToPunkt holds both A values first and then both N values (AP1, AP2, NP1, NP2), not A and N in
// turn as the window corners do. The KartId under this key belongs to Rotasjon and is separate
// from the one under "\Tegn\KartId".
constexpr char16_t kRoter[] = u"\\Tegn\\Roter";

// In the writer's order. Two names of one field: both are written with its
// value, and on reading the later one wins.
const cInnstilling<cParamView> kTabell[] = {
    {u"\\Fil\\Komfil", u"Navn", sz, F(Komfil), u"", O | S},
    {kGen, u"VinduNvA", b8, F(Vindu[0]), 0.0, A | S},
    {kGen, u"VinduNvN", b8, F(Vindu[1]), 0.0, A | S},
    {kGen, u"VinduOvA", b8, F(Vindu[2]), 0.0, A | S},
    {kGen, u"VinduOvN", b8, F(Vindu[3]), 0.0, A | S},
    {kGen, u"VinduOhA", b8, F(Vindu[4]), 0.0, A | S},
    {kGen, u"VinduOhN", b8, F(Vindu[5]), 0.0, A | S},
    {kGen, u"VinduNhA", b8, F(Vindu[6]), 0.0, A | S},
    {kGen, u"VinduNhN", b8, F(Vindu[7]), 0.0, A | S},
    {kSkriv, u"BokstaverSomFlater", b4, F(Skriv.BokstaverSomFlater), 1, A | S},
    {kSkriv, u"PlotteFilNavn", sz, F(Skriv.PlotteFilNavn), u"", A | S},
    {kSkriv, u"TegnForklaring", b4, F(Skriv.TegnForklaring), 0, A | S},
    {kSkriv, u"Mstk", b8, F(Skriv.Mstk), 0.0, A | S},
    {kSkriv, u"VisPrintVindu", b4, F(Skriv.VisPrintVindu), 0, A | S},
    {kSkriv, u"ForskyvN", b8, F(Skriv.ForskyvN), 35.0, A | S},
    {kSkriv, u"ForskyvA", b8, F(Skriv.ForskyvA), 35.0, A | S},
    {kSkriv, u"Ramme", b4, F(Skriv.Ramme), 1, A | S},
    {kSkriv, u"RammeFarve", dw, F(Skriv.RammeFarve), 0, A | S},
    {kSkriv, u"RammeBr", b8, F(Skriv.RammeBr), 0.18, A | S},
    {kSkriv, u"Innpass", b4, F(Skriv.Innpass), 0, A | S},
    {kSkriv, u"InnpassFarve", dw, F(Skriv.InnpassFarve), 0, A | S},
    {kSkriv, u"InnpassBr", b8, F(Skriv.InnpassBr), 0.18, A | S},
    {kSkriv, u"HjKoord", b4, F(Skriv.HjKoord), 0, A | S},
    {kSkriv, u"HjKoordFarve", dw, F(Skriv.HjKoordFarve), 0, A | S},
    {kSkriv, u"HjKoordHoyde", b8, F(Skriv.HjKoordHoyde), 2.0, A | S},
    {kSkriv, u"Titteltekst", sz, F(Skriv.Titteltekst), u"", A | S},
    {kSkriv, u"PrinterTittelFont", b92, F(Skriv.PrinterTittelFont), {}, O | A | S},
    {kSkriv, u"TittelHoyde", b8, F(Skriv.TittelHoyde), 8.0, A | S},
    {kSkriv, u"PrintVinduMinA", b8, F(Skriv.PrintVinduMinMax[0]), 0.0, A | S},
    {kSkriv, u"PrintVinduMinN", b8, F(Skriv.PrintVinduMinMax[1]), 0.0, A | S},
    {kSkriv, u"PrintVinduMaxA", b8, F(Skriv.PrintVinduMinMax[2]), 0.0, A | S},
    {kSkriv, u"PrintVinduMaxN", b8, F(Skriv.PrintVinduMinMax[3]), 0.0, A | S},
    {kSkriv, u"PrintVinduOvA", b8, F(Skriv.PrintVindu[0]), 0.0, A | S},
    {kSkriv, u"PrintVinduOvN", b8, F(Skriv.PrintVindu[1]), 0.0, A | S},
    {kSkriv, u"PrintVinduOhA", b8, F(Skriv.PrintVindu[2]), 0.0, A | S},
    {kSkriv, u"PrintVinduOhN", b8, F(Skriv.PrintVindu[3]), 0.0, A | S},
    {kSkriv, u"PrintVinduNhA", b8, F(Skriv.PrintVindu[4]), 0.0, A | S},
    {kSkriv, u"PrintVinduNhN", b8, F(Skriv.PrintVindu[5]), 0.0, A | S},
    {kSkriv, u"PrintVinduNvA", b8, F(Skriv.PrintVindu[6]), 0.0, A | S},
    {kSkriv, u"PrintVinduNvN", b8, F(Skriv.PrintVindu[7]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnOvA", b8, F(Skriv.PrintClipRgn[0]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnOvN", b8, F(Skriv.PrintClipRgn[1]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnOhA", b8, F(Skriv.PrintClipRgn[2]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnOhN", b8, F(Skriv.PrintClipRgn[3]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnNhA", b8, F(Skriv.PrintClipRgn[4]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnNhN", b8, F(Skriv.PrintClipRgn[5]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnNvA", b8, F(Skriv.PrintClipRgn[6]), 0.0, A | S},
    {kSkriv, u"PrintClipRgnNvN", b8, F(Skriv.PrintClipRgn[7]), 0.0, A | S},
    {u"\\Fil\\SkrivJustMstk", u"mJustNord", b8, F(Skriv.JustNord), 100.0, A | S},
    {u"\\Fil\\SkrivJustMstk", u"mJustAust", b8, F(Skriv.JustAust), 100.0, A | S},
    {kTf, u"Fil", sz, F(Tegnforklaring.Fil), u"", A | S},
    {kTf, u"ForskyvN", b8, F(Tegnforklaring.ForskyvN), 10.0, A | S},
    {kTf, u"ForskyvA", b8, F(Tegnforklaring.ForskyvA), 35.0, A | S},
    {kTf, u"ForholdTilArk", b4, F(Tegnforklaring.ForholdTilArk), 0, A | S},
    {kTf, u"TilArket", b4, F(Tegnforklaring.TilArket), 1, A | S},
    {kTf, u"TilKartet", b4, F(Tegnforklaring.TilKartet), 0, A | S},
    {kTf, u"Mstk", b8, F(Tegnforklaring.Mstk), 1000.0, A | S},
    {kTf, u"Ramme", b4, F(Tegnforklaring.Ramme), 0, A | S},
    {kTf, u"RammeFarve", dw, F(Tegnforklaring.RammeFarve), 0, A | S},
    {kTf, u"RammeBr", b8, F(Tegnforklaring.RammeBr), 0.18, A | S},
    {kTf, u"Bakgrunn", b4, F(Tegnforklaring.Bakgrunn), 0, A | S},
    {kTf, u"BakgrunnFarve", dw, F(Tegnforklaring.BakgrunnFarve), 0xFFFFFF, A | S},
    {kRu, u"Format", sz, F(RasterUtskrift.Format), u"", A | S},
    {kRu, u"SubFormat", sz, F(RasterUtskrift.SubFormat), u"", A | S},
    {kRu, u"Antbits", b4, F(RasterUtskrift.Antbits), 24, A | S},
    {kRu, u"AntBitsReduksjon", b2, F(RasterUtskrift.ReduserFra), 4, A | S},
    {kRu, u"SkrivGeoreferanse", b4, F(RasterUtskrift.SkrivGeoreferanse), 0, A | S},
    {kRu, u"SkrivWorldfile", b4, F(RasterUtskrift.SkrivWorldfile), 0, A | S},
    {kRu, u"ZozoFil", sz, F(RasterUtskrift.ZozoFil), u"", A | S},
    {kRu, u"BildeFil", sz, F(RasterUtskrift.BildeFil), u"", A | S},
    {kRu, u"DatoTidNavn", sz, F(RasterUtskrift.DatoTidNavn), u"", A | S},
    {kRu, u"DatoTidVerdi", sz, F(RasterUtskrift.DatoTidVerdi), u"DATO", A | S},
    {kRu, u"Tegnforklaring", b4, F(RasterUtskrift.Tegnforklaring), 0, A | S},
    {kRu, u"Mstk", b8, F(RasterUtskrift.Mstk), 5000.0, A | S},
    {kRu, u"ForskyvN", b8, F(RasterUtskrift.ForskyvN), 0.0, A | S},
    {kRu, u"ForskyvA", b8, F(RasterUtskrift.ForskyvA), 0.0, A | S},
    {kRu, u"Bildeutstrekning-NS", b8, F(RasterUtskrift.BildeutstrekningNS), 8.0, A | S},
    {kRu, u"Bildeutstrekning-AV", b8, F(RasterUtskrift.BildeutstrekningAV), 12.0, A | S},
    {kRu, u"Opplosning", b2, F(RasterUtskrift.Opplosning), 508, A | S},
    {kRu, u"OpplosningEgendefinert", b2, F(RasterUtskrift.OpplosningEgendefinert), 508, A | S},
    {kRu, u"ReduserFra", b2, F(RasterUtskrift.ReduserFra), 4, A | S},
    {kRu, u"ReduserFraEgendefinert", b2, F(RasterUtskrift.ReduserFraEgendefinert), 8, A | S},
    {kRu, u"Standardvalg", b4, F(RasterUtskrift.Standardvalg), 0, A | S},
    {kRu, u"Formatvalg", b4, F(RasterUtskrift.Formatvalg), 55, A | S},
    {kRu, u"FormatvalgEgendefinert", b4, F(RasterUtskrift.FormatvalgEgendefinert), -1, A | S},
    {kRu, u"SubFormatvalg", b4, F(RasterUtskrift.Formatvalg), 55, A | S},
    {kRu, u"SubFormatvalgEgendefinert", b4, F(RasterUtskrift.SubFormatvalgEgendefinert), -1, A | S},
    {kRu, u"VisPrintRasterVindu", b4, F(RasterUtskrift.VisPrintRasterVindu), 0, A | S},
    {kRu, u"LagPalett", b4, F(RasterUtskrift.LagPalett), 0, A | S},
    {kRu, u"Ramme", b4, F(RasterUtskrift.Ramme), 0, A | S},
    {kRu, u"RammeFarve", dw, F(RasterUtskrift.RammeFarve), 0, A | S},
    {kRu, u"RammeBr", b8, F(RasterUtskrift.RammeBr), 0.18, A | S},
    {u"\\Tegn\\Oppsett", u"KlikkzoomFaktor", b4, F(KlikkzoomFaktor), 4, A | S},
    {u"\\Tegn\\Oppsett", u"MstkLinjal", b4, F(MstkLinjal), 0, A | S},
    {u"\\Tegn\\Oppsett", u"Nordpil", b4, F(Nordpil), 0, A | S},
    {kRaster, u"BildeStor", b4, F(Raster.BildeStor), 1, A | S},
    {kRaster, u"BildeLiten", b4, F(Raster.BildeLiten), 1, A | S},
    {kRaster, u"InfoStor", b4, F(Raster.InfoStor), 0, A | S},
    {kRaster, u"InfoLiten", b4, F(Raster.InfoLiten), 0, A | S},
    {kRaster, u"Mstkt", b4, F(Raster.Mstkt), 20000, A | S},
    {kRaster, u"MinneMB", b4, F(Raster.MinneMB), 0, A | S},
    {kRaster, u"TransparentFarge", b4, F(Raster.TransparentFarge), 1, A | S},
    {kRaster, u"Interpolering", b4, F(Raster.Interpolering), 0, A | S},
    {kRaster, u"Skravur", b4, F(Raster.Skravur), 1, A | S},
    {kRaster, u"SkravurFarge", dw, F(Raster.SkravurFarge), 0xC0C0C0, A | S},
    {kRaster, u"SkravurMonster", b2, F(Raster.SkravurMonster), 2, A | S},
    {kRaster, u"Omriss", b4, F(Raster.Omriss), 1, A | S},
    {kRaster, u"OmrissFarge", dw, F(Raster.OmrissFarge), 0xFFFF, A | S},
    {kRaster, u"OmrissLinjetype", b2, F(Raster.OmrissLinjetype), 0, A | S},
    {kRaster, u"Egenskap", b4, F(Raster.Egenskap), 0, A | S},
    {kRaster, u"EgenskapFarge", dw, F(Raster.EgenskapFarge), 0x80FF, A | S},
    {kRaster, u"EgenskapZozoNavn", sz, F(Raster.EgenskapZozoNavn), u"...BILDE-FIL", A | S},
    {kRaster, u"EgenskapTekstHoyde", b8, F(Raster.EgenskapTekstHoyde), 4.0, A | S},
    {kLas, u"TegnLasDetalj", b4, F(Las.TegnLas[0]), 1, A | S},
    {kLas, u"SymbolDetalj", b4, F(Las.Symbol[0]), 3, A | S},
    {kLas, u"InfoDetalj", b4, F(Las.Info[0]), 0, A | S},
    {kLas, u"MstkDetaljStor", b4, F(Las.MstkDetaljStor), 200, A | S},
    {kLas, u"TegnLasStor", b4, F(Las.TegnLas[1]), 1, A | S},
    {kLas, u"SymbolStor", b4, F(Las.Symbol[1]), 1, A | S},
    {kLas, u"InfoStor", b4, F(Las.Info[1]), 0, A | S},
    {kLas, u"MstkStorMiddels", b4, F(Las.MstkStorMiddels), 600, A | S},
    {kLas, u"TegnLasMiddels", b4, F(Las.TegnLas[2]), 1, A | S},
    {kLas, u"SymbolMiddels", b4, F(Las.Symbol[2]), 0, A | S},
    {kLas, u"InfoMiddels", b4, F(Las.Info[2]), 0, A | S},
    {kLas, u"MstkMiddelsLiten", b4, F(Las.MstkMiddelsLiten), 3000, A | S},
    {kLas, u"TegnLasLiten", b4, F(Las.TegnLas[3]), 0, A | S},
    {kLas, u"SymbolLiten", b4, F(Las.Symbol[3]), 0, A | S},
    {kLas, u"InfoLiten", b4, F(Las.Info[3]), 1, A | S},
    {kLas, u"Punktvalg", dw, F(Las.Punktvalg), -1, A | S},
    {kLas, u"Fargevalg", b4, F(Las.Fargevalg), 0, A | S},
    {kLas, u"MaksIntensitet", b2, F(Las.MaksIntensitet), 255, A | S},
    {kLas, u"TegnSkravur", b4, F(Las.TegnSkravur), 1, A | S},
    {kLas, u"FargeSkravur", dw, F(Las.FargeSkravur), 0xC0C0C0, A | S},
    {kLas, u"SkravurMonster", b2, F(Las.SkravurMonster), 2, A | S},
    {kLas, u"TegnOmriss", b4, F(Las.TegnOmriss), 1, A | S},
    {kLas, u"FargeOmriss", dw, F(Las.FargeOmriss), 0xFFFF, A | S},
    {kLas, u"OmrissLinjetype", b2, F(Las.OmrissLinjetype), 0, A | S},
    {kLas, u"TegnFilnavn", b4, F(Las.TegnFilnavn), 0, A | S},
    {kLas, u"FargeFilnavn", dw, F(Las.FargeFilnavn), 0x80FF, A | S},
    {kLas, u"FilnavnHoyde", b8, F(Las.FilnavnHoyde), 4.0, A | S},
    {kLas, u"TegnNytt", b4, F(Las.TegnNytt), 1, A | S},
    {kRoter, u"Roter", b4, F(Rotasjon.Roter), 0, A | S},
    {kRoter, u"FlateMonster", b4, F(Rotasjon.FlateMonster), 0, A | S},
    {kRoter, u"TxtUtenRetning", b4, F(Rotasjon.TxtUtenRetning), 0, A | S},
    {kRoter, u"SymbolUtenRetning", b4, F(Rotasjon.SymbolUtenRetning), 0, A | S},
    {kRoter, u"2PktAP1", b8, F(Rotasjon.ToPunkt[0]), 0.0, A | S},
    {kRoter, u"2PktAP2", b8, F(Rotasjon.ToPunkt[1]), 0.0, A | S},
    {kRoter, u"2PktNP1", b8, F(Rotasjon.ToPunkt[2]), 0.0, A | S},
    {kRoter, u"2PktNP2", b8, F(Rotasjon.ToPunkt[3]), 0.0, A | S},
    {kRoter, u"Radio", b4, F(Rotasjon.Radio), 0, A | S},
    {kRoter, u"GonTast", b8, F(Rotasjon.GonTast), 0.0, A | S},
    {kRoter, u"KartIdSone", b2, F(Rotasjon.KartIdSone), 0, A | S},
    {kRoter, u"KartId", sz, F(Rotasjon.KartId), u"", A | S},
    {u"\\Tegn\\KartId", u"KartId", sz, F(KartId), u"", A | S},
    {u"\\Tegn\\KartId", u"Akse", b2, F(KartIdAkse), 0, A | S},
    {u"\\Tegn\\Tast", u"Senterkoordinat", b4, F(Senterkoordinat), 0, A | S},
    {u"\\Tegn\\Tast", u"Målestokk", b4, F(TastMaalestokk), 500, A | S},
    {u"\\Tegn\\Polygon", u"Fil", sz, F(PolygonFil), u"", A | S},
    {u"\\Tegn\\Polygon", u"Navn", sz, F(PolygonNavn), u"", A | S},
    {u"\\Tegn\\Polygon", u"Verdi", sz, F(PolygonVerdi), u"", A | S},
    {u"\\3D\\Oppsett", u"ToSkjermer", b4, F(ToSkjermer), 1, A | S},
    {u"\\3D\\Oppsett", u"Dockable", b4, F(Dockable), 1, A | S},
};

#undef F

} // namespace

// The rows are constant and shared by all objects, so the span stays valid for the whole run. They
// hold no values of an object; the object is passed along with the table in each call.
std::span<const cInnstilling<cParamView>> cParamView::Tabell()
{
    return kTabell;
}

// Gives an object with usable defaults without reading the registry. reg may be null: start-up
// reading then keeps the defaults, and the printer methods return false.
cParamView::cParamView(cRegister* reg) : reg_(reg)
{
    // Must come before the font lines below: the font's row has an empty default, which would
    // otherwise replace them.
    SettTabellStandard(*this, Tabell());
    cLogFont& f = Skriv.PrinterTittelFont;
    // The height is not set here because it depends on the screen; LesOppstart supplies it when no
    // font is stored.
    f.vekt = 400;
    f.kvalitet = 2;
    f.pitchOgFamilie = 2;
    f.skrift = u"Arial";
}

// Nothing is saved on destruction; changes are lost unless SkrivRegister has run.
cParamView::~cParamView() = default;

// Assigns a freshly constructed object, so fields outside the table are reset along with the
// stored ones. reg_ is passed on to keep the registry connection. The title font is then without
// its screen-dependent height until LesOppstart runs again.
void cParamView::SettStandard()
{
    *this = cParamView(reg_);
}

// Reads the start-up rows, then settles the height of the title font. When none was stored,
// NiPunkt gives -12 at 96 dots per inch and -18 at 144; a negative height in a Windows font means
// character height, not cell height.
int cParamView::LesOppstart(int32_t dpiY)
{
    // The lookup must match a row in the table, since the result is dereferenced below without a
    // test. Renaming the font's value means changing it in both places.
    const cInnstilling<cParamView>* font = FinnInnstilling(Tabell(), kSkriv, u"PrinterTittelFont");
    bool funnet = false;
    if (reg_) {
        // The font is left out of the loop because its read result is needed on its own: it
        // decides whether the default height applies.
        for (const auto& e : Tabell())
            if ((e.sett & I_OPPSTART) && &e != font)
                LesInnstilling(*this, *reg_, e);
        funnet = LesInnstilling(*this, *reg_, *font);
    }
    // A stored font keeps its height; the default is 9 points here.
    if (!funnet)
        Skriv.PrinterTittelFont.hoyde = cParamDoc::NiPunkt(dpiY);
    // The result is 1 whether or not anything was found, so it does not tell the caller that
    // values were read.
    return 1;
}

// Fills the fields without handing them over, for callers that want the values alone.
void cParamView::LesForrigeVerdier()
{
    LesTabell(*this, reg_, Tabell(), I_FORRIGE);
}

// The values must be in the fields before AktiverAlle, or the receivers would be given the ones
// from before the read.
int cParamView::LesForrige()
{
    LesForrigeVerdier();
    AktiverAlle();
    return 1;
}

// Writes the fields as they stand now, start-up rows included. The printer entry is not among the
// rows and is saved by LagreSkriver.
bool cParamView::SkrivRegister(std::u16string* feil)
{
    return SkrivInnstillinger(*this, reg_, Tabell(), I_SKRIV, feil);
}

// Gives back the stored printer only when name, size and driver block are all present and agree.
// On false, navn and data keep what the caller had in them.
bool cParamView::LesSkriver(std::u16string& navn, std::vector<uint8_t>& data) const
{
    if (!reg_)
        return false;
    const auto n = LesInnstilling(*reg_, u"\\Fil\\Printer", u"Navn", RegKode::SZ);
    const auto storrelse = LesInnstilling(*reg_, u"\\Fil\\Printer", u"DrvSize", RegKode::B4);
    if (!n || !storrelse)
        return false;
    // The size arrives as a signed number, so a negative one is turned away before the conversion
    // to size_t below, where it would become a huge value.
    const int64_t antall = std::get<int64_t>(*storrelse);
    const auto drv = reg_->LesVerdi(kInnstillingRot, u"\\Fil\\Printer", u"Drv");
    if (antall < 0 || !drv)
        return false;
    // The block is compared with the size stored beside it: with DrvSize 500 and 480 bytes in Drv
    // the entry is refused. Size 0 with an empty block passes.
    const std::vector<uint8_t> b = cRegister::LagredeBytes(*drv);
    if (b.size() != static_cast<size_t>(antall))
        return false;
    // The outputs are assigned only after the last check, which keeps a refused entry from leaving
    // a new name beside old data.
    navn = std::get<std::u16string>(*n);
    data = b;
    return true;
}

// Stores the three values that LesSkriver expects. Without a registry it returns false and leaves
// feil untouched.
bool cParamView::LagreSkriver(std::u16string_view navn, const std::vector<uint8_t>& data, std::u16string* feil)
{
    if (!reg_)
        return false;
    // Name, size and block go out in one batch because they are only valid together. DrvSize is
    // taken from data itself, so it matches the block LesSkriver will measure.
    cRegisterBatch batch;
    batch.Sett(u"\\Fil\\Printer", u"Navn", plat::RegValue::string(std::u16string(navn)));
    batch.Sett(u"\\Fil\\Printer", u"DrvSize", plat::RegValue::dword(static_cast<uint32_t>(data.size())));
    batch.Sett(u"\\Fil\\Printer", u"Drv", plat::RegValue::binary(data));
    return reg_->SkrivBatch(kInnstillingRot, batch, feil);
}

// The corners must come in the order of the "\Fil\Generell" rows, Nv, Ov, Oh, Nh with A before N.
// They reach the registry at the next SkrivRegister.
void cParamView::HentVindu(const std::array<double, 8>& hjorner)
{
    Vindu = hjorner;
}

// Gjeldende has no row in the table, so this value lasts only as long as the object and is not
// saved.
void cParamView::HentTast(const cTastVindu& vindu)
{
    Gjeldende = vindu;
}

// TastVindu is likewise kept in memory only; SettStandard discards what was set here.
void cParamView::HentTastVindu(const std::array<double, 4>& hjorner)
{
    TastVindu = hjorner;
}
