// Zoom and pan on the drawing surface: the scale steps and their limits,
// the wheel about the pointer, the click and rectangle zoom, the pans and
// the title text.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <cmath>
#include <numbers>

#include "GM_Geometri.h"
#include "VisTestHjelp.h"

using vistest::Flate;

TEST(ZoomSkala, TrinnOgGrenser)
{
    struct Rad {
        double s;
        bool inn;
        bool geo;
        double vent;
    };
    const Rad rader[] = {
        {1.5, true, false, 1.0},           // Pluss at 1.5: 1, not 0.75
        {1.0, true, false, 1.0},           // Pluss at 1 keeps 1
        {1.5, true, true, 1.5},            // geographic: the scale stays
        {1000, true, false, 500},
        {80000000, false, false, 1e8},     // Minus at 8e7: 1e8
        {60000000, false, false, 1e8},
        {80000000, false, true, 80000000}, // geographic: the scale stays
        {1000, false, false, 2000},
    };
    for (const Rad& r : rader)
        EXPECT_DOUBLE_EQ(r.inn ? ViZoomInnSkala(r.s, r.geo) : ViZoomUtSkala(r.s, r.geo), r.vent) << r.s;
    EXPECT_NEAR(ViBegrensSkala(1000, 1.5, false), 666.6667, 1e-3);
    EXPECT_DOUBLE_EQ(ViBegrensSkala(1.2, 1.5, false), 1.0);
    EXPECT_DOUBLE_EQ(ViHjulUtSkala(9e7, false), 1e8);
}

TEST(ZoomFlate, PlussOgMinusHolderSentrum)
{
    Flate f(200, 100, 5000, 7000, 1000);
    ViZoomFaktor(f.flate, true, false);
    EXPECT_NEAR(f.S(), 500, 1e-6);
    EXPECT_NEAR(f.sentrumX(), 5000, 0.5);
    EXPECT_NEAR(f.sentrumY(), 7000, 0.5);
    ViZoomFaktor(f.flate, false, false);
    ViZoomFaktor(f.flate, false, false);
    EXPECT_NEAR(f.S(), 2000, 1e-6);
    EXPECT_NEAR(f.sentrumX(), 5000, 1.0);
}

TEST(ZoomFlate, HjuletHolderTerrengpunktetUnderPekeren)
{
    Flate f(400, 300, 1000, 2000, 1000);
    int32_t px = 0, py = 0;
    // A point off centre.
    const double x = 1010.0, y = 2005.0;
    ASSERT_TRUE(f.flate.TerrengTilPikselSjekket(x, y, &px, &py));
    ViHjulZoom(f.flate, ViBegrensSkala(f.S(), 1.5, false), x, y, true);
    EXPECT_NEAR(f.S(), 666.67, 0.01);
    int32_t qx = 0, qy = 0;
    ASSERT_TRUE(f.flate.TerrengTilPikselSjekket(x, y, &qx, &qy));
    EXPECT_LE(std::abs(qx - px), 1);
    EXPECT_LE(std::abs(qy - py), 1);
    // About the centre the centre stays.
    Flate g(400, 300, 1000, 2000, 1000);
    ViHjulZoom(g.flate, 1500, x, y, false);
    EXPECT_NEAR(g.sentrumX(), 1000, 0.5);
    EXPECT_NEAR(g.sentrumY(), 2000, 0.5);
}

TEST(ZoomFlate, KlikkDelerMedZoomfaktorenOmPunktet)
{
    Flate f(400, 300, 0, 0, 4000);
    const double x = 50, y = -30;
    ViZoomTilVindu(f.flate, {x, x, x, x}, {y, y, y, y}, 4);
    EXPECT_NEAR(f.S(), 1000, 1e-6);
    EXPECT_NEAR(f.sentrumX(), x, 0.5);
    EXPECT_NEAR(f.sentrumY(), y, 0.5);
}

// A click in a turned window zooms about the point and keeps the turn.
TEST(ZoomFlate, KlikkITurnetVinduHolderRotasjonen)
{
    Flate f(400, 300, 0, 0, 4000);
    ViSettHjorner(f.flate, ViRoterVindu(ViHentHjorner(f.flate), 0, 50), 4000);
    const double x = 50, y = -30;
    ViZoomTilVindu(f.flate, {x, x, x, x}, {y, y, y, y}, 2);
    EXPECT_NEAR(f.S(), 2000, 1e-6);
    EXPECT_NEAR(f.sentrumX(), x, 0.5);
    EXPECT_NEAR(f.sentrumY(), y, 0.5);
    EXPECT_NEAR(f.flate.HentRotasjon(), std::numbers::pi / 4, 1e-9);
}

