/*
 * Finds where line segments cross or touch by a sweep. Kpx_FinnAlle cuts the area shared by data
 * and window into main strips, kpxFyllLiBitTab spreads their segments over narrow sub-strips, and
 * kpxFinnSkjaeringer compares the segments of one sub-strip pair by pair. A pair can share several
 * sub-strips and be found in each, so kpxRyddSkjaeringer has to follow the sweep. Findings refer
 * to groups by index, so Kpx_Klassifiser needs the same group table. Group indexes count from 0,
 * point and segment numbers from 1.
 */
#include "KPX_Skjaering.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "GM_Geometri.h"
#include "UT_Format.h"

namespace {

struct KpxKontekst {
    const std::vector<KPX_GRUPPE>& grupper;
    const KPX_VINDU& vindu;
    double tol;
    std::vector<KPX_SKJAERING>& ut;
};

bool kpxAvbrutt(const KPX_PARAMETRE& p)
{
    return p.avbrutt && p.avbrutt();
}

void kpxStatus(const KPX_PARAMETRE& p, std::u16string_view tekst)
{
    if (p.status)
        p.status(tekst);
}

bool kpxLike(double e1, double n1, double e2, double n2, double tol)
{
    return std::fabs(e1 - e2) < tol && std::fabs(n1 - n2) < tol;
}

int16_t kpxKp(const KPX_GRUPPE& g, int32_t pnr)
{
    return g.punkt[static_cast<size_t>(pnr - 1)].kp;
}

// Segments enter the tables whole, so a pair may meet outside the window; the position is tested
// here, with the borders counted as inside. Each height is interpolated along its own segment, so
// the finding keeps both levels.
void kpxLeggTil(KpxKontekst& k, const KPX_LINJEBIT& b, const KPX_LINJEBIT& d, double ost, double nord)
{
    const KPX_VINDU& v = k.vindu;
    if (ost < v.minOst || ost > v.maxOst || nord < v.minNord || nord > v.maxNord)
        return;
    KPX_SKJAERING s;
    s.nord = nord;
    s.ost = ost;
    s.hoyde1 = Kpx_InterpolerHoyde(b, ost, nord);
    s.hoyde2 = Kpx_InterpolerHoyde(d, ost, nord);
    s.gruppe1 = b.gruppe;
    s.pnr1 = b.pnr;
    s.gruppe2 = d.gruppe;
    s.pnr2 = d.pnr;
    k.ut.push_back(s);
}

// The test of one pair of pieces; b comes first in the sorted table.
void kpxTestPar(KpxKontekst& k, const KPX_LINJEBIT& b, const KPX_LINJEBIT& d)
{
    const double tol = k.tol;
    const bool p1q1 = kpxLike(b.ost1, b.nord1, d.ost1, d.nord1, tol);
    const bool p1q2 = kpxLike(b.ost1, b.nord1, d.ost2, d.nord2, tol);
    const bool p2q1 = kpxLike(b.ost2, b.nord2, d.ost1, d.nord1, tol);
    const bool p2q2 = kpxLike(b.ost2, b.nord2, d.ost2, d.nord2, tol);
    const bool bSist = b.pnr == b.antPkt - 1;
    const bool dSist = d.pnr == d.antPkt - 1;

    // Double points and spikes inside the line are left to the segments on either side: with
    // points 3 and 4 equal, segments 2 and 4 touch. The ends have no such outer segment, so these
    // branches catch point 1 equal to point 2 or 3, and the last two points equal.
    if (b.gruppe == d.gruppe && std::abs(b.pnr - d.pnr) == 1) {
        // Neighbouring segments meet anyway: only the line's ends count.
        if (b.pnr == 1 && d.pnr == 2) {
            if (p1q1 || p1q2)
                kpxLeggTil(k, b, d, b.ost1, b.nord1);
        } else if (d.pnr == 1 && b.pnr == 2) {
            if (p2q1)
                kpxLeggTil(k, b, d, d.ost1, d.nord1);
            else if (p1q1)
                kpxLeggTil(k, b, d, b.ost1, b.nord1);
        } else if (std::min(b.pnr, d.pnr) == b.antPkt - 2) {
            if (p2q2)
                kpxLeggTil(k, b, d, b.ost2, b.nord2);
        }
        // Without this return the tests below would take the vertex the two segments share for a
        // finding.
        return;
    }

    const KPX_GRUPPE& gb = k.grupper[static_cast<size_t>(b.gruppe)];
    const KPX_GRUPPE& gd = k.grupper[static_cast<size_t>(d.gruppe)];
    auto beggeKp1 = [&](int32_t pb, int32_t pd) { return kpxKp(gb, pb) == 1 && kpxKp(gd, pd) == 1; };
    // A shared vertex is dropped when it is an end of both lines, an ordinary join, or when both
    // points have kp 1. A line ending on another's inner vertex is kept. The first match settles
    // the pair: even a dropped one never reaches the segment intersection.
    if (p1q1) {
        if (!(b.pnr == 1 && d.pnr == 1) && !beggeKp1(b.pnr, d.pnr))
            kpxLeggTil(k, b, d, b.ost1, b.nord1);
    } else if (p2q2) {
        if (!(bSist && dSist) && !beggeKp1(b.pnr + 1, d.pnr + 1))
            kpxLeggTil(k, b, d, b.ost2, b.nord2);
    } else if (p1q2) {
        if (!(b.pnr == 1 && dSist) && !beggeKp1(b.pnr, d.pnr + 1))
            kpxLeggTil(k, b, d, b.ost1, b.nord1);
    } else if (p2q1) {
        if (!(bSist && d.pnr == 1) && !beggeKp1(b.pnr + 1, d.pnr))
            kpxLeggTil(k, b, d, b.ost2, b.nord2);
    } else {
        double x = 0.0, y = 0.0;
        if (GM_SkjaeringSegmenter(b.ost1, b.nord1, b.ost2, b.nord2, d.ost1, d.nord1, d.ost2, d.nord2, &x, &y))
            kpxLeggTil(k, b, d, x, y);
    }
}

// Sorted by maximum north descending, then minimum east ascending, on exact
// keys so the order is a strict weak order; the tolerance is applied by the
// pair loop, not by the sort.
bool kpxBitFoer(const KPX_LINJEBIT& a, const KPX_LINJEBIT& b)
{
    // a and b change places in maxNord, which makes that key descending while the others ascend.
    // Group and point number settle ties.
    return std::tie(b.maxNord, a.minOst, a.gruppe, a.pnr) < std::tie(a.maxNord, b.minOst, b.gruppe, b.pnr);
}

bool kpxFinnSkjaeringer(KpxKontekst& k, std::vector<KPX_LINJEBIT>& biter, const KPX_PARAMETRE& p)
{
    std::sort(biter.begin(), biter.end(), kpxBitFoer);
    const double tol = k.tol;
    for (size_t i = 0; i < biter.size(); ++i) {
        if (kpxAvbrutt(p))
            return false;
        const KPX_LINJEBIT& b = biter[i];
        for (size_t j = i + 1; j < biter.size(); ++j) {
            const KPX_LINJEBIT& d = biter[j];
            // Maximum north falls through the table, so every later segment is too far south as
            // well. With b between north 90 and 100 and tol 0.004, the scan ends at the first
            // maximum below 89.996. East has no such order, so the next test only skips one
            // segment.
            if (d.maxNord < b.minNord - tol)
                break;
            if (d.maxOst < b.minOst - tol || d.minOst > b.maxOst + tol)
                continue;
            kpxTestPar(k, b, d);
        }
    }
    return true;
}

KPX_LINJEBIT kpxLagBit(const KPX_GRUPPE& g, int32_t gruppe, int32_t pnr)
{
    // Segment 3 runs from punkt[2] to punkt[3]; pnr must be at least 1 and less than the number of
    // points.
    const KPX_PUNKT& a = g.punkt[static_cast<size_t>(pnr - 1)];
    const KPX_PUNKT& b = g.punkt[static_cast<size_t>(pnr)];
    KPX_LINJEBIT bit;
    bit.nord1 = a.nord;
    bit.ost1 = a.ost;
    bit.hoyde1 = a.hoyde;
    bit.nord2 = b.nord;
    bit.ost2 = b.ost;
    bit.hoyde2 = b.hoyde;
    bit.minNord = std::min(a.nord, b.nord);
    bit.maxNord = std::max(a.nord, b.nord);
    bit.minOst = std::min(a.ost, b.ost);
    bit.maxOst = std::max(a.ost, b.ost);
    bit.gruppe = gruppe;
    bit.pnr = pnr;
    bit.antPkt = static_cast<int32_t>(g.punkt.size());
    return bit;
}

// The point-route table of one main strip: each segment that touches the
// strip (or follows one that did) in every sub-strip it reaches. Sub-strip
// numbers are computed wide and cut to the strip, so long segments do not
// wrap into the wrong sub-strip.
void kpxFyllLiBitTab(const std::vector<KPX_GRUPPE>& grupper, double enhet, double u, int32_t antUnder,
                     const KPX_VINDU& rute, std::vector<KPX_PUNKTRUTE>& tab)
{
    tab.clear();
    auto underrute = [&](double ost) {
        // With minOst 1000 and u 40, east 1085 gives floor(2.125) + 1 = 3. The clamp works on the
        // double, because casting one that does not fit the integer is undefined; the values left
        // outside 1 to antUnder still tell the side.
        const double r = std::floor((ost - rute.minOst) / u) + 1.0;
        return static_cast<int64_t>(std::clamp(r, -1.0, static_cast<double>(antUnder) + 1.0));
    };
    for (size_t gi = 0; gi < grupper.size(); ++gi) {
        const auto& pk = grupper[gi].punkt;
        bool berort = false;
        for (size_t i = 0; i + 1 < pk.size(); ++i) {
            // After the first touch the window test is skipped for the rest of the group; the
            // limits below drop segments lying wholly beside the strip.
            if (!berort)
                berort = GM_SegmentIVindu(enhet, pk[i].ost, pk[i].nord, pk[i + 1].ost, pk[i + 1].nord, rute.minOst,
                                          rute.minNord, rute.maxOst, rute.maxNord);
            if (!berort)
                continue;
            const int64_t s1 = underrute(pk[i].ost), s2 = underrute(pk[i + 1].ost);
            // Both ends to the west give til below 1, both to the east give fra above antUnder,
            // and the loop does not run. Ends in sub-strips 1 and 3 give three entries.
            const int64_t fra = std::max<int64_t>(std::min(s1, s2), 1);
            const int64_t til = std::min<int64_t>(std::max(s1, s2), antUnder);
            for (int64_t s = fra; s <= til; ++s)
                tab.push_back({static_cast<int32_t>(gi), static_cast<int32_t>(s), static_cast<int32_t>(i + 1)});
        }
    }
}

// Duplicates are entries equal within the tolerance on both axes. Sorted on
// exact keys first; the scan of each entry ends where north leaves the band.
size_t kpxRyddSkjaeringer(std::vector<KPX_SKJAERING>& tab, double tol, const KPX_PARAMETRE& p)
{
    auto posFoer = [](const KPX_SKJAERING& a, const KPX_SKJAERING& b) {
        return std::tie(b.nord, a.ost, a.gruppe1, a.pnr1, a.gruppe2, a.pnr2) <
               std::tie(a.nord, b.ost, b.gruppe1, b.pnr1, b.gruppe2, b.pnr2);
    };
    kpxStatus(p, UT_Fmt(u"Antall skjæringer før rydding  : %ld.  Steg 1 av 5. Sorterer...", tab.size()));
    std::sort(tab.begin(), tab.end(), posFoer);
    kpxStatus(p, UT_Fmt(u"Antall skjæringer før rydding  : %ld.  Steg 2 av 5. Rydder tabell...", tab.size()));
    std::vector<char> dobbel(tab.size(), 0);
    // 1000 entries give a report at each tenth; the minimum of 1 keeps the modulo from dividing by
    // zero in short tables.
    const size_t prosentSteg = std::max<size_t>(1, tab.size() / 100);
    for (size_t i = 0; i < tab.size(); ++i) {
        if (p.fremdrift && i % prosentSteg == 0)
            p.fremdrift(100.0 * static_cast<double>(i) / static_cast<double>(tab.size()));
        if (dobbel[i])
            continue;
        // The table still holds its repeats here. Kpx_FinnAlle asks the poll again and drops the
        // result, so the poll must keep answering true once it has done so.
        if (kpxAvbrutt(p))
            return 0;
        // An entry already marked does not mark others. With tol 0.004 and norths 10.000, 9.997
        // and 9.994 at one east, the second goes and the third stays, being 0.006 from the first.
        // Groups are not compared, so different pairs meeting at one place leave a single entry.
        for (size_t j = i + 1; j < tab.size() && tab[i].nord - tab[j].nord < tol; ++j) {
            if (!dobbel[j] && std::fabs(tab[j].ost - tab[i].ost) < tol)
                dobbel[j] = 1;
        }
    }
    kpxStatus(p, UT_Fmt(u"Antall skjæringer før rydding  : %ld.  Steg 3 av 5. Sorterer...", tab.size()));
    size_t n = 0;
    for (size_t i = 0; i < tab.size(); ++i)
        if (!dobbel[i])
            tab[n++] = tab[i];
    tab.resize(n);
    kpxStatus(p, UT_Fmt(u"Antall skjæringer etter rydding  : %ld.  Steg 4 av 5. Sorterer...", n));
    // Segment 3 of group 7 against segment 9 of group 2 is filed under (2, 9). Within one group
    // pnr1 is the key, even when it is the higher. The stable sort keeps north-to-south order
    // among equal keys.
    auto gruppePunkt = [](const KPX_SKJAERING& s) {
        return s.gruppe1 <= s.gruppe2 ? std::make_pair(s.gruppe1, s.pnr1) : std::make_pair(s.gruppe2, s.pnr2);
    };
    std::stable_sort(tab.begin(), tab.end(),
                     [&](const KPX_SKJAERING& a, const KPX_SKJAERING& b) { return gruppePunkt(a) < gruppePunkt(b); });
    return n;
}

} // namespace

