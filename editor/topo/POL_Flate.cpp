/*
 * Builds area polygons from a node network. POL_BeregnFlate scans westwards from a point for a
 * group, POL_Nost follows the group ends from node to node until the ring closes, and POL_FinnOyer
 * adds the rings inside it as islands. They share state through bits on the groups in the base:
 * POL_BIT_RING keeps the groups of rings in progress out of the searches and is taken off again,
 * while the left and right bits record which direction of a group is used up and stay after a
 * successful calculation. Many helpers work on the group in the base's buffer, so the reading
 * order matters.
 */
#include "POL_Flate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "HL_Melding.h"
#include "KP_Nettverk.h"
#include "UT_Format.h"

namespace {

bool polErSirkel(int16_t type)
{
    return type == L_SIRKEL || type == L_SIRKELP;
}

// A range test that covers both arcs and circles; it holds only as long as these kinds are
// numbered next to each other.
bool polErBue(int16_t type)
{
    return type >= L_BUE && type <= L_SIRKELP;
}

// A missing file or a unit that is not positive gives 0.01, so tolerances and strip sizes derived
// from it are above zero.
double polEnhet(const LC_FILADM* pFil)
{
    return pFil && pFil->TransPar.Enhet > 0.0 ? pFil->TransPar.Enhet : 0.01;
}

std::u16string polFilnavn(CTirbo& base, LC_FILADM* pFil)
{
    const char16_t* n = pFil ? base.LC_GetFiNa(pFil) : nullptr;
    return n ? std::u16string(n) : std::u16string();
}

constexpr HL_Tekst kPolTekster[] = {
    {602, u"3,Nøsting avbrutt. Finner ikke flere datagrupper."},
    {603, u"2,Ikke funnet datagruppe til venstre for utg.pkt."},
    {605, u"2,Du har avbrutt med Esc."},
    {611, u"3,Datagruppa allerede nøstet i denne retningen, feil med nøsting. - (Se logfil)"},
    {612, u"3,Feil ved nøsting, finner om igjen datagruppe. Avbryter. - (Se logfil)"},
    {615, u"2,Polygonisering avbrutt med Esc."},
    {619, u"3,Feil ved beregning av hjelpeflate for kontroll av datasettets ytre avgrensning."},
};

// Numbered messages of the module, shown only in display mode 2.
void polMelding(const POL_OPPSETT& o, int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    if (o.VisningsModus == 2)
        POL_Melding(nr, etikett, tekst);
}

void polDump(const CTirboGeometriTrase& ring)
{
    HL_LoggFormatert(u"Dump av nøstet polygon:\n");
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        // A minus sign marks an element that is walked against its own point order.
        HL_LoggFormatert(u"%12d\n", el->Retning ? -el->Snr : el->Snr);
    }
}

std::unique_ptr<CTirboGeometriElement> polElement(CTirbo& base, const KP_NETTGRUPPE* g, int32_t retning)
{
    // The end points are given in the group's own order for both directions; only retning tells
    // which way the ring runs through it.
    auto el = std::make_unique<CTirboGeometriElement>(&base, &g->bgr, retning, g->serienr);
    el->SettEndepunkter(g->start->ost, g->start->nord, g->slutt->ost, g->slutt->nord);
    return el;
}

// A circle forms a ring by itself.
std::unique_ptr<CTirboGeometriElement> polSirkelElement(CTirbo& base, const LC_BGR& bgr, int32_t retning)
{
    // Point 1 serves as both start and end, so the element closes on itself. The read replaces the
    // group in the buffer.
    base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    double e = 0.0, n = 0.0;
    base.LC_GetTK(1, &e, &n);
    auto el = std::make_unique<CTirboGeometriElement>(&base, &bgr, retning, base.LC_GetSn());
    el->SettEndepunkter(e, n, e, n);
    return el;
}

std::u16string polNavn(CTirbo& base, const LC_BGR& bgr)
{
    CTirboHuskBgr husk(base);
    if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return {};
    return base.LC_GetGi(1);
}

void polSettBitRing(CTirbo& base, CTirboGeometriTrase& ring, bool sett)
{
    // Set and clear go through the ring's present elements, so a ring must not be emptied or
    // changed between the two, or bits would be left behind.
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const LC_BGR& b = ring.Element(i)->Bgr;
        if (sett)
            base.LC_SetBt(&b, POL_BIT_RING);
        else
            base.LC_ClrBt(&b, POL_BIT_RING);
    }
}

