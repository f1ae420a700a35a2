// Palette files: colours read among other lines, written back in place,
// each colour tied to its own line, new ones at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Palettfil.h"
#include "TegneTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each \r\n and any byte-order mark as stored, so the tests compare exact bytes.
// A file that cannot be opened gives an empty string.
std::string palBytes(const fs::path& p)
{
    std::ifstream inn(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
}

const char* kPalett = "! Farger\r\nRod RGB 255 0 0\r\nBla CMYK 100 100 0 0\r\n\r\nikke en farge\r\n";

} // namespace

TEST(Palettfil, LesGirFargeneOgHopperOverAndreLinjer)
{
    cPalettfil p;
    ASSERT_TRUE(p.Les(U16(SkrivFil("pal_les.pal", kPalett))));
    ASSERT_EQ(p.Farger.size(), 2u);
    EXPECT_EQ(p.Farger[0].Navn, u"Rod");
    EXPECT_FALSE(p.Farger[0].Cmyk);
    // Red sits in the low byte and blue in the high one: 255 0 0 gives 0x0000FF, and the blue of
    // the next colour gives 0xFF0000.
    EXPECT_EQ(p.Farger[0].Farge(), 0x0000FFu);
    EXPECT_EQ(p.Farger[0].C, 0);
    EXPECT_EQ(p.Farger[0].M, 100);
    EXPECT_TRUE(p.Farger[1].Cmyk);
    EXPECT_EQ(p.Farger[1].Farge(), 0xFF0000u);
    EXPECT_EQ(p.Finn(u"BLA"), 1);
    cPalettfil tom;
    EXPECT_FALSE(tom.Les(U16(TestMappe() / "finnes_ikke.pal")));
    EXPECT_TRUE(tom.Farger.empty());
}

// One edit of a palette read from file; vent is the text expected after saving, without the
// byte-order mark that the test puts in front.
struct PalTilfelle {
    const char* navn;
    std::function<void(cPalettfil&)> endre;
    const char* vent;
};

class PalLagre : public ::testing::TestWithParam<PalTilfelle> {};

// The start file holds the name Rod twice, at index 0 and 2, so a save that found its lines by
// name would change the wrong one. It has no byte-order mark, while the saved file gets one.
TEST_P(PalLagre, Gull)
{
    const auto& t = GetParam();
    const fs::path sti = SkrivFil(std::string("pal_") + t.navn + ".pal",
                                  "! Farger\r\nRod RGB 255 0 0\r\nBla CMYK 100 100 0 0\r\nRod RGB 1 1 1\r\n");
    cPalettfil p;
    ASSERT_TRUE(p.Les(U16(sti)));
    t.endre(p);
    ASSERT_TRUE(p.Lagre(U16(sti)));
    EXPECT_EQ(palBytes(sti), std::string("\xEF\xBB\xBF") + t.vent) << t.navn;
    EXPECT_FALSE(p.Endret);
    // The previous version stays beside the file.
    EXPECT_EQ(palBytes(sti.parent_path() / "KovlaPal.tmp"),
              "! Farger\r\nRod RGB 255 0 0\r\nBla CMYK 100 100 0 0\r\nRod RGB 1 1 1\r\n");
}

const PalTilfelle kPal[] = {
    {"uendret", [](cPalettfil&) {}, "! Farger\r\nRod RGB 255 0 0\r\nBla CMYK 100 100 0 0\r\nRod RGB 1 1 1\r\n"},
    {"endre_forste_av_to_like",
     [](cPalettfil& p) {
         p.Farger[0].SettFarge(0x00FF00);
         p.Endre(0);
     },
     "! Farger\r\nRod RGB 0 255 0\r\nBla CMYK 100 100 0 0\r\nRod RGB 1 1 1\r\n"},
    {"slett_andre_av_to_like", [](cPalettfil& p) { p.Slett(2); },
     "! Farger\r\nRod RGB 255 0 0\r\nBla CMYK 100 100 0 0\r\n"},
    {"slett_og_ny_cmyk",
     [](cPalettfil& p) {
         // Later colours move down one index on deletion. K goes to 0 before Y goes to 100,
         // because a figure that brings an ink plus K above 100 is refused.
         p.Slett(1);
         PalettFarge g;
         g.Navn = u"Gul";
         g.Cmyk = true;
         g.SettFigur(6, 0);
         g.SettFigur(5, 100);
         p.LeggTil(g);
     },
     "! Farger\r\nRod RGB 255 0 0\r\nRod RGB 1 1 1\r\nGul CMYK 0 0 100 0\r\n"},
    {"modellbytte",
     [](cPalettfil& p) {
         // Only the model flag is switched; the RGB figures 0 0 255 already follow from CMYK 100
         // 100 0 0. Endre then has the line written anew.
         p.Farger[1].Cmyk = false;
         p.Endre(1);
     },
     "! Farger\r\nRod RGB 255 0 0\r\nBla RGB 0 0 255\r\nRod RGB 1 1 1\r\n"},
};
// The case name becomes part of the test name, so it must be unique and hold only ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Palett, PalLagre, ::testing::ValuesIn(kPal),
                         [](const auto& i) { return std::string(i.param.navn); });

