#include "KovlaKommandoer.h"
#include "KovlaVisKommandoer.h"
#include "KovlaNyttUttrekk.h"
#include "KovlaWebKommandoer.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QVBoxLayout>

#include <atomic>
#include <memory>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "DurableFile.h"
#include "FilVerktoy.h"
#include "KomfilJobber.h"
#include "LagJobber.h"
#include "WebJobber.h"
#include "dlgLagAdm.h"
#include "CFilListe.h"
#include "CMainFrame.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Hoydevisning.h"
#include "HL_Status.h"
#include "CStdioFileEx.h"
#include "Innstillinger.h"
#include "cOppsett.h"
#include "dlgFilMakro.h"
#include "dlgOmKovla.h"
#include "KovlaBibliotek.h"
#include "Utf.h"
#include "cTransDll.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "CTirbo.h"
#include "Kommandofil.h"
#include "KovlaFilKommandoer.h"
#include "KovlaGavloListe.h"
#include "KovlaKontroller.h"
#include "KovlaMakro.h"
#include "KovlaOppdatering.h"
#include "KovlaOppsettKommandoer.h"
#include "KovlaVersjonDialoger.h"
#include "KovlaTegnKommandoer.h"
#include "KovlaTegnDialoger.h"
#include "KovlaAktGruppe.h"
#include "KovlaArbeidsliste.h"
#include "KovlaListeKommandoer.h"
#include "KovlaKontrollKommandoer.h"
#include "KovlaKpKommandoer.h"
#include "KovlaBuetangentKommando.h"
#include "KovlaFlateKommandoer.h"
#include "KovlaPruvikKommandoer.h"
#include "KovlaUtskriftKommandoer.h"
#include "KovlaUtvalgKommandoer.h"
#include "Pekeverktoy.h"
#include "KovlaUi.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "CTirboTjenester.h"
#include "LangJobb.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "UiThread.h"
#include "Versjon.h"
#include "Window.h"

namespace pq = plat::qt;

