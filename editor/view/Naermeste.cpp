/*
 * Finds the point or position of a group nearest to the pointer, and snaps a digitised point to
 * points already in the data. The nearest-point routines work on the group the base holds in its
 * buffer, while the snap search walks the groups around the pointer and reads them in itself.
 * Vi_Snapp ties the snapping together: keys and settings pick the base, the map scale turns
 * millimetres into a ground tolerance, and the best hit replaces the position. Candidates are
 * compared by squared distance.
 */
#include "Naermeste.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"

namespace {

double nrKv(double x1, double y1, double x2, double y2) { return GM_AvstandKvadrat(x1, y1, x2, y2); }

// The position used for segment i (points i and i + 1, from 1): the foot
// when it falls between the ends, else point i. True for a foot.
bool nrSegmentpos(const double* o, const double* n, int32_t i, double x, double y, double* px, double* py)
{
    // Point numbers count from 1 and the arrays from 0, so segment 1 runs from o[0] to o[1]. The
    // far end is not offered here, so callers must test the last point of the line themselves.
    double fe = 0, fn = 0;
    if (GM_Fotpunkt(o[i - 1], n[i - 1], o[i], n[i], x, y, &fe, &fn) == 2) {
        *px = fe;
        *py = fn;
        return true;
    }
    *px = o[i - 1];
    *py = n[i - 1];
    return false;
}

// The vertex (from 1) with the smallest squared distance, the first on a
// tie, and that distance.
int32_t nrNaermesteHjorne(const double* o, const double* n, int32_t ant, double x, double y, double* best)
{
    int32_t beste = 1;
    *best = nrKv(x, y, o[0], n[0]);
    for (int32_t i = 2; i <= ant; ++i) {
        const double d = nrKv(x, y, o[i - 1], n[i - 1]);
        if (d < *best) {
            *best = d;
            beste = i;
        }
    }
    return beste;
}

CTirbo* nrBase(int16_t velger)
{
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return nullptr;
    LagPeker lag = velger == 1 ? admin->Framgrunn() : admin->Bakgrunn();
    return lag ? lag->BasePeker() : nullptr;
}

} // namespace

namespace {
std::atomic<double (*)()> g_nrMstkKilde{nullptr};
} // namespace

void ViSettMaalestokkKilde(double (*kilde)()) { g_nrMstkKilde.store(kilde); }

double ViMaalestokk()
{
    // The pointer is loaded once, so a source swapped by another thread cannot turn null between
    // the test and the call. A source that gives 0, a negative number or NaN falls through to the
    // surface, and the result is above 0 in every case.
    if (double (*k)() = g_nrMstkKilde.load()) {
        const double m = k();
        if (m > 0)
            return m;
    }
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* f = admin ? admin->Skjermflate() : nullptr;
    const double m = f ? f->HentMaalestokkfaktor() : 1.0;
    return m > 0 ? m : 1.0;
}

int32_t Vi_NaermestePunkt(CTirbo* base, double x, double y)
{
    if (!base)
        return 0;
    int16_t antGi = 0;
    int32_t ant = 0;
    uint16_t info = 0;
    const int16_t navn = base->LC_GetGrPara(&antGi, &ant, &info);
    if (ant <= 0)
        return 0;
    double* o = nullptr;
    double* n = nullptr;
    base->LC_GetKoordPeker(1, &o, &n);
    if (!o || !n)
        return 0;
    // The nearest segment is found first and then the nearer of its ends, which need not be the
    // nearest point of the group. For (0,0), (100,0), (100,20), (50,20) and the pointer at (60,5),
    // segment 1 wins with 25. Its ends give 3625 and 1625, so the answer is 2, although point 4 is
    // closer with 325.
    if ((navn == L_LINJE || navn == L_KURVE) && ant >= 2) {
        int32_t vinner = 1;
        double best = 0;
        for (int32_t i = 1; i < ant; ++i) {
            double px = 0, py = 0;
            nrSegmentpos(o, n, i, x, y, &px, &py);
            const double d = nrKv(x, y, px, py);
            if (i == 1 || d < best) {
                best = d;
                vinner = i;
            }
        }
        // The last point starts no segment, so the loop has not measured it. When it wins, the
        // last segment is taken and the comparison of ends below settles the number.
        if (nrKv(x, y, o[ant - 1], n[ant - 1]) < best)
            vinner = ant - 1;
        const double d1 = nrKv(x, y, o[vinner - 1], n[vinner - 1]);
        const double d2 = nrKv(x, y, o[vinner], n[vinner]);
        return d2 < d1 ? vinner + 1 : vinner;
    }
    double best = 0;
    return nrNaermesteHjorne(o, n, ant, x, y, &best);
}

