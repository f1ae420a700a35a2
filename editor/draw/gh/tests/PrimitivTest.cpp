// The drawing operations, checked by pixels of small pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "GH_Intern.h"
#include "GhTestHjelp.h"

using ghtest::kHvit;
using ghtest::kSvart;
using ghtest::Oppsett;

namespace {

void tynnPenn(GH_Tegner& g, plat::qt::ColorRef c = kSvart) { g.GH_LagPenn(0, 0, 0, 0, 0, c, 0, 0, nullptr); }
} // namespace

TEST(Primitiv, LangLinjeTegnesILopUtenGlipp) {
    Oppsett o(1210, 5);
    tynnPenn(o.g());
    std::vector<double> xs, ys;
    for (int i = 0; i < 1200; ++i) {
        xs.push_back(o.tx(i));
        ys.push_back(o.ty(2));
    }
    o.g().GH_TegnLinjer(1200, xs.data(), ys.data());
    EXPECT_EQ(o.g().HentSisteLopLengder(), (std::vector<int32_t>{500, 500, 202}));
    int svarte = 0;
    for (int x = 0; x < 1199; ++x)
        svarte += o.farge(x, 2) == kSvart;
    EXPECT_EQ(svarte, 1199);
    EXPECT_EQ(o.tell(kSvart), 1199); // the end point itself is not drawn
}

TEST(Primitiv, RundingInneErStdRound) {
    const double verdier[] = {0.0,   0.5,    -0.5,    1.5,      -1.5,     2.5,    -2.5,        0.49999999999999994,
                              -0.49999999999999994, 1048576.5, -1048576.5, 999999.4999, 3.7, -3.7, 1e-300, -1e-300};
    for (double v : verdier)
        EXPECT_EQ(gh::RundInne(v), std::round(v)) << v;
    std::mt19937 tilf(11);
    std::uniform_real_distribution<double> d(-3e6, 3e6);
    for (int i = 0; i < 100000; ++i) {
        const double v = d(tilf);
        ASSERT_EQ(gh::RundInne(v), std::round(v)) << v;
        const double halv = std::floor(v) + 0.5;
        ASSERT_EQ(gh::RundInne(halv), std::round(halv)) << halv;
    }
}

TEST(Primitiv, LinjerInneIBoksenSomDeRundedePunktene) {
    // Lines wholly inside the clip box (also past the picture's edges and on
    // half pixels) draw what a polyline of their points rounded to whole
    // pixels draws, with the thin pen, a wide one and a dashed one.
    std::mt19937 tilf(5);
    std::uniform_real_distribution<double> xy(-40.0, 160.0);
    std::uniform_int_distribution<int> antall(2, 14), halv(0, 3);
    const uint32_t streker[] = {200, 100};
    for (const int penn : {0, 1, 2}) {
        Oppsett tegnet(120, 120), fasit(120, 120);
        const auto lagPenn = [&](GH_Tegner& g) {
            if (penn == 0)
                tynnPenn(g);
            else if (penn == 1)
                g.GH_LagPenn(0, 0, 0, 100, 0, kSvart, 0, 0, nullptr);
            else
                g.GH_LagPenn(static_cast<int32_t>(plat::qt::PenStyle::User), 0, 0, 0, 0, kSvart, 0, 2, streker);
        };
        lagPenn(tegnet.g());
        lagPenn(fasit.g());
        for (int linje = 0; linje < 300; ++linje) {
            const int n = antall(tilf);
            std::vector<double> xs, ys;
            std::vector<plat::qt::PointF> punkter;
            for (int i = 0; i < n; ++i) {
                double x = xy(tilf), y = xy(tilf);
                if (halv(tilf) == 0)
                    x = std::floor(x) + 0.5;
                xs.push_back(tegnet.tx(0) + (x - 0.5) * (tegnet.tx(1) - tegnet.tx(0)));
                ys.push_back(tegnet.ty(0) + (y - 0.5) * (tegnet.ty(1) - tegnet.ty(0)));
                double px = 0, py = 0;
                ASSERT_TRUE(fasit.flate.TerrengTilPikselDobbel(xs.back(), ys.back(), &px, &py));
                punkter.push_back({std::round(px), std::round(py)});
            }
            tegnet.g().GH_TegnLinjer(n, xs.data(), ys.data());
            fasit.dc->polyline(std::span<const plat::qt::PointF>(punkter));
        }
        EXPECT_GT(tegnet.tell(kSvart), 1000) << penn;
        EXPECT_TRUE(tegnet.bilde.image() == fasit.bilde.image()) << penn;
    }
}

