// Masks: outlines drawn into a path are widened and cut out of the clip.
#include <gtest/gtest.h>

#include "Folders.h"

#include <unistd.h>

#include <filesystem>

#include "GhTestHjelp.h"

using ghtest::kHvit;
using ghtest::Oppsett;

namespace {

constexpr plat::qt::ColorRef kBlaa = 0xFF0000;

// Starts a mask with a clip over the whole 200 x 100 picture.
void begynnMaske(Oppsett& o) {
    GH_Tegner& g = o.g();
    g.GH_KlippFirkant(o.tx(0), o.ty(0), o.tx(200), o.ty(0), o.tx(200), o.ty(100), o.tx(0), o.ty(100), false);
    ASSERT_TRUE(g.GH_HuskClipFigure());
    g.GH_GjenopprettKlipp();
    g.GH_BeginPath();
}

// Ends the mask and fills the whole picture blue through it.
void fyllGjennomMasken(Oppsett& o) {
    EXPECT_TRUE(o.g().GH_AvsluttMaske(nullptr));
    EXPECT_EQ(o.g().HentMaskefigurer(), 0);
    o.g().GH_FyllRektangel(o.tx(0), o.ty(99), o.tx(199), o.ty(0), kBlaa, 1);
}

// A ring like the letter o: an outer square 20..80 and, turning the other
// way, a hole 35..65 (pixels), centred on (50, 50).
void ring(Oppsett& o) {
    const int ytre[5][2] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}};
    const int indre[5][2] = {{35, 35}, {35, 65}, {65, 65}, {65, 35}, {35, 35}};
    for (const auto* fig : {ytre, indre}) {
        double xs[5], ys[5];
        for (int i = 0; i < 5; ++i) {
            xs[i] = o.tx(fig[i][0]);
            ys[i] = o.ty(fig[i][1]);
        }
        o.g().GH_TegnLinjer(5, xs, ys);
        o.g().GH_CloseFigure();
    }
}

// A mask round the letters of a text at (20, 70) px.
void maskertTekst(Oppsett& o, std::u16string_view tekst, int32_t areaMode, int16_t width, int32_t dump = 0) {
    begynnMaske(o);
    o.g().GH_LagFont(u"DejaVu Sans", 1800, 0, 0, 0, 0, 400, 0, 0, 24, 0, 1.0); // 18 mm: 68 px
    o.g().GH_TegnTekst(o.tx(20), o.ty(70), tekst, 0);
    o.g().GH_EndMaskFigure(0, width, 5, 200, areaMode, dump);
    fyllGjennomMasken(o);
}

} // namespace

