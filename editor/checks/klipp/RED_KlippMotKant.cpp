/*
 * Cuts the live groups of a scratch file along one ring and leaves the ring itself there as
 * curves. RED_KlippMotKant drives a KmkPass over the file: data lines and arcs get vertices with
 * node numbers where they meet the ring, while the matching ring points are queued. The ring then
 * takes up the queue, vertices lying on it are matched both ways, and its stretches between nodes
 * are written as curves. A last walk splits the data at the node numbers and marks the surfaces to
 * rebuild. The methods share the base's one group buffer, so a step that visits another group must
 * read its own group back.
 */
#include "RED_KlippMotKant.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboGeometriFlate.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "RED_Resultat.h"
#include "cKlippekant.h"

namespace {

// Stands for a missing height and is compared exactly, so it must be passed on unchanged and never
// enter an interpolation.
constexpr double kmkIngenHoyde = -99999.0;

// Bits of the pass.
constexpr int16_t kmkBitDelt = 2;
// Set on groups that met the ring; sluttbehandling splits nothing without it.
constexpr int16_t kmkBitKuttet = 4;
// Read by the surface rebuild after the cut. It is not cleared between rings, so marks from
// several rings add up.
constexpr int16_t kmkBitByggFlate = 5;
constexpr int16_t kmkBitFlateOk = 6;
constexpr int16_t kmkBitDelAv = 7;
// Marks the groups present when the pass starts, so that groups added on the way are not cut
// unless they are given the bit on purpose.
constexpr int16_t kmkBitKandidat = 11;
constexpr int16_t kmkBitKantkurve = 17;

// Curves along the edge are ended at this many points when enough remain.
constexpr size_t kmkMaksKurve = 5000;
// Signed, because it is compared with a countdown that is kept as a signed number.
constexpr long kmkMinRest = 250;

// Rounds to the nearest multiple of the unit: 12.346 with unit 0.01 becomes 1234.6, then 1235,
// then 12.35. A unit of zero or less returns the value unchanged.
double kmkRund(double v, double enhet)
{
    return enhet > 0.0 ? std::round(v / enhet) * enhet : v;
}

// A crossing waiting to become a ring point. seg is the node that starts the ring segment and d2
// the squared distance from it, which is enough for ordering without a square root.
struct KmkKantKryss {
    double x, y;
    cKlippekant::Node seg;
    double d2;
};

// A crossing on one data segment, with d2 measured as a squared distance from the start of that
// segment.
struct KmkNyttPunkt {
    double x, y, h, d2;
};

// A vertex of an arc with its angle from the arc's start (signed like the sweep).
struct KmkBuePunkt {
    // Height and node number travel with the position, because bue deletes the inner vertices and
    // puts them back in angle order.
    double x, y, h;
    int16_t kp;
    double vinkel;
};

// The name line with another group name, the serial number kept.
std::u16string kmkNyttNavn(const std::u16string& linje, std::u16string_view navn)
{
    // The rest is kept from the first blank on, blank included: ".SIRKEL 12:" with the name
    // ".BUEP" gives ".BUEP 12:". A line without a blank becomes the bare name.
    const size_t p = linje.find(u' ');
    return std::u16string(navn) + (p == std::u16string::npos ? std::u16string() : linje.substr(p));
}

// Holds the state of one cut along one ring. The order of calls matters: linje and bue fill the
// queue of crossings, settInnKryss empties it into the ring, and the later steps rely on the ring
// having those points.
class KmkPass {
public:
    KmkPass(CTirbo& b, cKlippekant& k, LC_FILADM* f, double o, const RED_KLIPP_KP& p)
        : base(b), kant(k), kladd(f), opp(o), kp(p)
    {
    }

    // The resolution is the tolerance of the same-point tests in the pass, so a point judged new
    // in one step is judged by the same measure in the next.
    bool lik(double x1, double y1, double x2, double y2) const
    {
        return GM_LikeKoordinater(x1, y1, x2, y2, opp);
    }

    // The scratch file's live groups (not the head) from 1 to the last,
    // the last read anew so that groups added on the way are reached.
    template <class F>
    bool hverGruppe(F&& f, bool polle)
    {
        for (int32_t n = 1; n <= base.LC_FiLastGr(kladd); ++n) {
            if (polle && LJ_ErAvbrutt())
                return false;
            const LC_BGR bgr{kladd, n};
            LC_GR_PARA para;
            // This read also puts the group into the buffer, and f may work on it at once. Groups
            // with a negative name number and the head are passed over.
            if (!base.LC_RxGrRec(&bgr, LC_LES_RB, &para) || para.sGrNavn < 0 || para.sGrNavn == L_HODE)
                continue;
            f(bgr, para);
        }
        // False is given only for an abort, so a walk without polling returns true.
        return true;
    }

