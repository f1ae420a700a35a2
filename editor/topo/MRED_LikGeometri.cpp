/*
 * Goes through the foreground groups point by point and looks each point up in the background
 * base. MRED_LikGeometri lists the groups first; for each point MRED_FinnLikGeometri then searches
 * a small window and measures against the lines, curves and arcs found there. Reading a group puts
 * it in the base's buffer, which the helpers and LC_GetTK work on, so a group is read again before
 * its values are needed. Means and nearest points serve only the verdict and the drawing.
 */
#include "MRED_LikGeometri.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

struct MrPkt {
    double e = 0, n = 0;
};

// Falls back to 0.01 when the file gives no positive unit, so the comparisons and the minimum
// distance never work with a unit of zero.
double mrEnhet(CTirbo& base, LC_FILADM* fil)
{
    int16_t hvor = 0;
    double e = 0;
    base.LC_GetCurEnhet(fil, &hvor, &e, nullptr, nullptr);
    return e > 0 ? e : 0.01;
}

int32_t mrNoyaktighet(CTirbo& base, LC_FILADM* fil, int32_t pnr)
{
    char16_t metode[8] = {}, synbarhet[8] = {}, hMetode[8] = {};
    int32_t noy = GP_NOYAKTIGHET_UKJENT, hNoy = GP_NOYAKTIGHET_UKJENT;
    int16_t hvor = 0;
    base.LC_GetCurKvalitet(fil, &hvor, pnr, metode, &noy, synbarhet, hMetode, &hNoy);
    return noy;
}

// Copies the points of the buffer group, so they outlast later reads. The base numbers points from
// 1 and the vector from 0; a negative count gives an empty vector.
std::vector<MrPkt> mrPunkter(CTirbo& base)
{
    std::vector<MrPkt> p(static_cast<size_t>(std::max(base.LC_AntPkt(), 0)));
    for (size_t i = 0; i < p.size(); ++i)
        base.LC_GetTK(static_cast<int32_t>(i + 1), &p[i].e, &p[i].n);
    return p;
}

// The nearest point on the circle of the arc in the buffer; false when it
// cannot be computed or P is its centre.
bool mrNaermestePaaBue(CTirbo& b, int16_t type, double e, double n, double opplosning, double* qe, double* qn,
                       double* d)
{
    // The points that define the arc are tried first. A hit on one of them gives distance 0 even
    // when the circle itself cannot be computed.
    std::vector<MrPkt> kjente;
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0, a3 = 0, b3 = 0;
    if (type == L_BUEP && b.LC_GetBuepPunkter(0, &a1, &b1, &a2, &b2, &a3, &b3))
        kjente = {{a1, b1}, {a2, b2}, {a3, b3}};
    else if (type == L_SIRKELP && b.LC_GetSirkelpPunkter(&a1, &b1, &a2, &b2, &a3, &b3))
        kjente = {{a1, b1}, {a2, b2}, {a3, b3}};
    else if (type == L_BUE) {
        double r = 0;
        int16_t stor = 0;
        if (b.LC_GetBuePar(0, &a1, &b1, &a2, &b2, &r, &stor))
            kjente = {{a1, b1}, {a2, b2}};
    }
    for (const MrPkt& k : kjente)
        if (GM_LikeKoordinater(k.e, k.n, e, n, opplosning)) {
            *qe = e;
            *qn = n;
            *d = 0;
            return true;
        }
    // Otherwise P is moved along the ray from the centre onto the circle. With centre (0, 0), r 10
    // and P (12, 0), D is 12, the distance 2 and Q (10, 0). D must be above 0 because it is a
    // divisor.
    double ce = 0, cn = 0, r = 0, start = 0, sveip = 0;
    int16_t feil = 0;
    if (!b.LC_BeregnBue(0, &ce, &cn, &r, &start, &sveip, &feil))
        return false;
    const double D = GM_Avstand(ce, cn, e, n);
    if (D <= 0)
        return false;
    *d = std::fabs(D - r);
    *qe = ce + r / D * (e - ce);
    *qn = cn + r / D * (n - cn);
    return true;
}

} // namespace

