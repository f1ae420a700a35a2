/*
 * Runs the drawing set-up, zoom and legend commands: a dialog edits the shared view or document
 * settings, and the map view is then moved, turned or redrawn from them. Except for the legend,
 * each menu handler starts a job through tdJobb, shows its dialog from there with runModal, and
 * calls SettHjorner or one of the drawing functions when the answer allows it. The legend command
 * shows its dialog first and starts a job only on OK, to collect rule names for the legend window.
 * Data bases are touched under the document's lock, which is never held while a dialog is open.
 */
#include "KovlaTegnDialoger.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <set>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "Hjelpekoordinater.h"
#include "HL_Melding.h"
#include "Innstillinger.h"
#include "LesTegneregler.h"
#include "AppVerktoy.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "UT_Format.h"
#include "UiThread.h"
#include "Utskrift.h"
#include "Utf.h"
#include "ZoomPanorer.h"
#include "cDatalag.h"
#include "cParamView.h"
#include "TegneDialogKjerne.h"
#include "dlgTegnHode.h"
#include "dlgTegnKartid.h"
#include "dlgTegnMstokk.h"
#include "dlgTegnOppsLas.h"
#include "dlgTegnOppsRaster.h"
#include "dlgTegnOppsett.h"
#include "dlgTegnPoly.h"
#include "dlgTegnTast.h"
#include "KovlaTegnKommandoer.h"
#include "GruppeFilter.h"
#include "MakroTilstand.h"
#include "cParamDoc.h"
#include "dlgVisTegnforkVindu.h"
#include "dlgVisTegnforklaring.h"

namespace pq = plat::qt;