int32_t Vi_NaermestePosisjon(CTirbo* base, double x, double y, double* xUt, double* yUt, double* avstand,
                             int16_t* type)
{
    *type = VI_POS_PUNKT;
    // For a null base or a line or point group without points, just the type is written; the
    // position and the distance keep the caller's values.
    if (!base)
        return 0;
    int16_t antGi = 0;
    int32_t ant = 0;
    uint16_t info = 0;
    const int16_t navn = base->LC_GetGrPara(&antGi, &ant, &info);
    if (navn == L_BUE || navn == L_BUEP) {
        double cx = 0, cy = 0, r = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        *avstand = -1.0;
        if (!base->LC_BeregnBue(0, &cx, &cy, &r, &start, &sveip, &feil))
            return 0;
        const double d = GM_Avstand(cx, cy, x, y);
        // A pointer on the centre gives no direction to divide by d, so it ends as "nothing
        // found", with the -1 set above.
        if (d <= 0.0)
            return 0;
        const double r0 = std::fabs(r);
        const double ux = (x - cx) / d, uy = (y - cy) / d;
        // The line through the centre and the pointer cuts the circle twice. With centre (0,0),
        // radius 5 and the pointer at (10,0) the candidates are (5,0) and (-5,0); the far one wins
        // when the near one lies outside the sweep.
        const double p[2][2] = {{cx + ux * r0, cy + uy * r0}, {cx - ux * r0, cy - uy * r0}};
        int valgt = -1;
        for (int k = 0; k < 2; ++k)
            if (GM_PunktIBueSektor(cx, cy, start, sveip, p[k][0], p[k][1]) &&
                (valgt < 0 || nrKv(x, y, p[k][0], p[k][1]) < nrKv(x, y, p[valgt][0], p[valgt][1])))
                valgt = k;
        if (valgt < 0)
            return 0;
        *xUt = p[valgt][0];
        *yUt = p[valgt][1];
        *avstand = GM_Avstand(x, y, *xUt, *yUt);
        *type = VI_POS_LINJE;
        return ant;
    }
    if (ant <= 0)
        return 0;
    double* o = nullptr;
    double* n = nullptr;
    base->LC_GetKoordPeker(1, &o, &n);
    if (!o || !n)
        return 0;
    int32_t nr = 1;
    double best = 0;
    if (navn == L_LINJE || navn == L_KURVE) {
        bool forst = true;
        for (int32_t i = 1; i < ant; ++i) {
            double px = 0, py = 0;
            const bool fot = nrSegmentpos(o, n, i, x, y, &px, &py);
            const double d = nrKv(x, y, px, py);
            if (forst || d < best) {
                forst = false;
                best = d;
                *xUt = px;
                *yUt = py;
                *type = fot ? VI_POS_LINJE : VI_POS_PUNKT;
                nr = fot ? i + 1 : i;
            }
        }
        const double dn = nrKv(x, y, o[ant - 1], n[ant - 1]);
        // A line with a single point has no segments, so forst is still true here and that point
        // is taken whatever best holds.
        if (forst || dn < best) {
            best = dn;
            *xUt = o[ant - 1];
            *yUt = n[ant - 1];
            *type = VI_POS_PUNKT;
            nr = ant;
        }
        *avstand = std::sqrt(best);
        return nr;
    }
    nr = nrNaermesteHjorne(o, n, ant, x, y, &best);
    *xUt = o[nr - 1];
    *yUt = n[nr - 1];
    *avstand = std::sqrt(best);
    return nr;
}

