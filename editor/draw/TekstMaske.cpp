// Text anchoring, the accumulated text rectangle and the mask outline that
// masks out the map under each letter of a text.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

using std::numbers::pi;

// Turns a mathematical angle (radians, counterclockwise from east) into a bearing in gon,
// clockwise from north: 0 becomes 500 and then 100, pi / 4 becomes 50. The loop folds only values
// of 400 and up.
double VinkelTilGon(double vinkel)
{
    double g = (vinkel > 0 && vinkel < pi / 2) ? (pi / 2 - vinkel) : (5 * pi / 2 - vinkel);
    g *= 200.0 / pi;
    while (g >= 400.0)
        g -= 400.0;
    return g;
}

// Builds one letter's outline from a rectangle A, B, C, D (lower and upper start, upper and lower
// end) along bearing d, where d + 300 points up from the baseline. Each corner gives three points,
// and the thirteenth repeats the first. With S1 = 0, S2 = 0.9 and L = 0.18 the rectangle reaches
// from 0.18 to 0.72 above the baseline.
void TR_TegnmaskePunkter(double d, double ost, double nord, double L, double S1, double S2, double bredde,
                         bool forste, bool siste, bool helStrompe, double ut[13][2])
{
    const auto flytt = [](double a, double n, double retning, double avstand, double* pa, double* pn) {
        *pa = a;
        *pn = n;
        GM_PolarPunkt(pa, pn, retning, avstand);
    };
    // Each rectangle runs L past the letter's width, so neighbours overlap without a gap. At the
    // text's ends it is drawn in by 3 * L: with L = 0.18 and width 2, a middle letter covers 0 to
    // 2.18 and a lone letter 0.54 to 1.64.
    double m = L + bredde;
    if (!helStrompe) {
        if (forste)
            m -= 3 * L;
        if (siste)
            m -= 3 * L;
    }
    double Aa, An, Ba, Bn, Ca, Cn, Da, Dn;
    flytt(ost, nord, d + 300, S1 + L, &Aa, &An);
    flytt(ost, nord, d + 300, S2 - L, &Ba, &Bn);
    if (!helStrompe && forste) {
        flytt(Aa, An, d, 3 * L, &Aa, &An);
        flytt(Ba, Bn, d, 3 * L, &Ba, &Bn);
    }
    flytt(Ba, Bn, d, m, &Ca, &Cn);
    flytt(Aa, An, d, m, &Da, &Dn);
    struct Steg {
        int hjorne;
        double retning;
        double faktor;
    };
    // Each corner gives a point L along one side, one L / 2 diagonally inwards and one L along the
    // other side, which approximates a rounded corner.
    static constexpr Steg kSteg[13] = {{0, 0, 1},   {0, 350, 0.5}, {0, 300, 1}, {1, 100, 1},   {1, 50, 0.5},
                                       {1, 0, 1},   {2, 200, 1},   {2, 150, 0.5}, {2, 100, 1}, {3, 300, 1},
                                       {3, 250, 0.5}, {3, 200, 1}, {0, 0, 1}};
    const double hj[4][2] = {{Aa, An}, {Ba, Bn}, {Ca, Cn}, {Da, Dn}};
    for (int i = 0; i < 13; ++i) {
        const Steg& s = kSteg[i];
        flytt(hj[s.hjorne][0], hj[s.hjorne][1], d + s.retning, L * s.faktor, &ut[i][0], &ut[i][1]);
    }
}

// TegnTegnMaske reads these values, so they must be set before a text is masked. Lengths are
// scaled and held within int16_t, as the cast alone would wrap; type, strompe3 and zozo are copied
// unscaled.
void cTegneregler::SettMaskeParametre(const Tegneregel& regel)
{
    const TR_Tekst& t = regel.Tekst;
    const double S = m_dMstkFaktor;
    const auto skaler = [&](int16_t v) {
        return static_cast<int16_t>(std::clamp(SkalerTilRefMstkInt(v, S), -32768, 32767));
    };
    m_MaskeParam.bredde = skaler(t.sMaskeBredde);
    m_MaskeParam.siling1 = skaler(t.sMaskeSiling1);
    m_MaskeParam.siling2 = skaler(t.sMaskeSiling2);
    m_MaskeParam.strompe1 = skaler(t.sMaskeStrompe1);
    m_MaskeParam.strompe2 = skaler(t.sMaskeStrompe2);
    m_MaskeParam.type = t.sMaskeType;
    m_MaskeParam.strompe3 = t.sMaskeStrompe3;
    m_MaskeParam.zozo = t.sMaskeZozo;
}

