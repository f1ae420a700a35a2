/*
 * Finds the groups that leave a node, pairs those with nearly the same direction, and in mode 2
 * removes simple duplicates. KP_SjekkParallelle takes its departures from KP_FinnAvganger and
 * passes a reported pair to KP_RettParallelle, which may delete a group or an end point and then
 * erases that group's entries from the shared list. Segments that were merged lose their node
 * numbers before KP_BeregnKnutepunkt computes the node anew through the GP_ module's shared line
 * structure. Point, node number and attribute calls work on the group last read by LC_RxGr, so the
 * order of reads matters throughout.
 */
#include "KP_Parallelle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "GruppeBilde.h"
#include "HL_Melding.h"
#include "KP_Typenavn.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// Marks a missing direction and lies outside any angle in radians. It is compared with ==, so it
// must be passed on unchanged and must match the default of KP_AVGANG::retning.
constexpr double kParIngenRetning = -9999.0;
// A departure point lies on the node within this in east and north.
constexpr double kParPaaNode = 0.00001;
// Directions are taken towards the first point farther than this (squared).
constexpr double kParMinAvstandKv = 0.00001;

bool parErBue(int16_t type)
{
    return type == L_BUE || type == L_BUEP;
}

// The direction from the node along the buffer group from point pnr, one
// step at a time in steg (+1 or -1); the far point reached in *fjern.
double parRetning(CTirbo& base, double ost, double nord, int32_t pnr, int32_t steg, int32_t antPkt, double framsyn,
                  int32_t* fjern)
{
    double retning = kParIngenRetning;
    *fjern = steg > 0 ? antPkt : 1;
    bool harRetning = false;
    for (int32_t p = pnr + steg; p >= 1 && p <= antPkt; p += steg) {
        double e = 0.0, n = 0.0;
        base.LC_GetTK(p, &e, &n);
        const double d2 = GM_AvstandKvadrat(ost, nord, e, n);
        // Points practically on the node would give a random direction, so they are skipped; the
        // squared limit 0.00001 is a distance of about 0.003. The walk then goes on only to find
        // the far point.
        if (!harRetning && d2 > kParMinAvstandKv) {
            retning = GM_RetningRad(ost, nord, e, n);
            harRetning = true;
        }
        // Compared as squares: with framsyn 10 the walk stops at the first point whose squared
        // distance is 100 or more.
        if (d2 >= framsyn * framsyn) {
            *fjern = p;
            break;
        }
    }
    return retning;
}

// The tangent of the buffer arc at a point, in its direction of travel.
double parBueTangent(CTirbo& base, double ost, double nord)
{
    double ce = 0.0, cn = 0.0, r = 0.0, start = 0.0, sveip = 0.0, retning = 0.0;
    int16_t feil = 0;
    // An arc that cannot be computed yields no direction, and the pair test then leaves the
    // departure out.
    if (!base.LC_BeregnBue(0, &ce, &cn, &r, &start, &sveip, &feil))
        return kParIngenRetning;
    GM_TangentVinkel(ce, cn, start, sveip, r, ost, nord, &retning);
    return retning;
}

// A group of the pair as the correction needs it.
struct ParGruppe {
    LC_BGR bgr;
    int32_t antPkt = 0;
    // Indices 0 and 1 are the first segment, 2 and 3 the last. Index 3 is therefore the end point
    // whatever the group's length.
    double e[4] = {}, n[4] = {};  // first two and last two points
    std::u16string metode, synbarhet, hMetode;
    int32_t noy = 0, hNoy = 0;
    double enhet = 0.0;
};

