/*
 * Finds the points where arcs and circles cross lines, curves and each other. Sp_KryssingBue marks
 * the groups that take part with user bit 10 and hands each arc or circle to GP_TestGr, which
 * copies the groups into GP_KRYSSGRUPPE records because every read replaces the group in the
 * buffer. KrTilfelle filters the computed intersection points and gathers the accepted ones on the
 * tested group. These then pass through a process-wide table of positions that keeps a repeated
 * position out of the report and the results. The table lives on between calls until
 * GP_NullstillKryssTabell empties it, so a new run has to clear it first.
 */
#include "GP_Kryssing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <set>
#include <utility>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "HL_Melding.h"
#include "KP_Typenavn.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// The marker for a missing height is tested with ==, so it has to be passed on unchanged and kept
// out of all arithmetic.
constexpr double kKrIngen = KPX_INGEN_HOYDE;

// The positions already reported, as east and north in whole millimetres. The set is created at
// first use and shared by all callers without a lock.
std::set<std::pair<int64_t, int64_t>>& krTabell()
{
    static std::set<std::pair<int64_t, int64_t>> t;
    return t;
}

bool krErBue(int16_t type)
{
    return type == L_BUE || type == L_BUEP;
}
bool krErSirkel(int16_t type)
{
    return type == L_SIRKEL || type == L_SIRKELP;
}

// The buffer group as a test record; false when its geometry cannot be had.
bool krLes(CTirbo& base, const LC_BGR& bgr, GP_KRYSSGRUPPE& g)
{
    int32_t antPkt = 0;
    g.bgr = bgr;
    // This read puts the group in the buffer. The serial number, the arc geometry and the points
    // below are taken from there, so no other group may be read before the record is filled.
    g.type = base.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, nullptr);
    g.snr = base.LC_GetSn();
    int16_t hvor = 2;
    base.LC_GetCurEnhet(bgr.pFil, &hvor, &g.enhet, nullptr, nullptr);
    if (!base.LC_GetGrWin(&bgr, &g.vindu[0], &g.vindu[1], &g.vindu[2], &g.vindu[3]))
        return false;
    if (krErBue(g.type) || krErSirkel(g.type)) {
        int16_t feil = 0;
        if (!base.LC_BeregnBue(0, &g.sentrumOst, &g.sentrumNord, &g.radius, &g.start, &g.sveip, &feil))
            return false;
        // The sign of the radius is dropped here, so the intersection routines get a radius of
        // zero or more; the direction of an arc stays in sveip.
        g.radius = std::fabs(g.radius);
    }
    // A circle is stored as one point, its centre, with the height of its first point. front() and
    // back() of hoyde are then the same element, so checks on the end heights work for circles
    // too.
    if (krErSirkel(g.type)) {
        g.ost = {g.sentrumOst};
        g.nord = {g.sentrumNord};
        g.hoyde = {antPkt > 0 ? base.LC_GetTH(1) : kKrIngen};
        return true;
    }
    for (int32_t p = 1; p <= antPkt; ++p) {
        double e = 0.0, n = 0.0;
        base.LC_GetTK(p, &e, &n);
        g.ost.push_back(e);
        g.nord.push_back(n);
        g.hoyde.push_back(base.LC_GetTH(p));
    }
    return true;
}

// Meaningful for arcs and circles only: for other types krLes leaves the centre, radius and angles
// at zero.
GM_BUE krBue(const GP_KRYSSGRUPPE& g)
{
    return GM_BUE{g.sentrumOst, g.sentrumNord, g.radius, g.start, g.sveip};
}

