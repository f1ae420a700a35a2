/*
 * Turns the ids of the selection menu into handlers that gather their input and then queue the
 * selection work as a long job through one helper. Where a modal dialog comes first, its answers
 * are copied into a value that the job captures, so the job never reads the dialog or the
 * parameter document. The handlers that must list data files or groups before asking open their
 * dialog from inside the job instead. A cancelled dialog ends the command without touching the
 * selection. The installation function hooks up the pointer tool and the map drawing, and runs
 * again each time the pointer tool is chosen.
 */
#include "KovlaUtvalgKommandoer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "GruppeFilter.h"
#include "Innstillinger.h"
#include "KovlaKontroller.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utvalg.h"
#include "UtvalgDatafeil.h"
#include "UtvalgDef.h"
#include "UtvalgPolygon.h"
#include "UtvalgSok.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "dlgKovlaEditor.h"
#include "dlgUtvEgenskap.h"
#include "dlgUtvalg.h"

namespace pq = plat::qt;

namespace {

QWidget* ukHoved() { return KovlaApp().Hovedvindu(); }

// The body runs after the handler has returned, so callers capture by value; a reference to a
// handler's local would dangle. The macro flags are taken here, when the job is queued.
void ukJobb(std::function<void()> kropp, int32_t type = LJ_VANLIG, std::u16string_view navn = u"Utvalg")
{
    StartLangJobb(navn, type, kIngenVindu, std::move(kropp), MakroJobbFlagg());
}

// The data files of the foreground base, each by its name without folder
// and extension (read in the job).
struct UkFiler {
    // The two vectors run in parallel: an index picked from the names in a dialog is the index of
    // the file record. The records belong to the base and are not freed here.
    std::vector<LC_FILADM*> filer;
    std::vector<std::u16string> navn;
};
// Without a foreground base both lists come back empty, and the dialogs are then given an empty
// list.
UkFiler ukFiler()
{
    UkFiler f;
    if (CTirbo* b = GF_Framgrunnsbase()) {
        LC_FILADM* fil = nullptr;
        b->LC_InitNextFil(&fil);
        while (b->LC_NextFil(&fil, false)) {
            f.filer.push_back(fil);
            // The stem drops folder and last extension, so "data/Veg.sos" is listed as "Veg". Two
            // files of the same name in different folders look alike in the list but keep separate
            // indices.
            f.navn.push_back(UT_FraPath(UT_TilPath(fil->Navn).stem()));
        }
    }
    return f;
}

// ---- the commands ----

void ukOppsett()
{
    // Starts as Cancel, so that a missing parameter document or setup counts as a cancelled dialog
    // and no message is posted.
    int svar = pq::dialog::Cancel;
    pq::runModal([&] {
        cParamDoc* d = HentParamDoc();
        cOppsett* o = HentOppsett();
        if (d && o)
            svar = KjorUtvOppsett(*d, *o, ukHoved());
        return svar;
    });
    if (svar == pq::dialog::Ok)
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 43, 0, 0);
    // Reached on Ok and Cancel alike. This handler queues no job, so the macro is signalled
    // directly from here.
    SignalerMakro();
}

void ukFilterPaa()
{
    ukJobb([] {
        SlaPaUtvalgFilter();
        UtvalgTegnKartet();
    });
}

void ukFilterAv()
{
    ukJobb([] {
        SlaAvUtvalgFilter();
        UtvalgTegnKartet();
    });
}

// "Utvalg/Union" and "Utvalg/Snitt": the filter toggled.
void ukVeksleFilter()
{
    // The state is read when the menu item is chosen, not when the queued job runs.
    if (UtvalgAktivt() != 0)
        ukFilterAv();
    else
        ukFilterPaa();
}

void ukNullstill()
{
    // The last confirmed method is kept for the rest of the program run. The dialog works on a
    // copy, so Cancel leaves the remembered one as it was.
    static int32_t metode = 0;
    int32_t valg = metode;
    if (pq::runModal([&] { return KjorUtvNullstill(valg, ukHoved()); }) != pq::dialog::Ok)
        return;
    metode = valg;
    ukJobb([valg] { UtvalgNullstill(valg); }, LJ_PEK);
}

