/*
 * Opens, closes and saves data files, file lists and projects, and moves files between layers. The
 * menu commands queue long jobs, some of them after a dialog, and the job bodies show their
 * dialogs through runModal and do the heavy work outside them. Several openings end in one of the
 * two TegnEtterAapning, which draw, refresh the panels and report an abort. The jobs share the
 * document's layers and the current group, and hold LaasBaser where they work directly on the
 * bases. Projects are played as macro files, so macro recording and playing decide what some of
 * the commands may do.
 */
#include "KovlaFilKommandoer.h"
#include "KovlaTegnDialoger.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>

#include <filesystem>
#include <memory>
#include <optional>

#include "AapneDatafiler.h"
#include "CTirboTjenester.h"
#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "DialogMakro.h"
#include "FilListe.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "Kommandofil.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTegnKommandoer.h"
#include "KovlaUi.h"
#include "LagJobber.h"
#include "LangJobb.h"
#include "QtTekst.h"
#include "StengDatafiler.h"
#include "MakroTilstand.h"
#include "Prosjektfil.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "cAapneFilDialog.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "cVisning.h"
#include "dlgFilIndekserDatafiler.h"
#include "dlgFilKomfil.h"
#include "cAktGruppe.h"
#include "dlgFilLag.h"
#include "dlgFilOpneDatafil.h"
#include "dlgFilParfil.h"
#include "dlgFilProsjektfilOpne.h"
#include "dlgFilSteng.h"
#include "dlgLagAdm.h"
#include "dlgLagOppsDatalag.h"
#include "dlgLagOppsettRutenett.h"

namespace pq = plat::qt;

namespace {

// May be null, so every caller tests it before drawing.
CKovlaView* fkView()
{
    return KovlaApp().View();
}

CKovlaDoc& fkDok()
{
    return *KovlaApp().Dokument();
}

void fkOppdaterPaneler()
{
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
}

// The layer the request names, when it still exists.
LagPeker fkLagFor(CLagAdmin& admin, const void* lag)
{
    // The address is only compared and not followed, because the layer it named may be gone. An
    // unknown address gives null.
    for (const LagPeker& l : admin.AlleLag())
        if (l.get() == lag)
            return l;
    return nullptr;
}

// Nothing open any more: no digitising file, and no group on the status
// bar.
void fkIngenGruppe()
{
    fkDok().LagAdmin().SettDigitaliseringsFil(nullptr);
    HL_StatusKortSlett();
    HL_StatusKort(u"Ingen gruppe", false);
}

void fkFilJobb(std::u16string_view navn, std::function<void()> kropp)
{
    StartLangJobb(navn, LJ_FIL, HentHovedvinduHandle(), std::move(kropp), MakroJobbFlagg());
}

// Redrawing of the main window off while a project is written (its dialogs
// are made and confirmed without showing).
struct fkUtenTegning {
    // The destructor turns drawing on again whichever way the scope is left. It does so without
    // recalling the state from before, so two of these should not be nested.
    fkUtenTegning() { sett(false); }
    ~fkUtenTegning() { sett(true); }
    static void sett(bool paa)
    {
        pq::runOnUiThread([paa] {
            if (CMainFrame* f = KovlaApp().Hovedvindu())
                f->setUpdatesEnabled(paa);
        });
    }
};

std::filesystem::path fkForrigeBaseSti()
{
    std::u16string katalog;
    HL_HentLoggKatalog(katalog);
    return UT_TilPath(katalog) / "ForrigeBase.pro";
}

// Before a project runs: an overview file of an earlier run's temporary
// folder is taken from this run's.
void fkRettOversikt(const std::u16string& pro)
{
    const std::filesystem::path temp = UT_TilPath(HentTempKatalog());
    // A temp path ending in a separator has no file name, and its parent is the same folder
    // without the separator. That is stripped first, so that "/tmp/kovla/" and "/tmp/kovla" both
    // give "/tmp" as the folder above.
    std::filesystem::path rot = temp;
    if (!rot.has_filename())
        rot = rot.parent_path();
    RettOversiktsfil(pro, UT_FraPath(temp / "Oversikt.sos"), UT_FraPath(rot.parent_path()));
}

// The project commands refuse while the user records a macro, so that no
// recording holds them.
bool fkNektUnderInnspilling()
{
    // True means refuse: the caller returns at once, and the user has heard the warning sound.
    if (!MakroInnspillingPaa())
        return false;
    HentKovlaUi().Pip(PipType::Advarsel);
    return true;
}

// The project file chosen in its dialog (1 open, 0 save); empty when
// cancelled.
std::u16string fkVelgProsjektfil(int modus)
{
    std::u16string sti;
    pq::runModal([&] {
        cOppsett* o = HentOppsett();
        dlgFilProsjektfilOpne d(modus, o, HentArbeidskatalog(), KovlaApp().Hovedvindu());
        const int svar = pq::execDialog(d);
        // The dialog leaves its choice in the settings, from where it is copied while still on the
        // UI thread. Without a settings object the path stays empty, just as after a cancel.
        if (svar == pq::dialog::Ok && o)
            sti = o->Prosjektfil;
        return svar;
    });
    return sti;
}

// After a zoom to all data the current group may lie in a window it was not
// in when the opening marked it: it is marked again in the window drawn.
void fkMerkEtterZoom()
{
    AktGruppe().VisInfo(true);
}

} // namespace

