// Raster images drawn through the plain and the scaled way.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "GhTestHjelp.h"

using ghtest::kHvit;
using ghtest::Oppsett;
using plat::qt::ImageBuffer;

namespace {

// A picture whose left half is red and right half blue (ARGB words).
ImageBuffer todelt(int w, int h) {
    ImageBuffer b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu);
    return b;
}

// The record for a picture placed on the pixel rectangle (x0, y0) - (x1, y1).
GH_Bildepost post(Oppsett& o, const ImageBuffer* b, int x0, int y0, int x1, int y1) {
    GH_Bildepost r;
    r.bitmap = b;
    const double xa = o.tx(x0), xb = o.tx(x1), ya = o.ty(y1), yb = o.ty(y0);
    const double xs[5] = {xa, xb, xb, xa, xa}, ys[5] = {yb, yb, ya, ya, yb};
    std::copy(xs, xs + 5, r.hjorneX);
    std::copy(ys, ys + 5, r.hjorneY);
    return r;
}

} // namespace

TEST(Bilde, SammeStorrelseKopieres) {
    Oppsett o(40, 20);
    const ImageBuffer b = todelt(20, 10);
    GH_Bildepost r = post(o, &b, 10, 5, 30, 15);
    EXPECT_EQ(o.g().GH_TegnBildeGdi(r), 1);
    EXPECT_EQ(r.maalBredde, 20);
    EXPECT_EQ(r.maalHoyde, 10);
    EXPECT_EQ(o.farge(10, 5), 0x0000FFu);  // red
    EXPECT_EQ(o.farge(29, 14), 0xFF0000u); // blue
    EXPECT_EQ(o.farge(9, 5), kHvit);
    EXPECT_EQ(o.farge(30, 14), kHvit);
    EXPECT_EQ(o.tell(kHvit), 800 - 200);
}

TEST(Bilde, StrekkesOgGjennomsiktigFarge) {
    Oppsett o(40, 40);
    const ImageBuffer b = todelt(2, 2);
    GH_Bildepost r = post(o, &b, 0, 0, 40, 40);
    EXPECT_EQ(o.g().GH_TegnBildeGdi(r), 1);
    o.lagre("bilde_strukket");
    EXPECT_EQ(o.farge(5, 20), 0x0000FFu);
    EXPECT_EQ(o.farge(35, 20), 0xFF0000u);

    o.bilde.fill(kHvit);
    GH_Bildepost t = post(o, &b, 0, 0, 40, 40);
    t.transparens = (1 << 25) | 0x0000FF; // red as a COLORREF
    EXPECT_EQ(o.g().GH_TegnBildeGdi(t), 1);
    EXPECT_EQ(o.farge(5, 20), kHvit);
    EXPECT_EQ(o.farge(35, 20), 0xFF0000u);
}

TEST(Bilde, AlleHjornerIEnPikselTegnerIkke) {
    Oppsett o(20, 20);
    const ImageBuffer b = todelt(4, 4);
    GH_Bildepost r = post(o, &b, 5, 5, 5, 5);
    EXPECT_EQ(o.g().GH_TegnBildeGdi(r), 0);
    EXPECT_EQ(o.tell(kHvit), 400);
}

TEST(Bilde, AlfaBlandesUtenomForhaandsvisning) {
    // One premultiplied pixel: red at half alpha.
    const uint32_t piksel[1] = {0x80800000u};
    for (uint16_t art : {kFlateGittOpplosning, kFlateUtenD2d}) {
        SCOPED_TRACE(art);
        ImageBuffer bilde(10, 10);
        bilde.fill(kHvit);
        bilde.setDotsPerMeter(3780, 3780);
        plat::qt::Surface dc(bilde);
        cTegneflate flate;
        flate.Opprett(&dc, plat::qt::Rect{0, 0, 10, 10}, art, 3780, nullptr);
        flate.SettTransformasjon(0, 10, 10, 10, 10, 0, 0, 0, 3780, 7, 0);
        GH_Bildepost r;
        r.piksler = piksel;
        r.alfa = 1;
        r.kildeBredde = r.kildeHoyde = 1;
        const double xs[5] = {0, 10, 10, 0, 0}, ys[5] = {10, 10, 0, 0, 10};
        std::copy(xs, xs + 5, r.hjorneX);
        std::copy(ys, ys + 5, r.hjorneY);
        ASSERT_EQ(flate.HentTegner()->GH_TegnBildeGdi(r), 1);
        const plat::qt::ColorRef c = bilde.color(5, 5);
        EXPECT_EQ(plat::qt::redOf(c), art == kFlateUtenD2d ? 0x80 : 0xFF);
        if (art != kFlateUtenD2d) {
            EXPECT_NEAR(plat::qt::greenOf(c), 0x7F, 1); // half over white
        }
    }
}