void ukMotsatt() { ukJobb([] { UtvalgMotsatt(); }); }
void ukAktuellInn() { ukJobb([] { UtvalgAktuellInnUt(true); }); }
void ukAktuellUt() { ukJobb([] { UtvalgAktuellInnUt(false); }); }

// The installation comes first so that pointer tool 8 is set up before it is selected.
void ukVelg()
{
    InstallerUtvalg();
    Vi_VelgPekeverktoy(8);
}

void ukFeilUtenfor() { ukJobb([] { UtvalgUtenforOmraade(); }); }
void ukFeilKoord() { ukJobb([] { UtvalgUtenKoordinater(); }); }
void ukFeilUlovlig() { ukJobb([] { UtvalgUnormale(); }); }
void ukFeilEgenskap() { ukJobb([] { UtvalgUtenEgenskap(); }); }

// The dialog's flags are packed into bit masks inside the modal call, and the job gets its own
// copy of them.
void ukFeilKort()
{
    UtvalgKortPost post;
    const int svar = pq::runModal([&] {
        cParamDoc* d = HentParamDoc();
        // Without a parameter document there is nothing to show; answering Cancel skips the job
        // below.
        if (!d)
            return int(pq::dialog::Cancel);
        const int s = KjorUtvLengde(*d, ukHoved());
        const auto& u = d->UtvalgDatafeil;
        post.lengde = u.Lengde;
        // Ende is bit 1 and Ring bit 2, so both ticked give 3.
        post.ende = static_cast<int16_t>((u.Ende ? 1 : 0) | (u.Ring ? 2 : 0));
        // Ingen is 1, En 2 and Flere 4; Ingen together with Flere gives 5.
        post.knytning = static_cast<int16_t>((u.Ingen ? 1 : 0) | (u.En ? 2 : 0) | (u.Flere ? 4 : 0));
        return s;
    });
    if (svar == pq::dialog::Ok)
        ukJobb([post] { UtvalgKorte(post); }, LJ_PEK);
}

void ukOy()
{
    int32_t nivaa = 0;
    const int svar = pq::runModal([&] {
        cParamDoc* d = HentParamDoc();
        if (!d)
            return int(pq::dialog::Cancel);
        const int s = KjorUtvOy(*d, ukHoved());
        nivaa = d->UtvalgOyNivaa;
        return s;
    });
    if (svar == pq::dialog::Ok)
        ukJobb([nivaa] { UtvalgFlateIFlate(nivaa); }, LJ_PEK);
}

// The dialog fills the post directly, so no parameter document is needed here.
void ukFeilHoyde()
{
    UtvalgHoydePost post;
    if (pq::runModal([&] { return KjorUtvDatafeilHoyde(post, ukHoved()); }) == pq::dialog::Ok)
        ukJobb([post] { UtvalgHoydefeil(post); });
}

void ukLokalId()
{
    UtvalgLokalIdPost post;
    const int svar = pq::runModal([&] {
        cParamDoc* d = HentParamDoc();
        if (!d)
            return int(pq::dialog::Cancel);
        const int s = KjorUtvLokalId(*d, ukHoved());
        post.lokalId = d->UtvalgLokalId.LokalId;
        post.nullstill = d->UtvalgLokalId.Nullstill != 0;
        post.tegnNytt = d->UtvalgLokalId.TegnNytt != 0;
        post.zoom = d->UtvalgLokalId.Zoom != 0;
        return s;
    });
    if (svar == pq::dialog::Ok)
        ukJobb([post] { UtvalgLokalId(post); });
}

void ukKombinert()
{
    std::u16string flate, omkrets;
    int16_t regel = 1;
    const int svar = pq::runModal([&] {
        cParamDoc* d = HentParamDoc();
        if (!d)
            return int(pq::dialog::Cancel);
        const int s = KjorUtvIndirekte(*d, ukHoved());
        flate = d->UtvalgKombinert.FlateUtvalg;
        omkrets = d->UtvalgKombinert.OmkretsEgenskap;
        regel = static_cast<int16_t>(d->UtvalgKombinert.Type);
        return s;
    });
    if (svar == pq::dialog::Ok)
        ukJobb([flate, omkrets, regel] { UtvalgKombinert(flate, omkrets, regel); });
}