    // Message 34 once for the group in the buffer.
    void meldSkrivebeskyttet()
    {
        HL_ModulMelding(u"TIRBO", 34, u"(XberAvgrens)", kladd->Navn + u" (" + base.LC_GetGi(1) + u")");
    }

    // The edge segments near the data segment.
    bool segmenterNaer(double x0, double y0, double x1, double y1, std::vector<cKlippekant::Node>& segs)
    {
        // The box is widened by the resolution because a horizontal or vertical segment has a box
        // without height or width. From (0,0) to (10,0) at 0.01 the search covers -0.01 to 10.01
        // by -0.01 to 0.01. The hits are candidates; the caller still tests the geometry.
        return kant.SokSegmenter(std::min(x0, x1) - opp, std::min(y0, y1) - opp, std::max(x0, x1) + opp,
                                 std::max(y0, y1) + opp, segs);
    }

    // A cheap test before the work on single segments. A group whose rectangle cannot be had
    // counts as not meeting the ring and is left uncut.
    bool rektangelMoterKant(const LC_BGR& bgr)
    {
        double r[4];
        if (!base.LC_GetGrWin(&bgr, &r[0], &r[1], &r[2], &r[3]))
            return false;
        return kant.Overlapper(r[0] - opp, r[1] - opp, r[2] + opp, r[3] + opp);
    }

    // Expects the group in the buffer. For one data segment at a time it gathers the crossings
    // first and inserts them afterwards, so that the segment's ends stay fixed while the ring is
    // searched.
    void linje(const LC_BGR& bgr, uint16_t info)
    {
        bool endret = false;
        bool meldt = false;
        for (int32_t i = 2; i <= base.LC_AntPkt(); ++i) {
            double x0, y0, x1, y1;
            base.LC_GetTK(i - 1, &x0, &y0);
            base.LC_GetTK(i, &x1, &y1);
            std::vector<cKlippekant::Node> segs;
            if (!segmenterNaer(x0, y0, x1, y1, segs))
                continue;
            const double h0 = base.LC_GetTH(i - 1);
            const double h1 = base.LC_GetTH(i);
            std::vector<KmkNyttPunkt> nye;
            for (const cKlippekant::Node& a : segs) {
                const cKlippekant::Node b = std::next(a);
                // The last node starts no segment, so there is nothing to cross.
                if (b == kant.Slutt())
                    continue;
                double x, y;
                // When no crossing is found, the pair still counts if an end of the ring segment
                // equals an end of the data segment within the resolution. The data end is then
                // used as the crossing, so the existing vertex gets the node number and no vertex
                // is added beside it.
                if (!GM_SkjaeringSegmenter(a->X(), a->Y(), b->X(), b->Y(), x0, y0, x1, y1, &x, &y)) {
                    if (lik(a->X(), a->Y(), x0, y0) || lik(b->X(), b->Y(), x0, y0)) {
                        x = x0;
                        y = y0;
                    } else if (lik(a->X(), a->Y(), x1, y1) || lik(b->X(), b->Y(), x1, y1)) {
                        x = x1;
                        y = y1;
                    } else {
                        continue;
                    }
                }
                const double d2 = GM_AvstandKvadrat(x0, y0, x, y);
                double h = kmkIngenHoyde;
                // Heights are interpolated along the segment, and only when both ends have one.
                // With heights 10 and 20, length 10 and the crossing 4 from the start, d2 is 16
                // and hel 100; the root of 0.16 is 0.4, which gives 14.
                const double hel = GM_AvstandKvadrat(x0, y0, x1, y1);
                if (h0 != kmkIngenHoyde && h1 != kmkIngenHoyde)
                    h = hel > 0.0 ? h0 + (h1 - h0) * std::sqrt(d2 / hel) : h0;
                nye.push_back({x, y, h, d2});
                // A crossing on a ring point turns that point into a node. Others are queued,
                // since putting them in now would change the ring segments while this search
                // result is still being walked.
                if (lik(x, y, a->X(), a->Y()))
                    a->SettMerket(true);
                else if (lik(x, y, b->X(), b->Y()))
                    b->SettMerket(true);
                else
                    kryss.push_back({kmkRund(x, opp), kmkRund(y, opp), a, GM_AvstandKvadrat(a->X(), a->Y(), x, y)});
            }
            if (nye.empty())
                continue;
            // The ring has its marks and queued crossings by now; for a write-protected line only
            // the line itself stays as it is. The message comes once a group, however many
            // segments are crossed.
            if (info & GI_READ_ONLY) {
                if (!meldt)
                    meldSkrivebeskyttet();
                meldt = true;
                continue;
            }
            // Insertion goes from the start of the segment outwards. For a segment from 0 to 10
            // with crossings at 3 and 7, and i at 2, the 3 goes in as vertex 2 and i becomes 3;
            // the 7 then goes in as vertex 3, before the old end, giving 0, 3, 7, 10.
            std::sort(nye.begin(), nye.end(), [](const KmkNyttPunkt& p, const KmkNyttPunkt& q) { return p.d2 < q.d2; });
            for (const KmkNyttPunkt& p : nye) {
                double sx, sy, ex, ey;
                // The ends are read anew for each crossing, because the start may be the vertex
                // just inserted. Two ring segments that meet on the data line give the same
                // crossing twice, and the second then only repeats the node number.
                base.LC_GetTK(i - 1, &sx, &sy);
                base.LC_GetTK(i, &ex, &ey);
                if (lik(p.x, p.y, sx, sy)) {
                    base.LC_PutKp(i - 1, kp.kryssKp);
                } else if (lik(p.x, p.y, ex, ey)) {
                    base.LC_PutKp(i, kp.kryssKp);
                } else {
                    base.LC_InsKoL(i, 1);
                    base.LC_PutTK(i, p.x, p.y);
                    base.LC_PutTH(i, p.h);
                    base.LC_PutKp(i, kp.kryssKp);
                    ++i;
                }
            }
            endret = true;
        }
        if (endret) {
            base.LC_WxGr(LC_SKRIV_VENT);
            base.LC_SetBt(&bgr, kmkBitKuttet);
        }
    }

