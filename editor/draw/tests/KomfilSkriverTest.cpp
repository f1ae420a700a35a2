// The command-file writer: unchanged files keep their lines, changed rules
// and selections read back with the values they held, and files are
// replaced whole or not at all.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/resource.h>

#include "CTirbo.h"
#include "InterruptedWrite.h"
#include "KomfilSkriver.h"
#include "KomfilTekst.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "NumericLocale.h"
#include "TegneTestHjelp.h"
#include "Utf.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

// Checks the writing side of command files: a text is put on disk, read into rules, changed in
// memory and saved, and the result is compared line by line or through a second read. Values are
// compared by rendering the parts to the writer's own lines, so two spellings of one value count
// as equal. A change reaches the file when the part's Endret or the selection's ulRedigering is
// set before the save, and a successful save clears these marks. The font check is replaced for
// the length of a test, so the fonts installed on the machine do not decide the outcome.
struct KsFonter {
    KsFonter() { forrige = TR_SettFontSjekk([](std::u16string_view) { return true; }); }
    ~KsFonter() { TR_SettFontSjekk(forrige); }
    TR_FontSjekk forrige;
};

std::string lesBytes(const fs::path& p)
{
    // Binary mode, since the tests compare line ends and byte-order marks exactly. A file that
    // cannot be opened gives an empty string, not an error, so a missing file looks like an empty
    // one here.
    std::ifstream inn(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
}

std::unique_ptr<cTegneregler> lesRegler(const fs::path& p, int16_t* resultat = nullptr)
{
    // Each call builds a new rule object, so a second read of the same path shares nothing with
    // the first and shows what really reached the disk. The read result is dropped when the caller
    // passes no pointer; such callers must notice a failed read in some other way.
    auto r = std::make_unique<cTegneregler>(nullptr, nullptr, nullptr, nullptr);
    ApenFil fil(p);
    const int16_t res = LesTegneregler(*r, fil.f, U16(p));
    if (resultat)
        *resultat = res;
    return r;
}

std::vector<std::u16string> linjer(const std::string& tekst)
{
    std::vector<std::u16string> l;
    // The text goes by way of a file so that the lines are split by the same function the program
    // uses, not by a second splitter in the test. The file name is fixed, and each call replaces
    // the text of the one before.
    const fs::path p = SkrivFil("ks_linjer.kom", tekst);
    KF_LesLinjer(U16(p), l, nullptr);
    return l;
}

std::string somTekst(const std::vector<std::u16string>& l)
{
    // Every line gets an LF, the last one too, so an expected text must end in "\n". The file's
    // own line ends are not visible in this form.
    std::string s;
    for (const auto& x : l)
        s += plat::toUtf8(x) + "\n";
    return s;
}

// Every part of every rule as the writer would write it: equal lines mean
// equal written values.
std::map<std::u16string, std::vector<std::vector<std::u16string>>> bilde(const cTegneregler& r)
{
    // A name can have several parts, and they are appended in the order the container gives them.
    // Two images are therefore equal only when the parts also come in the same order. The unit is
    // fixed at 1.0, so the image does not depend on the file's own unit.
    std::map<std::u16string, std::vector<std::vector<std::u16string>>> b;
    for (const auto& [navn, e] : r.Regler())
        b[navn].push_back(KS_Regellinjer(e, 1.0));
    return b;
}

void merkAlle(cTegneregler& r)
{
    // The outer loop meets a name once for each of its parts, and the inner loop then marks all
    // parts of that name. A name with three parts is marked nine times, which does no harm because
    // the mark is set to 1 and not counted.
    for (const auto& [navn, e] : r.Regler())
        for (Tegneregel* x : r.ReglerForEndring(navn))
            x->Endret = 1;
}

const fs::path kEksempel = fs::path(ZS_EKSEMPEL) / "Eksempel.kom";

// The sample's selections and draw rules without its legend section, which
// ends the file.
std::string eksempelUtenTegnforklaring()
{
    const std::string alt = lesBytes(kEksempel);
    const size_t del = alt.find("! ---- Tegnforklaring ----");
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. If the heading is
    // missing the test fails, and substr with npos still returns the whole text.
    EXPECT_NE(del, std::string::npos);
    return alt.substr(0, del);
}

} // namespace

