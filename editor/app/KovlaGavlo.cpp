/*
 * Ties the Gavlo extract and cadastre modules to this application's windows, layers and clip.
 * GavloStart hands them callbacks before any fetch can use them, and GavloAvslutt takes callbacks
 * back before the module is shut down. A fetch then comes back through these callbacks: its file
 * is clipped in a base of its own, files already open are offered for closing, the new ones are
 * opened in the document and the map is drawn. The clip's thread does not draw itself; what it
 * wants shown is copied and posted to the UI thread.
 */
#include "KovlaGavlo.h"

#include <algorithm>
#include <array>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "GavloKoordsys.h"
#include "GavloOppgaver.h"
#include "GavloQtHjelp.h"
#include "GavloTilgang.h"
#include "GavloUttrekkJobb.h"
#include "ArkivLogg.h"
#include "FileLock.h"
#include "HL_Melding.h"
#include "KovlaVinduTekster.h"
#include "UT_Sti.h"
#include "GavloStatus.h"
#include "KovlaNyttUttrekk.h"
#include "KovlaUi.h"
#include "Notify.h"
#include "RED_Klipp.h"
#include "RegStore.h"
#include "StengDatafiler.h"
#include "UT_Tegnsett.h"
#include "UiThread.h"
#include "Uttrekksmappe.h"
#include "cLaanSkjermDC.h"
#include "cRegion.h"
#include "cTegneflate.h"
#include "GH_Tegner.h"
#include "cAktGruppe.h"
#include "cTransDll.h"
#include "cVisning.h"
#include "dlgFilGavloEgenskap.h"
#include "dlgFilGavloNyttUt.h"
#include "Matrikkel.h"
#include "dlgFilGavloPassordMolvin.h"
#include "dlgFilGavloStatusHent.h"
#include "dlgFilGavloMatrMassiv.h"
#include "MatrikkelUttrekk.h"
#include "dlgGavloKonflikter.h"
#include "dlgListZozoPruvik.h"
#include "AppVerktoy.h"
#include "GavloKontroll.h"
#include "GavloLagre.h"
#include "HL_Logg.h"
#include "LangJobb.h"
#include "Dialog.h"

#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sent as the parameter of message 0x0111 (WM_COMMAND), so the extract list opens through the
// ordinary command route once the sender has returned.
constexpr uint32_t kGavloAdministrer = 32777;

// A copy the clip made, drawn over the map window in its colour: the
// points are taken on the clip's thread (its base is its own), the drawing
// is the UI thread's.
void klippTegnKopi(CTirbo& base, const LC_BGR& bgr, uint32_t farge)
{
    // An unreadable group or one without points ends here, so the drawing below can count on at
    // least one point.
    int32_t antall = 0;
    if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antall, nullptr) < 0 || antall < 1)
        return;
    // The coordinates are copied into shared vectors because the posted drawing runs after this
    // call has returned, when the base may hold another group. LC_GetTK counts points from 1, the
    // vectors from 0.
    auto x = std::make_shared<std::vector<double>>(static_cast<size_t>(antall));
    auto y = std::make_shared<std::vector<double>>(static_cast<size_t>(antall));
    for (int32_t i = 0; i < antall; ++i)
        base.LC_GetTK(i + 1, &(*x)[static_cast<size_t>(i)], &(*y)[static_cast<size_t>(i)]);
    // Layer admin, surface and painter are looked up when the drawing runs, not when it is posted;
    // if one is gone by then, the copy is simply not drawn.
    plat::qt::postToUiThread([x, y, farge] {
        CLagAdmin* admin = HentLagAdmin();
        cTegneflate* flate = admin ? admin->Skjermflate() : nullptr;
        GH_Tegner* m = flate ? flate->HentTegner() : nullptr;
        if (!m)
            return;
        {
            // The pen choice and the lines share one lock, so no other holder can change the pen
            // between them. The inner block releases it before SkjermTegnet is called.
            std::lock_guard lock(m->Laas());
            m->GH_VelgPenn(3, farge, 0);
            // One point gives no line, hence two strokes crossing in it. The arm follows the
            // scale: with a factor of 1000, d is 10, and each stroke runs from 10 below to 10
            // above the point's coordinate, 20 in all.
            if (x->size() == 1) {
                // A point as a short cross.
                const double d = 0.01 * flate->HentMaalestokkfaktor();
                const double kx[2][2] = {{x->front() - d, x->front() + d}, {x->front(), x->front()}};
                const double ky[2][2] = {{y->front(), y->front()}, {y->front() - d, y->front() + d}};
                for (int i = 0; i < 2; ++i)
                    m->GH_TegnLinjer(2, kx[i], ky[i]);
            } else {
                m->GH_TegnLinjer(static_cast<int32_t>(x->size()), x->data(), y->data());
            }
        }
        SkjermTegnet();
    });
}