// Ends an opening whose caller decides the drawing itself: zoomAlt shows all data, otherwise the
// window is redrawn as it stands. With no files open nothing is drawn, but the panels are
// refreshed all the same. Whether the command was aborted is asked of the running job.
void TegnEtterAapning(bool tegn, bool zoomAlt)
{
    if (tegn && fkDok().AntallFiler() > 0 && fkView()) {
        if (zoomAlt) {
            fkView()->ZoomTilAlleData(true);
            fkMerkEtterZoom();
        } else {
            fkView()->TegnIJobb();
        }
    }
    fkOppdaterPaneler();
    if (LJ_ErAvbrutt())
        HL_StatusFeil(u"Kommandoen avbrutt!", false);
}

// Ends an opening that has returned a result. The result tells how to draw, whether a group is
// left and whether the opening was aborted, so the job's own abort flag is not asked here.
void TegnEtterAapning(const cAapningsresultat& r)
{
    if (CKovlaView* v = fkView()) {
        switch (r.tegning) {
        case Etteraapning::ZoomAlle:
            v->ZoomTilAlleData(true);
            fkMerkEtterZoom();
            break;
        case Etteraapning::TegnLag:
        case Etteraapning::TegnKart:
            v->TegnIJobb();
            break;
        case Etteraapning::Ingen:
            break;
        }
    }
    // Comes after the drawing, because marking the group again after a zoom could otherwise write
    // over the text set here.
    if (r.ingenGruppe)
        fkIngenGruppe();
    fkOppdaterPaneler();
    if (r.avbrutt)
        HL_StatusFeil(u"Kommandoen avbrutt!", false);
}

void AapneOversiktskart()
{
    CKovlaDoc& doc = fkDok();
    // The file name is appended directly, so the temp folder's text has to end in a separator.
    // Without a foreground layer nothing is opened, but the steps below still run.
    if (const LagPeker f = doc.LagAdmin().Framgrunn())
        doc.AapneDatafilILag(HentTempKatalog() + u"Oversikt.sos", *f, false);
    if (LJ_ErAvbrutt()) {
        HL_StatusFeil(u"Kommandoen avbrutt!", false);
        return;
    }
    fkOppdaterPaneler();
    // Leaves neither a file nor a group current after the overview map is opened. An aborted
    // opening returns before this and keeps the current group.
    AktGruppe().Nullstill();
    AktGruppe().Sett(nullptr, nullptr);
    if (fkView())
        fkView()->ZoomTilAlleData(true);
}