// A file saved without a change gets its own lines back, trailing blanks
// removed, in its own form: with or without the byte-order mark, and with
// its own line ends.
TEST(KomfilSkriver, UendretFilGirSammeLinjerIFilensForm)
{
    KsFonter f;
    BoksOpptak bokser;
    const std::string inn = lesBytes(kEksempel);
    struct Form {
        const char* navn;
        bool bom;
        const char* slutt;
    };
    for (const Form& form : {Form{"LF", false, "\n"}, Form{"CR LF", false, "\r\n"}, Form{"BOM og LF", true, "\n"},
                             Form{"BOM og CR LF", true, "\r\n"}, Form{"CR", false, "\r"}}) {
        SCOPED_TRACE(form.navn);
        // Two texts are built side by side: the file to save, with blanks put in before each line
        // end, and the file expected back. With CR LF the sample text "A\n" becomes "A  \t\r\n" in
        // the first and "A\r\n" in the second. The byte-order mark has to be in place before the
        // expected text is copied from it.
        std::string medBlanke = form.bom ? "\xEF\xBB\xBF" : "";
        std::string vent = medBlanke;
        for (char c : inn) {
            medBlanke += c == '\n' ? std::string("  \t") + form.slutt : std::string(1, c);
            vent += c == '\n' ? std::string(form.slutt) : std::string(1, c);
        }
        const fs::path p = SkrivFil("ks_uendret.kom", medBlanke);
        auto r = lesRegler(p);
        std::u16string feil;
        ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, &feil)) << plat::toUtf8(feil);
        EXPECT_EQ(lesBytes(p), vent);
        // The old text stays as "KovlaKom.tmp"; no scratch file left beside it.
        EXPECT_EQ(lesBytes(p.parent_path() / "KovlaKom.tmp"), medBlanke);
        for (const auto& e : fs::directory_iterator(p.parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".ks_uendret.kom."), std::string::npos);
    }
}

TEST(KomfilSkriver, HeleEksempletSkrevetOmLesesTilbakeLikt)
{
    KsFonter f;
    BoksOpptak bokser;
    const fs::path p = SkrivFil("ks_alle.kom", lesBytes(kEksempel));
    auto r = lesRegler(p);
    // The image is taken before the marks are set and holds its own strings, so the later save
    // cannot alter it. The check that it is not empty keeps the comparison at the end from passing
    // on two empty maps.
    const auto foer = bilde(*r);
    ASSERT_FALSE(foer.empty());
    // With every part marked, no rule can get through on its old lines; all of them have to be
    // produced again from the values in memory.
    merkAlle(*r);
    std::u16string feil;
    ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, &feil)) << plat::toUtf8(feil);
    // The save has to clear the marks, or the next save would write the same parts once more.
    EXPECT_FALSE(KS_NoeErEndret(*r, nullptr));
    int16_t res = 0;
    auto r2 = lesRegler(p, &res);
    ASSERT_EQ(res, 1) << lesBytes(p);
    EXPECT_EQ(bilde(*r2), foer);
    // The selections and comments are untouched.
    EXPECT_NE(lesBytes(p).find("! ---- Utvalg ----\n! Flater\n.GRUPPE-UTVALG Skog\n..VELG .FLATE AL\n"), std::string::npos);
}

// Written under the Norwegian user's locale (decimal comma) and read under
// "C", and the other way: every rule reads back with the same values.
TEST(KomfilSkriver, EksempletSkrevetOgLestUnderHverSinLocale)
{
    using zs_test::NumericLocale;
    KsFonter f;
    BoksOpptak bokser;
    // The reference is read before any of the two locales is set. The rule object is a temporary
    // and is gone after this line, but the image keeps its own strings.
    const auto foer = bilde(*lesRegler(SkrivFil("ks_locale_kilde.kom", lesBytes(kEksempel))));
    ASSERT_FALSE(foer.empty());
    const std::pair<const char*, const char*> par[] = {{NumericLocale::kNorsk, "C"}, {"C", NumericLocale::kNorsk}};
    for (const auto& [skrivUnder, lesUnder] : par) {
        SCOPED_TRACE(std::string(skrivUnder) + " -> " + lesUnder);
        // The sample is laid out afresh in each round, so the second round does not start from
        // what the first one wrote.
        const fs::path p = SkrivFil("ks_locale.kom", lesBytes(kEksempel));
        {
            // The inner block ends the lifetime of the writing locale before the reading locale is
            // set up below. Without it both objects would be alive at once and the file could be
            // read under the wrong one.
            NumericLocale l(skrivUnder);
            ASSERT_TRUE(l.ok()) << skrivUnder;
            auto r = lesRegler(p);
            merkAlle(*r);
            std::u16string feil;
            ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, &feil)) << plat::toUtf8(feil);
        }
        NumericLocale l(lesUnder);
        ASSERT_TRUE(l.ok()) << lesUnder;
        int16_t res = 0;
        auto r2 = lesRegler(p, &res);
        ASSERT_EQ(res, 1) << lesBytes(p);
        EXPECT_EQ(bilde(*r2), foer);
    }
}

struct KsRegelTilfelle {
    // Used both in the file name and as the test's name, so it must be unique in the table and
    // hold only ASCII letters, digits and underscores, as the test library demands.
    const char* navn;
    const char* kropp; // after ".DEF-TEGNEREGEL R"
};