// The test points of a ring's elements: every segment's midpoint in the
// strict form, else the first of each element.
std::vector<std::pair<double, double>> polTestpunkter(CTirbo& base, CTirboGeometriTrase& ring, bool streng)
{
    std::vector<std::pair<double, double>> v;
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const LC_BGR& b = ring.Element(i)->Bgr;
        int32_t antPkt = 0;
        if (base.LC_RxGr(&b, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
            continue;
        // Five points give the midpoints of segments 1 to 4 in the strict form. The lower limit of
        // 1 lets a group with a single point supply that point.
        const int32_t siste = streng ? std::max(1, antPkt - 1) : 1;
        for (int32_t kk = 1; kk <= siste; ++kk) {
            double e = 0.0, n = 0.0;
            if (POL_PunktPaaGruppe(base, kk, &e, &n))
                v.emplace_back(e, n);
        }
    }
    return v;
}

} // namespace

void POL_Melding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    // The texts are registered before the first message and only once, even when several threads
    // report at the same time.
    static std::once_flag registrert;
    std::call_once(registrert, [] { HL_LeggTilTekster(kPolTekster); });
    HL_ModulMelding(u"POLYGON", nr, etikett, tekst);
}

std::vector<LC_BGR> POL_GrupperIOmr(CTirbo& base, double minA, double minN, double maxA, double maxN)
{
    // The hits are collected and the search ended before the caller sees them, so the caller can
    // read and mark groups with no search open.
    std::vector<LC_BGR> v;
    LC_GEOSOK sok;
    base.LC_SokOmr(&sok, minA, minN, maxA, maxN);
    LC_BGR b;
    for (int16_t ok = base.LC_SokFoerste(&sok, &b); ok; ok = base.LC_SokNeste(&sok, &b))
        v.push_back(b);
    base.LC_AvsluttSok(&sok);
    return v;
}

bool POL_KONTEKST::Avbrutt() const
{
    // Without a callback the run cannot be aborted.
    return avbrutt ? avbrutt() : false;
}

bool POL_PunktPaaGruppe(CTirbo& base, int32_t k, double* ost, double* nord)
{
    // Gives a point on the buffer group, away from its ends where possible: ends are shared with
    // other groups at the nodes and say little about which side of a ring the group lies on. For
    // lines k is the segment number, while arcs ignore it. False means no group, no points or an
    // arc that cannot be computed.
    LC_BGR bgr;
    if (!base.LC_GetCurBgr(&bgr) || bgr.lNr < 0)
        return false;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = base.LC_GetGrPara(&antGi, &antPkt, &info);
    if (antPkt < 1)
        return false;
    if (polErBue(type)) {
        double se = 0.0, sn = 0.0, r = 0.0, t0 = 0.0, s = 0.0;
        int16_t feil = 0;
        // Takes the angle halfway through the sweep, in radians counted from east towards north:
        // centre (0, 0), r 10, start 0 and sweep pi give (0, 10).
        if (!base.LC_BeregnBue(0, &se, &sn, &r, &t0, &s, &feil))
            return false;
        *ost = se + r * std::cos(t0 + s / 2.0);
        *nord = sn + r * std::sin(t0 + s / 2.0);
        return true;
    }
    // Segment k runs from point k to k + 1, so k must be below the number of points; (0, 0) and
    // (4, 2) give (2, 1). Any other k falls through to the last point.
    if (k > 0 && k < antPkt) {
        double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
        base.LC_GetTK(k, &e1, &n1);
        base.LC_GetTK(k + 1, &e2, &n2);
        *ost = (e1 + e2) / 2.0;
        *nord = (n1 + n2) / 2.0;
        return true;
    }
    base.LC_GetTK(antPkt, ost, nord);
    return true;
}

