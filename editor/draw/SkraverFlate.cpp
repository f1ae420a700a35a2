// The line-pattern fill of area rules ("...MØNSTER BDF"): parallel hatch lines
// clipped to the area. The lines sit on multiples of the spacing so that
// neighbouring areas hatched alike line up.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "LC_Typer.h"
#include "UT_Tall.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// Computes hatch lines as point pairs and draws them with the area as clip.
// cTegneregler::SkraverFlate sets the clip, works out spacing, pen width and direction from the
// scales, and passes the group's box to TR_Skraverlinjer. That function lays out horizontal lines
// in an enlarged box and turns the box, so the lines reach past the area and the clip trims them.
// The clip must be restored afterwards on every way out.
struct SkravurBoks {
    double hjA[4], hjN[4]; // upper left, upper right, lower right, lower left
    double minA, minN, maxA, maxN;
};

// The box turned about its centre by the angle (gon, counter-clockwise).
SkravurBoks skravurDrei(double minA, double minN, double maxA, double maxN, double gon)
{
    SkravurBoks b{{minA, maxA, maxA, minA}, {maxN, maxN, minN, minN}, 0, 0, 0, 0};
    GM_RoterRektangel(gon, 5, b.hjA, b.hjN, &b.minA, &b.minN, &b.maxA, &b.maxN);
    return b;
}

} // namespace

// B and V are given as least east, least north, greatest east, greatest north. V may be null, and
// the whole box is then hatched. True only when at least one line was made.
bool TR_Skraverlinjer(const double B[4], double retningGon, double c, double p, const double* V,
                      std::vector<double>& ost, std::vector<double>& nord)
{
    ost.clear();
    nord.clear();
    if (!(c > 0) || !std::isfinite(c))
        return false;
    const double vri = 100.0 - retningGon;
    const SkravurBoks tb = skravurDrei(B[0], B[1], B[2], B[3], vri);
    // The box and its turned copy are joined, turned once more and given a margin, so that the
    // final box still covers the area after its own turn.
    const double e1[4] = {std::min(B[0], tb.minA), std::min(B[1], tb.minN), std::max(B[2], tb.maxA),
                          std::max(B[3], tb.maxN)};
    const SkravurBoks t1 = skravurDrei(e1[0], e1[1], e1[2], e1[3], vri);
    // Turned beyond 100 gon the corners change sides: the margin is taken by
    // size, or it would shrink the box and leave corners of the area bare.
    const double s = std::max(std::fabs(t1.hjA[1] - t1.hjA[3]), std::fabs(t1.hjN[0] - t1.hjN[3])) / 4.0;
    double e2[4] = {t1.minA - s - p, t1.minN - s - p, t1.maxA + s + p, t1.maxN + s + p};
    // The lower edge is put on a multiple of the spacing and lowered by whole steps until it is
    // not above the box. With c = 10, B[1] = 103 and e2[1] = 58, it starts at 100, and ceil(42 /
    // 10) = 5 steps bring it to 50.
    double nedre = UT_RoundDD(B[1] / c) * c;
    if (nedre > e2[1])
        nedre -= std::ceil((nedre - e2[1]) / c) * c;
    e2[1] = nedre;
    const SkravurBoks t2 = skravurDrei(e2[0], e2[1], e2[2], e2[3], vri);
    const double La = t2.hjA[3], Ln = t2.hjN[3], Ra = t2.hjA[2], Rn = t2.hjN[2];
    const double h = GM_Avstand(La, Ln, t2.hjA[0], t2.hjN[0]);
    if (!(h > 0))
        return false;
    // Unit vector from the lower left to the upper left corner, across the lines; line k lies k *
    // c along it. The test of h above keeps this from dividing by zero.
    const double ua = (t2.hjA[0] - La) / h, un = (t2.hjN[0] - Ln) / h;
    // The small addition keeps the last line when h is a whole number of spacings but the division
    // lands just below it.
    int64_t kFra = 0, kTil = static_cast<int64_t>(std::floor(h / c + 1e-9));
    if (V) {
        // Only the lines that cross the view: the view's corners projected
        // across the lines.
        const double va[4] = {V[0], V[2], V[2], V[0]}, vn[4] = {V[1], V[1], V[3], V[3]};
        double tMin = INFINITY, tMax = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const double tv = (va[i] - La) * ua + (vn[i] - Ln) * un;
            tMin = std::min(tMin, tv);
            tMax = std::max(tMax, tv);
        }
        kFra = std::max<int64_t>(kFra, static_cast<int64_t>(std::floor(std::max(tMin / c, -1.0))));
        kTil = std::min<int64_t>(kTil, static_cast<int64_t>(std::ceil(std::min(tMax / c, static_cast<double>(kTil)))));
    }
    for (int64_t k = kFra; k <= kTil; ++k) {
        if (LJ_ErAvbrutt()) {
            ost.clear();
            nord.clear();
            return false;
        }
        const double da = ua * c * static_cast<double>(k), dn = un * c * static_cast<double>(k);
        // Every other line runs the opposite way, so one line ends on the side where the next
        // begins.
        if (k % 2 == 0) {
            ost.insert(ost.end(), {Ra + da, La + da});
            nord.insert(nord.end(), {Rn + dn, Ln + dn});
        } else {
            ost.insert(ost.end(), {La + da, Ra + da});
            nord.insert(nord.end(), {Ln + dn, Rn + dn});
        }
    }
    return !ost.empty();
}