// The height along an arc by its angle between the end heights.
double krHoydePaaBue(const GP_KRYSSGRUPPE& g, double e, double n, double* vinkel)
{
    double v = 0.0;
    GM_VinkelIBue(g.sentrumOst, g.sentrumNord, g.start, g.sveip, e, n, &v);
    if (vinkel)
        *vinkel = v;
    // Only the two end heights count; heights of points between them are not used. With ends 10
    // and 14, a sweep of 2.0 and an angle of 0.5 the height is 10 + 4 * 0.5 / 2.0 = 11.
    const double h1 = g.hoyde.front(), h2 = g.hoyde.back();
    if (h1 == kKrIngen || h2 == kKrIngen || g.sveip == 0.0)
        return kKrIngen;
    return h1 + (h2 - h1) * v / g.sveip;
}

// Linear between the ends of segment s (0-based, so s + 1 must be a valid index). Heights 2 and 6
// over a length of 10 give 3 at a distance of 2.5. A segment of no length gives its first height
// instead of a division by zero.
double krHoydePaaSegment(const GP_KRYSSGRUPPE& g, size_t s, double e, double n)
{
    const double h1 = g.hoyde[s], h2 = g.hoyde[s + 1];
    if (h1 == kKrIngen || h2 == kKrIngen)
        return kKrIngen;
    const double l = GM_Avstand(g.ost[s], g.nord[s], g.ost[s + 1], g.nord[s + 1]);
    return l > 0.0 ? h1 + (h2 - h1) * GM_Avstand(g.ost[s], g.nord[s], e, n) / l : h1;
}

// The 1-based interval of the arc's points that holds the angle.
int32_t krBueSegment(const GP_KRYSSGRUPPE& g, double vinkel)
{
    for (size_t i = 0; i + 1 < g.ost.size(); ++i) {
        double a = 0.0, b = 0.0;
        GM_VinkelIBue(g.sentrumOst, g.sentrumNord, g.start, g.sveip, g.ost[i], g.nord[i], &a);
        GM_VinkelIBue(g.sentrumOst, g.sentrumNord, g.start, g.sveip, g.ost[i + 1], g.nord[i + 1], &b);
        // Magnitudes are compared so that arcs with a negative sweep work as well. An interval
        // includes its start and excludes its end: with points at angles 0, 0.5 and 1.2 the angle
        // 0.5 belongs to interval 2, not 1.
        if (std::fabs(vinkel) >= std::fabs(a) && std::fabs(vinkel) < std::fabs(b))
            return static_cast<int32_t>(i + 1);
    }
    // An angle at or beyond the last point matches no interval above and is given the last one; a
    // single point gives 1.
    return static_cast<int32_t>(std::max<size_t>(1, g.ost.size() - 1));
}

// A circle has no end points. Its one stored position is the centre, which must not be taken for
// an end.
bool krErEndepunkt(const GP_KRYSSGRUPPE& g, double e, double n, double opplosning)
{
    if (krErSirkel(g.type) || g.ost.empty())
        return false;
    return GM_LikeKoordinater(g.ost.front(), g.nord.front(), e, n, opplosning) ||
           GM_LikeKoordinater(g.ost.back(), g.nord.back(), e, n, opplosning);
}

// One crossing case: the points of the intersection, the heights passed for
// each group at a point, the segment of G and of B.
struct KrTilfelle {
    // Held by reference: crossings are appended to g alone, and b is only read. Both records must
    // outlive the case.
    GP_KRYSSGRUPPE& g;
    GP_KRYSSGRUPPE& b;
    const GP_KRYSS_VALG& valg;
    int32_t* hoydekonflikter;
    int32_t funnet = 0;

