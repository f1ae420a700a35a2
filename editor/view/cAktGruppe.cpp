/*
 * Keeps track of the current group with its base, file and point, and shows it in the status panes
 * and as a highlight on the map. The state lies in t_ behind laas_, and the longer methods work on
 * a copy from Tilstand(). LC_RxGrRec reads a group into a buffer in the base, and calls without a
 * group argument, such as LC_GetGi and LC_GetTK, answer from there, so LesGruppe has to run before
 * them. Off the worker thread that buffer is filled only while no job runs or waits. Map drawing,
 * markers and timers go through the host, cAktGruppeVert.
 */
#include "cAktGruppe.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Epsg.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "LC_Utvalg.h"
#include "LangJobb.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "VisVariabler.h"
#include "cDatalag.h"
#include "cTegneregler.h"

namespace {

constexpr uint32_t kAktMagenta = 0xFF00FF;
constexpr uint32_t kAktOliven = 0x008080;

// Used while no host is installed, so that vert() has an object to return in either case.
cAktGruppeVert& aktStandardVert()
{
    static cAktGruppeVert v;
    return v;
}

void aktPane(int16_t felt, std::u16string_view tekst, uint32_t farge = HL_FARGE_VINDUSTEKST)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, farge, tekst, felt);
}

bool aktErFlate(int16_t navn) { return navn == L_FLATE || navn == L_MULTIFLATE; }

// The point number cut to the point count (0 without points).
int32_t aktKutt(int32_t pnr, int32_t antPkt) { return std::min(pnr, std::max(antPkt, 0)); }

// Gives " A ==> B" when the base has a common system other than the file's, otherwise " A". If a
// name it needs is missing, the whole text is empty rather than half filled.
std::u16string aktKoordsysTekst(CTirbo& base, LC_FILADM* fil)
{
    if (!fil)
        return {};
    const EpsgKatalog& kat = base.LC_GetEpsgKatalog();
    // The systems' short names ("EUREF89-32"): the file's and the map's both
    // fit the pane.
    const auto navn = [&kat](int32_t kode) {
        int32_t feil = 0;
        EpsgValg* v = kat.LagValg(kode, u"", feil);
        std::u16string n;
        if (v) {
            const EpsgOppforing* rad = nullptr;
            if (v->GetOppforing(rad) && rad)
                n = rad->kortnavn;
            // The name is already copied into n; rad was obtained through v and is not used after
            // this.
            EpsgKatalog::SlettValg(v);
        }
        return n;
    };
    const int16_t filSys = fil->TransPar.Koordsys;
    const std::u16string fra = navn(filSys);
    if (fra.empty())
        return {};
    const LC_BASEBLOKK* b = base.LC_GetBase();
    if (b && b->ucFellesSys && b->sFellesKoordsys != -9999 && b->sFellesKoordsys != filSys) {
        const std::u16string til = navn(b->sFellesKoordsys);
        if (til.empty())
            return {};
        return UT_Fmt(u" %s ==> %s", fra, til);
    }
    return UT_Fmt(u" %s", fra);
}

// The names of the selections of the layer's rules that pick the buffer
// group (or its point pnr when above 0), separated by " / ".
std::u16string aktUtvalgTekst(CTirbo& base, const LC_BGR& bgr, int32_t pnr)
{
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return {};
    LagPeker lag = admin->FinnLagForBase(&base);
    if (!lag)
        return {};
    cLagTegneoppsett aktive, passive;
    lag->HentTegneoppsett(aktive, passive);
    // The passive drawing set applies only in the foreground layer, while a selection is active
    // and this group is not marked as part of it. In the other cases the active set decides.
    const bool andre = lag->Type() == LT_FRAMGRUNN && UtvalgAktivt() != 0 && !base.LC_GetBt(&bgr, 1);
    const cLagTegneoppsett& o = andre ? passive : aktive;
    if (!o.MedKom)
        return {};
    std::shared_ptr<cTegneregler> regler = lag->Regler();
    LC_UTVALG_BLOKK* blokk = regler ? regler->HentUtvalgBlokk() : nullptr;
    if (!blokk)
        return {};
    const bool prior = base.LC_MaksPrioritet(blokk) > 0;
    std::u16string tekst;
    // Goes back into each call, so the search carries on from the previous hit; a null name ends
    // it.
    int16_t status = 1;
    for (;;) {
        std::u16string regel;
        const char16_t* navn = pnr > 0 ? base.LC_GetPktUtvalg(blokk, -1, &status, pnr, &regel)
                                       : base.LC_GetGrUtvalg(blokk, -1, &status, &regel);
        if (!navn)
            break;
        if (!tekst.empty())
            tekst += u" / ";
        tekst += navn;
        if (prior) {
            // The list position belongs to the hit just returned, so the priority is read before
            // the next search call. Two hits with priorities 2 and 1 give "A (P 2) / B (P 1)".
            const LC_UTVALG_LISTE& liste = pnr > 0 ? blokk->Punkt : blokk->Gruppe;
            const size_t pos = pnr > 0 ? blokk->PunktPos : blokk->GruppePos;
            if (pos < liste.Utvalg.size())
                tekst += UT_Fmt(u" (P %hd)", liste.Utvalg[pos]->sPrioritet);
        }
    }
    return tekst;
}

} // namespace