class KsRegelRundtur : public ::testing::TestWithParam<KsRegelTilfelle> {};

TEST_P(KsRegelRundtur, SkrevetOmGirSammeVerdier)
{
    KsFonter f;
    BoksOpptak bokser;
    const auto& t = GetParam();
    // Fonts 0 and 3 are declared first because cases refer to font 3, and the reader refuses a
    // number that is not declared. The rule ETTER behind the body shows whether the writer stops
    // at the right place: lines put too far down would change ETTER. The body must end in a
    // newline, or the next keyword would be glued to its last line.
    const std::string tekst = std::string(".INKLUDER-FONT Arial 0\n.INKLUDER-FONT Arial 3\n.DEF-TEGNEREGEL R\n") +
                              t.kropp + ".DEF-TEGNEREGEL ETTER\n..TEGN-STREK\n";
    const fs::path p = SkrivFil(std::string("ks_") + t.navn + ".kom", tekst);
    int16_t res = 0;
    auto r = lesRegler(p, &res);
    ASSERT_EQ(res, 1) << t.navn;
    const auto foer = bilde(*r);
    merkAlle(*r);
    std::u16string feil;
    ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, &feil)) << plat::toUtf8(feil);
    auto r2 = lesRegler(p, &res);
    ASSERT_EQ(res, 1) << t.navn << "\n" << lesBytes(p);
    EXPECT_EQ(bilde(*r2), foer) << t.navn << "\n" << lesBytes(p);
}

// Lengths are held as hundredths, so the cases use at most two decimals and lose nothing on the
// way: 0.35 is 35 and 0.01 is 1. The value 327.67 becomes 32767, the largest signed 16-bit number,
// and index 70000 is more than 16 bits can hold. Several cases have two or more parts of one type,
// which shows that parts are not mixed up with each other.
const KsRegelTilfelle kKsRegler[] = {
    {"strek_null", "..TEGN-STREK\n...STREK-BREDDE 0\n"},
    {"strek_alt",
     "..TEGN-STREK\n...MÅLESTOKKTALL 1000 50000\n...FARGE-RGB 1 2 3\n...BAKGRUNN-RGB 9 8 7\n"
     "...STREK-TYPE BDL 1.5 0.5 0.2 0.5 3 1 2 2 1 1 0.01 327.67\n...PENN-FORM 2\n...SAMMENHENG 1\n"
     "...MØNSTER SKR 2\n...STREK-BREDDE 0.35\n...FORSKYVING -1.25\n...TYNN 0.5\n...GLATT 2\n"},
    {"strek_sh", "..TEGN-STREK\n...STREK-TYPE 3\n...PENN-FORM 3\n...SAMMENHENG 2\n...MØNSTER SKR 3\n"},
    {"strek_hul_bmp", "..TEGN-STREK\n...MØNSTER HUL\n..TEGN-STREK\n...MØNSTER BMP 4\n"},
    {"punkt_ytre",
     "..TEGN-PUNKT\n...SYMBOL 3 65\n...UTHEVING 700\n...DIMENSJON 2.5 1.25\n...FORSKYVING -1 2\n"
     "...RELATIV-FORSKYVING 0.5 -0.5\n...PLASSERING 0\n...DREIING D2\n"},
    {"punkt_sg", "..TEGN-PUNKT\n...SYMBOL SG 12\n...PLASSERING 1.5\n...DREIING 150\n"},
    {"punkt_sh", "..TEGN-PUNKT\n...SYMBOL SH 5\n...DIMENSJON 1.2\n...PLASSERING F\n...DREIING T\n"},
    {"tekst_alt",
     "..TEGN-TEKST\n...FONT 3\n...TEKST \"Fast tekst\"\n...DIMENSJON 2.5 1\n...FORSKYVING 1 1\n"
     "...UTHEVING 700\n...UNDERSTREK 1\n...INNRETTING 1 1\n...PLASSERING F\n...HELLING -20\n...TYNN 0.2\n"
     "...GLATT 1\n...TEKST-BOKS-RGB 255 255 0 0.3\n...OMRISS-RGB 255 255 255\n...OMRISS-BREDDE 0.25\n"
     "...OMRISS-SAMMENHENG 1\n...SPERRING 0.5\n"},
    {"tekst_innretting",
     "..TEGN-TEKST\n...TEKST ..NAVN\n...INNRETTING 2 0\n...OMRISS-BREDDE 0\n...SPERRING X\n"},
    {"tekst_innretting3", "..TEGN-TEKST\n...TEKST ..NAVN\n...INNRETTING 3 2\n...SPERRING S\n"},
    {"tekst_cmyk",
     "..TEGN-TEKST\n...FARGE-CMYK 10 10 10 0\n...TEKST-BOKS-CMYK 0 20 30 5 0.1\n...OMRISS-CMYK 3 4 5 6\n"},
    {"flate_bdf", "..TEGN-FLATE\n...MØNSTER BDF 50 2 0.2 -0.5\n...TRANSPARENT 40\n"},
    {"flate_std", "..TEGN-FLATE\n...MØNSTER STD 0\n..TEGN-FLATE\n...MØNSTER STD 3\n..TEGN-FLATE\n"
                  "...MØNSTER STD 5\n..TEGN-FLATE\n...MØNSTER SKR 4\n..TEGN-FLATE\n...MØNSTER BMP 2\n"},
    {"flate_symbol", "..TEGN-FLATE\n...SYMBOL 3 70\n...DIMENSJON 4 5\n...UTHEVING 300\n...BAKGRUNN-CMYK 0 0 0 20\n"},
    {"raster", "..TEGN-RASTER\n...FARGE-RGB 0 0 0\n...UTELAT-RGB 255 255 255\n...KONTRAST -50\n...GAMMA 20\n"
               "...INTENSITET 100\n..TEGN-RASTER\n...FARGE-RGB 1 0 0\n...UTELAT-CMYK 0 0 0 100\n"
               "..TEGN-RASTER\n...UTELAT-INDEKS 70000\n"},
    {"regelniva", "..MÅLESTOKKTALL 1 2\n..FARGE-RGB 5 5 5\n..TEGN-STREK\n..TEGN-RASTER\n"},
    {"regelniva_cmyk", "..FARGE-CMYK 10 10 10 0\n..TEGN-STREK\n...STREK-BREDDE 1\n"},
};
INSTANTIATE_TEST_SUITE_P(Regler, KsRegelRundtur, ::testing::ValuesIn(kKsRegler),
                         [](const auto& i) { return std::string(i.param.navn); });