    // The circle in the buffer becomes the .BUEP from its westmost point
    // over the north to the east; a new .BUEP with its attributes goes back
    // over the south, and the surfaces that use the circle get both halves.
    // The new half lies at the file's end, with bit 11, so the pass cuts it
    // too. False when the circle cannot be computed.
    bool halverSirkel(const LC_BGR& bgr)
    {
        // The circle is computed before the buffer is changed, because the steps below remove the
        // points and radius it is computed from.
        double cx, cy, r, start, sveip;
        int16_t feil = 0;
        if (!base.LC_BeregnBue(0, &cx, &cy, &r, &start, &sveip, &feil) || r <= 0.0)
            return false;
        const int32_t snr = base.LC_GetSn();
        base.LC_PutGi(1, kmkNyttNavn(base.LC_GetGi(1), u".BUEP"));
        // Runs backwards, since deleting an attribute line moves those after it.
        for (int16_t l = base.LC_AntGi(); l >= 2; --l)
            if (base.LC_GetGi(l).starts_with(u"..RADIUS"))
                base.LC_DelGiL(l, 1);
        // With centre (100,50) and radius 10 the halves are (90,50), (100,60), (110,50) and
        // (110,50), (100,40), (90,50). They run the same way round and share both end points, so
        // together they close the circle.
        const double halv[2][3][2] = {{{cx - r, cy}, {cx, cy + r}, {cx + r, cy}},
                                      {{cx + r, cy}, {cx, cy - r}, {cx - r, cy}}};
        auto settPunkter = [&](const double (&p)[3][2]) {
            if (base.LC_AntPkt() > 0)
                base.LC_DelKoL(1, base.LC_AntPkt());
            base.LC_AppKoL(3);
            for (int32_t i = 0; i < 3; ++i)
                base.LC_PutTK(i + 1, p[i][0], p[i][1]);
            base.LC_PutKp(1, kp.kantKp);
            base.LC_PutKp(3, kp.kantKp);
        };
        settPunkter(halv[0]);
        // The first half must be stored before the new group is made: the attributes copied below
        // come from the stored group, which by now has no radius lines.
        base.LC_WxGr(LC_SKRIV_VENT);
        LC_BGR ny;
        int32_t nySnr = 0;
        if (base.LC_NyGr(kladd, u".BUEP", &ny, &nySnr) < 0)
            return true;
        int16_t antGi;
        int32_t antPkt;
        uint16_t info;
        base.LC_CopyGr(&base, &bgr, false, false, &antGi, &antPkt, &info);
        settPunkter(halv[1]);
        base.LC_WxGr(LC_SKRIV_VENT);
        nySnr = base.LC_GetSn();
        for (int16_t bit : {int16_t(1), kmkBitKuttet, int16_t(10), kmkBitKandidat})
            if (base.LC_GetBt(&bgr, bit))
                base.LC_SetBt(&ny, bit);
        // A reference to the circle is replaced by the two halves in the order they follow each
        // other round it. The first half keeps the circle's serial number, so that number stays
        // valid.
        const int32_t nye[2] = {snr, nySnr};
        for (const LC_BGR& f : RED_FlaterSomBruker(base, kladd, snr, cx - r, cy)) {
            if (base.LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr) >= 0 && LC_POL_ErstattRef(&base, snr, nye, 2))
                base.LC_WxGr(LC_SKRIV_VENT);
        }
        // The surfaces have been through the buffer, and bue goes on computing from it, so the
        // first half is read back.
        return base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0;
    }