// The clip's drawings (its region, its copies in red) and its view go to
// the UI thread, and so does the clearing of the current group at its end.
void InstallerKlippKoblinger()
{
    RED_KLIPP_KOBLINGER k;
    // The caller's region is only borrowed for the call, while the drawing comes later; the shared
    // copy keeps it alive until then.
    k.tegnRegion = [](const cRegion& region, uint32_t farge) {
        auto kopi = std::make_shared<cRegion>();
        kopi->Kopier(region);
        plat::qt::postToUiThread([kopi, farge] { kopi->Tegn(false, farge, false); });
    };
    // Moves the view only when the area is not wholly inside it. With a view of 0 to 100 both
    // ways, an area of 20 to 80 leaves it alone, while 20 to 120 fails the test on the maximum and
    // zooms.
    k.visOmraade = [](double minA, double minN, double maxA, double maxN) {
        plat::qt::postToUiThread([=] {
            CKovlaView* view = KovlaViewHvisFinnes();
            if (!view)
                return;
            // The corners come as four coordinate pairs in one array. The first pair seeds the
            // minimum and maximum, so the loop starts at index 2; taking all four gives the
            // enclosing box even when the view is rotated.
            const std::array<double, 8> h = view->Hjorner();
            double vMin[2] = {h[0], h[1]}, vMax[2] = {h[0], h[1]};
            for (size_t i = 2; i < 8; i += 2) {
                vMin[0] = std::min(vMin[0], h[i]);
                vMax[0] = std::max(vMax[0], h[i]);
                vMin[1] = std::min(vMin[1], h[i + 1]);
                vMax[1] = std::max(vMax[1], h[i + 1]);
            }
            if (vMin[0] <= minA && vMin[1] <= minN && vMax[0] >= maxA && vMax[1] >= maxN)
                return;
            cVisning v = view->HentVisning();
            v.ZoomTil(minA, minN, maxA, maxN);
            view->SettVisning(v, true);
        });
    };
    k.tegnGruppe = &klippTegnKopi;
    k.nullstillAktGruppe = [] { plat::qt::postToUiThread([] { AktGruppe().Nullstill(); }); };
    RED_SettKlippKoblinger(std::move(k));
}

// The quality control of one extract's files: the ZOZO-Pruvik dialog
// modally on the UI thread, each check on a thread of its own, all joined
// before the dialog goes.
void gavloPruvikKontroll(const std::u16string& filliste)
{
    // The thread list is declared before the dialog and filled by the callback the dialog gets.
    // Joining after execDialog but inside the lambda matters twice: the dialog still exists while
    // checks finish, and a std::thread destroyed while joinable would end the program. Closing the
    // dialog therefore waits for checks still running.
    plat::qt::runModal([&] {
        std::vector<std::thread> traader;
        dlgListZozoPruvik d(filliste, HentProgramkatalog(), KovlaApp().Hovedvindu(),
                            [&traader](std::function<void()> f) { traader.emplace_back(std::move(f)); });
        std::u16string loggkatalog;
        HL_HentLoggKatalog(loggkatalog);
        d.SettOppsettKatalog(loggkatalog);
        const int r = plat::qt::execDialog(d);
        for (std::thread& t : traader)
            if (t.joinable())
                t.join();
        return r;
    });
}

} // namespace

// The last step after a fetch, also when it opened nothing. Without a view there is nothing to
// draw and it returns.
void TegnEtterUttrekk()
{
    CKovlaView* vis = KovlaApp().View();
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!vis)
        return;
    if (doc && doc->LagAdmin().AntallFiler() > 0) {
        vis->ZoomTilAlleData(true);
        // Marked again in the window drawn, as after opening files.
        AktGruppe().VisInfo(true);
    } else {
        // With no files open there is no data extent to zoom to, so the view is just drawn.
        vis->TegnIJobb();
    }
}

