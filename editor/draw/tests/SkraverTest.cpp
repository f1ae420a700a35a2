// The line-pattern fill of areas: the hatch lines as numbers (they line up
// between neighbours, a spacing of nothing draws none, only the visible
// lines are made) and as pixels (islands stay empty), and pattern symbols
// over a large area.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cmath>
#include <set>
#include <vector>

#include "GM_Geometri.h"
#include "LesTegneregler.h"
#include "TegneTestBilde.h"

namespace {

// The north values of the east-west hatch lines over a box.
std::set<long> skravurNord(const double B[4], double c, const double* V = nullptr)
{
    std::vector<double> a, n;
    EXPECT_TRUE(TR_Skraverlinjer(B, 100.0, c, 0, V, a, n));
    std::set<long> ut;
    for (size_t i = 0; i + 1 < n.size(); i += 2) {
        EXPECT_NEAR(n[i], n[i + 1], 1e-6); // east-west
        ut.insert(std::lround(n[i] * 1000));
    }
    return ut;
}

TEST(Skraver, LinjerPaaMultiplerAvAvstanden)
{
    struct Tilfelle {
        double B[4];
        double c;
    };
    const Tilfelle tabell[] = {{{0, 0, 100, 100}, 10},
                               {{3.3, 7.7, 47, 61}, 2.5},
                               {{-130, -45, -20, 12}, 7},
                               {{1e6, 7e6, 1e6 + 50, 7e6 + 30}, 4}};
    for (const auto& t : tabell) {
        const auto nord = skravurNord(t.B, t.c);
        ASSERT_FALSE(nord.empty());
        for (long n : nord) {
            const double k = n / 1000.0 / t.c;
            EXPECT_NEAR(k, std::round(k), 1e-6) << n;
        }
        // The lines cover the box.
        EXPECT_LE(*nord.begin() / 1000.0, t.B[1]);
        EXPECT_GE(*nord.rbegin() / 1000.0, t.B[3]);
    }
}

TEST(Skraver, NaboflaterStemmerOverens)
{
    // Two neighbouring areas: where both are hatched, the lines are the same.
    const double venstre[4] = {0, 3, 50, 80}, hoyre[4] = {50, 11, 120, 95};
    const auto a = skravurNord(venstre, 6), b = skravurNord(hoyre, 6);
    int felles = 0;
    for (long n : a)
        if (n >= 11000 && n <= 80000) {
            EXPECT_TRUE(b.count(n)) << n;
            ++felles;
        }
    EXPECT_GT(felles, 10);
}

TEST(Skraver, AvstandNullEllerMindreTegnerIngen)
{
    const double B[4] = {0, 0, 100, 100};
    std::vector<double> a{1}, n{1};
    for (double c : {0.0, -5.0, std::nan("")}) {
        EXPECT_FALSE(TR_Skraverlinjer(B, 100, c, 0, nullptr, a, n)) << c;
        EXPECT_TRUE(a.empty());
        EXPECT_TRUE(n.empty());
    }
}

TEST(Skraver, BareSynligeLinjer)
{
    // A 100 km area hatched every 10 cm: only the lines across a 50 m view.
    const double B[4] = {0, 0, 100000, 100000}, V[4] = {500, 500, 550, 550};
    for (double retning : {100.0, 50.0, 0.0, 333.0}) {
        std::vector<double> a, n;
        ASSERT_TRUE(TR_Skraverlinjer(B, retning, 0.1, 0, V, a, n)) << retning;
        EXPECT_LT(a.size(), 2u * 1000u) << retning;
        EXPECT_GT(a.size(), 2u * 400u) << retning;
    }
    // The visible lines are those of the whole area.
    const auto hele = skravurNord(B, 500), vist = skravurNord(B, 500, V);
    ASSERT_FALSE(vist.empty());
    for (long n : vist)
        EXPECT_TRUE(hele.count(n));
}

TEST(Skraver, HeleFlatenDekkesIAlleRetninger)
{
    // Every corner of the area lies between the first and the last line,
    // also for directions that turn the frame by more than 100 gon.
    const double B[4] = {0, 0, 100, 60};
    for (double retning = 0; retning < 400; retning += 11) {
        std::vector<double> a, n;
        ASSERT_TRUE(TR_Skraverlinjer(B, retning, 3, 0, nullptr, a, n));
        const double ua = n[1] - n[0], un = -(a[1] - a[0]); // across the lines
        const auto tvers = [&](double pa, double pn) { return pa * ua + pn * un; };
        const double forste = tvers(a[0], n[0]), siste = tvers(a[a.size() - 1], n[n.size() - 1]);
        for (auto [pa, pn] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 60.0}, {0.0, 60.0}}) {
            const double t = tvers(pa, pn);
            EXPECT_GE(t, std::min(forste, siste)) << retning;
            EXPECT_LE(t, std::max(forste, siste)) << retning;
        }
    }
}