TEST(Primitiv, FjerntHjornepunktKlippesIkkeKastes) {
    // At 1:1 round a point of the national grid, a vertex at (0, 0) lies
    // some 10^10 pixels away: the line still draws, as far as it is seen.
    Oppsett o(40, 40, 500000, 6600000, 1.0);
    tynnPenn(o.g());
    const double xs[] = {o.tx(20), 0.0, o.tx(30)}, ys[] = {o.ty(20), 0.0, o.ty(5)};
    ASSERT_NO_THROW(o.g().GH_TegnLinjer(3, xs, ys));
    // Towards the origin: down from the centre, nearly straight.
    int nedenfor = 0;
    for (int y = 21; y < 40; ++y)
        for (int x = 17; x <= 21; ++x)
            nedenfor += o.farge(x, y) == kSvart;
    EXPECT_GE(nedenfor, 15);
    // Back from far away: the last leg reaches (30, 5) again.
    EXPECT_GT(o.tell(kSvart), 30);
    // A line wholly far outside draws nothing and throws nothing.
    o.bilde.fill(kHvit);
    const double fx[] = {0.0, 10.0}, fy[] = {0.0, 10.0};
    ASSERT_NO_THROW(o.g().GH_TegnLinjer(2, fx, fy));
    EXPECT_EQ(o.tell(kSvart), 0);
}

TEST(Primitiv, LinjerTilFortsetterFraPosisjonen) {
    Oppsett o(20, 20);
    tynnPenn(o.g());
    o.g().GH_FlyttTil(o.tx(2), o.ty(2));
    const double xs[] = {o.tx(12), o.tx(12)}, ys[] = {o.ty(2), o.ty(12)};
    o.g().GH_TegnLinjerTil(2, xs, ys);
    EXPECT_EQ(o.farge(2, 2), kSvart);
    EXPECT_EQ(o.farge(12, 7), kSvart);
    EXPECT_EQ(o.farge(7, 7), kHvit);
}

TEST(Primitiv, Bezier) {
    Oppsett o(60, 60);
    tynnPenn(o.g());
    const double xs[] = {o.tx(5), o.tx(5), o.tx(55), o.tx(55)}, ys[] = {o.ty(55), o.ty(5), o.ty(5), o.ty(55)};
    o.g().GH_TegnBezier(4, xs, ys);
    o.lagre("bezier");
    // B(1/2) = (P0 + 3 P1 + 3 P2 + P3) / 8 = (30, 17.5).
    int naer = 0;
    for (int dy = -1; dy <= 1; ++dy)
        naer += o.farge(30, 17 + dy) == kSvart;
    EXPECT_GE(naer, 1);
    EXPECT_EQ(o.farge(30, 30), kHvit);

    Oppsett t(20, 20);
    tynnPenn(t.g());
    t.g().GH_FlyttTil(t.tx(1), t.ty(1));
    const double x3[] = {0, t.tx(10), t.tx(19)}, y3[] = {0, t.ty(10), t.ty(1)};
    t.g().GH_TegnBezierTil(3, x3, y3);
    EXPECT_EQ(t.tell(kHvit), 400);
}

TEST(Primitiv, BuepunkterEtterMaalestokk) {
    struct Tilfelle {
        const char* navn;
        double maalestokk, radius, sveip;
        int32_t punkter;
    } tilfeller[] = {
        {"full circle of 10 m at 1:1000", 1000, 10, 2 * std::numbers::pi, 64},
        {"short arc, tiny radius", 1000, 0.001, 0.1, 5},
        {"half circle floor", 1000, 0.001, std::numbers::pi + 0.01, 15},
        {"three quarters floor", 1000, 0.001, 4.8, 20},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        Oppsett o(100, 100, 0, 0, t.maalestokk);
        tynnPenn(o.g());
        o.g().GH_TegnBue(10, 10, t.radius, 0, t.sveip);
        EXPECT_EQ(o.g().HentSisteLopLengder(), (std::vector<int32_t>{t.punkter}));
    }
}