    // hoydeG returns the height on g and also fills in the segment and the sort value; hoydeB
    // returns only the height on b.
    template <class HoydeG, class HoydeB>
    void behandle(int ant, const double* e, const double* n, bool manglerEndehoyde, HoydeG&& hoydeG, HoydeB&& hoydeB)
    {
        if (ant <= 0)
            return;
        // When heights are required, one missing end height drops all points of this case, not
        // just one of them.
        if (!valg.utenHoyde && manglerEndehoyde)
            return;
        for (int i = 0; i < ant; ++i) {
            // A meeting of end points is no crossing.
            if (krErEndepunkt(g, e[i], n[i], g.enhet) && krErEndepunkt(b, e[i], n[i], g.enhet))
                continue;
            // Without a region function every position is accepted.
            if (valg.iKontrollRegion && !valg.iKontrollRegion(e[i], n[i]))
                continue;
            GP_KRYSSING k;
            k.ost = e[i];
            k.nord = n[i];
            k.enhet = g.enhet;
            k.annen = b.bgr;
            double hg = hoydeG(e[i], n[i], &k.segment, &k.sortering);
            double hb = hoydeB(e[i], n[i]);
            // Fills a gap from the other group before the heights are compared, so the pair then
            // differs by 0 and passes any positive limit. If both are missing they stay missing.
            // It matters mainly when utenHoyde is on, since otherwise the test above has already
            // dropped cases without end heights.
            if (valg.overforHoyde) {
                if (hg == kKrIngen)
                    hg = hb;
                else if (hb == kKrIngen)
                    hb = hg;
            }
            double diff = 0.0;
            bool ok = true;
            const double snitt = BeregnHoyde(hg, hb, &diff, &ok, valg);
            // A height conflict is counted and the crossing is left out altogether, so it is not
            // part of funnet either.
            if (!ok) {
                if (hoydekonflikter)
                    ++*hoydekonflikter;
                continue;
            }
            k.hoydeEgen = hg;
            k.hoydeAnnen = hb;
            // For own height 10 and other height 12, method 0 stores 11, method 2 stores 10 with
            // 12 in hoyde2, and the others store 10. Method 0 falls back on the own height when
            // there is no mean.
            switch (valg.hoydemetode) {
            case 0: k.hoyde = snitt != kKrIngen ? snitt : hg; break;
            case 2: k.hoyde = hg; k.hoyde2 = hb; break;
            default: k.hoyde = hg; break;
            }
            g.kryssinger.push_back(k);
            ++funnet;
        }
    }
};

void krBueMotSegment(KrTilfelle& t, const GP_KRYSSGRUPPE& bue, const GP_KRYSSGRUPPE& linje, size_t s, bool bueErG)
{
    double e[2], n[2];
    const int ant = GM_SkjaeringSirkelLinje(krBue(bue), linje.ost[s], linje.nord[s], linje.ost[s + 1], linje.nord[s + 1],
                                            &e[0], &n[0], &e[1], &n[1]);
    // The arc counts with its two ends and the line with the two ends of this segment, the same
    // heights the interpolation below uses.
    const bool mangler = bue.hoyde.front() == kKrIngen || bue.hoyde.back() == kKrIngen || linje.hoyde[s] == kKrIngen ||
                         linje.hoyde[s + 1] == kKrIngen;
    // The angle from the arc's start serves three purposes: interpolating the height, finding the
    // interval and ordering the crossings along the arc.
    auto paaBue = [&](double pe, double pn, int32_t* seg, double* sort) {
        double v = 0.0;
        const double h = krHoydePaaBue(bue, pe, pn, &v);
        if (seg)
            *seg = krBueSegment(bue, v);
        if (sort)
            *sort = v;
        return h;
    };
    auto paaSegment = [&](double pe, double pn, int32_t* seg, double* sort) {
        if (seg)
            *seg = static_cast<int32_t>(s + 1);
        // The squared distance from the segment's start orders points as the distance itself
        // would, but is comparable only within one segment.
        if (sort)
            *sort = GM_AvstandKvadrat(linje.ost[s], linje.nord[s], pe, pn);
        return krHoydePaaSegment(linje, s, pe, pn);
    };
    if (bueErG)
        t.behandle(ant, e, n, mangler, paaBue, [&](double pe, double pn) { return paaSegment(pe, pn, nullptr, nullptr); });
    else
        t.behandle(ant, e, n, mangler, paaSegment, [&](double pe, double pn) { return paaBue(pe, pn, nullptr, nullptr); });
}

