// The engine's pictures, composition and drawing state.
#include <gtest/gtest.h>

#include <thread>

#include "Canvas.h"
#include "GhTestHjelp.h"

using ghtest::Oppsett;
using plat::qt::Point;

// Draws strokes, fills and copies through the engine, then reads single pixels back or counts them
// to see what was painted. Oppsett supplies a small surface with its image, its device and the
// surface's own engine, and its tx and ty turn pixel positions into the terrain coordinates that
// the drawing calls take. An engine built in the test over the same surface draws into a picture
// of its own, which reaches the target only when it is blended or copied there. A pen therefore
// has to be made before a stroke, and the target is often refilled before blending so that old
// pixels cannot pass for new ones.
TEST(Tegner, TomtBildeHarPapirfargeOgAlfaEn) {
    Oppsett o(10, 10);
    GH_Tegner lag(&o.flate, true);
    ASSERT_TRUE(lag.GH_TomBilde());
    const plat::qt::ImageBuffer& b = *lag.HentBilde();
    int riktige = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            riktige += b.pixel(x, y) == 0x01FFFFFFu;
    // All 10 x 10 pixels must hold white with alpha 1, the value an undrawn pixel keeps. With
    // alpha 0 or 255 the count would fall to 0 though the colour were still white.
    EXPECT_EQ(riktige, 100);
}

TEST(Tegner, BlandInnGjorUrortGjennomsiktig) {
    struct Tilfelle {
        uint8_t alfa;
        // Colours have red in the lowest byte. At alpha 128 green gives 255 * 128 / 255 = 128 and
        // the red target keeps 127, so 7F7F is met within the tolerance of 1 used below.
        plat::qt::ColorRef paaStrek; // over a red target
    } tilfeller[] = {{255, 0x0000FF00}, {128, 0x00007F7F}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(int(t.alfa));
        Oppsett o(40, 20);
        GH_Tegner lag(&o.flate, true);
        lag.GH_TomBilde();
        lag.GH_LagPenn(0, 0, 0, 100, 0, 0x00FF00, 0, 0, nullptr); // 1 mm: 4 px green
        lag.GH_TegnStrek(o.tx(5), o.ty(10), o.tx(35), o.ty(10));
        // The target is filled after the stroke is drawn, so any green found later must have come
        // through GH_BlandInn.
        o.bilde.fill(0x0000FF);
        ASSERT_TRUE(lag.GH_BlandInn(o.dc.get(), {t.alfa, true}));
        const plat::qt::ColorRef c = o.farge(20, 10);
        EXPECT_NEAR(plat::qt::redOf(c), plat::qt::redOf(t.paaStrek), 1);
        EXPECT_NEAR(plat::qt::greenOf(c), plat::qt::greenOf(t.paaStrek), 1);
        EXPECT_EQ(o.farge(20, 2), 0x0000FFu); // untouched: the target shows
        EXPECT_EQ(o.farge(2, 10), 0x0000FFu);
    }
    // Without a target device the blend reports false.
    EXPECT_FALSE(Oppsett(4, 4).g().GH_BlandInn(nullptr, {}));
}

TEST(Tegner, PennebreddeAvrundesTilMinstEnPiksel) {
    struct Tilfelle {
        uint32_t hundredeler;
        int piksler;
    } tilfeller[] = {{1, 1}, {0, 1}, {53, 2}, {106, 4}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.hundredeler);
        Oppsett o(40, 20);
        o.g().GH_LagPenn(0, 0x200, 0, t.hundredeler, 0, 0x000000, 0, 0, nullptr);
        o.g().GH_TegnStrek(o.tx(5), o.ty(10), o.tx(35), o.ty(10));
        int bredde = 0;
        // The column x = 20 crosses the horizontal stroke, so its black pixels add up to the
        // stroke's width.
        for (int y = 0; y < 20; ++y)
            bredde += o.farge(20, y) == 0;
        EXPECT_EQ(bredde, t.piksler);
    }
}