void cTegneregler::SkraverFlate()
{
    if (!m_pBase || !m_pMotor)
        return;
    if (m_Gr.type != L_FLATE && m_Gr.type != L_MULTIFLATE)
        return;
    const TR_Skravur& sk = m_Skravur;
    const bool egenKlipp = sk.klipp == 1 && m_MaskePass.iBruk;
    // There is no return between this call and GjenopprettFlateklipp, and both get the same flag;
    // a new early exit would leave the clip behind.
    KlippFlate(egenKlipp);
    const double M = Maalestokk();
    const double R = m_lRefMstkGruppe > 0 ? m_lRefMstkGruppe : m_lRefMstkLag;
    double c = sk.avstand * M / 100000.0;
    double p = sk.bredde;
    // A reference scale, the group's before the layer's, fixes the spacing on the ground. With
    // avstand 200 and M = 1000, c is 2.0; with R = 500 it is 1.0 at any M, and the width is scaled
    // by R / M.
    if (R > 0) {
        p = sk.bredde * R / M;
        c = sk.avstand * R / 100000.0;
    }
    double retning = sk.retning;
    const cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    int16_t rotert = 0, iBruk = 0;
    if (f)
        f->HentRotasjonsflagg(&rotert, &iBruk);
    // Radians become gon, so a quarter turn takes off 100. Without an f the flag stays 0, so f is
    // not used when null.
    if (rotert && !SkraverMedKartet)
        retning -= f->HentRotasjon() * 200.0 / std::numbers::pi;
    LC_BGR bgr;
    double B[4] = {};
    std::vector<double> a, n;
    if (!(c > 0)) {
        HL_Logg(u"Skravering med avstand 0 eller mindre er ikke tegnet.");
    } else if (m_pBase->LC_GetCurBgr(&bgr) && m_pBase->LC_GetGrWin(&bgr, &B[0], &B[1], &B[2], &B[3])) {
        double V[4];
        const bool harVindu = Vindu(&V[0], &V[1], &V[2], &V[3]);
        if (TR_Skraverlinjer(B, retning, c, p, harVindu ? V : nullptr, a, n)) {
            m_pMotor->GH_LagPenn(0, TR_ENDE_FLAT, TR_SKJOT_SKRAA, static_cast<uint32_t>(std::max(0.0, p)), 0,
                                 sk.farge & TR_FARGE_RGB, 0, 0, nullptr);
            m_pMotor->GH_TegnLinjer(static_cast<int32_t>(a.size()), a.data(), n.data());
        }
    }
    GjenopprettFlateklipp(egenKlipp);
}