int MRED_FinnLikGeometri(CTirbo& f, CTirbo& b, const LC_BGR& fGr, int32_t pnr, double e, double n, double t,
                         double m, int32_t noyaktighet, const MRED_VALG& valg)
{
    f.LC_RxGr(&fGr, LC_LES_RB, nullptr, nullptr, nullptr);
    const std::vector<MrPkt> fp = mrPunkter(f);
    const double uf = mrEnhet(f, fGr.pFil);
    CTirboHuskBgr husk(b);
    // Each group that matches overwrites this, so with several groups near the point the last one
    // in search order decides between MRED_LIK and MRED_INNENFOR.
    int resultat = MRED_IKKE_FUNNET;
    LC_GEOSOK s;
    // The window is a square slightly larger than the tolerance, so geometry right at the limit is
    // still found; the true distance is tested further down.
    b.LC_SokOmr(&s, e - t - 0.01, n - t - 0.01, e + t + 0.01, n + t + 0.01);
    LC_BGR bgr;
    for (int16_t ok = b.LC_SokFoerste(&s, &bgr); ok; ok = b.LC_SokNeste(&s, &bgr)) {
        // Leaves by break and not by return, so that the search is still ended below.
        if (valg.avbrutt && valg.avbrutt())
            break;
        if (bgr.lNr <= 0)
            continue;
        uint16_t info = 0;
        const int16_t type = b.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, &info);
        if (info & GI_SLETTA)
            continue;
        const double ub = mrEnhet(b, bgr.pFil);
        if (type == L_LINJE || type == L_KURVE) {
            const std::vector<MrPkt> bp = mrPunkter(b);
            if (bp.empty())
                continue;
            // The nearest vertex and the nearest foot on a segment.
            size_t hv = 0;
            double dv = 1e300;
            for (size_t k = 0; k < bp.size(); ++k) {
                const double d = GM_Avstand(bp[k].e, bp[k].n, e, n);
                if (d < dv) {
                    dv = d;
                    hv = k;
                }
            }
            double d = dv;
            MrPkt q = bp[hv];
            size_t h = hv + 1;  // point number: the vertex, or the end of the segment
            for (size_t k = 1; k < bp.size(); ++k) {
                double fe = 0, fn = 0;
                if (GM_Fotpunkt(bp[k - 1].e, bp[k - 1].n, bp[k].e, bp[k].n, e, n, &fe, &fn) != 2)
                    continue;
                const double df = GM_Avstand(fe, fn, e, n);
                // A foot must be strictly nearer than the best so far, so on a tie the vertex and
                // its number are kept.
                if (df < d) {
                    d = df;
                    q = {fe, fn};
                    // k is the 0-based index of the segment's end: k 1 is the segment from point 1
                    // to point 2 and gives h 2.
                    h = k + 1;
                }
            }
            // A vertex within t always qualifies, while a foot must also be farther away than m.
            // With t 0.1, m 0.014 and no vertex near, a foot at 0.005 is passed over and one at
            // 0.05 goes on.
            const bool hjorne = dv < t;
            if (!(d < t && (hjorne || d > m)))
                continue;
            // Another point of the foreground line already lies at Q.
            bool harQ = false;
            // Walks outwards from the point in both directions, as long as the foreground points
            // stay within t of Q. If one of them already sits on Q, moving this point there would
            // make a double point, so the group gives no match.
            for (int32_t j = pnr - 1; j >= 1 && !harQ; --j) {
                const MrPkt& x = fp[static_cast<size_t>(j - 1)];
                if (GM_Avstand(x.e, x.n, q.e, q.n) >= t)
                    break;
                harQ = GM_LikeKoordinater(x.e, x.n, q.e, q.n, uf);
            }
            for (int32_t j = pnr + 1; j <= static_cast<int32_t>(fp.size()) && !harQ; ++j) {
                const MrPkt& x = fp[static_cast<size_t>(j - 1)];
                if (GM_Avstand(x.e, x.n, q.e, q.n) >= t)
                    break;
                harQ = GM_LikeKoordinater(x.e, x.n, q.e, q.n, uf);
            }
            if (harQ)
                continue;
            // v1 and v2 are the ends of the segment that ends in point h. For h 1 there is no
            // segment before it, and both become the first vertex.
            const size_t h1 = h < 2 ? h : h - 1;
            const MrPkt& v1 = bp[h1 - 1];
            const MrPkt& v2 = bp[h - 1];
            if (GM_LikeKoordinater(v1.e, v1.n, e, n, ub) || GM_LikeKoordinater(v2.e, v2.n, e, n, ub)) {
                resultat = MRED_LIK;
                continue;
            }
            // A segment end within the tolerance takes precedence over the foot, v1 before v2.
            // snapp follows along, because it picks the point whose accuracy enters the mean.
            size_t snapp = h;
            if (GM_Avstand(v1.e, v1.n, e, n) < t) {
                q = v1;
                snapp = h1;
            } else if (GM_Avstand(v2.e, v2.n, e, n) < t) {
                q = v2;
            }
            GP_MIDDEL mid;
            GP_MiddelInit(&mid);
            GP_MiddelLeggTil(e, n, noyaktighet, &mid);
            GP_MiddelLeggTil(q.e, q.n, mrNoyaktighet(b, bgr.pFil, static_cast<int32_t>(snapp)), &mid);
            double me = 0, mn = 0;
            int32_t mnoy = 0;
            if (GP_MiddelResultat(&mid, &me, &mn, &mnoy))
                resultat = MRED_INNENFOR;
        } else if (type == L_BUE || type == L_BUEP || type == L_SIRKELP) {
            double qe = 0, qn = 0, d = 0;
            if (mrNaermestePaaBue(b, type, e, n, ub, &qe, &qn, &d) && d < t && d > m) {
                if (valg.tegnSymbol)
                    valg.tegnSymbol(qe, qn, 0x00C100);
                resultat = MRED_INNENFOR;
            }
        }
    }
    b.LC_AvsluttSok(&s);
    return resultat;
}