TEST(Tegner, StiplingOgFarge) {
    Oppsett o(120, 10);
    // 265 hundredths of a millimetre come to 10 pixels, so the pattern repeats every 20: red from
    // 0, white from 10, red again from 20. The samples at 5, 15 and 25 lie mid-way in each part,
    // clear of rounding at the ends.
    const uint32_t streker[] = {265, 265}; // 10 px dash, 10 px gap
    o.g().GH_LagPenn(7, 0x200, 0, 27, 0, 0x0000FF, 0, 2, streker);
    o.g().GH_TegnStrek(o.tx(0), o.ty(5), o.tx(120), o.ty(5));
    o.lagre("stipling");
    EXPECT_EQ(o.farge(5, 5), 0x0000FFu);
    EXPECT_EQ(o.farge(15, 5), 0xFFFFFFu);
    EXPECT_EQ(o.farge(25, 5), 0x0000FFu);
}

TEST(Tegner, StartobjekteneVelgesTilbakeVedFrigiving) {
    Oppsett o(10, 10);
    const plat::qt::Pen start = o.dc->pen();
    const plat::qt::Brush startPensel = o.dc->brush();
    // Three pens in a row show that the start pen is remembered from the first change. Putting
    // back just the previous pen would leave the green one selected.
    o.g().GH_VelgPenn(1, 0x0000FF, 0);
    o.g().GH_VelgPenn(2, 0x00FF00, 0);
    o.g().GH_VelgPenn(3, 0xFF0000, 0);
    o.g().GH_LagFyllPensel(1, 0, 0x123456);
    EXPECT_EQ(o.dc->pen().brush.color, 0xFF0000u);
    o.g().FrigiDc();
    EXPECT_EQ(o.dc->pen(), start);
    EXPECT_EQ(o.dc->brush(), startPensel);
}

TEST(Tegner, FrigiUtenDcSlipperLaasen) {
    // The surface is declared before the engine that points to it, so it outlives the engine.
    cTegneflate tom; // never created: no view state, no device
    GH_Tegner g(&tom, true);
    EXPECT_EQ(g.HentTegneDc(), nullptr);
    g.FrigiDc();
    // HentTegneDc gave no device, yet FrigiDc must still leave the lock free. The unlock gives
    // back what try_lock took, before the engine is destroyed.
    EXPECT_TRUE(g.Laas().try_lock());
    g.Laas().unlock();
}

TEST(Tegner, Tegnavstand) {
    Oppsett o(10, 10);
    // The font has to be selected before the space is measured, as the spacing is a percentage of
    // that font's space width.
    o.g().GH_LagFont(u"DejaVu Sans", 400, 0, 0, 0, 0, 400, 0, 0, 0, 0, 1.0);
    const int rom = o.dc->textExtent(u" ").cx;
    // With a space of width 0 the expected half would also be 0, and the check below would prove
    // nothing.
    ASSERT_GT(rom, 0);
    o.g().GH_SettTegnavstand(50);
    EXPECT_EQ(o.g().HentTegnavstand(), static_cast<int>(std::lround(rom * 0.5)));
    // -1000 is handed back unscaled, while -9999 gives 0, so negative values do not follow the
    // percentage rule.
    o.g().GH_SettTegnavstand(-1000);
    EXPECT_EQ(o.g().HentTegnavstand(), -1000);
    o.g().GH_SettTegnavstand(-9999);
    EXPECT_EQ(o.g().HentTegnavstand(), 0);
}