int16_t POL_FinnVenstreGruppe(CTirbo& base, KP_NETTVERK& nett, double* ost, double nord, double vestGrense,
                              LC_FILADM* pFil, const POL_KONTEKST& k, LC_BGR* funnet, int32_t* retning)
{
    // Searches strip by strip westwards and takes the crossing nearest to *ost on a horizontal
    // scan line. On success *ost is moved to that crossing, so a new call goes on from there; on
    // failure it is left as it was.
    double minA = 0.0, minN = 0.0, maxA = 0.0, maxN = 0.0;
    if (!pFil || !base.LC_GetBaseOmr(&minA, &minN, &maxA, &maxN))
        return 0;
    const double enhet = polEnhet(pFil);
    // A strip is a tenth of the base's width and reaches a thousandth of its height to each side
    // of the scan line. A base without extent in one direction uses the unit instead, since a zero
    // width would never move the loop.
    double w = (maxA - minA) / 10.0;
    double h = (maxN - minN) / 1000.0;
    if (!(w > 0.0))
        w = enhet;
    if (!(h > 0.0))
        h = enhet;
    // Lifts the scan line off the coordinate grid: nord 100 with unit 0.01 gives 100.0001. A line
    // running through a vertex at height 100 is then crossed once, not touched by both of its
    // segments.
    const double nStr = nord + enhet / 100.0;
    double c = *ost;
    std::vector<LC_BGR> treff;
    do {
        bool har = false;
        double bestAvstand = 0.0, bestOst = 0.0;
        LC_BGR best;
        int32_t bestRetning = 0;
        LC_GEOSOK sok;
        base.LC_SokOmr(&sok, c - w, nStr - h, c, nStr + h);
        treff.clear();
        LC_BGR bgr;
        for (int16_t ok = base.LC_SokFoersteFil(&sok, pFil, &bgr); ok; ok = base.LC_SokNesteFil(&sok, pFil, &bgr))
            treff.push_back(bgr);
        base.LC_AvsluttSok(&sok);
        // Keeps the easternmost crossing in the strip. The west edge is included and the east edge
        // is not, so a crossing belongs to one strip only, and the one at which an earlier call
        // stopped is not taken again.
        auto vurder = [&](double e, const LC_BGR& b, int32_t r) {
            if (e >= c - w && e < c && (!har || c - e < bestAvstand)) {
                har = true;
                bestAvstand = c - e;
                bestOst = e;
                best = b;
                bestRetning = r;
            }
        };
        for (const LC_BGR& b : treff) {
            if (!k.IUtvalg(b) || base.LC_GetBt(&b, POL_BIT_RING))
                continue;
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            const int16_t type = base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info);
            if (type < L_LINJE || type > L_SIRKELP)
                continue;
            // A line or arc must be in the network to be followed from node to node. A circle is a
            // ring by itself and needs no entry there.
            if (!polErSirkel(type) && !nett.FinnGruppe(b))
                continue;
            if (base.LC_RxGr(&b, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
                continue;
            if (polErBue(type)) {
                GM_BUE bue{};
                int16_t feil = 0;
                if (!base.LC_BeregnBue(0, &bue.sentrumOst, &bue.sentrumNord, &bue.radius, &bue.start, &bue.sveip,
                                       &feil)) {
                    HL_LoggFormatert(u"Greide ikke å lese inn \"bue/sirkel\", snr %ld\n", base.LC_GetSn());
                    continue;
                }
                double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
                const int ant = GM_SkjaeringSirkelLinje(bue, c - w, nStr, c, nStr, &e1, &n1, &e2, &n2);
                if (ant < 1)
                    continue;
                double e = e1, n = n1;
                // With two crossings the eastern one is nearer to the starting point.
                if (ant > 1 && e2 > e1) {
                    e = e2;
                    n = n2;
                }
                double tangent = 0.0;
                GM_TangentVinkel(bue.sentrumOst, bue.sentrumNord, bue.start, bue.sveip, bue.radius, e, n, &tangent);
                // The same rule as for lines below: where the arc runs northwards at the crossing
                // it is walked backwards, otherwise forwards.
                vurder(e, b, tangent <= std::numbers::pi ? 1 : 0);
                continue;
            }
            double e1 = 0.0, n1 = 0.0;
            base.LC_GetTK(1, &e1, &n1);
            for (int32_t p = 2; p <= antPkt; ++p) {
                double e2 = 0.0, n2 = 0.0;
                base.LC_GetTK(p, &e2, &n2);
                double ke = 0.0, kn = 0.0;
                if (GM_KryssLinje(enhet, e1, n1, e2, n2, c - w, nStr, c, nStr, &ke, &kn)) {
                    // The starting point lies east of the crossing and shall be on the left of the
                    // walk. A line from (0, 10) to (0, 0) runs south, bearing 200 gon, has east on
                    // its left and gives 0; a line running north must be reversed and gives 1.
                    const double o = GM_RetningGon(e1, n1, e2, n2);
                    vurder(ke, b, (o > 100.0 && o < 300.0) ? 0 : 1);
                }
                e1 = e2;
                n1 = n2;
            }
        }
        // The strips are taken from east to west, so no later strip can hold a nearer crossing.
        if (har) {
            *ost = bestOst;
            *funnet = best;
            *retning = bestRetning;
            return 1;
        }
        // The limit is compared with the east edge of the next strip, so that strip is searched in
        // its full width even when it reaches past the limit.
        c -= w;
    } while (c >= vestGrense);
    return 0;
}

int16_t POL_Nost(CTirbo& base, KP_NETTVERK& nett, const LC_BGR& bgr, int32_t retning, CTirboGeometriTrase& ring)
{
    // Follows the network from one group until the ring closes. Returns 1 for a closed ring, 0
    // when it cannot be closed and 5 when a group is met again in the same direction. The ring is
    // emptied first, so earlier elements and references to them are lost.
    ring.Tom();
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = base.LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
    if (polErSirkel(type)) {
        ring.LeggTilElement(polSirkelElement(base, bgr, retning));
        return 1;
    }
    KP_NETTGRUPPE* g = nett.FinnGruppe(bgr);
    if (!g)
        return 0;
    const std::u16string filnavn = polFilnavn(base, bgr.pFil);
    const double enhet = polEnhet(bgr.pFil);
    ring.LeggTilElement(polElement(base, g, retning));
    // Group and direction already in the ring, for the met-again test.
    std::set<std::tuple<const LC_FILADM*, int32_t, int32_t>> brukt;
    // Direction is part of the key: a line with a loose end may be walked out and back, but not
    // twice the same way. This also ends the loop, since each group can enter the ring at most
    // twice.
    brukt.emplace(bgr.pFil, bgr.lNr, retning);
    // Direction 0 walks from start to slutt, any other from slutt to start. startEnde stays fixed
    // as the point to return to, while ende moves along.
    const KP_NETTENDE* startEnde = retning == 0 ? g->start : g->slutt;
    const KP_NETTENDE* ende = retning == 0 ? g->slutt : g->start;
    auto kpFeil = [&](const KP_NETTENDE* e) {
        HL_LoggFormatert(u"Avbryter polygon-nøsting i %s  %s, pkt. %ld (KP-feil)\n", filnavn, e->gruppe->navn,
                         e->pnr);
    };
    for (;;) {
        // Closing is judged by coordinates, within one unit, and before the node codes are looked
        // at. A ring of two or more elements therefore closes even at an end with an error code,
        // while a single group that meets itself must have a valid end.
        if (GM_LikePunkt(ende->ost, ende->nord, startEnde->ost, startEnde->nord, enhet)) {
            if (ring.AntallElementer() >= 2) {
                ring.FjernSlynger();
                return 1;
            }
            if (ende->kp >= 990 && ende->kp <= 998) {
                kpFeil(ende);
                return 0;
            }
            return 1;
        }
        if (ende->kp >= 990 && ende->kp <= 998) {
            kpFeil(ende);
            polDump(ring);
            return 0;
        }
        KP_NETTENDE* neste = nullptr;
        // Code 999 turns the walk round: the next end is the same one, so the same group is
        // followed back. For other codes the node supplies the end to leave by.
        if (ende->kp == 999) {
            neste = const_cast<KP_NETTENDE*>(ende);
        } else if (!ende->node || !ende->node->ForrigeEnde(ende, &neste)) {
            HL_LoggFormatert(u"Avbryter polygon-nøsting i %s  %s, p. %ld (Finner ikke flere i N:%.2f Ø:%.2f)\n",
                             filnavn, ende->gruppe->navn, ende->pnr, ende->nord, ende->ost);
            polDump(ring);
            return 0;
        }
        KP_NETTGRUPPE* ng = neste->gruppe;
        // The flag of the end serves as the direction away from it: 0 goes on towards slutt,
        // anything else towards start.
        const int32_t nyRetning = neste->endeFlagg;
        if (!brukt.emplace(ng->bgr.pFil, ng->bgr.lNr, nyRetning).second) {
            HL_LoggFormatert(u"Avbryter polygon-nøsting, finner om igjen %s\n", ng->navn);
            HL_LoggFormatert(u"Koordinat på den doble linja n1:%.3f a1:%.3f n2:%.3f a2:%.3f\n", ng->start->nord,
                             ng->start->ost, ng->slutt->nord, ng->slutt->ost);
            polDump(ring);
            HL_LoggFormatert(u"%12d\n", nyRetning ? -ng->serienr : ng->serienr);
            return 5;
        }
        ring.LeggTilElement(polElement(base, ng, nyRetning));
        ende = nyRetning == 0 ? ng->slutt : ng->start;
    }
}

int16_t POL_MerkGr(CTirbo& base, const LC_BGR& bgr, int32_t retning, int32_t visningsModus)
{
    // Each direction of a group can bound one polygon only. Two neighbouring areas that share a
    // line use it once with direction 0 and once with 1, which sets different bits; a second use
    // of the same direction is the conflict.
    const int16_t bit = retning ? POL_BIT_HOYRE : POL_BIT_VENSTRE;
    if (!base.LC_GetBt(&bgr, bit)) {
        base.LC_SetBt(&bgr, bit);
        return 1;
    }
    base.LC_SetBt(&bgr, POL_BIT_KONFLIKT);
    const std::u16string navn = polNavn(base, bgr);
    if (visningsModus == 2)
        POL_Melding(11, u"(POL_MerkGr)", navn);
    HL_LoggFormatert(u"%s er brukt i samme retning fra før\n", navn);
    return 0;
}

bool POL_MerkGr(CTirbo& base, CTirboGeometriTrase& ring, const POL_OPPSETT& oppsett)
{
    bool ok = true;
    // Continues after a conflict, so every conflicting group gets its conflict bit, but only the
    // first one is logged here with its serial number.
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        if (!POL_MerkGr(base, el->Bgr, el->Retning, oppsett.VisningsModus)) {
            if (ok)
                HL_LoggFormatert(u" Polygonkonflikt Snr: %ld", el->Snr);
            ok = false;
        }
    }
    return ok;
}