namespace {

// Can be null, and is asked for again after a dialog instead of being kept across it, so callers
// test it right before use.
CKovlaView* tdView() { return KovlaApp().View(); }
QWidget* tdHoved() { return KovlaApp().Hovedvindu(); }

// The drawings stop, then the job shows its dialog on the UI thread.
void tdJobb(std::u16string_view navn, std::function<void()> kropp)
{
    // The abort must come before the start: both concern drawing jobs, and the new job is itself
    // started as LJ_TEGNING.
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(navn, LJ_TEGNING, HentKartvinduHandle(), std::move(kropp), MakroJobbFlagg());
}

// Takes a factory and not a finished dialog, so that the dialog is made, run and destroyed inside
// the function given to runModal, and not on the job's own thread. The caller gets the result code
// only; what the user entered has to come back through the settings object the dialog was made
// with.
template <typename Lag>
int tdModal(Lag lag)
{
    return pq::runModal([&] {
        auto d = lag();
        return pq::execDialog(*d);
    });
}

void tdTegnKart()
{
    if (CKovlaView* v = tdView())
        v->TegnIJobb();
}

void tegnLasOppsett()
{
    tdJobb(u"Las-oppsett", [] {
        cParamView* p = HentParamView();
        if (!p)
            return;
        tdModal([p] { return std::make_unique<dlgTegnOppsLas>(*p, tdHoved()); });
        // Also after Cancel, as the stored choice says.
        if (p->Las.TegnNytt == 1)
            tdTegnKart();
    });
}

void tegnRotasjonOppsett()
{
    tdJobb(u"Rotasjonsoppsett", [] {
        cParamView* p = HentParamView();
        if (!p)
            return;
        // RotasjonsOppsettJobb reads the settings the dialog has just worked on; any answer but OK
        // leaves the view unturned.
        if (tdModal([p] { return std::make_unique<dlgTegnOppsett>(*p, tdHoved()); }) == pq::dialog::Ok)
            RotasjonsOppsettJobb(p->Rotasjon);
    });
}

void tegnRasterOppsett()
{
    tdJobb(u"Rasteroppsett", [] {
        if (cParamView* p = HentParamView())
            tdModal([p] { return std::make_unique<dlgTegnOppsRaster>(*p, tdHoved()); });
    });
}

// The corners of a named sheet in the working system (the sheet searched in
// the given system); none when they cannot be had.
std::optional<std::pair<std::array<double, 4>, std::array<double, 4>>> tdKartblad(const std::u16string& navn,
                                                                                   int16_t system)
{
    // East and north come back as two separate arrays of four corners, the form that
    // ViKartbladVindu and ViKartbladRotasjonGon take. The document is tested first because its
    // coordinate system is an argument of the search.
    const CKovlaDoc* doc = KovlaApp().Dokument();
    std::array<double, 4> ost{}, nord{};
    if (!doc || !ViKartbladIArbeidssystem(KartbladKilde(), navn, system, doc->Koordsys(), ost, nord))
        return std::nullopt;
    return std::pair{ost, nord};
}

// The view's present rotation, when the rotation set-up is on.
double tdRotasjon()
{
    // Gives 0 both without a view and with the set-up off. The angle is in radians, unlike the gon
    // values of the rotation set-up.
    const CKovlaView* v = tdView();
    return v && CKovlaView::RotasjonPaa() ? v->Rotasjon() : 0.0;
}

// The window of an extent, turned as the view is.
std::optional<ViHjorner> tdVinduFor(double minA, double minN, double maxA, double maxN)
{
    return ViTastVindu(minA, minN, maxA, maxN, CKovlaView::RotasjonPaa(), tdRotasjon());
}

void tegnKartId()
{
    tdJobb(u"Tegn kartid", [] {
        cParamView* p = HentParamView();
        if (!p || tdModal([p] { return std::make_unique<dlgTegnKartid>(*p, tdHoved()); }) != pq::dialog::Ok)
            return;
        const auto k = tdKartblad(p->KartId, p->KartIdAkse);
        // A sheet that cannot be had ends the command with the message, and the window on screen
        // stays as it was.
        if (!k) {
            HL_ModulMelding(u"KOVLA", 13, u"(ViKartid)", u"");
            return;
        }
        const ViHjorner h =
            ViKartbladVindu(k->first, k->second, CKovlaView::RotasjonPaa(), p->Rotasjon.Radio, tdRotasjon());
        if (CKovlaView* view = tdView())
            view->SettHjorner(h);
    });
}

void tegnMaalestokk()
{
    tdJobb(u"Tegn målestokk", [] {
        CKovlaView* v = tdView();
        if (!v)
            return;
        // Carries the scale both ways: the dialog starts from the view's present scale, and the
        // new value is read out before the dialog goes out of scope. After Cancel the value is not
        // used.
        double mstk = v->Maalestokk();
        const int svar = pq::runModal([&] {
            dlgTegnMstokk d(mstk, tdHoved());
            const int r = pq::execDialog(d);
            mstk = d.Maalestokk();
            return r;
        });
        if (svar == pq::dialog::Ok)
            TegnMaalestokkJobb(mstk);
    });
}

// The view's window as min east, min north, max east, max north.
std::array<double, 4> tdVindu()
{
    std::array<double, 4> v{};
    if (CKovlaView* view = tdView()) {
        const auto h = view->Hjorner();
        // Starts from the first corner and widens over all four, so a turned view gives its
        // enclosing upright box. Corners (0,10), (10,0), (20,10) and (10,20) give 0, 0, 20, 20.
        v = {h[0], h[1], h[0], h[1]};
        for (size_t i = 0; i < 4; ++i) {
            v[0] = std::min(v[0], h[2 * i]);
            v[1] = std::min(v[1], h[2 * i + 1]);
            v[2] = std::max(v[2], h[2 * i]);
            v[3] = std::max(v[3], h[2 * i + 1]);
        }
    } else if (cParamView* p = HentParamView()) {
        // Without a view the window last kept in the settings is used; with neither, all four
        // values are 0.
        v = p->TastVindu;
    }
    return v;
}

void tegnTast()
{
    tdJobb(u"Tegn tast", [] {
        cParamView* p = HentParamView();
        if (!p)
            return;
        const auto vindu = tdVindu();
        if (tdModal([p, vindu] { return std::make_unique<dlgTegnTast>(*p, vindu, tdHoved()); }) != pq::dialog::Ok)
            return;
        // The order is min east, min north, max east, max north, while TegnTastJobb takes its
        // centre as north before east. With 500, 7000, 900, 7400 the centre is north 7000, east
        // 500, and the window runs from (500, 7000) to (900, 7400).
        const auto& t = p->TastVindu;
        // The centre is the first row (minimum north and east).
        TegnTastJobb(p->Senterkoordinat != 0, t[1], t[0], p->TastMaalestokk, t[0], t[1], t[2], t[3]);
    });
}

void tegnPolygon()
{
    tdJobb(u"Tegn polygon", [] {
        cParamView* p = HentParamView();
        if (!p)
            return;
        // OK with no polygon file chosen ends quietly, just like Cancel.
        if (tdModal([p] { return std::make_unique<dlgTegnPoly>(*p, HentArbeidskatalog(), tdHoved()); }) !=
                pq::dialog::Ok ||
            p->PolygonFil.empty())
            return;
        // Two failures share one message: no area found for the polygon, or no window that can be
        // made from its extent.
        const auto o = HentFlateOmraade(p->PolygonFil, p->PolygonNavn, p->PolygonVerdi);
        const auto h = o ? tdVinduFor((*o)[0], (*o)[1], (*o)[2], (*o)[3]) : std::nullopt;
        if (!h) {
            HL_ModulMelding(u"KOVLA", 13, u"(ViPolygon)", u"");
            return;
        }
        if (CKovlaView* v = tdView())
            v->SettHjorner(*h);
    });
}

void tegnHode()
{
    tdJobb(u"Tegning", [] {
        CKovlaDoc* doc = KovlaApp().Dokument();
        if (!doc)
            return;
        // Index 0 holds the foreground files and index 1 the background files, in the same order
        // as the bases below and the dialog's arguments.
        dlgTegnHode::Filer filer[2];
        {
            // The lock covers the listing only and is released at the end of this block, before
            // the dialog opens.
            auto laas = doc->LaasBaser();
            CTirbo* baser[2] = {&doc->Forgrunn(), &doc->Bakgrunn()};
            for (int i = 0; i < 2; ++i)
                for (LC_FILADM* f : DatalagFiler(*baser[i]))
                    filer[i].emplace_back(baser[i]->LC_GetFiNa(f), f);
        }
        LC_FILADM* valgt = nullptr;
        bool bakgrunn = false;
        const int svar = pq::runModal([&] {
            dlgTegnHode d(filer[0], filer[1], tdHoved());
            const int r = pq::execDialog(d);
            // The choice is copied out while the dialog still exists. The pointer serves only as a
            // key until LC_ErFilpeker has confirmed it under the lock.
            valgt = d.Valgt();
            bakgrunn = d.ValgtBakgrunn();
            return r;
        });
        if (svar != pq::dialog::Ok || !valgt)
            return;
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        {
            // The test and the reading of the extent share one lock, so the file cannot go away
            // between them. The lock ends before the view is moved.
            auto laas = doc->LaasBaser();
            CTirbo& b = bakgrunn ? doc->Bakgrunn() : doc->Forgrunn();
            // The file may have been closed while the dialog was open.
            if (!b.LC_ErFilpeker(valgt))
                return;
            b.LC_GetFiOmr(valgt, &minA, &minN, &maxA, &maxN);
        }
        const auto h = tdVinduFor(minA, minN, maxA, maxN);
        if (!h) {
            HL_ModulMelding(u"KOVLA", 13, u"(ZoomTilFilomrade)", u"");
            return;
        }
        if (CKovlaView* v = tdView())
            v->SettHjorner(*h);
    });
}

// The rule names of the selections that pick the groups shown of the
// foreground layer. The layer's drawing waits meanwhile (its selection block
// is stepped here).
std::set<std::u16string> tdAktiveRegler(CKovlaDoc& doc)
{
    // A set, so a rule used by many groups is named once.
    std::set<std::u16string> navn;
    const LagPeker lag = doc.LagAdmin().Framgrunn();
    if (!lag)
        return navn;
    auto laas = doc.LaasBaser();
    // Kept in a variable to last until the function returns; being declared after the lock, it is
    // released before it.
    auto stopp = lag->AvbrytTegning();
    const std::shared_ptr<cTegneregler> regler = lag->Regler();
    LC_UTVALG_BLOKK* blokk = regler ? regler->HentUtvalgBlokk() : nullptr;
    if (!blokk)
        return navn;
    CTirbo& base = lag->Base();
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        // Passes over group number 0 and the groups that the group filter leaves out.
        if (bgr.lNr == 0 || !GruppeErMed(&base, &bgr))
            continue;
        // Leaves with the names found so far; visTegnforklaring tests for the abort again and then
        // drops the partial set.
        if (LJ_AktivJobbAvbrutt())
            break;
        if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        // Starts at 1 so that a call which leaves it untouched ends the loop. One group can give
        // several names: the loop goes on while the call succeeds with status 0, and empty names
        // are skipped.
        int16_t status = 1;
        std::u16string regel;
        while (base.LC_GetGrUtvalg(blokk, -1, &status, &regel) && status == 0)
            if (!regel.empty())
                navn.insert(regel);
    }
    return navn;
}

