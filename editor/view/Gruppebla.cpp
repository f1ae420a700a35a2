/*
 * Moves the current group, held by the shared object from AktGruppe(), to another group or point
 * and shows it. The group browsers take a serial-number search from that object, step it, and on
 * success store it back before ViVisGruppe makes the hit current. HoppTilGinfo instead writes
 * selection lines, tests groups against them and shows the result itself. The last jump is kept in
 * a global under its own mutex.
 */
#include "Gruppebla.h"

#include <array>
#include <climits>
#include <mutex>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaUi.h"
#include "LC_Utvalg.h"
#include "LangJobb.h"
#include "UT_Format.h"
#include "VisVariabler.h"
#include "cAktGruppe.h"

namespace {

std::mutex& gbLaas()
{
    static std::mutex m;
    return m;
}
ViHoppPost g_gbSiste;

void gbNotis(std::u16string_view tekst) { HL_VisNotis(tekst); }

void gbFantIkke()
{
    HentKovlaUi().Pip(PipType::Advarsel);
    HL_StatusFeil(u"Fant ikke gruppen!", false);
}

// The group to browse from: the current one, or the remembered one.
bool gbUtgangspunkt(CTirbo** base, LC_BGR* bgr)
{
    cAktGruppe& akt = AktGruppe();
    if (akt.Hent(base, bgr))
        return true;
    return akt.HentHuskGruppe(base, bgr);
}

// A value as a selection line takes it: quoted when it holds a blank, a
// comma or a semicolon; empty when it holds both quotes.
bool gbVerdi(const std::u16string& v, std::u16string& ut)
{
    // The kind of quote that does not occur in the value goes round it: 5" becomes '5"', and a b
    // becomes "a b". A value without quotes or separators stays bare, and an empty one stays
    // empty.
    const bool dobbel = v.find(u'"') != std::u16string::npos, enkel = v.find(u'\'') != std::u16string::npos;
    if (dobbel && enkel)
        return false;
    const bool skille = v.find_first_of(u" \t,;") != std::u16string::npos;
    if (dobbel)
        ut = u"'" + v + u"'";
    else if (skille || enkel)
        ut = u"\"" + v + u"\"";
    else
        ut = v;
    return true;
}

} // namespace

// vbgr must point to an LC_BGR. SettGruppe comes first because the calls after it are given no
// group and work on the current one.
void ViVisGruppe(CTirbo* base, const void* vbgr)
{
    const auto* bgr = static_cast<const LC_BGR*>(vbgr);
    cAktGruppe& akt = AktGruppe();
    akt.SettGruppe(base, bgr, 1);
    const cUthevingVariabler u = UthevingVariabler().Hent();
    if (u.Zoom)
        akt.Zoom(u.ZoomMstk);
    akt.Oppdater();
    akt.Marker();
    akt.VisInfo(false);
}