ParGruppe parLes(CTirbo& base, const LC_BGR& bgr)
{
    ParGruppe g;
    g.bgr = bgr;
    base.LC_RxGr(&bgr, LC_LES_RB, nullptr, &g.antPkt, nullptr);
    // The clamping keeps short groups within range: five points give 1, 2, 4, 5, two points give
    // 1, 2, 1, 2, and a single point gives 1 four times.
    const int32_t p[4] = {1, std::min(2, g.antPkt), std::max(1, g.antPkt - 1), g.antPkt};
    for (int i = 0; i < 4; ++i)
        base.LC_GetTK(p[i], &g.e[i], &g.n[i]);
    char16_t m[15] = {}, s[35] = {}, hm[15] = {};
    int16_t hvor = 2;
    base.LC_GetCurKvalitet(bgr.pFil, &hvor, 0, m, &g.noy, s, hm, &g.hNoy);
    g.metode = m;
    g.synbarhet = s;
    g.hMetode = hm;
    // Set again because the call above took its address and may have changed it.
    hvor = 2;
    base.LC_GetCurEnhet(bgr.pFil, &hvor, &g.enhet, nullptr, nullptr);
    return g;
}

bool parLik(double e1, double n1, double e2, double n2)
{
    // Tested per axis, so the tolerance is a square around the point and not a circle.
    return std::fabs(e1 - e2) <= kParPaaNode && std::fabs(n1 - n2) <= kParPaaNode;
}

// Segment a (points a0, a1 of g) equals segment b (b0, b1 of h) in either
// direction.
bool parSammeSegment(const ParGruppe& g, int a0, int a1, const ParGruppe& h, int b0, int b1)
{
    // Both orders are tried since two lines over the same ground may run opposite ways.
    return (parLik(g.e[a0], g.n[a0], h.e[b0], h.n[b0]) && parLik(g.e[a1], g.n[a1], h.e[b1], h.n[b1])) ||
           (parLik(g.e[a0], g.n[a0], h.e[b1], h.n[b1]) && parLik(g.e[a1], g.n[a1], h.e[b0], h.n[b0]));
}

// Clears the KP of points p1 and p2 of the group and writes it.
void parNullKp(CTirbo& base, const LC_BGR& bgr, int32_t p1, int32_t p2)
{
    // Read afresh because the buffer may hold another group by now; the node numbers would
    // otherwise be cleared in the wrong one.
    base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    base.LC_PutKp(p1, 0);
    base.LC_PutKp(p2, 0);
    base.LC_WxGr(LC_SKRIV_VENT);
}

// The first (0) or last (2) segment of h that equals the two-point group g;
// -1 when none.
int parSegmentLik(const ParGruppe& g, const ParGruppe& h)
{
    // The first segment wins when both match. The result is an index into the four stored points,
    // so 2 means the last segment and not point 2.
    if (parSammeSegment(g, 0, 1, h, 0, 1))
        return 0;
    if (parSammeSegment(g, 0, 1, h, 2, 3))
        return 2;
    return -1;
}

} // namespace

int32_t& KP_AntallLagredeKp()
{
    // Handed out by reference, so callers can both read and change the one counter that
    // KP_BeregnKnutepunkt raises.
    static int32_t antall = 0;
    return antall;
}

