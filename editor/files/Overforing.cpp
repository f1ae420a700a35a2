// The hand-overs of the three settings records: a group of fields copied
// into the module that keeps a working copy, converted where the module
// keeps it otherwise (a count of hundredths, a flag byte, a clamp, a text of
// a fixed size). Folder and file paths are handed over whole.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "GP_Oppsett.h"
#include "Mottakere.h"
#include "PekeInnstillinger.h"
#include "UT_Tegnsett.h"
#include "VisVariabler.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"

namespace {

int16_t til16(int32_t v)
{
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

uint8_t flagg(int32_t v)
{
    return v != 0 ? 1 : 0;
}

// The lines of a text, without their line ends; empty lines dropped.
std::vector<std::u16string> linjer(std::u16string_view tekst)
{
    std::vector<std::u16string> ut;
    size_t start = 0;
    while (start <= tekst.size()) {
        size_t slutt = tekst.find_first_of(u"\r\n", start);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        if (slutt > start)
            ut.emplace_back(tekst.substr(start, slutt - start));
        start = slutt + 1;
    }
    return ut;
}

} // namespace

int16_t BlinktidHundredeler(double sekunder)
{
    // Truncated, as a 16-bit count of hundredths: 0.29 s gives 28.
    const double h = std::trunc(sekunder * 100.0);
    if (!(h > 0.0))
        return 0;
    return h >= INT16_MAX ? INT16_MAX : static_cast<int16_t>(h);
}

// ---- the program settings ----

void cOppsett::Aktiver()
{
    AktiverKataloger();
    AktiverVisning();
    AktiverUtvalg();
    AktiverSammenligning();
}

void cOppsett::AktiverKataloger()
{
    Pekevalg().Sett({til16(PekPassiv), til16(PekRaster)});
    // The pointing search reads them from its own settings.
    PekeInnstillinger().Endre([this](cPekeInnstillinger& p) {
        p.VelgUavhengigAvUtvalg = PekPassiv != 0;
        p.PekRaster = PekRaster != 0;
    });
    AppKataloger k = HentAppKataloger();
    k.arbeid = KatalogArbeid;
    k.program = KatalogProgram;
    k.logg = KatalogLog;
    k.symboler = ErstattKatalogMakro(KatalogBdsMedAlias);
    k.makro = KatalogMko;
    k.uttrekk = KatalogGavloUttrekk;
    k.oppstart = Oppstartskataloger;
    SettAppKataloger(k);
}

int32_t cOppsett::AktiverVisning()
{
    UthevingVariabler().Endre([&](cUthevingVariabler& u) {
        u.MatrikkelVis = til16(MatrikkelVis);
        u.VbaseVis = til16(VbaseVis);
        u.Blinktid = BlinktidHundredeler(Blinktid);
        u.VisVarig = flagg(VisVarig);
        u.HuskUtheving = flagg(HuskUtheving);
        u.VisFlateHeldekkende = flagg(VisFlateHeldekkende);
        u.PanorerPunkt = flagg(PanorerPunkt);
        u.Zoom = til16(Zoom);
        u.ZoomMstk = ZoomMstk;
    });
    return ZoomMstk;
}

void cOppsett::AktiverUtvalg()
{
    Utvalgsvalg().Endre([&](cUtvalgsvalg& u) { u.Kombinasjon = til16(UtvalgKombinasjon); });
}

void cOppsett::HentUtvalg()
{
    UtvalgKombinasjon = Utvalgsvalg().Hent().Kombinasjon;
}

void cOppsett::AktiverSammenligning()
{
    const cSammenligning& s = Sammenligning;
    Sammenligningsvalg().Endre([&](cSammenligningsvalg& m) {
        m.Flagg = {s.OverseAnfTegn, s.OverseNullEtterKomma, s.OverseSisteStjerne, s.InfoEndringer,
                   s.KontrollerGinfo, s.KontrollerPinfo,      s.KontrollerKp,       s.KontrollerHoyde,
                   s.KontrollerDybde, s.BrukTreKoord,         s.BrukAvGiLin};
        m.Toleranse = s.Toleranse;
        m.ToleranseTiendel = s.Toleranse * 0.1;
        const int16_t n = std::clamp<int16_t>(s.AntOverseGi, 0, kMaksOverseGi);
        for (int16_t i = 0; i < kMaksOverseGi; ++i)
            m.OverseGi[static_cast<size_t>(i)] = i < n ? Kutt(s.OverseGi[static_cast<size_t>(i)], 2048) : u"";
        m.AntOverseGi = n;
    });
}

void cOppsett::HentSammenligning()
{
    cSammenligning& s = Sammenligning;
    Sammenligningsvalg().Endre([&](cSammenligningsvalg& m) {
        int32_t* felt[] = {&s.OverseAnfTegn,   &s.OverseNullEtterKomma, &s.OverseSisteStjerne, &s.InfoEndringer,
                           &s.KontrollerGinfo, &s.KontrollerPinfo,      &s.KontrollerKp,       &s.KontrollerHoyde,
                           &s.KontrollerDybde, &s.BrukTreKoord,         &s.BrukAvGiLin};
        for (size_t i = 0; i < m.Flagg.size(); ++i)
            *felt[i] = m.Flagg[i];
        s.Toleranse = m.Toleranse;
        const int16_t n = std::clamp<int16_t>(m.AntOverseGi, 0, kMaksOverseGi);
        for (int16_t i = 0; i < kMaksOverseGi; ++i) {
            auto& tekst = s.OverseGi[static_cast<size_t>(i)];
            if (i < n) {
                tekst = m.OverseGi[static_cast<size_t>(i)];
            } else {
                tekst.clear();
                m.OverseGi[static_cast<size_t>(i)].clear();
            }
        }
        s.AntOverseGi = n;
    });
}

// ---- the document settings ----

void cParamDoc::AktiverAlle()
{
    AktiverRedigering();
    AktiverLinkVisning();
    AktiverGruppeNr();
    // The full hand-over gives the second link attribute in place of the
    // first.
    VisningVariabler().Endre([&](cVisningVariabler& v) { v.LinkEgenskap = Kutt(AndreLinkEgenskap, 50); });
    AktiverUtvalgValg();
    AktiverKp();
    AktiverKryssing();
    AktiverKonsistens();
    AktiverSmaapolygon();
    AktiverFlate();
    AktiverFeilvisning();
}

void cParamDoc::AktiverRedigering()
{
    cRedigeringOppsett r = Redigering;
    r.GINavn = Kutt(r.GINavn, 50);
    r.GIVerdi = Kutt(r.GIVerdi, 20);
    r.KoNavn = Kutt(r.KoNavn, 50);
    r.KoVerdi = Kutt(r.KoVerdi, 20);
    Redigeringsvalg().Sett(std::move(r));
}

void cParamDoc::AktiverLinkVisning()
{
    VisningVariabler().Endre([&](cVisningVariabler& v) {
        v.LinkEgenskap = Kutt(LinkEgenskapsnavn, 50);
        v.Gruppefelt = Kutt(Gruppefelt, 50);
        v.GruppefeltMedNavn = til16(GruppefeltMedNavn);
        v.TrcSerie = TrcSerie;
        v.TrcMstk = TrcMstk;
    });
}

void cParamDoc::AktiverGruppeNr()
{
    if (VisGruppeType >= 0)
        return;
    // The leading digits of the text, as a number (0 without any).
    const std::string tall = UT_TilUtf8(VisGruppeNr);
    const char* p = tall.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    int32_t nr = 0;
    std::from_chars(p, tall.c_str() + tall.size(), nr);
    VisningVariabler().Endre([&](cVisningVariabler& v) { v.VisGruppeNr = nr; });
}

void cParamDoc::AktiverUtvalgValg()
{
    Utvalgsvalg().Endre([&](cUtvalgsvalg& u) {
        u.FlatePunkt = FlatePunkt;
        u.VelgRef = VelgRef;
        u.VelgNabo = VelgNabo;
    });
}

void cParamDoc::AktiverKp()
{
    GP_OPPSETT& g = GP_Oppsett();
    g.toleranse = KpToleranse;
    g.hoydeToleranse = KpHoydeToleranse;
    g.toleranseKvadrat = KpToleranse * KpToleranse;
    g.forflytningsfaktor = KpForflytningsfaktor;
    g.beregningsModus = KpBeregningsModus;
    g.beregnTypeLinje = KpBeregnTypeLinje;
    g.vekting = KpVekting != 0;
    g.knuteHoyde = KpKnuteHoyde != 0;
    g.knuteMotPunkt = KpKnuteMotPunkt != 0;
    g.kpNr = KpKPnr;
    g.knyttAktiveAktive = KpKnyttAktiveAktive != 0;
    g.knyttAktivePassive = KpKnyttAktivePassive != 0;
    g.knyttAktiveBakgrunn = KpKnyttAktiveBakgrunn != 0;
    g.feilvisning = KpFeilvisning;
    g.kantEgenskap = Kutt(KpKantEgenskap, 2048);
    g.kopiEgenskaper = linjer(KopiEgenskaper);
}

void cParamDoc::AktiverKryssing()
{
    Kryssingsvalg().Sett(Kryssing);
}

void cParamDoc::AktiverKonsistens()
{
    cKonsistensOppsett k = Konsistens;
    k.AntallLovlig = std::clamp<int16_t>(k.AntallLovlig, 2, 25);
    Konsistensvalg().Sett(k);
}

void cParamDoc::AktiverSmaapolygon()
{
    Smaapolygonvalg().Sett(Smaapolygon);
}

void cParamDoc::AktiverFlate()
{
    Flatevalg().Sett(Flate);
}

void cParamDoc::AktiverFeilvisning()
{
    Feilvisningsvalg().Sett(Feilvisning);
}

void cParamDoc::AktiverBuetangent()
{
    Buetangentvalg().Sett(Buetangent);
}

void cParamDoc::AktiverTverrprofil()
{
    Tverrprofilvalg().Sett(Tverrprofil);
}

// ---- the view settings ----

namespace {

// The drawing takes the new view settings at once (the administration's
// source reads the records just handed over).
void tegnevisningEndret()
{
    if (CLagAdmin* admin = HentLagAdmin())
        admin->OppdaterVisningsoppsett();
}

} // namespace

void cParamView::AktiverAlle()
{
    AktiverUtskrift();
    AktiverTegnforklaring();
    AktiverRasterUtskrift();
    AktiverTegning();
    AktiverRaster();
    AktiverLas();
    AktiverRotasjon();
    AktiverKartId();
    AktiverVindu();
    AktiverPolygon();
}

void SkrivTilUtskrift(const cSkrivOppsett& s, cUtskriftVariabler& u)
{
    u.BokstaverSomFlater = s.BokstaverSomFlater;
    u.PlotteFilNavn = s.PlotteFilNavn;
    u.Tegnforklaring = s.TegnForklaring;
    u.Mstk = s.Mstk;
    u.VisPrintVindu = s.VisPrintVindu;
    u.ForskyvN = s.ForskyvN;
    u.ForskyvA = s.ForskyvA;
    u.Ramme = s.Ramme != 0;
    u.RammeFarge = s.RammeFarve;
    u.RammeBredde = s.RammeBr;
    u.Innpass = s.Innpass != 0;
    u.InnpassFarge = s.InnpassFarve;
    u.InnpassBredde = s.InnpassBr;
    u.HjKoord = s.HjKoord != 0;
    u.HjKoordFarge = s.HjKoordFarve;
    u.HjKoordHoyde = s.HjKoordHoyde;
    u.Titteltekst = Kutt(s.Titteltekst, 256);
    u.TittelFont = s.PrinterTittelFont;
    u.TittelHoyde = s.TittelHoyde;
    u.PrintVinduMinMax = s.PrintVinduMinMax;
    u.PrintVindu = s.PrintVindu;
    u.PrintKlipp = s.PrintClipRgn;
    u.JustNord = s.JustNord;
    u.JustAust = s.JustAust;
}

void TegnforklaringTilUtskrift(const cTegnforklaringOppsett& t, cUtskriftVariabler& u)
{
    u.TegnforklaringFil = t.Fil;
    u.TfForskyvN = t.ForskyvN;
    u.TfForskyvA = t.ForskyvA;
    u.TfForholdTilArk = t.ForholdTilArk;
    u.TfTilArket = t.TilArket;
    u.TfTilKartet = t.TilKartet;
    u.TfMstk = t.Mstk;
    u.TfRamme = t.Ramme != 0;
    u.TfRammeFarge = t.RammeFarve;
    u.TfRammeBredde = t.RammeBr;
    u.TfBakgrunn = t.Bakgrunn != 0;
    u.TfBakgrunnFarge = t.BakgrunnFarve;
}

void cParamView::AktiverUtskrift()
{
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { SkrivTilUtskrift(Skriv, u); });
}