TEST(ZoomFlate, RektangelPasserOgSkalaenHoldesInnenforGrensene)
{
    Flate f(400, 300, 0, 0, 4000);
    // 100 x 50 m into 400 x 300 pixels: the width decides.
    ViZoomTilVindu(f.flate, {0, 100, 100, 0}, {50, 50, 0, 0}, 4);
    const double s = f.S();
    EXPECT_NEAR(s, 100.0 / (398.0 / 3780.0), 1.0);
    EXPECT_NEAR(f.sentrumX(), 50, 0.5);
    // A rectangle of a millimetre: 1:1 at the least.
    ViZoomTilVindu(f.flate, {0, 0.001, 0.001, 0}, {0.001, 0.001, 0, 0}, 4);
    EXPECT_DOUBLE_EQ(f.S(), 1.0);
    ViZoomTilVindu(f.flate, {0, 1e9, 1e9, 0}, {1e9, 1e9, 0, 0}, 4);
    EXPECT_DOUBLE_EQ(f.S(), 1e8);
}

TEST(PanorerFlate, PanOppLangsVinduetsEgenKant)
{
    for (const double gon : {0.0, 50.0}) {
        Flate f(200, 100, 0, 0, 3780); // 1 m per pixel
        if (gon != 0.0) {
            double o[4] = {-100, 100, 100, -100}, n[4] = {50, 50, -50, -50};
            double a0, n0, a1, n1;
            GM_RoterRektangel(gon, 5, o, n, &a0, &n0, &a1, &n1);
            ViSettHjorner(f.flate, {o[0], n[0], o[1], n[1], o[2], n[2], o[3], n[3]}, 3780);
        }
        const ViHjorner foer = ViHentHjorner(f.flate);
        ViPanorerRetning(f.flate, 38);
        const ViHjorner etter = ViHentHjorner(f.flate);
        // Half the height, from the lower-left towards the upper-left.
        const double hx = (foer[0] - foer[6]) / 2.0, hy = (foer[1] - foer[7]) / 2.0;
        EXPECT_NEAR(etter[0] - foer[0], hx, 1.5) << gon;
        EXPECT_NEAR(etter[1] - foer[1], hy, 1.5) << gon;
        EXPECT_NEAR(std::hypot(hx, hy), 50, 1.5) << gon;
        EXPECT_NEAR(f.S(), 3780, 1e-6);
    }
}

TEST(PanorerFlate, PlasserFlytterMotsatt)
{
    Flate f(200, 100, 1000, 1000, 3780);
    const ViHjorner foer = ViHentHjorner(f.flate);
    ViPlasser(f.flate, 100, -50);
    const ViHjorner etter = ViHentHjorner(f.flate);
    for (size_t i = 0; i < 8; i += 2) {
        EXPECT_NEAR(etter[i] - foer[i], -100, 1.0);
        EXPECT_NEAR(etter[i + 1] - foer[i + 1], 50, 1.0);
    }
}