namespace {

std::atomic<uint32_t> g_sisteKommando{0};
std::mutex g_slippLaas;
std::u16string g_slippFil;

CKovlaView* view()
{
    return KovlaApp().View();
}

// Fil/Datafil: a dropped file opens as if chosen in Fil/ÅpneDatafiler,
// else one file through the dialog.
void filDatafil()
{
    std::u16string slipp;
    {
        std::lock_guard lock(g_slippLaas);
        slipp.swap(g_slippFil);
    }
    if (slipp.empty()) {
        FilDatafil();
        return;
    }
    AapneSluppetFil(std::move(slipp));
}

void filAvslutt()
{
    if (CMainFrame* f = KovlaApp().Hovedvindu())
        f->StartAvslutning(true);
}

void filLogfilAktuell() { VisLoggINotisblokk(false); }
void filLogfilHele() { VisLoggINotisblokk(true); }

void tegnNytt()
{
    if (view())
        view()->TegnNytt();
}
void tegnPluss()
{
    if (view())
        view()->ZoomInnUt(true);
}
void tegnMinus()
{
    if (view())
        view()->ZoomInnUt(false);
}
// The earlier drawings stop; the new window is made and drawn in a drawing
// job of the name.
void tegneJobb(std::u16string_view navn, void (*kropp)(CKovlaView&))
{
    CKovlaView* v = view();
    if (!v)
        return;
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(navn, LJ_TEGNING, static_cast<VinduId>(v->Handle()), [v, kropp] { kropp(*v); },
                  MakroJobbFlagg());
}
void tegnHeleBasen()
{
    tegneJobb(u"Tegn base", [](CKovlaView& v) { v.ZoomTilAlleData(true); });
}
void tegnForrige()
{
    tegneJobb(u"Tegn forrige", [](CKovlaView& v) { v.ForrigeVindu(true); });
}
void tegnNeste()
{
    tegneJobb(u"Tegn neste", [](CKovlaView& v) { v.NesteVindu(true); });
}
// Half a window along the window's edges, as the arrow key would.
void panorer(int32_t tast)
{
    if (CKovlaView* v = view())
        v->PanorerRetning(tast);
}
void tegnPanHoyre() { panorer(39); }
void tegnPanVenstre() { panorer(37); }
void tegnPanOpp() { panorer(38); }
void tegnPanNed() { panorer(40); }

void visStdVkt()
{
    VisStandardverktoy();
}

std::mutex g_makroLaas;
std::u16string g_innspillingsfil;

// Writes the recording to the file: a new file beside it (plat::DurableFile),
// renamed over it when whole, so that a failed write neither loses the lines
// nor leaves half a file.
bool skrivInnspilling(const std::u16string& sti)
{
    const std::vector<std::u16string> linjer = HentMakroLinjer();
    plat::DurableFile ny;
    std::error_code ec;
    bool ok = false;
    if (ny.openForPath(UT_TilPath(sti), ec)) {
        CStdioFileEx fil;
        if (fil.Open(UT_FraPath(ny.path()), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::typeText)) {
            fil.SettSkrivBom(false);
            ok = SkrivMakroTekst(fil);
            fil.Close();
        }
    }
    // Flushed to disk before the rename makes it the macro, the folder after.
    ok = ok && ny.commit(ec);
    if (!ok) {
        ny.discard();
        // SkrivMakroTekst emptied them: the lines come back.
        TomMakroLinjer();
        for (const auto& l : linjer)
            LeggTilMakroLinje(l);
    }
    return ok;
}

// The recording dialog until the user gives a file (true) or cancels.
bool velgInnspillingsfil()
{
    // The choice is no part of a recording that goes on: its Cancel must
    // not take back the last recorded command.
    const bool innspilling = MakroInnspillingPaa();
    SettMakroInnspilling(false);
    struct Gjenopprett {
        bool paa;
        ~Gjenopprett() { SettMakroInnspilling(paa); }
    } gjenopprett{innspilling};
    while (true) {
        bool ok = false;
        std::u16string valgt;
        pq::runModal([&] {
            cOppsett* o = HentOppsett();
            dlgFilMakroInnspilling d(o, KovlaApp().Hovedvindu());
            const int svar = pq::execDialog(d);
            if (svar == pq::dialog::Ok && o) {
                ok = true;
                valgt = o->Makrofil;
            }
            return svar;
        });
        if (!ok || valgt.empty())
            return false;
        std::error_code ec;
        if (std::filesystem::exists(UT_TilPath(valgt), ec)) {
            const auto svar = plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra",
                                            u"Filen \"" + valgt + u"\" finnes fra før. Vil du overskrive den?",
                                            plat::NotifyButtons::YesNo, plat::NotifyAnswer::No});
            if (svar != plat::NotifyAnswer::Yes)
                continue;
        }
        std::lock_guard lock(g_makroLaas);
        g_innspillingsfil = valgt;
        return true;
    }
}

// Fil/SpillInnMakro: the first press chooses the file and starts the
// recording, the second writes it. A file that cannot be written keeps the
// lines and the recording: the user is asked for another file.
void filSpillInnMakro()
{
    if (MakroInnspillingPaa()) {
        std::u16string sti;
        {
            std::lock_guard lock(g_makroLaas);
            sti = g_innspillingsfil;
        }
        while (true) {
            if (skrivInnspilling(sti)) {
                plat::notify({plat::NotifyKind::Info, u"ZOZO-Skimra", u"Ny makrofil skrevet: " + sti,
                              plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
                break;
            }
            plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra",
                          u"Makrofil " + sti + u" kan ikke skrives. Velg en annen fil.", plat::NotifyButtons::Ok,
                          plat::NotifyAnswer::Ok});
            if (!velgInnspillingsfil())
                return; // still recording, the lines kept
            std::lock_guard lock(g_makroLaas);
            sti = g_innspillingsfil;
        }
        TomMakroLinjer();
        SettMakroInnspilling(false);
        return;
    }
    if (!velgInnspillingsfil())
        return;
    TomMakroLinjer();
    SettMakroLinjerNestet({});
    SettMakroInnspilling(true);
}

// Fil/Makro: a macro chosen in the tree of the macro folders.
void filMakro()
{
    if (LJ_JobbKjorer()) {
        HentKovlaUi().Pip(PipType::Advarsel);
        return;
    }
    visStdVkt();
    std::u16string valgt;
    pq::runModal([&] {
        cOppsett* o = HentOppsett();
        dlgFilMakro d(o, KovlaApp().Hovedvindu(), [](std::u16string_view sti) {
            std::u16string info;
            HentMakroInfo(sti, info);
            return info;
        });
        const int svar = pq::execDialog(d);
        if (svar == pq::dialog::Ok && o)
            valgt = o->KjoreMakro;
        return svar;
    });
    StartMakrofil(valgt, HentHovedvinduHandle());
}

