// Point symbols: built-in symbols, library records and their drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GhTestHjelp.h"

using ghtest::kHvit;
using ghtest::kSvart;
using ghtest::Oppsett;

namespace {
constexpr plat::qt::ColorRef kGronn = 0x00FF00;
} // namespace

TEST(Bds, StandardSymbolenesPunkter) {
    const int16_t antall[] = {22, 10, 9, 13, 10, 9, 10, 13, 13};
    for (int16_t nr = 0; nr < 9; ++nr) {
        GH_Symbol s;
        GH_StandardSymbol(nr, &s);
        EXPECT_EQ(s.antall, antall[nr]) << nr;
        EXPECT_EQ(s.lop[0], 5);
        EXPECT_EQ(s.stil[0], 254);
        EXPECT_EQ(s.stil[5], 255);
        EXPECT_TRUE(GH_SymbolErGyldig(s));
    }
    EXPECT_EQ(GH_BdsFilstorrelse(), int32_t(kBdsHodeStorrelse + 256 * kBdsPostStorrelse));
    EXPECT_EQ(GH_BdsFilkode(), 678);
    static_assert(sizeof(GH_Symbol) == kBdsPostStorrelse);
    static_assert(sizeof(GH_Symbolbibliotek) == 230914);
}

TEST(Bds, PosterLesesFeltForFelt) {
    std::vector<uint8_t> post(kBdsPostStorrelse, 0);
    post[0] = 3; // three points: a dot and a stroke of two
    post[152] = 1;
    post[153] = 2;
    post[2 + 1] = 255;
    const int16_t pkt[3][2] = {{-1000, 1000}, {0, -500}, {1000, 500}};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            const auto v = static_cast<uint16_t>(pkt[i][k]);
            post[302 + 4 * i + 2 * k] = static_cast<uint8_t>(v & 0xFF);
            post[302 + 4 * i + 2 * k + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
    GH_Symbol s;
    ASSERT_TRUE(GH_LesSymbolpost(post.data(), &s));
    EXPECT_EQ(s.antall, 3);
    EXPECT_EQ(s.punkt[0][0], -1000);
    EXPECT_EQ(s.punkt[2][1], 500);
    // Counts outside 0..150 and runs past the last point are refused.
    post[153] = 3;
    EXPECT_FALSE(GH_LesSymbolpost(post.data(), &s));
    post[153] = 2;
    post[0] = 151;
    EXPECT_FALSE(GH_LesSymbolpost(post.data(), &s));
    post[0] = 0xFF;
    post[1] = 0xFF;
    EXPECT_FALSE(GH_LesSymbolpost(post.data(), &s));
}

TEST(Bds, InnebygdSirkelMedUtslettingsfirkant) {
    for (int16_t modus : {2, 1}) { // opaque, transparent
        SCOPED_TRACE(modus);
        Oppsett o(60, 60, 0, 0, 1000); // 1:1000: 1 m is 3.78 px
        o.g().GH_SettBakgrunnsmodus(modus);
        o.g().GH_SettBakgrunnsfarge(kGronn);
        o.g().GH_SettTegneparametre(kSymbolInnebygd, 0, u"", 400, 0, 500, 500, kSvart, 0, 0, 1.0);
        double cx = 0, cy = 0;
        o.flate.PikselTilTerreng(30, 30, &cx, &cy);
        o.g().GH_TegnSymboler(1, &cx, &cy, 0);
        if (modus == 2)
            o.lagre("bds_sirkel");
        int32_t px = 0, py = 0;
        // The circle: radius 2.5 m; the square: 5.5 m across.
        o.flate.TerrengTilPiksel(cx + 2.5, cy, &px, &py);
        EXPECT_EQ(o.farge(px, py), kSvart);
        o.flate.TerrengTilPiksel(cx, cy + 2.5, &px, &py);
        EXPECT_EQ(o.farge(px, py), kSvart);
        o.flate.TerrengTilPiksel(cx + 2.5, cy + 2.5, &px, &py); // inside the square, outside the circle
        EXPECT_EQ(o.farge(px, py), modus == 2 ? kGronn : kHvit);
        o.flate.TerrengTilPiksel(cx + 3.2, cy, &px, &py); // outside the square
        EXPECT_EQ(o.farge(px, py), kHvit);
        EXPECT_EQ(o.farge(30, 30), modus == 2 ? kGronn : kHvit);
    }
}

TEST(Bds, BibliotekssymbolFyllesOgOmrisses) {
    GH_Bibliotekliste liste;
    liste.push_back(GH_NyttSymbolbibliotek());
    liste.back()->nummer = 4;
    GH_Symbol& s = liste.back()->symboler[17];
    // A filled square of style 7 with a square hole.
    const int16_t ytre[5][2] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}, {-1000, -1000}};
    const int16_t indre[5][2] = {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}, {-300, -300}};
    for (int i = 0; i < 5; ++i) {
        s.punkt[i][0] = ytre[i][0];
        s.punkt[i][1] = ytre[i][1];
        s.punkt[5 + i][0] = indre[i][0];
        s.punkt[5 + i][1] = indre[i][1];
        s.stil[i] = s.stil[5 + i] = 7;
    }
    s.lop[0] = 5;
    s.lop[5] = 0x80 | 5;
    s.antall = 10;
    struct Tilfelle {
        int16_t fyll;
        plat::qt::ColorRef inni, kant, hull;
    } tilfeller[] = {{3, 0x0000FF, 0x00FF00, kHvit}, {2, 0x0000FF, 0x0000FF, kHvit}, {1, kHvit, 0x00FF00, kHvit}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.fyll);
        Oppsett o(60, 60);
        o.g().GH_SettBibliotekliste(&liste);
        // 5.3 mm: 20 px, so the square of +-1000 spans 40 px; the outline
        // is 10 % of the height: 2 px.
        o.g().GH_SettTegneparametre(kSymbolBds, 4, u"", 1000, 17, 530, 530, 0x0000FF, 0, 0, 1.0);
        o.g().GH_SettSymbolfyll(t.fyll);
        double cx = 0, cy = 0;
        o.flate.PikselTilTerreng(30, 30, &cx, &cy);
        o.g().GH_TegnSymboler(1, &cx, &cy, 0);
        if (t.fyll == 3)
            o.lagre("bds_fylt");
        EXPECT_EQ(o.farge(20, 20), t.inni);   // between ring and hole
        EXPECT_EQ(o.farge(30, 30), t.hull);   // the hole
        EXPECT_EQ(o.farge(2, 2), kHvit);
        // The outline reaches a pixel outside the square when it is drawn.
        EXPECT_EQ(o.farge(9, 30), t.fyll & 1 ? 0x0000FFu : kHvit);
    }
    // A library that is not loaded draws nothing.
    Oppsett o(20, 20);
    o.g().GH_SettBibliotekliste(&liste);
    o.g().GH_SettTegneparametre(kSymbolBds, 5, u"", 1000, 17, 300, 300, 0, 0, 0, 1.0);
    const double x[] = {o.tx(10), o.tx(5)}, y[] = {o.ty(10), o.ty(5)};
    o.g().GH_TegnSymboler(2, x, y, 0);
    EXPECT_EQ(o.tell(kHvit), 400);
}

TEST(Bds, DreidSymbol) {
    Oppsett o(60, 60);
    // The built-in plus at 1:3780 and 10.6 mm, turned by 45 degrees.
    o.g().GH_SettBakgrunnsmodus(1);
    o.g().GH_SettTegneparametre(kSymbolInnebygd, 0, u"", 400, 2, 1058, 1058, kSvart, std::numbers::pi / 4, 0, 1.0);
    double cx = 0, cy = 0;
    o.flate.PikselTilTerreng(30, 30, &cx, &cy);
    o.g().GH_TegnSymboler(1, &cx, &cy, 0);
    o.lagre("bds_dreid");
    EXPECT_EQ(o.farge(30 + 10, 30 - 10), kSvart);
    EXPECT_EQ(o.farge(30, 30 - 15), kHvit);
}