    // Arcs and circles: crossings with the edge become vertices on the arc
    // with the pass's node number, in order along it.
    void bue(const LC_BGR& bgr, int16_t navn, uint16_t info)
    {
        if (info & GI_READ_ONLY) {
            meldSkrivebeskyttet();
            return;
        }
        // A circle is cut as two arcs. The rest of this method handles the first half, and the arc
        // is computed afresh below because its points have changed.
        if ((navn == L_SIRKEL || navn == L_SIRKELP) && !halverSirkel(bgr))
            return;
        double cx, cy, r, start, sveip;
        int16_t feil = 0;
        if (!base.LC_BeregnBue(0, &cx, &cy, &r, &start, &sveip, &feil))
            return;
        const GM_BUE bueGeo{cx, cy, r, start, sveip};
        double omr[4];
        std::vector<cKlippekant::Node> segs;
        if (!base.LC_GetGrWin(&bgr, &omr[0], &omr[1], &omr[2], &omr[3]) ||
            !kant.SokSegmenter(omr[0] - opp, omr[1] - opp, omr[2] + opp, omr[3] + opp, segs))
            return;
        // The count holds through the search, since new vertices are collected and not inserted
        // until the ring segments are done.
        const int32_t n = base.LC_AntPkt();
        const double h1 = base.LC_GetTH(1), hn = base.LC_GetTH(n);
        std::vector<KmkBuePunkt> nye;
        bool kuttet = false;
        for (const cKlippekant::Node& a : segs) {
            const cKlippekant::Node b = std::next(a);
            if (b == kant.Slutt())
                continue;
            double e[2], no[2];
            const int antall = GM_SkjaeringSirkelLinje(bueGeo, a->X(), a->Y(), b->X(), b->Y(), &e[0], &no[0], &e[1], &no[1]);
            for (int j = 0; j < antall; ++j) {
                kuttet = true;
                int32_t paa = 0;
                for (int32_t i = 1; i <= n && !paa; ++i) {
                    double x, y;
                    base.LC_GetTK(i, &x, &y);
                    if (lik(x, y, e[j], no[j]))
                        paa = i;
                }
                if (paa) {
                    // A crossing on an existing inner vertex needs just the node number. At the
                    // first or last vertex nothing is put, as the arc already ends there.
                    if (paa != 1 && paa != n)
                        base.LC_PutKp(paa, kp.kryssKp);
                } else {
                    double h = kmkIngenHoyde, v = 0.0;
                    int32_t sekvens = 0;
                    if (!InterpolerHoydeMedAvstand(cx, cy, start, sveip, h1, 0, hn, 0, e[j], no[j], &h, &sekvens))
                        h = kmkIngenHoyde;
                    GM_VinkelIBue(cx, cy, start, sveip, e[j], no[j], &v);
                    nye.push_back({e[j], no[j], h, kp.kryssKp, v});
                }
                if (lik(e[j], no[j], a->X(), a->Y()))
                    a->SettMerket(true);
                else if (lik(e[j], no[j], b->X(), b->Y()))
                    b->SettMerket(true);
                else
                    kryss.push_back({kmkRund(e[j], opp), kmkRund(no[j], opp), a, GM_AvstandKvadrat(a->X(), a->Y(), e[j], no[j])});
            }
        }
        if (kuttet)
            base.LC_SetBt(&bgr, kmkBitKuttet);
        // The arc met the ring only in vertices it had, so their order stands and at most node
        // numbers need writing.
        if (nye.empty()) {
            if (kuttet)
                base.LC_WxGr(LC_SKRIV_VENT);
            return;
        }
        // The old inner vertices join the new ones with their heights and node numbers, including
        // those set above, so one sort orders both kinds.
        for (int32_t i = 2; i < n; ++i) {
            double x, y, v = 0.0;
            base.LC_GetTK(i, &x, &y);
            GM_VinkelIBue(cx, cy, start, sveip, x, y, &v);
            nye.push_back({x, y, base.LC_GetTH(i), base.LC_GetKp(i), v});
        }
        std::sort(nye.begin(), nye.end(), [](const KmkBuePunkt& p, const KmkBuePunkt& q) { return p.vinkel < q.vinkel; });
        if (n > 2)
            base.LC_DelKoL(2, n - 2);
        for (const KmkBuePunkt& p : nye) {
            // The angles are sorted ascending. With a positive sweep each vertex goes in just
            // before the last one. With a negative sweep the start has the highest angle, so each
            // goes in at 2 and pushes the former back: -2 and then -1 end up as start, -1, -2,
            // end.
            const int32_t pos = sveip < 0.0 ? 2 : base.LC_AntPkt();
            base.LC_InsKoL(pos, 1);
            base.LC_PutTK(pos, p.x, p.y);
            base.LC_PutTH(pos, p.h);
            base.LC_PutKp(pos, p.kp);
        }
        base.LC_WxGr(LC_SKRIV_VENT);
    }