void VisNesteForrigeGruppe(int32_t modus)
{
    CTirbo* base = nullptr;
    LC_BGR bgr;
    if (!gbUtgangspunkt(&base, &bgr) || !base || !base->LC_ErFilpeker(bgr.pFil)) {
        gbNotis(kViIngenAktiv);
        return;
    }
    const bool filter = base == GF_Framgrunnsbase() && UtvalgAktivt() != 0;
    // With a selection active in the foreground base, browsing stays among groups whose bit 1
    // equals that of the starting group, so from an unselected group it goes to unselected ones.
    // VisGruppeValg differs: it always asks for bit 1 set.
    const int16_t bit = filter ? base->LC_GetBt(&bgr, 1) : 0;
    LC_SNRSOK sok = AktGruppe().HentSok();
    // A stored search in another file cannot be stepped from here, so a new one is set up in this
    // group's file. The group is then read so that LC_GetSn can give its serial number as the
    // place to step from.
    if (sok.pFil != bgr.pFil) {
        base->LC_SBSn(&sok, bgr.pFil, 1, INT32_MAX);
        LC_GR_PARA p;
        if (base->LC_RxGrRec(&bgr, LC_LES_RB, &p))
            sok.lAktSnr = base->LC_GetSn();
    }
    const auto forste = [&](LC_SNRSOK& s, LC_BGR* g) {
        return filter ? base->LC_FFSnBt(&s, 1, g, bit) : base->LC_FFSn(&s, g);
    };
    const auto siste = [&](LC_SNRSOK& s, LC_BGR* g) {
        return filter ? base->LC_FLSnBt(&s, 1, g, bit) : base->LC_FLSn(&s, g);
    };
    LC_BGR funnet;
    bool ok = false;
    if (modus == VI_GR_FORSTE) {
        ok = forste(sok, &funnet) != 0;
    } else if (modus == VI_GR_SISTE) {
        ok = siste(sok, &funnet) != 0;
    } else if (modus == VI_GR_NESTE || modus == VI_GR_FORRIGE) {
        const bool bakover = modus == VI_GR_FORRIGE;
        ok = (bakover ? (filter ? base->LC_FPSnBt(&sok, 1, &funnet, bit) : base->LC_FPSn(&sok, &funnet))
                      : (filter ? base->LC_FNSnBt(&sok, 1, &funnet, bit) : base->LC_FNSn(&sok, &funnet))) != 0;
        LC_FILADM* fil = bgr.pFil;
        // On through the following files, and round once from the other end.
        for (int runde = 0; !ok && runde < 2; ++runde) {
            // The first round takes the files beyond the current one, the second begins at the
            // other end. With files A, B and C and a start in B, next tries C, gives the notice,
            // then tries A, B and C. The starting file comes up again, so its groups before the
            // start are reached too.
            while (!ok && base->LC_NextFil(&fil, bakover)) {
                base->LC_SBSn(&sok, fil, 1, INT32_MAX);
                ok = (bakover ? siste(sok, &funnet) : forste(sok, &funnet)) != 0;
            }
            if (!ok && runde == 0) {
                gbNotis(bakover ? kViForstePassert : kViSistePassert);
                base->LC_InitNextFil(&fil);
            }
        }
        if (!ok)
            AktGruppe().Nullstill();
    }
    if (!ok) {
        gbFantIkke();
        return;
    }
    AktGruppe().SettSok(sok);
    ViVisGruppe(base, &funnet);
}

// Stays within the file of the current state, unlike VisNesteForrigeGruppe, and wraps round inside
// it. A given serial number is looked up without regard to the selection.
void VisGruppeValg(int32_t modus, int32_t snr)
{
    cAktGruppe& akt = AktGruppe();
    const cAktGruppeTilstand t = akt.Tilstand();
    CTirbo* base = t.filBase ? t.filBase : t.base;
    if (!base)
        return;
    LC_FILADM* fil = t.fil;
    if (!fil || !base->LC_ErFilpeker(fil)) {
        gbFantIkke();
        return;
    }
    const bool filter = base == GF_Framgrunnsbase() && UtvalgAktivt() != 0;
    LC_SNRSOK sok = akt.HentSok();
    if (sok.pFil != fil)
        base->LC_SBSn(&sok, fil, 1, INT32_MAX);
    LC_BGR funnet;
    bool ok = false;
    switch (modus) {
    case VI_GR_SNR:
        ok = base->LC_MoveSn(&sok, snr, &funnet) != 0;
        break;
    case VI_GR_FORSTE:
        ok = (filter ? base->LC_FFSnBt(&sok, 1, &funnet, 1) : base->LC_FFSn(&sok, &funnet)) != 0;
        break;
    case VI_GR_SISTE:
        ok = (filter ? base->LC_FLSnBt(&sok, 1, &funnet, 1) : base->LC_FLSn(&sok, &funnet)) != 0;
        break;
    case VI_GR_NESTE:
    case VI_GR_FORRIGE: {
        CTirbo* b = nullptr;
        LC_BGR g;
        if (!gbUtgangspunkt(&b, &g)) {
            gbNotis(kViIngenAktiv);
            break;
        }
        const bool neste = modus == VI_GR_NESTE;
        ok = (neste ? (filter ? base->LC_FNSnBt(&sok, 1, &funnet, 1) : base->LC_FNSn(&sok, &funnet))
                    : (filter ? base->LC_FPSnBt(&sok, 1, &funnet, 1) : base->LC_FPSn(&sok, &funnet))) != 0;
        if (!ok) {
            gbNotis(neste ? kViSistePassert : kViForstePassert);
            ok = (neste ? (filter ? base->LC_FFSnBt(&sok, 1, &funnet, 1) : base->LC_FFSn(&sok, &funnet))
                        : (filter ? base->LC_FLSnBt(&sok, 1, &funnet, 1) : base->LC_FLSn(&sok, &funnet))) != 0;
        }
        break;
    }
    default:
        break;
    }
    if (!ok) {
        gbFantIkke();
        return;
    }
    akt.SettSok(sok);
    ViVisGruppe(base, &funnet);
}