cAktGruppeVert::~cAktGruppeVert() = default;

std::u16string AktLengdeTekst(double lengde)
{
    // 9999.5 gives "9999.500 m" and 12345.678 gives "12.346 km".
    if (lengde < 10000.0)
        return UT_Fmt(u"%.3lf m", lengde);
    return UT_Fmt(u"%.3lf km", lengde / 1000.0);
}

std::u16string AktKnutepunktTekst(int16_t kp, uint32_t* farge)
{
    // farge is left untouched here, so the caller sets a default colour first, as VisInfo does.
    if (kp == 0)
        return {};
    if (farge)
        *farge = kp < 990 ? 0xFF0000u : kp < 999 ? 0x0000FFu : 0x008000u;
    return UT_Fmt(u"KP%d", static_cast<int32_t>(kp));
}

cAktGruppe::cAktGruppe() = default;
cAktGruppe::~cAktGruppe() = default;

void cAktGruppe::SettVert(cAktGruppeVert* vert)
{
    std::lock_guard l(laas_);
    vert_ = vert;
}

cAktGruppeVert& cAktGruppe::vert() const
{
    // The lock covers only the choice of host. Callers use the reference after it is released, so
    // a host that is replaced must live until they are done.
    std::lock_guard l(laas_);
    return vert_ ? *vert_ : aktStandardVert();
}

cAktGruppeTilstand cAktGruppe::Tilstand() const
{
    std::lock_guard l(laas_);
    return t_;
}

// Copies under one lock, so the values belong together. Null pointers are skipped, and the others
// are filled also when no group is valid; callers must go by the return value.
bool cAktGruppe::Hent(CTirbo** base, LC_BGR* bgr, LC_GR_PARA* para, int32_t* pnr) const
{
    std::lock_guard l(laas_);
    if (base)
        *base = t_.base;
    if (bgr)
        *bgr = t_.bgr;
    if (para)
        *para = t_.para;
    if (pnr)
        *pnr = t_.pnr;
    return t_.gyldig;
}

bool cAktGruppe::HentBgr(LC_BGR* bgr) const { return Hent(nullptr, bgr); }
bool cAktGruppe::HentPunktNr(int32_t* pnr) const { return Hent(nullptr, nullptr, nullptr, pnr); }

bool cAktGruppe::HentNavneNr(int16_t* navn) const
{
    std::lock_guard l(laas_);
    *navn = t_.para.sGrNavn;
    return t_.gyldig;
}

bool cAktGruppe::HentHuskGruppe(CTirbo** base, LC_BGR* bgr) const
{
    std::lock_guard l(laas_);
    // With nothing remembered, the caller's variables stay as they were.
    if (t_.husk) {
        *base = t_.huskBase;
        *bgr = t_.huskBgr;
    }
    return t_.husk;
}

bool cAktGruppe::ErGyldig() const
{
    std::lock_guard l(laas_);
    return t_.gyldig;
}

bool cAktGruppe::ErMed() const
{
    // Works on a copy, so the lock is not held during the look-up in the base.
    const cAktGruppeTilstand s = Tilstand();
    return s.gyldig && AktuellGruppeErMed(s.base, &s.bgr);
}

LC_FILADM* cAktGruppe::HentFil() const
{
    // The file outlives the group: Nullstill makes the group invalid but leaves file and base set.
    std::lock_guard l(laas_);
    return t_.fil;
}

CTirbo* cAktGruppe::HentFilBase() const
{
    std::lock_guard l(laas_);
    return t_.filBase;
}

// Another thread than the worker reads the base only when no job runs or
// waits: a queued job may start while it reads.
bool cAktGruppe::kanLeseBase() const { return LJ_ErArbeidertraad() || LJ_Ledig(); }

