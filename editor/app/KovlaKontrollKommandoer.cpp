/*
 * Runs the map control commands: comparing and matching two bases, removing change marks, checking
 * points, cross profiles and local ids. KontrollHandlerFor turns a command id into a handler, and
 * the handler queues a long job with StartLangJobb, in most cases after a dialog that must be
 * accepted. The jobs copy the chosen settings and the view window into an option record, add
 * callbacks for abort, progress and drawing, and hold the document's base lock while an engine
 * works on the foreground and background bases. Results go to the status bar, the log and the
 * shared highlight layer, which several of the jobs clear before they start.
 */
#include "KovlaKontrollKommandoer.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GruppeFilter.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KK_Kartkontroll.h"
#include "KontrollMeldinger.h"
#include "CLagAdmin.h"
#include "KovlaKommandoer.h"
#include "KovlaLokalId.h"
#include "KovlaMakro.h"
#include "Kontrollmerker.h"
#include "LangJobb.h"
#include "MRED_LikGeometri.h"
#include "MakroTilstand.h"
#include "SML_Sammenlign.h"
#include "TP_Tverrprofil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utvalg.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "dlgKontrollTverrprofil.h"
#include "dlgKtrlSamSFiler.h"
#include "dlgListKartkontroll.h"

namespace pq = plat::qt;