void AapneDatafilerJobb()
{
    VisStandardverktoy();
    std::vector<std::u16string> navn;
    bool bakgrunn = false, stengFor = false, nyIndeks = false;
    pq::runModal([&] {
        cAapneFilDialog d(KovlaApp().Hovedvindu(), QStringLiteral("Åpne datafiler"),
                          TilQString(FilDialogMappe(HentArbeidskatalog())),
                          QStringLiteral("KOVLA-filer (*.sos *.SOS *.las *.laz *.gml *.json *.geojson *.par *.kom);;"
                                         "ZOZO-filer (*.sos *.SOS);;LAS-filer (*.las *.laz);;GML-filer (*.gml);;"
                                         "JSON-filer (*.json *.geojson);;GPX-filer (*.gpx);;Shape-filer (*.shp);;"
                                         "Filliste (*.par);;Kommando-filer (*.kom);;Alle filer (*)"));
        d.setFileMode(QFileDialog::ExistingFiles);
        // Our own dialog, so that the three choices sit below the files.
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        auto* bak = new QCheckBox(QStringLiteral("Åpne i bakgrunn. (Bare lesetilgang.)"), &d);
        auto* steng = new QCheckBox(QStringLiteral("Steng filene som er i basen fra før."), &d);
        auto* ny = new QCheckBox(QStringLiteral("Tvungen ny indeksoppbygging."), &d);
        // The boxes can be placed because Qt's own file dialog uses a grid layout; with another
        // layout they would not be added to it. rowCount grows with each box, so in a grid of four
        // rows they land in rows 4, 5 and 6, and the span of -1 reaches the last column.
        if (auto* g = qobject_cast<QGridLayout*>(d.layout()))
            for (QCheckBox* b : {bak, steng, ny})
                g->addWidget(b, g->rowCount(), 0, 1, -1);
        const int svar = pq::execDialog(d);
        if (svar == pq::dialog::Ok) {
            // The files and the boxes are read before the lambda returns, as the boxes are
            // children of the dialog and vanish with it.
            for (const QString& f : d.selectedFiles())
                navn.push_back(f.toStdU16String());
            if (!navn.empty())
                HuskFilDialogValg(navn.front());
            bakgrunn = bak->isChecked();
            stengFor = steng->isChecked();
            nyIndeks = ny->isChecked();
        }
        return svar;
    });
    // Covers both a cancel and an accepted dialog without files.
    if (navn.empty())
        return;
    TegnEtterAapning(AapneValgteDatafiler(fkDok().LagAdmin(), navn, bakgrunn, stengFor, nyIndeks));
}

void AapneDatafilJobb()
{
    cDatafilForesporsel f;
    const int svar = pq::runModal([&] {
        // The last used name is offered again and is replaced only when the dialog is accepted.
        // Without a param doc the dialog starts empty and nothing is remembered.
        cParamDoc* p = HentParamDoc();
        if (p)
            f.datafil = p->ForrigeDatafil;
        dlgFilOpneDatafil d(&f, fkDok().LagAdmin(), HentArbeidskatalog(), KovlaApp().Hovedvindu());
        const int r = pq::execDialog(d);
        if (r == pq::dialog::Ok && p)
            p->ForrigeDatafil = f.datafil;
        return r;
    });
    if (svar != pq::dialog::Ok || f.datafil.empty())
        return;
    TegnEtterAapning(AapneDatafilForesporsel(fkDok().LagAdmin(), f));
}

