/*
 * Runs its searches through dfSok, which walks the foreground base, reads each group into the
 * base's buffer and lets a small test decide whether bit 4 is set. The tests take points, heights
 * and arc data from that buffer, so a test that reads other groups must first be done with its own
 * group or read it again. The set-up is fetched before the walk and used at the end, when bit 4 is
 * combined into the selection. dfSok clears bit 4 first, so marks left by an earlier search do not
 * count.
 */
#include "UtvalgDatafeil.h"

#include <cmath>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "RegionVerktoy.h"
#include "UT_Format.h"
#include "Utvalg.h"
#include "cRegion.h"
#include "CTirboOgrMapping.h"

namespace {

constexpr int32_t kDfLosEnde = 999;

struct DfGruppe {
    LC_BGR bgr;
    int16_t navn = 0;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
};

// One walk over the foreground base: the search's status text, bit 4
// cleared, each group read into the buffer and judged; stops at an abort.
// Returns the hits.
template <class Test>
int32_t dfSok(std::u16string_view status, Test erTreff)
{
    HL_StatusInfo(status);
    CTirbo* b = GF_Framgrunnsbase();
    if (!b)
        return 0;
    b->LC_ClrBtAlle(kUtvalgSokBit, kUtvalgSokBit);
    int32_t treff = 0;
    DfGruppe g;
    b->LC_InitNextBgr(&g.bgr);
    // The abort is tested before the next group is fetched. An aborted walk leaves bit 4 on the
    // hits so far, so the ending has to be told not to combine them.
    while (!UtvalgAvbrutt() && b->LC_NextBgr(&g.bgr, false)) {
        g.navn = b->LC_RxGr(&g.bgr, LC_LES_RB, &g.antGi, &g.antPkt, &g.info);
        if (g.navn < 0)
            continue;
        if (erTreff(*b, g)) {
            b->LC_SetBt(&g.bgr, kUtvalgSokBit);
            ++treff;
        }
    }
    return treff;
}

void dfAvslutt(const UtvalgValg& v, int32_t treff, std::u16string_view logg)
{
    const bool avbrutt = UtvalgAvbrutt();
    if (CTirbo* b = GF_Framgrunnsbase())
        UtvalgAvslutt(*b, kUtvalgSokBit, v, avbrutt);
    if (!logg.empty())
        HL_Logg(UT_Fmt(logg, treff));
}

bool dfLik(double a, double b) { return std::fabs(a - b) <= 1e-6; }

// Reads a group into the buffer; its name number (below 0 when missing) and
// point count.
int16_t dfLes(CTirbo& b, const LC_BGR& g, int32_t* pkt)
{
    int16_t gi = 0;
    uint16_t info = 0;
    return b.LC_RxGr(&g, LC_LES_RB, &gi, pkt, &info);
}

// Counts the ends of the drawn groups at the point (the group itself among
// them) and judges them by the connection choice.
bool EndeKnytning(CTirbo& b, int16_t valg, double ost, double nord)
{
    if ((valg & 7) == 7)
        return true;
    LC_GEOSOK sok;
    b.LC_SokOmr(&sok, ost - 0.01, nord - 0.01, ost + 0.01, nord + 0.01);
    int32_t antall = 0;
    LC_BGR t;
    for (bool f = ForsteTegnedeGruppe(&b, &sok, &t); f; f = NesteTegnedeGruppe(&b, &sok, &t)) {
        int32_t pkt = 0;
        if (dfLes(b, t, &pkt) < 0 || pkt < 1)
            continue;
        double a = 0, n = 0;
        b.LC_GetTK(1, &a, &n);
        if (dfLik(a, ost) && dfLik(n, nord))
            ++antall;
        // A group of one point has one end and must not count twice. A closed ring has both ends
        // at the point and counts two.
        if (pkt > 1) {
            b.LC_GetTK(pkt, &a, &n);
            if (dfLik(a, ost) && dfLik(n, nord))
                ++antall;
        }
    }
    b.LC_AvsluttSok(&sok);
    // As the group itself counts, 1 means that nothing else ends here, 2 one other end and 3 or
    // more several. With bits 2 and 4 set, a count of 1 fails while 2 and 3 pass. No bit set gives
    // no hit; all three were answered above without a search.
    return ((valg & 4) && antall > 2) || ((valg & 2) && antall == 2) || ((valg & 1) && antall == 1);
}

} // namespace

