// The coordinate grid of a grid layer: full lines, or crosses when a cross
// size is shorter than its spacing, over the extent of the view window.
#include <algorithm>
#include <array>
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

// The extent (min east, min north, max east, max north) of the window's
// four corners.
std::array<double, 4> rutenettOmraade(const std::array<double, 8>& v)
{
    std::array<double, 4> e = {v[0], v[1], v[0], v[1]};
    for (int i = 1; i < 4; ++i) {
        e[0] = std::min(e[0], v[2 * i]), e[2] = std::max(e[2], v[2 * i]);
        e[1] = std::min(e[1], v[2 * i + 1]), e[3] = std::max(e[3], v[2 * i + 1]);
    }
    return e;
}

} // namespace

const char16_t* cTegneregler::RutenettUtelatt(const std::array<double, 8>& vindu, double lengdeOst,
                                              double lengdeNord, double avstandOst, double avstandNord,
                                              double offsetOst, double offsetNord)
{
    // A spacing of zero, below zero or not a number draws no grid (it would
    // divide by it or never end).
    if (!(avstandOst > 0) || !(avstandNord > 0) || !std::isfinite(avstandOst) || !std::isfinite(avstandNord) ||
        !std::isfinite(offsetOst) || !std::isfinite(offsetNord) || !std::isfinite(lengdeOst) ||
        !std::isfinite(lengdeNord))
        return u"rutenettet har ingen gyldig avstand.";
    const auto [minA, minN, maxA, maxN] = rutenettOmraade(vindu);
    if ((maxA - minA) / avstandOst >= 200.0 || (maxN - minN) / avstandNord >= 200.0)
        return u"rutenettet blir for tett i denne målestokken.";
    return nullptr;
}

int32_t cTegneregler::TegnRutenett(uint32_t farge, double strekbredde, double lengdeOst, double lengdeNord,
                                   double avstandOst, double avstandNord, double offsetOst, double offsetNord)
{
    const cTegneflate* f = m_pFlate ? m_pFlate : (m_pMotor ? m_pMotor->HentFlate() : nullptr);
    if (!f || !m_pMotor)
        return 0;
    std::array<double, 8> v{};
    f->HentVindu(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    if (RutenettUtelatt(v, lengdeOst, lengdeNord, avstandOst, avstandNord, offsetOst, offsetNord))
        return 0;
    const auto [minA, minN, maxA, maxN] = rutenettOmraade(v);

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