TEST(Skraver, SkraaLinjerGaarIRetningen)
{
    const double B[4] = {0, 0, 100, 100};
    for (double retning : {0.0, 50.0, 150.0}) {
        std::vector<double> a, n;
        ASSERT_TRUE(TR_Skraverlinjer(B, retning, 5, 0, nullptr, a, n));
        const double gon = std::fmod(GM_RetningGon(a[0], n[0], a[1], n[1]) + 400.0, 200.0);
        EXPECT_NEAR(gon, std::fmod(retning + 200.0, 200.0), 1e-6) << retning;
    }
}

const std::string kOyFlate = ".KURVE 1:\n..OBJTYPE Grense\n..NØ\n" + nø(20, 20) + nø(180, 20) + nø(180, 180) +
                             nø(20, 180) + nø(20, 20) + ".KURVE 2:\n..OBJTYPE Grense\n..NØ\n" + nø(80, 80) +
                             nø(120, 80) + nø(120, 120) + nø(80, 120) + nø(80, 80) +
                             ".FLATE 3:\n..OBJTYPE Skog\n..REF :1 (:2)\n..NØ\n" + nø(50, 50);

TEST(Skraver, OyerForblirTomme)
{
    // Hatch lines every 2 mm (7.56 m) of 0.5 mm, east-west, in red.
    const std::string regler = ".GRUPPE-UTVALG Skog\n..VELG ..OBJTYPE = Skog\n..BRUK-REGEL Skog\n"
                               ".DEF-TEGNEREGEL Skog\n..TEGN-FLATE\n...FARGE-RGB 255 0 0\n"
                               "...MØNSTER BDF 100 2 0.5 0\n";
    Tegning d(kOyFlate, regler);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    EXPECT_EQ(d.TellIkkeHvit(85, 85, 115, 115), 0);
    EXPECT_EQ(d.TellIkkeHvit(0, 1, 15, 199), 0);
    EXPECT_EQ(d.TellIkkeHvit(185, 1, 199, 199), 0);
    // Lines, not a solid fill: every column of the area has red and white.
    const int rod = d.Tell(kRod, 30, 25, 30, 75);
    EXPECT_GT(rod, 6);
    EXPECT_LT(rod, 40);
    // The lines lie on multiples of 7.56 m: north 7.56 * 5 = 37.8 is red.
    EXPECT_EQ(d.Farge(50, 38), kRod);
}

// Every font exists while it lives.
struct SkravurAlleFonter {
    SkravurAlleFonter()
    {
        TR_SettFontSjekk([](std::u16string_view) { return true; });
    }
    ~SkravurAlleFonter() { TR_SettFontSjekk({}); }
};

// Area rules with the font character "+" as pattern symbol of the sizes given.
std::string monsterRegler(const std::string& dim)
{
    return ".INKLUDER-FONT Arial 1\n.GRUPPE-UTVALG Skog\n..VELG ..OBJTYPE = "
           "Skog\n..BRUK-REGEL Skog\n"
           ".DEF-TEGNEREGEL Skog\n..TEGN-FLATE\n...FARGE-RGB 0 160 0\n...SYMBOL "
           "1 43\n...SYMB-DIM " +
           dim + "\n";
}

TEST(Skraver, MonstersymbolerOverStorFlateUtenTak)
{
    // An area far larger than the view, a symbol every 1 mm (3.78 m): the
    // old cap of a million symbols left it empty; now the visible part is
    // covered.
    const std::string grupper = ".KURVE 1:\n..OBJTYPE Grense\n..NØ\n" + nø(-20000, -20000) + nø(20000, -20000) +
                                nø(20000, 20000) + nø(-20000, 20000) + nø(-20000, -20000) +
                                ".FLATE 3:\n..OBJTYPE Skog\n..REF :1\n..NØ\n" + nø(100, 100);
    SkravurAlleFonter fonter;
    Tegning d(grupper, monsterRegler("1 1"));
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle(TR_TEGN_FLATER);
    for (int x : {10, 100, 190}) {
        EXPECT_GT(d.TellIkkeHvit(x - 5, 95, x + 5, 105), 3) << x;
        EXPECT_LT(d.TellIkkeHvit(x - 5, 95, x + 5, 105), 100) << x;
    }
}