void POL_FjernMerking(CTirbo& base, CTirboGeometriTrase& ring)
{
    // Clears the bits no matter which ring set them. It is therefore meant for a ring that was
    // marked without conflict, which is when POL_BeregnFlate calls it.
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        base.LC_ClrBt(&el->Bgr, el->Retning ? POL_BIT_HOYRE : POL_BIT_VENSTRE);
    }
}

int16_t POL_FinnOyer(CTirbo& base, KP_NETTVERK& nett, LC_FILADM* pFil, CTirboGeometriFlate& flate,
                     const POL_KONTEKST& k, bool streng, bool hoppKandidater)
{
    // Expects the outer ring to carry POL_BIT_RING already, so its own groups are not tried as
    // islands. Returns 1 when the islands are settled, -2 after an abort and 4 when a ring could
    // not be followed; only 1 adds islands to the area.
    CTirboGeometriRing& ytre = *flate.Ytre();
    double minA = 0.0, minN = 0.0, maxA = 0.0, maxN = 0.0;
    ytre.GetOmr(&minA, &minN, &maxA, &maxN);
    const std::vector<LC_BGR> kandidater = POL_GrupperIOmr(base, minA, minN, maxA, maxN);
    std::vector<std::unique_ptr<CTirboGeometriRing>> oyer;
    int16_t resultat = 1;
    for (const LC_BGR& b : kandidater) {
        if (k.Avbrutt()) {
            resultat = -2;
            break;
        }
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info);
        // The ring bit is tested here for each candidate and not when the list is made, because
        // islands found earlier in this loop have marked their groups since.
        if (type < L_LINJE || type > L_SIRKELP || b.pFil != pFil || !k.IUtvalg(b) ||
            base.LC_GetBt(&b, POL_BIT_RING) || (hoppKandidater && base.LC_GetBt(&b, POL_BIT_KANDIDAT)))
            continue;
        if (polErSirkel(type)) {
            base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            double e = 0.0, n = 0.0;
            base.LC_GetTK(1, &e, &n);
            // The ring must touch or hold the circle's first point strictly by result 1; the other
            // groups are tested the same way with a point on their first segment.
            if (ytre.PunktInni(e, n) == 1) {
                auto ring = std::make_unique<CTirboGeometriRing>(&base);
                ring->LeggTilElement(polSirkelElement(base, b, 1));
                polSettBitRing(base, *ring, true);
                oyer.push_back(std::move(ring));
            }
            continue;
        }
        if (!nett.FinnGruppe(b) || base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        double e = 0.0, n = 0.0;
        if (!POL_PunktPaaGruppe(base, 1, &e, &n) || ytre.PunktInni(e, n) != 1)
            continue;
        auto ring = std::make_unique<CTirboGeometriRing>(&base);
        int16_t r = POL_Nost(base, nett, b, 0, *ring);
        // An island must run counterclockwise. If the first walk does not, the ring's first
        // element is followed the other way, and if that fails too the candidate is dropped
        // without an error.
        if (r == 1 && !ring->ErMotUrs()) {
            const CTirboGeometriElement* forste = ring->Element(0);
            // A copy is needed because POL_Nost empties the ring that owns the element before it
            // uses the group.
            const LC_BGR fb = forste->Bgr;
            r = POL_Nost(base, nett, fb, forste->Retning ? 0 : 1, *ring);
            if (r == 1 && !ring->ErMotUrs())
                continue;
        }
        // One ring that cannot be followed stops the whole island search, since the set of islands
        // would be incomplete.
        if (r != 1) {
            if (r == 5)
                polMelding(k.oppsett, 12, u"(POL_FinnOyer)", u"(øy)");
            else
                polMelding(k.oppsett, 2, u"(POL_FinnOyer)", u"(øy)");
            resultat = 4;
            break;
        }
        // The same group out and back again is a loose line and encloses no area.
        if (ring->AntallElementer() == 2 && ring->Element(0)->Bgr == ring->Element(1)->Bgr)
            continue;
        polSettBitRing(base, *ring, true);
        oyer.push_back(std::move(ring));
    }
    if (resultat == 1) {
        // Islands outside the outer ring, then islands inside other islands.
        std::vector<std::vector<std::pair<double, double>>> punkter;
        for (auto& oy : oyer)
            punkter.push_back(polTestpunkter(base, *oy, streng));
        std::vector<bool> med(oyer.size(), true);
        // A single test point outside the outer ring is enough to drop an island.
        for (size_t i = 0; i < oyer.size(); ++i)
            for (const auto& p : punkter[i])
                if (ytre.PunktInni(p.first, p.second) == 0) {
                    med[i] = false;
                    break;
                }
        for (size_t i = 0; i < oyer.size(); ++i) {
            if (!med[i])
                continue;
            // Only outermost islands are kept, and one already dropped is not compared with. If A
            // holds B and B holds C, B falls to A, and so does C although B is no longer
            // considered.
            for (size_t j = 0; j < oyer.size() && med[i]; ++j) {
                if (j == i || !med[j])
                    continue;
                for (const auto& p : punkter[i])
                    if (oyer[j]->PunktInni(p.first, p.second) != 0) {
                        med[i] = false;
                        break;
                    }
            }
        }
        for (size_t i = 0; i < oyer.size(); ++i) {
            // The bit comes off dropped islands as well, and before the move, which leaves oyer[i]
            // empty.
            polSettBitRing(base, *oyer[i], false);
            if (med[i])
                flate.LeggTilOy(std::move(oyer[i]));
        }
    } else {
        for (auto& oy : oyer)
            polSettBitRing(base, *oy, false);
    }
    return resultat;
}