bool UtvalgHoydeErFeil(const UtvalgHoydePost& p, double h)
{
    // Tested first, for the value that stands for a missing height would otherwise be compared
    // with the limits as a number.
    if (h == kIngenHoyde)
        return p.velgMangler;
    const double G = p.storreEnn, L = p.lavereEnn;
    // With both switches on, the larger limit decides the meaning. G 100 and L 10 make 5 and 120
    // errors but not 50; G 10 and L 100 make 50 an error but not 5 or 120. A height equal to a
    // limit passes, and equal limits give no hit.
    if (p.velgStorre && p.velgLavere) {
        if (G > L)
            return h < L || h > G;
        if (L > G)
            return G < h && h < L;
        return false;
    }
    if (p.velgStorre)
        return h > G;
    if (p.velgLavere)
        return h < L;
    return false;
}

int32_t UtvalgUtenforOmraade()
{
    const UtvalgValg v = UtvalgHentValg();
    CTirbo* b = GF_Framgrunnsbase();
    if (!b)
        return 0;
    CTirboOgrMapping mapping(b);
    CLagAdmin* admin = HentLagAdmin();
    const int16_t koordsys = admin ? admin->HentKoordsys() : -9999;
    int32_t besokt = 0;
    const int32_t treff = dfSok(u"Velger utenfor ..OMRÅDE fra filhodet", [&](CTirbo& t, const DfGruppe& g) {
        if (besokt++ % 1000 == 0)
            HL_StatusAntall(besokt - 1);
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        t.LC_GetFiOm(g.bgr.pFil, &minA, &minN, &maxA, &maxN);
        // Surfaces go through the region test unless flatePunkt is on, which judges them by the
        // same window test as other groups. A group without points is no hit there, as it has no
        // place to judge.
        if (g.navn != L_FLATE || v.flatePunkt) {
            if (g.antPkt < 1)
                return false;
            return !t.LC_GrBerorerVindu(minA, minN, maxA, maxN);
        }
        cRegion region;
        const double a[5] = {minA, maxA, maxA, minA, minA};
        const double n[5] = {minN, minN, maxN, maxN, minN};
        region.SettPolygon(5, a, n, koordsys);
        return !GruppeTrefferRegion(mapping, region);
    });
    HL_StatusAntall(besokt);
    dfAvslutt(v, treff, u"\n%ld grupper funnet utenfor baseområdet.");
    return treff;
}

int32_t UtvalgKorte(const UtvalgKortPost& p)
{
    const UtvalgValg v = UtvalgHentValg();
    const int32_t treff = dfSok(u"Velger korte grupper", [&](CTirbo& t, const DfGruppe& g) {
        if (g.navn < L_LINJE || g.navn > L_SIRKELP || g.antPkt < 1)
            return false;
        double lengde = 0.0;
        if (!t.LC_BeregnLengde3D(&lengde))
            lengde = t.LC_BeregnLengde();
        double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
        t.LC_GetTK(1, &a1, &n1);
        t.LC_GetTK(g.antPkt, &a2, &n2);
        // The point kept is the end opposite the loose one, for its connections are what is
        // judged. If both ends carry 999, the test of point 1 wins and the last point is judged.
        // The length is compared before the costlier search in the base.
        if (p.ende & 1) {
            double ea = 0, en = 0;
            if (t.LC_GetKp(1) == kDfLosEnde)
                ea = a2, en = n2;
            else if (t.LC_GetKp(g.antPkt) == kDfLosEnde)
                ea = a1, en = n1;
            else
                return false;
            if (lengde >= p.lengde)
                return false;
            // The walk's buffer is the group itself: the search below reads
            // other groups, and nothing more is read of this one.
            return EndeKnytning(t, p.knytning, ea, en);
        }
        if ((p.ende & 2) && !(dfLik(a1, a2) && dfLik(n1, n2)))
            return false;
        return lengde < p.lengde;
    });
    const bool avbrutt = UtvalgAvbrutt();
    if (CTirbo* b = GF_Framgrunnsbase())
        UtvalgAvslutt(*b, kUtvalgSokBit, v, avbrutt);
    if (!avbrutt)
        HL_Logg(UT_Fmt(u"\n%ld grupper er kortere enn %.2f m.", treff, p.lengde));
    return treff;
}