double Kpx_InterpolerHoyde(const KPX_LINJEBIT& bit, double ost, double nord)
{
    if (bit.hoyde1 == KPX_INGEN_HOYDE || bit.hoyde2 == KPX_INGEN_HOYDE)
        return KPX_INGEN_HOYDE;
    const double d = std::hypot(bit.ost2 - bit.ost1, bit.nord2 - bit.nord1);
    if (d <= 1e-9)
        return bit.hoyde1;
    // From height 10 to 20 over a length of 10, a point 2.5 from the first end gets t = 0.25 and
    // height 12.5.
    const double t = std::hypot(ost - bit.ost1, nord - bit.nord1) / d;
    return bit.hoyde1 + (bit.hoyde2 - bit.hoyde1) * t;
}

double Kpx_MiddelHoyde(double h1, double h2)
{
    const bool har1 = h1 != KPX_INGEN_HOYDE, har2 = h2 != KPX_INGEN_HOYDE;
    if (har1 && har2)
        return (h1 + h2) / 2.0;
    return har1 ? h1 : h2;
}

double Kpx_HoydeDiff(double h1, double h2)
{
    if (h1 == KPX_INGEN_HOYDE || h2 == KPX_INGEN_HOYDE)
        return KPX_INGEN_HOYDE;
    return std::fabs(h1 - h2);
}

