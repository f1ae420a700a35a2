/*
 * Runs the ZOZO-Pruvik control on the foreground's files, the GML document and schema checks, and
 * the report window's way back into the map. The control job closes the files, shows its dialog on
 * the UI thread and itself runs the checks the dialog puts in a queue; once the queue is closed it
 * opens the files again. If a report was asked for, command 33088 is then posted and opens the
 * window. The report's callbacks look files up by path under the base lock at each call. The GML
 * checks work on a private base, so the document's files stay open.
 */
#include "KovlaPruvikKommandoer.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStatusBar>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlKontroll.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenester.h"
#include "Datafilaapning.h"
#include "Gruppebla.h"
#include "GruppeFilter.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "PruvikArbeidsko.h"
#include "StengDatafiler.h"
#include "UiThread.h"
#include "Utvalg.h"
#include "cAktGruppe.h"
#include "cRegister.h"
#include "dlgKtrlGML.h"
#include "dlgListZozoPruvRapp.h"
#include "dlgListZozoPruvik.h"

namespace pq = plat::qt;

namespace {

// The one report window (UI thread).
QPointer<dlgListZozoPruvRapp>& pkRapport()
{
    // The window deletes itself on closing, and QPointer then turns null, so a closed report is
    // never mistaken for an open one.
    static QPointer<dlgListZozoPruvRapp> r;
    return r;
}

// The files the last quality-control run was to check (UI thread); none
// before the first run.
std::optional<std::vector<std::u16string>>& pkKjorteFiler()
{
    // A dialog closed without a run leaves the former list in place.
    static std::optional<std::vector<std::u16string>> f;
    return f;
}

// The open file with the path, or, failing that, with the path's name and
// extension. The caller holds the base lock.
std::pair<CTirbo*, LC_FILADM*> pkFinnFil(const std::u16string& sti, bool bareForgrunn)
{
    CKovlaDoc& doc = *KovlaApp().Dokument();
    const std::filesystem::path navn = std::filesystem::path(sti).filename();
    std::pair<CTirbo*, LC_FILADM*> funnet{nullptr, nullptr};
    for (const LagPeker& l : doc.LagAdmin().AlleLag()) {
        if (!l->ErDatalag() || (bareForgrunn && &l->Base() != &doc.Forgrunn()))
            continue;
        for (LC_FILADM* f : DatalagFiler(l->Base())) {
            // A full path match ends the search at once, even after a match by name. With /a/f and
            // /b/f open, /b/f finds the second, while /c/f falls back on the first one met.
            if (f->Navn == sti)
                return {&l->Base(), f};
            if (!funnet.second && std::filesystem::path(f->Navn).filename() == navn)
                funnet = {&l->Base(), f};
        }
    }
    return funnet;
}

// Builds the callbacks for one report window. They hold no file pointers, because a file may be
// closed and opened again while the window stands.
PruvRappTjenester pkRappTjenester()
{
    PruvRappTjenester t;
    t.filer = [] {
        std::vector<KovDatafil> filer;
        CKovlaDoc& doc = *KovlaApp().Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& base = doc.Forgrunn();
        for (LC_FILADM* f : DatalagFiler(base))
            filer.push_back({f->Navn, base.LC_GetFiNa(f)});
        return filer;
    };
    t.finnesFil = [](const std::u16string& sti) {
        auto lock = KovlaApp().Dokument()->LaasBaser();
        return pkFinnFil(sti, false).second != nullptr;
    };
    t.hopp = [](const std::u16string& sti, int32_t snr, int32_t pnr) {
        // The file is looked up inside the job, not at the click, as it may be closed before the
        // job runs; then the job ends without a jump.
        StartLangJobb(u"Hopp til gruppe", LJ_VANLIG, kIngenVindu,
                      [sti, snr] {
                          std::pair<CTirbo*, LC_FILADM*> f;
                          {
                              auto lock = KovlaApp().Dokument()->LaasBaser();
                              f = pkFinnFil(sti, false);
                              if (!f.second)
                                  return;
                              cAktGruppe& akt = AktGruppe();
                              // File and search range are set together under the lock, so that the
                              // current group's search covers this file's serial numbers from 1
                              // up. The lock is let go before the group is shown.
                              akt.Sett(f.second, f.first);
                              LC_SNRSOK sok;
                              f.first->LC_SBSn(&sok, f.second, 1, INT32_MAX);
                              akt.SettSok(sok);
                          }
                          VisGruppeValg(VI_GR_SNR, snr);
                      },
                      0);
        // A pnr of 0 or less means the message names no point, and only the group is shown.
        if (pnr > 0)
            StartLangJobb(u"Hopp til punkt", LJ_VANLIG, kIngenVindu, [pnr] { VisPunkt(pnr); }, 0);
    };
    t.lagUtvalg = [](const std::vector<std::pair<std::u16string, int32_t>>& grupper) {
        int32_t antall = 0;
        CKovlaDoc& doc = *KovlaApp().Dokument();
        {
            auto lock = doc.LaasBaser();
            CTirbo& base = doc.Forgrunn();
            // The new selection replaces the old one, also when none of the groups is found.
            base.LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
            const UtvalgValg valg = UtvalgHentValg();
            for (const auto& [sti, snr] : grupper) {
                // Foreground only: the calls below go to the foreground base, and a file of
                // another base must not be handed to it.
                const auto f = pkFinnFil(sti, true);
                if (!f.second)
                    continue;
                LC_SNRSOK sok;
                base.LC_SBSn(&sok, f.second, 1, INT32_MAX);
                LC_BGR g;
                // A group that already carries the bit is passed over, so one listed twice counts
                // once: groups 12, 12 and 15 of the same file give 2.
                if (!base.LC_MoveSn(&sok, snr, &g) || base.LC_GetBt(&g, kUtvalgBit))
                    continue;
                LC_GR_PARA para;
                // LC_SetBtGrRef below is given no group, so this read must come right before it to
                // pick the one that is marked.
                if (!base.LC_RxGrRec(&g, LC_LES_RB, &para))
                    continue;
                cUtvalgBrytere brytere(base, valg);
                base.LC_SetBtGrRef(kUtvalgBit, 1);
                ++antall;
            }
        }
        // Filter and redraw come after the lock is released, and also when antall is 0.
        SlaPaUtvalgFilter();
        UtvalgTegnKartet();
        return antall;
    };
    t.statusFeil = [](const std::u16string& tekst) { HL_StatusFeil(tekst, false); };
    t.aktiverHovedvindu = [] {
        if (CMainFrame* f = KovlaApp().Hovedvindu())
            f->activateWindow();
    };
    // The list is copied when the window is built. Before the first run iKjoringen stays unset,
    // which tells the window that no run limits its files.
    if (const std::optional<std::vector<std::u16string>>& kjort = pkKjorteFiler())
        t.iKjoringen = [kjort = *kjort](const std::u16string& sti) {
            // Both sides are normalised as text, so /a/./f equals /a/f; the disk is not asked, and
            // links are not followed.
            const std::filesystem::path p = std::filesystem::path(sti).lexically_normal();
            return std::any_of(kjort.begin(), kjort.end(), [&](const std::u16string& k) {
                return std::filesystem::path(k).lexically_normal() == p;
            });
        };
    t.manglerKov = [] {
        QMessageBox::warning(KovlaApp().Hovedvindu(), QStringLiteral("ZOZO-Pruvik rapport"),
                             QStringLiteral("En eller flere ZOZO-filer har ikke tilhørende KOV-fil med ZOZO-Pruvik "
                                            "meldinger"));
    };
    return t;
}

void pkLukkRapport()
{
    // Deleted at once rather than closed: visPruvikRapport does nothing while a window exists, so
    // an old one would keep the new run's report from being built. UI thread only.
    if (dlgListZozoPruvRapp* r = pkRapport())
        delete r;
    pkRapport() = nullptr;
}

void visPruvikRapport()
{
    if (pkRapport())
        return;
    CMainFrame* hoved = KovlaApp().Hovedvindu();
    auto* r = new dlgListZozoPruvRapp(pkRappTjenester(), hoved);
    r->setAttribute(Qt::WA_DeleteOnClose);
    pkRapport() = r;
    // Its lower right corner on the upper right corner of the status bar.
    if (hoved && hoved->statusBar()) {
        const QStatusBar* sb = hoved->statusBar();
        // With the bar's corner at (1600, 870) and a window of 400 x 300, the window is placed at
        // (1200, 570).
        r->move(sb->mapToGlobal(sb->rect().topRight()) - QPoint(r->frameGeometry().width(), r->frameGeometry().height()));
    }
    r->show();
}

void kontrollZozoPruvik()
{
    pkLukkRapport();
    StartLangJobb(u"ZOZO-Pruvik", LJ_VANLIG, kIngenVindu, [] {
        // The job runs on a thread of its own, while the report window belongs to the UI thread;
        // hence the command is posted.
        if (ZozoPruvikJobb())
            pq::postToUiThread([] { KjorKommando(33088); });
    }, MakroJobbFlagg());
}

void kontrollGmlDokument()
{
    // The GML files of the foreground and background from the document's
    // snapshot: a job may hold the bases.
    std::vector<std::u16string> gml;
    for (cApenFil& f : KovlaApp().Dokument()->Filer())
        if ((f.forgrunn || f.bakgrunn) && f.gml)
            gml.push_back(std::move(f.navn));
    auto starter = [](const std::u16string& fil, bool logg, pq::WindowId vindu,
                      std::shared_ptr<std::atomic<bool>> stopp) {
        // The job may outlast the dialog. It therefore takes copies: the window's id instead of a
        // pointer, and a shared stop flag that lives as long as either side holds it.
        StartLangJobb(u"GMLDokKontroll", LJ_VANLIG, kIngenVindu,
                      [fil, logg, vindu, stopp] {
                          GmlDialogVindu v(vindu);
                          LJ_KontrollGMLXML(fil, logg, &v, stopp);
                      },
                      0);
    };
    pq::runModal([&] {
        dlgKtrlGMLDok d(gml, KovlaApp().Hovedvindu(), starter);
        return pq::execDialog(d);
    });
    // The check jobs above are started with 0 instead of MakroJobbFlagg(), so a running macro is
    // let on here, when the dialog has closed.
    if (MakroKjorer())
        SignalerMakro();
}

void kontrollGmlSkjema()
{
    std::u16string fil;
    const int svar = pq::runModal([&] {
        dlgKtrlGMLSkjema d(KovlaApp().Hovedvindu());
        const int r = pq::execDialog(d);
        // Read while the dialog still exists; it is gone when the lambda returns.
        fil = d.Skjemafil();
        return r;
    });
    if (svar != pq::dialog::Ok)
        return;
    StartLangJobb(u"GMLSkjemaKontroll", LJ_VANLIG, kIngenVindu, [fil] { LJ_KontrollGMLSkjema(fil); },
                  MakroJobbFlagg());
}

// The private base's messages go on to the program's handler; its cancel
// question also asks the dialog's stop flag.
class PkGmlMeldinger : public CTirboMsgHandler {
public:
    // Does not own under, which must outlive this object. The switches are copied from it, so the
    // base sends the kinds of message that handler takes.
    PkGmlMeldinger(CTirboMsgHandler* under, std::shared_ptr<std::atomic<bool>> stopp)
        : under_(under), stopp_(std::move(stopp))
    {
        if (under_) {
            m_ucError = under_->m_ucError;
            m_ucStartMess = under_->m_ucStartMess;
            m_ucShowMess = under_->m_ucShowMess;
            m_ucEndMess = under_->m_ucEndMess;
            m_ucShowText = under_->m_ucShowText;
        }
        // Always on, whatever under has, or the dialog's stop flag would not be asked.
        m_ucCancel = 1;
    }
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override
    {
        under_->Error(nr, etikett, tekst);
    }
    void StartMess(std::u16string_view tekst) override { under_->StartMess(tekst); }
    void ShowMess(double prosent) override { under_->ShowMess(prosent); }
    void EndMess() override { under_->EndMess(); }
    void ShowText(std::u16string_view tekst) override { under_->ShowText(tekst); }
    int16_t Cancel() override
    {
        // The dialog's flag goes first. After it, a handler that takes cancel questions gives the
        // final answer, and the job's own cancel state is asked only when there is none.
        if (stopp_ && stopp_->load())
            return 1;
        if (under_ && under_->m_ucCancel == 1)
            return under_->Cancel();
        return static_cast<int16_t>(LJ_ErAvbrutt() & 0xFF);
    }

private:
    CTirboMsgHandler* under_;
    std::shared_ptr<std::atomic<bool>> stopp_;
};

// The quality-control help: the setting Kontroll\ZozoPruvikHjelp (the
// user's, else the machine's), else the HTML help beside the library's files.
std::u16string pkHjelpefil()
{
    // An empty value, or one that is not text, does not end the search: the machine's setting is
    // tried next, then the file in the program folder.
    const cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    for (const auto rot : {cRegister::Rot::CurrentUser, cRegister::Rot::LocalMachine})
        if (const auto v = reg.LesVerdi(rot, u"Kontroll", u"ZozoPruvikHjelp"))
            if (const auto* s = std::get_if<std::u16string>(&v->data); s && !s->empty())
                return *s;
    return HentProgramkatalog() + u"/ZOZO-Pruvik/ZOZO-PRUVIK.html";
}

void pkSettKataloger(CTbSkjemaHandler& h)
{
    std::u16string logg;
    HL_HentLoggKatalog(logg);
    // Trailing slashes go, so that /data/logg/ gives /data/logg/Skjema and not a double slash.
    while (!logg.empty() && logg.back() == u'/')
        logg.pop_back();
    h.SetSkjemaKatalog(logg + u"/Skjema");
    h.SetKodelisteKatalog(logg + u"/Kodeliste");
}

} // namespace