void visTegnforklaring()
{
    cParamDoc* pd = HentParamDoc();
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!pd || !doc)
        return;
    // The dialog works on this copy, so Cancel leaves the document settings untouched.
    cTegnforklaringsvalg valg;
    valg.Modus = pd->Tegnforklaring.RadioType;
    valg.RefMaalestokk = pd->Tegnforklaring.RefMaalestokk;
    valg.StorrFaktor = pd->Tegnforklaring.StorrFaktor;
    valg.Elementer = pd->Tegnforklaring.Elementer;
    valg.TilDatafil = pd->Tegnforklaring.TilDatafil;
    valg.Datafil = pd->Tegnforklaring.Datafil;
    valg.Oppsett = pd->Tegnforklaring.Oppsett;
    const int svar = pq::runModal([&] {
        dlgVisTegnforklaring d(valg, HentArbeidskatalog(), tdHoved());
        return pq::execDialog(d);
    });
    if (svar != pq::dialog::Ok) {
        // No job is started on this path, so the macro is signalled here; after OK the job carries
        // the macro flag instead.
        SignalerMakro();
        return;
    }
    pd->Tegnforklaring.RadioType = valg.Modus;
    pd->Tegnforklaring.RefMaalestokk = valg.RefMaalestokk;
    pd->Tegnforklaring.StorrFaktor = valg.StorrFaktor;
    pd->Tegnforklaring.Elementer = valg.Elementer;
    pd->Tegnforklaring.TilDatafil = valg.TilDatafil;
    pd->Tegnforklaring.Datafil = valg.Datafil;
    // An open legend window stays as it is. The groups are gone through in a
    // job (the drawing holds the bases meanwhile); the window is made on the
    // UI thread.
    StartLangJobb(u"Tegnforklaring", LJ_VANLIG, kIngenVindu, [valg] {
        CKovlaDoc* d = KovlaApp().Dokument();
        // If the UI thread gives no answer, value_or(true) counts the window as open and the job
        // ends without making a second one.
        if (!d || pq::callOnUiThread([] { return dlgVisTegnforkVindu::Aktiv() != nullptr; }).value_or(true))
            return;
        const LagPeker lag = d->LagAdmin().Framgrunn();
        const std::u16string komfil = lag ? lag->Komfil() : std::u16string();
        // Only mode 0 needs the walk through the groups; the other modes hand the window an empty
        // set.
        const std::set<std::u16string> navn = valg.Modus == 0 ? tdAktiveRegler(*d) : std::set<std::u16string>{};
        if (LJ_AktivJobbAvbrutt())
            return;
        const bool filer = d->AntallFiler() > 0;
        // The function uses the job's locals by reference, so it must have finished before the
        // job's body returns.
        pq::runOnUiThread([&] {
            // Tested again because a legend window may have been opened while the groups were gone
            // through.
            if (dlgVisTegnforkVindu::Aktiv())
                return;
            auto* vindu = new dlgVisTegnforkVindu(valg, tdHoved());
            vindu->show();
            if (filer)
                vindu->ByggTegnforklaring(komfil, navn);
            if (QWidget* h = tdHoved())
                h->activateWindow();
        });
    }, MakroJobbFlagg());
}

} // namespace

