// The scale bar, the north arrow, the print area on the screen and the
// print decorations.
#include "Utskriftspynt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "DrawTypes.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "Surface.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

namespace ta = plat::qt::textAlign;

// Pen: the style, flat ends, mitre joins, the width in hundredths of a mm.
void pyntPenn(GH_Tegner& m, int32_t stil, double breddeMm, uint32_t farge, int32_t ende)
{
    m.GH_LagPenn(stil, ende, static_cast<int32_t>(plat::qt::LineJoin::Miter),
                 static_cast<uint32_t>(std::max(0.0, std::trunc(breddeMm * 100))), 0, farge & 0xFFFFFF, 0, 0,
                 nullptr);
}

// Whether the pixel box (left, top, right, bottom) lies on the surface's
// pixels, a pixel to spare for a line along an edge.
bool boksPaaFlaten(const Visningstilstand& v, double x0, double y0, double x1, double y1)
{
    const double l = v.pikselVindu[0], t = v.pikselVindu[1];
    const double r = l + v.pikselVindu[2], b = t + v.pikselVindu[3];
    return std::min(x0, x1) >= l - 1 && std::min(y0, y1) >= t - 1 && std::max(x0, x1) <= r + 1 &&
           std::max(y0, y1) <= b + 1;
}

// A text of the decorations: its font set-up, where it is anchored and what
// it says.
struct PyntTekst {
    std::u16string_view font;
    int32_t hoyde = 0; // hundredths of a millimetre
    uint32_t farge = 0;
    uint32_t just = 0;
    double ost = 0, nord = 0;
    std::u16string tekst;
};

void pyntFont(GH_Tegner& m, const PyntTekst& t)
{
    m.GH_LagFont(t.font, t.hoyde, 0, 0, 0, 0, 400, 0, t.farge, static_cast<int32_t>(t.just), 2, 1);
}

// The boxes of the texts (left, top, right, bottom in the surface's pixels),
// measured in the fonts of its device; none for a text that cannot be
// measured.
std::vector<std::array<double, 4>> tekstbokser(cTegneflate& flate, const std::vector<PyntTekst>& tekster)
{
    std::vector<std::array<double, 4>> ut;
    GH_Tegner* m = flate.HentTegner();
    const Visningstilstand* v = flate.HentVisning();
    if (!m || !v || v->pikselX == 0 || v->pikselY == 0)
        return ut;
    std::lock_guard lock(m->Laas());
    for (const PyntTekst& t : tekster) {
        pyntFont(*m, t);
        // The texts stand upright on the device (rotation mode 2): the box
        // about an anchor at the origin, unturned, gives the offsets in
        // pixels from the anchor's pixel.
        double xs[5], ys[5], px = 0, py = 0;
        if (!m->GH_TekstBoks(0, 0, t.tekst, 0, xs, ys) || !flate.TerrengTilPikselDobbel(t.ost, t.nord, &px, &py))
            continue;
        std::array<double, 4> r = {px + xs[0] / v->pikselX, py + ys[0] / v->pikselY, 0, 0};
        r[2] = r[0], r[3] = r[1];
        for (int i = 1; i < 4; ++i) {
            const double x = px + xs[i] / v->pikselX, y = py + ys[i] / v->pikselY;
            r[0] = std::min(r[0], x), r[1] = std::min(r[1], y);
            r[2] = std::max(r[2], x), r[3] = std::max(r[3], y);
        }
        ut.push_back(r);
    }
    return ut;
}

// What a part puts on the surface, in its pixels: boxes (left, top, right,
// bottom) and lines (x0, y0, x1, y1).
struct PyntAvtrykk {
    std::vector<std::array<double, 4>> bokser;
    std::vector<std::array<double, 4>> linjer;
    // The box about all of it (empty: left above right).
    std::array<double, 4> Omriss() const
    {
        std::array<double, 4> o = {1e300, 1e300, -1e300, -1e300};
        for (const auto* liste : {&bokser, &linjer})
            for (const std::array<double, 4>& b : *liste)
                o = {std::min({o[0], b[0], b[2]}), std::min({o[1], b[1], b[3]}), std::max({o[2], b[0], b[2]}),
                     std::max({o[3], b[1], b[3]})};
        return o;
    }
};