// Two arcs or circles (a circle's height is its own).
void krToSirkler(KrTilfelle& t)
{
    double e[2], n[2];
    const int ant = GM_SkjaeringToSirkler(krBue(t.g), krBue(t.b), &e[0], &n[0], &e[1], &n[1]);
    auto hoyde = [](const GP_KRYSSGRUPPE& x, double pe, double pn, int32_t* seg, double* sort) {
        // A circle has the same height all the way round and counts as a single segment, so only
        // the sort value needs the angle.
        if (krErSirkel(x.type)) {
            if (seg)
                *seg = 1;
            if (sort) {
                double v = 0.0;
                GM_VinkelIBue(x.sentrumOst, x.sentrumNord, x.start, x.sveip, pe, pn, &v);
                *sort = v;
            }
            return x.hoyde.front();
        }
        double v = 0.0;
        const double h = krHoydePaaBue(x, pe, pn, &v);
        if (seg)
            *seg = krBueSegment(x, v);
        if (sort)
            *sort = v;
        return h;
    };
    auto endeMangler = [](const GP_KRYSSGRUPPE& x) {
        return x.hoyde.front() == kKrIngen || x.hoyde.back() == kKrIngen;
    };
    // One routine serves both groups; for b the segment and sort value are not wanted, hence the
    // null pointers.
    t.behandle(ant, e, n, endeMangler(t.g) || endeMangler(t.b),
               [&](double pe, double pn, int32_t* seg, double* sort) { return hoyde(t.g, pe, pn, seg, sort); },
               [&](double pe, double pn) { return hoyde(t.b, pe, pn, nullptr, nullptr); });
}

void krSkrivKryssing(CTirbo& base, const GP_KRYSSGRUPPE& g, const GP_KRYSSING& k, int16_t typeB, int32_t snrB,
                     const std::u16string& objtypeB, const std::u16string& filB, std::vector<KPX_RESULTATPUNKT>* res)
{
    KPX_RESULTATPUNKT r;
    r.ost = k.ost;
    r.nord = k.nord;
    r.hoyde = k.hoyde;
    const char16_t* objG = base.LC_GetObjtypeBgr(&g.bgr);
    // Keeps the file name without folder and extension: "data/kart.sos" becomes "kart".
    auto stamme = [](const std::u16string& f) { return std::filesystem::path(f).stem().u16string(); };
    r.ginfo = {u"..OBJTYPE Skjæring",
               u"..GRUPPE_1",
               u"...FILNAVN \"" + stamme(base.LC_GetFiNa(g.bgr.pFil)) + u"\"",
               std::u16string(u"...OBJTYPE ") + (objG ? objG : u""),
               std::u16string(u"...GEOMETRITYPE ") + KP_TypeNavn(g.type),
               UT_Fmt(u"...SERIENR %ld", g.snr),
               u"..GRUPPE_2",
               u"...FILNAVN \"" + stamme(filB) + u"\"",
               u"...OBJTYPE " + objtypeB,
               std::u16string(u"...GEOMETRITYPE ") + KP_TypeNavn(typeB),
               UT_Fmt(u"...SERIENR %ld", snrB),
               UT_Fmt(u"..INFORMASJON \"%ld %s: Krysser %s(%ld).\"", g.snr, KP_TypeNavn(g.type), KP_TypeNavn(typeB), snrB)};
    // The height difference of the two groups at the crossing, as the
    // intersection engine writes it; none when a height is missing.
    if (krErBue(g.type) && !krErBue(typeB) && !krErSirkel(typeB)) {
        // Written only when an arc crosses a group that is neither arc nor circle. The heights are
        // those after any transfer between the groups, so a borrowed height equals the one it came
        // from.
        const double hd = Kpx_HoydeDiff(k.hoydeEgen, k.hoydeAnnen);
        if (hd != KPX_INGEN_HOYDE)
            r.ginfo.push_back(UT_Fmt(u"..HD %.2f", hd));
    }
    res->push_back(std::move(r));
}

} // namespace

