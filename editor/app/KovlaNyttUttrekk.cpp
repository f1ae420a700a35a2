#include "Datafilaapning.h"
#include "KovlaNyttUttrekk.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "AppVerktoy.h"
#include "CDlgGAVLO.h"
#include "CDlgGAVLOFaner.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "GavloUttrekk.h"
#include "MatrikkelUttrekk.h"
#include "Notify.h"
#include "CMainFrame.h"
#include "CTirboTjenester.h"
#include "CWebTjeneste.h"
#include "GavloKoordsys.h"
#include "GavloOppgaver.h"
#include "GavloTilgang.h"
#include "GavloUttrekkJobb.h"
#include "HL_Melding.h"
#include "Innstillinger.h"
#include "KovlaGavlo.h"
#include "KovlaGavloListe.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "NyttUttrekk.h"
#include "PaskoTilgang.h"
#include "Pekeverktoy.h"
#include "TjenesteInfo.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "WebLag.h"
#include "Window.h"
#include "cAktGruppe.h"
#include "cDatalag.h"
#include "cOppsett.h"
#include "dlgFilGavloNyttUt.h"

namespace {

constexpr uint32_t kNyttUttrekk = 10222;
constexpr uint32_t kAvbrytUttrekk = 33064;
constexpr char16_t kOversiktLag[] = u"Gavlo Oversiktskart";
constexpr char16_t kOversiktWebLag[] = u"Gavlo WEB Oversiktskart";

std::atomic<bool> nyUttrekksmodus{false};

CKovlaView* nyView()
{
    CMainFrame* f = KovlaApp().Hovedvindu();
    return f ? f->View() : nullptr;
}

// The portals of the server lists in the extract root, unless two share a
// short name (then none). A server-list file that gave no portal is no
// portal: why is told, once for all of them.
dlgFilGavloNyttUt::Portalkilde nyPortaler(const std::filesystem::path& rot)
{
    return [rot] {
        std::vector<dlgFilGavloNyttUt::Portal> ut;
        std::vector<std::u16string> utenPortal;
        if (!LesPortalerFraNavnetjenere(rot, &utenPortal) || !KontrollUnikePortalnavn())
            return ut;
        for (auto& [kort, server] : Gavlo_Portalliste())
            ut.push_back({std::move(kort), std::move(server)});
        if (!utenPortal.empty()) {
            std::u16string hvorfor;
            for (const std::u16string& h : utenPortal)
                hvorfor += (hvorfor.empty() ? u"" : u"\n") + h;
            HL_ModulMelding(u"GAVLO", 28, u"(LesPortalerFraNavnetjenere)", hvorfor);
        }
        return ut;
    };
}

int nyModus()
{
    return HentNyttUttrekk().kilde == kNyttKildeMatrikkel ? 16 : 64;
}

// The web overview layer, on the UI thread (the capabilities fetch may ask
// for a log-on).
void nyWebOversikt(CLagAdmin& admin)
{
    const cOppsett* o = HentOppsett();
    const std::u16string id = o ? o->GavloOversiktTjeneste : u"8f381180-1a47-4453-bee7-9a3d64843efa";
    const std::u16string lagnavn = o ? o->GavloOversiktLag : u"topo4";
    std::vector<cTjenesteInfo> liste;
    const std::filesystem::path mappe = UT_TilPath(HentTjenesteParamkatalog());
    if (!LesTjenesteInfo(mappe / "TjenesterKartbilde.lst", liste, true))
        return;
    for (cTjenesteInfo& t : liste) {
        if (t.Uuid != id)
            continue;
        std::filesystem::path cap;
        if (!HentCapabilities(t, UT_TilPath(HentTempKatalog()), cap))
            return;
        auto wmts = std::make_shared<CWMTSTjeneste>();
        wmts->format = u"image/png";
        wmts->SettTjeneste(t);
        if (!wmts->LesCapabilities(cap))
            return;
        for (const auto& l : wmts->lag) {
            if (l->Identifier != lagnavn)
                continue;
            wmts->VelgLag(l.get());
            if (LagPeker lag = admin.NyttLag(LT_WMTS, kOversiktWebLag))
                lag->SettWebDel(std::make_shared<cWebLag>(wmts));
            return;
        }
        return;  // only the first entry of the identifier is looked at
    }
}

// The new-extract job: the folder, the overview map, the extract mode.
void nyJobb(const std::filesystem::path& rot, const GavloNyttUttrekk& ny, int32_t modus)
{
    if (!N_LagNyttUttrekk(rot, ny.navn, ny.kildesti, modus))
        return;
    if (CKovlaDoc* doc = KovlaApp().Dokument())
        LagOversiktskart(doc->LagAdmin());
    if (CMainFrame* f = KovlaApp().Hovedvindu())
        HentKovlaUi().PostMelding(static_cast<VinduId>(f->Handle()), kmsg::WM_USER + 5, 0, 0);
    if (CKovlaView* v = nyView())
        v->ZoomTilAlleData(true);
    AktGruppe().Nullstill();
}

// "Fil/Gavlo/Nytt": the dialog on the UI thread; on OK the job that makes
// the folder with its record and log and enters the extract mode.
void filGavloNytt()
{
    if (!GavloInnstillingerOk(u"(OnFilGavloNytt)"))
        return;
    const std::filesystem::path rot = GavloUttrekksrot();
    const int svar = plat::qt::runModal([&] {
        dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", rot, nyPortaler(rot), KovlaApp().Hovedvindu());
        return plat::qt::execDialog(d);
    });
    if (svar != plat::qt::dialog::Ok)
        return;
    // A cadastre entry (the dialog logged on to the service when its node
    // was chosen) takes the same road in the cadastre mode.
    const GavloNyttUttrekk ny = HentNyttUttrekk();
    const int32_t modus = nyModus();
    StartLangJobb(u"Nytt Gavlo uttrekk", LJ_VANLIG, HentHovedvinduHandle(),
                  [rot, ny, modus] { nyJobb(rot, ny, modus); }, MakroJobbFlagg());
}

// The cancel job's body: the overview layers out, the map brought back,
// the pending extract's folder deleted.
void nyAvbrytJobb(const std::filesystem::path& rot, const std::u16string& navn)
{
    AktGruppe().Nullstill();
    if (CKovlaDoc* doc = KovlaApp().Dokument()) {
        FjernOversiktskart(doc->LagAdmin());
        if (CKovlaView* v = nyView()) {
            if (doc->LagAdmin().AntallFiler() > 0)
                v->ZoomTilAlleData(true);
            else
                v->TegnNytt();
        }
    }
    if (!navn.empty() && N_AvbrytNyttUttrekk(rot, navn))
        HentNyttUttrekk().navn.clear();
}

// Queues "GAVLO", which throws the pending extract away.
void nyKoAvbryt()
{
    AktGruppe().Nullstill();
    const std::u16string navn = HentNyttUttrekk().navn;
    const std::filesystem::path rot = GavloUttrekksrot();
    StartLangJobb(u"GAVLO", LJ_VANLIG, HentHovedvinduHandle(), [rot, navn] { nyAvbrytJobb(rot, navn); },
                  MakroJobbFlagg());
}

// "Gavlo/Avslutt" ("Avbryt uttrekk"): the current group let go, the
// pending extract thrown away, the extract mode left.
void gavloAvbryt()
{
    nyKoAvbryt();
    AvsluttUttrekksmodus();
}

} // namespace

