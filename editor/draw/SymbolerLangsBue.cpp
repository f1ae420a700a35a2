// Point symbols repeated along circular arcs (.BUE, .SIRKEL and the like).
#include <cmath>
#include <numbers>
#include <vector>

#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "cTegneregler.h"

// Places symbols along an arc and draws them one at a time. TR_SymbolerLangsBue returns angles and
// rotations only, working in radians by dividing lengths by the radius. TegnSymbolerLangsBue first
// converts the rule's sizes to ground lengths, then turns each angle into a point around the
// centre.
std::vector<TR_BueSymbol> TR_SymbolerLangsBue(double radius, double start, double sveip, double u, double v,
                                              double gjenta, int16_t dreiing)
{
    using std::numbers::pi;
    std::vector<TR_BueSymbol> ut;
    const double t = std::fabs(radius);
    const double lengde = std::fabs(sveip);
    if (!(t > 0) || !std::isfinite(t) || !std::isfinite(lengde))
        return ut;
    // These three values make the symbol follow the arc; other values are a fixed direction in
    // gon.
    const bool folg = dreiing >= -999 && dreiing <= -997;
    const double fast = -GM_NormaliserVinkel(dreiing * pi / 200.0);
    const double fortegn = sveip < 0 ? -1.0 : 1.0;
    // Whether a fixed symbol lies along the tangent at the angle.
    const auto langsTangent = [&](double vinkel) {
        // The remainder by pi makes opposite directions equal, so a symbol counts as lying along
        // the tangent when within 0.5 radian of it either way.
        return std::fabs(std::remainder(fast - (vinkel + pi / 2), pi)) < 0.5;
    };
    double steg = 0, pos = 0, margin = std::max(u, v) / 3 / t;
    if (gjenta > 0) {
        // With a given interval the first symbol stands one full step in; otherwise half a step
        // in, so it begins at the start of the arc.
        steg = pos = gjenta / t;
    } else if (folg) {
        steg = (dreiing == -999 ? v : u) / t;
        pos = steg / 2;
    } else {
        steg = (langsTangent(start) ? u : v) / t;
        pos = steg / 2;
        margin = steg / 3;
    }
    // A step of nothing never advances: no symbols then.
    if (!(steg > 0))
        return ut;
    while (pos < lengde && !LJ_ErAvbrutt()) {
        // Drops a last symbol too close to the end. For dreiing -999 with t = 10, u = 1 and v = 2,
        // the step is 0.2 and the margin 0.067: a sweep of 0.95 skips the symbol at 0.9.
        if (gjenta <= 0 && lengde - pos < margin)
            break;
        const double vinkel = start + pos * fortegn;
        double rot = fast;
        if (folg)
            rot = dreiing == -999 ? vinkel : vinkel + pi / 2;
        ut.push_back({vinkel, GM_NormaliserVinkel(rot)});
        if (gjenta <= 0 && !folg) {
            // The tangent turns under a fixed symbol, so the size along the arc is chosen anew.
            // That size may be 0 even if the first was not, hence the second test.
            steg = (langsTangent(vinkel) ? u : v) / t;
            margin = steg / 3;
            if (!(steg > 0))
                break;
        }
        pos += steg;
    }
    return ut;
}

void cTegneregler::TegnSymbolerLangsBue(double M, const Tegneregel& regel, uint32_t farge, double sa, double sn,
                                        double radius, double start, double sveip)
{
    const TR_Punkt& p = regel.Punkt;
    int32_t g = p.lDim2, h = p.lDim1;
    const double R = m_lRefMstkGruppe > 0 ? m_lRefMstkGruppe : m_lRefMstkLag;
    if (R > 0) {
        // Must precede u and v below, which multiply by M again: 400 with R = 500 and M = 1000
        // becomes 200 and gives u = 2.0, and M = 2000 gives the same.
        h = static_cast<int32_t>(R * h / M);
        g = static_cast<int32_t>(R * g / M);
    }
    const double u = h * M / 100000.0, v = g * M / 100000.0;
    double gjenta = 0;
    if (p.sPlassering > 0) {
        gjenta = p.sPlassering * M / 100000.0;
        if (R > 0)
            gjenta = gjenta * R / M;
    }
    const double t = std::fabs(radius);
    const std::u16string* font = p.sSymbolType == 3 ? HentFontNavn(p.sSettNr) : nullptr;
    const double faktor = HentSymbolfaktor(p.sSettNr);
    for (const TR_BueSymbol& s : TR_SymbolerLangsBue(radius, start, sveip, u, v, gjenta, p.sDreiing)) {
        double a = sa + t * std::cos(s.vinkel), n = sn + t * std::sin(s.vinkel);
        // Set again for each symbol because the rotation is among the parameters.
        m_pMotor->GH_SettTegneparametre(p.sSymbolType, p.sSettNr, font ? *font : u"", p.sUtheving, p.sSymbolNr,
                                        static_cast<uint32_t>(std::max(0, g)), static_cast<uint32_t>(std::max(0, h)),
                                        farge, s.rotasjon, 1, faktor);
        m_pMotor->GH_TegnSymboler(1, &a, &n, 0);
    }
}