    void sverm(const LC_BGR& bgr, uint16_t info)
    {
        if (info & GI_READ_ONLY) {
            meldSkrivebeskyttet();
            return;
        }
        bool endret = false;
        // Runs backwards so that a deletion does not renumber the points still to be tested.
        for (int32_t i = base.LC_AntPkt(); i >= 1; --i) {
            double x, y;
            base.LC_GetTK(i, &x, &y);
            if (kant.PunktIRing(x, y) == 0) {
                base.LC_DelKoL(i, 1);
                endret = true;
            }
        }
        if (endret)
            base.LC_WxGr(LC_SKRIV_VENT);
        (void)bgr;
    }

    // The queued crossings into the edge, in rising distance on each segment.
    void settInnKryss()
    {
        // Groups the crossings by ring segment, with the farthest from the segment's start first.
        // Each one goes in directly after the start node, so the nearer ones end up in front: on a
        // segment from 0 to 10, 7 goes between 0 and 10, then 3 between 0 and 7. The node
        // addresses serve only for grouping; the order between segments does not matter.
        std::stable_sort(kryss.begin(), kryss.end(), [](const KmkKantKryss& p, const KmkKantKryss& q) {
            const void* a = &*p.seg;
            const void* b = &*q.seg;
            if (a != b)
                return std::less<const void*>()(a, b);
            return p.d2 > q.d2;
        });
        const KmkKantKryss* forrige = nullptr;
        for (const KmkKantKryss& k : kryss) {
            // Several data lines may cross the ring at one spot. They lie next to each other after
            // the sort, and one ring point serves them.
            if (forrige && &*forrige->seg == &*k.seg && lik(forrige->x, forrige->y, k.x, k.y))
                continue;
            kant.SettInnPunkt(k.seg, std::next(k.seg), k.x, k.y, true);
            forrige = &k;
        }
        kryss.clear();
    }

    // Data vertices that lie on an edge segment get a node, and the edge a point there.
    bool dataPunktPaaKant()
    {
        // Must come after settInnKryss, so that the segments walked here are those between the
        // final crossings.
        for (cKlippekant::Node a = kant.Forste(); a != kant.Slutt() && std::next(a) != kant.Slutt();) {
            if (LJ_ErAvbrutt())
                return false;
            const cKlippekant::Node b = std::next(a);
            LC_GEOSOK sok;
            base.LC_SokOmr(&sok, std::min(a->X(), b->X()) - opp, std::min(a->Y(), b->Y()) - opp,
                           std::max(a->X(), b->X()) + opp, std::max(a->Y(), b->Y()) + opp);
            // The hits are collected and the search closed before groups are read into the buffer
            // and written.
            std::vector<LC_BGR> grupper;
            LC_BGR g;
            for (int16_t ok = base.LC_SokFoersteFil(&sok, kladd, &g); ok; ok = base.LC_SokNesteFil(&sok, kladd, &g))
                grupper.push_back(g);
            base.LC_AvsluttSok(&sok);
            std::vector<std::pair<double, std::pair<double, double>>> paa;
            for (const LC_BGR& gr : grupper) {
                LC_GR_PARA para;
                if (!base.LC_RxGrRec(&gr, LC_LES_RB, &para) || (para.sGrNavn != L_LINJE && para.sGrNavn != L_KURVE))
                    continue;
                bool endret = false;
                for (int32_t i = 1; i <= base.LC_AntPkt(); ++i) {
                    double x, y, fx, fy;
                    base.LC_GetTK(i, &x, &y);
                    if (GM_Fotpunkt(a->X(), a->Y(), b->X(), b->Y(), x, y, &fx, &fy) != 2 || !lik(fx, fy, x, y))
                        continue;
                    // A vertex that already has a node number keeps it; bit 4 is set below in
                    // either case, so the line is still considered for splitting.
                    if (!(para.usInfo & GI_READ_ONLY) && base.LC_GetKp(i) == 0) {
                        base.LC_PutKp(i, kp.kryssKp);
                        endret = true;
                    }
                    base.LC_SetBt(&gr, kmkBitKuttet);
                    paa.push_back({GM_AvstandKvadrat(a->X(), a->Y(), x, y), {x, y}});
                }
                if (endret)
                    base.LC_WxGr(LC_SKRIV_VENT);
            }
            std::sort(paa.begin(), paa.end());
            bool forste = true;
            double fx = 0.0, fy = 0.0;
            for (const auto& [d2, p] : paa) {
                if (lik(p.first, p.second, a->X(), a->Y()) || lik(p.first, p.second, b->X(), b->Y())) {
                    // A vertex on an edge point makes that point a node.
                    (lik(p.first, p.second, a->X(), a->Y()) ? a : b)->SettMerket(true);
                    continue;
                }
                if (!forste && lik(p.first, p.second, fx, fy))
                    continue;
                // Sorted by rising distance from a, the points go in right before b, each behind
                // the one before: with a at 0, b at 10 and vertices at 2 and 6, 2 goes between 0
                // and 10, then 6 between 2 and 10.
                kant.SettInnPunkt(std::prev(b), b, p.first, p.second, true);
                forste = false;
                fx = p.first;
                fy = p.second;
            }
            a = b;  // the segments made here are not visited again
        }
        return true;
    }