int32_t Vi_SnappSok(const LC_BGR* utelatt, int32_t n, double x, double y, double t, int16_t velger, int16_t modus,
                    bool foretrekkKp, ViSnappTreff* treff)
{
    treff->hoyde = kIngenHoyde;
    treff->kp = 0;
    CTirbo* base = nrBase(velger == 1 ? 1 : 2);
    if (modus == 1)
        base = GF_Framgrunnsbase();
    if (!base)
        return 0;
    LC_GEOSOK sok;
    base->LC_SokOmr(&sok, x - t, y - t, x + t, y + t);
    const double t2 = t * t;
    double V = 999999999.9;
    int32_t R = 0;
    bool funnet = false;
    int32_t ulike = 0;
    double maksH = kIngenHoyde;
    const auto vurder = [&](const LC_BGR& g, int32_t pnr, bool annen) {
        double px = 0, py = 0;
        base->LC_GetTK(pnr, &px, &py);
        const double G = nrKv(x, y, px, py);
        // The area search uses a square, but the tolerance is a circle: a point exactly t away, or
        // in a corner of the square, is rejected. With t = 0 nothing can be found.
        if (G >= t2)
            return;
        const int32_t H = base->LC_GetKp(pnr);
        bool ta = false;
        // A point with kp replaces a held one without it even when it is farther away. The flag
        // decides what happens next: with t = 5, a point without kp at distance 2 gives way to one
        // with kp at 4. A later one without kp at 1 then wins normally, but is refused with
        // foretrekkKp.
        if (!funnet)
            ta = true;
        else if (!foretrekkKp)
            ta = G < V || (R == 0 && H != 0);
        else if (R != 0)
            ta = G < V && H != 0;
        else
            ta = G < V || H != 0;
        if (!ta)
            return;
        funnet = true;
        V = G;
        R = H;
        treff->base = base;
        treff->bgr = g;
        treff->pnr = pnr;
        treff->x = px;
        treff->y = py;
        treff->kp = H;
        const double h = base->LC_GetHoyde(pnr);
        if (h != kIngenHoyde) {
            // Accepted points from other groups count when their height differs from the highest
            // so far. Heights 10, 12, 12 give one difference and the height 12.
            if (annen && maksH != kIngenHoyde && h != maksH)
                ++ulike;
            if (maksH == kIngenHoyde || h > maksH)
                maksH = h;
        }
    };
    LC_BGR g;
    bool har = modus == 1 ? ForsteGyldigeGruppe(&sok, &g) : ForsteTegnedeGruppe(base, &sok, &g);
    while (har) {
        LC_GR_PARA para;
        // The group must be read into the buffer first, since the point calls below take a point
        // number and no group.
        if (base->LC_RxGrRec(&g, LC_LES_RB, &para)) {
            const int32_t ant = para.lAntPkt;
            if (utelatt && g == *utelatt) {
                for (int32_t retning : {-1, 1}) {
                    bool forbi = false;
                    // With n = 5, point 6 inside t, 7 outside and 8 inside, 6 is skipped, 7 opens
                    // the way and 8 becomes a target. The moved point thus does not stick to its
                    // own neighbours, but can still meet a distant part of its own line.
                    for (int32_t p = n + retning; p >= 1 && p <= ant; p += retning) {
                        double px = 0, py = 0;
                        base->LC_GetTK(p, &px, &py);
                        const bool innenfor = nrKv(x, y, px, py) < t2;
                        if (!forbi) {
                            if (innenfor)
                                continue;
                            forbi = true;
                            continue;
                        }
                        vurder(g, p, false);
                    }
                }
            } else if (base->LC_GrBerorerVindu(x - t, y - t, x + t, y + t)) {
                for (int32_t p = 1; p <= ant; ++p)
                    vurder(g, p, true);
            }
        }
        har = modus == 1 ? NesteGyldigeGruppe(&sok, &g) : NesteTegnedeGruppe(base, &sok, &g);
    }
    base->LC_AvsluttSok(&sok);
    treff->hoyde = maksH;
    // Above 0 means a hit; 1 stands both for agreeing heights and for a single difference.
    if (ulike > 0)
        return ulike;
    return funnet ? 1 : 0;
}