void VisPunkt(int32_t modus)
{
    cAktGruppe& akt = AktGruppe();
    CTirbo* base = nullptr;
    LC_BGR bgr;
    LC_GR_PARA para;
    int32_t pnr = 0;
    if (!akt.Hent(&base, &bgr, &para, &pnr))
        return;
    const int32_t ant = para.lAntPkt;
    int32_t ny = pnr;
    switch (modus) {
    // Next stops at the last point and previous at 0, where the window is left unmoved. A positive
    // modus is taken as it stands, even beyond the point count.
    case VI_PKT_FORSTE: ny = 1; break;
    case VI_PKT_NESTE: ny = std::min(pnr + 1, ant); break;
    case VI_PKT_FORRIGE: ny = std::max(pnr - 1, 0); break;
    case VI_PKT_SISTE: ny = ant; break;
    default: ny = modus > 0 ? modus : pnr; break;
    }
    akt.SettPunktNr(ny);
    std::array<double, 8> h{};
    double mstk = 0;
    // LesGruppe stands last, so the group is read when panning is on, the point number is in range
    // and a window exists. LC_GetTK below needs the group read.
    if (UthevingVariabler().Hent().PanorerPunkt && ny >= 1 && ny <= ant && akt.HentKartvindu(h, mstk) &&
        akt.LesGruppe()) {
        double o = 0, n = 0;
        base->LC_GetTK(ny, &o, &n);
        std::array<double, 4> x{h[0], h[2], h[4], h[6]}, y{h[1], h[3], h[5], h[7]};
        int16_t hvor = 0;
        double e = 0, eh = 0, ed = 0;
        base->LC_GetCurEnhet(bgr.pFil, &hvor, &e, &eh, &ed);
        if (!GM_PunktIFirkant(e, o, n, x.data(), y.data())) {
            // The point becomes the centre; size and rotation stay.
            const double da = o - (x[0] + x[1] + x[2] + x[3]) / 4, dn = n - (y[0] + y[1] + y[2] + y[3]) / 4;
            for (size_t i = 0; i < 4; ++i)
                x[i] += da, y[i] += dn;
            akt.SettKartvindu(x, y);
        }
    }
    akt.VisInfo(true);
}