// The line between two terrain points, in pixels (none when they cannot
// be placed).
void leggTilLinje(cTegneflate& flate, PyntAvtrykk& a, double a0, double n0, double a1, double n1)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (flate.TerrengTilPikselDobbel(a0, n0, &x0, &y0) && flate.TerrengTilPikselDobbel(a1, n1, &x1, &y1))
        a.linjer.push_back({x0, y0, x1, y1});
}

// The pixel box about the terrain points.
void leggTilBoks(cTegneflate& flate, PyntAvtrykk& a, const std::vector<std::pair<double, double>>& punkter)
{
    std::array<double, 4> b = {1e300, 1e300, -1e300, -1e300};
    for (const auto& [e, n] : punkter) {
        double x = 0, y = 0;
        if (!flate.TerrengTilPikselDobbel(e, n, &x, &y))
            return;
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
    if (!punkter.empty())
        a.bokser.push_back(b);
}

// How much of a part comes onto the surface's pixels.
enum class Dekning { Hel, Delvis, Ingen };

Dekning dekning(const Visningstilstand& v, const PyntAvtrykk& a)
{
    const double l = v.pikselVindu[0], t = v.pikselVindu[1];
    const double r = l + v.pikselVindu[2], b = t + v.pikselVindu[3];
    bool hel = true, noe = false;
    for (const std::array<double, 4>& x : a.bokser) {
        hel = hel && boksPaaFlaten(v, x[0], x[1], x[2], x[3]);
        noe = noe || (std::min(x[0], x[2]) < r && std::max(x[0], x[2]) > l && std::min(x[1], x[3]) < b &&
                      std::max(x[1], x[3]) > t);
    }
    for (const std::array<double, 4>& x : a.linjer) {
        hel = hel && boksPaaFlaten(v, x[0], x[1], x[2], x[3]);
        noe = noe || GM_SegmentIVindu(1.0, x[0], x[1], x[2], x[3], l, t, r, b);
    }
    return hel ? Dekning::Hel : noe ? Dekning::Delvis : Dekning::Ingen;
}

// Tells utelatt, when there is one, what of the part does not come onto
// the surface: part of it ("ikke hele"), or all of it ("uten").
void meldDekning(const PyntUtelatt& utelatt, std::u16string_view del, Dekning d)
{
    if (!utelatt || d == Dekning::Hel)
        return;
    if (d == Dekning::Delvis)
        utelatt(del, kPyntIkkeHeltPaaArket, true);
    else
        utelatt(del, kPyntUtenforArket, false);
}

void meldUtenfor(cTegneflate& flate, const PyntUtelatt& utelatt, std::u16string_view del, const PyntAvtrykk& a)
{
    const Visningstilstand* v = flate.HentVisning();
    if (utelatt && v)
        meldDekning(utelatt, del, dekning(*v, a));
}

// The four edges of a quadrilateral of terrain corners.
PyntAvtrykk firkantAvtrykk(cTegneflate& flate, const std::array<double, 8>& k)
{
    PyntAvtrykk a;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        leggTilLinje(flate, a, k[2 * i], k[2 * i + 1], k[2 * j], k[2 * j + 1]);
    }
    return a;
}

// Whether the point lies inside (or on) the convex quadrilateral of pixel
// corners.
bool iFirkant(const std::array<double, 8>& q, double x, double y)
{
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double k = (q[2 * j] - q[2 * i]) * (y - q[2 * i + 1]) - (q[2 * j + 1] - q[2 * i + 1]) * (x - q[2 * i]);
        pos += k > 1e-9;
        neg += k < -1e-9;
    }
    return pos == 0 || neg == 0;
}

bool avtrykkIFirkant(const std::array<double, 8>& q, const PyntAvtrykk& a)
{
    for (const auto* liste : {&a.bokser, &a.linjer})
        for (const std::array<double, 4>& b : *liste)
            for (const auto& [x, y] : {std::pair{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}})
                if (!iFirkant(q, x, y))
                    return false;
    return true;
}

bool omrissOverlapper(const std::array<double, 4>& a, const std::array<double, 4>& b)
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// The decorations of TegnUtskriftsramme that are switched on and run off
// the surface, told to utelatt.
void meldUtelattPynt(cTegneflate& flate, const cUtskriftspynt& p, const PyntUtelatt& utelatt);

// A temporary rules object on the surface's engine, released at the end.
struct PyntRegler {
    explicit PyntRegler(GH_Tegner* motor) : regler(nullptr, nullptr, nullptr, motor) {}
    ~PyntRegler() { regler.Frigi(); }
    cTegneregler regler;
};