MRED_RESULTAT MRED_LikGeometri(CTirbo& f, CTirbo& b, const MRED_VALG& valg)
{
    MRED_RESULTAT r;
    {
        LC_BGR x;
        b.LC_InitNextBgr(&x);
        // One background group with a positive number is enough. Without any, the run ends here,
        // before the report files are touched.
        bool finnes = false;
        while (!finnes && b.LC_NextBgr(&x, false))
            finnes = x.lNr > 0;
        if (!finnes) {
            r.ingenBakgrunn = true;
            return r;
        }
    }
    LagRapportFiler(f, u".fmg", true);
    CTirboHuskBgr husk(f);
    // The groups are listed up front, so that stepping through the base is finished before the
    // reads of the point loop begin.
    std::vector<LC_BGR> grupper;
    {
        LC_BGR x;
        f.LC_InitNextBgr(&x);
        while (f.LC_NextBgr(&x, false))
            if (x.lNr > 0 && (!valg.gruppeErMed || valg.gruppeErMed(x)))
                grupper.push_back(x);
    }
    LC_FILADM* fil = nullptr;
    double m = 0;
    CRapportFil rapport;
    for (const LC_BGR& g : grupper) {
        if (valg.avbrutt && valg.avbrutt()) {
            r.avbrutt = true;
            break;
        }
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = f.LC_RxGr(&g, LC_LES_RB, nullptr, &antPkt, &info);
        if ((info & GI_SLETTA) || !(type == L_LINJE || type == L_KURVE || type == L_BUE || type == L_BUEP ||
                                    type == L_SIRKELP))
            continue;
        // Minimum distance and report belong to the data file and are renewed only when it
        // changes; fil starts as null, so the first usable group sets them. Method 1 with unit
        // 0.01 gives m 0.0141, the diagonal of a one-unit square.
        if (g.pFil != fil) {
            fil = g.pFil;
            m = valg.metode == 1 ? mrEnhet(f, fil) * 1.414213562 : 0.0;
            rapport = AapneRapfil(f.LC_GetFiNa(fil), u".fmg");
        }
        for (int32_t i = 1; i <= antPkt; ++i) {
            f.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
            double e = 0, n = 0;
            f.LC_GetTK(i, &e, &n);
            const int32_t noy = mrNoyaktighet(f, fil, i);
            const int res = MRED_FinnLikGeometri(f, b, g, i, e, n, valg.toleranse, m, noy, valg);
            // The search and its callbacks come in between, so the group is read again before its
            // serial number is fetched and its points are drawn.
            f.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
            const std::u16string navn = f.LC_GetFiNa(fil);
            const int32_t snr = f.LC_GetSn();
            // MRED_LIK matches neither branch: a point already in place is not counted and not
            // logged.
            if (res == MRED_INNENFOR) {
                rapport.Skriv(UT_Fmt(u"\"%s\"(%d) : Gruppe finnes innenfor toleranse i punkt %d.\r\n", navn, snr, i));
                // Highlights the point with its neighbours, kept within the group: of 5 points,
                // point 1 gives 1 to 2 and point 5 gives 4 to 5.
                if (valg.tegnPunkter)
                    valg.tegnPunkter(g, std::max(i - 1, 1), std::min(i + 1, antPkt), 0x00FF00);
                ++r.antall;
            } else if (res == MRED_IKKE_FUNNET && valg.loggIkkeFunnet) {
                rapport.Skriv(UT_Fmt(u"\"%s\"(%d) : Fant ikke gruppe innenfor toleranse i punkt %d.\r\n", navn, snr, i));
            }
        }
    }
    rapport.Lukk();
    r.tekst = UT_Fmt(r.avbrutt ? u" %d punkt kan byttes ut - AVBRUTT!" : u" %d punkt kan byttes ut - OK!", r.antall);
    return r;
}