double BeregnHoyde(double h1, double h2, double* diff, bool* ok, const GP_KRYSS_VALG& valg)
{
    *ok = true;
    // A missing height is no conflict: ok stays true and the marker is returned as both mean and
    // difference.
    if (h1 == kKrIngen || h2 == kKrIngen) {
        *diff = kKrIngen;
        return kKrIngen;
    }
    *diff = valg.skjaeringsmetode == 1 ? h2 - h1 : std::fabs(h1 - h2);
    // The limit applies to the magnitude even when the difference is signed, and it is exclusive.
    // Heights 10 and 12 give the mean 11 with limit 3, but are refused with limit 2.
    if (std::fabs(*diff) < valg.maksHoydedifferanse)
        return (h1 + h2) / 2.0;
    *ok = false;
    if (GP_Oppsett().feilvisning == 2)
        HL_ModulMelding(u"TBKP", 40, u"(i BeregnHoyde):", u"");
    else
        HL_Logg(u"BeregnHoyde: Høgdefeil overstig toleransen\r\n");
    return kKrIngen;
}

void GP_NullstillKryssTabell()
{
    krTabell().clear();
}

// Counts distinct positions since the table was last cleared, over all calls.
int32_t GP_AntallRapporterteKryssinger()
{
    return static_cast<int32_t>(krTabell().size());
}