void InstallerTegnforklaringsoppsett()
{
    // The layout is captured by value because the posted function runs after the receiver has
    // returned, and the settings are looked up only when it runs.
    TF_SettOppsettmottaker([](const std::array<double, 9>& oppsett) {
        pq::postToUiThread([oppsett] {
            if (cParamDoc* p = HentParamDoc())
                TF_KopierOppsett(oppsett, p->Tegnforklaring.Oppsett);
        });
    });
}

void VelgKartidVindu(QWidget* forelder)
{
    cParamView* p = HentParamView();
    if (!p)
        return;
    // Made and run directly, with neither job nor runModal, so the caller must already be on the
    // UI thread.
    dlgTegnKartid d(*p, forelder);
    if (pq::execDialog(d) != pq::dialog::Ok)
        return;
    const CKovlaView* v = tdView();
    UtskriftsomraadeKartblad(KartbladKilde(), p->KartId, p->KartIdAkse, KovlaApp().Dokument()->Koordsys(),
                             CKovlaView::RotasjonPaa(), p->Rotasjon.Radio, v ? v->Rotasjon() : 0.0);
}

// The sheet is looked up only for mode 2 with rotation on. A lower edge with direction 98.5 gon
// gives 100 - 98.5 = 1.5. ToPunkt is passed on as 0, 2, 1, 3: both easts first, then both norths.
std::optional<double> NyRotasjonGon(const cRotasjonOppsett& r)
{
    // The direction of the sheet's lower edge.
    std::optional<double> kartblad;
    if (r.Roter != 0 && r.Radio == 2)
        if (const auto k = tdKartblad(r.KartId, r.KartIdSone))
            kartblad = 100.0 - ViKartbladRotasjonGon(k->first, k->second);
    // The two points: east and north of the first, then of the second.
    return ViRotasjonGon(r.Roter != 0, r.Radio, r.GonTast, r.ToPunkt[0], r.ToPunkt[2], r.ToPunkt[1], r.ToPunkt[3],
                         kartblad);
}