// for_ is the state from before a change. The screen is refreshed only when a valid group was
// current then and is now gone or replaced, so setting the same group again keeps its highlight.
void cAktGruppe::uthevingFolger(const cAktGruppeTilstand& for_)
{
    bool borte = false;
    {
        // A block of its own, because vert() below takes the same lock.
        std::lock_guard l(laas_);
        borte = for_.gyldig && !(t_.gyldig && t_.base == for_.base && t_.bgr == for_.bgr);
    }
    // The highlight marks the current group only.
    if (borte)
        vert().OppdaterSkjerm();
}

bool cAktGruppe::SettGruppe(CTirbo* base, const LC_BGR* bgr, int32_t pnr)
{
    // Copied before settGruppe overwrites the state, since uthevingFolger needs the old group to
    // compare with.
    const cAktGruppeTilstand for_ = Tilstand();
    const bool ok = settGruppe(base, bgr, pnr);
    uthevingFolger(for_);
    return ok;
}

bool cAktGruppe::settGruppe(CTirbo* base, const LC_BGR* bgr, int32_t pnr)
{
    {
        std::lock_guard l(laas_);
        // The group counts as invalid until the last locked block is done, so a reader that comes
        // in between does not take half-set values for a current group.
        t_.gyldig = false;
        if (!base)
            return false;
        // The pointed-at position belongs to one group in one base and is dropped when either
        // changes.
        if (t_.base != base)
            t_.harPekepunkt = false;
        t_.base = base;
    }
    if (!bgr || !base->LC_ErFilpeker(bgr->pFil) || bgr->lNr == -1)
        return false;
    LC_GR_PARA para;
    bool ok = base->LC_GetGrParaBgrRec(bgr, &para);
    int32_t snr = -1;
    // LC_GetSn answers from the group buffer, so the group is read in first. When the base can't
    // be read now, the group is still set, with -1 as serial number.
    if (ok && kanLeseBase()) {
        base->LC_RxGrRec(bgr, LC_LES_RB, &para);
        snr = base->LC_GetSn();
    }
    std::lock_guard l(laas_);
    if (!(t_.bgr == *bgr))
        t_.harPekepunkt = false;
    t_.bgr = *bgr;
    t_.para = para;
    t_.pnr = aktKutt(pnr, para.lAntPkt);
    if (ok) {
        t_.fil = bgr->pFil;
        t_.filBase = base;
        // A new file starts a search over the full range of serial numbers. Within the same file
        // the range already set is kept, and only the current number is changed.
        if (t_.sok.pFil != bgr->pFil)
            base->LC_SBSn(&t_.sok, bgr->pFil, 1, INT32_MAX);
        t_.sok.lAktSnr = snr;
    }
    t_.gyldig = ok;
    return ok;
}

void cAktGruppe::Sett(LC_FILADM* fil, CTirbo* base)
{
    CTirbo* b = base;
    if (!b && fil) {
        CLagAdmin* admin = HentLagAdmin();
        // Without a base from the caller, the one holding the file is looked up; it stays null
        // when there is no layer administrator.
        b = admin ? admin->HentTirbo(fil) : nullptr;
    }
    settFil(fil, b);
}

void cAktGruppe::settFil(LC_FILADM* fil, CTirbo* base)
{
    std::lock_guard l(laas_);
    if (fil != t_.fil)
        t_.sok.pFil = fil;
    t_.fil = fil;
    t_.filBase = base;
}

void cAktGruppe::SettForsteFil()
{
    LC_FILADM* fil = nullptr;
    CTirbo* base = nullptr;
    if (CLagAdmin* admin = HentLagAdmin()) {
        LagPeker fg = admin->Framgrunn();
        if (fg) {
            // Takes the first file of a layer's base, or null when it has none. The background is
            // tried only when the foreground gives no file; if neither has one, file and base are
            // both set to null.
            const auto forste = [](cDatalag& lag) {
                std::vector<LC_FILADM*> f = DatalagFiler(lag.Base());
                return f.empty() ? nullptr : f.front();
            };
            fil = forste(*fg);
            base = fil ? fg->BasePeker() : nullptr;
            LagPeker bg = admin->Bakgrunn();
            if (!fil && bg) {
                fil = forste(*bg);
                base = fil ? bg->BasePeker() : nullptr;
            }
        }
    }
    settFil(fil, base);
}