// The scale bar for the window's corners at a size (1: as the screen has
// it; a print makes it smaller to keep it in its map): its length and
// label, its centre, the direction along the lower edge and the label's
// anchor and height in millimetres.
struct LinjalPlass {
    cMaalestokkLinjal linjal;
    double faktor = 1;
    double d = 0;
    double ca = 0, cn = 0;
    double ta = 0, tn = 0;
    double tekstHoyde = 0;
};

LinjalPlass linjalPlass(double M, const std::array<double, 8>& k, double faktor, double tekstHoyde)
{
    LinjalPlass p;
    p.faktor = faktor;
    // The bar is about 20 mm of paper times the size.
    p.linjal = MaalestokkLengde(M * faktor);
    const double L = static_cast<double>(p.linjal.lengde);
    // From the lower right corner towards the lower left one.
    p.d = GM_RetningGon(k[4], k[5], k[6], k[7]);
    p.ca = k[4], p.cn = k[5];
    GM_PolarPunkt(&p.ca, &p.cn, p.d, L / 2 + faktor * M / 100);
    GM_PolarPunkt(&p.ca, &p.cn, p.d + 100, faktor * M / 200);
    p.ta = p.ca, p.tn = p.cn;
    GM_PolarPunkt(&p.ta, &p.tn, p.d - 100, faktor * M / 800);
    p.tekstHoyde = tekstHoyde * faktor;
    return p;
}

// The north arrow's tip, shaft, head and letter for the window's corners
// at a size.
struct PilPlass {
    double ta = 0, tn = 0;
    double skaft = 0, r = 0;
    double bokstav = 0; // the letter's baseline, north of the tip
    double tekstHoyde = 0;
};

PilPlass pilPlass(double M, const std::array<double, 8>& k, double faktor, double tekstHoyde)
{
    PilPlass p;
    const double d = GM_RetningGon(k[4], k[5], k[2], k[3]);
    p.ta = k[2], p.tn = k[3];
    GM_PolarPunkt(&p.ta, &p.tn, d - 200, faktor * M / 55);
    GM_PolarPunkt(&p.ta, &p.tn, d - 100, faktor * M / 55);
    p.skaft = faktor * M / 70;
    p.r = p.skaft / 6;
    p.bokstav = faktor * M / 500;
    p.tekstHoyde = tekstHoyde * faktor;
    return p;
}

PyntAvtrykk pilAvtrykk(cTegneflate& flate, const PilPlass& p, double M)
{
    PyntAvtrykk a;
    leggTilLinje(flate, a, p.ta, p.tn, p.ta, p.tn - p.skaft);
    leggTilLinje(flate, a, p.ta, p.tn, p.ta - p.r, p.tn - p.r);
    leggTilLinje(flate, a, p.ta, p.tn, p.ta + p.r, p.tn - p.r);
    // The letter keeps its direction in the terrain: a box as wide as it
    // is high on its baseline.
    const double h = p.tekstHoyde * M / 1000, fot = p.tn + p.bokstav;
    leggTilBoks(flate, a, {{p.ta - h / 2, fot}, {p.ta + h / 2, fot}, {p.ta + h / 2, fot + h}, {p.ta - h / 2, fot + h}});
    return a;
}

// The bar (2 mm high at full size) and its label as the device's font
// writes it.
PyntAvtrykk linjalAvtrykk(cTegneflate& flate, const LinjalPlass& p, double M)
{
    PyntAvtrykk a;
    const double L = static_cast<double>(p.linjal.lengde), h = p.faktor * M / 1000;
    std::vector<std::pair<double, double>> hjorner;
    for (const double langs : {L / 2, -L / 2})
        for (const double tvers : {h, -h}) {
            double e = p.ca, n = p.cn;
            GM_PolarPunkt(&e, &n, p.d, langs);
            GM_PolarPunkt(&e, &n, p.d + 100, tvers);
            hjorner.emplace_back(e, n);
        }
    leggTilBoks(flate, a, hjorner);
    const std::vector<std::array<double, 4>> tekst = tekstbokser(
        flate, {{u"Arial", UT_RoundDI(p.tekstHoyde * 100), 0, ta::Top | ta::Center, p.ta, p.tn, p.linjal.tekst}});
    a.bokser.insert(a.bokser.end(), tekst.begin(), tekst.end());
    return a;
}

} // namespace