namespace {

// ---- the highlights ----

// Lines of the comparison and cross profiles drawn about 3 pixels wide on a
// common screen.
constexpr int32_t kKtLinjebredde = 80;

// The buffer group's points as a highlight.
void ktGruppe(CTirbo& base, int32_t fra, int32_t til, uint32_t rgb)
{
    KM_LeggTilGruppe(base, fra, til, rgb, kKtLinjebredde, KM_SIRKEL, 400);
}

// Called once after an engine has returned and the base lock is released, so the highlights
// gathered through the callbacks appear together.
void ktOppdaterKart()
{
    KM_Vis(true);
}

// The view window's corners (east, north) as the view gives them.
std::array<cPunkt, 4> ktHjorner()
{
    if (CKovlaView* view = KovlaApp().View())
        return view->HentVisning().HentVindu();
    // Without a view all four corners are value-initialized, provided cPunkt starts at zero, and
    // the callers then work on an empty window at the origin.
    return {};
}

// Finds the upright box around all four corners, so the result does not depend on the order in
// which the view lists them. Corners (10,5), (20,5), (20,1) and (10,1) give east 10 to 20 and
// north 1 to 5.
void ktOmslutt(double* minE, double* minN, double* maxE, double* maxN)
{
    const auto h = ktHjorner();
    *minE = *maxE = h[0].x;
    *minN = *maxN = h[0].y;
    for (const auto& p : h) {
        *minE = std::min(*minE, p.x);
        *maxE = std::max(*maxE, p.x);
        *minN = std::min(*minN, p.y);
        *maxN = std::max(*maxN, p.y);
    }
}

// Handed to the engines as their abort callback and also polled by the name search, so both stop
// on the same state of the running job.
bool ktAvbrutt()
{
    return LJ_ErAvbrutt() != 0;
}

// Starts a walk through the base's file list and asks for one entry: true means that there is at
// least one file. The job calls it with the base lock held.
bool ktHarFiler(CTirbo& base)
{
    LC_FILADM* p = nullptr;
    base.LC_InitNextFil(&p);
    return base.LC_NextFil(&p, false);
}

// ---- the comparison ----

// The first words of the GINFO lines of the groups in the widened window
// of both bases, each once, in the order found.
std::vector<std::u16string> ktGinfoNavn()
{
    double minE = 0, minN = 0, maxE = 0, maxN = 0;
    ktOmslutt(&minE, &minN, &maxE, &maxN);
    // Rounding moves an edge by at most half a unit and the extra unit more than makes up for it,
    // so the window never shrinks: 100.4 to 200.6 becomes 99 to 202.
    minE = std::round(minE) - 1;
    minN = std::round(minN) - 1;
    maxE = std::round(maxE) + 1;
    maxN = std::round(maxN) + 1;
    std::vector<std::u16string> navn;
    HL_StatusInfo(u"Antall Geometrityper funnet:");
    CKovlaDoc& doc = *KovlaApp().Dokument();
    auto lock = doc.LaasBaser();
    for (CTirbo* base : {&doc.Forgrunn(), &doc.Bakgrunn()}) {
        LC_GEOSOK s;
        base->LC_SokOmr(&s, minE, minN, maxE, maxN);
        LC_BGR b;
        // The abort test sits in the loop condition, so an aborted search still reaches
        // LC_AvsluttSok below. The names found so far are returned as they are.
        for (int16_t ok = base->LC_SokFoerste(&s, &b); ok && !ktAvbrutt(); ok = base->LC_SokNeste(&s, &b)) {
            int16_t antGi = 0;
            // Reads the group into the base's current buffer. The window test and LC_GetGi below
            // take no group argument and work on this one, so the read must come first.
            base->LC_RxGr(&b, LC_LES_RB, &antGi, nullptr, nullptr);
            if (!base->LC_GrBerorerVindu(minE, minN, maxE, maxN))
                continue;
            for (int16_t l = 2; l <= antGi; ++l) {
                const std::u16string linje = base->LC_GetGi(l);
                // A line without a space gives find the value npos, and substr then keeps the
                // whole line as the word.
                std::u16string ord = linje.substr(0, linje.find(u' '));
                if (ord.empty() || ord[0] == u':' || ord[0] == u'(' || ord == u"..REF")
                    continue;
                // The cut to 49 characters comes before the duplicate check, so two words that
                // differ only after that length are listed once.
                ord = ord.substr(0, 49);
                if (std::find(navn.begin(), navn.end(), ord) != navn.end())
                    continue;
                navn.push_back(ord);
                // The count is reported at 100, 200 and so on, not for each new name.
                if (navn.size() % 100 == 0)
                    HL_StatusAntall(static_cast<int64_t>(navn.size()));
            }
        }
        base->LC_AvsluttSok(&s);
    }
    return navn;
}

// Here the dialog opens from inside the job, unlike the other commands, because its name list is
// made by ktGinfoNavn, which searches both bases and polls the job's abort state.
void ktSammenlignJobb()
{
    KontrollMeldinger();
    cOppsett* o = HentOppsett();
    if (!o)
        return;
    int svar = pq::dialog::Cancel;
    cSammenligning gruppe;
    // No base lock is held while the dialog is open; ktGinfoNavn takes the lock itself when the
    // dialog calls it.
    pq::runModal([&] {
        o->HentSammenligning();
        gruppe = o->Sammenligning;
        dlgKtrlSamSFiler d(&gruppe, &ktGinfoNavn, KovlaApp().Hovedvindu());
        svar = d.exec();
        if (svar == pq::dialog::Ok) {
            // The dialog edits a copy, so a cancel leaves the stored settings as they were read.
            o->Sammenligning = gruppe;
            o->AktiverSammenligning();
        }
        return svar;
    });
    if (svar != pq::dialog::Ok)
        return;
    CKovlaDoc& doc = *KovlaApp().Dokument();
    {
        // This lock covers just the two file checks and is released before the setup. The
        // comparison takes it again further down.
        auto lock = doc.LaasBaser();
        if (!ktHarFiler(doc.Forgrunn())) {
            HL_ModulMelding(u"KONTROLL", 3, u"(Sammenlign Zozofiler)", u"");
            return;
        }
        if (!ktHarFiler(doc.Bakgrunn())) {
            HL_ModulMelding(u"KONTROLL", 4, u"(Sammenlign Zozofiler)", u"");
            return;
        }
    }
    // Placed after the file checks, so a run that stops there leaves the existing highlights
    // alone.
    KM_Nullstill();
    SML_VALG v;
    v.toleranse = gruppe.Toleranse;
    v.overseAnfTegn = gruppe.OverseAnfTegn != 0;
    v.overseNullEtterKomma = gruppe.OverseNullEtterKomma != 0;
    v.overseSisteStjerne = gruppe.OverseSisteStjerne != 0;
    v.infoEndringer = gruppe.InfoEndringer != 0;
    v.kontrollerGinfo = gruppe.KontrollerGinfo != 0;
    v.kontrollerPinfo = gruppe.KontrollerPinfo != 0;
    v.kontrollerKp = gruppe.KontrollerKp != 0;
    v.kontrollerHoyde = gruppe.KontrollerHoyde != 0;
    v.kontrollerDybde = gruppe.KontrollerDybde != 0;
    v.brukTreKoord = gruppe.BrukTreKoord != 0;
    v.brukAvGiLin = gruppe.BrukAvGiLin != 0;
    // The clamp keeps the index inside the array: a negative count copies nothing, and one above
    // kMaksOverseGi stops at that limit.
    for (int16_t i = 0; i < std::clamp<int16_t>(gruppe.AntOverseGi, 0, kMaksOverseGi); ++i)
        v.giListe.push_back(gruppe.OverseGi[static_cast<size_t>(i)]);
    ktOmslutt(&v.vindu.minOst, &v.vindu.minNord, &v.vindu.maxOst, &v.vindu.maxNord);
    v.avbrutt = &ktAvbrutt;
    v.antall = [](int64_t n) { HL_StatusAntall(n); };
    const auto start = std::chrono::steady_clock::now();
    SML_RESULTAT r;
    {
        auto lock = doc.LaasBaser();
        CTirbo& f = doc.Forgrunn();
        CTirbo& b = doc.Bakgrunn();
        // The callbacks refer to f and b, which live only in this block, while v lives longer.
        // They must not be called after the block ends.
        v.gruppeErMed = [&f](const LC_BGR& g) { return GruppeErMed(&f, &g); };
        v.nyFil = [] { return KovlaApp().Dokument()->LagAdmin().DigitaliseringsFil(); };
        // The group is read into the background base's buffer first, since ktGruppe draws from
        // that buffer. INT32_MAX as the end stands for all points from the first one on.
        v.tegn = [&b](const LC_BGR& g, uint32_t rgb) {
            b.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
            ktGruppe(b, 1, INT32_MAX, rgb);
        };
        // A walk of its own counts the background groups with a positive lNr, so the total can be
        // shown before the comparison starts.
        int32_t antB = 0;
        {
            LC_BGR x;
            b.LC_InitNextBgr(&x);
            while (b.LC_NextBgr(&x, false))
                antB += x.lNr > 0 ? 1 : 0;
        }
        HL_StatusNormal(UT_Fmt(u"Antall grupper i bakgrunn %ld.  Har kontrollert:", static_cast<long>(antB)));
        r = Sml_SammenlignZozoFiler(f, b, v);
    }
    // The time includes any wait for the base lock, since the clock starts before it is taken. 125
    // seconds are logged as 2Min 5Sek.
    const auto sek = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    HL_Logg(UT_Fmt(u"\r\nTid brukt på Sammenlign ZOZO-filer:  %ldMin %ldSek.\n", static_cast<long>(sek / 60),
                   static_cast<long>(sek % 60)));
    ktOppdaterKart();
    // Only the groups of the map window take part: the user who compared a
    // zoomed-in window must see that the rest was not looked at.
    const std::u16string omfang =
        UT_Fmt(u"Bare kartvinduet er sammenlignet: %ld grupper i forgrunn og %ld i bakgrunn.",
               static_cast<long>(r.antallF), static_cast<long>(r.antallB));
    HL_Logg(omfang + UT_Fmt(u" %ld like, %ld ulike, %ld bare i forgrunn, %ld bare i bakgrunn.\n",
                            static_cast<long>(r.like), static_cast<long>(r.ulike), static_cast<long>(r.bareF),
                            static_cast<long>(r.bareB)));
    HL_StatusNormal(omfang + u" Vis resultatet i \"Vis/Arbeidsliste... / Kontroll - sammenlign ZOZO-filer\".");
    // A running macro gets no message box, which would halt it until someone answered; the same
    // scope text is already in the log and status bar.
    if (!MakroKjorer())
        pq::runModal([&omfang] {
            return QMessageBox::warning(
                KovlaApp().Hovedvindu(), QStringLiteral("Kovla - Sammenlign Zozofiler"),
                QString::fromStdU16String(omfang) +
                    QString::fromUtf8("\n\nVis resultatet i kommandoen:\n \"Vis/Arbeidsliste...\" \n\n Velg arbeidsliste:\n"
                                      "\"Kontroll - sammenlign ZOZO-filer\" \n\n Slå på: \n\"Filoppsett/Peking på skjerm - "
                                      "Bakgrunn \" "));
        });
}

void kontrollSammenlign()
{
    StartLangJobb(u"Sammenlign Datafiler", LJ_VANLIG, kIngenVindu, &ktSammenlignJobb, MakroJobbFlagg());
}

void kontrollStrykEndret()
{
    // Has no dialog: the job starts at once and works on the foreground base inside the box around
    // the view window.
    StartLangJobb(
        u"Stryk ..Endret", LJ_VANLIG, kIngenVindu,
        [] {
            HL_StatusNormal(u"Stryker ..ENDRET i framgrunnsfilen:");
            SML_VINDU w;
            ktOmslutt(&w.minOst, &w.minNord, &w.maxOst, &w.maxNord);
            int32_t n = 0;
            {
                CKovlaDoc& doc = *KovlaApp().Dokument();
                auto lock = doc.LaasBaser();
                n = Sml_StrykEndret(doc.Forgrunn(), w, &ktAvbrutt);
            }
            // The redraw comes after the block above has released the base lock.
            if (CKovlaView* v = KovlaApp().View())
                v->TegnIJobb();
            HL_StatusFeil(UT_Fmt(u"Strøket %ld ..ENDRET i framgrunnsfilen.", static_cast<long>(n)), false);
        },
        MakroJobbFlagg());
}

// ---- equal geometry ----

MredVerdier& ktMred()
{
    // The values live as long as the program runs, so the dialog opens with the last accepted
    // choices; nothing here writes them to the stored settings.
    static MredVerdier v;
    return v;
}

void mredLikGeometri()
{
    KontrollMeldinger();
    int svar = pq::dialog::Cancel;
    MredVerdier verdier = ktMred();
    pq::runModal([&] {
        dlgMredLikGeometri d(&verdier, KovlaApp().Hovedvindu());
        svar = d.exec();
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    ktMred() = verdier;
    // The values are captured by copy, so the job does not depend on this function's locals or on
    // later changes to the remembered values.
    StartLangJobb(
        u"Lage felles geometri", LJ_VANLIG, kIngenVindu,
        [verdier] {
            KM_Nullstill();
            CKovlaDoc& doc = *KovlaApp().Dokument();
            MRED_RESULTAT r;
            {
                auto lock = doc.LaasBaser();
                CTirbo& f = doc.Forgrunn();
                MRED_VALG v;
                v.toleranse = verdier.Toleranse;
                // Keeps the low 16 bits alone, so 0x10002 gives method 2.
                v.metode = static_cast<int16_t>(verdier.Metode & 0xFFFF);
                v.loggIkkeFunnet = verdier.LoggIkkeFunnet != 0;
                v.gruppeErMed = [&f](const LC_BGR& g) { return GruppeErMed(&f, &g); };
                v.avbrutt = &ktAvbrutt;
                // The group argument is ignored, because ktGruppe takes its points from the group
                // in f's buffer. The engine must have that group loaded when it calls this.
                v.tegnPunkter = [&f](const LC_BGR&, int32_t fra, int32_t til, uint32_t rgb) { ktGruppe(f, fra, til, rgb); };
                v.tegnSymbol = [](double e, double n, uint32_t rgb) { KM_LeggTilSymbol(e, n, KM_SIRKEL, 550, rgb); };
                HL_StatusNormal(u"Sammenpasser geometri,  [Esc]=avbryt");
                r = MRED_LikGeometri(f, doc.Bakgrunn(), v);
            }
            if (r.ingenBakgrunn) {
                HL_ModulMelding(u"MRED", 41, u"", u"");
                return;
            }
            ktOppdaterKart();
            HL_StatusFeil(r.tekst, false);
        },
        MakroJobbFlagg());
}

// ---- the map control ----

template <int N>
void kartkontroll()
{
    // N picks both the settings record and the control variant, so one body serves four commands
    // and a wrong index fails at compile time.
    static_assert(N >= 0 && N < 4);
    cOppsett* o = HentOppsett();
    if (!o)
        return;
    int svar = pq::dialog::Cancel;
    cKartkontroll g = o->Kartkontroll[N];
    pq::runModal([&] {
        dlgListKartkontroll d(static_cast<KartkontrollType>(N), &g, KovlaApp().Hovedvindu());
        svar = d.exec();
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    o->Kartkontroll[N] = g;
    StartLangJobb(
        u"Kartkontroll", LJ_VANLIG, kIngenVindu,
        [g] {
            KM_Nullstill();
            KK_VALG v;
            v.variant = static_cast<KK_VARIANT>(N);
            v.utvalgMaalt = g.EgenskapMaalt;
            v.utvalgKart = g.EgenskapKonstruert;
            v.radius = g.Sokeradius;
            const auto h = ktHjorner();
            // The box relies on the corner order: 0 and 3 bound the west side, 1 and 2 the east, 2
            // and 3 the south, 0 and 1 the north.
            v.minOst = std::min(h[0].x, h[3].x);
            v.minNord = std::min(h[2].y, h[3].y);
            v.maxOst = std::max(h[1].x, h[2].x);
            v.maxNord = std::max(h[0].y, h[1].y);
            v.byggUtvalg = [](CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst) {
                return UtGiQuery(base, blokk, tekst) != 0;
            };
            v.avbrutt = &ktAvbrutt;
            v.fremdrift = [](double total, double ferdig) { HL_StatusProsent(total, ferdig, 1); };
            HL_StatusInfo(u"Utfører kartkontroll,  [Esc]=avbryt");
            std::u16string sum;
            {
                CKovlaDoc& doc = *KovlaApp().Dokument();
                auto lock = doc.LaasBaser();
                CTirbo& f = doc.Forgrunn();
                v.gruppeErMed = [&f](const LC_BGR& b) { return GruppeErMed(&f, &b); };
                sum = KK_Kartkontroll(f, doc.Bakgrunn(), v, nullptr);
            }
            // An empty summary leaves the status bar as it is.
            if (!sum.empty())
                HL_StatusFeil(sum, false);
        },
        MakroJobbFlagg());
}

// ---- cross profiles ----

void kontrollTverrprofil()
{
    int svar = pq::dialog::Cancel;
    cTverrprofilOppsett g;
    pq::runModal([&] {
        // Without a parameter document no dialog opens, svar stays at Cancel and the command ends
        // below without starting a job.
        if (cParamDoc* d = HentParamDoc()) {
            g = d->Tverrprofil;
            dlgKontrollTverrprofil dlg(&g, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                d->Tverrprofil = g;
                d->AktiverTverrprofil();
            }
        }
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    StartLangJobb(
        u"Kontroll-Tverrprofil", LJ_VANLIG, kIngenVindu,
        [g] {
            KM_Nullstill();
            TP_VALG v;
            // The dialog's values and flags are plain arrays, so their meaning lies in the
            // position. A change of order must be made both here and in the dialog.
            v.avstand = g.Verdier[0];
            v.bredde = g.Verdier[1];
            v.prosent = g.Verdier[2];
            v.midtlinje = g.Egenskap;
            v.rapport = g.Flagg[0] != 0;
            v.nullstill = g.Flagg[1] != 0;
            v.profilfil = g.Flagg[2] != 0;
            v.alleProfiler = g.Flagg[3] != 0;
            v.komma = g.Flagg[4] != 0;
            const auto h = ktHjorner();
            // Corners 3 and 1 lie diagonally opposite each other, so these two are enough to span
            // the box.
            v.minOst = std::min(h[3].x, h[1].x);
            v.minNord = std::min(h[3].y, h[1].y);
            v.maxOst = std::max(h[3].x, h[1].x);
            v.maxNord = std::max(h[3].y, h[1].y);
            if (cOppsett* o = HentOppsett())
                v.dataKatalog = o->KatalogArbeid;
            v.avbrutt = &ktAvbrutt;
            v.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 0); };
            v.tegnLinje = [](double e1, double n1, double e2, double n2, uint32_t rgb) {
                KM_LeggTilLinje({QPointF(e1, n1), QPointF(e2, n2)}, rgb, kKtLinjebredde);
            };
            v.tegnMarkor = [](double e, double n, int32_t s, uint32_t rgb) {
                KM_LeggTilSymbol(e, n, KM_SIRKEL, s, rgb);
            };
            HL_StatusInfo(u"Sjekk, tverrprofil  [Esc]=Avbryt");
            TP_RESULTAT r;
            {
                CKovlaDoc& doc = *KovlaApp().Dokument();
                auto lock = doc.LaasBaser();
                CTirbo& f = doc.Forgrunn();
                // With no work folder in the settings, the folder of the first foreground file is
                // used: /kart/a.txt gives /kart. With no file either, it stays empty. The lock is
                // already held, as the file list belongs to the base.
                if (v.dataKatalog.empty()) {
                    LC_FILADM* p = nullptr;
                    f.LC_InitNextFil(&p);
                    if (f.LC_NextFil(&p, false))
                        v.dataKatalog = UT_FraPath(UT_TilPath(f.LC_GetFiNa(p)).parent_path());
                }
                v.gruppeErMed = [&f](const LC_BGR& b) { return GruppeErMed(&f, &b); };
                r = TP_Tverrprofil(f, v);
            }
            ktOppdaterKart();
            HL_StatusFeil(r.tekst, false);
            HL_Logg(UT_Fmt(u"\nKontroll/Tverrprofil: %s\n", r.tekst));
        },
        MakroJobbFlagg());
}

// ---- LOKALID ----

void kontrollLokalIdSpor()
{
    int svar = pq::dialog::Cancel;
    pq::runModal([&] {
        dlgKtrlLokalId d(KovlaApp().Hovedvindu());
        svar = d.exec();
        return svar;
    });
    // A macro goes on when the job ends (or, with none queued, when the
    // command returns), never at the dialog.
    if (svar != pq::dialog::Ok)
        return;
    // The dialog passes nothing on to the job; accepting it is just the go-ahead.
    StartLangJobb(u"KontrollerLokalId", LJ_VANLIG, kIngenVindu, [] { KontrollerLokalIdJobb(); }, MakroJobbFlagg());
}

} // namespace

// An id that is not listed gives null, which lets the caller tell that the command does not belong
// here.
KommandoFunk KontrollHandlerFor(uint32_t id)
{
    switch (id) {
    case 33208: return &kontrollSammenlign;
    case 33210: return &kontrollStrykEndret;
    case 33180: return &mredLikGeometri;
    case 33402: return &kontrollTverrprofil;
    case 33600: return &kontrollLokalIdSpor;
    case 33150: return &kartkontroll<0>;
    case 33151: return &kartkontroll<1>;
    case 33152: return &kartkontroll<2>;
    case 33153: return &kartkontroll<3>;
    default: return nullptr;
    }
}

// Adds a submenu to the given menu, and does nothing when that is null. The items go through
// KjorKommando rather than straight to the handlers, so they are also remembered as the last
// command.
void LeggTilKartkontrollMeny(QMenu* kontroll)
{
    if (!kontroll)
        return;
    QMenu* under = kontroll->addMenu(QString::fromUtf8("&Kartkontroll (Målt)"));
    // These ids must match the cases in KontrollHandlerFor, where 33150 to 33153 choose variants 0
    // to 3.
    const std::pair<uint32_t, const char*> punkt[] = {{33150, "Punkt mot &Punkt..."},
                                                      {33151, "Punkt mot &Linje..."},
                                                      {33152, "Punkt mot &Kurve..."},
                                                      {33153, "Punkt mot &Høydekurver..."}};
    for (const auto& [id, tekst] : punkt) {
        QAction* a = under->addAction(QString::fromUtf8(tekst));
        a->setData(static_cast<uint>(id));
        // A plain copy, since lambdas could not capture structured bindings before C++20. It is
        // captured by value because the loop variable is gone when the item is chosen.
        const uint32_t kommando = id;
        // With the submenu as context object, Qt drops the connection when the submenu is
        // destroyed.
        QObject::connect(a, &QAction::triggered, under, [kommando] { KjorKommando(kommando); });
    }
}
