#include "CKovlaApp.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <ctime>

#include <unistd.h>

#include "AppVerktoy.h"
#include "LagDialogFelles.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTbSkjemaCache.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "CZozoObjDef.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "KovlaOppsettKommandoer.h"
#include "Innstillinger.h"
#include "GavloPekeverktoy.h"
#include "GruppeFilter.h"
#include "KovlaGavlo.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaOppdatering.h"
#include "KovlaTegnDialoger.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "Kommandofil.h"
#include "KovlaVinduTekster.h"
#include "LI_Kataloger.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "Prosjektfil.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "TempFiler.h"
#include "KovlaFilKommandoer.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Ubetjent.h"
#include "UiThread.h"
#include "Utf.h"
#include "Vindusplassering.h"
#include "ZozoRens.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "cRegister.h"
#include "cTransDll.h"
#include "cVis.h"
#include "dlgOmKovla.h"

namespace {
CKovlaApp* g_app = nullptr;

void signalerMakro()
{
    SignalerMakro();
}

// The current group's active state read again once a job has changed the
// bases, for the menus to show.
void etterJobb()
{
    if (g_app && g_app->Dokument())
        g_app->Dokument()->OppdaterAktuellGruppeErMed();
}

void registerfeil(std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

std::u16string maskinnavn()
{
    char navn[261] = {};
    if (::gethostname(navn, sizeof navn - 1) != 0)
        return {};
    return plat::fromUtf8(navn);
}

std::u16string startstempel()
{
    const std::time_t t = std::time(nullptr);
    std::tm lokal{};
    char buf[128] = {};
    if (!localtime_r(&t, &lokal) || std::strftime(buf, sizeof buf, "%y%m%d%H%M%S", &lokal) == 0)
        return {};
    return plat::fromUtf8(buf);
}
} // namespace

CKovlaApp& KovlaApp()
{
    assert(g_app);
    return *g_app;
}

CKovlaApp* KovlaAppHvisFinnes()
{
    return g_app;
}

CKovlaView* KovlaViewHvisFinnes()
{
    return g_app ? g_app->View() : nullptr;
}

CKovlaApp::CKovlaApp()
{
    g_app = this;
}

CKovlaApp::~CKovlaApp()
{
    ExitInstance();
    if (g_app == this)
        g_app = nullptr;
}

CKovlaView* CKovlaApp::View() const
{
    return frame_ ? frame_->View() : nullptr;
}

bool CKovlaApp::InitInstance(const std::vector<std::u16string>& argumenter)
{
    // Nothing sets the process locale: every text and number here has its
    // own rules.
    InstallerKovlaTjenester();
    InstallerOppdateringsmeldinger();
    InstallerTegnforklaringsoppsett();
    LeggTilVinduTekster();
    maskinnavn_ = maskinnavn();
    startstempel_ = startstempel();
    FyllKommandoregister(HentKommandoregister(), &KovlaHandlerFor);
    // No data has been open in this run yet.
    NullstillDataomraade();
    GlemFilDialogValg();
    // Nor any selection: the filter is process-wide, the run's settings
    // begin with it off.
    SettUtvalgAktivt(0);
    SettMakroKommandoId(0);
    SettTillattMakroKommandoId(0);
    register_ = std::make_unique<cRegister>(u"Jorvang", u"ZozoSkimra", u"L");

    doc_ = std::make_unique<CKovlaDoc>();
    SettKommandoTilstand(doc_.get());
    frame_ = std::make_unique<CMainFrame>(*doc_);
    valg_ = TolkStartargumenter(argumenter);
    // "/N": the stored window state is forgotten, the settings not read.
    if (valg_.utenRegister)
        GlemArbeidsflate(*register_);

    temp_ = std::make_unique<TempFiler>();
    if (!temp_->Init()) {
        temp_.reset();
        return false;
    }
    vis_ = std::make_unique<cVis>();
    SetDisplayDefaults(*vis_);

    // The pointer tools, the standard tool current; an abort releases a job
    // that waits on a tool.
    Vi_InitPekeverktoy();
    GavloInstallerPekeverktoy();
    Vi_SettStandardverktoy(0);
    Vi_NullstillPekeverktoy();
    InitLangJobb(kKommandoAvbryt, kKommandoPek, &signalerMakro, &Vi_NullstillPekeverktoy);
    LJ_SettEtterJobb(&etterJobb);
    jobberStartet_ = true;

    // The program settings (their hand-overs replace the display defaults
    // where they set the same values), then the frame's set-up with them.
    oppsett_ = std::make_unique<cOppsett>(register_.get());
    SettInnstillingsposter(oppsett_.get(), nullptr, nullptr);
    if (!valg_.utenRegister && !oppsett_->LesRegister()) {
        innstillingerLest_ = false;
        registerfeil(u"Det oppsto feil ved lesing fra Registeret !");
        return false;
    }
    oppsett_->Aktiver();
    if (!frame_->Initier())
        return false;
    doc_->SettTransformasjon(&frame_->Transformasjon(), frame_->Transformasjon().HarZozoTrans());
    {
        std::u16string data;
        HL_HentLoggKatalog(data);
        SjekkSkjemaFiler(data);
    }

    // The document and view settings, with the font rule of this screen.
    const int32_t dpi = View()->logicalDpiY();
    paramDoc_ = std::make_unique<cParamDoc>(register_.get());
    if (!valg_.utenRegister && !paramDoc_->LesOppstart(dpi)) {
        registerfeil(u"Det oppsto feil ved lesing fra Registeret !");
        return false;
    }
    paramDoc_->AktiverAlle();
    doc_->SettParamDoc(paramDoc_.get());
    paramView_ = std::make_unique<cParamView>(register_.get());
    if (!valg_.utenRegister && !paramView_->LesOppstart(dpi)) {
        registerfeil(u"Det oppsto feil ved lesing fra Registeret !");
        return false;
    }
    paramView_->AktiverAlle();
    SettInnstillingsposter(oppsett_.get(), paramDoc_.get(), paramView_.get());

    if (!View()->Klargjor() || !frame_->FullforRammen())
        return false;
    doc_->SettNyIdentitet(oppsett_->LagIdent != 0);
    // The bases hold the index folder and working system the settings hold
    // before the first file opens. Nothing else can hold the bases yet.
    GiBaseneArbeidsoppsett(*doc_, cArbeidsoppsett::Fra(*oppsett_, true));
    InstallerPaskoBruker();
    OppdaterPaskoKnapp();

    // The central database's access object (no logon yet) and the
    // object-definition catalogue that every file base gets.
    GavloStart();
    GiBaseneObjDef(ByttObjDef(LesGavloObjdef()));

    SettHjelpesti(HentProgramkatalog() + u"/Hjelp/index.html");
    VersjonKontroll(oppsett_->Lagringstid);

    // A folder of the settings that failed its check: the settings dialog
    // comes first, once the window is up; the command line's files and
    // macros follow it, whatever its outcome.
    if (!valg_.utenRegister && !oppsett_->FeiledeKataloger().empty())
        QTimer::singleShot(0, frame_.get(), [this] {
            std::u16string tekst = u"Disse katalogene i innstillingene kan ikke brukes:";
            for (const std::u16string& k : oppsett_->FeiledeKataloger())
                tekst += u" \"" + k + u"\"";
            HL_SkrivLoggLinje(tekst + u"; Fil/Oppsett åpnes.");
            KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Oppsett"));
            FilKommandolinje(valg_);
        });
    else
        FilKommandolinje(valg_);

    // The window as it was left, unless a switch says otherwise.
    const std::optional<cVindusplassering> plassering =
        valg_.utenRegister ? std::nullopt : LesVindusplassering(*register_);
    int32_t modus = valg_.visModus;
    if (!valg_.visModusValgt)
        modus = !plassering || plassering->maksimert ? VIS_MAKSIMERT : VIS_NORMAL;
    frame_->SettNormalPlassering(plassering ? std::optional<QRect>(plassering->normal) : std::nullopt,
                                 modus == VIS_MINIMERT);
    // The panes as they were left (none shown in a minimised start), before
    // the view gets its first size.
    frame_->StartPaneler(valg_.utenRegister ? nullptr : register_.get(), modus == VIS_MINIMERT);
    frame_->TillatVisning();
    frame_->setWindowTitle(QStringLiteral("ZOZO-Skimra"));
    switch (modus) {
    case VIS_MINIMERT:
        frame_->showMinimized();
        break;
    case VIS_NORMAL:
        frame_->showNormal();
        break;
    default:
        frame_->showMaximized();
        break;
    }
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 62, 1, 0);
    // The layer dialogs' redraw: "Bruk" on the job's thread while the
    // dialog stays open; OK queued behind the dialog's job.
    SettLagTegneKrok([](cDatalag*, bool naa) {
        if (CKovlaView* v = naa ? KovlaViewHvisFinnes() : nullptr;
            v && plat::qt::runOnModalCaller([v] { v->TegnIJobb(); }))
            return;
        plat::qt::postToUiThread([] {
            if (CKovlaView* v = KovlaViewHvisFinnes())
                v->KoTegning();
        });
    });
    View()->TegnNytt();
    return true;
}