namespace {

// The cadastre road's windows: the fetch and store dialogs, the files opened
// and the map drawn after a fetch, the extract list after a failed one.
void installerMatrikkel()
{
    MatrikkelJobbVisning v;
    v.hentdialog = [](cGavloUttrekk& u, const MatrikkelKjoring& k, std::u16string_view oppgave,
                      std::u16string_view navn) { return VisMatrMassivHentDialog(u, k, oppgave, navn); };
    v.lagredialog = [](const MatrikkelKjoring& k) { return VisMatrMassivLagreDialog(k); };
    // The path must be the one the overview file was opened under, since the open file is found by
    // its name.
    v.lukkOversiktsfil = [] {
        if (CKovlaDoc* doc = KovlaApp().Dokument())
            StengDatafil(doc->LagAdmin(), HentTempKatalog() + u"Oversikt.sos", STENG_IDX_OPPSETT);
    };
    v.fjernOversikt = [] { FjernOversiktskart(); };
    // Closing comes first; the other way round the question would also cover the files just
    // opened. Drawing is not done here, as this road has its own callback for it, unlike the job
    // callbacks set in GavloStart.
    v.aapneFiler = [](const fs::path& mappe, std::u16string_view navn) {
        StengAapneFilerForUttrekk();
        AapneUttrekksfiler(mappe, navn);
    };
    v.tegnKart = &TegnEtterUttrekk;
    v.administrer = [] { HentKovlaUi().PostMelding(HentHovedvinduHandle(), 0x0111, kGavloAdministrer, 0); };
    Matrikkel_SettJobbVisning(std::move(v));
}

} // namespace