int32_t UtvalgFlateIFlate(int32_t nivaa)
{
    const UtvalgValg v = UtvalgHentValg();
    const int32_t treff = dfSok(u"Velger flate i flate", [&](CTirbo& t, const DfGruppe& g) {
        if (g.navn != L_FLATE || g.antPkt < 1)
            return false;
        const LC_BGR selv = g.bgr;
        double ost = 0, nord = 0;
        t.LC_GetTK(1, &ost, &nord);
        LC_GEOSOK sok;
        t.LC_SokOmrHeltall(&sok, ost - 0.5, nord - 0.5, ost + 0.5, nord + 0.5);
        int32_t c = 0;
        LC_BGR h;
        for (bool f = ForsteTegnedeGruppe(&t, &sok, &h); f; f = NesteTegnedeGruppe(&t, &sok, &h)) {
            int32_t pkt = 0;
            if (dfLes(t, h, &pkt) != L_FLATE)
                continue;
            if (t.LC_PunktIYtreAvgrensning(ost, nord) != 0)
                ++c;
        }
        t.LC_AvsluttSok(&sok);
        int32_t pkt = 0;
        dfLes(t, selv, &pkt);
        // The loop does not leave out the surface itself. In a nest of three the outermost thus
        // counts 1, the middle one 2 and the innermost 3, so level 1 takes the outermost and the
        // innermost, level 0 the middle one. Without the test for c above 0, a point found inside
        // no surface would pass at level 0, as 0 % 2 is 0.
        return c > 0 && c % 2 == nivaa;
    });
    dfAvslutt(v, treff, u"");
    return treff;
}

int32_t UtvalgHoydefeil(const UtvalgHoydePost& p)
{
    const UtvalgValg v = UtvalgHentValg();
    int32_t feilpunkt = 0;
    const int32_t treff = dfSok(u"Velger grupper med høydefeil", [&](CTirbo& t, const DfGruppe& g) {
        bool merk = false;
        // The loop goes on after the first error, since feilpunkt counts points and treff groups:
        // two bad points in one group give 2 and 1.
        for (int32_t i = 1; i <= g.antPkt; ++i)
            if (UtvalgHoydeErFeil(p, t.LC_GetHoyde(i))) {
                ++feilpunkt;
                merk = true;
            }
        return merk;
    });
    const bool avbrutt = UtvalgAvbrutt();
    // The common ending is spelled out here to fit in the reset and the redraw. The redraw comes
    // after the bits are combined and the filter is on, so that the map shows the new selection.
    if (CTirbo* b = GF_Framgrunnsbase()) {
        // Reset only once the marking is whole: an aborted search leaves
        // the selection as it was.
        if (p.nullstill && !avbrutt)
            b->LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
        if (!avbrutt)
            b->LC_KombinerBt(kUtvalgSokBit, kUtvalgBit, UtvalgKombineringsmodus(v));
        SlaPaUtvalgFilter();
        GaaTilForsteIUtvalg();
        if (p.tegnNytt)
            UtvalgTegnKartet();
        VisUtvalgStatus();
    }
    HL_Logg(UT_Fmt(u"\n%ld høydefeil funnet i %ld grupper.", feilpunkt, treff));
    return treff;
}