int CKovlaApp::ExitInstance()
{
    SettLagTegneKrok({});
    if (avsluttet_)
        return kode_;
    avsluttet_ = true;
    VentPaaMakro(true);
    VentPaaVersjonskontroll();

    if (temp_) {
        temp_->Exit();
        temp_.reset();
    }
    // The worker ends before the catalogue goes, which a job's bases may
    // still use, and before the settings are written, so that no job changes
    // them meanwhile.
    if (jobberStartet_) {
        // No event loop runs while the worker is waited for: what a job
        // still asks of the UI thread is answered with Cancel, else both
        // wait for ever.
        plat::qt::beginShutdown();
        // A job waiting on a pointer tool is let go first.
        Vi_SlettPekeverktoy();
        AvsluttLangJobb();
        LJ_SettEtterJobb(nullptr);
        jobberStartet_ = false;
    }
    // The catalogue leaves the bases before it goes.
    SettBaseOppsett(nullptr, nullptr, nullptr);
    if (doc_)
        doc_->SettObjDef(nullptr);
    objDef_.reset();
    gamleObjDef_.clear();

    // The settings, each record in one transaction. A failure is logged and
    // shown once, each reason once (the records share one file, and so
    // mostly its reason); the rest of the exit runs.
    std::vector<std::u16string> feil;
    const auto skriv = [&feil](bool ok, const std::u16string& grunn) {
        if (!ok && std::find(feil.begin(), feil.end(), grunn) == feil.end())
            feil.push_back(grunn);
    };
    if (paramView_ && View())
        paramView_->HentVindu(View()->VinduHjorner());
    std::u16string grunn;
    if (oppsett_ && innstillingerLest_)
        skriv(oppsett_->SkrivRegister(&grunn), grunn);
    if (paramDoc_)
        skriv(paramDoc_->SkrivRegister(&grunn), grunn);
    if (paramView_)
        skriv(paramView_->SkrivRegister(&grunn), grunn);
    if (register_ && frame_) {
        cRegisterBatch batch;
        if (frame_->SluttPlassering())
            SkrivVindusplassering(batch, *frame_->SluttPlassering());
        frame_->LagrePaneler(batch);
        if (!batch.Tom())
            skriv(register_->SkrivBatch(plat::RegRoot::CurrentUser, batch, &grunn), grunn);
    }
    if (doc_)
        doc_->SettParamDoc(nullptr);
    SettInnstillingsposter(nullptr, nullptr, nullptr);
    paramView_.reset();
    paramDoc_.reset();
    oppsett_.reset();
    if (!feil.empty()) {
        kode_ = 1;
        std::u16string grunner;
        for (const auto& f : feil)
            grunner += (grunner.empty() ? u"" : u"\n") + f;
        std::u16string tekst = u"Det oppsto feil ved skriving til Registeret !";
        HL_SkrivLoggLinje(tekst + u" " + grunner);
        tekst += u"\n\n" + grunner;
        // The worker and the other threads are gone: the box may be shown
        // even though the windows have begun to close. Where nobody could
        // answer it (an exit a macro asked for offscreen, the session's
        // end) the log and the exit code say it.
        if (!IngenKanSvare()) {
            plat::qt::cancelShutdown();
            registerfeil(tekst);
        }
    }
    // What failed where nobody saw it.
    if (UbetjentFeil())
        kode_ = 1;

    GavloAvslutt();
    SettHjelpesti({});
    frame_.reset();
    if (doc_) {
        SettKommandoTilstand(nullptr);
        doc_.reset();
    }
    vis_.reset();
    register_.reset();
    if (slettIndeksKataloger_)
        LI_SlettLagedeKataloger();
    if (HL_LoggErAapen())
        HL_FlettTempLogg();
    return kode_;
}