std::vector<KP_AVGANG> KP_FinnAvganger(CTirbo& base, double ost, double nord, int16_t kp,
                                       const KP_PARALLELL_VALG& valg)
{
    std::vector<KP_AVGANG> avganger;
    std::vector<LC_BGR> funnet;
    {
        LC_GEOSOK sok;
        // The box is deliberately wider than the node tolerance; parLik makes the exact decision
        // further down. The hits are gathered and the search closed before any group is read.
        base.LC_SokOmr(&sok, ost - 0.01, nord - 0.01, ost + 0.01, nord + 0.01);
        LC_BGR b;
        for (int16_t f = base.LC_SokFoerste(&sok, &b); f; f = base.LC_SokNeste(&sok, &b))
            if (!valg.gruppeErMed || valg.gruppeErMed(b))
                funnet.push_back(b);
        base.LC_AvsluttSok(&sok);
    }
    for (const LC_BGR& b : funnet) {
        int32_t antPkt = 0;
        const int16_t type = base.LC_RxGr(&b, LC_LES_RB, nullptr, &antPkt, nullptr);
        int32_t pnr = 1;
        int16_t pkp = 0;
        while (static_cast<int>(avganger.size()) < KP_MAKS_AVGANGER && base.LC_FinnKp(&pnr, antPkt, &pkp)) {
            // LC_FinnKp leaves the found point number in pnr; stepping past it makes the next
            // search start behind this hit.
            const int32_t j = pnr++;
            // Node numbers must be equal unless one of them is above 989: a node numbered 3
            // accepts points numbered 3 and 995, but not 4.
            if (!(pkp == kp || pkp > 989 || kp > 989))
                continue;
            double e = 0.0, n = 0.0;
            base.LC_GetTK(j, &e, &n);
            // A fitting number is not enough, since the same number can occur at other points of
            // the group.
            if (!parLik(e, n, ost, nord))
                continue;
            auto legg = [&](int32_t steg) {
                // Tested here as well because an inner point adds two departures: with 24 in the
                // list the forward one is stored and the backward one dropped.
                if (static_cast<int>(avganger.size()) >= KP_MAKS_AVGANGER)
                    return;
                KP_AVGANG a;
                a.bgr = b;
                a.type = type;
                a.pnr = j;
                a.antPkt = antPkt;
                // At its ends an arc leaves along the tangent, which the chord to the next point
                // would miss. At inner points arcs are walked like lines.
                if (parErBue(type) && (j == 1 || j == antPkt)) {
                    a.fjernPnr = steg > 0 ? antPkt : 1;
                    const double t = parBueTangent(base, e, n);
                    // The tangent follows the arc's travel, so a departure from the end point is
                    // turned half a circle: a tangent of 0 leaves at pi. The missing-direction
                    // mark is kept as it is, as normalising would turn it into a plausible angle.
                    a.retning = t == kParIngenRetning ? t : steg > 0 ? t : GM_NormaliserVinkel(t + std::numbers::pi);
                } else {
                    a.retning = parRetning(base, ost, nord, j, steg, antPkt, valg.framsyn, &a.fjernPnr);
                }
                avganger.push_back(a);
            };
            if (j == 1) {
                legg(+1);
                // Bits 5 and 4 tell the group pass that this end has been through the test, so the
                // same node is not reported again from here.
                base.LC_SetBt(&b, 5);
            } else if (j == antPkt) {
                legg(-1);
                base.LC_SetBt(&b, 4);
            } else {
                // A node inside the group is left both ways, and no end bit is set.
                legg(+1);
                legg(-1);
            }
        }
    }
    return avganger;
}