// When the previous version cannot be kept (here its name is taken by a
// folder), nothing is written: the palette file stays as it was.
TEST(Palettfil, ForrigeVersjonSomIkkeKanLagesStopperLagringen)
{
    const fs::path mappe = TestMappe() / "pal_forrige";
    fs::create_directories(mappe / "KovlaPal.tmp");
    const fs::path sti = mappe / "p.pal";
    // The temporary stream closes at the end of the statement, so the bytes are on file before Les
    // opens it.
    std::ofstream(sti, std::ios::binary) << kPalett;
    cPalettfil p;
    ASSERT_TRUE(p.Les(U16(sti)));
    p.Slett(0);
    std::u16string feil;
    EXPECT_FALSE(p.Lagre(U16(sti), &feil));
    EXPECT_FALSE(feil.empty());
    EXPECT_EQ(palBytes(sti), kPalett);
    fs::remove_all(mappe);
}

// An ink and K may together reach 100 but not pass it: with K at 40, C takes 60 and refuses 61,
// and K then refuses 41.
TEST(Palettfil, CmykHoldesInnenfor)
{
    PalettFarge f;
    f.Cmyk = true;
    f.SettFigur(6, 40);
    f.SettFigur(3, 60);
    f.SettFigur(3, 61);
    EXPECT_EQ(f.C, 60);
    f.SettFigur(6, 41);
    EXPECT_EQ(f.K, 40);
    f.SettFarge(0xFFFFFF);
    EXPECT_EQ(f.C + f.M + f.Y + f.K, 0);
    // Black is set as K alone, with no ink under it.
    f.SettFarge(0);
    EXPECT_EQ(f.K, 100);
    EXPECT_EQ(f.C, 0);
    // Out of range in the file: held.
    PalettFarge g;
    ASSERT_TRUE(cPalettfil::TolkLinje(u"X cmyk 90 10 0 30", g));
    // From a file the ink gives way, not K: 90 + 30 is above 100, so C is cut to 70.
    EXPECT_EQ(g.C, 70);
    EXPECT_EQ(g.K, 30);
    ASSERT_TRUE(cPalettfil::TolkLinje(u"\"Mørk grå\",RGB,300,-2,5", g));
    EXPECT_EQ(g.Navn, u"Mørk grå");
    EXPECT_EQ(g.R, 255);
    EXPECT_EQ(g.G, 0);
    // "!" has no meaning of its own: the second word decides.
    ASSERT_TRUE(cPalettfil::TolkLinje(u"! RGB 1 2 3 kommentar", g));
    EXPECT_EQ(g.Navn, u"!");
    EXPECT_FALSE(cPalettfil::TolkLinje(u"Navn HSV 1 2 3", g));
}

TEST(Palettfil, NavnSomIkkeLesesTilbakeAvvises)
{
    EXPECT_TRUE(cPalettfil::GyldigNavn(u"Grønn_2"));
    // The first character is printed as a number on failure; for the empty name that is the
    // terminator, 0.
    for (const char16_t* n : {u"", u"to ord", u"a,b", u"a;b", u"\"q\""})
        EXPECT_FALSE(cPalettfil::GyldigNavn(n)) << static_cast<int>(n[0]);
}

TEST(Palettfil, NyFilOgLangeLinjer)
{
    const fs::path sti = TestMappe() / "pal_ny.pal";
    std::error_code ec;
    // An earlier run may have left the file; with the error code a missing file does not throw.
    fs::remove(sti, ec);
    cPalettfil p;
    EXPECT_FALSE(p.Les(U16(sti)));
    PalettFarge f;
    f.Navn = std::u16string(150, u'N');
    f.SettFarge(0x102030);
    p.LeggTil(f);
    // Known content under the name of the previous version shows afterwards that saving a new file
    // left it alone.
    std::ofstream(sti.parent_path() / "KovlaPal.tmp") << "eldre";
    ASSERT_TRUE(p.Lagre(U16(sti)));
    // A new file has no byte-order mark and no previous version.
    EXPECT_EQ(palBytes(sti).substr(0, 3), "NNN");
    EXPECT_EQ(palBytes(sti.parent_path() / "KovlaPal.tmp"), "eldre");
    ASSERT_EQ(p.Farger.size(), 1u);
    EXPECT_EQ(p.Farger[0].Navn.size(), 150u);
    EXPECT_EQ(p.Farger[0].Farge(), 0x102030u);
}