void CKovlaApp::FilKommandolinje(const cStartValg& valg)
{
    if (valg.filListe.empty())
        return;
    HL_SkrivLoggLinje(u"Kommandolinje: " + valg.filer);
    const std::vector<std::u16string>& ord = valg.filListe;
    switch (TolkKommandolinje(ord)) {
    case Kommandolinjevalg::Ingen:
        return;
    case Kommandolinjevalg::Datafiler:
        StartLangJobb(u"Kommandolinje", LJ_FIL, HentHovedvinduHandle(), [ord] { AapneFilerJobb(ord); }, 0);
        return;
    case Kommandolinjevalg::Arbeidskatalog: {
        std::error_code ec;
        const std::filesystem::path k =
            std::filesystem::absolute(UT_TilPath(UT_FinnUansettStorrelse(ord.front())), ec);
        if (ec || !std::filesystem::is_directory(k, ec)) {
            HL_SkrivLoggLinje(u"Kommandolinje: \"" + ord.front() + u"\" er ingen katalog");
            return;
        }
        // The current directory stays: relative names resolve against the
        // work folder.
        oppsett_->KatalogArbeid = UT_FraPath(k.lexically_normal());
        oppsett_->AktiverKataloger();
        return;
    }
    case Kommandolinjevalg::Ugyldig:
        HL_SkrivLoggLinje(u"Kommandolinje: makro- og prosjektfiler kan ikke blandes med andre filer; ingenting utføres");
        // Else the user sees only an empty window.
        plat::notify({plat::NotifyKind::Warning, u"KOVLA - advarsel", BlandetKommandolinjeTekst(ord),
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    case Kommandolinjevalg::Makroer:
        break;
    }
    // Every file is checked before anything runs.
    std::vector<std::u16string> stier;
    bool ok = true;
    for (const auto& o : ord) {
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::absolute(UT_TilPath(UT_FinnUansettStorrelse(o)), ec);
        std::FILE* f = ec ? nullptr : std::fopen(p.c_str(), "rb");
        if (!f || !std::filesystem::is_regular_file(p, ec)) {
            if (f)
                std::fclose(f);
            HL_ModulMelding(u"KOVLA", 110, u"(FilUtforKommandolinje)", o);
            ok = false;
            continue;
        }
        std::fclose(f);
        stier.push_back(UT_FraPath(p));
    }
    if (!ok)
        return;
    // A project opens the file list beside it, wherever the program started.
    for (const std::u16string& sti : stier)
        if (KommandolinjeordType(sti) == Kommandolinjeord::Prosjekt)
            RettFillisteLinje(sti);
    // A macro of the command line runs unattended: a producer's batch.
    OpenMakro(std::move(stier), HentHovedvinduHandle(), true);
}

CZozoObjDef* CKovlaApp::ByttObjDef(const std::u16string& sti)
{
    auto ny = std::make_unique<CZozoObjDef>();
    if (!sti.empty() && !ny->LesDef(sti))
        HL_ModulMelding(u"KOVLA", 86, u"(GavloHentTrd)", sti);
    if (objDef_)
        gamleObjDef_.push_back(std::move(objDef_));
    objDef_ = std::move(ny);
    objdefSti_ = sti;
    return objDef_.get();
}

void CKovlaApp::GiBaseneObjDef(CZozoObjDef* objDef)
{
    SettBaseOppsett(nullptr, objDef, frame_ ? &frame_->Transformasjon() : nullptr);
    if (doc_)
        doc_->SettObjDef(objDef);
}

bool CKovlaApp::BekreftAvslutning(bool spor)
{
    if (!doc_)
        return true;
    // The exit dialog asks, and how the files are closed (the caller has
    // decided whether to ask: a macro without its dialogs does not).
    if (!spor || doc_->AntallFiler() <= 0) {
        SkrivForrigeBase();
        return doc_->BekreftAvslutning(false);
    }
    bool ok = false;
    bool slettIndeks = false;
    bool rens = false;
    // Cleaning is offered when a file it would clean holds filler lines.
    bool fyllLinjer = false;
    for (const cApenFil& f : doc_->Filer())
        if (!f.bakgrunn && !fyllLinjer)
            fyllLinjer = HarFyllLinjer(UT_TilPath(f.navn));
    plat::qt::runModal([&] {
        cOppsett* o = HentOppsett();
        if (!o)
            return plat::qt::dialog::Cancel;
        dlgAvslutt d(*o, fyllLinjer, Hovedvindu());
        const int svar = plat::qt::execDialog(d);
        ok = svar == plat::qt::dialog::Ok;
        slettIndeks = d.SlettIndeks();
        rens = d.Rens();
        return svar;
    });
    if (!ok)
        return false;
    SkrivForrigeBase();
    // Cleaning moves the groups in the files: their indexes go with it.
    const std::vector<cApenFil> filer = doc_->Filer();
    doc_->StengAlleFiler(!slettIndeks && !rens);
    if (rens)
        RensLukkedeFiler(filer);
    // The index folders of the run (of files closed earlier, of documents'
    // work files, of files that did not open) go when the bases are gone.
    slettIndeksKataloger_ = slettIndeks || rens;
    return true;
}

void RensLukkedeFiler(const std::vector<cApenFil>& filer)
{
    for (const cApenFil& f : filer) {
        // The background is opened read only.
        if (f.bakgrunn)
            continue;
        std::u16string feil;
        switch (RensZozoFil(UT_TilPath(f.navn), &feil)) {
        case RensUtfall::Renset:
            HL_SkrivLoggLinje(u"Renset " + f.navn);
            break;
        case RensUtfall::Feil:
            HL_SkrivLoggLinje(u"Kan ikke rense " + f.navn + u": " + feil);
            break;
        case RensUtfall::Urort:
            break;
        }
    }
}

void NullstillKartvinduFlagg(int32_t verdi)
{
    if (CKovlaView* v = KovlaApp().View())
        v->SettFlagg(0, verdi);
}

void AvsluttEtterAlvorligFeil(int kode)
{
    HL_SkrivLoggLinje(u"Programmet avbrytes!");
    HL_LukkLogg();
    std::fflush(nullptr);
    std::_Exit(kode);
}