void KP_SjekkParallelle(CTirbo& base, double ost, double nord, int16_t kp, const KP_PARALLELL_VALG& valg,
                        int32_t* antParallelle, CRapportFil* rapport, std::vector<KPX_RESULTATPUNKT>* resultat)
{
    std::vector<KP_AVGANG> avganger = KP_FinnAvganger(base, ost, nord, kp, valg);
    // From gon to radians, 200 gon being pi: a limit of 2 gon becomes about 0.0314.
    const double a = valg.maksVinkel * std::numbers::pi / 200.0;
    const double toPi = 2.0 * std::numbers::pi;
    for (size_t i = 0; i < avganger.size(); ++i) {
        for (size_t k = i + 1; k < avganger.size(); ++k) {
            const KP_AVGANG& ai = avganger[i];
            const KP_AVGANG& ak = avganger[k];
            // Lines and arcs are not compared with each other, even when they start out in the
            // same direction.
            if (parErBue(ai.type) != parErBue(ak.type))
                continue;
            if (ai.retning == kParIngenRetning || ak.retning == kParIngenRetning)
                continue;
            const double d = std::fabs(ai.retning - ak.retning);
            // The second part handles the wrap at a full turn. With a limit of 0.03, directions
            // 0.01 and 6.28 differ by 6.27, which is above 6.253, so they count as parallel.
            if (!(d < a || (d > toPi - a && d < toPi + a)))
                continue;
            if (valg.iKontrollRegion && !valg.iKontrollRegion(ost, nord))
                continue;
            if (valg.marker)
                valg.marker(ost, nord, ak.retning, valg.markorLengde);
            // The correction of an earlier pair, or the search itself, may have left another group
            // in the buffer; the serial number must come from this one.
            base.LC_RxGr(&ai.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            const std::u16string fil = base.LC_GetFiNa(ai.bgr.pFil);
            const int32_t sn = base.LC_GetSn();
            if (valg.lagRapport && valg.modus != 2 && rapport && rapport->Aapen())
                rapport->Skriv(UT_Fmt(u"\"%s\"(%d) : Parallelle grupper ved punkt %d\r\n", fil, sn, ai.pnr));
            if (resultat) {
                KPX_RESULTATPUNKT r;
                r.ost = ost;
                r.nord = nord;
                r.ginfo = {u"..OBJTYPE ParalellGruppe",
                           u"..GRUPPE_1",
                           u"...FILNAVN \"" + std::filesystem::path(fil).stem().u16string() + u"\"",
                           std::u16string(u"...GEOMETRITYPE ") + KP_TypeNavn(ai.type),
                           UT_Fmt(u"...SERIENR %ld", sn),
                           UT_Fmt(u"...PUNKTNR %ld", ai.pnr),
                           UT_Fmt(u"..INFORMASJON \"Parallelle grupper ved punkt %d.\"", ai.pnr)};
                resultat->push_back(std::move(r));
            }
            // Counted before the correction, which subtracts from the same counter.
            ++*antParallelle;
            if (valg.modus == 2) {
                const size_t foer = avganger.size();
                // The call may erase entries and shift the rest, so the references ai and ak must
                // not be used after it.
                KP_RettParallelle(base, ost, nord, valg, avganger, i, k, antParallelle);
                if (avganger.size() != foer) {
                    // A group went: start the pairs of this departure again.
                    if (i >= avganger.size())
                        return;
                    // The loop's step turns this into i + 1. If entry i itself was erased, the
                    // entry that moved into its place is now tested, and the list is shorter each
                    // time, so the restarts come to an end.
                    k = i;
                }
            }
        }
    }
}

void KP_RettParallelle(CTirbo& base, double ost, double nord, const KP_PARALLELL_VALG& valg,
                       std::vector<KP_AVGANG>& avganger, size_t i, size_t k, int32_t* antParallelle)
{
    (void)ost;
    (void)nord;
    (void)valg;
    // KP_BeregnKnutepunkt searches the foreground base, so one must be set; a base already there
    // is kept.
    if (!GP_Miljo().forgrunn)
        GP_Miljo().forgrunn = &base;
    // Copied, not referenced, because the entries may be erased below.
    const LC_BGR bgrA = avganger[i].bgr;
    const LC_BGR bgrB = avganger[k].bgr;
    // Two departures of the same group, as from an inner node, are reported but not corrected.
    if (bgrA == bgrB)
        return;
    ParGruppe A = parLes(base, bgrA);
    // Must be taken while A is still in the buffer, before B is read. The custom deleter releases
    // it on every return.
    std::unique_ptr<GruppeBilde, void (*)(GruppeBilde*)> bildeA(LagGruppeBilde(base), &FrigiGruppeBilde);
    ParGruppe B = parLes(base, bgrB);
    // The same attributes (compared on A's snapshot with B in the buffer),
    // quality and unit.
    if (!bildeA->Sammenlign(GB_UTEN_KVALITET | GB_UTEN_DATOER, &GP_Oppsett().knytningIgnorer))
        return;
    // The comparison above leaves quality out, so it is tested field by field here; the unit must
    // match exactly.
    if (A.metode != B.metode || A.noy != B.noy || A.synbarhet != B.synbarhet || A.hMetode != B.hMetode ||
        A.hNoy != B.hNoy || A.enhet != B.enhet)
        return;

    auto slett = [&](const LC_BGR& bgr) {
        base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        base.LC_DelGr();
        --*antParallelle;
        // Erases the group's departures wholesale, since it may have left the node more than once.
        avganger.erase(std::remove_if(avganger.begin(), avganger.end(), [&](const KP_AVGANG& a) { return a.bgr == bgr; }),
                       avganger.end());
    };
    auto beregn = [&](double e, double n) {
        if (KP_BeregnKnutepunkt(e, n))
            --*antParallelle;
    };

    // Identical two-point groups: B goes and A stays. Both of A's node numbers are cleared before
    // the nodes at its ends are computed again.
    if (A.antPkt == 2 && B.antPkt == 2 && parSammeSegment(A, 0, 1, B, 0, 1)) {
        slett(bgrB);
        parNullKp(base, bgrA, 1, 2);
        KP_BeregnKnutepunkt(A.e[0], A.n[0]);
        KP_BeregnKnutepunkt(A.e[3], A.n[3]);
        return;
    }
    // One of them a two-point group lying on the other's first or last
    // segment: it goes, and the other's segment loses its node numbers.
    auto kortPaaLang = [&](const ParGruppe& kort, const ParGruppe& lang) {
        const int seg = parSegmentLik(kort, lang);
        if (seg < 0)
            return false;
        slett(kort.bgr);
        if (seg == 0)
            parNullKp(base, lang.bgr, 1, 2);
        else
            parNullKp(base, lang.bgr, lang.antPkt - 1, lang.antPkt);
        // Only an end shared with an end of the long group gets a new node. The short group's
        // other end normally meets an inner point there, where its removal leaves a plain line.
        for (int p : {0, 3})
            if (parLik(kort.e[p], kort.n[p], lang.e[0], lang.n[0]) || parLik(kort.e[p], kort.n[p], lang.e[3], lang.n[3]))
                beregn(kort.e[p], kort.n[p]);
        return true;
    };
    if (A.antPkt == 2 && B.antPkt > 2) {
        kortPaaLang(A, B);
        return;
    }
    if (B.antPkt == 2 && A.antPkt > 2) {
        kortPaaLang(B, A);
        return;
    }
    // Leaves two different two-point groups, and groups with a single point, as they are.
    if (A.antPkt <= 2 || B.antPkt <= 2)
        return;
    // Both longer: A gives up its duplicated end point.
    auto bSegment = [&](int a0, int a1, int32_t* p1, int32_t* p2) {
        // Returns B's point numbers, counted from 1, for use with parNullKp: a match on the last
        // segment of a six-point B gives 5 and 6.
        if (parSammeSegment(A, a0, a1, B, 0, 1)) {
            *p1 = 1;
            *p2 = 2;
            return true;
        }
        if (parSammeSegment(A, a0, a1, B, 2, 3)) {
            *p1 = B.antPkt - 1;
            *p2 = B.antPkt;
            return true;
        }
        return false;
    };
    int32_t b1 = 0, b2 = 0;
    if (bSegment(0, 1, &b1, &b2)) {
        base.LC_RxGr(&bgrA, LC_LES_RB, nullptr, nullptr, nullptr);
        // Taking away point 1 makes the former point 2 the new start, which is why the node is
        // computed at index 1 of the stored coordinates.
        base.LC_DelKoL(1, 1);
        base.LC_WxGr(LC_SKRIV_VENT);
        parNullKp(base, bgrB, b1, b2);
        // A's point numbers have shifted, so its departures no longer describe it.
        avganger.erase(std::remove_if(avganger.begin(), avganger.end(), [&](const KP_AVGANG& a) { return a.bgr == bgrA; }),
                       avganger.end());
        beregn(A.e[1], A.n[1]);
    } else if (bSegment(2, 3, &b1, &b2)) {
        base.LC_RxGr(&bgrA, LC_LES_RB, nullptr, nullptr, nullptr);
        // antPkt is the count before the deletion: with seven points, point 7 goes and the node
        // number of point 6, the new end, is cleared.
        base.LC_DelKoL(A.antPkt, 1);
        base.LC_PutKp(A.antPkt - 1, 0);
        base.LC_WxGr(LC_SKRIV_VENT);
        parNullKp(base, bgrB, b1, b2);
        avganger.erase(std::remove_if(avganger.begin(), avganger.end(), [&](const KP_AVGANG& a) { return a.bgr == bgrA; }),
                       avganger.end());
        beregn(A.e[2], A.n[2]);
    }
}

bool KP_BeregnKnutepunkt(double ost, double nord, const LC_BGR* bgr)
{
    const GP_OPPSETT& o = GP_Oppsett();
    bool lagret = false;
    // The line structure is shared, so lines from an earlier node must be removed before the
    // search and again before returning.
    GP_TomStruktur();
    int16_t r = 0;
    if (o.beregningsModus == 1) {
        // Tries a narrow search first and widens it until one succeeds, which keeps neighbouring
        // lines out when the near ones suffice. The structure is emptied between tries so lines
        // are not collected twice.
        for (double f : {0.25, 0.5, 1.0}) {
            GP_TomStruktur();
            r = GP_FiGr(f, ost, nord, 1);
            if (r == 1)
                break;
        }
    } else {
        r = GP_FiGr(1.0, ost, nord, 1);
    }
    // Only the presence of bgr matters; its contents are not read.
    if (bgr)
        for (GP_LINJE& l : GP_Linjer())
            l.sokeArt = 1;

    double e = ost, n = nord, h = -99999.0;
    int32_t noy = GP_NOYAKTIGHET_UKJENT, hNoy = GP_NOYAKTIGHET_UKJENT;
    bool ok = r == 1;
    if (ok && GP_AntallLinjer() >= 2) {
        ok = GP_UtKp(&e, &n, &noy) == 1;
        if (ok && o.knuteHoyde)
            ok = GP_Knut(e, n, &h, &hNoy) == 1;
        if (ok)
            GP_BerKant(&e, &n);
    } else if (ok && GP_AntallLinjer() == 1 && (o.knyttAktivePassive || o.knyttAktiveBakgrunn)) {
        const GP_PUNKT& p = GP_Linjer().front().punkt.front();
        e = p.ost;
        n = p.nord;
        h = p.hoyde;
        noy = p.noyaktighet;
    }
    if (ok) {
        // Remembered so that lines added by the two searches below can be told from the active
        // ones.
        const int16_t aktive = GP_AntallLinjer();
        int16_t rp = 0, rb = 0;
        if (o.knyttAktivePassive)
            rp = GP_FiGr(1.0, e, n, 2);
        if (o.knyttAktiveBakgrunn)
            rb = GP_FiGr(1.0, e, n, 3);
        if (GP_AntallLinjer() > aktive && (rp == 1 || rb == 1))
            GP_FestTilLinje(&e, &n, &h);
        else if (!o.knyttAktiveAktive)
            ok = false;
    }
    // Still needs two lines, so a lone line with nothing to meet stores no node.
    if (ok && GP_AntallLinjer() >= 2) {
        // A computed position farther from the requested one than the tolerance is not stored;
        // whether the user hears of it depends on feilvisning.
        if (GM_Avstand(e, n, ost, nord) <= o.toleranse) {
            if (GP_LeggInnKp(e, n, noy, h, nullptr)) {
                ++KP_AntallLagredeKp();
                lagret = true;
            }
        } else if (o.feilvisning == 2) {
            HL_ModulMelding(u"TBKP", 17, u"(GP_Knut)", u"");
        }
    }
    GP_TomStruktur();
    return lagret;
}