// Gets the values a dialog would record in a macro by running it unseen with recording switched on
// and picking its value lines from the recording. The user's own recording is set aside meanwhile.
// All of it runs on the UI thread, which the dialogs need. SkrivProsjekt passes this function to
// cProsjektfil as the source of the values.
std::vector<std::u16string> ProsjektDialogverdierFor(std::u16string_view kommando, const LagPeker& lag)
{
    CLagAdmin& admin = fkDok().LagAdmin();
    std::vector<std::u16string> verdier;
    pq::runOnUiThread([&] {
        // The dialog records into an empty recording at the first level (a
        // counted dialog adds itself to the level when made); the user's
        // state comes back afterwards.
        const bool innspilling = MakroInnspillingPaa();
        const std::vector<std::u16string> for_ = HentMakroLinjer();
        const std::vector<std::u16string> nestet = HentMakroLinjerNestet();
        const int32_t nivaa = AntallDialoger();
        // Brings the level to zero whatever it was: from 2, adding -2 gives 0, and the last step
        // adds 2 back.
        EndreAntallDialoger(-nivaa);
        TomMakroLinjer();
        SettMakroLinjerNestet({});
        SettMakroInnspilling(true);
        {
            // The inner block destroys the dialog before the lines are collected and the level is
            // restored, so its own count does not linger.
            std::unique_ptr<cKovlaDialog> d;
            QWidget* eier = KovlaApp().Hovedvindu();
            if (kommando == u"Lag/OppsettDatalag" && lag)
                d = std::make_unique<dlgLagOppsDatalag>(admin, lag, eier);
            else if (kommando == u"Lag/NyttRutenettlag" && lag)
                d = std::make_unique<dlgLagOppsettRutenett>(admin, eier, lag, 0);
            else if (kommando == u"Lag/Administrasjon")
                d = std::make_unique<dlgLagAdm>(admin, eier);
            // Commands without a case above end here, and so do the two that need a layer when
            // none was given.
            if (d)
                d->KjorUtenVisning();
            else
                TegnDialogUtenVisning(kommando);
        }
        // Only lines beginning with two dots are values; the rest of the recording is dropped.
        for (auto& l : HentMakroLinjer())
            if (l.starts_with(u".."))
                verdier.push_back(std::move(l));
        SettMakroInnspilling(innspilling);
        // The borrowed lines go out before the user's are put back, otherwise the two recordings
        // would mix.
        TomMakroLinjer();
        for (const auto& l : for_)
            LeggTilMakroLinje(l);
        SettMakroLinjerNestet(nestet);
        EndreAntallDialoger(nivaa);
    });
    return verdier;
}

bool SkrivProsjekt(std::u16string_view sti)
{
    CKovlaDoc& doc = fkDok();
    // Must live until Skriv has returned, because writing is what makes the unseen dialogs.
    fkUtenTegning av;
    // A turned view comes back at its own centre and scale.
    std::optional<cProsjektSentrum> dreid;
    // Stays empty for a view that is not turned, and for one where rotation is on but the angle is
    // 0.
    if (CKovlaView* v = fkView(); v && CKovlaView::RotasjonPaa() && v->Rotasjon() != 0.0) {
        const cVisning vis = v->HentVisning();
        dreid = cProsjektSentrum{vis.SentrumNord(), vis.SentrumOst(), v->Maalestokk()};
    }
    cProsjektfil p(&ProsjektDialogverdierFor, dreid);
    return p.Skriv(sti, doc.LagAdmin(), MakroVersjon());
}

void SkrivForrigeBase()
{
    // While a macro plays, or with nothing open, the file from before is left alone. An empty
    // session therefore does not replace the last base that had files in it.
    if (MakroKjorer() || fkDok().AntallFiler() <= 0)
        return;
    const std::u16string pro = UT_FraPath(fkForrigeBaseSti());
    // The file list line is corrected only in a project that was written.
    if (SkrivProsjekt(pro))
        RettFillisteLinje(pro);
}

void AapneForrigeBase()
{
    const std::filesystem::path pro = fkForrigeBaseSti();
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing and the command ends quietly.
    if (!std::filesystem::exists(pro, ec))
        return;
    // The correction changes the project itself, so it has to be done before the macro starts to
    // read it.
    fkRettOversikt(UT_FraPath(pro));
    StartMakrofil(UT_FraPath(pro), HentHovedvinduHandle());
}