    // Edge points that lie on a data segment become vertices of the line.
    bool kantPunktPaaData()
    {
        // The lines are picked out first and altered in a second round, which therefore has to
        // read each one into the buffer again.
        std::vector<LC_BGR> linjer;
        const bool ok = hverGruppe(
            [&](const LC_BGR& bgr, const LC_GR_PARA& para) {
                if ((para.sGrNavn == L_LINJE || para.sGrNavn == L_KURVE) && base.LC_GetBt(&bgr, kmkBitKandidat) &&
                    !(para.usInfo & GI_READ_ONLY) && rektangelMoterKant(bgr))
                    linjer.push_back(bgr);
            },
            true);
        for (const LC_BGR& bgr : linjer) {
            if (LJ_ErAvbrutt())
                return false;
            if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            bool endret = false;
            for (int32_t i = 2; i <= base.LC_AntPkt(); ++i) {
                double x0, y0, x1, y1;
                base.LC_GetTK(i - 1, &x0, &y0);
                base.LC_GetTK(i, &x1, &y1);
                std::vector<cKlippekant::Node> segs;
                if (!segmenterNaer(x0, y0, x1, y1, segs))
                    continue;
                std::vector<std::pair<double, std::pair<double, double>>> paa;
                for (const cKlippekant::Node& a : segs) {
                    const cKlippekant::Node b = std::next(a);
                    // Both ends are tested, so a point shared by two ring segments can be found
                    // twice; the sort and the comparison with the last inserted point drop the
                    // repeat.
                    for (cKlippekant::Node p : {a, b}) {
                        if (p == kant.Slutt())
                            continue;
                        double fx, fy;
                        if (GM_Fotpunkt(x0, y0, x1, y1, p->X(), p->Y(), &fx, &fy) != 2 || !lik(fx, fy, p->X(), p->Y()))
                            continue;
                        // The mark is set even when the line already has a vertex here, because
                        // the edge curves must end at this point too.
                        p->SettMerket(true);
                        paa.push_back({GM_AvstandKvadrat(x0, y0, p->X(), p->Y()), {p->X(), p->Y()}});
                    }
                }
                std::sort(paa.begin(), paa.end());
                bool forste = true;
                double fx = 0.0, fy = 0.0;
                for (const auto& [d2, p] : paa) {
                    double sx, sy, ex, ey;
                    base.LC_GetTK(i - 1, &sx, &sy);
                    base.LC_GetTK(i, &ex, &ey);
                    if (lik(p.first, p.second, x0, y0) || lik(p.first, p.second, x1, y1) ||
                        (!forste && lik(p.first, p.second, fx, fy)))
                        continue;
                    base.LC_InsKoL(i, 1);
                    base.LC_PutTK(i, p.first, p.second);
                    base.LC_PutKp(i, kp.kryssKp);
                    ++i;
                    forste = false;
                    fx = p.first;
                    fy = p.second;
                    endret = true;
                }
            }
            if (endret) {
                base.LC_WxGr(LC_SKRIV_VENT);
                base.LC_SetBt(&bgr, kmkBitKuttet);
            }
        }
        return ok;
    }

    void skrivKurve(const std::vector<std::pair<double, double>>& p, int16_t kpEnde)
    {
        // Lets kantkurver hand over whatever remains without checking it; a single leftover point
        // writes nothing.
        if (p.size() < 2)
            return;
        LC_BGR ny;
        int32_t snr = 0;
        if (base.LC_NyGr(kladd, u".KURVE", &ny, &snr) < 0)
            return;
        base.LC_AppKoL(static_cast<int32_t>(p.size()));
        for (size_t i = 0; i < p.size(); ++i)
            base.LC_PutTK(static_cast<int32_t>(i + 1), p[i].first, p[i].second);
        base.LC_PutKp(1, kpEnde);
        base.LC_PutKp(static_cast<int32_t>(p.size()), kpEnde);
        base.LC_WxGr(LC_SKRIV_VENT);
        base.LC_SetBt(&ny, kmkBitKantkurve);
    }

