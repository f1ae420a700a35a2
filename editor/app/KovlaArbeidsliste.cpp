#include "KovlaArbeidsliste.h"

#include <QtCore/QPointer>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <climits>
#include <mutex>
#include <filesystem>

#include "AppVerktoy.h"
#include "Arbeidsliste.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "Gruppebla.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "KP_Nettverk.h"
#include "KP_Status.h"
#include "KovlaKommandoer.h"
#include "KovlaKpKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "QtTekst.h"
#include "RapportFil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utvalg.h"
#include "UtvalgArbeidsliste.h"
#include "cAktGruppe.h"
#include "Innstillinger.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "dlgFeilRapport.h"
#include "dlgUtvalg.h"

namespace pq = plat::qt;

namespace {

QPointer<dlgFeilRapport> g_arbeidslisteVindu;

QWidget* alHoved() { return KovlaApp().Hovedvindu(); }

void alAktiverHoved()
{
    if (QWidget* h = alHoved())
        h->activateWindow();
}

// The kind of the newest list on disk (kinds 0 to 16; the road list is
// never chosen this way), -1 when there is none.
int32_t alNyesteType(const std::vector<std::u16string>& datafiler)
{
    int32_t type = -1;
    std::filesystem::file_time_type nyest{};
    for (const std::u16string& navn : datafiler) {
        for (int32_t t = 0; t <= 16; ++t) {
            std::error_code ec;
            const auto tid =
                std::filesystem::last_write_time(UT_TilPath(RapportFilnavn(navn, ArbeidslisteEndelse(t))), ec);
            if (!ec && (type < 0 || tid > nyest)) {
                nyest = tid;
                type = t;
            }
        }
    }
    return type;
}

// The point number after "punkt " in a message (not at its start), 0 when
// there is none.
int32_t alPunktNr(std::u16string_view melding)
{
    const size_t p = melding.find(u"punkt ", 1);
    if (p == std::u16string_view::npos)
        return 0;
    int64_t nr = 0;
    for (size_t i = p + 6; i < melding.size() && melding[i] >= u'0' && melding[i] <= u'9' && nr <= INT32_MAX; ++i)
        nr = nr * 10 + (melding[i] - u'0');
    return nr > 0 && nr <= INT32_MAX ? static_cast<int32_t>(nr) : 0;
}

bool alGaaTil(const ArbeidslisteElement& e)
{
    if (!GaaTilSerienummer(e.sti, e.snr, u"Hopp til gruppe"))
        return false;
    if (const int32_t pnr = alPunktNr(e.melding); pnr > 0)
        StartLangJobb(u"VisNestePunkt", LJ_VANLIG, kIngenVindu, [pnr] { VisPunkt(pnr); }, 0);
    return true;
}

int32_t alLagUtvalg(const std::vector<ArbeidslisteElement>& liste, bool nettverk)
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!doc)
        return 0;
    int32_t antall = 0;
    {
        auto laas = doc->LaasBaser();
        CTirbo& base = doc->Forgrunn();
        base.LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
        if (!nettverk) {
            antall = ArbeidslisteTilUtvalg(base, liste, false, UtvalgHentValg());
        } else {
            HL_StatusNormal(u"Lager utvalg av valgte nettverk");
            KP_NETTVERK nett(base);
            nett.Bygg(0, true);
            for (const ArbeidslisteElement& e : liste) {
                LC_FILADM* fil = base.LC_FinnAapenFil(e.sti);
                LC_BGR g;
                if (!fil || base.LC_FiSn(fil, e.snr, &g) != 1)
                    continue;
                antall += nett.VelgNettverk(g);
                base.LC_SetBt(&g, kUtvalgBit);
            }
            SlaPaUtvalgFilter();
        }
    }
    HL_StatusFeil(UT_Fmt(antall == 1 ? u"%ld gruppe er i utvalget!" : u"%ld grupper er i utvalget!", antall), false);
    StartLangJobb(u"Slå på utvalg", LJ_VANLIG, kIngenVindu, [] { UtvalgTegnKartet(); }, 0);
    return antall;
}

} // namespace

bool GaaTilSerienummer(std::u16string_view sti, int32_t snr, std::u16string_view jobbnavn)
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!doc || !doc->ErAapenIForgrunn(sti))
        return false;
    // The file made current in the job: a job before it may hold the bases.
    StartLangJobb(std::u16string(jobbnavn), LJ_VANLIG, kIngenVindu, [doc, sti = std::u16string(sti), snr] {
        {
            auto laas = doc->LaasBaser();
            CTirbo& base = doc->Forgrunn();
            LC_FILADM* fil = base.LC_FinnAapenFil(sti);
            if (!fil)
                return;
            AktGruppe().Sett(fil, &base);
            LC_SNRSOK sok;
            base.LC_SBSn(&sok, fil, 1, INT32_MAX);
            AktGruppe().SettSok(sok);
        }
        VisGruppeValg(VI_GR_SNR, snr);
    }, 0);
    return true;
}