struct KsLinjeTilfelle {
    const char* navn;
    const char* inn;
    // Changes the rules in memory between reading and writing. It must set Endret itself on the
    // parts it wants written; a part without the mark keeps its old lines.
    std::function<void(cTegneregler&)> endre;
    const char* vent; // the new lines, LF separated
};

class KsLinjer : public ::testing::TestWithParam<KsLinjeTilfelle> {};

TEST_P(KsLinjer, SkrivKommandofil)
{
    KsFonter f;
    BoksOpptak bokser;
    const auto& t = GetParam();
    const fs::path p = SkrivFil(std::string("ks_l_") + t.navn + ".kom", t.inn);
    int16_t res = 0;
    auto r = lesRegler(p, &res);
    ASSERT_EQ(res, 1) << t.navn;
    t.endre(*r);
    // This call returns the new lines and leaves the file alone. The old lines given to it come
    // from the same text the rules were read from, so that the parts in memory can be matched with
    // their places in the text.
    EXPECT_EQ(somTekst(SkrivKommandofil(*r, nullptr, linjer(t.inn))), t.vent) << t.navn;
}

Tegneregel& ksDel(cTegneregler& r, const char16_t* navn, size_t nr)
{
    // Counts from 0 through the parts of the name in file order, across sections with the same
    // name. The list is a temporary, but its pointers lead into r, so the reference holds as long
    // as the rule does. A number past the end throws from at().
    return *r.ReglerForEndring(navn).at(nr);
}