// Makes the first group found in the current file the current one, with point 1, or 0 for a group
// without points. If there is no file, the file is not in the base or no group is found, the
// current group is cleared.
bool cAktGruppe::LesInn()
{
    // Taken before t_.base is overwritten below; a later copy would hide a change of base from
    // uthevingFolger.
    const cAktGruppeTilstand for_ = Tilstand();
    LC_FILADM* fil = nullptr;
    CTirbo* base = nullptr;
    {
        std::lock_guard l(laas_);
        fil = t_.fil;
        base = t_.filBase;
        if (fil && base) {
            t_.base = base;
            base->LC_SBSn(&t_.sok, fil, 1, INT32_MAX);
        }
    }
    if (fil && base && base->LC_ErFilpeker(fil)) {
        // The search runs on a copy outside the lock, and the advanced position is stored only
        // after a hit.
        LC_SNRSOK sok = HentSok();
        LC_BGR bgr;
        if (base->LC_FLSn(&sok, &bgr)) {
            SettSok(sok);
            LC_GR_PARA para;
            base->LC_GetGrParaBgrRec(&bgr, &para);
            const bool ok = settGruppe(base, &bgr, para.lAntPkt > 0 ? 1 : 0);
            uthevingFolger(for_);
            return ok;
        }
    }
    Nullstill();
    return false;
}

// Reads the current group again: with medBuffer into the base's group buffer, otherwise just its
// parameters. A failed read, or a file that no longer belongs to the base, makes the group
// invalid.
bool cAktGruppe::lesGruppe(bool medBuffer)
{
    cAktGruppeTilstand s = Tilstand();
    if (!s.gyldig || !s.base)
        return false;
    // True here means only that the group still stands, not that the buffer holds it. Callers that
    // go on to read the buffer therefore test kanLeseBase() as well.
    if (!kanLeseBase())
        return true;
    LC_GR_PARA para;
    const bool ok = s.base->LC_ErFilpeker(s.bgr.pFil) && (medBuffer ? s.base->LC_RxGrRec(&s.bgr, LC_LES_RB, &para)
                                                                    : s.base->LC_GetGrParaBgrRec(&s.bgr, &para));
    {
        std::lock_guard l(laas_);
        if (!(t_.bgr == s.bgr) || t_.base != s.base)
            return t_.gyldig; // changed meanwhile: the newer state stands
        t_.gyldig = ok;
        t_.para = para;
        // The group may have fewer points than at the last read: point 7 becomes 5 when 5 are
        // left.
        t_.pnr = aktKutt(t_.pnr, para.lAntPkt);
    }
    uthevingFolger(s);
    return ok;
}

bool cAktGruppe::LesGruppe() { return lesGruppe(true); }

void cAktGruppe::LesParametre() { lesGruppe(false); }

bool cAktGruppe::Nullstill()
{
    const cAktGruppeTilstand for_ = Tilstand();
    {
        std::lock_guard l(laas_);
        // Base, file and search stay as they are, so LesInn can still start from the same file.
        t_.gyldig = false;
    }
    // The marker marks the current group's point: with no group it goes.
    vert().FjernMarkering();
    uthevingFolger(for_);
    return true;
}

void cAktGruppe::SettPekepunkt(double ost, double nord)
{
    std::lock_guard l(laas_);
    t_.harPekepunkt = true;
    t_.pekeOst = ost;
    t_.pekeNord = nord;
}

bool cAktGruppe::HentPekepunkt(double& ost, double& nord) const
{
    std::lock_guard l(laas_);
    // A position kept from an earlier group is not handed out while no group is valid; the
    // arguments are then left alone.
    if (!t_.gyldig || !t_.harPekepunkt)
        return false;
    ost = t_.pekeOst;
    nord = t_.pekeNord;
    return true;
}

void cAktGruppe::SettPunktNr(int32_t pnr)
{
    std::lock_guard l(laas_);
    // Stored without a check against the point count. The next read cuts a number that is too
    // high, and VisInfo tests the range before it fetches coordinates.
    t_.pnr = pnr;
}

LC_SNRSOK cAktGruppe::HentSok() const
{
    std::lock_guard l(laas_);
    return t_.sok;
}

void cAktGruppe::SettSok(const LC_SNRSOK& sok)
{
    std::lock_guard l(laas_);
    t_.sok = sok;
}

void cAktGruppe::SettAktSnr(int32_t snr)
{
    std::lock_guard l(laas_);
    t_.sok.lAktSnr = snr;
}

std::shared_ptr<cDatalag> cAktGruppe::HentLag() const
{
    const cAktGruppeTilstand s = Tilstand();
    CLagAdmin* admin = HentLagAdmin();
    if (!s.gyldig || !admin)
        return nullptr;
    return admin->FinnLagForBase(s.base);
}

