// The coordinate grid of a grid layer: full lines, or crosses when a cross
// size is shorter than its spacing, over the extent of the view window.
#include <cmath>

#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// The first grid value at or below the low edge: round(lav / avstand) x
// avstand + offset, one spacing lower when the edge lies below it.
double rutenettStart(double lav, double avstand, double offset)
{
    double v = std::round(lav / avstand) * avstand + offset;
    while (lav < v - avstand)
        v -= avstand;
    return v;
}

} // namespace

int32_t cTegneregler::TegnRutenett(uint32_t farge, double strekbredde, double lengdeOst, double lengdeNord,
                                   double avstandOst, double avstandNord, double offsetOst, double offsetNord)
{
    const cTegneflate* f = m_pFlate ? m_pFlate : (m_pMotor ? m_pMotor->HentFlate() : nullptr);
    if (!f || !m_pMotor)
        return 0;
    // A spacing of zero, below zero or not a number draws no grid (it would
    // divide by it or never end).
    if (!(avstandOst > 0) || !(avstandNord > 0) || !std::isfinite(avstandOst) || !std::isfinite(avstandNord) ||
        !std::isfinite(offsetOst) || !std::isfinite(offsetNord) || !std::isfinite(lengdeOst) ||
        !std::isfinite(lengdeNord))
        return 0;
    double x[4], y[4];
    f->HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    double minA = x[0], maxA = x[0], minN = y[0], maxN = y[0];
    for (int i = 1; i < 4; ++i) {
        minA = std::min(minA, x[i]), maxA = std::max(maxA, x[i]);
        minN = std::min(minN, y[i]), maxN = std::max(maxN, y[i]);
    }
    if ((maxA - minA) / avstandOst >= 200.0 || (maxN - minN) / avstandNord >= 200.0)
        return 0;

    const double M = Maalestokk();
    const int32_t ref = m_lRefMstkGruppe > 0 ? m_lRefMstkGruppe : m_lRefMstkLag;
    const double bredde = ref > 0 && M > 0 ? strekbredde * ref / M : strekbredde;
    // Solid, round caps and joins (all zero), width in hundredths of a mm.
    m_pMotor->GH_LagPenn(0, 0, 0, static_cast<uint32_t>(std::max(0.0, bredde * 100.0)), 0, farge & 0xFFFFFF, 0, 0,
                         nullptr);

    const bool kryss = lengdeOst < avstandOst || lengdeNord < avstandNord;
    const double forsteN = rutenettStart(minN, avstandNord, offsetNord);
    const double forsteA = rutenettStart(minA, avstandOst, offsetOst);
    const double hx = lengdeOst / 2.0, hy = lengdeNord / 2.0;
    int32_t linjer = 0;

    if (LJ_ErAvbrutt())
        return linjer;
    for (double n = forsteN; n < maxN + hy; n += avstandNord) {
        if (!(n > minN - hy))
            continue;
        if (kryss) {
            for (double a = forsteA; a <= maxA + hx; a += avstandOst) {
                m_pMotor->GH_TegnStrek(a - hx, n, a + hx, n);
                ++linjer;
            }
        } else {
            m_pMotor->GH_TegnStrek(minA, n, maxA, n);
            ++linjer;
        }
    }
    if (LJ_ErAvbrutt())
        return linjer;
    for (double a = forsteA; a <= maxA + hx; a += avstandOst) {
        if (!(a > minA - hx))
            continue;
        if (kryss) {
            for (double n = forsteN; n <= maxN + hy; n += avstandNord) {
                m_pMotor->GH_TegnStrek(a, n - hy, a, n + hy);
                ++linjer;
            }
        } else {
            m_pMotor->GH_TegnStrek(a, minN, a, maxN);
            ++linjer;
        }
    }
    return linjer;
}