// InitGavloCPP runs before the callbacks are set, and GavloAvslutt mirrors this by removing
// callbacks before AvsluttGavloCPP. A callback added here that reaches into the windows or the
// document should be considered for removal there too.
void GavloStart()
{
    InitGavloCPP();
    InstallerGavloKonfliktVisning();
    InstallerGavloPassordDialog();
    InstallerGavloEgenskapsDialog();
    InstallerGavloVentemarkor();
    // The new-extract dialog's re-addressing nodes log on to the cadastre service.
    SettGavloMatrikkelInnlogging([](QWidget*, std::u16string_view node) { return LoggPaaMatrikkel(node); });
    // Returns the status ZozoTrans leaves. With no main window or no transformation loaded it
    // returns 1 and un, ue and uh are left untouched, so the caller must look at the status before
    // using them. The target system is copied because ZozoTrans takes it by pointer.
    Gavlo_SettLandsformel([](int16_t fra, double n, double e, double h, int16_t til, double* un, double* ue,
                             double* uh) {
        int16_t status = 1;
        int16_t tilSys = til;
        CMainFrame* ramme = KovlaApp().Hovedvindu();
        if (!ramme || !ramme->Transformasjon().ErLastet())
            return 1;
        ramme->Transformasjon().ZozoTrans(fra, n, e, h, &tilSys, un, ue, uh, &status);
        return static_cast<int>(status);
    });
    Gavlo_SettKoordinatTjenester({[](std::u16string_view arkiv) { return ArkivKoordsys(arkiv); },
                                  [](int16_t fra, int16_t til, int antall, double* ost, double* nord) {
                                      return TransformerMedLandsformel(ost, nord, nullptr, antall, fra, til);
                                  }});
    // The clip of an extract against its area; a clip that does not end
    // "ferdig" fails the fetch, which keeps the unclipped file.
    InstallerKlippKoblinger();
    Gavlo_SettKlipp([](const fs::path& inn, const fs::path& ut, const std::vector<double>& ost,
                       const std::vector<double>& nord) { return GavloKlippFil(inn, ut, ost, nord); });
    installerMatrikkel();
    Gavlo_SettLagreStatusdialog([](const std::function<void()>& arbeid) { Gavlo_KjorLagreStatusdialog(arbeid); });
    Gavlo_SettPruvikKontroll(&gavloPruvikKontroll);
    // The four callbacks are matched by position: status dialog, opening of the files, extract
    // list, message.
    Gavlo_SettJobbVisning({
        [](const std::function<void()>& arbeid) { return Gavlo_KjorStatusdialog(arbeid); },
        [](const fs::path& mappe, std::u16string_view navn) {
            // Old files are offered for closing before the new ones are opened, and the map is
            // drawn last. It is drawn even when no file was opened, since the closing may have
            // changed what is shown.
            StengAapneFilerForUttrekk();
            const bool funnet = AapneUttrekksfiler(mappe, navn);
            TegnEtterUttrekk();
            return funnet;
        },
        [] { HentKovlaUi().PostMelding(HentHovedvinduHandle(), 0x0111, kGavloAdministrer, 0); },
        [](bool feil, std::u16string_view tekst) {
            plat::notify({feil ? plat::NotifyKind::Error : plat::NotifyKind::Info, u"KOVLA, Gavlo-uttrekk", tekst,
                          plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        },
    });
}

// True only when the extract folder is there and the rule file can be read. Either failure leads
// to the same message, headed by etikett, so callers need not report it themselves.
bool GavloInnstillingerOk(std::u16string_view etikett)
{
    bool ok = false;
    std::error_code ec;
    // Without a configured folder the default one is made when needed; a configured folder must
    // already exist and is not created.
    if (HentAppKataloger().uttrekk.empty()) {
        const fs::path rot = UT_TilPath(HentUttrekkKatalogSti());
        fs::create_directories(rot, ec);
        // The folder itself is tested because create_directories also returns false when the
        // folder was there beforehand.
        ok = fs::is_directory(rot, ec);
    } else {
        ok = fs::exists(UT_TilPath(UT_UtvidSti(HentAppKataloger().uttrekk)), ec);
    }
    const std::u16string regler = KovlaApp().ObjdefSti();
    if (ok && !regler.empty()) {
        // Readable while nobody writes it.
        const fs::path sti = UT_TilPath(UT_UtvidSti(regler));
        const int fd = ::open(sti.c_str(), O_RDONLY | O_CLOEXEC);
        // The shared lock is only a probe: it fails while another holds the file exclusively, and
        // closing the descriptor gives it up again. The answer thus holds for this moment only.
        ok = fd >= 0 && fs::is_regular_file(sti, ec) && plat::lockFile(fd, plat::LockKind::Shared);
        if (fd >= 0)
            ::close(fd);
    } else {
        // Reached when the folder test failed or no rule file is set; the latter counts as a
        // failure too.
        ok = false;
    }
    if (!ok) {
        LeggTilVinduTekster();
        HL_ModulMelding(u"KOVLA", 25, etikett, u"");
    }
    return ok;
}

// Reads the same setting as LesGavloObjdefSti, but also clears the held write-back choices when it
// is missing. A value that exists with an unusable type counts as present here, so the choices
// stay although the returned path is empty.
std::u16string LesGavloObjdef()
{
    const bool finnes = plat::RegStore::instance()
                            .getValue(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo",
                                      u"GavloObjdef")
                            .has_value();
    // Without the setting the write-back's held choices go too.
    if (!finnes)
        Gavlo_HoldLagreValg({});
    return LesGavloObjdefSti();
}

// Has no side effect, unlike LesGavloObjdef. An empty result can mean a missing setting, an empty
// one or a value that is no text.
std::u16string LesGavloObjdefSti()
{
    // Written by the settings dialog's OK.
    const auto v = plat::RegStore::instance().getValue(plat::RegRoot::CurrentUser,
                                                       u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo", u"GavloObjdef");
    if (!v)
        return {};
    if (const auto* s = std::get_if<std::u16string>(&v->data))
        return *s;
    // A value stored as bytes is decoded to UTF-16; the case above is UTF-16 already.
    if (const auto* b = std::get_if<std::string>(&v->data))
        return UT_DekodLinje(*b);
    return {};
}

// Clips inn to the polygon given by ost and nord and writes the result to ut. Each failure gives a
// message and false, so the caller only has to act on the result.
bool GavloKlippFil(const fs::path& inn, const fs::path& ut, const std::vector<double>& ost,
                   const std::vector<double>& nord)
{
    std::error_code ec;
    if (!fs::is_regular_file(inn, ec)) {
        // Opening would make an empty file of it.
        Gavlo_Melding(RED_UtfallTekst(RED_KLIPP_UTFALL::UtfilIkkeLaget));
        return false;
    }
    // The clip gets two bare pointers and one count taken from ost; a shorter nord would be read
    // past its end.
    if (ost.size() != nord.size()) {
        Gavlo_Melding(RED_UtfallTekst(RED_KLIPP_UTFALL::UgyldigPolygon));
        return false;
    }
    // A base of its own: the fetch's mapper thread must not touch the UI's.
    CTirbo base;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (!base.LC_OpenSos(inn.u16string(), LC_IDX_BYGG, 0, &fil, &status) || !fil) {
        Gavlo_Melding(RED_UtfallTekst(RED_KLIPP_UTFALL::UtfilIkkeLaget));
        return false;
    }
    const RED_KLIPP_UTFALL utfall = RED_KlippPolygon(base, fil, ut.u16string(), ost.data(), nord.data(),
                                                     static_cast<int32_t>(ost.size()));
    // Closed whatever the clip's outcome, and before a failure is reported, so both roads out
    // leave the input file released.
    base.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    if (utfall != RED_KLIPP_UTFALL::Ferdig)
        Gavlo_Melding(RED_UtfallTekst(utfall));
    return utfall == RED_KLIPP_UTFALL::Ferdig;
}

// Removes callbacks while the modules they were given to are still up; AvsluttGavloCPP must stay
// last.
void GavloAvslutt()
{
    Gavlo_SettKlipp({});
    RED_SettKlippKoblinger({});
    Gavlo_SettJobbVisning({});
    Matrikkel_SettJobbVisning({});
    Gavlo_SettLagreStatusdialog({});
    Gavlo_SettPruvikKontroll({});
    Gavlo_SettPassordDialog({});
    Gavlo_SettEgenskapsDialog({});
    SettGavloMatrikkelInnlogging({});
    AvsluttGavloCPP();
}

// Any answer but yes leaves the open files, and the extract's files are then opened beside them.
// The caller gets no result and goes on either way.
void StengAapneFilerForUttrekk()
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!doc || doc->LagAdmin().AntallFiler() <= 0)
        return;
    if (plat::notify({plat::NotifyKind::Question, u"KOVLA, åpne Gavlo-uttrekk",
                      u"Det er åpne filer i KOVLA.\nSkal disse filene utelates før de nye filene åpnes?",
                      plat::NotifyButtons::YesNo, plat::NotifyAnswer::Yes}) != plat::NotifyAnswer::Yes)
        return;
    StengAlleFiler(doc->LagAdmin(), STENG_IDX_OPPSETT);
    doc->OppdaterTilstand();
}

// Returns true only when at least one file was really closed, which is also the condition for
// refreshing and redrawing.
bool StengUttrekksfiler(const std::vector<fs::path>& mapper)
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!doc)
        return false;
    CLagAdmin& admin = doc->LagAdmin();
    bool stengt = false;
    for (const fs::path& mappe : mapper)
        for (const fs::path& fil : Gavlo_SosFiler(mappe)) {
            // The break leaves just this folder's loop, but the test stands first for the next
            // folder's files as well, so a lasting abort closes nothing more. Files closed before
            // it still get the refresh below.
            if (LJ_ErAvbrutt())
                break;
            const std::u16string navn = fil.u16string();
            // Files that are not open are passed over, so they do not set stengt.
            if (!admin.FinnBaseForFil(navn))
                continue;
            StengDatafil(admin, navn, STENG_IDX_OPPSETT);
            stengt = true;
        }
    if (!stengt)
        return false;
    doc->OppdaterTilstand();
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
    if (CKovlaView* v = KovlaApp().View())
        v->TegnIJobb();
    return true;
}