void RotasjonsOppsettJobb(const cRotasjonOppsett& r)
{
    std::optional<double> gon = NyRotasjonGon(r);
    if (!gon) {
        HL_ModulMelding(u"KOVLA", 13, u"(TegnRoter)", u"");
        // Work goes on with 0 after the message, so the view is turned back to unrotated and does
        // not keep its old angle.
        gon = 0.0;
    }
    CKovlaView* v = tdView();
    if (!v)
        return;
    // Back by the present rotation and on by the new one, both about the
    // centre, at the present scale.
    const double gammel = v->Rotasjon() / std::numbers::pi * 200.0;
    // The view keeps its angle in radians while ViRoterVindu is given gon, hence the conversion:
    // pi/2 becomes 100.
    v->SettHjorner(ViRoterVindu(v->Hjorner(), gammel, *gon), v->Maalestokk());
}

KommandoFunk TegnDialogHandlerFor(uint32_t id)
{
    // Each id leads to a handler without arguments, which finds the view, document and settings
    // itself when it runs.
    switch (id) {
    case 33434: return &tegnLasOppsett;
    case 32835: return &tegnRotasjonOppsett;
    case 33283: return &tegnRasterOppsett;
    case 32846: return &tegnKartId;
    case 32848: return &tegnMaalestokk;
    case 32850: return &tegnTast;
    case 32852: return &tegnPolygon;
    case 32847: return &tegnHode;
    case 33419: return &visTegnforklaring;
    default: return nullptr;
    }
}

bool TegnDialogUtenVisning(std::u16string_view kommando)
{
    // Runs on the caller's thread without a job, on the same settings object the shown dialogs
    // use.
    cParamView* p = HentParamView();
    if (!p)
        return false;
    QWidget* eier = tdHoved();
    std::unique_ptr<cKovlaDialog> d;
    if (kommando == u"Tegn/LASoppsett")
        d = std::make_unique<dlgTegnOppsLas>(*p, eier);
    else if (kommando == u"Tegn/Rotasjonoppsett")
        d = std::make_unique<dlgTegnOppsett>(*p, eier);
    else if (kommando == u"Tegn/Rasteroppsett")
        d = std::make_unique<dlgTegnOppsRaster>(*p, eier);
    else if (kommando == u"Tegn/Tast")
        d = std::make_unique<dlgTegnTast>(*p, tdVindu(), eier);
    // Still null when the command matched none of the names above.
    if (!d)
        return false;
    d->KjorUtenVisning();
    return true;
}