// Collects the source, the buffer and the relations for a polygon selection. Only source 1 has its
// file name completed: "omr/a.sos" is joined to the work folder, an absolute path stays as it is,
// and an empty name is left empty, as joining it would yield the folder itself.
void ukPolygon()
{
    UtvalgPolygonPost post;
    const int svar = pq::runModal([&] {
        cParamDoc* d = HentParamDoc();
        if (!d)
            return int(pq::dialog::Cancel);
        const int s = KjorUtvPoly(*d, HentArbeidskatalog(), ukHoved());
        const auto& u = d->UtvalgPoly;
        post.kilde = u.Beskrivelse;
        post.buffer = u.Offset;
        post.filnavn = u.Filnavn;
        post.egenskap = u.GinfoNavn;
        post.verdi = u.Verdi;
        post.kartblad = u.Id;
        int32_t geom[8];
        for (size_t i = 0; i < 8; ++i)
            geom[i] = u.Geom[i];
        post.relasjoner = UtvalgRelasjonsmaske(geom);
        return s;
    });
    if (svar != pq::dialog::Ok)
        return;
    // A relative file name is taken in the work folder.
    if (post.kilde == 1 && !post.filnavn.empty() && UT_TilPath(post.filnavn).is_relative())
        post.filnavn = UT_FraPath(UT_TilPath(HentArbeidskatalog()) / UT_TilPath(post.filnavn));
    ukJobb([post] {
        // Left empty while a macro runs, so the selection is handed no question to ask. The macro
        // state is read when the job runs, not when the menu item is chosen.
        std::function<bool(const std::u16string&)> bekreft;
        if (!MakroKjorer())
            bekreft = [](const std::u16string& s) { return BekreftJaNei(s); };
        UtvalgPolygon(post, bekreft);
    });
}

void ukFil()
{
    ukJobb([] {
        const UkFiler f = ukFiler();
        std::vector<int32_t> valgte;
        // Ok with no file marked ends the command in the same way as Cancel.
        if (pq::runModal([&] { return KjorUtvFil(f.navn, valgte, ukHoved()); }) != pq::dialog::Ok || valgte.empty())
            return;
        std::vector<LC_FILADM*> filer;
        // Indices outside the list are dropped before they are used to look up a record.
        for (int32_t i : valgte)
            if (i >= 0 && static_cast<size_t>(i) < f.filer.size())
                filer.push_back(f.filer[static_cast<size_t>(i)]);
        UtvalgFil(filer);
    });
}

void ukSnr()
{
    ukJobb([] {
        // The serial number range lives as long as the program, so the next opening starts from
        // the range used last; the first one shows 1 to 9999999.
        static int32_t lo = 1, hi = 9999999;
        const UkFiler f = ukFiler();
        // -1 stands for no particular file. When the current group belongs to a listed file, that
        // file is preselected.
        int32_t valgt = -1;
        CTirbo* b = nullptr;
        LC_BGR g;
        if (AktGruppe().Hent(&b, &g) && g.pFil)
            for (size_t i = 0; i < f.filer.size(); ++i)
                if (f.filer[i] == g.pFil)
                    valgt = static_cast<int32_t>(i);
        if (pq::runModal([&] { return KjorUtvSerieNr(f.navn, valgt, lo, hi, ukHoved()); }) != pq::dialog::Ok)
            return;
        // Any index outside the list, -1 included, becomes a null file.
        LC_FILADM* fil = valgt >= 0 && static_cast<size_t>(valgt) < f.filer.size()
                             ? f.filer[static_cast<size_t>(valgt)]
                             : nullptr;
        UtvalgSerienummer(fil, lo, hi);
    });
}

