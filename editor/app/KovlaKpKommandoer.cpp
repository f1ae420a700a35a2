#include "KovlaKpKommandoer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BT_Buetangent.h"
#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GP_Knutepunkt.h"
#include "GavloOmraade.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KP_Konsistens.h"
#include "KP_Nettverksliste.h"
#include "KP_Smaapolygon.h"
#include "KP_Status.h"
#include "Kontrollmerker.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "ListeDialoger.h"
#include "Naermeste.h"
#include "UiThread.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cRegion.h"
#include "cTegneflate.h"
#include "dlgKpBuetangentSjekk.h"
#include "dlgKpKonsistens.h"
#include "dlgKpNettverk.h"
#include "dlgKpNodeSjekk.h"
#include "dlgKpSmaapol.h"

namespace pq = plat::qt;

namespace {

std::function<void()>& kpFeilRapportLukker()
{
    static std::function<void()> f;
    return f;
}

// The modeless error-report window goes before a check writes its lists.
void kpLukkFeilRapport()
{
    if (const std::function<void()>& f = kpFeilRapportLukker())
        pq::runModal([&] {
            f();
            return 0;
        });
}

// Markers, lines and strip outlines of the checks go to the check marks'
// store, which the map window draws over its picture; one is made per check
// run and clears the marks of the run before. The window is shown anew at
// most every quarter second while a check marks, and once more when it stops.
class KpSkjerm {
public:
    KpSkjerm() { KM_Nullstill(); }
    void Symbol(double ost, double nord, int16_t symbol, int32_t storrelse, uint32_t farge = kKpMagenta)
    {
        KM_LeggTilSymbol(ost, nord, symbol, storrelse, KM_RgbFraColorRef(farge));
    }
    // Widths as the engine's pens had them: 3 pixels about 0.8 mm.
    void Strek(double e1, double n1, double e2, double n2, uint32_t farge = kKpMagenta)
    {
        KM_LeggTilLinje({QPointF(e1, n1), QPointF(e2, n2)}, KM_RgbFraColorRef(farge), 80);
    }
    // The strips the engine searches show its progress; they go when it ends.
    void Rute(const KPX_VINDU& r, uint32_t farge)
    {
        KM_LeggTilLinje({QPointF(r.minOst, r.minNord), QPointF(r.maxOst, r.minNord), QPointF(r.maxOst, r.maxNord),
                         QPointF(r.minOst, r.maxNord), QPointF(r.minOst, r.minNord)},
                        KM_RgbFraColorRef(farge), 0, KM_FREMDRIFT);
    }
    void Oppfrisk(bool paa)
    {
        if (paa)
            return;
        KM_Fjern(KM_FREMDRIFT);
        KM_Vis(true);
    }