int16_t POL_BeregnFlate(CTirbo& base, KP_NETTVERK& nett, double ost, double nord, LC_FILADM* pFil,
                        CTirboGeometriFlate& flate, const POL_KONTEKST& k, bool maaInneholde,
                        bool hoppKandidater)
{
    double minA = 0.0, minN = 0.0, maxA = 0.0, maxN = 0.0;
    base.LC_GetBaseOmr(&minA, &minN, &maxA, &maxN);
    // Without a maximum distance the scan goes a tenth of the base's width past its west edge: an
    // extent from 1000 to 2000 gives the limit 900.
    const double vestGrense =
        k.oppsett.MaksAvstand != 0.0 ? ost - k.oppsett.MaksAvstand : minA - (maxA - minA) / 10.0;
    // Bits left on the groups would hide them from the scan, so the whole base is cleared first.
    base.LC_ClrBtAlle(POL_BIT_RING, POL_BIT_RING);
    CTirboGeometriRing& ytre = *flate.Ytre();
    // The scan position moves west while ost stays put, because each ring is tested against the
    // original point.
    double skann = ost;
    for (;;) {
        LC_BGR funnet;
        int32_t retning = 0;
        if (!POL_FinnVenstreGruppe(base, nett, &skann, nord, vestGrense, pFil, k, &funnet, &retning)) {
            polMelding(k.oppsett, 3, u"(POL_BeregnFlate)", u"");
            return POL_INGEN_GRUPPE;
        }
        const int16_t r = POL_Nost(base, nett, funnet, retning, ytre);
        if (r == 5) {
            polMelding(k.oppsett, 12, u"(POL_BeregnFlate)", polNavn(base, funnet));
            return POL_FUNNET_IGJEN;
        }
        if (r != 1) {
            polMelding(k.oppsett, 2, u"(POL_BeregnFlate)", u"");
            return POL_IKKE_LUKKET;
        }
        const bool inni = !maaInneholde || ytre.PunktInni(ost, nord) != 0;
        if (k.Avbrutt()) {
            polMelding(k.oppsett, 5, u"(POL_BeregnFlate)", u"");
            return POL_AVBRUTT;
        }
        // The nearest group may belong to a ring that does not hold the point, such as an island
        // to the west of it. The scan then goes on just beyond that crossing with an emptied ring.
        if (inni)
            break;
        ytre.Tom();
        skann -= 0.001;
    }
    // The outer ring must be free in its direction before islands are sought; a conflict ends the
    // calculation here.
    if (!POL_MerkGr(base, ytre, k.oppsett))
        return POL_KONFLIKT;
    polSettBitRing(base, ytre, true);
    const int16_t res = POL_FinnOyer(base, nett, pFil, flate, k, k.oppsett.TillatOverliggende != 0, hoppKandidater);
    // The islands get their direction bits only when all went well. Otherwise the outer ring's
    // marks are withdrawn, so that a later calculation can use its groups.
    if (res == 1) {
        for (const auto& oy : flate.Oyer())
            POL_MerkGr(base, *oy, k.oppsett);
    } else {
        POL_FjernMerking(base, ytre);
    }
    polSettBitRing(base, ytre, false);
    return res;
}