TEST(Tegner, NyeBitmapsFlytterBildet) {
    Oppsett o(30, 20);
    GH_Tegner lag(&o.flate, true);
    lag.GH_TomBilde();
    lag.GH_FyllRektangel(o.tx(2), o.ty(3), o.tx(2), o.ty(3), 0x0000FF, 1);
    lag.GH_LagPenn(0, 0, 0, 0, 0, 0x00FF00, 0, 0, nullptr);
    // The old picture is moved by 5 right and 4 down: the pixel painted at (2, 3) turns up at (7,
    // 7), and its old place is blank paper again. The green pen is made before this call on
    // purpose, as the stroke below relies on it.
    lag.GH_NyeBitmaps(5, 4);
    // Pixels are read as ARGB, where red is FF0000, though the drawing call took red as 0000FF.
    // The mask drops the alpha.
    EXPECT_EQ(lag.HentBilde()->pixel(7, 7) & 0xFFFFFF, 0xFF0000u); // ARGB red
    EXPECT_EQ(lag.HentBilde()->pixel(2, 3), 0x01FFFFFFu);
    // The pen carries over to the new picture.
    lag.GH_TegnStrek(o.tx(0), o.ty(15), o.tx(30), o.ty(15));
    EXPECT_EQ(lag.HentBilde()->pixel(10, 15) & 0xFFFFFF, 0x00FF00u);
}

TEST(Tegner, FyllBakgrunnOgHjorner) {
    Oppsett o(30, 20);
    Point ur, ll;
    o.flate.HentHjornepunkter(&ur, &ll);
    // The corners lie one past the last pixel, at the full width and height, so x = 30 is outside
    // a picture whose columns run from 0 to 29.
    EXPECT_EQ(ur, (Point{30, 0}));
    EXPECT_EQ(ll, (Point{0, 20}));
    o.flate.FyllBakgrunn();
    EXPECT_EQ(o.tell(o.flate.HentBakgrunnsfarge()), 600);
    o.flate.LagSkjermkopi();
    ASSERT_NE(o.flate.HentSkjermkopi(), nullptr);
    EXPECT_EQ(o.flate.HentSkjermkopi()->width(), 30);
}

TEST(Tegner, XorToGangerGjenoppretter) {
    Oppsett o(20, 20);
    o.g().GH_LagPenn(0, 0, 0, 0, 0, 0x00FF00, 0, 0, nullptr);
    o.g().GH_SettRop2(7); // XOR
    o.g().GH_TegnStrek(o.tx(2), o.ty(10), o.tx(18), o.ty(10));
    EXPECT_EQ(o.farge(10, 10), 0xFF00FFu); // white ^ green
    o.g().GH_TegnStrek(o.tx(2), o.ty(10), o.tx(18), o.ty(10));
    EXPECT_EQ(o.farge(10, 10), 0xFFFFFFu);
    // All 20 x 20 pixels are white again, so the second stroke hit exactly the pixels of the
    // first, ends included.
    EXPECT_EQ(o.tell(0xFFFFFF), 400);
}

TEST(Tegner, SymbolparametreOgVinkel) {
    Oppsett o(20, 20);
    o.g().GH_SettTegneparametre(kSymbolBds, 3, u"", 300, 0x105, 0, 200, 0x0000FF, 0.5, 0, 1.5);
    EXPECT_EQ(o.g().HentSymbolHoyde(), 300u);
    EXPECT_EQ(o.g().HentSymbolBredde(), 300u); // width 0 takes the height
    // The corners run upper left, upper right, lower right, lower left. Upper right lies due north
    // of upper left here, which makes the view's own angle a quarter turn.
    o.flate.SettTransformasjon(0, 0, 0, 20, 20, 20, 20, 0, 3780, 7, 0); // rotated a quarter
    o.g().GH_SettTegneparametre(kSymbolFigur, 0, u"", 300, 1, 100, 200, 0, 0.5, 2, 1.0);
    // The symbol's angle and the view's are added: 0.5 + 1.5708 = 2.0708 radians.
    EXPECT_NEAR(o.g().HentSymbolvinkel(), 0.5 + std::numbers::pi / 2, 1e-12);
}