std::vector<KPX_SKJAERING> Kpx_FinnAlle(const std::vector<KPX_GRUPPE>& grupper, const KPX_VINDU& vindu,
                                        const KPX_PARAMETRE& param)
{
    std::vector<KPX_SKJAERING> ut;
    const double tol = 0.4 * param.enhet;

    // Pass 1: the points and the data rectangle of the groups that take part.
    int64_t antPunkt = 0;
    // The rectangle starts inside out, so the first point replaces all four borders.
    KPX_VINDU data{99999999999.9, 99999999999.9, -99999999999.9, -99999999999.9};
    for (const auto& g : grupper) {
        if (g.punkt.size() < 2)
            continue;
        antPunkt += static_cast<int64_t>(g.punkt.size());
        for (const auto& p : g.punkt) {
            data.minOst = std::min(data.minOst, p.ost);
            data.minNord = std::min(data.minNord, p.nord);
            data.maxOst = std::max(data.maxOst, p.ost);
            data.maxNord = std::max(data.maxNord, p.nord);
        }
    }
    if (antPunkt == 0)
        return ut;
    KPX_VINDU omr{std::max(data.minOst, vindu.minOst), std::max(data.minNord, vindu.minNord),
                  std::min(data.maxOst, vindu.maxOst), std::min(data.maxNord, vindu.maxNord)};
    // Inside out here means that data and window do not meet. Equal borders pass, so a line
    // running due north is still tested.
    if (omr.minOst > omr.maxOst || omr.minNord > omr.maxNord)
        return ut;

    kpxStatus(param, u"Finner antall punkt...");
    // Integer division: 6,000,000 points at 2,500,000 per strip give 2 strips. The inner maximum
    // prevents division by zero.
    const int64_t antRuter = std::max<int64_t>(1, antPunkt / std::max<int64_t>(1, param.punktPerHovedrute));
    kpxStatus(param, u"Allokerer minne...");
    const double bredde = omr.maxOst - omr.minOst;
    const double ruteBredde = bredde / static_cast<double>(antRuter);
    // Sub-strips are 40 wide up to a total width of 8000 and a 200th of it beyond, so 10000 gives
    // 50. Adding 0.99999 rounds the count up: 1010 / 40 = 25.25 becomes 26.
    const double u = bredde > 8000.0 ? bredde / 200.0 : 40.0;
    const int32_t antUnder = std::max(1, static_cast<int32_t>(ruteBredde / u + 0.99999));

    KpxKontekst k{grupper, vindu, tol, ut};
    std::vector<KPX_PUNKTRUTE> ruteTab;
    std::vector<std::vector<int32_t>> perUnder;
    std::vector<KPX_LINJEBIT> biter;
    for (int64_t r = 0; r < antRuter; ++r) {
        if (kpxAvbrutt(param))
            return {};
        KPX_VINDU rute{omr.minOst + ruteBredde * static_cast<double>(r), omr.minNord,
                       r + 1 == antRuter ? omr.maxOst : omr.minOst + ruteBredde * static_cast<double>(r + 1),
                       omr.maxNord};
        if (param.tegnRute)
            param.tegnRute(rute, KPX_FARGE_HOVEDRUTE);
        kpxStatus(param, UT_Fmt(u"Fyller punkttabellen, punktrute nr. %ld  av %ld ...", r + 1, antRuter));
        kpxFyllLiBitTab(grupper, param.enhet, u, antUnder, rute, ruteTab);
        kpxStatus(param, u"Bearbeider tabellene...");
        perUnder.assign(static_cast<size_t>(antUnder) + 1, {});
        // These start values make the loop below run zero times when no segment reached the strip.
        // Slot 0 of perUnder stays empty, as sub-strips count from 1.
        int32_t lavest = antUnder + 1, hoyest = 0;
        for (size_t i = 0; i < ruteTab.size(); ++i) {
            const int32_t s = ruteTab[i].underrute;
            perUnder[static_cast<size_t>(s)].push_back(static_cast<int32_t>(i));
            lavest = std::min(lavest, s);
            hoyest = std::max(hoyest, s);
        }
        for (int32_t s = lavest; s <= hoyest; ++s) {
            if (param.tegnRute)
                param.tegnRute({rute.minOst + u * (s - 1), rute.minNord, std::min(rute.maxOst, rute.minOst + u * s),
                                rute.maxNord},
                               KPX_FARGE_UNDERRUTE);
            biter.clear();
            for (int32_t i : perUnder[static_cast<size_t>(s)]) {
                const KPX_PUNKTRUTE& e = ruteTab[static_cast<size_t>(i)];
                biter.push_back(kpxLagBit(grupper[static_cast<size_t>(e.gruppe)], e.gruppe, e.pnr));
            }
            if (!kpxFinnSkjaeringer(k, biter, param))
                return {};
            kpxStatus(param, UT_Fmt(u"HovedRute: %ld, UnderRute: %ld ", r + 1, s + 1));
        }
    }
    kpxRyddSkjaeringer(ut, tol, param);
    if (kpxAvbrutt(param))
        return {};
    return ut;
}