const KsLinjeTilfelle kKsLinjer[] = {
    {"enhet",
     ".ENHET 0.1\n.DEF-TEGNEREGEL R\n..TEGN-STREK\n...STREK-BREDDE 2.5\n",
     [](cTegneregler& r) {
         Tegneregel& e = ksDel(r, u"R", 0);
         // 2.5 in the file times the unit 0.1 is 0.25, held as 25 hundredths. The new 30 is 0.30,
         // and divided by the unit it is written as 3.00. The writer also adds the colour line,
         // which the old text did not have.
         EXPECT_EQ(e.Strek.lBredde, 25);
         e.Strek.lBredde = 30;
         e.Endret = 1;
     },
     ".ENHET 0.1\n.DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-RGB 0 0 0\n...STREK-BREDDE 3.00\n"},
    {"to_seksjoner_ett_navn",
     ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...STREK-BREDDE 1\n! mellom\n.DEF-TEGNEREGEL R\n..TEGN-PUNKT\n"
     "...SYMBOL SH 2\n",
     [](cTegneregler& r) {
         // Part 1 is the point in the second section with this name. The first section and the
         // comment between them have to come back unchanged, while the changed part also gets its
         // standard values written out.
         Tegneregel& e = ksDel(r, u"R", 1);
         e.Punkt.sSymbolNr = 3;
         e.Endret = 1;
     },
     ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...STREK-BREDDE 1\n! mellom\n.DEF-TEGNEREGEL R\n..TEGN-PUNKT\n"
     "...FARGE-RGB 0 0 0\n...SYMBOL SH 3\n...DIMENSJON 4.00 4.00\n...PLASSERING K\n"},
    {"masker_og_ukjent_beholdes",
     ".DEF-TEGNEREGEL R\n..BRUK-MASKE M1\n! regelen\n..TEGN-TEKST\n...TEKST ..NAVN\n...MASKE-BREDDE 0.5\n"
     "   ...TEGNAVSTAND    3\n\n...HELLING 5\n.DEF-TEGNEREGEL S\n",
     [](cTegneregler& r) {
         Tegneregel& e = ksDel(r, u"R", 0);
         // The slope line is replaced, while the lines the writer does not produce itself are
         // kept: the mask width, the spacing line with its own blanks, and the empty line. They
         // end up behind the new lines of the same part.
         e.Tekst.sHelling = 10;
         e.Endret = 1;
     },
     ".DEF-TEGNEREGEL R\n..BRUK-MASKE M1\n! regelen\n..TEGN-TEKST\n...FARGE-RGB 0 0 0\n...FONT 0\n"
     "...TEKST ..NAVN\n...DIMENSJON 4.00\n...INNRETTING 0 0\n...HELLING 10\n...OMRISS-BREDDE 0.10\n"
     "...OMRISS-SAMMENHENG 3\n...MASKE-BREDDE 0.5\n   ...TEGNAVSTAND    3\n\n.DEF-TEGNEREGEL S\n"},
    {"cmyk_beholdes_og_regnes_ved_ny_farge",
     ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-CMYK 10 10 10 0\n...STREK-BREDDE 1\n"
     ".DEF-TEGNEREGEL S\n..TEGN-STREK\n...FARGE-CMYK 10 10 10 0\n",
     [](cTegneregler& r) {
         Tegneregel& e = ksDel(r, u"R", 0);
         // Only the width changes here, so the CMYK numbers of the file still describe the colour
         // and are kept as 10 10 10 0.
         e.Strek.lBredde = 200;
         e.Endret = 1;
         Tegneregel& s = ksDel(r, u"S", 0);
         // Red lies in the lowest byte, so this is (255, 0, 0). The CMYK numbers of the file no
         // longer fit, and new ones are worked out from the colour: 0 100 100 0. The line stays in
         // CMYK form.
         s.ulFarge = 0x0000FF;
         s.Endret = 1;
     },
     ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-CMYK 10 10 10 0\n...STREK-BREDDE 2.00\n"
     ".DEF-TEGNEREGEL S\n..TEGN-STREK\n...FARGE-CMYK 0 100 100 0\n...STREK-BREDDE 0.10\n"},
    {"kropp_til_slutt_og_pauseblokk",
     ".DEF-TEGNEREGEL R\n#START_PAUSE_LES a\n..TEGN-PUNKT\n#SLUTT_PAUSE_LES a\n..TEGN-STREK\nfritt ord\n",
     [](cTegneregler& r) {
         // The point stands inside a pause block and is not read, so part 0 is the line element.
         // The mark alone, with no value changed, is enough to have its standard values written.
         // They go in front of the loose words that end the section.
         ksDel(r, u"R", 0).Endret = 1;
     },
     ".DEF-TEGNEREGEL R\n#START_PAUSE_LES a\n..TEGN-PUNKT\n#SLUTT_PAUSE_LES a\n..TEGN-STREK\n...FARGE-RGB 0 0 0\n"
     "...STREK-BREDDE 0.10\nfritt ord\n"},
};
INSTANTIATE_TEST_SUITE_P(Linjer, KsLinjer, ::testing::ValuesIn(kKsLinjer),
                         [](const auto& i) { return std::string(i.param.navn); });

TEST(KomfilSkriver, ToSeksjonerLesesTilbakeUtenDobling)
{
    KsFonter f;
    BoksOpptak bokser;
    const fs::path p = SkrivFil("ks_to.kom", ".DEF-TEGNEREGEL R\n..TEGN-STREK\n..TEGN-TEKST\n...TEKST ..A\n"
                                             ".DEF-TEGNEREGEL R\n..TEGN-FLATE\n");
    auto r = lesRegler(p);
    merkAlle(*r);
    // Parts 0 and 1 come from the first section and part 2 from the second. A writer that put the
    // whole rule into each section would give six parts on the next read, not three.
    ksDel(*r, u"R", 2).Flate.lTransparent = 30;
    ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, nullptr));
    auto r2 = lesRegler(p);
    const auto deler = r2->ReglerForEndring(u"R");
    ASSERT_EQ(deler.size(), 3u) << lesBytes(p);
    EXPECT_EQ(deler[0]->sType, TR_STREK);
    EXPECT_EQ(deler[1]->sType, TR_TEKST);
    EXPECT_EQ(deler[2]->Flate.lTransparent, 30);
}