// Vis/Brukerknapp1/Makro ... Brukerknapp5: the macro of the user button.
template <size_t N>
void visBrukerknappMakro()
{
    visStdVkt();
    std::u16string sti;
    pq::runOnUiThread([&] {
        if (cOppsett* o = HentOppsett())
            sti = o->MakroKnapp[N];
    });
    StartMakrofil(ErstattKatalogMakro(sti), HentHovedvinduHandle());
}

// Fil/Gavlo/SlettaSynlig: shows or hides deleted Gavlo groups. A drawing
// job on the map view, so that a later drawing command stops it.
void filGavloSlettaSynlig()
{
    CKovlaView* v = view();
    if (!v) {
        SignalerMakro();
        return;
    }
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Tegning", LJ_TEGNING, static_cast<VinduId>(v->Handle()), [] {
        CKovlaDoc& doc = *KovlaApp().Dokument();
        {
            auto lock = doc.LaasBaser();
            doc.Forgrunn().LC_SetGavloModus(doc.Forgrunn().LC_GetGavloModus() == 1 ? 0 : 1);
        }
        doc.OppdaterTilstand();
        if (view())
            view()->TegnIJobb();
    }, MakroJobbFlagg());
}

// Drawing must not run while the settings it reads are replaced: the view's
// timer stops and the drawing jobs, running and queued, are aborted.
void avbrytJobberOgTimer()
{
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
}

// The layer commands: the running and queued drawings stop, then the job
// shows its dialog on the UI thread. The set-up commands open on the layer
// selected in the data-source pane; without one, on the foreground layer and
// the first grid layer.
CLagAdmin& lagAdmin()
{
    return KovlaApp().Dokument()->LagAdmin();
}

void lagJobb(std::u16string_view navn, std::function<void()> kropp)
{
    avbrytJobberOgTimer();
    StartLangJobb(navn, LJ_TEGNING, HentKartvinduHandle(), std::move(kropp), MakroJobbFlagg());
}

void lagNyttDatalag()
{
    lagJobb(u"Nytt datalag", [] { KjorNyttDatalag(lagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt); });
}

void lagNyttRutenettlag()
{
    lagJobb(u"Nytt rutenettlag", [] { KjorNyttRutenettlag(lagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt); });
}

// The id of the layer selected in the data-source pane (WM_USER+81), asked
// on the UI thread before the job is queued; empty without a selection.
std::u16string valgtLagIDatakilder()
{
    std::u16string lag, fil;
    CMainFrame* ramme = KovlaApp().Hovedvindu();
    if (ramme && ramme->Datakilder())
        pq::sendMessage(ramme->Datakilder()->Handle(), pq::msg::User + 81, reinterpret_cast<uintptr_t>(&lag),
                        reinterpret_cast<intptr_t>(&fil));
    return lag;
}

void lagOppsettDatalag()
{
    lagJobb(u"Datalag-oppsett", [id = valgtLagIDatakilder()] {
        KjorOppsettDatalag(lagAdmin(), KovlaApp().Hovedvindu(), id, LagKjorModalt);
    });
}

void lagOppsettRutenett()
{
    lagJobb(u"Rutenettoppsett", [id = valgtLagIDatakilder()] {
        KjorOppsettRutenett(lagAdmin(), KovlaApp().Hovedvindu(), id, LagKjorModalt);
    });
}

void lagAdministrasjon()
{
    lagJobb(u"Lag-administrasjon", [] {
        if (KjorLagAdministrasjon(lagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt) == pq::dialog::Ok && view())
            view()->TegnIJobb();
    });
}

// Fil/WMS ("WMS-bakgrunn"): with no data file open, the overview map.
void filWms()
{
    lagJobb(u"WMS-bakgrunn", [] {
        KjorWmsBakgrunn(lagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt, &AapneOversiktskart);
    });
}

void tegnSjikt()
{
    lagJobb(u"Tegn sjikt", [] { KjorTegnSjikt(lagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt); });
}

// "&Kommandofileditor..." (also the data-source pane's): a drawing job.
void tegnKommandofilEditor()
{
    lagJobb(u"Tegning", [] { KjorKommandofilEditor(lagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt); });
}