KommandoFunk NyttUttrekkHandlerFor(uint32_t id)
{
    switch (id) {
    case kNyttUttrekk: return &filGavloNytt;
    case kAvbrytUttrekk: return &gavloAvbryt;
    default: return nullptr;
    }
}

void LagOversiktskart(CLagAdmin& admin)
{
    if (admin.AntallFiler() == 0) {
        SettVisUttrekksomriss(false);
        CKovlaDoc* doc = KovlaApp().Dokument();
        const LagPeker lag = admin.NyttLag(LT_DATA, kOversiktLag);
        if (lag && doc) {
            const std::u16string fil = HentTempKatalog() + u"Oversikt.sos";
            std::error_code ec;
            if (std::filesystem::exists(UT_TilPath(fil), ec))
                doc->AapneDatafilILag(fil, *lag, false);
        }
    }
    plat::qt::runOnUiThread([&admin] { nyWebOversikt(admin); });
}

void FjernOversiktskart(CLagAdmin& admin)
{
    SettVisUttrekksomriss(true);
    const std::vector<LagPeker> lag = admin.AlleLag();
    bool slettet = false;
    for (auto i = lag.rbegin(); i != lag.rend(); ++i)
        if ((*i)->Navn() == kOversiktLag || (*i)->Navn() == kOversiktWebLag)
            slettet = admin.SlettLag(i->get()) || slettet;
    // The overview's file went with its layer: the document's list of open
    // files (what "no file open" asks) no longer has it.
    if (CKovlaDoc* doc = KovlaApp().Dokument(); slettet && doc && &doc->LagAdmin() == &admin)
        doc->OppdaterTilstand();
}