// True when at least one file was opened; a single failing file neither stops the others nor turns
// the result false.
bool AapneUttrekksfiler(const fs::path& mappe, std::u16string_view navn)
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!doc)
        return false;
    // A write-back the archive took may have left its serial-number map
    // waiting; the files' conflict reports need it in place.
    std::u16string venter;
    // A failure here is reported with its cause, but the files are opened all the same.
    if (Gavlo_SettInnVentendeSnr(mappe, &venter) != 0)
        HL_ModulMelding(u"GAVLO", 18, u"KOVLA, åpne Gavlo-uttrekk",
                        u"\n" + std::u16string(navn) + u"\nÅrsak: " + venter);
    bool funnet = false;
    for (const fs::path& fil : Gavlo_SosFiler(mappe)) {
        // Skips working files such as "kart__temp.sos"; the match is on exact case.
        if (fil.filename().u16string().find(u"__temp.") != std::u16string::npos)
            continue;
        std::u16string stamme = fil.filename().u16string();
        // Raises only a to z, so "dbaut.sos" and "DbAut.SOS" both match below while other letters
        // stay as they are. The name keeps its extension, which the comparison includes.
        std::transform(stamme.begin(), stamme.end(), stamme.begin(),
                       [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; });
        if (stamme == u"DBAUT.SOS") {
            // This file goes in a new layer of its own, named after the extract; if no layer can
            // be made, it is not opened.
            LagPeker lag = doc->LagAdmin().NyttLag(4, u"Gavlo-område: " + std::u16string(navn));
            if (lag)
                funnet = doc->AapneDatafilILag(fil.u16string(), *lag, false) || funnet;
        } else {
            // The open call stands before "|| funnet" on purpose: turned round, the first success
            // would short-circuit the expression and the remaining files would never be opened.
            funnet = doc->AapneDatafil(fil.u16string(), false, false) || funnet;
        }
    }
    // Set only after a successful open, so a folder without usable files leaves the layers'
    // extract state as it was.
    if (funnet)
        doc->LagAdmin().SettGavloUttrekk(true);
    return funnet;
}