std::shared_ptr<cTegneregler> cAktGruppe::HentTegneregler() const
{
    std::shared_ptr<cDatalag> lag = HentLag();
    return lag ? lag->Regler() : nullptr;
}

bool cAktGruppe::ErISkjermvindu() const
{
    const cAktGruppeTilstand s = Tilstand();
    std::array<double, 8> h{};
    double mstk = 0, rot = 0;
    if (!s.gyldig || !vert().HentVindu(h, mstk, rot))
        return false;
    double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
    if (!s.base->LC_GetGrWin(&s.bgr, &a1, &n1, &a2, &n2))
        return false;
    // The upright box around the window's corners. In a turned view it is larger than the window,
    // so a group just outside a slanting edge can still count as visible.
    const double minA = std::min({h[0], h[2], h[4], h[6]}), maxA = std::max({h[0], h[2], h[4], h[6]});
    const double minN = std::min({h[1], h[3], h[5], h[7]}), maxN = std::max({h[1], h[3], h[5], h[7]});
    // Two boxes overlap when neither lies wholly to one side of the other. Touching counts: a
    // group from 100 to 200 is inside a window from 200 to 300.
    return a1 <= maxA && a2 >= minA && n1 <= maxN && n2 >= minN;
}

void cAktGruppe::GruppeUtvalgTekst(std::u16string& tekst)
{
    tekst.clear();
    const cAktGruppeTilstand s = Tilstand();
    if (s.gyldig && kanLeseBase())
        tekst = aktUtvalgTekst(*s.base, s.bgr, 0);
}

void cAktGruppe::PunktUtvalgTekst(std::u16string& tekst)
{
    tekst.clear();
    const cAktGruppeTilstand s = Tilstand();
    if (s.gyldig && s.pnr > 0 && kanLeseBase())
        tekst = aktUtvalgTekst(*s.base, s.bgr, s.pnr);
}

void cAktGruppe::VisFilnavn()
{
    const cAktGruppeTilstand s = Tilstand();
    CLagAdmin* admin = HentLagAdmin();
    // Without a layer, or when the file no longer belongs to its base, the pane is emptied instead
    // of keeping an old name.
    LagPeker lag = (admin && s.fil && s.filBase) ? admin->FinnLagForBase(s.filBase) : nullptr;
    if (lag && s.filBase->LC_ErFilpeker(s.fil))
        HL_StatusFil(lag->Navn(), s.filBase->LC_GetFiNa(s.fil));
    else
        aktPane(0, u"");
}

// Shows one value for the current group, chosen by the Gruppefelt setting: the word AREAL, LENGDE
// or UTVALG in upper or lower case, or else the name of a group property. The group's first
// information line steps in when a selection text or property is missing.
void cAktGruppe::VisLengdeAreal()
{
    cAktGruppeVert& v = vert();
    const auto ingen = [&v] {
        HL_StatusKortSlett();
        HL_StatusKort(u"Ingen gruppe", false);
        v.OppdaterGinfovindu();
    };
    if (!ErGyldig()) {
        // While the information window shows WMS content, neither it nor the short status text is
        // replaced by the "no group" message.
        if (!v.GinfoViserWms())
            ingen();
        return;
    }
    if (!LesGruppe() || !kanLeseBase()) {
        // The read may have made the group invalid, so validity is tested again. A group that
        // stands while the base is busy leaves the display unchanged.
        if (!ErGyldig() && !v.GinfoViserWms())
            ingen();
        return;
    }
    v.OppdaterGinfovindu();
    // Copied after LesGruppe, which may have renewed the parameters.
    const cAktGruppeTilstand s = Tilstand();
    CTirbo& b = *s.base;
    const std::u16string felt = VisningVariabler().Hent().Gruppefelt;
    const bool medNavn = VisningVariabler().Hent().GruppefeltMedNavn != 0;
    const int16_t antGi = s.para.sAntGi;
    const auto gi1 = [&b, antGi] { return antGi > 0 ? b.LC_GetGi(1) : std::u16string(); };
    std::u16string tekst;
    if (0 == UT_SammenlignI(felt, u"AREAL")) {
        // For a surface the host is asked for the area; the text set here is the first information
        // line in either case.
        if (aktErFlate(s.para.sGrNavn))
            v.VisArealAktGruppe();
        tekst = gi1();
    } else if (0 == UT_SammenlignI(felt, u"LENGDE")) {
        tekst = AktLengdeTekst(b.LC_BeregnLengde());
    } else if (0 == UT_SammenlignI(felt, u"UTVALG")) {
        GruppeUtvalgTekst(tekst);
        if (tekst.empty())
            tekst = gi1();
    } else {
        // Goes in as the line to begin at and comes back as the line of the hit, which is where
        // the property's name is then fetched from.
        int16_t linje = 2;
        const char16_t* verdi = felt.empty() ? nullptr : b.LC_GetGP(felt, &linje, antGi);
        if (!verdi) {
            tekst = gi1();
        } else if (medNavn) {
            const std::u16string l = b.LC_GetGi(linje);
            // Room for the 50 characters UT_HentFelt may write and the terminating zero.
            char16_t navn[51] = {};
            int16_t neste = 0;
            UT_HentFelt(l.c_str(), 0, &neste, 50, navn);
            tekst = std::u16string(navn) + u" " + verdi;
        } else {
            tekst = verdi;
        }
    }
    if (tekst.empty()) {
        ingen();
        return;
    }
    HL_StatusKort(tekst, UtvalgAktivt() != 0 && b.LC_GetBt(&s.bgr, 1));
}