void POL_RingPunkter(CTirbo& base, CTirboGeometriTrase& ring, std::vector<double>& ost, std::vector<double>& nord)
{
    CTirboHuskBgr husk(base);
    // The two lists run in parallel, one entry in each per point. They follow the ring's direction
    // and, for a closed ring, end at the starting point again.
    ost.clear();
    nord.clear();
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        int32_t antPkt = 0;
        const int16_t type = base.LC_RxGr(&el->Bgr, LC_LES_RB, nullptr, &antPkt, nullptr);
        std::vector<double> e, n;
        if (polErBue(type)) {
            double se = 0.0, sn = 0.0, r = 0.0, t0 = 0.0, s = 0.0;
            int16_t feil = 0;
            if (!base.LC_BeregnBue(0, &se, &sn, &r, &t0, &s, &feil))
                continue;
            // An arc is replaced by at most 362 points along it, and the vectors are then cut to
            // the number delivered. An arc that cannot be computed adds no points.
            e.resize(362);
            n.resize(362);
            const int32_t ant = GM_BueTilPunkter(se, sn, r, t0, s, 0.0, 362, e.data(), n.data());
            e.resize(static_cast<size_t>(std::max(ant, 0)));
            n.resize(e.size());
        } else {
            for (int32_t p = 1; p <= antPkt; ++p) {
                double a = 0.0, b = 0.0;
                base.LC_GetTK(p, &a, &b);
                e.push_back(a);
                n.push_back(b);
            }
        }
        // Reversed elements are turned before they are joined, so that each begins where the
        // previous one ended.
        if (el->Retning) {
            std::reverse(e.begin(), e.end());
            std::reverse(n.begin(), n.end());
        }
        for (size_t p = 0; p < e.size(); ++p) {
            // Drops the shared node between two elements: (0, 0), (5, 0) followed by (5, 0), (5,
            // 5) gives three points. Only the first point of an element is tested, so equal points
            // within one are kept.
            if (!ost.empty() && p == 0 && GM_LikePunkt(ost.back(), nord.back(), e[p], n[p], 1e-6))
                continue;
            ost.push_back(e[p]);
            nord.push_back(n[p]);
        }
    }
}
