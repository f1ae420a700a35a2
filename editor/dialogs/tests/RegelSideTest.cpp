// The draw-rule pages' values: shown and left untouched they change nothing;
// each single edit changes its field and marks the rule; values that cannot
// be read or held are refused and leave the rule as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "KomfilSkriver.h"
#include "LesTegneregler.h"
#include "QtTestMiljo.h"
#include "RegelSideVerdier.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "cTegneregler.h"

// Checks the draw-rule page values without opening a page. A rule is parsed from command-file
// text, RS_Last turns it into editable fields, a test changes those fields, and RS_Lagre puts them
// back into the rule. Two tables drive the parameterized tests: one holds edits that are accepted
// or refused, the other choices and the code lines they must write. The lines from KS_Regellinjer
// serve as the picture of a rule before and after. The font check is shared by the whole process,
// so tests that parse a rule replace it first through RsFonter.
KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

// While it lives every font name is accepted, so ".INKLUDER-FONT Arial 0" reads the same on a
// machine without that font. The destructor puts back the check that was there before, so two of
// these must end in the reverse order of their making.
struct RsFonter {
    RsFonter() { forrige = TR_SettFontSjekk([](std::u16string_view) { return true; }); }
    ~RsFonter() { TR_SettFontSjekk(forrige); }
    TR_FontSjekk forrige;
};