cMaalestokkLinjal MaalestokkLengde(double M)
{
    const double g = M / 50.0;
    double trinn = 1;
    const char16_t* format = u"%ld meter";
    double deler = 1;
    if (g >= 100000)
        trinn = 100000, format = u"%ld mil", deler = 10000;
    else if (g >= 10000)
        trinn = 10000, format = u"%ld km", deler = 1000;
    else if (g >= 1000)
        trinn = 1000, format = u"%ld km", deler = 1000;
    else if (g >= 100)
        trinn = 100;
    else if (g >= 10)
        trinn = 10;
    cMaalestokkLinjal l;
    l.lengde = static_cast<int64_t>(UT_RoundDD(g / trinn) * trinn);
    l.tekst = UT_Fmt(format, static_cast<long>(l.lengde / static_cast<int64_t>(deler)));
    return l;
}

namespace {

constexpr char16_t kPyntLinjal[] = u"Målestokklinjal";
constexpr char16_t kPyntNordpil[] = u"Nordpil";

void tegnLinjal(cTegneflate& flate, const LinjalPlass& p, uint32_t farge, int32_t stil, double bredde,
                uint32_t tekstfarge)
{
    GH_Tegner* m = flate.HentTegner();
    if (!m)
        return;
    const double M = flate.HentMaalestokkfaktor();
    const double L = static_cast<double>(p.linjal.lengde);
    std::lock_guard lock(m->Laas());
    pyntPenn(*m, stil, bredde, farge, static_cast<int32_t>(plat::qt::LineCap::Flat));
    m->GH_SettBakgrunnsfarge(0xFFFFFF);
    const auto w = static_cast<uint32_t>(std::trunc(L / M * 100000));
    const auto h = static_cast<uint32_t>(std::max(1.0, std::round(200 * p.faktor)));
    // The figure's pen is its height times the line width / 10000: the
    // same width at any size.
    const auto linje = static_cast<int16_t>(std::clamp(bredde * 100 * 10000 / h, 0.0, 32000.0));
    m->GH_SettTegneparametre(kSymbolFigur, 0, u"", linje, 4, w, h, farge & 0xFFFFFF, 0, 2, 1);
    double ca = p.ca, cn = p.cn;
    m->GH_TegnSymboler(1, &ca, &cn, 0);
    m->GH_LagFont(u"Arial", UT_RoundDI(p.tekstHoyde * 100), 0, 0, 0, 0, 400, 0, tekstfarge & 0xFFFFFF,
                  static_cast<int32_t>(ta::Top | ta::Center), 2, 1);
    m->GH_SettBakgrunnsfarge(0xFFFFFF);
    m->GH_TegnTekst(p.ta, p.tn, p.linjal.tekst, 0);
}

void tegnPil(cTegneflate& flate, const PilPlass& p, uint32_t farge, int32_t stil, double bredde,
             uint32_t tekstfarge)
{
    GH_Tegner* m = flate.HentTegner();
    if (!m)
        return;
    std::lock_guard lock(m->Laas());
    pyntPenn(*m, stil, bredde, farge, static_cast<int32_t>(plat::qt::LineCap::Flat));
    m->GH_TegnStrek(p.ta, p.tn, p.ta, p.tn - p.skaft);
    m->GH_TegnStrek(p.ta, p.tn, p.ta - p.r, p.tn - p.r);
    m->GH_TegnStrek(p.ta, p.tn, p.ta + p.r, p.tn - p.r);
    m->GH_LagFont(u"Arial", UT_RoundDI(p.tekstHoyde * 100), 0, 0, 0, 0, 400, 0, tekstfarge & 0xFFFFFF,
                  static_cast<int32_t>(ta::Baseline | ta::Center), 1, 1);
    m->GH_TegnTekst(p.ta, p.tn + p.bokstav, u"N", 0);
}

// The pen and the text of the screen's and the print's bar and arrow.
struct PyntStil {
    uint32_t farge;
    int32_t stil;
    double bredde;
    uint32_t tekstfarge;
    double tekstHoyde;
};
constexpr PyntStil kLinjalStil{0, kPyntHeltrukket, 0.25, 0, 3.0};
constexpr PyntStil kPilStil{0, kPyntHeltrukket, 0.7, 0, 5.0};

void meldForKort(const PyntUtelatt& utelatt)
{
    if (utelatt)
        utelatt(kPyntLinjal, u"blir for kort i denne målestokken.", false);
}

// The largest of the sizes from full down to kPyntMinsteFaktor, in steps
// of a twentieth, at which the part (none where plass gives none) lies
// inside the window's pixel corners q and clear of the box hindring; with
// its marks.
template <class Plass>
std::optional<std::pair<Plass, PyntAvtrykk>> storstIVinduet(
    const std::array<double, 8>& q, const std::function<std::optional<Plass>(double)>& plass,
    const std::function<PyntAvtrykk(const Plass&)>& avtrykk, const std::optional<std::array<double, 4>>& hindring)
{
    for (int i = 20; i >= static_cast<int>(std::lround(kPyntMinsteFaktor * 20)); --i) {
        const std::optional<Plass> p = plass(i / 20.0);
        if (!p)
            break;
        PyntAvtrykk a = avtrykk(*p);
        if (avtrykkIFirkant(q, a) && !(hindring && omrissOverlapper(*hindring, a.Omriss())))
            return std::pair{*p, std::move(a)};
    }
    return std::nullopt;
}

// The part of a print at the size found, or, without one, left out and
// told; the box of what was drawn.
template <class Plass, class Tegn>
std::optional<std::array<double, 4>> tegnIVinduet(cTegneflate& flate, std::u16string_view del,
                                                  const std::optional<std::pair<Plass, PyntAvtrykk>>& valgt,
                                                  const PyntUtelatt& utelatt, Tegn tegn)
{
    if (!valgt) {
        if (utelatt)
            utelatt(del, kPyntIkkePlassIKartet, false);
        return std::nullopt;
    }
    meldUtenfor(flate, utelatt, del, valgt->second);
    tegn(valgt->first);
    return valgt->second.Omriss();
}

// The scale bar and the north arrow of a print: each at the largest size
// at which it lies inside the window, the arrow clear of the bar.
void tegnTilleggIVinduet(cTegneflate& flate, const cTillegg& t, const PyntUtelatt& utelatt)
{
    const double M = flate.HentMaalestokkfaktor();
    std::array<double, 8> q{};
    for (int i = 0; i < 4; ++i)
        if (!flate.TerrengTilPikselDobbel(t.hjorner[2 * i], t.hjorner[2 * i + 1], &q[2 * i], &q[2 * i + 1]))
            return;
    std::optional<std::array<double, 4>> linjal;
    if (t.maalestokk) {
        const std::function<std::optional<LinjalPlass>(double)> plass = [&](double f) -> std::optional<LinjalPlass> {
            const LinjalPlass p = linjalPlass(M, t.hjorner, f, kLinjalStil.tekstHoyde);
            return p.linjal.lengde > 1 ? std::optional(p) : std::nullopt;
        };
        if (!plass(1.0))
            meldForKort(utelatt);
        else
            linjal = tegnIVinduet(flate, kPyntLinjal,
                                  storstIVinduet<LinjalPlass>(
                                      q, plass, [&](const LinjalPlass& p) { return linjalAvtrykk(flate, p, M); }, {}),
                                  utelatt, [&](const LinjalPlass& p) {
                                      tegnLinjal(flate, p, kLinjalStil.farge, kLinjalStil.stil, kLinjalStil.bredde,
                                                 kLinjalStil.tekstfarge);
                                  });
    }
    if (t.nordpil)
        tegnIVinduet(
            flate, kPyntNordpil,
            storstIVinduet<PilPlass>(
                q, [&](double f) { return std::optional(pilPlass(M, t.hjorner, f, kPilStil.tekstHoyde)); },
                [&](const PilPlass& p) { return pilAvtrykk(flate, p, M); }, linjal),
            utelatt, [&](const PilPlass& p) {
                tegnPil(flate, p, kPilStil.farge, kPilStil.stil, kPilStil.bredde, kPilStil.tekstfarge);
            });
}

} // namespace