std::u16string PruvikFillisteTekst(const PruvikLukkedeFiler& filer)
{
    std::u16string t;
    for (const auto& f : filer)
        t += f.first + u"\n";
    return t;
}

// Returns whether the user asked for the report. Runs as a job, off the UI thread, because it
// waits for the dialog to finish.
bool ZozoPruvikJobb()
{
    CKovlaDoc& doc = *KovlaApp().Dokument();
    CLagAdmin& admin = doc.LagAdmin();
    HL_StatusNormal(u"Tar ned ZOZO-filer midlertidig for ZOZO-Pruvik");
    // Before any file closes, so that the current group is not left pointing into one.
    AktGruppe().Nullstill();
    // (path, layer) pairs: each file goes back into its own layer, whatever
    // its name holds.
    PruvikLukkedeFiler lukket;
    for (;;) {
        std::u16string sti, lag;
        {
            auto lock = doc.LaasBaser();
            LagPeker fg = admin.Framgrunn();
            if (!fg)
                break;
            const auto filer = DatalagFiler(fg->Base());
            if (filer.empty())
                break;
            // Path and layer name are copied under the lock, as the file's record cannot be used
            // once it is closed. The first file is taken each round, since closing changes the
            // list.
            sti = filer.front()->Navn;
            lag = fg->Navn();
        }
        const size_t for_ = lukket.size();
        lukket.emplace_back(sti, lag);
        StengDatafil(admin, sti, STENG_IDX_OPPSETT);
        auto lock = doc.LaasBaser();
        LagPeker fg = admin.Framgrunn();
        const auto igjen = fg ? DatalagFiler(fg->Base()) : std::vector<LC_FILADM*>{};
        if (!igjen.empty() && igjen.front()->Navn == sti) {
            // The file would not close: stop here rather than loop.
            lukket.resize(for_);
            // The control goes on with the files closed so far: if the second of three refuses,
            // only the first is checked, and the other two stay open.
            break;
        }
    }
    if (CKovlaView* v = KovlaApp().View())
        v->TegnIJobb();
    if (lukket.empty()) {
        HL_ModulMelding(u"KONTROLL", 2, u"(ZOZO-Pruvik)", u"");
        return false;
    }

    // The dialog runs on the UI thread; its checks come back here.
    auto ko = std::make_shared<PruvikArbeidsko>();
    bool rapport = false;
    std::u16string loggkatalog;
    HL_HentLoggKatalog(loggkatalog);
    const std::u16string liste = PruvikFillisteTekst(lukket);
    // Returns as soon as the dialog is shown, not when it is finished; the loop over the queue
    // below is what holds the job until then.
    const bool vist = pq::runOnUiThread([&] {
        auto* d = new dlgListZozoPruvik(liste, HentProgramkatalog(), KovlaApp().Hovedvindu(),
                                        [ko](std::function<void()> f) { ko->Legg(std::move(f)); });
        d->SettOppsettKatalog(loggkatalog);
        d->SettHjelpefil(pkHjelpefil());
        d->setAttribute(Qt::WA_DeleteOnClose);
        // Keeps the user out of the program's other windows while the files are down.
        d->setWindowModality(Qt::ApplicationModal);
        QObject::connect(d, &QDialog::finished, d, [d, ko, &rapport] {
            rapport = d->RapportOnsket();
            // The report misses a message file only of the files checked.
            if (!d->KjorteFiler().empty())
                pkKjorteFiler() = d->KjorteFiler();
            // Must come last. It lets the job leave its loop and the function, and rapport, held
            // here by reference, is gone after that.
            ko->Lukk();
        });
        d->show();
    });
    // Without a dialog no finished signal comes, and the loop below would wait for a queue nobody
    // closes.
    if (!vist)
        ko->Lukk();
    while (auto oppgave = ko->Hent())
        (*oppgave)();

    // Done whatever the dialog's outcome, in the order the files were closed. If the layer has
    // gone meanwhile, the file goes to the foreground layer; without that one too, it stays
    // closed.
    for (const auto& [sti, lagnavn] : lukket) {
        LagPeker lag = admin.FinnLagMedNavn(lagnavn);
        if (!lag)
            lag = admin.Framgrunn();
        if (lag)
            OpenDatafil(sti, lag, false);
    }
    if (CKovlaView* v = KovlaApp().View())
        v->TegnIJobb();
    return rapport;
}