TEST(KomfilSkriver, GruppeOgPunktutvalgSkrivesOgLesesTilbake)
{
    KsFonter f;
    BoksOpptak bokser;
    const std::string tekst = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veglenke\n..PRIORITET 3\n..BRUK-REGEL R\n"
                              ".GRUPPE-UTVALG veg\n..VELG ..OBJTYPE = X\n..BRUK-REGEL R\n"
                              ".PUNKT-UTVALG Pkt\n..VELG ..HØYDE > 10\n..BRUK-REGEL R\n"
                              ".DEF-TEGNEREGEL R\n..TEGN-STREK\n";
    const fs::path p = SkrivFil("ks_utvalg.kom", tekst);
    CTirbo base;
    auto blokk = base.LC_NyUtvalgBlokk();
    ASSERT_EQ(base.LC_LesUtvalg(blokk.get(), U16(p)), 1);
    auto r = lesRegler(p);
    // Two selections have names that differ only in case. Index 0 is "Veg"; the other one must
    // keep its lines, so the writer cannot find the place by a comparison that ignores case.
    LC_UTVALG& veg = *blokk->Gruppe.Utvalg.at(0);
    veg.sOrgPrioritet = 7;
    auto el = std::make_unique<LC_UTVALG_ELEMENT>();
    // The text is given without the level dots, which the writer puts in front from the depth. The
    // value comes back in upper case, and in quotes because it contains a blank.
    ASSERT_TRUE(base.LU_TolkUE(u"ELLER ..NAVN = \"Store veg\"", *el));
    veg.Element.push_back(std::move(el));
    veg.ulRedigering = 1;
    LC_UTVALG& pkt = *blokk->Punkt.Utvalg.at(0);
    pkt.Element.at(0)->Verdi1 = u"20";
    pkt.ulRedigering = 1;
    std::u16string feil;
    ASSERT_TRUE(LagreKommandofil(U16(p), *r, blokk.get(), &feil)) << plat::toUtf8(feil);
    EXPECT_EQ(veg.ulRedigering, 0u);
    EXPECT_EQ(pkt.ulRedigering, 0u);
    const std::string ny = lesBytes(p);
    // The changed selection is written in the writer's own order, with the priority in front of
    // the conditions although it stood behind them in the old text.
    EXPECT_NE(ny.find(".GRUPPE-UTVALG Veg\n..PRIORITET 7\n..VELG ..OBJTYPE = VEGLENKE\n"
                      "..ELLER ..NAVN = \"STORE VEG\"\n..BRUK-REGEL R\n"),
              std::string::npos)
        << ny;
    // The selection whose name differs only in case is untouched.
    EXPECT_NE(ny.find(".GRUPPE-UTVALG veg\n..VELG ..OBJTYPE = X\n"), std::string::npos) << ny;
    EXPECT_NE(ny.find(".PUNKT-UTVALG Pkt\n..VELG ..HØYDE > 20\n..BRUK-REGEL R\n"), std::string::npos) << ny;
    auto b2 = base.LC_NyUtvalgBlokk();
    ASSERT_EQ(base.LC_LesUtvalg(b2.get(), U16(p)), 1);
    ASSERT_EQ(b2->Gruppe.Utvalg.at(0)->Element.size(), 2u);
    EXPECT_EQ(b2->Gruppe.Utvalg.at(0)->Element[1]->Verdi1, u"STORE VEG");
    EXPECT_EQ(b2->Gruppe.Utvalg.at(0)->sOrgPrioritet, 7);
    EXPECT_EQ(b2->Punkt.Utvalg.at(0)->Element[0]->Verdi1, u"20");
}