void ukDefinerte()
{
    ukJobb([] {
        UtvDefinerteResultat r;
        if (pq::runModal([&] { return KjorUtvDefinerte(r, ukHoved()); }) != pq::dialog::Ok)
            return;
        std::vector<std::u16string> typer;
        // The object types are gathered only when the dialog returned at least 11 lines; otherwise
        // the query is built with an empty type list.
        if (r.linjer.size() >= 11)
            if (CTirbo* b = GF_Framgrunnsbase()) {
                LC_BGR g;
                b->LC_InitNextBgr(&g);
                // Groups without an object type are skipped. A type is added once for each group
                // that has it, so the list can hold duplicates.
                while (b->LC_NextBgr(&g, false))
                    if (const char16_t* t = b->LC_GetObjtypeBgr(&g))
                        typer.emplace_back(t);
            }
        const std::u16string sporring = UtvDefinertSporring(r.linjer, typer);
        // The last argument, where ukEgenskap passes tegnNytt, is false here: the redraw is
        // decided below, once the outcome is known, and is left out for a rejected query, a
        // running macro or an interrupted selection.
        const UtvalgKjoring k = UtvalgKjorTekst(sporring, 2047, u"(OkUtvEgenskap)", r.nullstill, false);
        if (r.tegnNytt && k != UtvalgKjoring::Avvist && !MakroKjorer() && !UtvalgAvbrutt())
            UtvalgTegnKartet();
    });
}

void ukEgenskap()
{
    ukJobb([] {
        UtvEgenskapResultat r;
        const std::u16string arbeid = HentArbeidskatalog();
        if (pq::runModal([&] {
                dlgUtvEgenskap d(r, arbeid, ukHoved());
                return pq::execDialog(d);
            }) != pq::dialog::Ok ||
            !r.kjor)
            return;
        // Reached only when the dialog was accepted and also set kjor.
        UtvalgKjorTekst(r.sokTekst, 2047, u"(OkUtvEgenskap)", r.nullstill, r.tegnNytt);
    });
}

void ukEgenskapPinfo()
{
    ukJobb(
        [] {
            // The text is kept in this work folder file between uses. If it cannot be read, the
            // editor opens with "VELG".
            const std::filesystem::path tmp = UT_TilPath(HentArbeidskatalog()) / "UtvalgPi.tmp";
            std::u16string tekst;
            bool skriv = false;
            if (pq::runModal([&] {
                    dlgKovlaEditor d(true, ukHoved());
                    d.setWindowTitle(QStringLiteral("Tast inn ønsket utvalg for Pinfo"));
                    if (!d.LesFil(UT_FraPath(tmp), false))
                        d.SettTekst(u"VELG");
                    const int s = pq::execDialog(d);
                    tekst = d.Tekst();
                    skriv = d.Endret();
                    return s;
                }) != pq::dialog::Ok)
                return;
            // An unedited text is not written back, but it is still run.
            if (skriv)
                UtvSkrivTekstfil(UT_FraPath(tmp), tekst, true);
            UtvalgEgenskapPinfo(tekst);
        },
        LJ_VANLIG, u"UtvalgPinfo");
}

} // namespace

void InstallerUtvalg()
{
    UtvalgLeggTilMeldinger();
    UtvalgInstallerPekeverktoy();
    // The view is looked up at each drawing instead of being captured, so without a view nothing
    // is drawn and no stale pointer is kept.
    UtvalgSettKarttegning([] {
        if (CKovlaView* v = KovlaApp().View())
            v->TegnIJobb();
    });
}

KommandoFunk UtvalgHandlerFor(uint32_t id)
{
    switch (id) {
    case 32856: return &ukOppsett;
    case 32861: return &ukEgenskap;
    case 33170: return &ukEgenskapPinfo;
    case 33215: return &ukDefinerte;
    case 33087: return &ukKombinert;
    // Two command ids share the toggle.
    case 12171:
    case 33513: return &ukVeksleFilter;
    case 32859: return &ukNullstill;
    case 32860: return &ukMotsatt;
    case 32857: return &ukFilterPaa;
    case 32858: return &ukFilterAv;
    case 32862: return &ukFil;
    case 32864: return &ukSnr;
    case 33524: return &ukLokalId;
    case 32865: return &ukVelg;
    case 33368: return &ukAktuellInn;
    case 33370: return &ukAktuellUt;
    case 32866: return &ukPolygon;
    case 32869: return &ukOy;
    case 32870: return &ukFeilUtenfor;
    case 32871: return &ukFeilKoord;
    case 32872: return &ukFeilUlovlig;
    case 32874: return &ukFeilEgenskap;
    case 32873: return &ukFeilKort;
    case 33450: return &ukFeilHoyde;
    default: return nullptr;
    }
}