void tegnPalett()
{
    KjorPalett(HentArbeidskatalog(), KovlaApp().Hovedvindu(), LagKjorModalt);
}

// Hjelp/OmBasen: the numbers of the loaded data, per base until layers
// exist, in the text-editor dialog.
std::vector<cLagStatistikk> basestatistikk()
{
    CKovlaDoc& doc = *KovlaApp().Dokument();
    std::vector<cLagStatistikk> lag;
    auto lock = doc.LaasBaser();
    for (int i = 0; i < 2; ++i) {
        CTirbo& base = i == 0 ? doc.Forgrunn() : doc.Bakgrunn();
        cLagStatistikk l;
        l.navn = i == 0 ? u"Forgrunn" : u"Bakgrunn";
        l.forgrunn = i == 0;
        if (base.LC_AntallFiler() <= 0)
            continue;
        TellBasestatistikk(base, l);
        lag.push_back(std::move(l));
    }
    return lag;
}

void hjelpOmBasen()
{
    // Counted in a job: a drawing or an open may hold the bases, and the
    // UI thread does not wait for them.
    StartLangJobb(u"Om basen", LJ_VANLIG, kIngenVindu, [] {
        const std::vector<cLagStatistikk> lag = basestatistikk();
        pq::runModal([&] {
            dlgAboutBase d(lag, KovlaApp().Hovedvindu());
            return pq::execDialog(d);
        });
    }, MakroJobbFlagg());
}