KPX_FUNN Kpx_Klassifiser(const std::vector<KPX_GRUPPE>& grupper, const KPX_SKJAERING& s, double enhet)
{
    KPX_FUNN f;
    if (s.gruppe1 != s.gruppe2) {
        f.type = KPX_TYPE::Skjaering;
        return f;
    }
    const auto& pk = grupper[static_cast<size_t>(s.gruppe1)].punkt;
    const int32_t lo = std::min(s.pnr1, s.pnr2), hi = std::max(s.pnr1, s.pnr2);
    const int32_t gap = hi - lo;
    if (gap >= 4) {
        f.type = KPX_TYPE::Egenkryssing;
        return f;
    }
    // This is the end point of the later segment: for segments 2 and 4, points 2 to 5 are compared
    // with the finding.
    const int32_t sist = std::min<int32_t>(lo + gap + 1, static_cast<int32_t>(pk.size()));
    std::vector<char> lik(static_cast<size_t>(sist + 1), 0);
    for (int32_t p = lo; p <= sist; ++p) {
        const KPX_PUNKT& pt = pk[static_cast<size_t>(p - 1)];
        lik[static_cast<size_t>(p)] = GM_LikeKoordinater(pt.ost, pt.nord, s.ost, s.nord, enhet) ? 1 : 0;
    }
    // Points 3 and 4 on the finding give Dobbeltpunkt 3, 4; points 3 and 5 with 4 elsewhere give
    // Spiker 3, 5. The double test comes first, so a spike is returned only when the point between
    // lies off the finding.
    for (int32_t p = lo + 1; p <= sist; ++p) {
        if (lik[static_cast<size_t>(p - 1)] && lik[static_cast<size_t>(p)])
            return {KPX_TYPE::Dobbeltpunkt, p - 1, p};
        if (p - 2 >= lo && lik[static_cast<size_t>(p - 2)] && lik[static_cast<size_t>(p)])
            return {KPX_TYPE::Spiker, p - 2, p};
    }
    // The same or neighbouring segments without such a coincidence keep the type Ingen.
    if (gap == 2)
        f.type = KPX_TYPE::SpesEgenkryssing;
    else if (gap == 3)
        f.type = KPX_TYPE::Egenkryssing;
    return f;
}