TEST(KomfilSkriver, FormaterUtvalgslinje)
{
    CTirbo base;
    struct T {
        const char16_t* inn;
        int dybde;
        bool forste;
        const char16_t* vent;
    } tabell[] = {
        {u"VELG ..OBJTYPE = Veg", 2, true, u"..VELG ..OBJTYPE = VEG"},
        {u"OG ..A AL", 2, false, u"..OG ..A AL"},
        {u"ELLER ..HØYDE <> 10 20", 3, false, u"...ELLER ..HØYDE <> 10 20"},
        {u"OG ..H < 1.5 2 F#2[3:4]", 2, false, u"..OG ..H < 1.5 2 F#2[3:4]"},
        {u"OG ..NAVN () ABC DEF A", 2, false, u"..OG ..NAVN () ABC DEF A"},
        {u"OG ..KODE != 5 6 T#3", 2, false, u"..OG ..KODE != 5 6 T#3"},
        {u"OG ..X !FL 2", 2, false, u"..OG ..X !FL 2"},
        {u"OG ..X IV", 2, false, u"..OG ..X IV"},
    };
    for (const auto& t : tabell) {
        LC_UTVALG_ELEMENT e;
        ASSERT_TRUE(base.LU_TolkUE(t.inn, e)) << plat::toUtf8(t.inn);
        const std::u16string s = FormaterUtvalgslinje(e, t.dybde, t.forste);
        EXPECT_EQ(s, t.vent);
        // Reads back the same.
        LC_UTVALG_ELEMENT e2;
        // The parser takes the line without its level dots, and the depth is the number of dots.
        // At depth 3, "...ELLER ..HØYDE" becomes "ELLER ..HØYDE" again.
        ASSERT_TRUE(base.LU_TolkUE(s.substr(static_cast<size_t>(t.dybde)), e2));
        EXPECT_EQ(e2.Verdi1, e.Verdi1);
        EXPECT_EQ(e2.Verdi2, e.Verdi2);
        EXPECT_EQ(e2.lType, e.lType);
        EXPECT_EQ(e2.lOrdNr, e.lOrdNr);
        EXPECT_EQ(e2.ulOperator, e.ulOperator);
    }
    // A long value is written whole; sub-elements follow one level deeper.
    LC_UTVALG_ELEMENT lang;
    ASSERT_TRUE(base.LU_TolkUE(u"VELG ..NAVN = " + std::u16string(200, u'X'), lang));
    lang.Under.push_back(std::make_unique<LC_UTVALG_ELEMENT>());
    // Built by hand with a name and a combination only. With no operator set it is written as AL,
    // and it comes on a line of its own with three dots, one more than the element above it.
    lang.Under[0]->Navn = u"..B";
    lang.Under[0]->ulKombinasjon = LU_OG;
    EXPECT_EQ(FormaterUtvalgslinje(lang, 2, true), u"..VELG ..NAVN = " + std::u16string(200, u'X') + u"\r\n...OG ..B AL");
}

TEST(KomfilSkriver, LengdeVedEnhet)
{
    // Hundredths divided by 100 and by the unit: 25 with unit 0.1 gives 2.50. With unit 10 a third
    // decimal is needed, since 0.025 would not survive two. A unit of 0 must not lead to a
    // division by zero.
    EXPECT_EQ(KS_Lengde(25, 1.0), u"0.25");
    EXPECT_EQ(KS_Lengde(-125, 1.0), u"-1.25");
    EXPECT_EQ(KS_Lengde(25, 0.1), u"2.50");
    EXPECT_EQ(KS_Lengde(25, 10.0), u"0.025");
    EXPECT_EQ(KS_Lengde(0, 0.0), u"0.00");
}

TEST(KomfilSkriver, FeilIMappaLarGammelFilSta)
{
    KsFonter f;
    BoksOpptak bokser;
    const std::string tekst = ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...STREK-BREDDE 1\n";
    const fs::path p = SkrivFil("ks_feil.kom", tekst);
    auto r = lesRegler(p);
    ksDel(*r, u"R", 0).Strek.lBredde = 50;
    ksDel(*r, u"R", 0).Endret = 1;
    // The file grows beyond what the process may write: as a full disk.
    struct rlimit gammel {};
    getrlimit(RLIMIT_FSIZE, &gammel);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and that is the failure the save has
    // to handle.
    const auto forrigeSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit liten = gammel;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again. The
    // limit covers every file the process writes, so it is put back right after the save and
    // before any check that could leave the test early.
    liten.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &liten);
    std::u16string feil;
    const bool ok = LagreKommandofil(U16(p), *r, nullptr, &feil);
    setrlimit(RLIMIT_FSIZE, &gammel);
    std::signal(SIGXFSZ, forrigeSignal);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(feil.empty());
    EXPECT_EQ(lesBytes(p), tekst);
    EXPECT_EQ(ksDel(*r, u"R", 0).Endret, 1) << "the change is still to be saved";
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".ks_feil.kom"), std::string::npos);
    // A folder that is gone.
    EXPECT_FALSE(LagreKommandofil(U16(p.parent_path() / "finnes_ikke" / "x.kom"), *r, nullptr, &feil));
    // Then saved once the room is there.
    ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, &feil));
    // The same rule object is saved again without being marked anew. This works because the failed
    // save left Endret at 1; 50 hundredths are then written as 0.50.
    EXPECT_NE(lesBytes(p).find("...STREK-BREDDE 0.50"), std::string::npos);
}