TEST(ZoomOmraade, UtenDataGjoresIngenting)
{
    EXPECT_FALSE(ViVinduForOmraade(2147483647, 2147483647, -2147483648.0, -2147483648.0, false, 0));
    EXPECT_FALSE(ViVinduForOmraade(0, 0, NAN, 1, false, 0));
    const auto h = ViVinduForOmraade(10, 20, 30, 40, false, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ((*h)[0], 10); // upper-left
    EXPECT_EQ((*h)[1], 40);
    EXPECT_EQ((*h)[4], 30); // lower-right
    EXPECT_EQ((*h)[5], 20);
}

TEST(TegnSentrum, FinereEnnTreGangerTreGirBoksen)
{
    Flate f(300, 300, 0, 0, 3780); // 300 m wide
    const auto liten = ViSentrumVindu(f.flate, 100, 200, 1, false);
    ASSERT_TRUE(liten);
    EXPECT_DOUBLE_EQ((*liten)[0], 198.5);
    EXPECT_DOUBLE_EQ((*liten)[1], 101.5);
    // At the present scale the box is the present window's size.
    const auto lik = ViSentrumVindu(f.flate, 100, 200, 3780, false);
    ASSERT_TRUE(lik);
    EXPECT_NEAR((*lik)[2] - (*lik)[0], 300, 3);
}

// In a turned window the box about the point is measured along the
// window's own edges and turned with it, also from a quarter turn on.
TEST(TegnSentrum, ITurnetVinduFolgerRotasjonen)
{
    for (const double gon : {50.0, 100.0, 150.0, 300.0}) {
        Flate f(300, 300, 0, 0, 3780); // 300 m wide
        ViSettHjorner(f.flate, ViRoterVindu(ViHentHjorner(f.flate), 0, gon), 3780);
        const auto h = ViSentrumVindu(f.flate, 100, 200, 3780, true);
        ASSERT_TRUE(h) << gon;
        const ViHjorner& k = *h;
        EXPECT_NEAR(GM_Avstand(k[0], k[1], k[2], k[3]), 300, 3) << gon;
        EXPECT_NEAR(GM_Avstand(k[0], k[1], k[6], k[7]), 300, 3) << gon;
        EXPECT_NEAR(GM_RetningRad(k[0], k[1], k[2], k[3]), GM_NormaliserVinkel(gon / 200.0 * std::numbers::pi), 1e-9)
            << gon;
        EXPECT_NEAR((k[0] + k[4]) / 2, 200, 1e-6) << gon;
        EXPECT_NEAR((k[1] + k[5]) / 2, 100, 1e-6) << gon;
    }
}

// The window set from the box about a point comes to the scale asked for
// and has the point at its centre, upright and turned, in windows of an
// odd and an even width; a second time from its own centre it stays.
TEST(TegnSentrum, PunktetMidtIVinduetVedMaalestokken)
{
    for (const double gon : {0.0, 37.0}) {
        for (const int bredde : {301, 300}) {
            SCOPED_TRACE(std::to_string(gon) + " " + std::to_string(bredde));
            Flate f(bredde, 211, 0, 0, 3780);
            if (gon != 0.0)
                ViSettHjorner(f.flate, ViRoterVindu(ViHentHjorner(f.flate), 0, gon), 3780);
            for (int gang = 0; gang < 3; ++gang) {
                const double nord = gang == 0 ? 100.123 : f.sentrumY(), ost = gang == 0 ? 200.457 : f.sentrumX();
                double vis = 0;
                const auto h = ViSentrumVindu(f.flate, nord, ost, 3629, gon != 0.0, &vis);
                ASSERT_TRUE(h);
                EXPECT_EQ(vis, 3629);
                ViSettSentrert(f.flate, *h, vis, ost, nord);
                EXPECT_NEAR(f.S(), 3629, 1e-6);
                EXPECT_NEAR(f.sentrumX(), ost, 1e-6);
                EXPECT_NEAR(f.sentrumY(), nord, 1e-6);
            }
            // Finer than the 3 x 3 box allows: the box, fitted.
            double vis = -1;
            ASSERT_TRUE(ViSentrumVindu(f.flate, 100, 200, 1, gon != 0.0, &vis));
            EXPECT_EQ(vis, 0);
        }
    }
}

// A map sheet's window: the box round its corners; turned once in mode 2 so
// that its lower edge lies along the window's, else turned with the view.
TEST(Kartbladvindu, EtterRotasjonsmodus)
{
    // A sheet 1000 x 500 turned by 3 gon about (500, 250): upper left,
    // upper right, lower left, lower right.
    std::array<double, 4> ost{}, nord{};
    const double v = 3.0 / 200.0 * std::numbers::pi;
    const double hj[4][2] = {{0, 500}, {1000, 500}, {0, 0}, {1000, 0}};
    for (int i = 0; i < 4; ++i) {
        const double dx = hj[i][0] - 500, dy = hj[i][1] - 250;
        ost[static_cast<size_t>(i)] = 500 + dx * std::cos(v) - dy * std::sin(v);
        nord[static_cast<size_t>(i)] = 250 + dx * std::sin(v) + dy * std::cos(v);
    }
    EXPECT_NEAR(ViKartbladRotasjonGon(ost, nord), 3.0, 1e-9);
    const ViHjorner boks = ViKartbladVindu(ost, nord, false, 2, 0.0);
    EXPECT_NEAR(GM_RetningRad(boks[0], boks[1], boks[2], boks[3]), 0.0, 1e-12);
    EXPECT_LT(boks[0], ost[2]); // the box holds the sheet
    const ViHjorner m2 = ViKartbladVindu(ost, nord, true, 2, 1.0);
    EXPECT_NEAR(GM_RetningRad(m2[0], m2[1], m2[2], m2[3]), v, 1e-9);
    EXPECT_NEAR((m2[0] + m2[4]) / 2, 500, 1e-6);
    const ViHjorner m0 = ViKartbladVindu(ost, nord, true, 0, 0.5);
    const auto vent = ViVinduForOmraade(boks[0], boks[5], boks[2], boks[1], true, 0.5);
    ASSERT_TRUE(vent);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(m0[i], (*vent)[i], 1e-9) << i;
}

TEST(Maalestokk, Tittel)
{
    EXPECT_EQ(ViMaalestokkTekst(10), u"M_1:10.0");
    EXPECT_EQ(ViMaalestokkTekst(10.4), u"M_1:10");
    EXPECT_EQ(ViMaalestokkTekst(10.5), u"M_1:11");
    EXPECT_EQ(ViMaalestokkTekst(0.5), u"M_2.0:1");
    EXPECT_EQ(ViMaalestokkTekst(25000), u"M_1:25000");
}

TEST(ZoomPanorer, RotasjonsvinkelEtterModus)
{
    struct Tilfelle {
        bool paa;
        int modus;
        double e2, n2;
        std::optional<double> kartblad;
        std::optional<double> vinkel;
    };
    const Tilfelle tabell[] = {
        {false, 1, 10, 0, std::nullopt, 0.0},
        {true, 0, 10, 0, std::nullopt, 37.5},  // the fixed angle
        {true, 1, 10, 0, std::nullopt, 0.0},   // a line to the east stays level
        {true, 1, 0, 10, std::nullopt, 100.0}, // one to the north is turned level
        {true, 1, 10, 10, std::nullopt, 50.0},
        {true, 2, 0, 0, 3.0, 97.0},            // the sheet's lower edge
        {true, 2, 0, 0, std::nullopt, std::nullopt},
    };
    for (const Tilfelle& t : tabell) {
        const auto v = ViRotasjonGon(t.paa, t.modus, 37.5, 0, 0, t.e2, t.n2, t.kartblad);
        ASSERT_EQ(v.has_value(), t.vinkel.has_value()) << t.modus;
        if (v) {
            EXPECT_NEAR(*v, *t.vinkel, 1e-9) << t.modus << " " << t.e2 << "," << t.n2;
        }
    }
}

TEST(ZoomPanorer, VinduDreiesTilbakeOgTilNyVinkel)
{
    const ViHjorner h{0, 10, 10, 10, 10, 0, 0, 0};
    // A quarter turn about the centre (5, 5): upper left goes to (0, 0).
    const ViHjorner kvart = ViRoterVindu(h, 0, 100);
    const ViHjorner vent{0, 0, 0, 10, 10, 10, 10, 0};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(kvart[i], vent[i], 1e-9) << i;
    // Back from the old angle to none, and from one angle to the same.
    const ViHjorner tilbake = ViRoterVindu(kvart, 100, 0);
    const ViHjorner samme = ViRoterVindu(ViRoterVindu(h, 0, 30), 30, 30);
    const ViHjorner tretti = ViRoterVindu(h, 0, 30);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(tilbake[i], h[i], 1e-9) << i;
        EXPECT_NEAR(samme[i], tretti[i], 1e-9) << i;
    }
}