void LJ_OpenKommOgTegn(const std::u16string& sti, const LagPeker& lag)
{
    if (!lag)
        return;
    LJ_OpenKomm({sti, lag});
    if (fkView())
        fkView()->TegnIJobb();
}

void AapneFillisteJobb()
{
    CKovlaDoc& doc = fkDok();
    CLagAdmin& admin = doc.LagAdmin();
    std::u16string liste;
    cAapneForesporsel f;
    pq::runOnUiThread([&] {
        // The dialog's choices are copied on the UI thread, and the job then works on its own
        // copies.
        if (cParamDoc* p = HentParamDoc()) {
            liste = p->ForrigeParFil;
            f = p->FillisteForesporsel;
        }
    });
    // Counted before the files are closed, for the choice of drawing at the end. Three open files
    // that stay open keep the window as it is; none from before, or all closed first, gives a zoom
    // to all data.
    const int32_t forFor = doc.AntallFiler();
    if (f.stengAlle)
        StengAlleFiler(admin, STENG_IDX_OPPSETT);
    // The request holds a bare address from the time of the dialog. When that layer no longer
    // exists the foreground takes its place.
    LagPeker lag = fkLagFor(admin, f.lag);
    if (!lag)
        lag = admin.Framgrunn();
    // The list's data files go through the indexing dialog.
    if (FilOpen(liste, lag, f.nyIndeks != 0, admin) != 1) {
        // For any answer but 1 nothing is drawn, yet the panels must follow, as files may have
        // been closed above.
        fkOppdaterPaneler();
        return;
    }
    // An abort that leaves no files open must not leave a current group behind.
    if (LJ_ErAvbrutt() && doc.AntallFiler() <= 0)
        fkIngenGruppe();
    TegnEtterAapning(true, f.stengAlle != 0 || forFor <= 0);
    // The last group of the list's last file is current, and marked in the
    // window drawn.
    OppdaterAktGruppe();
}

void EditFilListe()
{
    bool ok = false;
    std::u16string navn;
    bool relativ = false;
    pq::runModal([&] {
        cOppsett* o = HentOppsett();
        dlgFilLagFilliste d(o, HentArbeidskatalog(), KovlaApp().Hovedvindu());
        const int svar = pq::execDialog(d);
        // Without a settings object ok stays false and no list is written, even when the dialog
        // was accepted.
        if (svar == pq::dialog::Ok && o) {
            ok = true;
            navn = o->FillisteNavn;
            relativ = o->FillisteRelativ != 0;
        }
        return svar;
    });
    if (!ok)
        return;
    CKovlaDoc& doc = fkDok();
    // Taken after the dialog has closed, so the bases are not held while the user decides, and
    // kept until the list is written.
    auto lock = doc.LaasBaser();
    SkrivFilliste(navn, relativ, doc.LagAdmin());
}

void LagreProsjektJobb()
{
    const std::u16string sti = fkVelgProsjektfil(0);
    if (sti.empty())
        return;
    // The message appears only when the writing succeeded.
    if (SkrivProsjekt(sti))
        HL_StatusNormal(u"Prosjektfilen er lagret:\r\n" + sti);
}

// The names only preselect a layer and a file in the dialog. An empty layer name gives no
// preselection, and that is what FilUtelat's menu command passes.
void StengFilerJobb(const std::u16string& lagNavn, const std::u16string& filNavn)
{
    CKovlaDoc& doc = fkDok();
    CLagAdmin& admin = doc.LagAdmin();
    const LagPeker valgt = lagNavn.empty() ? nullptr : admin.FinnLagMedNavn(lagNavn);
    VisStandardverktoy();
    // Nothing to leave out: said at once (a macro still plays the dialog,
    // whose values follow the command).
    if (doc.AntallFiler() <= 0 && !MakroKjorer()) {
        HL_StatusNormal(u"Ingen filer er åpne.");
        return;
    }
    bool endret = false;
    const int svar = pq::runModal([&] {
        dlgFilSteng d(admin, valgt, filNavn, KovlaApp().Hovedvindu());
        const int r = pq::execDialog(d);
        // Read while the dialog still exists; it decides below whether a redraw is needed.
        endret = d.Endret();
        return r;
    });
    if (svar != pq::dialog::Ok)
        return;
    fkOppdaterPaneler();
    if (endret && fkView())
        fkView()->TegnIJobb();
}