TEST(Primitiv, BueTegnesPaaSirkelen) {
    Oppsett o(60, 60);
    tynnPenn(o.g(), 0x0000FF);
    // Centre (30, 30) in pixels, radius 20 pixels, a half circle over the top.
    o.g().GH_TegnBue(o.tx(30), o.ty(30), 20 * (o.tx(1) - o.tx(0)), 0, std::numbers::pi);
    o.lagre("bue");
    EXPECT_EQ(o.farge(30, 10), 0x0000FFu);
    EXPECT_EQ(o.farge(30, 50), kHvit);
}

TEST(Primitiv, Rektangler) {
    Oppsett o(40, 40);
    tynnPenn(o.g(), 0x0000FF);
    o.g().GH_LagFyllPensel(1, 0, 0x00FF00);
    o.g().GH_TegnRektangel(o.tx(5), o.ty(5), o.tx(20), o.ty(20), 0, 5, 1);
    EXPECT_EQ(o.farge(5, 5), 0x0000FFu);  // plain rectangle: the corner is drawn
    EXPECT_EQ(o.farge(12, 12), 0x00FF00u); // filled with the brush
    o.g().GH_TegnRektangel(o.tx(22), o.ty(22), o.tx(38), o.ty(38), 10, 10, 1);
    EXPECT_EQ(o.farge(22, 22), kHvit); // rounded corner
    EXPECT_EQ(o.farge(30, 22), 0x0000FFu);

    Oppsett f(20, 20);
    f.g().GH_FyllRektangel(f.tx(3), f.ty(10), f.tx(8), f.ty(4), 0xFF0000, 1);
    EXPECT_EQ(f.tell(0xFF0000), 6 * 7); // both corners included
    EXPECT_EQ(f.farge(3, 4), 0xFF0000u);
    EXPECT_EQ(f.farge(8, 10), 0xFF0000u);
}

TEST(Primitiv, RektangelIDreidVisning) {
    Oppsett o(40, 40);
    // A view turned by 45 degrees about the terrain origin.
    const double s = std::sqrt(0.5) * 40;
    o.flate.SettTransformasjon(-s / 2, s / 2 + 20, s / 2, s / 2 + 20 + s, s + s / 2, s / 2 + 20, s / 2, -s / 2 + 20,
                               3780, 7, 0);
    const int16_t kinds[] = {1, 2, 3};
    int fylte[3] = {};
    for (int i = 0; i < 3; ++i) {
        o.bilde.fill(kHvit);
        double cx = 0, cy = 0;
        o.flate.PikselTilTerreng(20, 20, &cx, &cy);
        o.g().GH_FyllRektangel(cx - 5, cy - 5, cx + 5, cy + 5, 0x0000FF, kinds[i]);
        fylte[i] = o.tell(0x0000FF);
    }
    EXPECT_GT(fylte[0], 90);  // the square turned on screen
    EXPECT_EQ(fylte[1], 121); // an upright square about the centre
    EXPECT_EQ(fylte[2], 0);   // other kinds draw nothing in a rotated view
}

TEST(Primitiv, EnkleSymboler) {
    struct Tilfelle {
        int nummer;
        std::vector<std::pair<int, int>> svart, hvit; // offsets from the point
    } tilfeller[] = {
        {0, {{10, 0}, {-10, 0}, {0, 10}}, {{0, 0}, {10, 10}}},
        {2, {{0, -9}, {9, 0}, {-9, 0}}, {{5, 5}}},
        {3, {{0, -9}, {9, 0}, {5, 5}, {-5, -5}, {5, -5}}, {{3, 8}}},
        {4, {{-10, -5}, {10, 5}, {0, -10}}, {{0, 0}, {5, 5}}},
        {5, {{5, 5}, {-5, 5}}, {{0, 8}, {8, 0}}},
        {6, {{-10, 0}, {0, 10}, {5, 5}}, {{0, 0}, {9, 9}, {0, 9}}},
        {9, {{0, -9}, {9, 0}}, {{5, 5}}},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.nummer);
        Oppsett o(40, 40);
        // 5.3 mm on the map is 20 px at 3780 px/m: half-sizes of 10 px.
        o.g().GH_SettTegneparametre(kSymbolFigur, 0, u"", 10, t.nummer, 530, 530, kSvart, 0, 0, 1.0);
        const double x = o.tx(20), y = o.ty(20);
        o.g().GH_TegnSymboler(1, &x, &y, 0);
        if (t.nummer == 3)
            o.lagre("symbol3");
        for (auto [dx, dy] : t.svart)
            EXPECT_EQ(o.farge(20 + dx, 20 + dy), kSvart) << dx << "," << dy;
        for (auto [dx, dy] : t.hvit)
            EXPECT_EQ(o.farge(20 + dx, 20 + dy), kHvit) << dx << "," << dy;
    }
}