// LesTegneregler reads from a FILE*, so the text takes a detour through a temporary file that is
// gone again on return. The caller owns the rule set.
std::unique_ptr<cTegneregler> rsLes(const std::string& tekst)
{
    // The process number keeps test programs running side by side apart, and the counter keeps the
    // calls within one program apart.
    static int n = 0;
    const fs::path p = fs::temp_directory_path() / ("rs_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".kom");
    {
        // The inner scope closes the stream, so the text is written out before fopen reads it.
        std::ofstream ut(p, std::ios::binary);
        ut << tekst;
    }
    auto r = std::make_unique<cTegneregler>(nullptr, nullptr, nullptr, nullptr);
    std::FILE* f = std::fopen(p.c_str(), "rb");
    // An ASSERT cannot be used in a function that returns a value. A failed read is therefore only
    // recorded, with the text that caused it, and the file is still closed and removed.
    EXPECT_EQ(LesTegneregler(*r, f, UT_FraPath(p)), 1) << tekst;
    std::fclose(f);
    fs::remove(p);
    return r;
}

// Read as bytes, so line ends and letters arrive unchanged. A file that cannot be opened gives an
// empty string, not an error; the test using it stops when no rules come out.
std::string rsEksempel()
{
    std::ifstream inn(fs::path(ZS_EKSEMPEL) / "Eksempel.kom", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
}

// Rules at the edges of what the pages show.
const char* kRsYtre =
    ".INKLUDER-FONT Arial 0\n.INKLUDER-FONT Arial 3\n"
    ".DEF-TEGNEREGEL A\n..TEGN-STREK\n...MÅLESTOKKTALL 1000 50000\n...FARGE-CMYK 10 10 10 0\n"
    "...BAKGRUNN-CMYK 20 40 60 10\n...STREK-TYPE BDL 1.5 0.5 0.2 327.67\n...PENN-FORM 2\n...SAMMENHENG 1\n"
    "...MØNSTER SKR 2\n...STREK-BREDDE 0\n...FORSKYVING -1.25\n...TYNN 0.5\n...GLATT 327.66\n"
    ".DEF-TEGNEREGEL B\n..TEGN-PUNKT\n...SYMBOL 3 65\n...UTHEVING 700\n...DIMENSJON 2.5 1.25\n"
    "...FORSKYVING -1 2\n...PLASSERING 0\n...DREIING D2\n..TEGN-PUNKT\n...PLASSERING 327.67\n...DREIING -400\n"
    ".DEF-TEGNEREGEL C\n..TEGN-TEKST\n...FONT 3\n...TEKST \"Fast tekst\"\n...DIMENSJON 2.5 1\n...UTHEVING 1000\n"
    "...UNDERSTREK 1\n...INNRETTING 1 2\n...PLASSERING F\n...HELLING -20\n...TEKST-BOKS-CMYK 0 20 30 5 0.1\n"
    "...OMRISS-RGB 255 255 255\n...OMRISS-BREDDE 0.25\n...OMRISS-SAMMENHENG 2\n...SPERRING X\n"
    "..TEGN-TEKST\n...TEKST ..NAVN\n...SPERRING 1.5\n...TEGNAVSTAND 5\n"
    ".DEF-TEGNEREGEL D\n..TEGN-FLATE\n...MØNSTER BDF 50 2 0.2 0.5\n...TRANSPARENT 100\n"
    "..TEGN-FLATE\n...SYMBOL 3 70\n...DIMENSJON 4 5\n...BAKGRUNN-RGB 0 0 0\n"
    ".DEF-TEGNEREGEL E\n..TEGN-RASTER\n...UTELAT-CMYK 3 4 5 6\n...KONTRAST -1000\n...GAMMA 1000\n"
    "..TEGN-RASTER\n...UTELAT-INDEKS 15\n..TEGN-RASTER\n...FARGE-RGB 9 9 9\n";

} // namespace

// Loading a rule and storing it straight back must be a no-op, also for values at the edge of a
// range or without a choice of their own on the page.
TEST(RegelSide, UrortSideEndrerIngenting)
{
    RsFonter f;
    for (const std::string& tekst : {rsEksempel(), std::string(kRsYtre)}) {
        auto regler = rsLes(tekst);
        // Without this an empty rule set would pass, since the loop below would have nothing to
        // check.
        ASSERT_FALSE(regler->Regler().empty());
        for (const auto& [navn, e] : regler->Regler()) {
            // RS_Lagre writes into the rule it is given, so it works on a copy and the set being
            // walked stays as read.
            Tegneregel kopi = e;
            const auto foer = KS_Regellinjer(kopi, 1.0);
            std::vector<std::u16string> meldinger;
            EXPECT_TRUE(RS_Lagre(RS_Last(kopi), kopi, &meldinger)) << plat::toUtf8(navn);
            // The text after << is evaluated only when the check fails, that is when there is a
            // message, so front() is not called on an empty list.
            EXPECT_TRUE(meldinger.empty()) << plat::toUtf8(navn) << ": " << plat::toUtf8(meldinger.front());
            // Both checks are needed: the flag alone would miss a value changed silently, and the
            // lines alone would miss a rule marked as changed for nothing.
            EXPECT_EQ(kopi.Endret, 0) << plat::toUtf8(navn);
            EXPECT_EQ(KS_Regellinjer(kopi, 1.0), foer) << plat::toUtf8(navn);
        }
    }
}

// One row of the edit table: a starting rule, one edit to its page values, and the expected
// outcome.
struct RsEndring {
    const char* navn;
    // The lines that follow the head ".DEF-TEGNEREGEL R", which the test puts in front.
    const char* regel; // its part
    std::function<void(RS_Verdier&)> endre;
    // True expects the rule to be marked as changed; false expects a message, an unmarked rule and
    // unchanged lines.
    bool godtatt;
    // Called for accepted and refused edits alike and without a test for an empty function, so a
    // row with nothing more to check needs an empty lambda.
    std::function<void(const Tegneregel&)> sjekk;
};

class RegelSideEndring : public ::testing::TestWithParam<RsEndring> {};

// Edits the loaded values, not the rule: nothing reaches r before RS_Lagre, which makes it
// possible to refuse an edit as a whole.
TEST_P(RegelSideEndring, EnEndring)
{
    RsFonter f;
    const auto& t = GetParam();
    auto regler = rsLes(std::string(".INKLUDER-FONT Arial 0\n.DEF-TEGNEREGEL R\n") + t.regel);
    Tegneregel r = *regler->FinnTegneregel(nullptr, u"R");
    // Kept as it was before the edit, for comparing the written lines when the edit is refused.
    const Tegneregel foer = r;
    RS_Verdier v = RS_Last(r);
    t.endre(v);
    std::vector<std::u16string> meldinger;
    EXPECT_EQ(RS_Lagre(v, r, &meldinger), t.godtatt) << t.navn;
    if (t.godtatt) {
        EXPECT_EQ(r.Endret, 1) << t.navn;
    } else {
        EXPECT_FALSE(meldinger.empty()) << t.navn;
        EXPECT_EQ(r.Endret, 0) << t.navn;
        // A refusal is all or nothing. In "streker_for_lang" the first stroke of 1 mm is readable,
        // but it must not reach the rule when the gap beside it is refused.
        EXPECT_EQ(KS_Regellinjer(r, 1.0), KS_Regellinjer(foer, 1.0)) << t.navn;
    }
    // Runs after a refusal too: "strek_ulesbar" uses it to see that the two lengths read from the
    // file are still there.
    t.sjekk(r);
}

// Finds a field by its label and replaces its text, as typing or choosing would. The ASSERT leaves
// only this helper: with a wrong label the test is marked as failed but goes on without the edit.
void rsSett(RS_Verdier& v, const char16_t* felt, const char16_t* tekst)
{
    RS_Felt* f = v.Finn(felt);
    ASSERT_NE(f, nullptr) << plat::toUtf8(felt);
    f->Tekst = tekst;
}

const RsEndring kRsEndringer[] = {
    {"strekbredde", "..TEGN-STREK\n", [](RS_Verdier& v) { rsSett(v, u"Strekbredde (mm)", u"0.35"); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lBredde, 35); }},
    {"streker", "..TEGN-STREK\n",
     [](RS_Verdier& v) {
         // Strokes and gaps alternate in the array: Strek1, Opphold1 and Strek2 go to places 0, 1
         // and 2 as 150, 50 and 20.
         rsSett(v, u"Strek1", u"1.5");
         rsSett(v, u"Opphold1", u"0.5");
         rsSett(v, u"Strek2", u"0.2");
     },
     true,
     [](const Tegneregel& r) {
         // The count covers strokes and gaps together. Two strokes make 4, although Opphold2 was
         // never filled in.
         EXPECT_EQ(r.Strek.lAntStrek, 4);
         EXPECT_EQ(r.Strek.Strek[2], 20);
         EXPECT_EQ(r.Strek.Strek[3], 0) << "a gap of 0 is stored";
     }},
    {"streker_for_lang", "..TEGN-STREK\n",
     [](RS_Verdier& v) {
         // 327.68 mm would be 32768 hundredths, one more than a signed 16-bit number holds; 327.67
         // is accepted in the edge rules above.
         rsSett(v, u"Strek1", u"1");
         rsSett(v, u"Opphold1", u"327.68");
     },
     false, [](const Tegneregel&) {}},
    {"strek_ulesbar", "..TEGN-STREK\n...STREK-TYPE BDL 1 0.5\n", [](RS_Verdier& v) { rsSett(v, u"Opphold3", u"1,5x"); },
     false, [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lAntStrek, 2); }},
    // Everything from the first stroke of 0 on is dropped.
    {"streker_til_foerste_null", "..TEGN-STREK\n",
     [](RS_Verdier& v) {
         // Strek3 is left out, so the pattern ends before it and the 2.00 typed in Strek4 is lost.
         rsSett(v, u"Strek1", u"1.00");
         rsSett(v, u"Strek2", u"0.50");
         rsSett(v, u"Strek4", u"2.00");
     },
     true,
     [](const Tegneregel& r) {
         // Two pairs remain: 100, 0, 50, 0. Strek4 would have had place (4 - 1) * 2 = 6, which
         // must stay 0.
         EXPECT_EQ(r.Strek.lAntStrek, 4);
         EXPECT_EQ(r.Strek.Strek[0], 100);
         EXPECT_EQ(r.Strek.Strek[1], 0);
         EXPECT_EQ(r.Strek.Strek[2], 50);
         EXPECT_EQ(r.Strek.Strek[6], 0);
     }},
    // An own pattern without a first stroke is the whole standard line.
    {"foerste_strek_null", "..TEGN-STREK\n...STREK-TYPE BDL 1 0.5\n", [](RS_Verdier& v) { rsSett(v, u"Strek1", u""); },
     true,
     [](const Tegneregel& r) {
         // The lengths read from the file must go as well, not just the first stroke: count and
         // type both fall back to 0.
         EXPECT_EQ(r.Strek.lAntStrek, 0);
         EXPECT_EQ(r.Strek.lType, 0);
     }},
    {"sjette_par", "..TEGN-STREK\n...STREK-TYPE BDL 1 1 1 1 1 1 1 1 1 1\n",
     [](RS_Verdier& v) {
         // The rule starts with ten lengths, which is five full pairs, so this edit adds a sixth.
         rsSett(v, u"Strek6", u"3");
         rsSett(v, u"Opphold6", u"0.25");
     },
     true,
     [](const Tegneregel& r) {
         // Ten lengths and two new ones make 12, and the sixth pair has places (6 - 1) * 2 = 10
         // and 11.
         EXPECT_EQ(r.Strek.lAntStrek, 12);
         EXPECT_EQ(r.Strek.Strek[10], 300);
         EXPECT_EQ(r.Strek.Strek[11], 25);
     }},
    {"glatting_for_stor", "..TEGN-STREK\n", [](RS_Verdier& v) { rsSett(v, u"Glatting (mm)", u"327.67"); }, false,
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.sGlatt, 0); }},
    {"glatting", "..TEGN-STREK\n", [](RS_Verdier& v) { rsSett(v, u"Glatting (mm)", u"1.50"); }, true,
     [](const Tegneregel& r) {
         // Smoothing is held in two fields, a switch and a length, and typing a length must set
         // both.
         EXPECT_EQ(r.Strek.sGlatt, 1);
         EXPECT_EQ(r.Strek.lGlatt, 150);
     }},
    // The user's decimal comma reads as the point; text that is no number
    // is refused.
    {"komma_bredde", "..TEGN-STREK\n", [](RS_Verdier& v) { rsSett(v, u"Strekbredde (mm)", u"1,5"); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lBredde, 150); }},
    {"ulesbar_bredde", "..TEGN-STREK\n", [](RS_Verdier& v) { rsSett(v, u"Strekbredde (mm)", u"1,5 mm"); }, false,
     [](const Tegneregel&) {}},
    {"ende", "..TEGN-STREK\n", [](RS_Verdier& v) { rsSett(v, u"...PENN-FORM", u"Kvadratisk"); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lEnde, TR_ENDE_FIRKANT); }},
    {"farge_rgb", "..TEGN-STREK\n", [](RS_Verdier& v) { v.Farge.SettFigur(0, 200); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.ulFarge, 200u); }},
    {"farge_cmyk_holdes", "..TEGN-STREK\n",
     [](RS_Verdier& v) {
         // Figures 3 to 6 are the four CMYK parts in the order they are written, while figure 0 in
         // the row above is the red of the RGB value.
         v.Farge.Type = RS_CMYK;
         v.Farge.SettFigur(6, 0);
         v.Farge.SettFigur(3, 10);
         v.Farge.SettFigur(4, 10);
         v.Farge.SettFigur(5, 10);
     },
     true,
     [](const Tegneregel& r) {
         EXPECT_EQ(r.lFargeCmyk, 1);
         // The written line is checked because it shows the four figures themselves, which the RGB
         // value in ulFarge does not.
         EXPECT_EQ(KS_Regellinjer(r, 1.0)[1], u"...FARGE-CMYK 10 10 10 0");
     }},
    {"bakgrunn_av", "..TEGN-STREK\n...BAKGRUNN-RGB 0 0 0\n", [](RS_Verdier& v) { v.Bakgrunn.Bruk = false; }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.ulBakgrunn, 0u); }},
    {"bakgrunn_svart_paa", "..TEGN-STREK\n",
     [](RS_Verdier& v) {
         // Black is colour 0, the same value as no background at all. TR_FARGE_SATT tells the two
         // apart, so storing a plain 0 would lose the choice.
         v.Bakgrunn.Bruk = true;
         v.Bakgrunn.SettFarge(0);
     },
     true, [](const Tegneregel& r) { EXPECT_EQ(r.ulBakgrunn, TR_FARGE_SATT); }},
    {"maalestokk", "..TEGN-PUNKT\n",
     [](RS_Verdier& v) {
         // The scale limits are members of their own, not fields found by label, so they are set
         // directly.
         v.MstkFra = u"1000";
         v.MstkTil = u"5000";
     },
     true, [](const Tegneregel& r) { EXPECT_EQ(r.lMaksMstk, 5000); }},
    {"plassering_for_stor", "..TEGN-PUNKT\n",
     [](RS_Verdier& v) {
         // "n:" only says that an interval follows; the number comes from the field beside it.
         // 327.68 overflows as for the strokes, and the default TR_PLASS_K must survive.
         rsSett(v, u"...PLASSERING", u"n:");
         rsSett(v, u"Intervall (mm)", u"327.68");
     },
     false, [](const Tegneregel& r) { EXPECT_EQ(r.Punkt.sPlassering, TR_PLASS_K); }},
    {"plassering", "..TEGN-PUNKT\n",
     [](RS_Verdier& v) {
         // The interval goes into the same field as the placement codes, here as 150 hundredths.
         rsSett(v, u"...PLASSERING", u"n:");
         rsSett(v, u"Intervall (mm)", u"1.5");
     },
     true, [](const Tegneregel& r) { EXPECT_EQ(r.Punkt.sPlassering, 150); }},
    {"dreiing", "..TEGN-PUNKT\n", [](RS_Verdier& v) { rsSett(v, u"...DREIING", u"D1"); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Punkt.sDreiing, TR_DREI_D1); }},
    {"sperring_x_beholdes", "..TEGN-TEKST\n...SPERRING X\n",
     [](RS_Verdier& v) { rsSett(v, u"Høyde (mm)", u"3"); }, true,
     [](const Tegneregel& r) {
         // SPERRING X is held as -9. Changing the height must leave it alone, or opening the page
         // for one value would lose another.
         EXPECT_EQ(r.Tekst.sSperring, -9);
         EXPECT_EQ(r.Tekst.lDim1, 300);
     }},
    {"helling_tom", "..TEGN-TEKST\n...HELLING 20\n", [](RS_Verdier& v) { rsSett(v, u"...HELLING", u""); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Tekst.sHelling, 0); }},
    {"utheving_tom", "..TEGN-TEKST\n...UTHEVING 700\n", [](RS_Verdier& v) { rsSett(v, u"...UTHEVING", u""); },
     true, [](const Tegneregel& r) { EXPECT_EQ(r.Tekst.sUtheving, 400); }},
    {"omriss", "..TEGN-TEKST\n",
     [](RS_Verdier& v) {
         // The colour text is red, green, blue, with red in the lowest byte: 255 255 0 becomes
         // 0x00FFFF. The flag is added to mark the outline as set.
         rsSett(v, u"Omriss og boks", u"OMRISS-RGB");
         rsSett(v, u"Omriss- og boksfarge", u"255 255 0");
     },
     true, [](const Tegneregel& r) { EXPECT_EQ(r.Tekst.ulOmriss, 0xFFFFu | TR_FARGE_OMRISS); }},
    {"lang_tekst", "..TEGN-TEKST\n",
     [](RS_Verdier& v) { rsSett(v, u"...TEKST", u"\"Dette er en fast tekst som er mye lengre enn femtiåtte tegn\""); },
     true, [](const Tegneregel& r) { EXPECT_GT(r.Tekst.Tekst.size(), 58u); }},
    {"transparent_for_stor", "..TEGN-FLATE\n", [](RS_Verdier& v) { rsSett(v, u"...TRANSPARENT", u"101"); }, false,
     [](const Tegneregel&) {}},
    // Beyond the arrows a typed adjustment is stored as typed; beyond its
    // 16 bits it is refused.
    {"raster_justering_over_pilene", "..TEGN-RASTER\n", [](RS_Verdier& v) { rsSett(v, u"...GAMMA", u"1001"); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Raster.lGamma, 1001); }},
    {"raster_justering_under_pilene", "..TEGN-RASTER\n",
     [](RS_Verdier& v) { rsSett(v, u"...INTENSITET", u"-32768"); }, true,
     [](const Tegneregel& r) { EXPECT_EQ(r.Raster.lIntensitet, -32768); }},
    {"raster_justering_for_stor", "..TEGN-RASTER\n", [](RS_Verdier& v) { rsSett(v, u"...KONTRAST", u"32768"); },
     false, [](const Tegneregel& r) { EXPECT_EQ(r.Raster.lKontrast, 0); }},
    {"raster_indeks_for_stor", "..TEGN-RASTER\n...UTELAT-INDEKS 3\n",
     [](RS_Verdier& v) { rsSett(v, u"Indeksnr", u"16"); }, false,
     [](const Tegneregel& r) { EXPECT_EQ(r.ulBakgrunn & 0xFFFF, 3u); }},
    {"raster_utelat_rgb", "..TEGN-RASTER\n",
     [](RS_Verdier& v) {
         // The colour to leave out is kept in ulBakgrunn of the rule itself, with the same flag as
         // a background colour; an index is kept there too.
         rsSett(v, u"Utelat", u"UTELAT-RGB");
         rsSett(v, u"Utelatfarge", u"255 255 255");
     },
     true, [](const Tegneregel& r) { EXPECT_EQ(r.ulBakgrunn, 0xFFFFFFu | TR_FARGE_SATT); }},
};
// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Endringer, RegelSideEndring, ::testing::ValuesIn(kRsEndringer),
                         [](const auto& i) { return std::string(i.param.navn); });