void FjernOversiktskart()
{
    if (CKovlaDoc* doc = KovlaApp().Dokument())
        FjernOversiktskart(doc->LagAdmin());
}

void AvsluttUttrekksmodus()
{
    if (CMainFrame* f = KovlaApp().Hovedvindu())
        HentKovlaUi().SendMelding(static_cast<VinduId>(f->Handle()), kmsg::WM_USER + 6, 0, 0, 0);
}

bool UttrekksmodusPaa() { return nyUttrekksmodus.load(); }

void SettUttrekksmodusPaa(bool paa) { nyUttrekksmodus.store(paa); }

void GavloAvbrytVedAvslutning()
{
    if (!UttrekksmodusPaa())
        return;
    nyAvbrytJobb(GavloUttrekksrot(), HentNyttUttrekk().navn);
}

GavloPanelVert LagGavloPanelVert()
{
    GavloPanelVert v;
    v.modus = [] { return nyModus(); };
    v.arbeidsKoordsys = [] {
        CKovlaDoc* doc = KovlaApp().Dokument();
        return doc ? static_cast<int>(doc->LagAdmin().HentKoordsys()) : -9999;
    };
    v.skjermvindu = [](cRegion& r) {
        r.SettVindu();
        if (CKovlaDoc* doc = KovlaApp().Dokument())
            r.koordsys = doc->LagAdmin().HentKoordsys();
        return !r.ErTom();
    };
    v.verktoy = [](int n) {
        Vi_SettStandardverktoy(n);
        Vi_NullstillPekeverktoy();
    };
    v.tegn = [] {
        if (CKovlaView* w = nyView())
            w->TegnNytt();
    };
    v.statusInfo = [](std::u16string_view t) { HL_StatusInfo(t); };
    v.lukkes = [] {
        CMainFrame* f = KovlaApp().Hovedvindu();
        return !f || f->Lukker();
    };
    v.startUttrekk = [](std::unique_ptr<cGavloUttrekk> u, int modus) {
        const std::filesystem::path rot = GavloUttrekksrot();
        const GavloNyttUttrekk ny = HentNyttUttrekk();
        auto delt = std::make_shared<std::unique_ptr<cGavloUttrekk>>(std::move(u));
        if (modus == 16) {
            // The overview goes once the fetch dialog has closed.
            (*delt)->prefiks = ny.prefiks;
            StartLangJobb(u"Matrikkel uttrekk", LJ_VANLIG, HentHovedvinduHandle(), [rot, ny, delt] {
                StartMatrikkelMassivUttrekk(std::move(*delt), rot, ny.navn, ny.kildesti);
            }, MakroJobbFlagg());
            return;
        }
        StartLangJobb(u"Gavlo uttrekk", LJ_VANLIG, HentHovedvinduHandle(), [rot, navn = ny.navn, delt] {
            FjernOversiktskart();
            StartZirkUttrekk(std::move(*delt), rot, navn);
        }, MakroJobbFlagg());
    };
    v.avbryt = [] { nyKoAvbryt(); };
    v.nullstillGruppe = [] { AktGruppe().Nullstill(); };
    v.avsluttModus = [] { AvsluttUttrekksmodus(); };
    v.uttrekksrot = [] { return HentUttrekkKatalogSti(); };
    return v;
}

void FyllUttrekkPanel(CDlgGAVLO& dlg)
{
    const GavloNyttUttrekk& ny = HentNyttUttrekk();
    dlg.OppdaterOppgave(ny.portalnavn, ny.kildesti, ny.navn);
    if (nyModus() == 16) {
        // The cadastre's systems and datasets.
        dlg.FyllKoordsysListe(FyllMatrikkelKoordsysListe());
        std::vector<GavloArkivRad> rader;
        for (const MatrikkelInnhold& i : FyllMatrikkelInnholdListe())
            rader.push_back({i.tekst, static_cast<uint32_t>(i.data)});
        dlg.Innhold()->Fyll(rader);
    } else {
        dlg.FyllKoordsysListe(FyllKoordsysListe());
        dlg.Gavlo_FyllArkivliste();
    }
    dlg.VelgFane(0);
    dlg.AvgrensningEndret();
}