namespace {

FeilRapportVert alVert()
{
    // The lists lie beside the data files: their names come from the
    // document's snapshot, so a job that holds the bases does not hold the
    // window.
    FeilRapportVert v;
    v.les = [](std::u16string_view endelse) {
        CKovlaDoc* doc = KovlaApp().Dokument();
        if (!doc)
            return std::vector<ArbeidslisteElement>{};
        return LesArbeidslister(doc->ForgrunnFilnavn(), endelse);
    };
    v.nyesteType = [] {
        CKovlaDoc* doc = KovlaApp().Dokument();
        if (!doc)
            return -1;
        return alNyesteType(doc->ForgrunnFilnavn());
    };
    v.gaaTil = &alGaaTil;
    v.lagUtvalg = &alLagUtvalg;
    v.aktiverHoved = &alAktiverHoved;
    return v;
}

cParamDoc* alParam()
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    return doc ? doc->ParamDoc() : nullptr;
}

void alApne()
{
    FeilRapportTilstand t;
    if (cParamDoc* p = alParam())
        t = {p->Arbeidsliste.Arbeidsliste, p->Arbeidsliste.LinjeValgt, p->Arbeidsliste.KolonneSortert};
    auto* vindu = new dlgFeilRapport(t, alVert(), [](const FeilRapportTilstand& ny) {
        if (cParamDoc* p = alParam()) {
            p->Arbeidsliste.Arbeidsliste = ny.arbeidsliste;
            p->Arbeidsliste.LinjeValgt = ny.linjeValgt;
            p->Arbeidsliste.KolonneSortert = ny.kolonneSortert;
        }
    }, alHoved());
    // F8 in the map steps to the next line, through the window's handle.
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), vindu);
    f8->setContext(Qt::ApplicationShortcut);
    const pq::WindowId id = vindu->Id();
    QObject::connect(f8, &QShortcut::activated, vindu, [id] { pq::postMessage(id, kFeilRapportNeste); });
    if (QWidget* h = alHoved()) {
        // Bottom right, above the status bar.
        const QRect r = h->geometry();
        vindu->move(r.right() - vindu->width(), r.bottom() - vindu->height() - 30);
    }
    g_arbeidslisteVindu = vindu;
    vindu->setAttribute(Qt::WA_ShowWithoutActivating);
    vindu->show();
    alAktiverHoved();
}

// ---- Utvalg/LagArbeidsliste and Utvalg/FraArbeidsliste ----

void alLagArbeidsliste()
{
    cParamDoc* p = alParam();
    int32_t nullstill = p ? p->LagArbeidslisteNullstill : 1;
    if (pq::runModal([&] { return KjorUtvLagArbeidsliste(nullstill, alHoved()); }) != pq::dialog::Ok)
        return;
    if (p)
        p->LagArbeidslisteNullstill = nullstill;
    StartLangJobb(u"LagArbeidsliste", LJ_VANLIG, kIngenVindu, [nullstill] {
        CKovlaDoc* doc = KovlaApp().Dokument();
        if (!doc)
            return;
        auto laas = doc->LaasBaser();
        LagArbeidsliste(doc->Forgrunn(), nullstill != 0);
    }, MakroJobbFlagg());
}

void alFraArbeidsliste()
{
    StartLangJobb(u"UtvalgFraArbeidsliste", LJ_VANLIG, kIngenVindu, [] {
        std::vector<std::u16string> navn;
        std::vector<int32_t> typer;
        for (const ArbeidslisteType& t : ArbeidslisteTyper()) {
            navn.emplace_back(t.navn);
            typer.push_back(t.type);
        }
        UtvFraArbeidsliste v;
        std::u16string endelse;
        if (cParamDoc* p = alParam()) {
            v.nullstill = p->FraArbeidsliste.Nullstill != 0 ? 1 : 0;
            v.tegnNytt = p->FraArbeidsliste.TegnNytt != 0 ? 1 : 0;
            // The settings keep the extension only: its kind is shown again.
            const auto i = std::find(typer.begin(), typer.end(), ArbeidslisteTypeFor(p->FraArbeidsliste.ArbListeType));
            v.type = i != typer.end() ? static_cast<int32_t>(i - typer.begin()) : 0;
        }
        if (pq::runModal([&] { return KjorUtvFraArbeidsliste(navn, v, alHoved()); }) != pq::dialog::Ok)
            return;
        if (v.type >= 0 && v.type < static_cast<int32_t>(typer.size()))
            endelse = ArbeidslisteEndelse(typer[static_cast<size_t>(v.type)]);
        if (cParamDoc* p = alParam()) {
            p->FraArbeidsliste.ArbListeType = endelse;
            p->FraArbeidsliste.Nullstill = v.nullstill;
            p->FraArbeidsliste.TegnNytt = v.tegnNytt;
        }
        CKovlaDoc* doc = KovlaApp().Dokument();
        if (!doc)
            return;
        {
            auto laas = doc->LaasBaser();
            CTirbo& base = doc->Forgrunn();
            ArbeidslisteTilUtvalg(base, LesArbeidslister(base, endelse), v.nullstill != 0, UtvalgHentValg());
        }
        if (v.tegnNytt != 0)
            UtvalgTegnKartet();
    }, MakroJobbFlagg());
}

