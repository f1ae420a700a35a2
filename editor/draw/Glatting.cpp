// Smoothed drawing of curves ("...GLATT"): blended parabolas through the
// kept points, continued through node points into the neighbouring curve so
// that curves meeting at a node join without a kink.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "LC_Typer.h"
#include "cTegneregler.h"

namespace {

// The parabola through a, b, c at 0, 0.5 and 1.
double glattParabel(double a, double b, double c, double t)
{
    return a + (4 * b - 3 * a - c) * t + (2 * a + 2 * c - 4 * b) * t * t;
}

} // namespace

void TR_GlattStykke(const double p0[2], const double p1[2], const double p2[2], const double p3[2], double steg,
                    std::vector<double>& ost, std::vector<double>& nord)
{
    ost.clear();
    nord.clear();
    const double L = GM_Avstand(p1[0], p1[1], p2[0], p2[1]);
    const int32_t m = std::clamp(steg > 0 ? static_cast<int32_t>(std::min(std::floor(L / steg), 8.0)) : 8, 2, 8);
    const double h = 1.0 / (2.0 * (m + 1));
    for (int32_t i = 0;; ++i) {
        const double s = i * h;
        if (s > 0.500001)
            break;
        double q[2];
        for (int k = 0; k < 2; ++k) {
            const double q1 = glattParabel(p0[k], p1[k], p2[k], s + 0.5);
            const double q2 = glattParabel(p1[k], p2[k], p3[k], s);
            q[k] = q1 * (1 - 2 * s) + q2 * 2 * s;
        }
        ost.push_back(q[0]);
        nord.push_back(q[1]);
    }
}

bool cTegneregler::GlattNabopunkt(int32_t pnr, double T, double* a, double* n)
{
    CTirbo& t = *m_pBase;
    LC_BGR egen;
    t.LC_GetCurBgr(&egen);
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = t.LC_RxGr(&egen, LC_LES_RB, &antGi, &antPkt, &info);
    double pa = 0, pn = 0;
    t.LC_GetTK(pnr, &pa, &pn);
    const int16_t kp = t.LC_GetKp(pnr);
    if (kp == 0)
        return false;
    int antallTreff = 0;
    double funnetA = 0, funnetN = 0;
    LC_GEOSOK sok;
    t.LC_SokOmr(&sok, pa, pn, pa, pn);
    LC_BGR bgr;
    std::vector<LC_BGR> treff;
    for (int16_t f = t.LC_SokFoerste(&sok, &bgr); f; f = t.LC_SokNeste(&sok, &bgr))
        if (!(bgr == egen))
            treff.push_back(bgr);
    for (const LC_BGR& b : treff) {
        int32_t ant = 0;
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, &ant, nullptr) != type || ant < 2)
            continue;
        // Its end at the point with the same node number: the vertex next
        // to it (passing over one within T of the node point).
        for (const bool start : {true, false}) {
            const int32_t ende = start ? 1 : ant;
            double ea = 0, en = 0;
            t.LC_GetTK(ende, &ea, &en);
            if (ea != pa || en != pn || t.LC_GetKp(ende) != kp)
                continue;
            int32_t neste = start ? 2 : ant - 1;
            double na = 0, nn = 0;
            t.LC_GetTK(neste, &na, &nn);
            if (GM_Avstand(ea, en, na, nn) <= T && ant > 2) {
                neste = start ? 3 : ant - 2;
                t.LC_GetTK(neste, &na, &nn);
            }
            ++antallTreff;
            funnetA = na;
            funnetN = nn;
        }
    }
    t.LC_RxGr(&egen, LC_LES_RB, nullptr, nullptr, nullptr);
    if (antallTreff != 1)
        return false;
    *a = funnetA;
    *n = funnetN;
    return true;
}