// Hjelp/Innhold: the help pages in HTML beside the program.
void hjelpInnhold()
{
    const std::filesystem::path side = UT_TilPath(HentHjelpesti());
    std::error_code ec;
    if (!std::filesystem::exists(side, ec)) {
        // The pages are not shipped with the program: say where they belong.
        HL_StatusFeil(u"Hjelpesidene er ikke installert: " + UT_FraPath(side), false);
        plat::notify({plat::NotifyKind::Info, u"Kovla - hjelp",
                      u"Hjelpesidene er ikke installert.\n\nKovla viser hjelpen fra filen\n" + UT_FraPath(side) +
                          u"\n\nLegg hjelpesidene (HTML, med index.html som forside) i mappen \"" +
                          UT_FraPath(side.parent_path()) + u"\" ved siden av programmet.",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    AapneDokument(UT_FraPath(side));
}

// Hjelp/Versjonskontroll and Hjelp/HentGammelVersjon.
void hjelpVersjonskontroll()
{
    StartLangJobb(u"Versjonskontroll", LJ_VANLIG, kIngenVindu, [] { VersjonskontrollJobb(); }, MakroJobbFlagg());
}

void hjelpHentGammelVersjon()
{
    const int svar = pq::runModal([] {
        dlgHjelpHentTilbakeVersjon d(KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
    if (svar != pq::dialog::Ok)
        return;
    StartLangJobb(u"HentTilbakeVersjon", LJ_VANLIG, kIngenVindu, [] { StartTilbakehentingJobb(); },
                  MakroJobbFlagg());
}

// Kontroll/LOKALID.
void hjelpOmKovla()
{
    const std::u16string oppdatering = LesLokalVersjonstekst();
    // The base's version is fixed when the base is made: read without the
    // lock that a drawing or an open may hold.
    const std::u16string tirbo = KovlaApp().Dokument()->Forgrunn().LC_GetVersjon();
    std::vector<std::u16string> bibliotek = {UT_Fmt(u"Basert på KOVLA, versjon  %s", MakroVersjon()), tirbo};
    if (CMainFrame* f = KovlaApp().Hovedvindu()) {
        for (auto& l : f->Transformasjon().Versjonslinjer())
            bibliotek.push_back(std::move(l));
    }
    // The geoid file only where it is (an installation may lack it).
    if (CMainFrame* f = KovlaApp().Hovedvindu()) {
        const std::filesystem::path geoide = UT_TilPath(f->Transformasjon().Datasti());
        std::error_code ec;
        if (!geoide.empty() && std::filesystem::is_regular_file(geoide, ec))
            bibliotek.push_back(u"     - Geoidefil: " + UT_FraPath(geoide.filename()));
    }
    if (CMainFrame* f = KovlaApp().Hovedvindu())
        if (auto l = KartbladVersjonslinje(f->Kartbladbibliotek()))
            bibliotek.push_back(std::move(*l));
    if (auto l = PruvikVersjonslinje(UT_TilPath(HentProgramkatalog())))
        bibliotek.push_back(std::move(*l));
    bibliotek.push_back(MolvinVersjonslinje());
    for (auto& l : KovlaBibliotekVersjoner())
        bibliotek.push_back(std::move(l));
    const std::u16string versjon = HentVersjonstekst();
    pq::runModal([&] {
        dlgAboutKovla d(versjon, oppdatering, bibliotek, KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
}

} // namespace

KommandoFunk KovlaHandlerFor(uint32_t id)
{
    if (KommandoFunk f = ArbeidslisteHandlerFor(id))
        return f;
    if (KommandoFunk f = KontrollHandlerFor(id))
        return f;
    switch (id) {
    case 32773: return &FilAapneDatafiler;
    case 32774: return &filDatafil;
    case 32782: return &FilUtelat;
    case 32776: return &FilKommandofil;
    case 33077: return &FilFillisteAapne;
    case 32788: return &FilFillisteLagre;
    case 33531: return &FilProsjektLagre;
    case 32783: return &LagFlyttFil;
    case 32792: return &filAvslutt;
    case 32771:
    case 33414: return KovlaOppsettHandler(id);
    case 32789: return &filLogfilAktuell;
    case 33366: return &filLogfilHele;
    case 32842: return &tegnNytt;
    case 32853: return &tegnPluss;
    case 32854: return &tegnMinus;
    case 32839: return &tegnHeleBasen;
    case 32841: return &tegnForrige;
    case 33573: return &tegnNeste;
    case 33206: return &tegnPanHoyre;
    case 33205: return &tegnPanVenstre;
    case 33203: return &tegnPanOpp;
    case 33204: return &tegnPanNed;
    case 32840: return &TegnZoom;
    case 32849: return &TegnPanorer;
    case 32855: return &TegnDebug;
    case 32843: return &TegnLagreVindu;
    case 32844: return &TegnTegnVindu;
    case 12479: return &TegnMedKommandofil;
    case 12421: return &visStdVkt;
    case 12428: return &visStdVkt;
    case 33055: return &hjelpOmKovla;
    case 33381: return &filSpillInnMakro;
    case 33525: return &filGavloSlettaSynlig;
    case 32777: return KovlaGavloListeHandler(id);
    case 33530: return &FilProsjektAapne;
    case 33056: return &hjelpOmBasen;
    case 33054: return &hjelpInnhold;
    case 33207: return &hjelpVersjonskontroll;
    case 33211: return &hjelpHentGammelVersjon;
    case 32790: return &filMakro;
    case 33606: return &visBrukerknappMakro<0>;
    case 33607: return &visBrukerknappMakro<1>;
    case 33608: return &visBrukerknappMakro<2>;
    case 33609: return &visBrukerknappMakro<3>;
    case 33610: return &visBrukerknappMakro<4>;
    case 33566: return &lagNyttDatalag;
    case 33565: return &lagNyttRutenettlag;
    case 32828: return &lagOppsettDatalag;
    case 33546: return &lagOppsettRutenett;
    case 33570: return &lagAdministrasjon;
    case 33568: return &FilUtelat;
    case 32838: return &tegnSjikt;
    case 33545: return &filWms;
    case 32784: return &FilSkriv;
    case 32786: return &FilSkrivZoom;
    default:
        if (KommandoFunk f = AktGruppeHandlerFor(id))
            return f;
        if (KommandoFunk f = KovlaListeHandlerFor(id))
            return f;
        if (KommandoFunk f = UtvalgHandlerFor(id))
            return f;
        if (KommandoFunk f = KpHandlerFor(id))
            return f;
        if (KommandoFunk f = BuetangentHandlerFor(id))
            return f;
        if (KommandoFunk f = FlateHandlerFor(id))
            return f;
        if (KommandoFunk f = PruvikHandlerFor(id))
            return f;
        if (KommandoFunk f = TegnDialogHandlerFor(id))
            return f;
        if (KommandoFunk f = WebHandlerFor(id))
            return f;
        if (KommandoFunk f = NyttUttrekkHandlerFor(id))
            return f;
        return KovlaVisHandlerFor(id);
    }
}

namespace {
// "&Indeks (kartblad)..." and "Skriv &raster...": dispatched, and nothing
// more.
void tomKommando() {}

// The group-information pane shown or hidden by the main frame.
template <int Vis> void visGinfoPanel()
{
    HentKovlaUi().SendMelding(HentHovedvinduHandle(), kmsg::WM_USER + 79, 60501, Vis, 0);
}

// "Kopier koordinat": north and east of the position the context menu was
// asked for, as a ZOZO line carries them.
void kopierKoordinat()
{
    CKovlaView* v = view();
    const std::optional<cPunkt> p = v ? v->Menypunkt() : std::nullopt;
    if (!p)
        return;
    const std::u16string tekst = UT_Fmt(u"%.2f %.2f", p->y, p->x);
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(tekst));
    HL_StatusNormal(u"Koordinat kopiert: " + tekst);
}
} // namespace

void KjorWebEgenskaperKommando(const std::u16string& lagId)
{
    lagJobb(u"WMS-egenskaper", [lagId] { KjorWebEgenskaper(lagAdmin(), KovlaApp().Hovedvindu(), lagId, LagKjorModalt); });
}

KommandoFunk KovlaUregistrertHandler(uint32_t id)
{
    switch (id) {
    case 32778: return &FilForrigeBase;
    case 32779: return &FilForrigeOppsett;
    case 32780: return &FilForrigeBaseOgOppsett;
    case 33202: return &ViKommando3D;
    case 33555: return KovlaOppsettHandler(id);
    case 32822:
    case 32785: return &tomKommando;
    case 10300: return &visGinfoPanel<1>;
    case 10301: return &visGinfoPanel<0>;
    case kViKopierKoordinat: return &kopierKoordinat;
    case 32837: return &tegnKommandofilEditor;
    case 33083: return &tegnPalett;
    // "Pol&ygon...": the polygon zoom, which has no registry name.
    case 32852: return TegnDialogHandlerFor(id);
    default:
        if (KommandoFunk f = KontrollHandlerFor(id))
            return f;
        if (KommandoFunk f = KovlaListeUregistrertHandler(id))
            return f;
        return KovlaBackupHandler(id);
    }
}

void KjorKommando(uint32_t id)
{
    g_sisteKommando = id;
    if (id == kKommandoAvbryt) {
        AvbrytLangJobb(LJ_AVBRYT_AKTIV, true);
        return;
    }
    if (id == kKommandoPek) {
        visStdVkt();
        return;
    }
    const Kommandoregister& reg = HentKommandoregister();
    const std::u16string navn = HentKommandonavnForId(reg, id);
    KommandoFunk funk = FinnKommandoFunksjon(reg, id);
    if (!funk && navn.empty()) {
        // Menu commands without a registry entry: not recorded, not tested.
        if (const KommandoFunk u = KovlaUregistrertHandler(id)) {
            UtforKommando(u);
            return;
        }
    }
    if (!funk) {
        const std::u16string hva = navn.empty() ? UT_Fmt(u"%u", id) : navn;
        HL_StatusFeil(UT_Fmt(u"Kommandoen \"%s\" er ikke med i denne utgaven.", hva), true);
        return;
    }
    if (KommandoTilgjengelig(id, true, false) != KT_OK) {
        HL_ModulMelding(u"KOVLA", 22, u"(KOM_MenyKommand)", u"");
        return;
    }
    UtforKommando(funk);
}

void GjentaSisteKommando()
{
    const uint32_t id = g_sisteKommando.load();
    if (id != 0)
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), pq::msg::Command, id, 0);
}

uint32_t HentSisteKommando()
{
    return g_sisteKommando.load();
}

// Forward about the pointer (about the centre with Ctrl), backward about
// the centre (about the pointer with Ctrl); the keys as the pointer tool saw
// them last.
void HjulZoomInn()
{
    double x = 0, y = 0;
    CKovlaView::HentHjulPosisjon(x, y);
    const bool ctrl = ViVerktoy().HentMusstatus().control != 0;
    if (view())
        view()->HjulZoom(true, x, y, !ctrl);
}

void HjulZoomUt()
{
    double x = 0, y = 0;
    CKovlaView::HentHjulPosisjon(x, y);
    const bool ctrl = ViVerktoy().HentMusstatus().control != 0;
    if (view())
        view()->HjulZoom(false, x, y, ctrl);
}

void SettSlippFil(std::u16string sti)
{
    std::lock_guard lock(g_slippLaas);
    g_slippFil = std::move(sti);
}

void SettInnspillingsfil(std::u16string sti)
{
    std::lock_guard lock(g_makroLaas);
    g_innspillingsfil = std::move(sti);
}

void AapneFilerJobb(const std::vector<std::u16string>& filer)
{
    // Data files, file lists and command files into the foreground layer
    // (file lists name their own layers).
    CKovlaDoc& doc = *KovlaApp().Dokument();
    const int32_t forFor = doc.AntallFiler();
    cKommandolinjeMottak m;
    m.datafil = [&doc](const std::u16string& sti, const LagPeker& lag) { doc.AapneDatafilILag(sti, *lag, false); };
    const bool zoom = LJ_Kommandolinje(filer, doc.LagAdmin(), m);
    TegnEtterAapning(true, zoom || forFor <= 0);
}

std::u16string VisKommandoHjelp(int64_t id, std::u16string_view tekst)
{
    const Kommandoregister& reg = HentKommandoregister();
    std::u16string navn = id >= 0 ? HentKommandonavnForId(reg, static_cast<uint32_t>(id)) : std::u16string();
    if (navn.empty()) {
        // The item's text without the access key's "&" and the shortcut.
        navn = std::u16string(tekst.substr(0, tekst.find(u'\t')));
        std::erase(navn, u'&');
    }
    const std::u16string hjelp = HentHjelpesti();
    std::u16string side;
    std::error_code ec;
    if (!hjelp.empty() && HentHjelpeside(hjelp, navn, side))
        AapneDokument(UT_FraPath(UT_TilPath(hjelp).parent_path() / UT_TilPath(side)));
    else if (!hjelp.empty() && std::filesystem::exists(UT_TilPath(hjelp), ec))
        AapneDokument(hjelp);
    const bool makro = id >= 0 && (HentKommandoKrav(reg, static_cast<uint32_t>(id)) & 1) != 0;
    std::u16string status = UT_Fmt(makro ? u"Kommando: \"%s\", makro OK." : u"Kommando: \"%s\", IKKE makro.", navn);
    if (status.size() > 99)
        status.resize(99);
    HL_StatusNormal(status);
    return status;
}

void HentForrigeOppsett()
{
    const VinduId hoved = HentHovedvinduHandle();
    HentKovlaUi().SendMelding(hoved, kmsg::WM_USER + 79, 60501, 0, 0);
    // The records are read on the worker into copies, and the copies handed
    // over in one call on the UI thread: nothing there ever sees a record
    // or a module's settings half replaced.
    std::unique_ptr<cOppsett> oppsett;
    std::unique_ptr<cParamDoc> paramDoc;
    std::unique_ptr<cParamView> paramView;
    pq::runOnUiThread([&] {
        if (HentOppsett() && HentParamDoc() && HentParamView()) {
            oppsett = std::make_unique<cOppsett>(*HentOppsett());
            paramDoc = std::make_unique<cParamDoc>(*HentParamDoc());
            paramView = std::make_unique<cParamView>(*HentParamView());
        }
    });
    if (!oppsett)
        return;
    oppsett->LesForrigeVerdier();
    paramDoc->LesForrigeVerdier();
    paramView->LesForrigeVerdier();
    bool gitt = false;
    pq::runOnUiThread([&] {
        if (!HentOppsett() || !HentParamDoc() || !HentParamView())
            return;
        *HentOppsett() = *oppsett;
        HentOppsett()->Aktiver();
        *HentParamDoc() = *paramDoc;
        HentParamDoc()->AktiverAlle();
        *HentParamView() = *paramView;
        HentParamView()->AktiverAlle();
        gitt = true;
    });
    // The working system read back reaches the bases as from Fil/Oppsett,
    // else a file opened next ignores it while the indexing threads follow
    // it. The index folder is not among the values read back.
    if (CKovlaDoc* doc = KovlaApp().Dokument(); gitt && doc)
        GiBaseneArbeidsoppsett(*doc, cArbeidsoppsett::Fra(*oppsett, false));
    HentKovlaUi().PostMelding(hoved, kmsg::WM_USER + 43, 0, 0);
    HentKovlaUi().SendMelding(hoved, kmsg::WM_USER + 78, 1, 0, 0);
}