    static constexpr uint32_t kKpMagenta = 0xFF00FF;
};

// On a central-database extract only findings inside its work area count;
// the region lives as long as the job that holds the test.
std::function<bool(double, double)> kpKontrollRegion()
{
    std::shared_ptr<const cRegion> region = HentUttrekksomraade();
    if (!region)
        return {};
    return [region](double ost, double nord) { return PunktIKontrollRegion(region.get(), ost, nord); };
}

// The part switches live as long as the program, not in the stored settings.
KpKonsistensVerdier& kpDeler()
{
    static KpKonsistensVerdier v;
    return v;
}

void kpKons()
{
    int svar = pq::dialog::Cancel;
    KpKonsistensVerdier verdier = kpDeler();
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            verdier.AntallLovlig = d->Konsistens.AntallLovlig;
            verdier.Toleranse = d->Konsistens.Toleranse;
            verdier.FeilmeldKpInniGruppe = d->Konsistens.FeilmeldKpInniGruppe;
            verdier.Hoydefeil = d->Konsistens.Hoydefeil;
            dlgKpKonsistens dlg(&verdier, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                d->Konsistens.AntallLovlig = verdier.AntallLovlig;
                d->Konsistens.Toleranse = verdier.Toleranse;
                d->Konsistens.FeilmeldKpInniGruppe = verdier.FeilmeldKpInniGruppe;
                d->Konsistens.Hoydefeil = verdier.Hoydefeil;
                d->Konsistens.LagRapport = verdier.LagRapport;
                d->Konsistens.MerkData = verdier.MerkData;
                d->AktiverKonsistens();
                kpDeler() = verdier;
            }
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    kpLukkFeilRapport();
    KP_VisStatus(true);

    KP_KONS_VALG valg;
    valg.antallLovlig = verdier.AntallLovlig;
    valg.toleranse = verdier.Toleranse;
    valg.feilmeldKpInniGruppe = verdier.FeilmeldKpInniGruppe != 0;
    valg.hoydefeil = verdier.Hoydefeil != 0;
    valg.lagRapport = verdier.LagRapport != 0;
    valg.merkData = verdier.MerkData != 0;
    valg.konsistenssjekk = verdier.Konsistenssjekk != 0;
    valg.nabokontroll = verdier.Nabokontroll != 0;
    valg.maxAntallLinjer = verdier.MaxAntallLinjer != 0;
    valg.vindu = KpVisningsvindu();
    StartLangJobb(
        u"Konsistenssjekk", LJ_VANLIG, kIngenVindu,
        [valg]() mutable {
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            valg.knuteMotPunkt = GP_Oppsett().knuteMotPunkt;
            valg.iKontrollRegion = kpKontrollRegion();
            valg.gruppeErMed = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
            valg.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
            valg.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 1); };
            auto skjerm = std::make_shared<KpSkjerm>();
            valg.marker = [skjerm](double e, double n, int16_t symbol) { skjerm->Symbol(e, n, symbol, 500); };
            HL_StatusNormal(u"Konsistenssjekk,  [Esc]=avbryt, Testet:");
            const std::u16string sum = KP_Konsistenssjekk(*base, valg, nullptr);
            skjerm->Oppfrisk(false);
            HL_StatusFeil(sum, true);
        },
        MakroJobbFlagg());
}

// The selection of the foreground base for the network jobs.
KP_NODEJOBB_MILJO kpNodeMiljo(CTirbo* base, const std::shared_ptr<KpSkjerm>& skjerm)
{
    KP_NODEJOBB_MILJO m;
    m.gruppeErIUtvalg = [base](const LC_BGR& b) { return GruppeErIUtvalg(base, &b); };
    m.hentUtvalgAktivt = [] { return UtvalgAktivt(); };
    m.settUtvalgAktivt = [](int32_t a) { SettUtvalgAktivt(a); };
    m.tegnMarkering = [skjerm](double e, double n) { skjerm->Symbol(e, n, 1, 500); };
    m.visListe = [](const std::vector<std::u16string>& linjer) {
        std::u16string tekst;
        for (const std::u16string& l : linjer)
            tekst += l + u"\r\n";
        pq::runModal([&] {
            dlgListEditor d(tekst, 17, false, KovlaApp().Hovedvindu());
            return pq::execDialog(d);
        });
    };
    return m;
}

// Queues a job of the network on the foreground base with its markers.
void kpStartNodeJobb(std::u16string_view navn, int32_t type,
                     std::function<void(CTirbo&, const KP_NODEJOBB_MILJO&)> kropp)
{
    StartLangJobb(
        navn, type, kIngenVindu,
        [kropp = std::move(kropp)] {
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            auto skjerm = std::make_shared<KpSkjerm>();
            kropp(*base, kpNodeMiljo(base, skjerm));
            skjerm->Oppfrisk(false);
        },
        MakroJobbFlagg());
}