void cAktGruppe::Oppdater()
{
    // Comes first, so that a group that can no longer be read is invalid before the panes are
    // filled.
    LesParametre();
    VisFilnavn();
    VisLengdeAreal();
}

void cAktGruppe::VisInfo(bool merk)
{
    cAktGruppeVert& v = vert();
    if (!v.KartvinduFinnes())
        return;
    if (!ErGyldig() || !kanLeseBase()) {
        // With no group, panes 2 to 4 are emptied. With a valid group but a busy base, they keep
        // what they show.
        if (!ErGyldig()) {
            for (int16_t f = 2; f <= 4; ++f)
                aktPane(f, u"", 0);
            v.FjernMarkering();
            v.OppdaterSkjerm();
        }
        return;
    }
    if (!LesGruppe() || Tilstand().para.sAntGi <= 0) {
        aktPane(2, u"");
        v.OppdaterSkjerm();
        return;
    }
    const cAktGruppeTilstand s = Tilstand();
    CTirbo& b = *s.base;
    int16_t hvor = 0;
    double e = 0, eh = 0, ed = 0;
    b.LC_GetCurEnhet(s.bgr.pFil, &hvor, &e, &eh, &ed);
    const cUthevingVariabler u = UthevingVariabler().Hent();
    if (merk && u.VisVarig)
        Marker();
    const int32_t ant = s.para.lAntPkt;
    std::u16string tekst = UT_Fmt(u"%ld/%ld", static_cast<long>(s.pnr), static_cast<long>(ant));
    // A point number outside 1 to ant has no coordinates to show: the pane gets just the count,
    // such as "0/12", and the marker goes.
    if (ant == 0 || s.pnr < 1 || s.pnr > ant) {
        aktPane(2, tekst);
        aktPane(4, u"");
        v.FjernMarkering();
        return;
    }
    const int16_t n = UT_AntDesimaler(e);
    double ost = 0, nord = 0;
    b.LC_GetTK(s.pnr, &ost, &nord);
    // The inner call builds the format and the outer one fills it. With two decimals the format is
    // "  n %.2f  ø %.2f", and north goes in before east.
    tekst += UT_Fmt(UT_Fmt(u"  n %%.%df  ø %%.%df", n, n), nord, ost);
    v.TegnMarkering(ost, nord);
    uint32_t farge = HL_FARGE_VINDUSTEKST;
    std::array<double, 8> h{};
    double mstk = 0, rot = 0;
    if (v.HentVindu(h, mstk, rot)) {
        // The window's corners are split into easts and norths to test whether the point lies in
        // the view; a point outside it is shown in another text colour.
        const double xs[4] = {h[0], h[2], h[4], h[6]}, ys[4] = {h[1], h[3], h[5], h[7]};
        if (!GM_PunktIFirkant(e, ost, nord, xs, ys))
            farge = kAktOliven;
    }
    const int16_t nh = UT_AntDesimaler(eh), nd = UT_AntDesimaler(ed);
    // The value from LC_GetTH goes first, with a small h; only when it is missing is LC_GetHoyde
    // tried, with a capital H. kIngenHoyde stands for no value, so a height of 0 is still shown.
    // Depths below follow the same pattern.
    if (const double th = b.LC_GetTH(s.pnr); th != kIngenHoyde)
        tekst += UT_Fmt(UT_Fmt(u"  h %%.%df", nh), th);
    else if (const double gh = b.LC_GetHoyde(s.pnr); gh != kIngenHoyde)
        tekst += UT_Fmt(UT_Fmt(u"  H %%.%df", nh), gh);
    if (const double td = b.LC_GetTD(s.pnr); td != kIngenHoyde)
        tekst += UT_Fmt(UT_Fmt(u"  d %%.%df", nd), td);
    else if (const double gd = b.LC_GetDybde(s.pnr); gd != kIngenHoyde)
        tekst += UT_Fmt(UT_Fmt(u"  D %%.%df", nd), gd);
    if (const char16_t* pi = b.LC_GetPi(s.pnr); pi && *pi)
        tekst += std::u16string(u"  ") + pi;
    std::u16string pu;
    PunktUtvalgTekst(pu);
    if (!pu.empty())
        tekst += u"  [ " + pu + u" ]";
    aktPane(3, aktKoordsysTekst(b, s.bgr.pFil));
    aktPane(2, tekst, farge);
    // Set beforehand because the colour is not written when the point has no node number.
    uint32_t kpFarge = HL_FARGE_VINDUSTEKST;
    const std::u16string kp = AktKnutepunktTekst(b.LC_GetKp(s.pnr), &kpFarge);
    aktPane(4, kp, kpFarge);
}