void EndreLagJobb()
{
    CKovlaDoc& doc = fkDok();
    CLagAdmin& admin = doc.LagAdmin();
    cFlyttFilMottak m;
    // The dialog calls this for each move while it is open. The lock covers both the move and the
    // change of the current group, so other holders of the lock do not see one without the other.
    m.flytt = [&doc, &admin](LC_FILADM* fil, cDatalag& fra, cDatalag& til) {
        bool ok = false;
        {
            auto lock = doc.LaasBaser();
            ok = FlyttDatafilTilLag(admin, fil, fra, til);
            // The current group follows its file into the new base, so that
            // it is not read through the base that let the file go.
            cAktGruppe& akt = AktGruppe();
            if (ok && akt.HentFil() == fil)
                akt.Sett(fil, nullptr);
            // Works on a copy of the state, so the group passed to SettGruppe does not point into
            // the object that is being changed. The group keeps its identity and part number and
            // only gets the new layer's base.
            const cAktGruppeTilstand t = akt.Tilstand();
            if (ok && t.gyldig && t.bgr.pFil == fil)
                akt.SettGruppe(&til.Base(), &t.bgr, t.pnr);
        }
        // Runs after the inner block has let go of the lock, and also when the move failed.
        doc.OppdaterTilstand();
        return ok;
    };
    m.etterFlytting = [] { fkOppdaterPaneler(); };
    pq::runModal([&] {
        dlgFilLag d(admin, KovlaApp().Hovedvindu(), m);
        return pq::execDialog(d);
    });
    // Redrawn whatever the dialog answered, because the moves took effect while it was open.
    if (fkView())
        fkView()->TegnIJobb();
}

// Finds the files whose index is held in another coordinate system than the present settings call
// for, together with their layers. It changes nothing itself. The caller keeps the bases locked,
// since the file lists are walked directly.
std::vector<std::pair<std::u16string, LagPeker>> FilerMedAnnetKoordsys(CLagAdmin& admin, bool bruk, int16_t kode,
                                                                       bool ogTransformerte)
{
    std::vector<std::pair<std::u16string, LagPeker>> ut;
    for (const LagPeker& l : admin.AlleLag()) {
        if (!l->ErDatalag())
            continue;
        const LC_BASEBLOKK* b = l->Base().LC_GetBase();
        // Without the working system a base that transforms holds its files
        // in its own system; a file without a system is never transformed.
        const bool felles = b->ucFellesSys && b->sFellesKoordsys != LC_INGEN_KOORDSYS;
        for (const LC_FILADM* f : DatalagFiler(l->Base())) {
            const int16_t eget = f->TransPar.Koordsys;
            // The first case that fits decides: no system of its own gives 0, then the working
            // system, then the base's common system, then the file's own. With own system 23,
            // working system 22 and an index in 23, the target is 22 and the file is listed; with
            // neither a working nor a common system the target is 23 and it is not.
            const int16_t maal = eget == 0 ? 0 : bruk ? kode : felles ? b->sFellesKoordsys : eget;
            // The second test takes in files that already are in the right system but were
            // transformed to it, which matters when the transformation itself has changed: an
            // index in 22 for a file of system 23 is then made again.
            if (f->sIdxKoordsys != maal || (ogTransformerte && f->sIdxKoordsys != eget))
                ut.emplace_back(f->Navn, l);
        }
    }
    return ut;
}