TEST(Primitiv, Merker) {
    Oppsett o(40, 20);
    const double xs[] = {o.tx(5), o.tx(15), o.tx(25)}, ys[] = {o.ty(10), o.ty(10), o.ty(10)};
    const plat::qt::ColorRef farger[] = {0x0000FF, 0x00FF00, 0xFF0000};
    const char valgt[] = {1, 0, 1};
    o.g().GH_TegnMerker(3, xs, ys, 0, farger, valgt, false);
    EXPECT_EQ(o.farge(5, 10), 0x0000FFu);
    EXPECT_EQ(o.farge(15, 10), kHvit);
    EXPECT_EQ(o.farge(25, 10), 0xFF0000u);
    EXPECT_EQ(o.tell(kHvit), 800 - 2);

    o.bilde.fill(kHvit);
    o.g().GH_TegnMerker(3, xs, ys, 3, farger, nullptr, true);
    o.lagre("merker");
    // Half-size 4 (at 96 dpi): pixels px - 3 ... px + 3.
    EXPECT_EQ(o.farge(15, 10), 0x00FF00u);
    EXPECT_EQ(o.farge(12, 7), 0x00FF00u);
    EXPECT_EQ(o.farge(11, 10), kHvit);
    EXPECT_EQ(o.tell(0x00FF00), 49);
}

TEST(Primitiv, TekstOgTekstboks) {
    Oppsett o(120, 40);
    // 5 mm: 19 px, on the baseline.
    o.g().GH_LagFont(u"DejaVu Sans", 500, 0, 0, 0, 0, 700, 0, 0x0000FF, 24, 0, 1.0);
    o.g().GH_SettBakgrunnsmodus(1);
    const std::u16string tekst = u"Kovla";
    o.g().GH_TegnTekst(o.tx(10), o.ty(30), tekst, 0);
    o.lagre("tekst");
    int roede = 0, over = 0, under = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const plat::qt::ColorRef c = o.farge(x, y);
            if (plat::qt::redOf(c) > 200 && plat::qt::blueOf(c) < 100) {
                ++roede;
                over += y < 8;
                under += y > 31;
            }
        }
    EXPECT_GT(roede, 50);
    EXPECT_EQ(over, 0); // capitals of 19 px stand on the baseline at 30
    EXPECT_LE(under, 2);

    double xs[5], ys[5];
    ASSERT_TRUE(o.g().GH_TekstBoks(o.tx(10), o.ty(30), tekst, 0, xs, ys));
    double bredde = 0;
    o.g().GH_TekstBredde(&bredde, tekst);
    EXPECT_NEAR(xs[1] - xs[0], bredde, 1e-9);
    EXPECT_DOUBLE_EQ(xs[4], xs[0]);
    EXPECT_GT(ys[2], ys[1]); // the frame rises north of its lower edge

    o.bilde.fill(kHvit);
    o.g().GH_TegnTekst(o.tx(10), o.ty(30), u"", 0);
    EXPECT_EQ(o.tell(kHvit), 120 * 40);
    ASSERT_TRUE(o.g().GH_TekstBoks(5, 6, u"", 0, xs, ys));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(xs[i], 5);
        EXPECT_EQ(ys[i], 6);
    }
}