void cParamView::AktiverTegnforklaring()
{
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { TegnforklaringTilUtskrift(Tegnforklaring, u); });
}

void cParamView::AktiverRasterUtskrift()
{
    RasterUtskriftvalg().Sett(RasterUtskrift);
}

void cParamView::AktiverTegning()
{
    VisningVariabler().Endre([&](cVisningVariabler& v) {
        v.KlikkzoomFaktor = KlikkzoomFaktor;
        v.MstkLinjal = til16(MstkLinjal);
        v.Nordpil = til16(Nordpil);
    });
}

void cParamView::AktiverRaster()
{
    cRasterOppsett r = Raster;
    r.EgenskapZozoNavn = Kutt(r.EgenskapZozoNavn, 50);
    Rastervalg().Sett(std::move(r));
    tegnevisningEndret();
}

void cParamView::AktiverLas()
{
    Lasvalg().Sett(Las);
    tegnevisningEndret();
}

void cParamView::AktiverRotasjon()
{
    cRotasjonOppsett r = Rotasjon;
    r.KartId = Kutt(r.KartId, 50);
    Rotasjonsvalg().Sett(std::move(r));
    tegnevisningEndret();
}

void cParamView::AktiverKartId()
{
    Vinduvalg().Endre([&](cVinduvalg& v) { v.KartId = Kutt(KartId, 50); });
}

void cParamView::AktiverVindu()
{
    Vinduvalg().Endre([&](cVinduvalg& v) { v.Vindu = Gjeldende; });
    // The view's one zoom scale, which the program settings' zoom scale
    // also sets: the later hand-over wins.
    UthevingVariabler().Endre([&](cUthevingVariabler& u) { u.ZoomMstk = TastMaalestokk; });
}

void cParamView::AktiverPolygon()
{
    VisningVariabler().Endre([&](cVisningVariabler& v) {
        // Whole: a cut path or name would pick another file or area.
        v.Regionfil = PolygonFil;
        v.RegionNavn = PolygonNavn;
        v.RegionVerdi = PolygonVerdi;
    });
}