// ---- the change logs and the map-error service ----

void alAapne(const std::u16string& sti)
{
    AapneDokument(sti);
    alAktiverHoved();
}

void alEndringZozoPruv() { alAapne(HentProgramkatalogSti() + u"ZOZO-PruvikUtvikling.htm"); }
void alEndringDefFiler() { alAapne(HentKontrollDefKatalog() + u"/Def-filer-endringslogg.htm"); }

// The service's address is a setting; none is built in.
void alKartfeil(std::u16string_view sti)
{
    std::u16string vert = HentOppsett() ? HentOppsett()->KartfeilTjeneste : std::u16string{};
    while (!vert.empty() && vert.back() == u'/')
        vert.pop_back();
    if (vert.empty()) {
        HL_StatusFeil(u"Adressen til kartfeiltjenesten er ikke satt i oppsettet (KartfeilTjeneste).", false);
        return;
    }
    if (!vert.starts_with(u"https://"))
        vert = u"https://" + vert;
    alAapne(vert + std::u16string(sti));
}
void alTavLundFkb() { alKartfeil(u"/app/fkb_kartografi"); }
void alTavLundN50() { alKartfeil(u"/app/n50kartdata"); }

// ---- closing the window before a command that writes work lists ----

// The commands whose jobs write new work lists and whose handlers do not
// close the window and reset the check flags themselves (the KP handlers do
// both when the user confirms).
constexpr uint32_t kAlSkrivere[] = {33402, 33180, 33165, 33149, 33600, 33208, 33177};

thread_local bool g_alUtenOmslag = false;

// The command's own handler, as the chain gives it without this wrapping.
KommandoFunk alIndre(uint32_t id)
{
    g_alUtenOmslag = true;
    const KommandoFunk f = KovlaHandlerFor(id);
    g_alUtenOmslag = false;
    return f;
}

template <uint32_t Id>
void alLukkOgKjor()
{
    LukkArbeidslisteVindu();
    // The check flags start over with each check run.
    KP_VisStatus(true);
    if (const KommandoFunk f = alIndre(Id))
        f();
}

template <size_t... I>
KommandoFunk alOmslagFor(uint32_t id, std::index_sequence<I...>)
{
    KommandoFunk f = nullptr;
    ((id == kAlSkrivere[I] ? (f = &alLukkOgKjor<kAlSkrivere[I]>, 0) : 0), ...);
    return f;
}

} // namespace

bool SkriverArbeidslister(uint32_t id)
{
    for (uint32_t s : kAlSkrivere)
        if (s == id)
            return true;
    return false;
}

dlgFeilRapport* HentArbeidslisteVindu()
{
    return g_arbeidslisteVindu.data();
}

void VisArbeidsliste()
{
    if (dlgFeilRapport* v = g_arbeidslisteVindu.data()) {
        v->close();
        return;
    }
    alApne();
}

void LukkArbeidslisteVindu()
{
    const auto lukk = [] {
        if (dlgFeilRapport* v = g_arbeidslisteVindu.data()) {
            g_arbeidslisteVindu = nullptr;
            delete v;
        }
    };
    if (pq::isUiThread())
        lukk();
    else
        pq::runOnUiThread(lukk);
}

KommandoFunk ArbeidslisteHandlerFor(uint32_t id)
{
    static std::once_flag kpHook;
    std::call_once(kpHook, [] { SettFeilRapportLukker(&LukkArbeidslisteVindu); });
    switch (id) {
    case 33179: return &VisArbeidsliste;
    case 33621: return &alFraArbeidsliste;
    case 33423: return &alEndringZozoPruv;
    case 33424: return &alEndringDefFiler;
    case 33408: return &alTavLundFkb;
    case 33407: return &alTavLundN50;
    default: break;
    }
    if (g_alUtenOmslag) {
        // The inner handler of a wrapped command of this file.
        return id == 33177 ? &alLagArbeidsliste : nullptr;
    }
    if (SkriverArbeidslister(id) && alIndre(id))
        return alOmslagFor(id, std::make_index_sequence<std::size(kAlSkrivere)>{});
    return nullptr;
}
