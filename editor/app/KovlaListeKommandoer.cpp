/*
 * Runs the commands of the list menu and builds that menu. A command found by its id may first run
 * a dialog on a copy of the list settings and store what it took; then it usually queues a long
 * job with its values captured by copy. The job gathers base, view extent and callbacks in a
 * ListeMiljo and hands it to a list function. Jobs queued through lkJobb list under the base lock
 * and leave their text in an LkVisning; the others pass null, and a list then opens at once.
 */
#include "KovlaListeKommandoer.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirboTjenester.h"
#include "GruppeFilter.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "ListeDialoger.h"
#include "ListeJobber.h"
#include "ListeKomfil.h"
#include "ListeRapport.h"
#include "ListeVeglengder.h"
#include "ListeXyz.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UiThread.h"
#include "cAktGruppe.h"

namespace pq = plat::qt;

namespace {

// The window text a job leaves, shown once the bases are let go.
struct LkVisning {
    std::u16string tekst;
    int kind = 0;
    // Set when a list was delivered, so that an empty text is still shown and a job that delivered
    // nothing opens no window.
    bool vis = false;
};

void lkVisListe(const std::u16string& tekst, int kind)
{
    pq::runModal([&] {
        dlgListEditor d(tekst, kind, false, KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
}

// The callbacks keep the visning pointer, so the target must outlive the returned value. The
// foreground base is read once, here, and the group tests stay bound to it.
ListeMiljo lkMiljo(LkVisning* visning)
{
    ListeMiljo m;
    m.base = GF_Framgrunnsbase();
    if (CKovlaView* v = KovlaApp().View()) {
        // Four corners as alternating pairs. The smallest and largest of each coordinate give an
        // upright box even for a turned view: (0,5), (5,10), (10,5), (5,0) give 0 to 10 both ways.
        // Without a view the members keep their initial values.
        const std::array<double, 8> h = v->VinduHjorner();
        m.minA = std::min({h[0], h[2], h[4], h[6]});
        m.maxA = std::max({h[0], h[2], h[4], h[6]});
        m.minN = std::min({h[1], h[3], h[5], h[7]});
        m.maxN = std::max({h[1], h[3], h[5], h[7]});
    }
    m.arbeidskatalog = HentArbeidskatalog();
    // The lambdas copy this pointer; a reference to m would dangle once m is returned.
    CTirbo* b = m.base;
    m.iUtvalg = [b](const LC_BGR& g) { return GruppeErIUtvalg(b, &g); };
    m.erMed = [b](const LC_BGR& g) { return GruppeErMed(b, &g); };
    m.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
    m.statusInfo = [](std::u16string_view t) { hl::StatusInfo(t); };
    m.statusFeil = [](std::u16string_view t) { HL_StatusFeil(t, false); };
    m.statusAntall = [](int64_t n) { HL_StatusAntall(n); };
    m.fremdrift = [](int32_t p) {
        // Zero or less starts the progress display, so a listing reports 0 before its first real
        // percentage.
        if (p <= 0)
            HL_StartFremdrift();
        else
            HL_Fremdrift(p);
    };
    m.visListe = [visning](const std::u16string& t, int kind) {
        // A target holds one text: a second list from the same job replaces the first.
        if (visning)
            *visning = {t, kind, true};
        else
            lkVisListe(t, kind);
    };
    m.redigerListe = [](std::u16string& t, int kind) {
        bool ok = false;
        pq::runModal([&] {
            dlgListEditor d(t, kind, true, KovlaApp().Hovedvindu());
            const int r = pq::execDialog(d);
            ok = r == pq::dialog::Ok;
            // The caller's text changes only on OK; after a cancel it is untouched and the result
            // is false.
            if (ok)
                t = d.Tekst();
            return r;
        });
        return ok;
    };
    m.melding = [](std::u16string_view t) {
        plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", std::u16string(t)});
    };
    m.logg = [](std::u16string_view t) { HL_SkrivLoggLinje(t); };
    m.visInfo = [] { AktGruppe().VisInfo(true); };
    return m;
}

// Queues a listing: it runs with the bases locked; its window is shown
// after.
template <class F>
void lkJobb(std::u16string_view tittel, F jobb)
{
    StartLangJobb(tittel, LJ_VANLIG, kIngenVindu, [jobb] {
        // Declared outside the locked block, since it carries the text past the end of the lock.
        // With the window inside the block, the bases would stay locked for as long as the user
        // reads.
        LkVisning vis;
        {
            CKovlaDoc& doc = *KovlaApp().Dokument();
            auto lock = doc.LaasBaser();
            const ListeMiljo m = lkMiljo(&vis);
            jobb(m);
        }
        if (vis.vis)
            lkVisListe(vis.tekst, vis.kind);
    }, MakroJobbFlagg());
}

// Runs the dialog on a copy of the settings; on OK the fields it took are
// copied into the settings as they are now (a job may have changed others
// meanwhile). False when cancelled.
template <class D, class... A>
bool lkDialog(ListeOppsett& o, std::initializer_list<std::u16string ListeOppsett::*> felt, A&&... a)
{
    // Whatever the caller had in o is overwritten. After OK it holds the dialog's values, also
    // those not named in felt, and callers read them from there.
    o = HentListeOppsett();
    const int r = pq::runModal([&] {
        D d(o, std::forward<A>(a)..., KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
    if (r != pq::dialog::Ok)
        return false;
    ListeOppsett naa = HentListeOppsett();
    // The list can name text members only. Switches and numbers must be stored by the caller
    // afterwards, as lkOppsett and lkVeglengder do; an empty list writes the settings back as they
    // were.
    for (auto f : felt)
        naa.*f = o.*f;
    SettListeOppsett(naa);
    return true;
}

// A null text leaves the stored property text as it is and changes the mode alone.
void lkModus(int16_t modus, const std::u16string* tekst)
{
    ListeOppsett o = HentListeOppsett();
    o.EgenskapModus = modus;
    if (tekst)
        o.EgenskapTekst = *tekst;
    SettListeOppsett(o);
}

void lkOppsett()
{
    ListeOppsett o;
    if (lkDialog<dlgListOppsett>(o, {&ListeOppsett::Filnavn}, HentArbeidskatalog())) {
        // Read again because lkDialog has just stored the file name; writing o back whole would
        // also bring back old values of the other fields.
        ListeOppsett naa = HentListeOppsett();
        naa.Filvis = o.Filvis;
        naa.Fil = o.Fil;
        naa.NyFil = o.NyFil;
        SettListeOppsett(naa);
    }
    AktGruppe().VisInfo(true);
    // No job is queued here that could let a waiting macro go on, so the command signals it
    // itself, after a cancel too.
    SignalerMakro();
}

// The kind is a template argument because a command handler is a plain function without
// parameters: each kind gets its own address for the table.
template <int Kind>
void lkGinfo()
{
    const std::u16string_view tittel = Kind == kListeNavn ? u"List gruppe-navn"
                                       : Kind == kListeGinfo ? u"List ginfo"
                                       : Kind == kListeEgenskapsnavn ? u"List Egenskapsnavn"
                                                                     : u"List objekttype";
    lkJobb(tittel, [](const ListeMiljo& m) { ListGinfoTyper(m, Kind); });
}

void lkObjekttype()
{
    const std::u16string t = u"..OBJTYPE";
    // The listing is passed only the environment and the kind, so mode and text go into the stored
    // settings before it is queued. They remain there afterwards.
    lkModus(2, &t);
    lkGinfo<kListeObjekttype>();
}

void lkLokalId() { lkJobb(u"List LokalID", [](const ListeMiljo& m) { ListLokalId(m); }); }
// This and lkKp share one list function and differ only in title and kind.
void lkPinfo() { lkJobb(u"List Punktinformasjon", [](const ListeMiljo& m) { ListPinfoKp(m, kListePinfo); }); }
void lkKp() { lkJobb(u"List Knutepunkt", [](const ListeMiljo& m) { ListPinfoKp(m, kListeKp); }); }
void lkAllGinfo() { lkJobb(u"List grupper til fil", [](const ListeMiljo& m) { ListAllGinfo(m); }); }
void lkAreal() { lkJobb(u"List areal", [](const ListeMiljo& m) { ListAreal(m); }); }
void lkLengde() { lkJobb(u"List lengder", [](const ListeMiljo& m) { ListLengder(m); }); }
void lkRetning() { lkJobb(u"List vinkler og lengder", [](const ListeMiljo& m) { ListRetningAvstand(m); }); }

template <int Modus, int Kind>
void lkVelg()
{
    lkModus(Modus, nullptr);
    const std::u16string_view tittel = Kind == 13 ? u"Velg alle zozo" : Kind == 14 ? u"Overse egenskaper"
                                                                                    : u"Velg egenskaper";
    // Started without lkJobb and with a null visning, so a list opens in the middle of the job and
    // not after it.
    StartLangJobb(tittel, LJ_VANLIG, kIngenVindu, [] { ListVelgEgenskaper(lkMiljo(nullptr), Kind); },
                  MakroJobbFlagg());
}

void lkXyz()
{
    ListeOppsett o;
    if (!lkDialog<dlgListXyz>(o, {&ListeOppsett::XyzFilnavn}, HentArbeidskatalog())) {
        HL_StatusFeil(u"Utlisting av XYZ-fil ble avbrutt", false);
        return;
    }
    // The job gets its own copy of the path; later changes to the settings do not reach it.
    const std::u16string sti = o.XyzFilnavn;
    lkJobb(u"List xyz til fil", [sti](const ListeMiljo& m) { ListXyz(m, sti); });
}

void lkRapport()
{
    ListeOppsett o;
    if (!lkDialog<dlgListRapport>(o, {&ListeOppsett::DefFil, &ListeOppsett::ResFil}, HentArbeidskatalog()))
        return;
    const std::u16string def = o.DefFil, res = o.ResFil;
    lkJobb(u"Rapport", [def, res](const ListeMiljo& m) { ListRapport(m, def, res); });
}

void lkVeglengder()
{
    ListeOppsett o;
    if (!lkDialog<dlgListVeglengder>(o, {}))
        return;
    ListeOppsett naa = HentListeOppsett();
    naa.VeglengdeValg = o.VeglengdeValg;
    SettListeOppsett(naa);
    // The choice is an offset: 0 gives kListeVegFlate, 1 the kind after it. The road kinds must
    // therefore stay consecutive and in the order of the dialog's choices.
    const int kind = o.VeglengdeValg + kListeVegFlate;
    lkJobb(u"List veg-lengder", [kind](const ListeMiljo& m) { ListVeglengder(m, kind); });
}

void lkKomfil()
{
    ListeOppsett o;
    if (!lkDialog<dlgListKomfil>(o, {&ListeOppsett::KomFilnavn}, HentArbeidskatalog()))
        return;
    const std::u16string sti = o.KomFilnavn;
    StartLangJobb(u"Lag kommandofil", LJ_VANLIG, kIngenVindu, [sti] {
        // Filled under the lock but used after it, for the dialog and the file.
        KomfilListe k;
        {
            CKovlaDoc& doc = *KovlaApp().Dokument();
            auto lock = doc.LaasBaser();
            k = ListKommandofilLinjer(lkMiljo(nullptr));
        }
        // An aborted collection ends here, with no window and no file.
        if (k.avbrutt)
            return;
        // The file is written when the list is closed with its OK ("Lukk").
        const std::u16string tekst = k.tabell.VisTekst(kListeKomfil);
        const int svar = pq::runModal([&] {
            dlgListEditor d(tekst, kListeKomfil, false, KovlaApp().Hovedvindu());
            return pq::execDialog(d);
        });
        // The file is written from the collected lines in k, not from the text in the window.
        if (svar == pq::dialog::Ok)
            SkrivKommandofil(k, sti, lkMiljo(nullptr));
        AktGruppe().VisInfo(true);
    }, MakroJobbFlagg());
}

} // namespace

KommandoFunk KovlaListeHandlerFor(uint32_t id)
{
    switch (id) {
    case 32973: return &lkOppsett;
    case 32974: return &lkGinfo<kListeNavn>;
    case 33379: return &lkObjekttype;
    case 32975: return &lkGinfo<kListeGinfo>;
    case 33636: return &lkLokalId;
    case 32976: return &lkPinfo;
    case 32977: return &lkKp;
    case 32978: return &lkGinfo<kListeEgenskapsnavn>;
    case 32979: return &lkAllGinfo;
    case 32980: return &lkAreal;
    case 32981: return &lkLengde;
    case 32982: return &lkRetning;
    case 33317: return &lkXyz;
    // Mode and kind do not rise together: kinds 13, 14 and 15 go with modes 1, 3 and 2.
    case 32983: return &lkVelg<1, 13>;
    case 32984: return &lkVelg<3, 14>;
    case 32985: return &lkVelg<2, 15>;
    case 33456: return &lkVeglengder;
    default: return nullptr;
    }
}

// These two ids are answered here only; KovlaListeHandlerFor returns null for them, though the
// menu below shows both.
KommandoFunk KovlaListeUregistrertHandler(uint32_t id)
{
    return id == 32986 ? &lkRapport : id == 32987 ? &lkKomfil : nullptr;
}

void OrdneListemeny(QMenu* meny, std::map<uint32_t, QAction*>& handlinger)
{
    if (!meny)
        return;
    struct Punkt {
        uint32_t id;
        const char* tekst;
        bool skilleFoer;
    };
    static constexpr Punkt kPunkter[] = {
        {32973, "&Oppsett...", false},          {32974, "Geo&metritype...", false},
        {33379, "O&bjekttype...", false},       {32975, "&Gruppeinformasjon...", false},
        {33636, "Lokal &ID...", false},         {32976, "&Punktinformasjon...", false},
        {32977, "&Kp...", false},               {32978, "Egen&skapsnavn...", false},
        {32979, "All Gruppe&informasjon (til fil)", false},
        {32980, "Ar&eal og Gid...", false},     {32981, "&Lengde...", false},
        {32982, "Re&tning og avstand...", false}, {33317, "&XYZ-fil...", false},
        {32983, "Velg &alle", true},            {32984, "&Utelat noen...", false},
        {32985, "&Velg noen...", false},        {32986, "&Rapport...", true},
        {32987, "Kommando&fil...", false},      {33456, "Vegleng&der...", true},
    };
    // Items of other ids keep their place after ours.
    std::vector<QAction*> andre;
    for (QAction* a : meny->actions()) {
        // An action without data counts as id 0, which is not in the table, and so is kept among
        // the others.
        const uint32_t id = a->data().isValid() ? a->data().toUInt() : 0;
        if (std::none_of(std::begin(kPunkter), std::end(kPunkter), [id](const Punkt& p) { return p.id == id; }))
            andre.push_back(a);
        // Removing does not delete the action, so one held in handlinger can be added again below.
        meny->removeAction(a);
    }
    for (const Punkt& p : kPunkter) {
        if (p.skilleFoer)
            meny->addSeparator();
        // A missing id gets a null entry in the map, and through the reference the new action is
        // registered there at once.
        QAction*& a = handlinger[p.id];
        if (!a) {
            a = new QAction(meny);
            a->setData(p.id);
            const uint32_t id = p.id;
            // Connected only on creation. Connecting a reused action again would run its command
            // twice per click.
            QObject::connect(a, &QAction::triggered, meny, [id] { KjorKommando(id); });
        }
        a->setText(QString::fromUtf8(p.tekst));
        meny->addAction(a);
    }
    for (QAction* a : andre)
        meny->addAction(a);
}