int32_t GP_TestGr(CTirbo& base, const LC_BGR& gBgr, const GP_KRYSS_VALG& valg, CRapportFil* rapport,
                  std::vector<KPX_RESULTATPUNKT>* resultat, int32_t* hoydekonflikter)
{
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = base.LC_RxGr(&gBgr, LC_LES_RB, nullptr, &antPkt, &info);
    if (!krErBue(type) && !krErSirkel(type))
        return 0;
    // Where heights are required, a group whose info has neither bit 0x02 nor bit 0x80 takes no
    // part; the same rule is applied to the other groups below.
    if (!valg.utenHoyde && !(info & 0x02) && !(info & 0x80))
        return 0;
    if (!(antPkt > 1 || (type == L_SIRKEL && antPkt == 1)))
        return 0;
    GP_KRYSSGRUPPE g;
    if (!krLes(base, gBgr, g))
        return 0;

    // The hits are collected and the search is closed before the loop starts reading groups into
    // the buffer.
    std::vector<LC_BGR> funnet;
    {
        LC_GEOSOK sok;
        base.LC_SokOmr(&sok, g.vindu[0], g.vindu[1], g.vindu[2], g.vindu[3]);
        LC_BGR b;
        for (int16_t f = base.LC_SokFoerste(&sok, &b); f; f = base.LC_SokNeste(&sok, &b))
            funnet.push_back(b);
        base.LC_AvsluttSok(&sok);
    }
    int32_t ant = 0;
    for (const LC_BGR& bBgr : funnet) {
        if (valg.avbrutt && valg.avbrutt())
            break;
        // Skips the group itself and groups without user bit 10, so the caller must have set the
        // bits before the first test.
        if (bBgr == gBgr || !base.LC_GetBt(&bBgr, 10))
            continue;
        uint16_t bInfo = 0;
        const int16_t bType = base.LC_RxGr(&bBgr, LC_LES_RB, nullptr, nullptr, &bInfo);
        // Tests the group just read into the buffer, so it has to follow the read directly.
        if (!base.LC_GrBerorerVindu(g.vindu[0], g.vindu[1], g.vindu[2], g.vindu[3]))
            continue;
        if (!valg.utenHoyde && !(bInfo & 0x02) && !(bInfo & 0x80))
            continue;
        GP_KRYSSGRUPPE b;
        if (!krLes(base, bBgr, b))
            continue;
        // The end-point test measures both groups with the unit of g, which requires equal units.
        // A difference ends the comparisons for g and asks the job to stop, but crossings already
        // found are still reported below.
        if (std::fabs(b.enhet - g.enhet) >= 0.0001) {
            const std::u16string navn = base.LC_GetGi(1);
            HL_ModulMelding(u"TBKP", 42, u"(GP_TestGr):", navn);
            HL_Logg(u"GP_TestGr: " + navn + u", kan ikke behandle grupper med ulik enhet\r\n");
            if (valg.avbryt)
                valg.avbryt();
            break;
        }
        KrTilfelle t{g, b, valg, hoydekonflikter};
        if (bType == L_LINJE || bType == L_KURVE) {
            for (size_t s = 0; s + 1 < b.ost.size(); ++s) {
                const double minE = std::min(b.ost[s], b.ost[s + 1]), maxE = std::max(b.ost[s], b.ost[s + 1]);
                const double minN = std::min(b.nord[s], b.nord[s + 1]), maxN = std::max(b.nord[s], b.nord[s + 1]);
                // Skips segments whose bounding box lies wholly outside the window of g. The
                // comparisons are strict, so a segment that only touches the window is still
                // tested.
                if (maxE < g.vindu[0] || minE > g.vindu[2] || maxN < g.vindu[1] || minN > g.vindu[3])
                    continue;
                if (krErSirkel(g.type)) {
                    // A circle crosses the segment: its height is its own.
                    double e[2], n[2];
                    const int k = GM_SkjaeringSirkelLinje(krBue(g), b.ost[s], b.nord[s], b.ost[s + 1], b.nord[s + 1],
                                                          &e[0], &n[0], &e[1], &n[1]);
                    const bool mangler = g.hoyde.front() == kKrIngen || b.hoyde[s] == kKrIngen || b.hoyde[s + 1] == kKrIngen;
                    t.behandle(k, e, n, mangler,
                               [&](double pe, double pn, int32_t* seg, double* sort) {
                                   *seg = 1;
                                   GM_VinkelIBue(g.sentrumOst, g.sentrumNord, g.start, g.sveip, pe, pn, sort);
                                   return g.hoyde.front();
                               },
                               [&](double pe, double pn) { return krHoydePaaSegment(b, s, pe, pn); });
                } else {
                    krBueMotSegment(t, g, b, s, true);
                }
            }
        } else if (krErBue(bType) || krErSirkel(bType)) {
            krToSirkler(t);
        }
        // A new case is made for each group, so funnet holds this pair's crossings only. The sum
        // includes positions that the table later holds back as repeated.
        ant += t.funnet;
    }

    // Each crossing reported once per whole millimetre in the run.
    const std::u16string filG = base.LC_GetFiNa(g.bgr.pFil);
    for (const GP_KRYSSING& k : g.kryssinger) {
        int32_t antB = 0;
        // The other group is read again because the buffer by now holds the last group tested; the
        // serial number is taken from this read.
        const int16_t typeB = base.LC_RxGr(&k.annen, LC_LES_RB, nullptr, &antB, nullptr);
        const int32_t snrB = base.LC_GetSn();
        const char16_t* objB = base.LC_GetObjtypeBgr(&k.annen);
        if (valg.marker)
            valg.marker(k.ost, k.nord);
        // Decimals beyond the millimetre are cut off, not rounded: 1234.5678 gives 1234567. Height
        // and groups are not part of the key, so different groups crossing at the same position
        // share one report.
        const auto noekkel = std::make_pair(static_cast<int64_t>(k.ost * 1000.0), static_cast<int64_t>(k.nord * 1000.0));
        if (!krTabell().insert(noekkel).second)
            continue;
        if (rapport && rapport->Aapen())
            rapport->Skriv(UT_Fmt(u"\"%s\"(%ld)  %s: krysser %s(%ld)\r\n", filG, g.snr, KP_TypeNavn(g.type),
                                  KP_TypeNavn(typeB), snrB));
        if (valg.rapportZozo && resultat)
            krSkrivKryssing(base, g, k, typeB, snrB, objB ? objB : u"", base.LC_GetFiNa(k.annen.pFil), resultat);
    }
    // Puts g back in the buffer, which the loops above have filled with other groups.
    base.LC_RxGr(&gBgr, LC_LES_RB, nullptr, nullptr, nullptr);
    return ant;
}