TEST(Tegner, KartvinduetsLerret) {
    plat::qt::Canvas vindu(nullptr, 0xFFFFFF);
    vindu.resize(80, 60);
    cTegneflate flate;
    flate.KobleTilVindu(&vindu);
    ASSERT_NE(flate.HentTegner(), nullptr);
    EXPECT_EQ(flate.HentVisning()->art, kFlateKartvindu);
    EXPECT_EQ(flate.HentVisning()->pikselVindu[2], 80);
    flate.SettTransformasjon(0, 60, 80, 60, 80, 0, 0, 0, 3780, 7, 0);
    {
        // Drawing and reading back are done under the canvas's lock. The block ends it before the
        // window is resized.
        std::lock_guard lock(vindu.lock());
        flate.HentTegner()->GH_LagPenn(0, 0, 0, 0, 0, 0x0000FF, 0, 0, nullptr);
        flate.HentTegner()->GH_TegnStrek(10, 30, 70, 30);
        EXPECT_EQ(vindu.picture().color(40, 30), 0x0000FFu);
    }
    // A size change gives the canvas a new picture: the surface follows it.
    vindu.resize(120, 90);
    flate.OppdaterStorrelse();
    EXPECT_EQ(flate.HentVisning()->pikselVindu[2], 120);
    EXPECT_EQ(flate.HentVisning()->pikselVindu[3], 90);
    double x[4], y[4];
    flate.HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    // The scale is kept when the window grows: 80 units covered 80 pixels, and 120 units now cover
    // 120.
    EXPECT_DOUBLE_EQ(x[1] - x[0], 120);
    std::lock_guard lock(vindu.lock());
    EXPECT_EQ(flate.HentDc(), &vindu.surface());
    flate.HentTegner()->GH_TegnStrek(10, 10, 110, 10);
    int32_t px = 0, py = 0;
    // The pixel is asked for instead of worked out, so the check does not depend on which corner
    // stayed fixed in the resize.
    flate.TerrengTilPiksel(60, 10, &px, &py);
    EXPECT_EQ(vindu.picture().color(px, py), 0x0000FFu);
}

TEST(Tegner, UtvidelseKopierOgForrigeBilde) {
    Oppsett o(20, 20);
    GH_Tegner lag(&o.flate, true);
    lag.GH_TomBilde();
    // A window grown to 30 x 30 shows the outside pattern beyond the old picture.
    plat::qt::ImageBuffer stor(30, 30);
    stor.fill(0xFFFFFF);
    EXPECT_FALSE(o.g().GH_FyllUtvidelse(20, 20));
    EXPECT_TRUE(o.g().GH_FyllUtvidelse(30, 30));
    // Copies in and out of the engine's own picture.
    plat::qt::ImageBuffer kilde(4, 4);
    kilde.fill(0x00FF00);
    EXPECT_TRUE(lag.GH_KopierInn(2, 2, 4, 4, kilde, 0, 0, plat::qt::BlitRop::SrcCopy));
    EXPECT_EQ(lag.HentBilde()->pixel(3, 3) & 0xFFFFFF, 0x00FF00u);
    o.bilde.fill(0xFFFFFF);
    // The target corner and size come before the source corner, so target pixel (11, 11) shows
    // source pixel (3, 3), inside the green square copied in above.
    EXPECT_TRUE(lag.GH_KopierUt(*o.dc, 10, 10, 4, 4, 2, 2, plat::qt::BlitRop::SrcCopy));
    EXPECT_EQ(o.farge(11, 11), 0x00FF00u);
    // This call takes two corners, not a corner and a size: 2 to 6 gives a width of 4.
    const plat::qt::ImageBuffer kopi = lag.GH_KopierBilde(2, 2, 6, 6);
    ASSERT_FALSE(kopi.isNull());
    EXPECT_EQ(kopi.width(), 4);
    EXPECT_EQ(kopi.color(0, 0), 0x00FF00u);
}