// Each choice of the pages' radio buttons and paired lists writes the code
// it stands for (and what stays untouched writes nothing new).
struct RsKode {
    const char* navn;
    const char* regel;
    // Set in this order on the same values, and all of them before the one RS_Lagre.
    std::vector<std::pair<const char16_t*, const char16_t*>> felt; // name, text
    // Each must be found among the rule's lines exactly as given; an empty list checks none.
    std::vector<std::u16string> linjer;                           // written, in any order
    // May be left empty, unlike the check in RsEndring, since the test looks before calling it.
    std::function<void(const Tegneregel&)> sjekk;
};

class RegelSideKode : public ::testing::TestWithParam<RsKode> {};

// Here each row must be accepted. The written lines show that the choice became the right code,
// and the optional check looks at the numbers behind it.
TEST_P(RegelSideKode, ValgetSkriverKoden)
{
    RsFonter f;
    const auto& t = GetParam();
    auto regler = rsLes(std::string(".INKLUDER-FONT Arial 0\n.DEF-TEGNEREGEL R\n") + t.regel);
    Tegneregel r = *regler->FinnTegneregel(nullptr, u"R");
    RS_Verdier v = RS_Last(r);
    for (const auto& [navn, tekst] : t.felt)
        rsSett(v, navn, tekst);
    std::vector<std::u16string> meldinger;
    // Nothing further makes sense after a refusal, so the test stops here. A refusal could come
    // without a message, hence the look at the list before its first entry is used.
    ASSERT_TRUE(RS_Lagre(v, r, &meldinger)) << t.navn << ": " << (meldinger.empty() ? "" : plat::toUtf8(meldinger[0]));
    EXPECT_EQ(r.Endret, 1) << t.navn;
    const auto skrevet = KS_Regellinjer(r, 1.0);
    // Searched for rather than compared as a whole, so other lines the rule writes do not disturb
    // the row.
    for (const auto& l : t.linjer)
        EXPECT_NE(std::find(skrevet.begin(), skrevet.end(), l), skrevet.end()) << t.navn << ": " << plat::toUtf8(l);
    if (t.sjekk)
        t.sjekk(r);
}