void cAktGruppe::fjernUthevingSenere(int32_t ms)
{
    cAktGruppeVert& v = vert();
    // With no time to wait, the highlight is left standing.
    if (ms <= 0)
        return;
    // On the UI thread a timer removes the highlight; a worker may wait.
    if (!LJ_ErArbeidertraad() && v.EtterTid(ms, [&v] { v.OppdaterSkjerm(); }))
        return;
    // Also reached on the UI thread when EtterTid answers false; the thread then sleeps for the
    // whole time.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    v.OppdaterSkjerm();
}

void cAktGruppe::Blink(int16_t tid, uint32_t farge)
{
    cAktGruppeVert& v = vert();
    // An earlier highlight goes even if the tests below stop the blink.
    v.OppdaterSkjerm();
    const cAktGruppeTilstand s = Tilstand();
    if (!s.gyldig || tid <= 0 || s.para.sGrNavn == L_RASTER || !ErISkjermvindu() || !kanLeseBase())
        return;
    if (!LesGruppe())
        return;
    // A blink draws every kind of group by its rules, a surface too.
    v.TegnEtterRegler(*s.base, farge);
    v.MerkPunkter(*s.base, farge);
    // tid counts hundredths of a second: 50 keeps the highlight for 500 ms.
    fjernUthevingSenere(tid * 10);
}

void cAktGruppe::MerkPunkter(uint32_t farge)
{
    const cAktGruppeTilstand s = Tilstand();
    if (!s.gyldig || !kanLeseBase() || !LesGruppe())
        return;
    vert().MerkPunkter(*s.base, farge);
}

bool cAktGruppe::FyllFlate()
{
    const cAktGruppeTilstand s = Tilstand();
    // The kind of group is tested first, so any other group returns false without a read and
    // without touching the screen.
    if (!s.gyldig || !aktErFlate(s.para.sGrNavn) || !kanLeseBase() || !LesGruppe())
        return false;
    cAktGruppeVert& v = vert();
    v.OppdaterSkjerm();
    v.TegnUtheving(*s.base, s.para.sGrNavn, kAktMagenta, true);
    return true;
}

void cAktGruppe::FjernUtheving()
{
    vert().OppdaterSkjerm();
}

// Highlights the current group, either lastingly or for the blink time. A negative varig keeps the
// user's setting; 0 or more replaces it in the local copy, for this call only.
void cAktGruppe::Marker(int8_t varig)
{
    if (!ErGyldig())
        return;
    cAktGruppeVert& v = vert();
    v.OppdaterSkjerm();
    cUthevingVariabler u = UthevingVariabler().Hent();
    if (varig >= 0)
        u.VisVarig = static_cast<uint8_t>(varig);
    // With neither a lasting highlight nor a blink time there is nothing to draw. The buffer is
    // filled last, after the cheaper tests, and the drawing below relies on it.
    if (!(u.VisVarig || u.Blinktid > 0) || !ErISkjermvindu() || !kanLeseBase() || !LesGruppe())
        return;
    const cAktGruppeTilstand s = Tilstand();
    // A surface is filled and bordered; a raster only has its points marked;
    // any other group is drawn and has its points marked.
    const bool flate = aktErFlate(s.para.sGrNavn);
    if (s.para.sGrNavn != L_RASTER)
        v.TegnUtheving(*s.base, s.para.sGrNavn, kAktMagenta, u.VisFlateHeldekkende != 0);
    if (!flate)
        v.MerkPunkter(*s.base, kAktMagenta);
    if (!u.VisVarig)
        fjernUthevingSenere(u.Blinktid * 10);
}