    // Writes the ring as curves from node to node. Each new curve begins with the last point of
    // the one before, so the chain has no gaps: with P2 and P4 marked, the ring P1 P2 P3 P4 P1
    // gives P1-P2, P2-P3-P4 and P4-P1.
    void kantkurver()
    {
        auto it = kant.Forste();
        if (it == kant.Slutt())
            return;
        long igjen = static_cast<long>(kant.AntallPunkter()) - 1;
        std::vector<std::pair<double, double>> kurve{{kmkRund(it->X(), opp), kmkRund(it->Y(), opp)}};
        for (++it; it != kant.Slutt(); ++it, --igjen) {
            const double x = kmkRund(it->X(), opp);
            const double y = kmkRund(it->Y(), opp);
            if (!lik(x, y, kurve.back().first, kurve.back().second))
                kurve.push_back({x, y});
            // A long stretch is broken only when more than 250 points are left, to avoid a short
            // tail. With no nodes, 6000 distinct ring points give curves of 5000 and 1001 points,
            // while 5200 stay one curve because 201 are left at the limit. A node is left to the
            // test below, which gives it its proper number.
            if (kurve.size() >= kmkMaksKurve && igjen > kmkMinRest && !it->Merket()) {
                skrivKurve(kurve, 1);
                kurve = {kurve.back()};
                continue;
            }
            if (it->Merket() && kurve.size() > 1) {
                skrivKurve(kurve, kp.kantKp);
                kurve = {kurve.back()};
            }
        }
        skrivKurve(kurve, kp.kantKp);
    }

    // Surfaces that refer to the group get bit 5.
    void merkFlater(int32_t snr, double x, double y)
    {
        // The two bits move together: bit 5 asks for the rebuild, and bit 6 must not remain from
        // an earlier state of the surface.
        for (const LC_BGR& f : RED_FlaterSomBruker(base, kladd, snr, x, y)) {
            base.LC_SetBt(&f, kmkBitByggFlate);
            base.LC_ClrBt(&f, kmkBitFlateOk);
        }
    }

    // Runs last, since it relies on the node numbers and bit 4 from the earlier steps. It splits
    // the lines, marks the surfaces that use them, and turns the crossing numbers at the ends into
    // the final edge number.
    bool sluttbehandling()
    {
        double kx = 0.0, ky = 0.0;
        if (kant.Forste() != kant.Slutt()) {
            kx = kant.Forste()->X();
            ky = kant.Forste()->Y();
        }
        return hverGruppe(
            [&](const LC_BGR& bgr, const LC_GR_PARA& para) {
                bool delt = false;
                if (base.LC_GetBt(&bgr, kmkBitKuttet) && (para.usInfo & GI_KP) && !(para.usInfo & GI_READ_ONLY)) {
                    // The ends are left out, as a split there would cut nothing off. The loop
                    // stops at the first inner node number whether or not the split succeeds,
                    // because a split makes the point numbers it counts by invalid.
                    for (int32_t i = 2; i < base.LC_AntPkt(); ++i) {
                        if (base.LC_GetKp(i) == 0)
                            continue;
                        LC_BGR ny;
                        if (base.LC_DelAvsnitt(i, i, &ny)) {
                            base.LC_SetBt(&ny, kmkBitDelAv);
                            base.LC_SetBt(&ny, kmkBitDelt);
                            delt = true;
                        }
                        break;
                    }
                    // The split may have shortened the group, so it is read again before its last
                    // point and end numbers are used.
                    base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                }
                const int32_t n = base.LC_AntPkt();
                if (n < 1)
                    return;
                const int16_t navn = para.sGrNavn;
                const bool kpEnde = base.LC_GetKp(1) == kp.kryssKp || base.LC_GetKp(n) == kp.kryssKp;
                // Surfaces are marked when a boundary was split, is an arc, or ends in a crossing.
                // This is done before the crossing numbers are replaced below, and the search uses
                // the buffer, hence the read afterwards.
                if (delt || navn == L_BUE || kpEnde) {
                    double x, y;
                    base.LC_GetTK(1, &x, &y);
                    const int32_t snr = base.LC_GetSn();
                    merkFlater(snr, x, y);
                    base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                }
                if (kpEnde && !(para.usInfo & GI_READ_ONLY) &&
                    (navn == L_LINJE || navn == L_KURVE || navn == L_BUE || navn == L_BUEP)) {
                    for (int32_t i : {1, n})
                        if (base.LC_GetKp(i) == kp.kryssKp)
                            base.LC_PutKp(i, kp.kantKp);
                    base.LC_WxGr(LC_SKRIV_VENT);
                }
                // A surface with the ring wholly inside it has no boundary line that was cut, so
                // nothing above marks it. One ring point within its outer boundary is enough to
                // send it to the rebuild.
                if (navn == L_FLATE && !base.LC_GetBt(&bgr, kmkBitKuttet)) {
                    base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                    if (base.LC_PunktIYtreAvgrensning(kx, ky) == 1) {
                        base.LC_SetBt(&bgr, kmkBitByggFlate);
                        base.LC_ClrBt(&bgr, kmkBitFlateOk);
                    }
                }
            },
            true);
    }