TEST(Skraver, MonsterstegFraTegnetsBredde)
{
    // Size 1 of nothing: the east step is the north step times the font
    // character's width over its height; a wide character gets a longer step
    // than a narrow one, and a library symbol keeps the north step.
    SkravurAlleFonter fonter;
    const std::string regler =
        ".INKLUDER-FONT Arial 1\n.DEF-TEGNEREGEL Bred\n..TEGN-FLATE\n...SYMBOL 1 87\n...SYMB-DIM 0 3\n"
        ".DEF-TEGNEREGEL Smal\n..TEGN-FLATE\n...SYMBOL 1 105\n...SYMB-DIM 0 3\n"
        ".DEF-TEGNEREGEL Sh\n..TEGN-FLATE\n...SYMBOL SH 1\n...SYMB-DIM 0 3\n";
    Tegning d(kOyFlate, regler);
    ASSERT_EQ(d.lest, 1);
    int16_t st = 0;
    const Tegneregel* bred = d.regel->FinnTegneregel(&st, u"BRED");
    const Tegneregel* smal = d.regel->FinnTegneregel(&st, u"SMAL");
    const Tegneregel* sh = d.regel->FinnTegneregel(&st, u"SH");
    ASSERT_TRUE(bred && smal && sh);
    ASSERT_EQ(bred->Flate.sSymbolType, 3);
    const double d2 = 10.0;
    // The same ratio measured on the engine with the font of the pattern.
    GH_Tegner* m = d.regel->Motor();
    m->GH_LagFont(u"Arial", 300, 0, 0, 0, 0, 400, 0, 0, 24, 1, 1.0);
    double cx = 0, cy = 0;
    m->GH_TekstBredde(&cx, u"W");
    m->GH_TekstHoyde(&cy, u"W");
    ASSERT_GT(std::fabs(cy), 0);
    const double wBred = d.regel->MonsterStegOst(*bred, d2);
    EXPECT_NEAR(wBred, std::fabs(d2 * cx / cy), 1e-9);
    EXPECT_GT(wBred, 1.5 * d.regel->MonsterStegOst(*smal, d2));
    EXPECT_DOUBLE_EQ(d.regel->MonsterStegOst(*sh, d2), d2);
}

TEST(Skraver, MonsterMedStegNullTegnerIngenting)
{
    SkravurAlleFonter fonter;
    Tegning d(kOyFlate, monsterRegler("0 0"));
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle(TR_TEGN_FLATER);
    EXPECT_EQ(d.TellIkkeHvit(0, 1, 199, 199), 0);
}

} // namespace

namespace {

TEST(Skraver, Bitmapmonster)
{
    // A two-colour bitmap, black on the left half of each 4 x 4 tile.
    QImage bmp(4, 4, QImage::Format_Mono);
    bmp.setColor(0, qRgb(0, 0, 0));
    bmp.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bmp.setPixel(x, y, x < 2 ? 0 : 1);
    const auto sti = TestMappe() / "tegning" / "monster.bmp";
    std::filesystem::create_directories(sti.parent_path());
    ASSERT_TRUE(bmp.save(QString::fromStdString(sti.string()), "BMP"));

    // The tile: dark pixels in the colour, the rest transparent, from the
    // device's origin.
    const QImage flis = TR_Monsterflis(bmp, kRod, 1, 0, 6, 2);
    EXPECT_EQ(flis.pixel(0, 0), qRgb(255, 0, 0)); // column 1
    EXPECT_EQ(qAlpha(flis.pixel(1, 0)), 0);       // column 2
    EXPECT_EQ(flis.pixel(4, 1), qRgb(255, 0, 0)); // column 5 = 1

    const std::string regler = ".INKLUDER-BMP " + sti.string() +
                               " 1\n"
                               ".GRUPPE-UTVALG Skog\n..VELG ..OBJTYPE = Skog\n..BRUK-REGEL Skog\n"
                               ".DEF-TEGNEREGEL Skog\n..TEGN-FLATE\n...FARGE-RGB 255 0 0\n...MØNSTER BMP 1\n";
    Tegning d(kOyFlate, regler);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    // Stripes inside, the island and the outside empty.
    const int rod = d.Tell(kRod, 30, 30, 69, 69), hvit = d.Tell(kHvit, 30, 30, 69, 69);
    EXPECT_NEAR(rod, 800, 60);
    EXPECT_NEAR(hvit, 800, 60);
    EXPECT_EQ(d.TellIkkeHvit(85, 85, 115, 115), 0);
    EXPECT_EQ(d.TellIkkeHvit(0, 1, 15, 199), 0);
}

} // namespace