void LJ_KontrollGMLXML(const std::u16string& fil, bool skrivLogg, CTbVindu* vindu,
                       std::shared_ptr<std::atomic<bool>> stopp)
{
    std::unique_ptr<CTirbo> base = LagNyBase();
    PkGmlMeldinger meldinger(base->LC_GetMsgHandler(), stopp);
    base->LC_SetMsgHandler(&meldinger);
    {
        // Two ways to stop: the job's own cancel and the dialog's flag, which may be null.
        CTbSkjemaHandler h([stopp] { return LJ_ErAvbrutt() != 0 || (stopp && stopp->load()); }, base.get(),
                           vindu);
        pkSettKataloger(h);
        CTbXmlKontroll(&h).Kontroller(fil, true, skrivLogg, false, vindu);
        h.Tom();
    }
    // The base still points to meldinger, which was declared after it and would be destroyed
    // first. It is therefore released here, after h, which uses the base, has gone with its block.
    base.reset();
}

void LJ_KontrollGMLSkjema(const std::u16string& fil)
{
    // Declared before h, so that the base outlives the handler working on it. No dialog is open
    // during this check, so only the job's cancel stops it.
    std::unique_ptr<CTirbo> base = LagNyBase();
    CTbSkjemaHandler h([] { return LJ_ErAvbrutt() != 0; }, base.get(), nullptr);
    pkSettKataloger(h);
    CTbXmlKontroll(&h).KontrollerFil(fil);
    h.Tom();
}

KommandoFunk PruvikHandlerFor(uint32_t id)
{
    switch (id) {
    case 33092: return &kontrollZozoPruvik;
    // The same number is posted by kontrollZozoPruvik after a run; change both together.
    case 33088: return &visPruvikRapport;
    case 33448: return &kontrollGmlDokument;
    case 33449: return &kontrollGmlSkjema;
    default: return nullptr;
    }
}