// The codes written and the numbers held differ: "Knekk" is written as SAMMENHENG 1 but held as
// 4096, and "Spiss" as 2 but held as 8192.
const RsKode kRsKoder[] = {
    {"pennform_kvadratisk", "..TEGN-STREK\n", {{u"...PENN-FORM", u"Kvadratisk"}}, {u"...PENN-FORM 2"}, {}},
    {"pennform_flat", "..TEGN-STREK\n", {{u"...PENN-FORM", u"Flat"}}, {u"...PENN-FORM 3"},
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lEnde, TR_ENDE_FLAT); }},
    {"sammenheng_knekk", "..TEGN-STREK\n", {{u"...SAMMENHENG", u"Knekk"}}, {u"...SAMMENHENG 1"},
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lSkjot, 4096); }},
    {"sammenheng_spiss", "..TEGN-STREK\n", {{u"...SAMMENHENG", u"Spiss"}}, {u"...SAMMENHENG 2"},
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lSkjot, 8192); }},
    {"strekmonster_skr2_byttes", "..TEGN-STREK\n", {{u"...MØNSTER", u"SKR 2"}}, {u"...MØNSTER SKR 2"},
     [](const Tegneregel& r) {
         // SKR 2 is held as type 2 with number 3, and must still come out as SKR 2 when written.
         EXPECT_EQ(r.Strek.lFyllType, 2);
         EXPECT_EQ(r.Strek.lFyllNr, 3);
     }},
    {"strekmonster_hul", "..TEGN-STREK\n...MØNSTER SKR 4\n", {{u"...MØNSTER", u"HUL"}}, {u"...MØNSTER HUL"}, {}},
    {"strektype_sh3", "..TEGN-STREK\n...STREK-TYPE BDL 1 1\n", {{u"Strektype", u"SH 3"}}, {u"...STREK-TYPE SH 3"},
     [](const Tegneregel& r) { EXPECT_EQ(r.Strek.lAntStrek, 0); }},
    {"flate_std_svart", "..TEGN-FLATE\n...MØNSTER STD 3\n", {{u"STD", u"5"}}, {u"...MØNSTER STD 5"},
     [](const Tegneregel& r) { EXPECT_EQ(r.Flate.lFyllNr, 4); }},
    {"flate_skr_til_bdf", "..TEGN-FLATE\n...MØNSTER SKR 2\n",
     {{u"...MØNSTER", u"BDF"}, {u"BDF Retn", u"50"}, {u"BDF Avst. (mm)", u"2"}, {u"BDF Forskyving (mm)", u"-0.5"}},
     {u"...MØNSTER BDF 50.00 2.00 0.10 0.50"},
     [](const Tegneregel& r) {
         // The four figures are direction, distance, 0.10, which the row does not set, and the
         // offset. The offset typed as -0.5 is held as 50 and written as 0.50, without its sign.
         EXPECT_EQ(r.Flate.sLinjeSkravur, 1);
         EXPECT_EQ(r.Flate.lSkravurFjerde, 50);
     }},
    {"flate_til_symboler", "..TEGN-FLATE\n...MØNSTER SKR 1\n",
     {{u"Fylling", u"...SYMBOL"}, {u"Symbol", u"SH"}, {u"Symbolnummer", u"3"}}, {},
     [](const Tegneregel& r) {
         // Only that some symbol set was chosen is checked, not which number it got.
         EXPECT_GE(r.Flate.sSettNr, 0);
         EXPECT_EQ(r.Flate.lFyllType, 1) << "the pattern goes back to its defaults";
         EXPECT_EQ(r.Flate.lFyllNr, 0);
         EXPECT_EQ(r.Flate.sSymbolNr, 3);
         // No size is entered in this row, yet the symbols get one: 400 hundredths, or 4 mm.
         EXPECT_EQ(r.Flate.lDim1, 400);
     }},
    {"transparent_merge", "..TEGN-FLATE\n", {{u"...TRANSPARENT", u"2"}}, {},
     [](const Tegneregel& r) {
         EXPECT_EQ(r.Flate.lTransparent, 2);
         EXPECT_EQ(r.Flate.lFyllType, 1) << "the fill is left as it was";
     }},
    {"punkt_d1_og_k", "..TEGN-PUNKT\n", {{u"...DREIING", u"D1"}, {u"...PLASSERING", u"K"}}, {u"...DREIING D1"},
     [](const Tegneregel& r) {
         // Codes are negative numbers in the field that otherwise holds the angle or the interval:
         // -998 for D1 and -4 for K.
         EXPECT_EQ(r.Punkt.sDreiing, -998);
         EXPECT_EQ(r.Punkt.sPlassering, -4);
     }},
    {"punkt_gon_og_intervall", "..TEGN-PUNKT\n",
     {{u"...DREIING", u"gon:"}, {u"Dreiing (gon)", u"50"}, {u"...PLASSERING", u"n:"}, {u"Intervall (mm)", u"2.5"}},
     {u"...DREIING 50", u"...PLASSERING 2.50"},
     [](const Tegneregel& r) { EXPECT_EQ(r.Punkt.sPlassering, 250); }},
    {"punkt_dreiing_bort", "..TEGN-PUNKT\n...DREIING T\n", {{u"...DREIING", u""}}, {},
     [](const Tegneregel& r) { EXPECT_EQ(r.Punkt.sDreiing, 0); }},
    {"tekst_innretting", "..TEGN-TEKST\n", {{u"...INNRETTING nord", u"1"}, {u"...INNRETTING øst", u"2"}}, {},
     [](const Tegneregel& r) { EXPECT_EQ(r.Tekst.lInnretting, 58); }},
    {"tekst_plassering_og_sperring", "..TEGN-TEKST\n", {{u"...PLASSERING", u"F"}, {u"...SPERRING", u"M"}},
     {u"...PLASSERING F", u"...SPERRING M"}, {}},
    {"tekst_boks_til_omriss_cmyk", "..TEGN-TEKST\n...TEKST-BOKS-RGB 0 0 0 0.1\n",
     {{u"Omriss og boks", u"OMRISS-CMYK"}, {u"Omriss- og boksfarge", u"0 204 204"}, {u"Omrissbredde (mm)", u"0.3"},
      {u"...OMRISS-SAMMENHENG", u"2"}},
     {},
     [](const Tegneregel& r) {
         // Outline and box exclude each other in this list, so choosing the outline must clear the
         // box read from the file.
         EXPECT_EQ(r.Tekst.ulBoks, 0u);
         // The colour is typed as RGB even when CMYK is chosen: 0 204 204 becomes 0xCCCC00, since
         // 204 is 0xCC and red is the lowest byte. The choice of CMYK is kept separately in
         // lOmrissCmyk.
         EXPECT_EQ(r.Tekst.ulOmriss, 0xCCCC00u | TR_FARGE_OMRISS);
         EXPECT_EQ(r.Tekst.lOmrissCmyk, 1);
         EXPECT_EQ(r.Tekst.sOmrissBredde, 30);
         EXPECT_EQ(r.Tekst.sOmrissSkjot, 8192);
     }},
    {"raster_indeks", "..TEGN-RASTER\n", {{u"Utelat", u"UTELAT-INDEKS"}, {u"Indeksnr", u"7"}}, {u"...UTELAT-INDEKS 7"},
     [](const Tegneregel& r) {
         // The index 7 lies in the low bits of ulBakgrunn and a flag in the high ones, so index 0
         // can be told from nothing chosen.
         EXPECT_EQ(r.Raster.sUtelatType, 3);
         EXPECT_EQ(r.ulBakgrunn, 0x10000007u);
     }},
    {"raster_ingen", "..TEGN-RASTER\n...UTELAT-RGB 1 2 3\n", {{u"Utelat", u""}}, {},
     [](const Tegneregel& r) {
         // Both must be cleared; a colour left behind without its type would remain in the rule's
         // background field.
         EXPECT_EQ(r.Raster.sUtelatType, 0);
         EXPECT_EQ(r.ulBakgrunn, 0u);
     }},
};
INSTANTIATE_TEST_SUITE_P(Koder, RegelSideKode, ::testing::ValuesIn(kRsKoder),
                         [](const auto& i) { return std::string(i.param.navn); });