TEST(Tegner, ForrigeBildeSkaleresInnEtterZoom) {
    Oppsett o(40, 40);
    // The old view 0..40: a red square in its upper-left quarter.
    o.g().GH_FyllRektangel(o.tx(0), o.ty(19), o.tx(19), o.ty(0), 0x0000FF, 1);
    // The old window must be remembered before the new transformation replaces it, since scaling
    // needs both.
    o.flate.HuskForrigeVindu(1, 0);
    // Zoomed out by two about the upper-left corner.
    const double p = 2.0;
    // The upper-left corner (0, 40) stays while the view grows to 80 x 80 units. The old picture
    // shrinks to pixels 0 to 19 with red in 0 to 9, so (5, 5) is red, (15, 15) old white and (30,
    // 30) outside it.
    o.flate.SettTransformasjon(0, 40, 40 * p, 40, 40 * p, 40 - 40 * p, 0, 40 - 40 * p, 7560, 7, 0);
    o.g().GH_SkalerForrigeBilde(true, nullptr);
    o.lagre("forrige_bilde");
    EXPECT_EQ(o.farge(5, 5), 0x0000FFu);
    EXPECT_EQ(o.farge(15, 15), 0xFFFFFFu); // the old white, halved
    EXPECT_EQ(o.farge(30, 30), o.flate.HentBakgrunnsfarge());
}

TEST(Tegner, PapirfyllInnenforVinduet) {
    Oppsett o(40, 40);
    o.flate.FyllBakgrunn();
    plat::qt::Point ur, ll;
    o.flate.HentHjornepunkter(&ur, &ll);
    o.g().GH_FyllPapir(nullptr, o.tx(10), o.ty(30), o.tx(29), o.ty(10), ur, ll);
    EXPECT_EQ(o.farge(20, 20), 0xFFFFFFu);
    EXPECT_EQ(o.farge(5, 5), o.flate.HentBakgrunnsfarge());
    // A box wholly outside the window paints nothing.
    o.flate.FyllBakgrunn();
    o.g().GH_FyllPapir(nullptr, o.tx(50), o.ty(30), o.tx(60), o.ty(10), ur, ll);
    EXPECT_EQ(o.tell(o.flate.HentBakgrunnsfarge()), 1600);
}

TEST(Tegner, LagTegnerITraaderOgBlandesInn) {
    Oppsett o(64, 64);
    // The two engines share the surface but have a picture each, so their threads can draw at the
    // same time without mixing strokes.
    GH_Tegner a(&o.flate, true), b(&o.flate, true);
    auto tegn = [&](GH_Tegner& g, plat::qt::ColorRef farge, int rad) {
        g.GH_TomBilde();
        g.GH_LagPenn(0, 0x200, 0, 53, 0, farge, 0, 0, nullptr); // 2 px
        for (int i = 0; i < 200; ++i)
            g.GH_TegnStrek(o.tx(2), o.ty(rad), o.tx(62), o.ty(rad));
    };
    std::thread ta([&] { tegn(a, 0x0000FF, 20); });
    std::thread tb([&] { tegn(b, 0xFF0000, 40); });
    // Both threads must be done before the pictures are blended, as blending reads what they drew.
    ta.join();
    tb.join();
    o.bilde.fill(0xFFFFFF);
    std::thread ba([&] { EXPECT_TRUE(a.GH_BlandInn(o.dc.get(), {255, true})); });
    ba.join();
    // The second blend must leave the first layer's red stroke standing, because undrawn pixels
    // let the target through.
    EXPECT_TRUE(b.GH_BlandInn(o.dc.get(), {255, true}));
    EXPECT_EQ(o.farge(30, 20), 0x0000FFu);
    EXPECT_EQ(o.farge(30, 40), 0xFF0000u);
    EXPECT_EQ(o.farge(30, 30), 0xFFFFFFu);
}