int32_t UtvalgUnormale()
{
    const UtvalgValg v = UtvalgHentValg();
    const int32_t treff = dfSok(u"Velger \"unormale\" datagrupper", [&](CTirbo& t, const DfGruppe& g) {
        const double u = g.bgr.pFil ? g.bgr.pFil->dGavloOpplosning : 0.0;
        const auto buehoyde = [&](double r, double sveip) {
            if (u <= 0.0)
                return false;
            // The height of the arc over its chord, held against twice u. Radius 100 and a sweep
            // of 0.01 radians give about 0.00125, below the 0.02 of a u of 0.01, so the arc is a
            // hit; a sweep of 0.1 gives about 0.125 and passes. The absolute value gives a sweep
            // and its remainder to a full turn the same height.
            return std::fabs(r) * (1.0 - std::fabs(std::cos(sveip / 2.0))) < 2.0 * u;
        };
        double ca = 0, cn = 0, start = 0, sveip = 0, r = 0;
        switch (g.navn) {
        case L_PUNKT:
            return g.antPkt > 1;
        case L_LINJE:
        case L_KURVE:
            return g.antPkt == 1;
        case L_BUE: {
            double a1, n1, a2, n2;
            int16_t stor = 0;
            // If the parameters cannot be read, the || skips the centre computation, whose input
            // would be unset. Either failure makes the arc a hit.
            if (!t.LC_GetBuePar(0, &a1, &n1, &a2, &n2, &r, &stor) ||
                !GM_BueSentrum(a1, n1, a2, n2, r, stor, &ca, &cn, &start, &sveip))
                return true;
            return buehoyde(r, sveip);
        }
        case L_BUEP: {
            double a1, n1, am, nm, a2, n2;
            if (!t.LC_GetBuepPunkter(0, &a1, &n1, &am, &nm, &a2, &n2) ||
                !GM_BuepSentrum(a1, n1, am, nm, a2, n2, &ca, &cn, &r, &start, &sveip))
                return true;
            return buehoyde(r, sveip);
        }
        case L_SIRKEL:
            return !t.LC_GetSirkelPar(&ca, &cn, &r);
        case L_SIRKELP: {
            double a1, n1, a2, n2, a3, n3;
            return !t.LC_GetSirkelpPunkter(&a1, &n1, &a2, &n2, &a3, &n3) ||
                   !GM_SirkelpSentrum(a1, n1, a2, n2, a3, n3, &ca, &cn, &r, &start, &sveip);
        }
        case L_FLATE:
            return (g.info & GI_REF) == 0 || g.antPkt > 1;
        case L_SYMBOL:
            return g.antPkt > 3;
        default:
            return false;
        }
    });
    dfAvslutt(v, treff, u"\n%ld ulovlige grupper funnet.");
    return treff;
}

int32_t UtvalgUtenEgenskap()
{
    const UtvalgValg v = UtvalgHentValg();
    const int32_t treff =
        dfSok(u"Velger grupper uten egenskap", [](CTirbo&, const DfGruppe& g) { return g.antGi == 1; });
    dfAvslutt(v, treff, u"\n%ld grupper mangler egenskap i GINFO.");
    return treff;
}

int32_t UtvalgUtenKoordinater()
{
    const UtvalgValg v = UtvalgHentValg();
    const int32_t treff = dfSok(u"Velger grupper uten koordinater", [](CTirbo&, const DfGruppe& g) {
        // L_HODE and L_DEF are left out, so a head without points is not reported.
        return g.navn != L_HODE && g.navn != L_DEF && g.antPkt == 0 && g.bgr.lNr > 0;
    });
    dfAvslutt(v, treff, u"\n%ld grupper mangler koordinater.");
    return treff;
}