TEST(Maske, ToPunkterGirIngenFigur) {
    Oppsett o(40, 40);
    o.g().GH_BeginPath();
    o.g().GH_TegnStrek(o.tx(5), o.ty(5), o.tx(30), o.ty(30));
    EXPECT_FALSE(o.g().GH_EndMaskFigure(0, 50, 5, 100, 0, 0));
    // A new path has been begun: a figure drawn now lands in it, not on the picture.
    o.g().GH_LagPenn(0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    o.g().GH_TegnStrek(o.tx(5), o.ty(20), o.tx(30), o.ty(20));
    EXPECT_EQ(o.tell(kHvit), 1600);
}

TEST(Maske, RingMedOgUtenFlatemodus) {
    for (int32_t modus : {1, 0}) {
        SCOPED_TRACE(modus);
        Oppsett o(200, 100);
        begynnMaske(o);
        ring(o);
        // 0.53 mm: a margin of 2 px.
        EXPECT_TRUE(o.g().GH_EndMaskFigure(0, 53, 5, 200, modus, 0));
        fyllGjennomMasken(o);
        o.lagre(modus == 1 ? "maske_ring_hel" : "maske_ring");
        EXPECT_EQ(o.farge(50, 25), kHvit);  // on the ring
        EXPECT_EQ(o.farge(19, 50), kHvit);  // the widened margin outside
        EXPECT_EQ(o.farge(16, 50), kBlaa);  // beyond it
        EXPECT_EQ(o.farge(150, 50), kBlaa); // far away
        EXPECT_EQ(o.farge(36, 50), kHvit);  // the margin inside the hole
        // Area mode 1 cuts out the whole disc; otherwise the hole stays.
        EXPECT_EQ(o.farge(50, 50), modus == 1 ? kHvit : kBlaa);
    }
}

TEST(Maske, MangekantBeholderHjornene) {
    // An L whose last corner is not its start point: every corner is cut out.
    Oppsett o(200, 100);
    begynnMaske(o);
    const int l[6][2] = {{20, 20}, {20, 80}, {80, 80}, {80, 60}, {40, 60}, {40, 20}};
    double xs[6], ys[6];
    for (int i = 0; i < 6; ++i) {
        xs[i] = o.tx(l[i][0]);
        ys[i] = o.ty(l[i][1]);
    }
    o.g().GH_TegnLinjer(6, xs, ys);
    o.g().GH_CloseFigure();
    EXPECT_TRUE(o.g().GH_EndMaskFigure(0, 53, 5, 200, 1, 0));
    fyllGjennomMasken(o);
    o.lagre("maske_l");
    for (auto [x, y] : {std::pair{21, 21}, {39, 21}, {21, 79}, {79, 79}, {79, 61}, {41, 61}, {60, 70}})
        EXPECT_EQ(o.farge(x, y), kHvit) << x << "," << y;
    for (auto [x, y] : {std::pair{60, 40}, {16, 50}, {84, 70}, {30, 15}})
        EXPECT_EQ(o.farge(x, y), kBlaa) << x << "," << y;
}

TEST(Maske, TekstSkjaeresUtMedMarg) {
    Oppsett smal(200, 100), bred(200, 100);
    maskertTekst(smal, u"Lo", 1, 0);
    maskertTekst(bred, u"Lo", 1, 100);
    bred.lagre("maske_tekst");
    EXPECT_EQ(bred.farge(150, 50), kBlaa);
    EXPECT_GT(smal.tell(kHvit), 300);
    EXPECT_GT(bred.tell(kHvit), smal.tell(kHvit) + 100); // the margin grows with the width
}

TEST(Maske, UtenKlippGirHuskClipFigureUsant) {
    Oppsett o(20, 20);
    EXPECT_FALSE(o.g().GH_HuskClipFigure());
    o.g().GH_KlippFirkant(o.tx(0), o.ty(0), o.tx(10), o.ty(0), o.tx(10), o.ty(10), o.tx(0), o.ty(10), false);
    EXPECT_TRUE(o.g().GH_HuskClipFigure());
}

TEST(Maske, SkraveringKlippesOgsaaAvMasken) {
    Oppsett o(40, 40);
    EXPECT_FALSE(o.g().GH_SkraveringClipFigure()); // no clip in force
    o.g().GH_KlippFirkant(o.tx(0), o.ty(0), o.tx(20), o.ty(0), o.tx(20), o.ty(40), o.tx(0), o.ty(40), false);
    o.g().GH_HuskClipFigure();
    o.g().GH_BeginPath();
    const double xs[] = {o.tx(10), o.tx(30), o.tx(30), o.tx(10)}, ys[] = {o.ty(10), o.ty(10), o.ty(30), o.ty(30)};
    o.g().GH_TegnLinjer(4, xs, ys);
    o.g().GH_CloseFigure();
    ASSERT_TRUE(o.g().GH_SkraveringClipFigure());
    o.g().GH_FyllRektangel(o.tx(0), o.ty(39), o.tx(39), o.ty(0), kBlaa, 1);
    EXPECT_EQ(o.farge(15, 15), kBlaa);
    EXPECT_EQ(o.farge(25, 15), kHvit);
    EXPECT_EQ(o.farge(5, 5), kHvit);
    o.g().GH_GjenopprettKlipp();
}

TEST(Maske, DumpSkriverSeksFiler) {
    // The dumps go to the log folder of the data folder, not the current one.
    const auto gammel = std::filesystem::current_path();
    const auto rot = std::filesystem::temp_directory_path() / ("ghmaske_" + std::to_string(::getpid()));
    std::filesystem::remove_all(rot);
    std::filesystem::create_directories(rot / "cwd");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string forrigeXdg = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", (rot / "data").c_str(), 1);
    const auto logg = plat::dataFolder() / "Logg";
    std::filesystem::create_directories(logg);
    std::filesystem::current_path(rot / "cwd");
    {
        Oppsett o(200, 100);
        maskertTekst(o, u"o", 1, 60, 1);
    }
    std::filesystem::current_path(gammel);
    if (xdg)
        ::setenv("XDG_DATA_HOME", forrigeXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(std::filesystem::is_empty(rot / "cwd"));
    const auto& dumpMappe = logg;
    int filer = 0;
    std::string eksempel;
    for (const auto& e : std::filesystem::directory_iterator(dumpMappe)) {
        ++filer;
        EXPECT_EQ(e.path().extension(), ".sos");
        EXPECT_EQ(e.path().filename().string().rfind("Maske_ver_", 0), 0u);
        eksempel = e.path().string();
    }
    EXPECT_EQ(filer, 6);
    std::FILE* f = std::fopen(eksempel.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[64] = {};
    ASSERT_GT(std::fread(buf, 1, 16, f), 0u);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, 16), std::string(".HODE\r\n..TEGNSET"));
    std::filesystem::remove_all(rot);
}