TEST(Maalestokk, SettOmSentrum)
{
    Flate f(200, 100, 5000, 7000, 1000);
    ViSettMaalestokk(f.flate, 4000);
    EXPECT_NEAR(f.S(), 4000, 1e-6);
    EXPECT_NEAR(f.sentrumX(), 5000, 1.0);
    EXPECT_NEAR(f.sentrumY(), 7000, 1.0);
    ViSettMaalestokk(f.flate, 0); // no scale: the window stays
    EXPECT_NEAR(f.S(), 4000, 1e-6);
}

TEST(TastVindu, OrdnesOgDreies)
{
    // Corners in any order; a window without extent is none.
    const auto h = ViTastVindu(30, 20, 10, 40, false, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ((*h)[0], 10);
    EXPECT_EQ((*h)[1], 40);
    EXPECT_EQ((*h)[4], 30);
    EXPECT_EQ((*h)[5], 20);
    EXPECT_FALSE(ViTastVindu(10, 20, 10, 40, false, 0));
    EXPECT_FALSE(ViTastVindu(10, 20, 30, 20, true, 0.5));
    // Turned about its centre: the centre stays, the corners move.
    const auto d = ViTastVindu(0, 0, 100, 50, true, std::numbers::pi / 4);
    ASSERT_TRUE(d);
    double sx = 0, sy = 0;
    for (size_t i = 0; i < 8; i += 2) {
        sx += (*d)[i] / 4;
        sy += (*d)[i + 1] / 4;
    }
    EXPECT_NEAR(sx, 50, 1e-6);
    EXPECT_NEAR(sy, 25, 1e-6);
    EXPECT_GT(std::abs((*d)[0] - 0.0) + std::abs((*d)[1] - 50.0), 1.0);
}