// Finds a window about the group's centre with a margin, widened when it would be shown at a
// smaller denominator than s. Returns false, with x and y untouched, when there is no group, no
// map window or no extent for the group.
bool cAktGruppe::BeregnZoomVindu(int32_t s, std::array<double, 4>& x, std::array<double, 4>& y)
{
    if (!ErGyldig() || !LesGruppe())
        return false;
    const cAktGruppeTilstand t = Tilstand();
    std::array<double, 8> h{};
    double mstk = 0, rot = 0;
    cAktGruppeVert& v = vert();
    if (!v.HentVindu(h, mstk, rot))
        return false;
    double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
    if (!t.base->LC_GetGrWin(&t.bgr, &a1, &n1, &a2, &n2))
        return false;
    int16_t hvor = 0;
    double e = 0, eh = 0, ed = 0;
    t.base->LC_GetCurEnhet(t.bgr.pFil, &hvor, &e, &eh, &ed);
    // A single point or a straight line along an axis has no width in one direction. One unit on
    // each side gives it some: a unit of 0.01 makes it 0.02 wide.
    if (a2 - a1 == 0) {
        a1 -= e;
        a2 += e;
    }
    if (n2 - n1 == 0) {
        n1 -= e;
        n2 += e;
    }
    const double ca = (a1 + a2) / 2, cn = (n1 + n2) / 2;
    double sa = 1.5 * std::max(a2 - a1, e), sn = 1.5 * std::max(n2 - n1, e);
    const bool roter = rot != 0.0;
    double saR = sa, snR = sn;
    if (roter) {
        // In a turned window the corner differences used below are the edge lengths times the
        // cosine of the rotation. The same factor on the box cancels it in the quotients.
        saR *= std::cos(rot);
        snR *= std::cos(rot);
    }
    double fa = 0, fn = 0;
    // Near a quarter turn the cosine goes to 0 and the quotients would break down. The window's
    // edges then run along the other axis, so the upper edge is measured in north and the side
    // edge in east.
    if (std::fabs(saR) < 0.001) {
        fa = std::fabs(h[3] - h[1]) / sn;
        fn = std::fabs(h[2] - h[4]) / sa;
    } else {
        fa = (h[2] - h[0]) / saR;
        fn = (h[3] - h[5]) / snR;
    }
    // The scale at which the box just fills the window. With a 400 x 300 window at 1000 and a 100
    // x 100 group, sa and sn are 150, fa is 2.67, fn is 2 and E is 500.
    double E = mstk / std::min(fa, fn);
    if (E == 0 || !std::isfinite(E))
        E = 1;
    // Continuing with E = 500, an s of 1000 doubles the box to 300 x 300, which fits the window's
    // height at 1000. An s of 200 leaves it at 150 x 150.
    if (s > E) {
        sa *= s / E;
        sn *= s / E;
    }
    x = {ca - sa / 2, ca + sa / 2, ca + sa / 2, ca - sa / 2};
    y = {cn + sn / 2, cn + sn / 2, cn - sn / 2, cn - sn / 2};
    if (roter) {
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        // The box was laid out upright; here it is turned in place into the view's direction, with
        // radians made into gon.
        GM_RoterRektangel(rot / M_PI * 200.0, 5, x.data(), y.data(), &minA, &minN, &maxA, &maxN);
    }
    return true;
}

bool cAktGruppe::HentKartvindu(std::array<double, 8>& hjorner, double& mstk) const
{
    double rot = 0;
    return vert().HentVindu(hjorner, mstk, rot);
}

void cAktGruppe::SettKartvindu(const std::array<double, 4>& x, const std::array<double, 4>& y)
{
    vert().ZoomTilVindu(x, y);
}

void cAktGruppe::Zoom(int32_t minsteMstk)
{
    std::array<double, 4> x{}, y{};
    // minsteMstk is a lower limit for the scale denominator, so a small group is not enlarged
    // beyond it. Without a computed window the map stays as it is.
    if (BeregnZoomVindu(minsteMstk, x, y))
        vert().ZoomTilVindu(x, y);
}

cAktGruppe& AktGruppe()
{
    // Never destroyed: jobs may read it while the program ends.
    static auto* g = new cAktGruppe();
    return *g;
}