void kpNodeSjekk()
{
    kpLukkFeilRapport();
    int svar = pq::dialog::Cancel;
    KP_NODE_SJEKK jobb;
    pq::runModal([&] {
        if (cOppsett* o = HentOppsett()) {
            KpNodeSjekkVerdier v{o->NodeRadius, o->SkrivArbeidsliste, o->NullstillArbeidsliste};
            dlgKpNodeSjekk dlg(&v, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                o->NodeRadius = v.Radius;
                o->SkrivArbeidsliste = v.SkrivArbeidsliste;
                o->NullstillArbeidsliste = v.NullstillArbeidsliste;
                jobb = {v.Radius, v.SkrivArbeidsliste, v.NullstillArbeidsliste};
            }
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    // The job has its own copy: later changes do not reach it.
    kpStartNodeJobb(u"NodeSjekk", LJ_FIL,
                    [jobb](CTirbo& base, const KP_NODEJOBB_MILJO& m) { KP_Nodesjekk(base, jobb, m); });
}

// The network dialog's clear switch is not stored.
int32_t& kpNettverkNullstill()
{
    static int32_t v = 1;
    return v;
}

void kpNettverk()
{
    kpLukkFeilRapport();
    int svar = pq::dialog::Cancel;
    KP_NETTVERK_VALG jobb;
    pq::runModal([&] {
        if (cOppsett* o = HentOppsett()) {
            KpNettverkVerdier v{o->NettverkType, o->NettverkEgenskap, o->NettverkFilnavn, kpNettverkNullstill()};
            dlgKpNettverk dlg(&v, o->KatalogArbeid, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                o->NettverkType = v.Type;
                o->NettverkEgenskap = v.Egenskap;
                o->NettverkFilnavn = v.Filnavn;
                kpNettverkNullstill() = v.NullstillArbeidsliste;
                // The dialog has completed a relative name against the work
                // folder.
                jobb = {v.Type, v.Egenskap, v.Filnavn, v.NullstillArbeidsliste};
            }
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    kpStartNodeJobb(u"Nettverk-kontroll", LJ_VANLIG,
                    [jobb](CTirbo& base, const KP_NODEJOBB_MILJO& m) { KP_Nettverksliste(base, jobb, m); });
}

// The small-polygon dialog's switches that are not stored.
KpSmaapolVerdier& kpSmaapolDeler()
{
    static KpSmaapolVerdier v;
    return v;
}

void kpSmaapol()
{
    int svar = pq::dialog::Cancel;
    KpSmaapolVerdier verdier = kpSmaapolDeler();
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            const cSmaapolygonOppsett& s = d->Smaapolygon;
            verdier.ModusKryssing = s.ModusKryssing;
            verdier.ModusDoblePkt = s.ModusDoblePkt;
            verdier.ModusParallell = s.ModusParallell;
            verdier.ModusSpiker = s.ModusSpiker;
            verdier.MaksVinkel = s.MaksVinkel;
            verdier.SokeradiusDoble = s.SokeradiusDoble;
            verdier.KryssingDist = s.KryssingDist;
            verdier.KryssingTverr = s.KryssingTverr;
            verdier.KunEgenkryssing = s.KunEgenkryssing;
            verdier.LagRapport = s.LagRapport;
            dlgKpSmaapol dlg(&verdier, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                cSmaapolygonOppsett& u = d->Smaapolygon;
                u.ModusKryssing = verdier.ModusKryssing;
                u.ModusDoblePkt = verdier.ModusDoblePkt;
                u.ModusParallell = verdier.ModusParallell;
                u.ModusSpiker = verdier.ModusSpiker;
                u.MaksVinkel = verdier.MaksVinkel;
                u.SokeradiusDoble = verdier.SokeradiusDoble;
                u.KryssingDist = verdier.KryssingDist;
                u.KryssingTverr = verdier.KryssingTverr;
                u.KunEgenkryssing = verdier.KunEgenkryssing;
                u.LagRapport = verdier.LagRapport;
                d->AktiverSmaapolygon();
                kpSmaapolDeler() = verdier;
            }
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    kpLukkFeilRapport();
    KP_VisStatus(true);

    KP_SMAAPOL_VALG valg;
    valg.modusKryssing = static_cast<int16_t>(verdier.ModusKryssing);
    valg.modusDoblePkt = static_cast<int16_t>(verdier.ModusDoblePkt);
    valg.modusParallell = static_cast<int16_t>(verdier.ModusParallell);
    valg.modusSpiker = static_cast<int16_t>(verdier.ModusSpiker);
    valg.maksVinkel = verdier.MaksVinkel;
    valg.sokeradius = std::abs(verdier.SokeradiusDoble);
    valg.kunEgenkryssing = verdier.KunEgenkryssing != 0;
    valg.lagRapport = verdier.LagRapport != 0;
    valg.nullstill = verdier.NullstillArbeidsliste != 0;
    valg.rapportZozo = verdier.RapportZozo != 0;
    valg.resultatMelding = valg.rapportZozo;
    valg.vindu = KpVisningsvindu();
    valg.maalestokk = ViMaalestokk();
    StartLangJobb(
        u"Småpol-kontroll", LJ_VANLIG, kIngenVindu,
        [valg]() mutable {
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            valg.visStatus = KP_StatusVises();
            valg.bareUtvalg = UtvalgAktivt() != 0;
            valg.iKontrollRegion = kpKontrollRegion();
            valg.gruppeErMed = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
            valg.filErAapen = [](std::u16string_view fil) {
                CLagAdmin* admin = HentLagAdmin();
                return admin && admin->FinnBaseForFil(fil) != nullptr;
            };
            auto skjerm = std::make_shared<KpSkjerm>();
            valg.marker = [skjerm](double e, double n, int16_t symbol, int32_t storrelse) {
                skjerm->Symbol(e, n, symbol, storrelse);
            };
            valg.strek = [skjerm](double e1, double n1, double e2, double n2) { skjerm->Strek(e1, n1, e2, n2); };
            valg.tegnRute = [skjerm](const KPX_VINDU& r, uint32_t farge) { skjerm->Rute(r, farge); };
            valg.oppfrisk = [skjerm](bool paa) { skjerm->Oppfrisk(paa); };
            RettAllKp(*base, valg);
            skjerm->Oppfrisk(false);
        },
        MakroJobbFlagg());
}

} // namespace

KPX_VINDU KpVisningsvindu()
{
    KPX_VINDU v{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    if (CKovlaView* view = KovlaApp().View()) {
        const auto h = view->HentVisning().HentVindu();
        v = {h[0].x, h[0].y, h[0].x, h[0].y};
        for (const auto& p : h) {
            v.minOst = std::min(v.minOst, p.x);
            v.maxOst = std::max(v.maxOst, p.x);
            v.minNord = std::min(v.minNord, p.y);
            v.maxNord = std::max(v.maxNord, p.y);
        }
    }
    return v;
}

void SettFeilRapportLukker(std::function<void()> lukk)
{
    kpFeilRapportLukker() = std::move(lukk);
}

bool KpBuetangentDialog(BT_VALG& valg)
{
    int svar = pq::dialog::Cancel;
    KpBuetangentVerdier verdier;
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            cBuetangentOppsett& b = d->Buetangent;
            verdier.MaksVinkel = b.MaksVinkel;
            verdier.RapportArbeidsliste = b.Brytere[0];
            verdier.NullstillArbeidsliste = b.Brytere[1];
            verdier.RapportZozo = b.Brytere[2];
            dlgKpBuetangentSjekk dlg(&verdier, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                b.MaksVinkel = verdier.MaksVinkel;
                b.Brytere = {verdier.RapportArbeidsliste, verdier.NullstillArbeidsliste, verdier.RapportZozo};
                d->AktiverBuetangent();
            }
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return false;
    kpLukkFeilRapport();
    KP_VisStatus(true);
    valg.maksVinkel = verdier.MaksVinkel;
    valg.rapportArbeidsliste = verdier.RapportArbeidsliste != 0;
    valg.nullstillArbeidsliste = verdier.NullstillArbeidsliste != 0;
    valg.rapportZozo = verdier.RapportZozo != 0;
    return true;
}

KommandoFunk KpHandlerFor(uint32_t id)
{
    switch (id) {
    case 32939: return &kpKons;
    case 32940: return &kpSmaapol;
    case 33417: return &kpNettverk;
    case 33634: return &kpNodeSjekk;
    default: return nullptr;
    }
}