int16_t ViSnappVelger(bool ctrl, bool shiftOgCtrl, bool autoSnapp)
{
    // Ctrl alone gives the background whatever the setting. Shift with Ctrl inverts automatic
    // snapping: on, it turns the foreground off (0); off, it turns it on (1).
    if (ctrl && !shiftOgCtrl)
        return 2;
    if (autoSnapp)
        return shiftOgCtrl ? 0 : 1;
    return shiftOgCtrl ? 1 : 0;
}

int32_t Vi_Snapp(const LC_BGR* utelatt, int32_t n, bool foretrekkKp, bool ctrl, bool shiftOgCtrl, double* x,
                 double* y, bool* snappet, double* hoyde, int32_t* kp)
{
    *snappet = false;
    const cPekeInnstillinger inn = PekeInnstillinger().Hent();
    const int16_t velger = ViSnappVelger(ctrl, shiftOgCtrl, inn.AutoSnapp);
    if (velger == 0)
        return 0;
    // Millimetres on the map become ground units: at scale 1000 a setting of 2 mm gives 1000 * 2 /
    // 1000 = 2.
    const double t = ViMaalestokk() * std::fabs(inn.SnappAvstandMm) / 1000.0;
    ViSnappTreff treff;
    const int32_t r = Vi_SnappSok(utelatt, n, *x, *y, t, velger, 0, foretrekkKp, &treff);
    // Without a hit the position, height and kp are left as the caller had them; just snappet has
    // been set to false.
    if (r == 0)
        return 0;
    *x = treff.x;
    *y = treff.y;
    *snappet = true;
    if (hoyde)
        *hoyde = treff.hoyde;
    if (kp)
        *kp = treff.kp;
    return r;
}

ViSnappmerke ViBeregnSnappmerke(double mstk, int32_t kp, bool snappet)
{
    ViSnappmerke m;
    // The size follows the scale, so the marker looks equally large at each zoom. At scale 1500
    // the half side is 1.5 when snapped and 1.0 otherwise.
    m.halv = snappet ? mstk / 1000.0 : mstk / 1500.0;
    if (snappet) {
        // COLORREF stores blue in the high byte, so this is blue, and a point with kp above 0 gets
        // a filled blue square.
        m.penn = 0xFF0000;
        m.fyll = kp > 0 ? 0xFF0000 : 0xFFDCFF;
    } else {
        m.penn = 0xFF00FF;
        m.fyll = 0xFFDCFF;
    }
    return m;
}

void Vi_TegnSnappmerke(double x, double y, int32_t kp, bool snappet)
{
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* f = admin ? admin->Skjermflate() : nullptr;
    GH_Tegner* m = f ? f->HentTegner() : nullptr;
    if (!m)
        return;
    const ViSnappmerke s = ViBeregnSnappmerke(ViMaalestokk(), kp, snappet);
    {
        // Pen, fill and rectangle go under one lock, so that another thread holding to the same
        // lock cannot change the pen in between. The screen is notified after it is released.
        std::lock_guard lock(m->Laas());
        m->GH_VelgPenn(1, s.penn, 0);
        m->GH_VelgFyll(s.fyll, 1, -1);
        m->GH_TegnRektangel(x - s.halv, y - s.halv, x + s.halv, y + s.halv, 0, 0, 0);
    }
    SkjermTegnet();
}