void TegnMaalestokk(cTegneflate& flate, const std::array<double, 8>& k, bool paa, uint32_t farge, int32_t stil,
                    double bredde, uint32_t tekstfarge, double tekstHoyde, const PyntUtelatt& utelatt)
{
    if (!paa || !flate.HentTegner())
        return;
    const double M = flate.HentMaalestokkfaktor();
    const LinjalPlass p = linjalPlass(M, k, 1.0, tekstHoyde);
    if (p.linjal.lengde <= 1) {
        meldForKort(utelatt);
        return;
    }
    if (utelatt)
        meldUtenfor(flate, utelatt, kPyntLinjal, linjalAvtrykk(flate, p, M));
    tegnLinjal(flate, p, farge, stil, bredde, tekstfarge);
}

void TegnNordpil(cTegneflate& flate, const std::array<double, 8>& k, bool paa, uint32_t farge, int32_t stil,
                 double bredde, uint32_t tekstfarge, double tekstHoyde, const PyntUtelatt& utelatt)
{
    if (!paa || !flate.HentTegner())
        return;
    const double M = flate.HentMaalestokkfaktor();
    const PilPlass p = pilPlass(M, k, 1.0, tekstHoyde);
    if (utelatt)
        meldUtenfor(flate, utelatt, kPyntNordpil, pilAvtrykk(flate, p, M));
    tegnPil(flate, p, farge, stil, bredde, tekstfarge);
}