// The paired lists carry the descriptions the pages show beside the codes.
TEST(RegelSide, BeskrivelserVedKodene)
{
    // Each row names an element type, one of its lists, and the descriptions in the order of the
    // choices.
    const struct {
        int16_t type;
        const char16_t* felt;
        std::vector<std::u16string> ventet;
    } tabell[] = {
        {TR_FLATE, u"SKR", {u"Horisontalt", u"Vertikalt", u"Diag. venstrehellende", u"Diag. høyrehellende",
                            u"Kryssende horisontalt", u"Kryssende diagonalt"}},
        {TR_FLATE, u"STD", {u"Uten farge", u"Hvit", u"Lys grå", u"Grå", u"Mørk grå", u"Svart"}},
        {TR_FLATE, u"...TRANSPARENT", {u"Standard", u"\"Mask\"", u"\"Merge\""}},
        {TR_TEKST, u"...PLASSERING", {u"Datastyrt", u"Første koordinatsett", u"Midterste koordinatsett",
                                      u"Siste koordinatsett"}},
        {TR_TEKST, u"...SPERRING", {u"", u"Liten", u"Middels", u"Stor"}},
        {TR_PUNKT, u"...PLASSERING", {u"Første koordinatsett", u"Midterste koordinatsett", u"Alle knekkpunkt",
                                      u"Siste koordinatsett", u"Fylles langs linje", u"Gitt intervall"}},
    };
    for (const auto& t : tabell) {
        // The element is made with its defaults instead of being read from text, so no font check
        // needs replacing here.
        Tegneregel r;
        TR_InitElement(r, t.type);
        RS_Verdier v = RS_Last(r);
        const RS_Felt* f = v.Finn(t.felt);
        ASSERT_NE(f, nullptr) << plat::toUtf8(t.felt);
        EXPECT_EQ(f->Beskrivelser, t.ventet) << plat::toUtf8(t.felt);
        // Code and description belong together by position, so a list with one too few would put
        // the wrong text beside a code.
        EXPECT_EQ(f->Valg.size(), f->Beskrivelser.size()) << plat::toUtf8(t.felt);
    }
}
