// The scale bar, the north arrow, the print area on the screen and the
// print decorations.
#include "Utskriftspynt.h"

#include <algorithm>
#include <cmath>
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

// Whether every terrain point lies on the surface.
bool paaFlaten(cTegneflate& flate, const std::vector<std::pair<double, double>>& punkter)
{
    const Visningstilstand* v = flate.HentVisning();
    if (!v)
        return false;
    for (const auto& [a, n] : punkter) {
        double x = 0, y = 0;
        if (!flate.TerrengTilPikselDobbel(a, n, &x, &y) || !boksPaaFlaten(*v, x, y, x, y))
            return false;
    }
    return true;
}

// Tells utelatt, when there is one and the points are not all on the
// surface, that the part runs off the sheet.
void meldUtenfor(cTegneflate& flate, const PyntUtelatt& utelatt, std::u16string_view del,
                 const std::vector<std::pair<double, double>>& punkter)
{
    if (utelatt && !paaFlaten(flate, punkter))
        utelatt(del, kPyntUtenforArket);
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

void TegnMaalestokk(cTegneflate& flate, const std::array<double, 8>& k, bool paa, uint32_t farge, int32_t stil,
                    double bredde, uint32_t tekstfarge, double tekstHoyde, const PyntUtelatt& utelatt)
{
    GH_Tegner* m = flate.HentTegner();
    if (!paa || !m)
        return;
    const double M = flate.HentMaalestokkfaktor();
    const cMaalestokkLinjal l = MaalestokkLengde(M);
    const double L = static_cast<double>(l.lengde);
    // From the lower right corner towards the lower left one.
    const double d = GM_RetningGon(k[4], k[5], k[6], k[7]);
    double ca = k[4], cn = k[5];
    GM_PolarPunkt(&ca, &cn, d, L / 2 + M / 100);
    GM_PolarPunkt(&ca, &cn, d + 100, M / 200);
    if (L <= 1) {
        if (utelatt)
            utelatt(u"Målestokklinjal", u"blir for kort i denne målestokken.");
        return;
    }
    double ta_ = ca, tn = cn;
    GM_PolarPunkt(&ta_, &tn, d - 100, M / 800);
    if (utelatt) {
        // The bar's two ends and the foot of its label.
        double va = ca, vn = cn, ha = ca, hn = cn, fa = ta_, fn = tn;
        GM_PolarPunkt(&va, &vn, d, L / 2);
        GM_PolarPunkt(&ha, &hn, d + 200, L / 2);
        GM_PolarPunkt(&fa, &fn, d - 100, tekstHoyde * M / 1000);
        meldUtenfor(flate, utelatt, u"Målestokklinjal", {{va, vn}, {ha, hn}, {fa, fn}});
    }
    std::lock_guard lock(m->Laas());
    pyntPenn(*m, stil, bredde, farge, static_cast<int32_t>(plat::qt::LineCap::Flat));
    m->GH_SettBakgrunnsfarge(0xFFFFFF);
    const auto w = static_cast<uint32_t>(std::trunc(L / M * 100000));
    // The figure's pen is its height times the line width / 10000.
    const auto linje = static_cast<int16_t>(std::clamp(bredde * 100 * 10000 / 200, 0.0, 32000.0));
    m->GH_SettTegneparametre(kSymbolFigur, 0, u"", linje, 4, w, 200, farge & 0xFFFFFF, 0, 2, 1);
    m->GH_TegnSymboler(1, &ca, &cn, 0);
    m->GH_LagFont(u"Arial", UT_RoundDI(tekstHoyde * 100), 0, 0, 0, 0, 400, 0, tekstfarge & 0xFFFFFF,
                  static_cast<int32_t>(ta::Top | ta::Center), 2, 1);
    m->GH_SettBakgrunnsfarge(0xFFFFFF);
    m->GH_TegnTekst(ta_, tn, l.tekst, 0);
}

void TegnNordpil(cTegneflate& flate, const std::array<double, 8>& k, bool paa, uint32_t farge, int32_t stil,
                 double bredde, uint32_t tekstfarge, double tekstHoyde, const PyntUtelatt& utelatt)
{
    GH_Tegner* m = flate.HentTegner();
    if (!paa || !m)
        return;
    const double M = flate.HentMaalestokkfaktor();
    const double d = GM_RetningGon(k[4], k[5], k[2], k[3]);
    double ta_ = k[2], tn = k[3];
    GM_PolarPunkt(&ta_, &tn, d - 200, M / 55);
    GM_PolarPunkt(&ta_, &tn, d - 100, M / 55);
    const double skaft = M / 70, r = skaft / 6;
    // The shaft's ends and the top of its letter.
    meldUtenfor(flate, utelatt, u"Nordpil", {{ta_, tn - skaft}, {ta_, tn + M / 500 + tekstHoyde * M / 1000}});
    std::lock_guard lock(m->Laas());
    pyntPenn(*m, stil, bredde, farge, static_cast<int32_t>(plat::qt::LineCap::Flat));
    m->GH_TegnStrek(ta_, tn, ta_, tn - skaft);
    m->GH_TegnStrek(ta_, tn, ta_ - r, tn - r);
    m->GH_TegnStrek(ta_, tn, ta_ + r, tn - r);
    m->GH_LagFont(u"Arial", UT_RoundDI(tekstHoyde * 100), 0, 0, 0, 0, 400, 0, tekstfarge & 0xFFFFFF,
                  static_cast<int32_t>(ta::Baseline | ta::Center), 1, 1);
    m->GH_TegnTekst(ta_, tn + M / 500, u"N", 0);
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
    TegnMaalestokk(flate, t.hjorner, t.maalestokk, 0, kPyntHeltrukket, 0.25, 0, 3.0, utelatt);
    TegnNordpil(flate, t.hjorner, t.nordpil, 0, kPyntHeltrukket, 0.7, 0, 5.0, utelatt);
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

void pyntFont(GH_Tegner& m, const PyntTekst& t)
{
    m.GH_LagFont(t.font, t.hoyde, 0, 0, 0, 0, 400, 0, t.farge, static_cast<int32_t>(t.just), 2, 1);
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

// Whether every text's box lies on the surface (one that cannot be
// measured is not taken as off it).
bool tekstenePaaFlaten(cTegneflate& flate, const std::vector<PyntTekst>& tekster)
{
    const Visningstilstand* v = flate.HentVisning();
    const std::vector<std::array<double, 4>> bokser = tekstbokser(flate, tekster);
    return !v || std::all_of(bokser.begin(), bokser.end(), [&](const std::array<double, 4>& b) {
        return boksPaaFlaten(*v, b[0], b[1], b[2], b[3]);
    });
}

void meldUtelattPynt(cTegneflate& flate, const cUtskriftspynt& p, const PyntUtelatt& utelatt)
{
    const double* k = p.rammehjorner.data();
    if (p.ramme)
        meldUtenfor(flate, utelatt, u"Ramme", {{k[0], k[1]}, {k[2], k[3]}, {k[4], k[5]}, {k[6], k[7]}});
    if (p.kryss) {
        // Each arm's end, as TegnHjornekryss draws them.
        const double b = p.maalestokk * 0.001;
        const double* v = p.vindu.data();
        std::vector<std::pair<double, double>> ender;
        for (const double e : {v[6], v[2]})
            for (const double n : {v[7], v[3]})
                ender.insert(ender.end(), {{e - b, n}, {e + b, n}, {e, n - b}, {e, n + b}});
        meldUtenfor(flate, utelatt, u"Hjørnekryss", ender);
    }
    if (p.koordinater && !tekstenePaaFlaten(flate, hjornekoordinatTekster(p, p.koordinatFarge, p.koordinatHoyde)))
        utelatt(u"Hjørnekoordinater", kPyntUtenforArket);
    if (p.tittel && !p.tittelTekst.empty() && !tekstenePaaFlaten(flate, {tittelTekst(p, p.tittelHoyde)}))
        utelatt(u"Tittel", kPyntUtenforArket);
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