bool cTegneregler::TegnGlattLinje(const Tegneregel& regel, double mstk)
{
    std::vector<std::vector<double>> sa, sn;
    if (!GlattLinje(regel, mstk, sa, sn))
        return false;
    for (size_t i = 0; i < sa.size() && !LJ_ErAvbrutt(); ++i) {
        if (regel.Strek.lForskyv != 0)
            ParallellForskyv(regel.Strek.lForskyv, mstk, static_cast<int32_t>(sa[i].size()), sa[i].data(),
                             sn[i].data());
        m_pMotor->GH_TegnLinjer(static_cast<int32_t>(sa[i].size()), sa[i].data(), sn[i].data());
    }
    return true;
}

bool cTegneregler::GlattLinje(const Tegneregel& regel, double mstk, std::vector<std::vector<double>>& stykkeA,
                              std::vector<std::vector<double>>& stykkeN)
{
    stykkeA.clear();
    stykkeN.clear();
    // Most rules do not smooth: nothing to set up for them.
    if (!m_pBase || !regel.Strek.sGlatt)
        return false;
    CTirbo& t = *m_pBase;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    const int16_t type = t.LC_GetGrPara(&antGi, &n, &info);
    const double T = SkalerTilRefMstk(regel.Strek.lTynn * mstk / 100000.0, mstk);
    const double P = SkalerTilRefMstk(regel.Strek.lGlatt * mstk / 100000.0, mstk);
    // A step of nothing cannot smooth: the line is drawn as it is.
    if ((type != L_KURVE && type != L_TEKST) || n < 4 || !(P > 0))
        return false;
    std::vector<double> a(static_cast<size_t>(n)), no(static_cast<size_t>(n));
    std::vector<int16_t> kp(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        t.LC_GetTK(i + 1, &a[static_cast<size_t>(i)], &no[static_cast<size_t>(i)]);
        kp[static_cast<size_t>(i)] = t.LC_GetKp(i + 1);
    }
    const auto forleng = [&](size_t fra, size_t til, double* va, double* vn) {
        // The end moved on by T in the direction of its last segment.
        const double d = GM_Avstand(a[fra], no[fra], a[til], no[til]);
        *va = a[til] + (d > 0 ? (a[til] - a[fra]) / d * T : 0);
        *vn = no[til] + (d > 0 ? (no[til] - no[fra]) / d * T : 0);
    };
    const size_t z = static_cast<size_t>(n - 1);
    double fA = 0, fN = 0, eA = 0, eN = 0;
    const bool lukket = kp[0] != 0 && kp[z] != 0 && a[0] == a[z] && no[0] == no[z];
    if (lukket) {
        size_t foer = z - 1, etter = 1;
        if (GM_Avstand(a[z], no[z], a[foer], no[foer]) <= T && foer > 1)
            --foer;
        if (GM_Avstand(a[0], no[0], a[etter], no[etter]) <= T && etter + 1 < z)
            ++etter;
        fA = a[foer];
        fN = no[foer];
        eA = a[etter];
        eN = no[etter];
    } else {
        if (!GlattNabopunkt(1, T, &fA, &fN))
            forleng(1, 0, &fA, &fN);
        if (!GlattNabopunkt(n, T, &eA, &eN))
            forleng(z - 1, z, &eA, &eN);
    }
    // The kept points: the virtual point before, the points not within T of
    // the previous kept one behind a node point, and the virtual point after.
    std::vector<std::array<double, 2>> k{{fA, fN}};
    for (size_t j = 0; j <= z + 1; ++j) {
        const double pa = j <= z ? a[j] : eA, pn = j <= z ? no[j] : eN;
        const bool behold = j == 0 || j == z + 1 || kp[j - 1] == 0 || GM_Avstand(k.back()[0], k.back()[1], pa, pn) > T;
        if (behold)
            k.push_back({pa, pn});
    }
    for (size_t i = 3; i < k.size() && !LJ_ErAvbrutt(); ++i) {
        stykkeA.emplace_back();
        stykkeN.emplace_back();
        TR_GlattStykke(k[i - 3].data(), k[i - 2].data(), k[i - 1].data(), k[i].data(), P, stykkeA.back(),
                       stykkeN.back());
    }
    return true;
}