TEST(Primitiv, TekstOmrissOgSomSti) {
    Oppsett o(120, 40);
    tynnPenn(o.g(), 0x00FF00);
    o.g().GH_LagFont(u"DejaVu Sans", 800, 0, 0, 0, 0, 900, 0, 0x0000FF, 24, 0, 1.0);
    o.g().GH_TegnTekstOmriss(o.tx(5), o.ty(32), u"OK");
    o.lagre("omriss");
    EXPECT_GT(o.tell(0x00FF00), 30);
    EXPECT_EQ(o.tell(0x0000FF), 0);
}

TEST(Primitiv, KlippFirkantPolygonOgSti) {
    Oppsett o(40, 40);
    auto fyllAlt = [&] { o.g().GH_FyllRektangel(o.tx(0), o.ty(39), o.tx(39), o.ty(0), 0x0000FF, 1); };
    o.g().GH_KlippFirkant(o.tx(10), o.ty(10), o.tx(20), o.ty(10), o.tx(20), o.ty(20), o.tx(10), o.ty(20), false);
    fyllAlt();
    EXPECT_EQ(o.farge(15, 15), 0x0000FFu);
    EXPECT_EQ(o.farge(5, 5), kHvit);
    EXPECT_EQ(o.farge(25, 15), kHvit);
    const int uten = o.tell(0x0000FF);
    o.bilde.fill(kHvit);
    o.g().GH_KlippFirkant(o.tx(10), o.ty(10), o.tx(20), o.ty(10), o.tx(20), o.ty(20), o.tx(10), o.ty(20), true);
    fyllAlt();
    EXPECT_GT(o.tell(0x0000FF), uten); // grown by a pixel right and down

    o.g().GH_FjernKlipp();
    o.bilde.fill(kHvit);
    // A triangle, points as (north, east).
    o.g().GH_KlippPolygon({{o.ty(5), o.tx(5)}, {o.ty(5), o.tx(35)}, {o.ty(35), o.tx(5)}});
    fyllAlt();
    EXPECT_EQ(o.farge(8, 8), 0x0000FFu);
    EXPECT_EQ(o.farge(30, 30), kHvit);

    // Clip to a path, intersected with the clip in force, then restored.
    o.g().GH_FjernKlipp();
    o.bilde.fill(kHvit);
    o.g().GH_KlippFirkant(o.tx(0), o.ty(0), o.tx(20), o.ty(0), o.tx(20), o.ty(40), o.tx(0), o.ty(40), false);
    o.g().GH_BeginPath();
    const double xs[] = {o.tx(10), o.tx(30), o.tx(30), o.tx(10)}, ys[] = {o.ty(10), o.ty(10), o.ty(30), o.ty(30)};
    o.g().GH_TegnLinjer(4, xs, ys);
    o.g().GH_CloseFigure();
    o.g().GH_KlippTilSti();
    fyllAlt();
    EXPECT_EQ(o.farge(15, 15), 0x0000FFu);
    EXPECT_EQ(o.farge(25, 15), kHvit); // outside the earlier clip
    EXPECT_EQ(o.farge(5, 5), kHvit);   // outside the path
    o.g().GH_GjenopprettKlipp();
    o.bilde.fill(kHvit);
    fyllAlt();
    EXPECT_EQ(o.farge(5, 5), 0x0000FFu);
    EXPECT_EQ(o.farge(25, 15), kHvit);
}

TEST(Primitiv, SkravertStiFyll) {
    Oppsett o(40, 40);
    o.g().GH_SettBakgrunnsmodus(1);
    o.g().GH_VelgFyll(0xFF0000, 1, 1); // vertical hatch
    o.g().GH_BeginPath();
    const double xs[] = {o.tx(5), o.tx(35), o.tx(35), o.tx(5)}, ys[] = {o.ty(5), o.ty(5), o.ty(35), o.ty(35)};
    o.g().GH_TegnLinjer(4, xs, ys);
    o.g().GH_CloseFigure();
    o.g().GH_FyllSti();
    o.lagre("skravur");
    const int blaa = o.tell(0xFF0000);
    EXPECT_GT(blaa, 60);
    EXPECT_LT(blaa, 30 * 30 / 2);
    EXPECT_EQ(o.farge(2, 2), kHvit);
}

