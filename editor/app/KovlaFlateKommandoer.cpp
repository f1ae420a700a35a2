#include "KovlaFlateKommandoer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CTirbo.h"
#include "FK_Flatekontroll.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "Kontrollmerker.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "POL_Flategrupper.h"
#include "UiThread.h"
#include "cParamDoc.h"
#include "dlgPolFeilvisning.h"

namespace pq = plat::qt;

namespace {

// The switches of the combined check that are not stored live as long as
// the program.
PolFeilTillegg& flTillegg()
{
    static PolFeilTillegg t;
    return t;
}

// What the jobs need of the document settings, copied on the UI thread.
struct FlVerdier {
    POL_OPPSETT oppsett;
    FK_FEILVISNING vis;
    int32_t hoyde = 0;
    int32_t nullstill = 1;
    int32_t rett = 0;
    double vindu[4] = {-1e12, -1e12, 1e12, 1e12};
};

FlVerdier flVerdier()
{
    FlVerdier v;
    if (const cParamDoc* d = HentParamDoc()) {
        const cFlateOppsett& f = d->Flate;
        v.oppsett = {f.BeregningsModus, f.TillatOverliggende, f.TillatOverliggendeSammeGrense, f.BrukHjelpeflate,
                     f.VisningsModus, f.Linjebredde, f.MaksAvstand};
        const cFeilvisningOppsett& fv = d->Feilvisning;
        v.vis.TegnGrupper = fv.TegnGrupper;
        v.vis.LagFeilrapport = fv.LagFeilrapport;
        v.vis.VisFeil = fv.VisFeil;
        v.vis.VisUtenfor = fv.VisUtenfor;
        v.vis.FargeFeil = fv.FargeFeil;
        v.vis.FargeUtenfor = fv.FargeUtenfor;
        v.hoyde = d->Feil5Hoyde;
        v.nullstill = d->Feil5NullstillArbeidsliste;
        v.rett = d->Feil6Rett;
    }
    const PolFeilTillegg& t = flTillegg();
    v.vis.InklusivHoyde = t.InklusivHoyde;
    v.vis.OyTangent = t.OyTangent;
    v.vis.FargeOytangent = t.FargeOytangent;
    if (CKovlaView* view = KovlaApp().View()) {
        const auto h = view->HentVisning().HentVindu();
        v.vindu[0] = v.vindu[2] = h[0].x;
        v.vindu[1] = v.vindu[3] = h[0].y;
        for (const auto& p : h) {
            v.vindu[0] = std::min(v.vindu[0], p.x);
            v.vindu[1] = std::min(v.vindu[1], p.y);
            v.vindu[2] = std::max(v.vindu[2], p.x);
            v.vindu[3] = std::max(v.vindu[3], p.y);
        }
    }
    return v;
}

// A found group marked over the map in the check's colour (0x00BBGGRR) and
// pen width; a group of one point as the check's point mark.
void flTegnGruppe(CTirbo* base, const LC_BGR& bgr, uint32_t farge, int16_t bredde)
{
    if (base->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return;
    KM_LeggTilGruppe(*base, 1, std::numeric_limits<int32_t>::max(), KM_RgbFraColorRef(farge), bredde, 400, 150);
}

FK_KONTEKST flKontekst(CTirbo* base)
{
    FK_KONTEKST k;
    k.gruppeErMed = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
    k.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
    k.tegnGruppe = [base](const LC_BGR& b, uint32_t farge, int16_t bredde) { flTegnGruppe(base, b, farge, bredde); };
    k.merkPunkt = [](double e, double n, int16_t symbol, int16_t, int16_t storrelse, uint32_t farge) {
        KM_LeggTilSymbol(e, n, symbol, storrelse, KM_RgbFraColorRef(farge));
    };
    k.status = [](const std::u16string& t) { HL_StatusNormal(t); };
    return k;
}

// The tag of a ring group's highlight, so that restoring takes it away.
int64_t flMerkelapp(const LC_BGR& b)
{
    // Bit 62 always set: never 0 (a finding) nor negative (progress).
    return (int64_t{1} << 62) | static_cast<int64_t>((reinterpret_cast<uintptr_t>(b.pFil) & 0x3FFFFFFF) << 32) |
           static_cast<int64_t>(static_cast<uint32_t>(b.lNr));
}

POL_GRUPPE_KONTEKST flPolKontekst(CTirbo* base, const FlVerdier& v)
{
    POL_GRUPPE_KONTEKST pk;
    pk.pol.oppsett = v.oppsett;
    pk.pol.gruppeErIUtvalg = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
    pk.pol.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
    std::copy(std::begin(v.vindu), std::end(v.vindu), pk.vindu);
    pk.status = [](const std::u16string& t) { HL_StatusNormal(t); };
    // A ring that failed, or that is asked about, in magenta over the map;
    // restoring takes the highlight away again.
    pk.tegnElement = [base](const LC_BGR& b, bool markert, int32_t bredde) {
        if (!markert) {
            KM_Fjern(flMerkelapp(b));
            return;
        }
        CTirboHuskBgr husk(*base);
        if (base->LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            KM_LeggTilGruppe(*base, 1, std::numeric_limits<int32_t>::max(), 0xFF00FF, bredde, KM_SIRKEL, 400,
                             flMerkelapp(b));
    };
    return pk;
}

// Queues a check job on the foreground base with the values of the run;
// the main frame is the job's window.
template <class Kropp>
void flKo(std::u16string_view navn, const FlVerdier& v, Kropp kropp)
{
    StartLangJobb(
        navn, LJ_VANLIG, HentHovedvinduHandle(),
        [v, kropp]() {
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            // A check run replaces the marks of the one before.
            KM_Nullstill();
            kropp(*base, v);
            KM_Vis(true);
        },
        MakroJobbFlagg());
}

std::u16string flSlutt(const char16_t* format, int32_t antall)
{
    return UT_Fmt(format, antall) + (LJ_ErAvbrutt() ? u", AVBRUTT." : u", FERDIG.");
}

// The use checks: the side-use bits rebuilt first (with the auxiliary
// surface for 2 and 3), then the check.
template <class Sjekk>
void flBrukJobb(CTirbo& base, const FlVerdier& v, bool hjelpeflate, Sjekk sjekk, const char16_t* format)
{
    FK_ForberedBruk(base, flPolKontekst(&base, v), hjelpeflate && v.oppsett.BrukHjelpeflate);
    const FK_KONTEKST k = flKontekst(&base);
    HL_StatusFeil(flSlutt(format, sjekk(base, k, v.vis, false)), false);
}

void fl1Feil()
{
    flKo(u"Viser grupper ikke brukt.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        flBrukJobb(b, v, false, FK_UbrukteGrupper, u"Grupper ikke brukt ved polygonisering: %hd");
    });
}

void fl2Feil()
{
    flKo(u"Viser grupper ikke brukt nok.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        flBrukJobb(b, v, true, FK_BruktForLite, u"Grupper ikke brukt nok ved pol.: %hd");
    });
}

void fl3Feil()
{
    flKo(u"Viser grupper brukt for mye.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        FK_ForberedBruk(b, flPolKontekst(&b, v), v.oppsett.BrukHjelpeflate != 0);
        const int32_t n = FK_BruktForMye(b, flKontekst(&b), v.vis, false);
        // This one's finished text has no full stop.
        HL_StatusFeil(UT_Fmt(u"Grupper brukt for mye ved pol.: %hd", n) +
                          (LJ_ErAvbrutt() ? u", AVBRUTT." : u", FERDIG"),
                      false);
    });
}