// A command file is saved through the durable writer: every cut of the shared table
// leaves the old file or the new one, and nothing that the next save does not remove.
TEST(KomfilSkriver, LagringTaalerAvbrudd)
{
    std::string dokument;
    // Sections are added until the text has reached 204800 bytes. Each gets its own number, so the
    // sections differ from one another.
    for (int i = 0; dokument.size() < (200u << 10); ++i)
        dokument += ".DEF-TEGNEREGEL R" + std::to_string(i) + "\r\n..TEGN-STREK\r\n";
    zs_test::DurableWriter skriver;
    skriver.write = [&](const std::string& sti) { return KF_LagreAtomisk(U16(fs::path(sti)), dokument, nullptr); };
    skriver.name = "regler.kom";
    const fs::path mappe = TestMappe() / "avbrudd";
    // Files left by an earlier run would be taken for files left by the writer under test, so the
    // folder is cleared first.
    fs::remove_all(mappe);
    zs_test::checkDurableWriter(skriver, mappe);
    zs_test::checkFullDisk(skriver, mappe);
    fs::remove_all(mappe);
}

TEST(KomfilSkriver, TegnforklaringsdelLagesOgTasTilbake)
{
    KsFonter f;
    BoksOpptak bokser;
    const std::string gammel = eksempelUtenTegnforklaring();
    const fs::path p = SkrivFil("ks_tf.kom", gammel);
    std::error_code ec;
    // A backup from an earlier run could be mistaken for the one made below. The form with an
    // error code is used so that a missing file does not throw.
    fs::remove(U16(p) + u"_backup", ec);
    std::u16string feil;
    ASSERT_TRUE(LagTegnforklaringsdel(U16(p), &feil)) << plat::toUtf8(feil);
    EXPECT_EQ(lesBytes(fs::path(p.string() + "_backup")), gammel);
    const std::string ny = lesBytes(p);
    const size_t del = ny.find("!! Start tegnforklaring\n");
    const size_t regel = ny.find(".DEF-TEGNEREGEL");
    ASSERT_NE(del, std::string::npos);
    EXPECT_LT(del, regel);
    EXPECT_NE(ny.find("...DEF-TEGNFORKLARING-ELEMENT Navn\n....BRUK-REGEL Navn\n.....STRENG Tekst\n\n"),
              std::string::npos);
    EXPECT_NE(ny.find("..DEF-TEGNFORKLARING-GRUPPE \"GRUPPE 1\"\n\n...DEF-TEGNFORKLARING-ELEMENT Skog\n"),
              std::string::npos);
    // The legend reads: one group, one element per draw rule.
    auto r = lesRegler(p);
    {
        ApenFil fil(p);
        LesTegnforklaringDef(*r, fil.f, nullptr);
    }
    ASSERT_EQ(r->HentTegnforklaringGrupper().size(), 1u);
    EXPECT_EQ(r->HentTegnforklaringGrupper()[0].Element.size(), 30u);
    // Taken back: the old file, and the refused one kept beside it.
    ASSERT_TRUE(GjenopprettKommandofil(U16(p), &feil)) << plat::toUtf8(feil);
    EXPECT_EQ(lesBytes(p), gammel);
    EXPECT_EQ(lesBytes(fs::path(p.string() + "_backuptf")), ny);
    EXPECT_FALSE(fs::exists(p.string() + "_backup"));
    // Without a backup nothing is put back and the file stays.
    EXPECT_FALSE(GjenopprettKommandofil(U16(p), &feil));
    EXPECT_EQ(lesBytes(p), gammel);
}

TEST(KomfilSkriver, TegnforklaringEndretSkrivesUtenDobling)
{
    KsFonter f;
    BoksOpptak bokser;
    const fs::path p = SkrivFil("ks_tf2.kom", eksempelUtenTegnforklaring());
    ASSERT_TRUE(LagTegnforklaringsdel(U16(p), nullptr));
    auto r = lesRegler(p);
    {
        ApenFil fil(p);
        // The legend is read in a pass of its own over a newly opened file, after the draw rules.
        // The rule fetched below belongs to the legend, and it is saved back under the legend's
        // frame keyword and not as a .DEF-TEGNEREGEL section.
        LesTegnforklaringDef(*r, fil.f, nullptr);
    }
    Tegneregel* e = r->ReglerForEndring(u"TEGNFORKLARINGELEMENTRAMME").at(0);
    e->Strek.lBredde = 60;
    e->Endret = 1;
    ASSERT_TRUE(LagreKommandofil(U16(p), *r, nullptr, nullptr));
    const std::string ny = lesBytes(p);
    EXPECT_NE(ny.find(".DEF-TEGNFORKLARING-RAMME\n..TEGN-STREK\n...FARGE-RGB 0 0 0\n...PENN-FORM 2\n"
                      "...STREK-BREDDE 0.60\n"),
              std::string::npos)
        << ny;
}
