// The engine's pictures, composition and drawing state.
#include <gtest/gtest.h>

#include "GhTestHjelp.h"

using ghtest::Oppsett;
using plat::qt::Point;

TEST(Tegner, TomtBildeHarPapirfargeOgAlfaEn) {
    Oppsett o(10, 10);
    GH_Tegner lag(&o.flate, true);
    ASSERT_TRUE(lag.GH_TomBilde());
    const plat::qt::ImageBuffer& b = *lag.HentBilde();
    int riktige = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            riktige += b.pixel(x, y) == 0x01FFFFFFu;
    EXPECT_EQ(riktige, 100);
}

TEST(Tegner, BlandInnGjorUrortGjennomsiktig) {
    struct Tilfelle {
        uint8_t alfa;
        plat::qt::ColorRef paaStrek; // over a red target
    } tilfeller[] = {{255, 0x0000FF00}, {128, 0x00007F7F}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(int(t.alfa));
        Oppsett o(40, 20);
        GH_Tegner lag(&o.flate, true);
        lag.GH_TomBilde();
        lag.GH_LagPenn(0, 0, 0, 100, 0, 0x00FF00, 0, 0, nullptr); // 1 mm: 4 px green
        lag.GH_TegnStrek(o.tx(5), o.ty(10), o.tx(35), o.ty(10));
        o.bilde.fill(0x0000FF);
        ASSERT_TRUE(lag.GH_BlandInn(o.dc.get(), {t.alfa, true}));
        const plat::qt::ColorRef c = o.farge(20, 10);
        EXPECT_NEAR(plat::qt::redOf(c), plat::qt::redOf(t.paaStrek), 1);
        EXPECT_NEAR(plat::qt::greenOf(c), plat::qt::greenOf(t.paaStrek), 1);
        EXPECT_EQ(o.farge(20, 2), 0x0000FFu); // untouched: the target shows
        EXPECT_EQ(o.farge(2, 10), 0x0000FFu);
    }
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
        for (int y = 0; y < 20; ++y)
            bredde += o.farge(20, y) == 0;
        EXPECT_EQ(bredde, t.piksler);
    }
}

TEST(Tegner, StiplingOgFarge) {
    Oppsett o(120, 10);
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
    cTegneflate tom; // never created: no view state, no device
    GH_Tegner g(&tom, true);
    EXPECT_EQ(g.HentTegneDc(), nullptr);
    g.FrigiDc();
    EXPECT_TRUE(g.Laas().try_lock());
    g.Laas().unlock();
}

TEST(Tegner, Tegnavstand) {
    Oppsett o(10, 10);
    o.g().GH_LagFont(u"DejaVu Sans", 400, 0, 0, 0, 0, 400, 0, 0, 0, 0, 1.0);
    const int rom = o.dc->textExtent(u" ").cx;
    ASSERT_GT(rom, 0);
    o.g().GH_SettTegnavstand(50);
    EXPECT_EQ(o.g().HentTegnavstand(), static_cast<int>(std::lround(rom * 0.5)));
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
    lag.GH_NyeBitmaps(5, 4);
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
    EXPECT_EQ(o.tell(0xFFFFFF), 400);
}

TEST(Tegner, SymbolparametreOgVinkel) {
    Oppsett o(20, 20);
    o.g().GH_SettTegneparametre(kSymbolBds, 3, u"", 300, 0x105, 0, 200, 0x0000FF, 0.5, 0, 1.5);
    EXPECT_EQ(o.g().HentSymbolHoyde(), 300u);
    EXPECT_EQ(o.g().HentSymbolBredde(), 300u); // width 0 takes the height
    o.flate.SettTransformasjon(0, 0, 0, 20, 20, 20, 20, 0, 3780, 7, 0); // rotated a quarter
    o.g().GH_SettTegneparametre(kSymbolFigur, 0, u"", 300, 1, 100, 200, 0, 0.5, 2, 1.0);
    EXPECT_NEAR(o.g().HentSymbolvinkel(), 0.5 + std::numbers::pi / 2, 1e-12);
}