TEST(Bilde, SkalertVeiNoklerPaaColorref) {
    // Both ways key the same COLORREF: red (0x0000FF) goes, blue stays.
    Oppsett o(40, 40);
    const ImageBuffer b = todelt(20, 10);
    GH_Bildepost r = post(o, &b, 10, 15, 30, 25);
    r.maalBredde = 20;
    r.maalHoyde = 10;
    const int32_t rekt[4] = {10, 15, 30, 25};
    std::copy(rekt, rekt + 4, r.maalRekt);
    r.alfa = 1;
    r.transparens = (1 << 25) | 0x0000FF;
    ASSERT_TRUE(o.g().GH_TegnBildeD2d(r));
    EXPECT_EQ(o.farge(12, 20), kHvit);
    EXPECT_EQ(o.farge(28, 20), 0xFF0000u);
}

TEST(Bilde, SkalertVeiDreierOmSentrum) {
    Oppsett o(40, 40);
    const ImageBuffer b = todelt(20, 10);
    GH_Bildepost r = post(o, &b, 10, 15, 30, 25);
    r.maalBredde = 20;
    r.maalHoyde = 10;
    r.maalRekt[0] = 10;
    r.maalRekt[1] = 15;
    r.maalRekt[2] = 30;
    r.maalRekt[3] = 25;
    const float f[4] = {10, 15, 30, 25};
    std::copy(f, f + 4, r.maalRektF);
    ASSERT_TRUE(o.g().GH_TegnBildeD2d(r));
    EXPECT_EQ(o.farge(12, 20), 0x0000FFu);
    EXPECT_EQ(o.farge(28, 20), 0xFF0000u);

    o.bilde.fill(kHvit);
    r.rotasjon = 100; // a quarter turn, clockwise on the screen
    r.rotasjonsSenter[0] = o.tx(20);
    r.rotasjonsSenter[1] = o.ty(20);
    ASSERT_TRUE(o.g().GH_TegnBildeD2d(r));
    o.lagre("bilde_dreid");
    EXPECT_EQ(o.farge(20, 12), 0x0000FFu); // the left half now on top
    EXPECT_EQ(o.farge(20, 28), 0xFF0000u);
    EXPECT_EQ(o.farge(12, 20), kHvit);
}

// In a turned view the picture turns with the view: each of its terrain
// points lies on the pixel the view gives that point (where lines and areas
// of the same terrain are drawn), for turns either way.
TEST(Bilde, DreidVisningDreierBildet) {
    for (const double grader : {30.0, -50.0}) {
        SCOPED_TRACE(grader);
        Oppsett o(80, 80);
        // The window's corners (upper left, upper right, lower right, lower
        // left) turned about its centre (40, 40).
        const double v = grader * std::numbers::pi / 180, c = std::cos(v), s = std::sin(v);
        const double hx[4] = {-40, 40, 40, -40}, hy[4] = {40, 40, -40, -40};
        double k[8];
        for (int i = 0; i < 4; ++i) {
            k[2 * i] = 40 + hx[i] * c - hy[i] * s;
            k[2 * i + 1] = 40 + hx[i] * s + hy[i] * c;
        }
        o.flate.SettTransformasjon(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], 3780.0, 7, 0);
        const ImageBuffer b = todelt(20, 10);
        GH_Bildepost r;
        r.bitmap = &b;
        const double xs[5] = {30, 50, 50, 30, 30}, ys[5] = {45, 45, 35, 35, 45};
        std::copy(xs, xs + 5, r.hjorneX);
        std::copy(ys, ys + 5, r.hjorneY);
        ASSERT_EQ(o.g().GH_TegnBildeGdi(r), 1);
        o.lagre(grader > 0 ? "bilde_dreid_visning" : "bilde_dreid_visning_motsatt");
        const auto piksel = [&](double x, double y) {
            double px = 0, py = 0;
            EXPECT_TRUE(o.flate.TerrengTilPikselDobbel(x, y, &px, &py));
            return o.farge(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
        };
        for (const double y : {37.0, 40.0, 43.0}) {
            EXPECT_EQ(piksel(33, y), 0x0000FFu) << y; // red half
            EXPECT_EQ(piksel(47, y), 0xFF0000u) << y; // blue half
        }
        // Beside the picture, a pixel and a half off each edge, the paper.
        for (const auto& [x, y] : {std::pair{40.0, 46.5}, {40.0, 33.5}, {28.5, 40.0}, {51.5, 40.0}})
            EXPECT_EQ(piksel(x, y), kHvit) << x << ", " << y;
        // The picture's area: 200 pixels, give or take its edges.
        EXPECT_NEAR(80 * 80 - o.tell(kHvit), 200, 30);
    }
}