void fl4Feil()
{
    flKo(u"Viser sentralpkt. ikke blitt til flate.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        const int32_t n = FK_RepPunktIkkeFlate(b, flKontekst(&b), v.vis, false);
        HL_StatusFeil(flSlutt(u"Punkt som ikke har blitt polygon: %hd", n), false);
    });
}

void fl7Feil()
{
    flKo(u"Viser øyer som tangerer periferi.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        const int32_t n = FK_OyTangererPeriferi(b, flKontekst(&b), v.vis, false);
        HL_StatusFeil(flSlutt(u"Øyer med tangent på periferi: %d", n), false);
    });
}

void fl5Feil()
{
    int svar = pq::dialog::Cancel;
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            dlgPolAvgrensingsfeil dlg(&d->Feil5Hoyde, &d->Feil5NullstillArbeidsliste, KovlaApp().Hovedvindu());
            svar = dlg.exec();
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    flKo(u"Søker etter avgrensingsfeil", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        const int16_t n =
            FK_KontrollerAvgrensning(b, flKontekst(&b), v.nullstill != 0, v.hoyde != 0, v.vis.FargeFeil[4]);
        HL_StatusFeil(flSlutt(u"Total antall avgrensningsfeil: %d", n), false);
    });
}

void fl6Feil()
{
    int svar = pq::dialog::Cancel;
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            dlgPolRepFeil dlg(&d->Feil6Rett, KovlaApp().Hovedvindu());
            svar = dlg.exec();
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    flKo(u"Viser og retter feil i repr.punkt i flater.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        const int32_t n = FK_RepPunktUtenfor(b, flKontekst(&b), v.vis, false, v.rett != 0);
        HL_StatusFeil(flSlutt(u"Rep.pkt. utenfor flate: %d", n), false);
    });
}

void flFeilvisning()
{
    int svar = pq::dialog::Cancel;
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            dlgPolFeilvisning dlg(&d->Feilvisning, &flTillegg(), KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok)
                d->AktiverFeilvisning();
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    flKo(u"Sammensatt flatekontroll.", flVerdier(), [](CTirbo& b, const FlVerdier& v) {
        const std::u16string t =
            FK_SammensattKontroll(b, flKontekst(&b), flPolKontekst(&b, v), v.vis, v.oppsett.BrukHjelpeflate != 0);
        HL_StatusFeil(t, false);
    });
}

} // namespace

KommandoFunk FlateHandlerFor(uint32_t id)
{
    switch (id) {
    case 32952: return &fl1Feil;
    case 32953: return &fl2Feil;
    case 32954: return &fl3Feil;
    case 32955: return &fl4Feil;
    case 33149: return &fl5Feil;
    case 33359: return &fl6Feil;
    case 33619: return &fl7Feil;
    case 33165: return &flFeilvisning;
    default: return nullptr;
    }
}