// Brings the open files over to the working system in three steps: finds those concerned under the
// lock, closes them all, and indexes them again. The names and layers must be collected first,
// because closing takes the files out of the bases the search reads.
void TilpassArbeidskoordsysJobb(bool transformasjonEndret)
{
    CKovlaDoc& doc = fkDok();
    bool bruk = false;
    int16_t kode = 0;
    pq::runOnUiThread([&] {
        if (const cOppsett* o = HentOppsett()) {
            bruk = o->BrukArbeidskoordsys != 0;
            kode = o->Arbeidskoordsys;
        }
    });
    std::vector<std::pair<std::u16string, LagPeker>> filer;
    std::optional<std::pair<int16_t, uint32_t>> maal;
    {
        auto lock = doc.LaasBaser();
        // Each layer gets the document's transformation before the search and the new indexing;
        // with none in the document the layers keep what they have.
        for (const LagPeker& l : doc.LagAdmin().AlleLag())
            if (CTirboTransformasjon* t = doc.Transformasjon())
                l->Base().LC_SetTransformasjon(t);
        filer = FilerMedAnnetKoordsys(doc.LagAdmin(), bruk, kode, transformasjonEndret);
        // A base emptied here keeps the system its files are to be held in;
        // which of them came back first does not decide it.
        if (bruk)
            maal = std::pair<int16_t, uint32_t>(kode, 1);
        // Without a working system, the first data layer that has files and a common system
        // decides. The test on maal makes later layers, and a value already set above, leave the
        // choice alone.
        for (const LagPeker& l : doc.LagAdmin().AlleLag())
            if (const LC_BASEBLOKK* b = l->Base().LC_GetBase(); !maal && l->ErDatalag() && b->pForsteFil &&
                                                                b->ucFellesSys && b->sFellesKoordsys != LC_INGEN_KOORDSYS)
                maal = std::pair(b->sFellesKoordsys, b->ulFellesGeokoord);
    }
    // With every file in place there is neither reopening nor redrawing.
    if (filer.empty())
        return;
    // All are closed before the first is opened again, so that no file still held in the old
    // system is left in a base to influence those coming back.
    for (const auto& f : filer)
        StengDatafil(doc.LagAdmin(), f.first, STENG_IDX_OPPSETT);
    // Applies only to the indexing below and is cleared right after it, so that later openings are
    // not bound by this choice.
    doc.SettGjenaapningKoordsys(maal);
    IndekserDatafiler(filer, true);
    doc.SettGjenaapningKoordsys(std::nullopt);
    TegnEtterAapning(true, true);
}

void StartTilpassArbeidskoordsys(bool transformasjonEndret)
{
    StartLangJobb(u"Tilpass arbeidskoordinatsystem", LJ_FIL, HentHovedvinduHandle(),
                  [transformasjonEndret] { TilpassArbeidskoordsysJobb(transformasjonEndret); }, MakroJobbFlagg());
}

void FilKommandofil()
{
    std::u16string sti;
    LagPeker lag;
    const int svar = pq::runModal([&] {
        dlgFilKomfil d(HentParamView(), fkDok().LagAdmin(), HentArbeidskatalog(), KovlaApp().Hovedvindu());
        const int r = pq::execDialog(d);
        if (r == pq::dialog::Ok)
            d.HentValg(sti, lag);
        return r;
    });
    // An accepted dialog without a layer does nothing, like a cancel.
    if (svar != pq::dialog::Ok || !lag)
        return;
    // A drawing under way is stopped first, since the new job draws the window itself when the
    // command file has been read.
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Åpner kommandofil og tegner", LJ_TEGNING, HentKartvinduHandle(),
                  [sti, lag] { LJ_OpenKommOgTegn(sti, lag); }, MakroJobbFlagg());
}

void FilAapneDatafiler()
{
    fkFilJobb(u"Filåpning", [] { AapneDatafilerJobb(); });
}

void FilDatafil()
{
    fkFilJobb(u"Filåpning", [] { AapneDatafilJobb(); });
}