void MeldFirkantUtenforArket(cTegneflate& flate, std::u16string_view del, const std::array<double, 8>& hjorner,
                             const PyntUtelatt& utelatt)
{
    const Visningstilstand* v = flate.HentVisning();
    if (!utelatt || !v)
        return;
    Dekning d = dekning(*v, firkantAvtrykk(flate, hjorner));
    // No edge on the sheet, but the sheet inside the quadrilateral: that
    // part of it is printed.
    if (d == Dekning::Ingen) {
        std::array<double, 8> q{};
        bool alle = true;
        for (int i = 0; i < 4; ++i)
            alle = alle && flate.TerrengTilPikselDobbel(hjorner[2 * i], hjorner[2 * i + 1], &q[2 * i], &q[2 * i + 1]);
        if (alle && iFirkant(q, v->pikselVindu[0] + v->pikselVindu[2] / 2.0, v->pikselVindu[1] + v->pikselVindu[3] / 2.0))
            d = Dekning::Delvis;
    }
    meldDekning(utelatt, del, d);
}

void TegnUtskriftsramme(cTegneflate& flate, const cUtskriftspynt& p, const PyntUtelatt& utelatt)
{
    GH_Tegner* m = flate.HentTegner();
    if (!m)
        return;
    if (utelatt)
        meldUtelattPynt(flate, p, utelatt);
    PyntRegler r(m);
    if (p.ramme)
        r.regler.TegnUtskriftsomraade(p, p.rammeFarge, p.rammeBredde);
    if (p.kryss)
        r.regler.TegnHjornekryss(p, p.kryssFarge, p.kryssBredde);
    if (p.koordinater)
        r.regler.TegnHjornekoordinater(p, p.koordinatFarge, p.koordinatHoyde);
    if (p.tittel)
        r.regler.TegnUtskriftstittel(p, p.tittelHoyde);
}

void TegnTillegg(cTegneflate& flate, const cTillegg& t, const PyntUtelatt& utelatt)
{
    GH_Tegner* m = flate.HentTegner();
    const Visningstilstand* v = flate.HentVisning();
    if (!m || !v)
        return;
    if (v->art == kFlateKartvindu && t.visUtskriftsomraade) {
        std::lock_guard lock(m->Laas());
        m->GH_LagPenn(0, 0, 0, 0, 0, 255, 0, 0, nullptr);
        const double* k = t.utskriftsramme.data();
        const double a[5] = {k[0], k[2], k[4], k[6], k[0]}, n[5] = {k[1], k[3], k[5], k[7], k[1]};
        m->GH_TegnLinjer(5, a, n);
    }
    if (t.iVinduet) {
        tegnTilleggIVinduet(flate, t, utelatt);
    } else {
        const PyntStil& l = kLinjalStil;
        const PyntStil& n = kPilStil;
        TegnMaalestokk(flate, t.hjorner, t.maalestokk, l.farge, l.stil, l.bredde, l.tekstfarge, l.tekstHoyde, utelatt);
        TegnNordpil(flate, t.hjorner, t.nordpil, n.farge, n.stil, n.bredde, n.tekstfarge, n.tekstHoyde, utelatt);
    }
    // The regions and the extract frame are set only for the map window.
    if (t.tegnRegioner)
        t.tegnRegioner(flate);
    if (t.uttrekksramme) {
        // Along the window's own edges, so it follows a turned view.
        double a[5], n[5];
        flate.HentVindu(&a[0], &n[0], &a[1], &n[1], &a[2], &n[2], &a[3], &n[3]);
        a[4] = a[0], n[4] = n[0];
        std::lock_guard lock(m->Laas());
        m->GH_VelgPenn(10, 0x8080FE, 0);
        m->GH_TegnLinjer(5, a, n);
    }
}