TEST(Primitiv, FonttegnSomSymbolSentreres) {
    Oppsett o(60, 60);
    o.g().GH_SettBakgrunnsmodus(1);
    // "X" of DejaVu Sans, 8 mm high, black.
    o.g().GH_SettTegneparametre(kSymbolFonttegn, 0, u"DejaVu Sans", 400, u'X', 0, 800, kSvart, 0, 0, 1.0);
    const double x = o.tx(30), y = o.ty(30);
    o.g().GH_TegnSymboler(1, &x, &y, 0);
    o.lagre("fonttegn");
    int venstre = 0, hoyre = 0, oppe = 0, nede = 0;
    for (int yy = 0; yy < 60; ++yy)
        for (int xx = 0; xx < 60; ++xx) {
            if (plat::qt::redOf(o.farge(xx, yy)) > 128)
                continue;
            (xx < 30 ? venstre : hoyre)++;
            (yy < 30 ? oppe : nede)++;
        }
    EXPECT_GT(venstre + hoyre, 40);
    // Centred on the point within a few pixels' worth of ink.
    EXPECT_LT(std::abs(venstre - hoyre), (venstre + hoyre) / 4);
    EXPECT_LT(std::abs(oppe - nede), (oppe + nede) / 4);
}

TEST(Primitiv, TekstMedBakgrunnPaaForhaandsvisning) {
    plat::qt::ImageBuffer bilde(120, 40);
    bilde.fill(kHvit);
    bilde.setDotsPerMeter(3780, 3780);
    plat::qt::Surface dc(bilde);
    cTegneflate flate;
    flate.Opprett(&dc, plat::qt::Rect{0, 0, 120, 40}, kFlateUtenD2d, 3780, nullptr);
    flate.SettTransformasjon(0, 40, 120, 40, 120, 0, 0, 0, 3780, 7, 0);
    GH_Tegner& g = *flate.HentTegner();
    g.GH_LagFont(u"DejaVu Sans", 500, 0, 0, 0, 0, 400, 0, 0x0000FF, 24, 0, 1.0);
    g.GH_SettBakgrunnsmodus(2);
    g.GH_SettBakgrunnsfarge(0x00FF00);
    g.GH_TegnTekst(10, 10, u"Kovla", 1);
    // The frame is filled with the background colour, the text on top of it
    // as a filled path; the opaque mode is back afterwards.
    int gronne = 0, roede = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            gronne += bilde.color(x, y) == 0x00FF00u;
            roede += bilde.color(x, y) == 0x0000FFu;
        }
    EXPECT_GT(gronne, 200);
    EXPECT_GT(roede, 30);
    EXPECT_EQ(dc.bkMode(), plat::qt::BkMode::Opaque);
    EXPECT_EQ(bilde.color(5, 5), kHvit);
}

TEST(Primitiv, MidtstiltTekstFlyttesEnFjerdedelNed) {
    Oppsett o(100, 100);
    for (int32_t justering : {24, 0x38, 0x38 | 6}) {
        SCOPED_TRACE(justering);
        o.g().GH_LagFont(u"DejaVu Sans", 1000, 0, 0, 0, 0, 400, 0, 0, justering, 0, 1.0);
        const int h = o.dc->textExtent(u"Ab").cy;
        int32_t px = 0, py = 0;
        o.g().GH_TekstPosisjon(o.tx(50), o.ty(50), u"Ab", &px, &py);
        EXPECT_EQ(px, 50);
        EXPECT_NEAR(py, justering == 24 ? 50 : 50 + h / 4.0, 0.51);
    }
}