// Moves the anchor in place to where the text starts. The alignment values share bits (6 contains
// 2, 56 contains 24, 24 contains 8), so the fuller pattern must be tested first.
double cTegneregler::TekstForankring(double* ost, double* nord, std::u16string_view tekst, double vinkel,
                                     int32_t justering)
{
    if (!m_pMotor || !ost || !nord)
        return ost ? *ost : 0.0;
    double w = 0;
    m_pMotor->GH_TekstBredde(&w, tekst);
    const double b = VinkelTilGon(vinkel);
    if ((justering & 6) == 6)
        GM_PolarPunkt(ost, nord, b + 200, w / 2);
    else if (justering & 2)
        GM_PolarPunkt(ost, nord, b + 200, w);
    // The text's height from its box (the box of an empty text is a point).
    double xs[5], ys[5];
    m_pMotor->GH_TekstBoks(*ost, *nord, tekst.empty() ? u"M" : tekst, vinkel, xs, ys);
    const double h = GM_Avstand(xs[0], ys[0], xs[3], ys[3]);
    if ((justering & 56) == 56) {
        // This shift follows the engine's own text angle, not the vinkel passed in.
        const double a = m_pMotor->HentTekstvinkel();
        *ost += h / 4 * std::cos(a + pi / 2);
        *nord += h / 4 * std::sin(a + pi / 2);
        return *ost;
    }
    if ((justering & 24) != 24) {
        // Descent and ascent of the usual faces: a fifth and four fifths.
        if (justering & 8)
            GM_PolarPunkt(ost, nord, b + 300, h * 0.2);
        else
            GM_PolarPunkt(ost, nord, b + 100, h * 0.8);
    }
    return *ost;
}

// Only ever grows the pixel rectangle, so it gathers several texts. Edges are rounded outwards
// (10.2 to 14.7 becomes 10 to 15), and a corner that cannot be placed is left out.
void cTegneregler::UtvidTekstRamme(std::u16string_view tekst, double ost, double nord)
{
    if (!m_pMotor)
        return;
    const cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    if (!f)
        return;
    double vinkel = m_pMotor->HentTekstvinkel();
    if (std::fabs(f->HentRotasjon()) > 1e-6)
        vinkel += f->HentRotasjon();
    double xs[5], ys[5];
    m_pMotor->GH_TekstBoks(ost, nord, tekst, vinkel, xs, ys);
    for (int i = 0; i < 4; ++i) {
        float px = 0, py = 0;
        if (!f->TerrengTilPikselFlyt(xs[i], ys[i], &px, &py))
            continue;
        m_TekstRamme[0] = std::min(m_TekstRamme[0], static_cast<int32_t>(std::floor(px)));
        m_TekstRamme[1] = std::min(m_TekstRamme[1], static_cast<int32_t>(std::floor(py)));
        m_TekstRamme[2] = std::max(m_TekstRamme[2], static_cast<int32_t>(std::ceil(px)));
        m_TekstRamme[3] = std::max(m_TekstRamme[3], static_cast<int32_t>(std::ceil(py)));
    }
}

void cTegneregler::TegnTekstMedMaske(double ost, double nord, std::u16string_view tekst, double vinkel,
                                     int32_t justering, bool folgVisning)
{
    if (!m_pMotor)
        return;
    cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    const bool rotert = f && std::fabs(f->HentRotasjon()) > 1e-6;
    // With a turned view the point is rotated here and the engine is told not to rotate (!rotert
    // below); doing both would turn the mask twice.
    if (rotert) {
        f->RoterPunkt(ost, nord, &ost, &nord);
        if (folgVisning)
            vinkel -= f->HentRotasjon();
    }
    TekstForankring(&ost, &nord, tekst, vinkel, justering);
    const double e = VinkelTilGon(vinkel);
    for (size_t i = 0; i < tekst.size(); ++i) {
        double b = 0;
        m_pMotor->GH_TekstBredde(&b, tekst.substr(i, 1));
        TegnTegnMaske(vinkel, ost, nord, static_cast<int16_t>(std::min<size_t>(i + 1, INT16_MAX)), b, tekst, !rotert);
        GM_PolarPunkt(&ost, &nord, e, b);
    }
}

void cTegneregler::TegnTegnMaske(double vinkel, double ost, double nord, int16_t nr, double bredde,
                                 std::u16string_view tekst, bool roter)
{
    if (!m_pMotor || nr < 1)
        return;
    const double S = m_dMstkFaktor;
    // Hundredths of a millimetre on paper become metres in the terrain: 18 at S = 1000 gives 0.18.
    const double L = m_MaskeParam.bredde * S / 100000.0;
    const double S1 = m_MaskeParam.strompe1 * S / 100000.0, S2 = m_MaskeParam.strompe2 * S / 100000.0;
    double p[13][2];
    TR_TegnmaskePunkter(VinkelTilGon(vinkel), ost, nord, L, S1, S2, bredde, nr == 1,
                        static_cast<size_t>(nr) >= tekst.size(), m_MaskeParam.strompe3 == 1, p);
    m_pMotor->GH_FlyttTil(p[0][0], p[0][1], roter);
    for (int i = 1; i < 13; ++i)
        m_pMotor->GH_TegnTil(p[i][0], p[i][1], roter);
    m_pMotor->GH_CloseFigure();
}