// True with *antall 0 means there is nothing to search for. For navn .A with values 5 and 7 the
// lines are VELG .A#1 = 5 and OG .A#2 = 7. Without verdi1 the other values are left out, and
// verdi3 is used when verdi2 is filled in.
bool ViHoppLinjer(const ViHoppPost& p, std::u16string linjer[3], int* antall)
{
    *antall = 0;
    if (p.navn.empty() || p.navn[0] != u'.')
        return true;
    // The name is written without quotes, so a blank, separator or quote in it would break up the
    // line.
    if (p.navn.find_first_of(u" \t,;\"'") != std::u16string::npos) {
        HL_StatusFeil(u"Egenskapsnavnet kan ikke brukes i et utvalg.", false);
        return false;
    }
    std::u16string v1, v2, v3;
    if (!gbVerdi(p.verdi1, v1) || !gbVerdi(p.verdi2, v2) || !gbVerdi(p.verdi3, v3)) {
        HL_StatusFeil(u"En verdi med både \" og ' kan ikke brukes i et utvalg.", false);
        return false;
    }
    if (p.verdi1.empty()) {
        linjer[(*antall)++] = UT_Fmt(u"VELG %s AL", p.navn);
        return true;
    }
    linjer[(*antall)++] = UT_Fmt(u"VELG %s#1 = %s", p.navn, v1);
    if (!p.verdi2.empty()) {
        linjer[(*antall)++] = UT_Fmt(u"OG %s#2 = %s", p.navn, v2);
        if (!p.verdi3.empty())
            linjer[(*antall)++] = UT_Fmt(u"OG %s#3 = %s", p.navn, v3);
    }
    return true;
}

ViHoppPost ViSisteHopp()
{
    std::lock_guard l(gbLaas());
    return g_gbSiste;
}

void HoppTilGinfo(const ViHoppPost& post)
{
    cAktGruppe& akt = AktGruppe();
    CTirbo* base = nullptr;
    LC_BGR aktBgr;
    int32_t pnr = 0;
    if (!akt.Hent(&base, &aktBgr, nullptr, &pnr) || base != GF_Framgrunnsbase())
        return;
    {
        std::lock_guard l(gbLaas());
        // Stored before the lines are made, so a jump that is refused or finds nothing is
        // remembered too.
        g_gbSiste = post;
    }
    std::u16string linjer[3];
    int antall = 0;
    const bool ok = ViHoppLinjer(post, linjer, &antall);
    std::unique_ptr<LC_UTVALG_BLOKK> blokk = base->LC_NyUtvalgBlokk();
    LC_BGR funnet;
    bool har = false;
    if (ok && antall > 0) {
        for (int i = 0; i < antall; ++i)
            base->LC_AppUtvalgLinje(blokk.get(), linjer[i], LU_GRUPPE);
        LC_BGR g = aktBgr;
        const auto prov = [&](const LC_BGR& kandidat) {
            LC_GR_PARA p;
            // The group must be read before LC_TestUtvalg, which is given no group of its own to
            // test.
            return kandidat.lNr > 0 && base->LC_RxGrRec(&kandidat, LC_LES_RB, &p) && base->LC_TestUtvalg(blokk.get());
        };
        // The search runs from the group after the current one to the end, then from the start up
        // to the current one, which is not tested itself. With five groups and the third current,
        // the order is 4, 5, 1, 2. har is checked before LC_NextBgr, so g still holds the hit when
        // a loop ends.
        while (!har && !LJ_ErAvbrutt() && base->LC_NextBgr(&g, false))
            har = prov(g);
        if (!har && !LJ_ErAvbrutt()) {
            base->LC_InitNextBgr(&g);
            while (!har && !LJ_ErAvbrutt() && base->LC_NextBgr(&g, false) && !CTirbo::LC_ErLikBgr(&g, &aktBgr))
                har = prov(g);
        }
        if (har)
            funnet = g;
    }
    if (har) {
        akt.SettGruppe(base, &funnet, 1);
    } else {
        // A search without a hit, a refused jump and a cancelled job end here, with the old group
        // set again at its old point.
        akt.SettGruppe(base, &aktBgr, pnr);
    }
    base->LC_FrigiUtvalgBlokk(blokk);
    akt.Oppdater();
    const cUthevingVariabler u = UthevingVariabler().Hent();
    if (u.Zoom)
        akt.Zoom(u.ZoomMstk);
    akt.Marker();
    akt.VisInfo(false);
}

void VisAktuellGruppe()
{
    AktGruppe().Marker(1);
    double o = 0, n = 0;
    CLagAdmin* admin = HentLagAdmin();
    // The marking is set again at the position it already has; without a marking nothing is set.
    if (admin && admin->HentMarkering(o, n))
        admin->SettMarkering(o, n);
}