TEST(Primitiv, KeptPensDrawAsPensSetAnew) {
    // Line pens kept by the caller find their built pens again without a
    // search; more kinds in turn than the engine keeps built, so that the
    // places they were found in are built anew for others between their
    // turns: the same picture as pens set up anew every time.
    const auto penn = [](int32_t style, uint32_t width, plat::qt::ColorRef c, int16_t bk, uint32_t streker) {
        GH_Linjepenn p;
        p.bkMode = bk;
        p.bkColour = 0x00FFFF;
        p.style = style;
        p.width = width;
        p.colour = c;
        if (streker > 0) {
            p.dashCount = streker;
            for (uint32_t i = 0; i < streker; ++i)
                p.dashes[i] = 60 + 40 * i;
        }
        return p;
    };
    const int32_t bruker = static_cast<int32_t>(plat::qt::PenStyle::User);
    const std::vector<GH_Linjepenn> kinds{
        penn(0, 0, 0x0000FF, 1, 0),      penn(0, 0, 0x00A000, 1, 0),     penn(0, 100, 0x800000, 1, 0),
        penn(bruker, 0, 0x404040, 2, 2), penn(bruker, 0, 0x404040, 2, 4), penn(2, 0, 0x008080, 1, 0),
        penn(0, 300, 0x0000FF, 1, 0),
    };
    std::mt19937 tilf(11);
    std::uniform_real_distribution<double> xy(2.0, 98.0);
    Oppsett kjent(100, 100), ny(100, 100);
    std::vector<GH_Linjepenn> holdt = kinds;
    for (int linje = 0; linje < 400; ++linje) {
        // In turn mostly, now and then one out of turn.
        const size_t k = linje % 5 == 0 ? tilf() % kinds.size() : static_cast<size_t>(linje) % kinds.size();
        std::vector<double> xs, ys;
        for (int i = 0; i < 4; ++i) {
            xs.push_back(kjent.tx(static_cast<int>(xy(tilf))));
            ys.push_back(kjent.ty(static_cast<int>(xy(tilf))));
        }
        EXPECT_FALSE(kjent.g().GH_VelgLinjepenn(holdt[k]));
        kjent.g().GH_TegnLinjer(4, xs.data(), ys.data());
        ny.g().GH_VelgLinjepenn(GH_Linjepenn(kinds[k]));
        ny.g().GH_TegnLinjer(4, xs.data(), ys.data());
    }
    EXPECT_GT(kjent.tell(0x0000FF), 500);
    EXPECT_TRUE(kjent.bilde.image() == ny.bilde.image());
}

TEST(Primitiv, LinesWithoutMarkLeaveNone) {
    // Small rectangles about the picture, some inside a pixel, some across
    // pixels or its edge: where the engine tells that the lines within leave
    // no mark, drawing them leaves the picture as it was, and a rectangle
    // inside one pixel inside the picture is told so.
    std::mt19937 tilf(3);
    std::uniform_real_distribution<double> pos(-3.0, 43.0), storrelse(0.0, 1.3);
    GH_Linjepenn tynn;
    tynn.colour = kSvart;
    int uten = 0;
    for (int r = 0; r < 2000; ++r) {
        Oppsett o(40, 40);
        const double px = pos(tilf), py = pos(tilf), w = storrelse(tilf), h = storrelse(tilf);
        const double x0 = o.tx(0) + (px - 0.5) * (o.tx(1) - o.tx(0)), y0 = o.ty(0) + (py - 0.5) * (o.ty(1) - o.ty(0));
        const double x1 = x0 + w * (o.tx(1) - o.tx(0)), y1 = y0 + h * (o.ty(1) - o.ty(0));
        const double omr[4] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        const bool merkeslos = o.g().GH_VelgLinjepenn(tynn, 5, omr);
        const bool iEnPiksel = std::floor(px) == std::floor(px + w) && std::floor(py) == std::floor(py + h) &&
                               px >= 0 && py >= 0 && px + w < 40 && py + h < 40;
        if (iEnPiksel && std::abs(px - std::round(px)) > 0.01 && std::abs(px + w - std::round(px + w)) > 0.01 &&
            std::abs(py - std::round(py)) > 0.01 && std::abs(py + h - std::round(py + h)) > 0.01) {
            EXPECT_TRUE(merkeslos) << px << " " << py << " " << w << " " << h;
        }
        if (!merkeslos)
            continue;
        ++uten;
        const QImage foer = o.bilde.image().copy();
        const double xs[5] = {omr[0], omr[2], omr[2], omr[0], omr[0]}, ys[5] = {omr[1], omr[1], omr[3], omr[3], omr[1]};
        o.g().GH_TegnLinjer(5, xs, ys);
        EXPECT_TRUE(o.bilde.image() == foer) << px << " " << py << " " << w << " " << h;
    }
    EXPECT_GT(uten, 100);
}