    CTirbo& base;
    // Held by reference: the marks and points the pass adds are in the caller's ring afterwards,
    // and the caller builds its result ring from them.
    cKlippekant& kant;
    LC_FILADM* kladd;
    double opp;
    RED_KLIPP_KP kp;
    // Holds nodes of kant, so it is emptied as soon as its points have gone in.
    std::vector<KmkKantKryss> kryss;
};

} // namespace

// Returns false without a scratch file or when an abort was seen. It may be called for several
// rings in turn on the same scratch file, and then cuts what the earlier rings left.
bool RED_KlippMotKant(CTirbo& base, cKlippekant& kant, LC_FILADM* kladd, double opplosning, const RED_KLIPP_KP& kp)
{
    if (!kladd)
        return false;
    // Bits 4, 7 and 11 belong to one ring and must not carry over from the ring before. Bits 5 and
    // 17 are left alone, as they collect results for the rebuild.
    base.LC_ClrBtAlle(kmkBitKuttet, kmkBitKuttet);
    base.LC_ClrBtAlle(kmkBitDelAv, kmkBitDelAv);
    base.LC_ClrBtAlle(kmkBitKandidat, kmkBitKandidat);
    CTirboMasseEndring serie(base);
    KmkPass pass(base, kant, kladd, opplosning, kp);
    // Done without polling, so that the set of groups to cut is complete before the first one is
    // changed.
    pass.hverGruppe([&](const LC_BGR& bgr, const LC_GR_PARA&) { base.LC_SetBt(&bgr, kmkBitKandidat); }, false);

    bool ok = pass.hverGruppe(
        [&](const LC_BGR& bgr, const LC_GR_PARA& para) {
            if (!base.LC_GetBt(&bgr, kmkBitKandidat) || !pass.rektangelMoterKant(bgr))
                return;
            // The handlers below work on the buffer, so the group is read again after the tests.
            base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            if (para.sGrNavn == L_LINJE || para.sGrNavn == L_KURVE)
                pass.linje(bgr, para.usInfo);
            else if (para.sGrNavn >= L_BUE && para.sGrNavn <= L_SIRKELP)
                pass.bue(bgr, para.sGrNavn, para.usInfo);
            else if (para.sGrNavn == L_SVERM)
                pass.sverm(bgr, para.usInfo);
        },
        true);
    // Runs after an abort as well, as does kantkurver, so the ring still receives the crossings
    // already made in the data.
    pass.settInnKryss();
    ok = ok && pass.dataPunktPaaKant();
    ok = ok && pass.kantPunktPaaData();
    pass.kantkurver();
    if (ok)
        ok = pass.sluttbehandling();
    return ok;
}

// Goes through the edge curves in the base's files and removes neighbouring points that coincide
// within the resolution. A curve keeps at least two points, even when those coincide.
void RED_FjernDoblePunkt(CTirbo& base, double opplosning)
{
    LC_FILADM* fil = nullptr;
    base.LC_InitNextFil(&fil);
    while (base.LC_NextFil(&fil, false)) {
        for (int32_t n = 1; n <= base.LC_FiLastGr(fil); ++n) {
            const LC_BGR bgr{fil, n};
            if (!base.LC_GetBt(&bgr, kmkBitKantkurve))
                continue;
            LC_GR_PARA para;
            if (!base.LC_RxGrRec(&bgr, LC_LES_RB, &para) || para.lAntPkt < 3)
                continue;
            bool endret = false;
            for (int32_t i = 1; i < base.LC_AntPkt();) {
                double x0, y0, x1, y1;
                base.LC_GetTK(i, &x0, &y0);
                base.LC_GetTK(i + 1, &x1, &y1);
                if (base.LC_AntPkt() > 2 && GM_LikeKoordinater(x0, y0, x1, y1, opplosning)) {
                    // The end points must survive with their node numbers. At the start the second
                    // point goes, otherwise the first of the pair: A, A', B becomes A, B, and A,
                    // B, B' becomes A, B'. i stays put, so the new neighbour is tested too.
                    base.LC_DelKoL(i == 1 ? 2 : i, 1);
                    endret = true;
                    continue;
                }
                ++i;
            }
            if (endret)
                base.LC_WxGr(LC_SKRIV_VENT);
        }
    }
}