// The text is moved into the job, which may run after the caller's string is gone. The three
// choices of the file dialog are off here: not in the background, nothing closed first, no forced
// indexing.
void AapneSluppetFil(std::u16string sti)
{
    fkFilJobb(u"Filåpning", [sti = std::move(sti)] {
        TegnEtterAapning(AapneValgteDatafiler(fkDok().LagAdmin(), {sti}, false, false, false));
    });
}

void FilFillisteAapne()
{
    VisStandardverktoy();
    const int svar = pq::runModal([&] {
        dlgFilParfil d(HentParamDoc(), fkDok().LagAdmin(), HentArbeidskatalog(), KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
    if (svar != pq::dialog::Ok)
        return;
    // Reached only after an accepted dialog, so a cancel does not disturb the drawing. The job
    // takes no arguments: it reads the choices from the param doc that the dialog was given.
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Indeksoppbygging", LJ_FIL, HentHovedvinduHandle(), [] { AapneFillisteJobb(); },
                  MakroJobbFlagg());
}

void FilFillisteLagre()
{
    StartLangJobb(u"Opprettelse av Filliste", LJ_VANLIG, HentHovedvinduHandle(), [] { EditFilListe(); },
                  MakroJobbFlagg());
}

void FilProsjektAapne()
{
    if (fkNektUnderInnspilling())
        return;
    const std::u16string sti = fkVelgProsjektfil(1);
    if (sti.empty())
        return;
    // Both corrections are made in the project file before the macro starts, as the macro is
    // played from that same file.
    fkRettOversikt(sti);
    RettFillisteLinje(sti);
    StartMakrofil(sti, HentHovedvinduHandle());
}

void FilProsjektLagre()
{
    // Tested when the command is given; the dialog for the file name comes later, inside the job.
    if (fkNektUnderInnspilling())
        return;
    StartLangJobb(u"FilProsjektLagre", LJ_VANLIG, HentHovedvinduHandle(), [] { LagreProsjektJobb(); },
                  MakroJobbFlagg());
}

namespace {
// What the job needs to preselect in the closing dialog. The menu command leaves both texts empty.
struct FIL_UTELAT_DATA {
    std::u16string lag;
    std::u16string fil;
};

void fkUtelatKropp(FIL_UTELAT_DATA* d)
{
    StengFilerJobb(d->lag, d->fil);
}
} // namespace

void FilUtelat()
{
    if (!LJ_KanStarteJobb(u"Utelat", 1))
        return;
    // The queue entry takes over the data, and the body only borrows it through the bare pointer,
    // so fkUtelatKropp must not delete it.
    LJ_LeggIKo(std::make_unique<LJ_DATA_T<FIL_UTELAT_DATA>>(u"Utelat", LJ_FIL, kIngenVindu, &fkUtelatKropp,
                                                            std::make_unique<FIL_UTELAT_DATA>(), MakroJobbFlagg()));
}

void FilForrigeBase()
{
    StartLangJobb(u"Forrige base", LJ_FIL, HentHovedvinduHandle(), [] { AapneForrigeBase(); }, MakroJobbFlagg());
}

void FilForrigeOppsett()
{
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"ForrigeOppsett", LJ_TEGNING, HentHovedvinduHandle(), [] { HentForrigeOppsett(); }, 0);
    // The open files follow the working system the settings brought back.
    StartTilpassArbeidskoordsys(false);
}

void FilForrigeBaseOgOppsett()
{
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"ForrigeBaseOgOppsett", LJ_TEGNING, HentHovedvinduHandle(), [] {
        // The settings come before the files, so that the project starts under the settings
        // brought back. Both steps share one job, which fixes their order.
        HentForrigeOppsett();
        AapneForrigeBase();
    }, 0);
    StartTilpassArbeidskoordsys(false);
}

void LagFlyttFil()
{
    VisStandardverktoy();
    StartLangJobb(u"Endre lag", LJ_VANLIG, HentHovedvinduHandle(), [] { EndreLagJobb(); }, MakroJobbFlagg());
}