void VisUtskriftsomraade(cTegneflate& flate, const std::array<double, 8>& k, bool vis)
{
    GH_Tegner* m = flate.HentTegner();
    if (!vis || !m)
        return;
    std::lock_guard lock(m->Laas());
    m->GH_SettRop2(static_cast<int16_t>(plat::qt::Rop2::NotXorPen));
    m->GH_LagPenn(0, 0, 0, 0, 0, 255, 0, 0, nullptr);
    const double a[5] = {k[0], k[2], k[4], k[6], k[0]}, n[5] = {k[1], k[3], k[5], k[7], k[1]};
    m->GH_TegnLinjer(5, a, n);
    m->GH_SettRop2(static_cast<int16_t>(plat::qt::Rop2::CopyPen));
}

// ---- The decorations of the rules object ----

void cTegneregler::TegnUtskriftsomraade(const cUtskriftspynt& p, uint32_t farge, double bredde)
{
    if (!m_pMotor)
        return;
    std::lock_guard lock(m_pMotor->Laas());
    m_pMotor->GH_SettBakgrunnsfarge(TR_HVIT);
    pyntPenn(*m_pMotor, 0, bredde, farge, static_cast<int32_t>(plat::qt::LineCap::Square));
    const double* k = p.rammehjorner.data();
    const double a[5] = {k[0], k[2], k[4], k[6], k[0]}, n[5] = {k[1], k[3], k[5], k[7], k[1]};
    m_pMotor->GH_TegnLinjer(5, a, n);
}

void cTegneregler::TegnHjornekryss(const cUtskriftspynt& p, uint32_t farge, double bredde)
{
    if (!m_pMotor)
        return;
    std::lock_guard lock(m_pMotor->Laas());
    m_pMotor->GH_SettBakgrunnsfarge(TR_HVIT);
    pyntPenn(*m_pMotor, 0, bredde, farge, static_cast<int32_t>(plat::qt::LineCap::Square));
    const double b = p.maalestokk * 0.001;
    const double* v = p.vindu.data();
    // Lower left is the fourth corner, upper right the second.
    const double e1 = v[6], n1 = v[7], e2 = v[2], n2 = v[3];
    const double hj[4][2] = {{e1, n1}, {e2, n1}, {e2, n2}, {e1, n2}};
    for (const auto& h : hj) {
        m_pMotor->GH_TegnStrek(h[0] - b, h[1], h[0] + b, h[1]);
        m_pMotor->GH_TegnStrek(h[0], h[1] - b, h[0], h[1] + b);
    }
}

namespace {

// The paper's x and y directions in terrain: the print window's lower edge
// and the perpendicular to it (a turned print turns them).
std::array<double, 4> papirAkser(const cUtskriftspynt& p)
{
    const double* v = p.vindu.data();
    double ex = v[4] - v[6], ey = v[5] - v[7];
    const double l = std::hypot(ex, ey);
    if (!(l > 0))
        return {1, 0, 0, 1};
    ex /= l, ey /= l;
    return {ex, ey, -ey, ex};
}

// The corner coordinates: each corner's north value beside it, its east
// value above or below it, on the paper's axes.
std::vector<PyntTekst> hjornekoordinatTekster(const cUtskriftspynt& p, uint32_t farge, double hoyde)
{
    const double b = p.maalestokk * 0.001;
    const double* k = p.rammehjorner.data();
    const std::array<double, 4> a = papirAkser(p);
    struct Tekst {
        int hjorne;     // 0 upper left ... 3 lower left
        bool nord;      // the north value, else the east
        double da, dn;  // the anchor's offset in units of b
        uint32_t just;
    };
    static constexpr Tekst kTekster[] = {
        {3, true, -1, 0, ta::Baseline | ta::Right}, {3, false, 0, -1, ta::Top | ta::Center},
        {2, true, 1, 0, ta::Baseline | ta::Left},   {2, false, 0, -1, ta::Top | ta::Center},
        {1, true, 1, 0, ta::Top | ta::Left},        {1, false, 0, 1, ta::Baseline | ta::Center},
        {0, true, -1, 0, ta::Top | ta::Right},      {0, false, 0, 1, ta::Baseline | ta::Center},
    };
    std::vector<PyntTekst> ut;
    for (const Tekst& t : kTekster) {
        const double e = k[2 * t.hjorne], n = k[2 * t.hjorne + 1];
        ut.push_back({u"Arial", static_cast<int32_t>(std::trunc(hoyde * 100)), farge & TR_FARGE_RGB, t.just,
                      e + (t.da * a[0] + t.dn * a[2]) * b, n + (t.da * a[1] + t.dn * a[3]) * b,
                      UT_Fmt(u"%ld", static_cast<long>(UT_RoundDL(t.nord ? n : e)))});
    }
    return ut;
}

// The title hangs from 5 mm under the frame's lower left corner.
PyntTekst tittelTekst(const cUtskriftspynt& p, double hoyde)
{
    const double* k = p.rammehjorner.data();
    const std::array<double, 4> a = papirAkser(p);
    const double d = p.maalestokk * 0.005;
    return {p.tittelFont.empty() ? std::u16string_view(u"Arial") : std::u16string_view(p.tittelFont),
            static_cast<int32_t>(hoyde * 100), 0, ta::Top | ta::Left, k[6] - a[2] * d, k[7] - a[3] * d,
            p.tittelTekst};
}

} // namespace