int32_t Sp_KryssingBue(CTirbo& base, const SP_BUE_VALG& valg, std::vector<KPX_RESULTATPUNKT>* resultat)
{
    HL_StatusInfo(u"Kryssing, bue/sirkel  [Esc]=Avbryt");
    // Clears the marks throughout the base. A bit 10 left from earlier would let a group that was
    // not selected here take part in the tests.
    base.LC_ClrBtAlle(7, 7);
    base.LC_ClrBtAlle(10, 10);
    std::vector<LC_BGR> funnet, buer;
    {
        const KPX_VINDU& v = valg.vindu;
        LC_GEOSOK sok;
        base.LC_SokOmr(&sok, v.minOst, v.minNord, v.maxOst, v.maxNord);
        LC_BGR b;
        for (int16_t f = base.LC_SokFoerste(&sok, &b); f; f = base.LC_SokNeste(&sok, &b))
            funnet.push_back(b);
        base.LC_AvsluttSok(&sok);
    }
    for (const LC_BGR& b : funnet) {
        if (valg.gruppeErMed && !valg.gruppeErMed(b))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        const int16_t type = base.LC_RxGr(&b, LC_LES_RB, &antGi, &antPkt, nullptr);
        // A single point is enough for type L_SIRKEL only; every other type needs at least two.
        // GP_TestGr applies the same point rule.
        if (antGi < 1 || !(antPkt > 1 || (type == L_SIRKEL && antPkt == 1)))
            continue;
        if (type == L_LINJE || type == L_KURVE) {
            base.LC_SetBt(&b, 10);
        } else if (krErBue(type) || krErSirkel(type)) {
            double ce, cn, r, s, sv;
            int16_t feil = 0;
            // Only the success of the calculation matters here; the values are discarded. An arc
            // or circle whose geometry fails gets no bit 10, so it is neither tested nor used as
            // the other group.
            if (base.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil)) {
                base.LC_SetBt(&b, 7);
                base.LC_SetBt(&b, 10);
                buer.push_back(b);
            }
        }
    }
    base.LC_ClrBtAlle(4, 5);
    if (valg.fremdrift)
        valg.fremdrift(0.0);
    CRapportFil rapport;
    size_t testet = 0;
    // Starts only when all marks are set, since each test looks for partners by bit 10. Two
    // crossing arcs meet twice, once from each side, and the position table holds back the second
    // report.
    for (const LC_BGR& b : buer) {
        if (valg.kryss.avbrutt && valg.kryss.avbrutt())
            break;
        // The report belongs to one data file, so it is changed when the next arc comes from
        // another file than the one open.
        if (valg.lagRapport && (!rapport.Aapen() || rapport.Datafil() != base.LC_GetFiNa(b.pFil))) {
            rapport.Lukk();
            rapport = AapneRapfil(base.LC_GetFiNa(b.pFil), u".fks");
            HL_Logg(u"\nSp_KryssingBue: RapFil " + std::u16string(base.LC_GetFiNa(b.pFil)));
        }
        GP_TestGr(base, b, valg.kryss, valg.lagRapport ? &rapport : nullptr, resultat);
        // The loop body runs only when buer has elements, so the division is never by zero. The
        // first of four arcs gives 25 percent.
        if (valg.fremdrift)
            valg.fremdrift(100.0 * static_cast<double>(++testet) / static_cast<double>(buer.size()));
    }
    rapport.Lukk();
    return GP_AntallRapporterteKryssinger();
}