void cTegneregler::TegnHjornekoordinater(const cUtskriftspynt& p, uint32_t farge, double hoyde)
{
    if (!m_pMotor)
        return;
    std::lock_guard lock(m_pMotor->Laas());
    m_pMotor->GH_SettBakgrunnsfarge(TR_HVIT);
    m_pMotor->GH_SettBakgrunnsmodus(2);
    for (const PyntTekst& t : hjornekoordinatTekster(p, farge, hoyde)) {
        pyntFont(*m_pMotor, t);
        m_pMotor->GH_TegnTekst(t.ost, t.nord, t.tekst, p.omriss ? 1 : 0);
    }
}

void cTegneregler::TegnUtskriftstittel(const cUtskriftspynt& p, double hoyde)
{
    if (!m_pMotor || p.tittelTekst.empty())
        return;
    std::lock_guard lock(m_pMotor->Laas());
    m_pMotor->GH_SettBakgrunnsfarge(TR_HVIT);
    m_pMotor->GH_SettBakgrunnsmodus(2);
    const PyntTekst t = tittelTekst(p, hoyde);
    pyntFont(*m_pMotor, t);
    m_pMotor->GH_TegnTekst(t.ost, t.nord, t.tekst, p.omriss ? 1 : 0);
}

namespace {

void meldUtelattPynt(cTegneflate& flate, const cUtskriftspynt& p, const PyntUtelatt& utelatt)
{
    if (p.ramme)
        meldUtenfor(flate, utelatt, u"Ramme", firkantAvtrykk(flate, p.rammehjorner));
    if (p.kryss) {
        // Each arm, as TegnHjornekryss draws them.
        const double b = p.maalestokk * 0.001;
        const double* v = p.vindu.data();
        PyntAvtrykk armer;
        for (const double e : {v[6], v[2]})
            for (const double n : {v[7], v[3]}) {
                leggTilLinje(flate, armer, e - b, n, e + b, n);
                leggTilLinje(flate, armer, e, n - b, e, n + b);
            }
        meldUtenfor(flate, utelatt, u"Innpassmerker", armer);
    }
    // A text that cannot be measured is not taken as off the sheet.
    if (p.koordinater) {
        PyntAvtrykk a;
        a.bokser = tekstbokser(flate, hjornekoordinatTekster(p, p.koordinatFarge, p.koordinatHoyde));
        meldUtenfor(flate, utelatt, u"Hjørnekoordinater", a);
    }
    if (p.tittel && !p.tittelTekst.empty()) {
        PyntAvtrykk a;
        a.bokser = tekstbokser(flate, {tittelTekst(p, p.tittelHoyde)});
        meldUtenfor(flate, utelatt, u"Tittel", a);
    }
}

} // namespace

std::vector<std::array<double, 4>> UtskriftsrammeTekstbokser(cTegneflate& flate, const cUtskriftspynt& p)
{
    std::vector<PyntTekst> tekster;
    if (p.koordinater)
        tekster = hjornekoordinatTekster(p, p.koordinatFarge, p.koordinatHoyde);
    if (p.tittel && !p.tittelTekst.empty())
        tekster.push_back(tittelTekst(p, p.tittelHoyde));
    return tekstbokser(flate, tekster);
}
