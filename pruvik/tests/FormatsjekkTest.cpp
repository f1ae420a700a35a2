/*
 * Runs complete controls on small generated ZOZO files and searches the text report for expected
 * fragments, then calls the value-type and element functions directly. In the report tests the
 * data goes from a string to a Latin file in a temporary folder, through DQC_Kontroll, and back as
 * the report written beside it. Controls, product catalogue and ZOZO version are process-wide
 * settings, so they have to be set before the call that depends on them. The last tests compare a
 * quick routine with a slower or simpler one over many generated inputs, and count the hits so
 * that an empty comparison cannot pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Folders.h"
#include "PV_Hode.h"
#include "PV_Syntaks.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Number.h"
#include "Utf.h"

namespace fs = std::filesystem;
using namespace pruvik;

namespace {

// ISO 8859-10 bytes of a text written here in UTF-8.
std::string latin(const std::string& utf8) {
    // Narrows each UTF-16 unit to one byte, which is right for characters up to U+00FF whose place
    // in the character set is the same: Ø, U+00D8, becomes byte D8. A character above that range
    // would lose its high bits, so keep such characters out of the test data.
    std::string b;
    for (char16_t c : plat::fromUtf8(utf8))
        b += static_cast<char>(c);
    return b;
}

const char* FORMAT_HODE =
    ".HODE\n..TEGNSETT ISO8859-10\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
    "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 6600000 500000\n...MAX-NØ 6700000 600000\n"
    "..ZOZO-VERSJON 4.5\n..ZOZO-NIVÅ 2\n";

class PruvikStadier : public ::testing::Test {
protected:
    // The definitions are copied into the temporary folder, so a run works on its own copy and
    // TearDown can delete everything in one go.
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvstadier");
        fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / "def");
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        DQC_resetKontroll(0);
    }
    void TearDown() override { fs::remove_all(mappe_); }
    // Writes the file, chooses the given controls, runs them and returns the report. The stream is
    // a temporary that closes at the end of its statement, so the file is complete before the
    // control opens it.
    std::string kjor(const std::string& innhold, std::initializer_list<int> koder) {
        std::ofstream(mappe_ / "f.sos", std::ios::binary) << latin(innhold);
        for (int k : koder)
            DQC_setKontrollbyKode(k);
        // The result is 0 also for files whose report holds fatal errors, so such findings have to
        // be looked for in the report. EXPECT is needed here, as ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "f.sos").string()).c_str()), 0);
        return pvtest::lesUtenCr(mappe_ / "f.TXT");
    }
    fs::path mappe_;
};

TEST_F(PruvikStadier, HeadCheckListsTheHeadAndExplainsIt) {
    const std::string r = kjor(std::string(FORMAT_HODE) + ".SLUTT\n", {2});
    EXPECT_NE(r.find("DELKONTROLL 1.1: HODEKONTROLL\n\n\n    .HODE gruppen på fila:\n\n        .HODE\n"
                     "        ..TEGNSETT  ISO8859-10 \n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("        KOORDSYS: EUREF89 UTM sone 32\n"), std::string::npos);
    EXPECT_NE(r.find("        MIN ØST:  500000.0  MAX ØST:  600000.0\n"), std::string::npos);
    EXPECT_EQ(r.find("Feil/manglende"), std::string::npos) << r;
    EXPECT_EQ(r.find("FATALE FEIL"), std::string::npos);
}

TEST_F(PruvikStadier, HeadWithoutAreaIsFatal) {
    // The head lacks the whole ..OMRÅDE block, and the report names ...MAX-NØ as the missing
    // element.
    const std::string r = kjor(
        ".HODE\n..TEGNSETT ISO8859-10\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
        "...ENHET 0.01\n..ZOZO-VERSJON 4.5\n.SLUTT\n",
        {2, 7});
    EXPECT_NE(r.find("FATALE FEIL:\n\n    - Fatal: Obligatorisk egenskap ...MAX-NØ mangler i filhodet."),
              std::string::npos)
        << r;
    // Control 7 was chosen as well, so the absence of its section shows that the fatal head
    // stopped the run before the content stage.
    EXPECT_EQ(r.find("GRUPPEVIS INNHOLDSSJEKK"), std::string::npos);
}

TEST_F(PruvikStadier, FormatSections) {
    std::string data = std::string(FORMAT_HODE) + ".PUNKT 1:\n..NAVN a~b\n..NØ\n660000000 50000000\n";
    // Twelve extra heads are two more than the report lists by position, so both the full count
    // and the cut after ten are tested.
    for (int i = 0; i < 12; ++i)
        data += ".HODE\n";
    data += ".SLUTT\n\n\n";
    const std::string r = kjor(data, {3, 4, 5});
    EXPECT_NE(r.find("    Fatal: 12 ekstra .HODE grupper funnet.\n"
                     "    De 10 første ekstra HODE-gruppene er funnet på følgende posisjoner:\n\n"
                     "        linjenr:     16\n"),
              std::string::npos)
        << r;
    EXPECT_EQ(r.find("linjenr:     26"), std::string::npos);
    EXPECT_NE(r.find("        Linje nr.    13  Tegn nr.  9  Ascii 126  Tegn: ~\n"), std::string::npos);
    EXPECT_NE(r.find("    I alt 1 ikke godkjente tegn.\n"), std::string::npos);
    EXPECT_NE(r.find("    .SLUTT er funnet på linje 28.\n"), std::string::npos);
    EXPECT_NE(r.find("2 linjer"), std::string::npos) << r;
    // Extra heads switch the content checks off.
    EXPECT_EQ(pruvik::tilstand().kontrollValg[7], 0);
}

TEST_F(PruvikStadier, ManyIllegalCharactersAreFatal) {
    std::string navn(30, '~');
    const std::string r = kjor(std::string(FORMAT_HODE) + ".PUNKT 1:\n..NAVN x" + navn + "\n.SLUTT\n", {4, 7});
    EXPECT_NE(r.find("    I alt 30 ikke godkjente tegn.\n"), std::string::npos);
    EXPECT_NE(r.find("FATALE FEIL:\n\n    - Fatal: For mange ulovlige tegn"), std::string::npos) << r;
    EXPECT_EQ(r.find("GRUPPEVIS INNHOLDSSJEKK"), std::string::npos);
}

TEST_F(PruvikStadier, ContentSections) {
    // Three points share serial number 7 and the curve has 9, giving 4 groups, highest number 9
    // and the row "7:  3". The third point's north coordinate is 7900000.00, above the area's
    // 6700000, and is the one coordinate pair outside. 20230229 is no date because 2023 is not a
    // leap year.
    const std::string data = std::string(FORMAT_HODE) +
                             ".PUNKT 7:\n..OBJTYPE Fastmerke\n..NØ\n660000000 50000000\n"
                             ".PUNKT 7:\n..OBJTYPE Fastmerke\n..DATO 20230229\n..NØ\n660000000 50000000\n"
                             ".PUNKT 7:\n..VNR 12a\n..UKJENT 1 2\n..NØ\n790000000 50000000\n"
                             ".KURVE 9:\n..OBJTYPE Veg\n..REF :1\n..NØ\n660000000 50000000\n"
                             "660000100 50000100\n"
                             ".SLUTT\n";
    const std::string r = kjor(data, {7, 8, 9, 10, 12});
    EXPECT_NE(r.find("    Antall grupper på fila     : 4\n    Høyeste serienummer på fila: 9\n"
                     "    Feil: Det er funnet grupper med like serienummer.\n\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("                 7:  3\n"), std::string::npos);
    EXPECT_NE(r.find("    Ref.nr:      7\n"), std::string::npos) << r;
    EXPECT_NE(r.find("    Totalt 1 koordinatsett i 1 grupper utenfor område.\n"), std::string::npos);
    // The level reported is the one the content uses, 4, although the head declares level 2.
    EXPECT_NE(r.find("    Filen benytter zozo-nivå   : 4\n"), std::string::npos);
    EXPECT_NE(r.find("        7   PUNKT     \n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: ..DATO 20230229 er en ulovlig dato.\n"), std::string::npos) << r;
    EXPECT_NE(r.find("..UKJENT - Ukjent (udefinert) egenskap."), std::string::npos);
    EXPECT_NE(r.find("    I alt 2 gruppe(r) ikke godkjent.\n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: ..VNR 12a - Ulovlig tegn i heltall.\n"), std::string::npos);
    EXPECT_NE(r.find("            PUNKT             1\n"), std::string::npos);
}

TEST_F(PruvikStadier, HeightSections) {
    // Method 30 is counted as 3D and has one point with height and one without. The curve mixes
    // ..NØ and ..NØH, and the last point has a negative height but no ..KVALITET.
    const std::string data = std::string(FORMAT_HODE) +
                             ".PUNKT 1:\n..KVALITET 30 10\n..NØH\n660000000 50000000 1000\n"
                             ".PUNKT 2:\n..KVALITET 30 10\n..NØ\n660000000 50000000\n"
                             ".KURVE 3:\n..KVALITET 82 100\n..NØ\n660000000 50000000\n..NØH\n"
                             "660000100 50000100 200\n"
                             ".PUNKT 4:\n..NØH\n660000000 50000000 -5\n"
                             ".SLUTT\n";
    const std::string r = kjor(data, {11});
    EXPECT_NE(r.find("    30  (3D) PUNKT           2       1       1       0       0         0           0\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("    82  (2D) KURVE           1       0       0       0       1         0           0\n"),
              std::string::npos);
    // The total is 3 for four groups: point 4 has no ..KVALITET and is not in the table.
    EXPECT_NE(r.find("    Total :                  3       1       1       0       1         0           0\n"),
              std::string::npos);
    EXPECT_EQ(r.find("UM = Ukjent"), std::string::npos);
    EXPECT_NE(r.find("DELKONTROLL 2.5.2 : KOMBINASJONER AV 2D OG 3D KOORDINATER\n\n"
                     "    Grupper med feil eller advarsler:\n\n"
                     "    Advarsel: Det finnes både NØ og NØH koordinater.\n    Ref.nr:      3\n"
                     "                 1 grupper \n\n             1 gruppe  med feil eller advarsler.\n"),
              std::string::npos);
    // Point 2 is the hit: its method 30 is a 3D one, but it has just ..NØ and no height element.
    EXPECT_NE(r.find("    Advarsel: 3D måling uten HØYDE/NØH.\n    Ref.nr:      2\n"), std::string::npos);
    EXPECT_NE(r.find("    Totalt 1 grupper med feil eller advarsler.\n"), std::string::npos);
    EXPECT_NE(r.find("DELKONTROLL 2.5.4 : GRUPPER MED NEGATIVE HØYDEVERDIER\n\n"
                     "    Grupper med feil eller advarsler:\n\n    Advarsel: Negativ høydeverdi.\n"
                     "    Ref.nr:      4\n             1 gruppe \n"),
              std::string::npos);
}

TEST(PruvikVerdityper, ValuesAgainstTheirTypes) {
    // The type rules depend on the version, so it is set before the table is run; BOOLSK at the
    // end shows the difference.
    pruvik::qc_setZozoVersjon(u"4.5");
    struct Tilfelle {
        const char16_t* type;
        const char16_t* verdi;
        int16_t kode;
    };
    // Code 0 means accepted. For D5.2, 12.34 fits in five characters with two decimals, 1.234 has
    // a decimal too many (2018) and 1234.5 is six characters long (2017). Length goes by
    // characters and not by value: 00012 is too long for H4. Quotes around a text are not counted,
    // so "abc" fits T3. A type that is not known, such as X9, takes any value in the table.
    const Tilfelle tilfeller[] = {
        {u"T20", u"'Ola", 2011}, {u"T3", u"\"abc\"", 0}, {u"T3", u"abcd", 2012},
        {u"H4", u"00012", 2015}, {u"H4", u"12a", 2016}, {u"H4", u"-12", 0},
        {u"D5.2", u"12.34", 0}, {u"D5.2", u"1.2E1", 0}, {u"D5.2", u"1.234", 2018},
        {u"D5.2", u"1234.5", 2017}, {u"D5.2", u"1.2x", 2019}, {u"D12", u"1.23456", 0},
        {u"S5", u"123", 2031}, {u"S5", u"123:", 0}, {u"S5", u":", 2032}, {u"S5", u"12;", 2016},
        {u"DATO", u"20230229", 2033}, {u"DATO", u"20240229", 0}, {u"DATO", u"2024022", 2033},
        {u"DATOTID", u"2024022924", 2039}, {u"DATOTID", u"20240229235959", 0},
        {u"DATOTID", u"202402292360", 2039}, {u"BOOLSK", u"JA", 0}, {u"BOOLSK", u"ja", 2020},
        {u"R", u":12", 0}, {u"R", u"(:12)", 0}, {u"R", u"12", 2014}, {u"R", u"()", 0},
        {u"X9", u"hva som helst", 0},
    };
    for (const auto& t : tilfeller) {
        std::u16string tekst;
        EXPECT_EQ(pruvik::qc_verdiType(t.type, t.verdi, u"..E", tekst), t.kode)
            << plat::toUtf8(t.type) << " " << plat::toUtf8(t.verdi);
    }
    // Before 4.0 BOOLSK is no type of its own.
    pruvik::qc_setZozoVersjon(u"3.4");
    std::u16string tekst;
    EXPECT_EQ(pruvik::qc_verdiType(u"BOOLSK", u"kanskje", u"..E", tekst), 0);
}

// The number types' quick yes against the type check: every value of up to
// five characters of digits, signs, points, an exponent, a letter and a blank
// that it takes, the type check takes without a text, under two versions.
TEST(PruvikVerdityper, NumbersTakenQuicklyAsTheTypeCheckTakesThem) {
    // Besides plain number types the list has malformed ones, such as D5. and D4.x, lengths of
    // many digits, and other types that begin with D, such as DATO, which must not be taken for a
    // D with a length.
    const std::u16string_view typer[] = {u"H",    u"H1",   u"H3",    u"H12",   u"H5.2", u"H0",  u"D",
                                          u"D0",   u"D3",   u"D12",   u"D9.4",  u"D3.1", u"D5.",  u"D2.0",
                                          u"DA",   u"DATO", u"DATOTID", u"D1A", u"H2X",  u"T5",  u"R3",
                                          u"S4",   u"B",    u"BOOLSK", u"",     u"D99999999999", u"D4.x",
                                          u"H123456", u"D1.123456", u"D3.99999", u"H"};
    long ja = 0, provd = 0;
    // Kept so that the version can be put back after the loop, as it is shared with the other
    // tests.
    const double foer = pruvik::qc_zozoVersjonTall();
    for (const char16_t* versjon : {u"4.5", u"1.4"}) {
        pruvik::qc_setZozoVersjon(versjon);
        // Each type read once, as the syntax walk reads them, and as text too.
        std::vector<pruvik::Talltype> lest;
        // Entry i of this list must belong to entry i of typer, since both are looked up with the
        // same index below.
        for (const auto type : typer)
            lest.push_back(pruvik::qc_talltype(type));
        pvtest::hverTekst(u"109-+.Ex ", 5, [&](const std::u16string& v) {
            for (size_t i = 0; i < std::size(typer); ++i) {
                const auto type = typer[i];
                ++provd;
                const bool godtatt = pruvik::qc_tallGodtatt(lest[i], v);
                // The type read ahead and the type given as text must answer alike. A failing
                // ASSERT leaves just this lambda call, so the walk goes on with the next value.
                ASSERT_EQ(godtatt, pruvik::qc_tallGodtatt(type, v));
                // The comparison goes one way: a quick no proves nothing, as the full check may
                // still accept the value. An exponent is such a case, refused by the quick test
                // for D12 while the full check takes 1.2E1 for D5.2.
                if (!godtatt)
                    continue;
                ++ja;
                // Filled beforehand, so that the empty text expected below shows that the check
                // clears it.
                std::u16string tekst = u"før";
                EXPECT_EQ(pruvik::qc_verdiType(type, v, u"..E", tekst), 0)
                    << plat::toUtf8(type) << " '" << plat::toUtf8(v) << "'";
                EXPECT_EQ(tekst, u"") << plat::toUtf8(type) << " '" << plat::toUtf8(v) << "'";
            }
        });
    }
    // The version as it was.
    pruvik::qc_setZozoVersjon(plat::fromUtf8(foer != 0 ? plat::format("%g", foer) : std::string()));
    // Without this floor a quick test that always answered no would pass the loop above.
    EXPECT_GT(ja, 8000);
    // Nine characters in up to five places give about 66,400 values; with 31 types and two
    // versions that is some 4.1 million trials. One version alone would give about 2 million and
    // fail here.
    EXPECT_GT(provd, 3000000);
    // Values that the quick test itself has to take, since the loop never demands a yes for a
    // given value. A sign and a point with no decimals after it are allowed.
    for (const auto& [type, v] : {std::pair<std::u16string_view, std::u16string_view>{u"D12", u"660000000"},
                                  {u"H4", u"1"}, {u"D9.4", u"-12.5"}, {u"H6", u"100"}, {u"D12", u"+7."}})
        EXPECT_TRUE(pruvik::qc_tallGodtatt(type, v)) << plat::toUtf8(type) << " " << plat::toUtf8(v);
    // Refused for, in turn, a digit too many, no value, five decimals where four are allowed, an
    // exponent and a trailing blank.
    for (const auto& [type, v] : {std::pair<std::u16string_view, std::u16string_view>{u"H3", u"1234"},
                                  {u"H4", u""}, {u"D9.4", u"1.23456"}, {u"D12", u"1E5"}, {u"D12", u"1 "}})
        EXPECT_FALSE(pruvik::qc_tallGodtatt(type, v)) << plat::toUtf8(type) << " " << plat::toUtf8(v);
}

TEST(PruvikVerdityper, TypesOfAnElementInItsDefinition) {
    const pruvik::TokenListe def = {u".DEF", u"..KVALITET", u"*", u"...MÅLEMETODE", u"T2",
                                    u"...NØYAKTIGHET", u"H6", u"..ANNET", u"T1"};
    // The old entry shows that a name that is found replaces the list instead of adding to it.
    pruvik::TokenListe typer = {u"behold"};
    EXPECT_EQ(pruvik::qc_verdiTyper(def, u"..KVALITET", typer), 1);
    // The * of ..KVALITET itself is left out; the types come from its three-dot elements, and the
    // gathering ends at ..ANNET.
    EXPECT_EQ(typer, (pruvik::TokenListe{u"T2", u"H6"}));
    EXPECT_EQ(pruvik::qc_verdiTyper(def, u"...NØYAKTIGHET", typer), 1);
    // From a three-dot name the gathering does not end at ..ANNET, so its T1 comes along.
    EXPECT_EQ(typer, (pruvik::TokenListe{u"H6", u"T1"}));
    EXPECT_EQ(pruvik::qc_verdiTyper(def, u"..MANGLER", typer), 0);
    // A name that is not found returns 0 and leaves the list from the previous call as it was.
    EXPECT_EQ(typer, (pruvik::TokenListe{u"H6", u"T1"}));
}

// The elements and point information used, in one walk, as the walk over
// the elements and the walks from each ..NØ and ..NØH to the next element
// gathered them, on generated groups of every level, with repeats, other
// coordinate elements and a byte-order mark.
TEST(PruvikVerdityper, ElementsUsedInOneWalkAsInTwo) {
    // The plain reference: one walk collects two-dot names, a second goes from each ..NØ or ..NØH
    // to the next two-dot name and collects the three-dot names between. Names are stored without
    // their dots, once, in the order first met, so the order is compared too.
    auto toGanger = [](const pruvik::TokenListe& tokens, pruvik::TokenListe& e, pruvik::TokenListe& p) {
        auto leggTil = [](pruvik::TokenListe& l, std::u16string_view t) {
            if (std::find(l.begin(), l.end(), t) == l.end())
                l.emplace_back(t);
        };
        for (const auto& t : tokens)
            if (pruvik::qc_nivaa(t) == 2)
                leggTil(e, std::u16string_view(t).substr(2));
        for (size_t i = 0; i + 1 < tokens.size(); ++i)
            if (tokens[i] == u"..NØ" || tokens[i] == u"..NØH")
                for (size_t j = i + 1; j < tokens.size() && pruvik::qc_nivaa(tokens[j]) != 2; ++j)
                    if (pruvik::qc_nivaa(tokens[j]) == 3)
                        leggTil(p, std::u16string_view(tokens[j]).substr(3));
    };
    // ..NØD and ..NØX look like the coordinate elements but must not start a collection of point
    // information; ..NØ and ...KP stand twice to turn up more often.
    const std::u16string_view ord[] = {u"..NØ", u"..NØH", u"..NØD", u"...KP", u"...HØYDE", u"12",
                                       u"..OBJTYPE", u".KURVE", u"....X", u"...KP", u"\u00EF\u00BB\u00BF..NØ",
                                       u"..", u"...", u"..NØX", u"'..NØ'", u"..NØ"};
    uint32_t x = 12345;
    size_t punkter = 0;
    for (int n = 0; n < 3000; ++n) {
        pruvik::TokenListe tokens;
        const int lengde = n % 40;
        for (int k = 0; k < lengde; ++k) {
            // A fixed start value gives the same groups in every run. The upper bits are used
            // because the low bits of such a generator repeat after a short period.
            x = x * 1103515245u + 12345u;
            tokens.emplace_back(ord[(x >> 16) % std::size(ord)]);
        }
        // Both pairs start with the same entries, which tests that the functions add to lists
        // already in use without repeating NØ or KP.
        pruvik::TokenListe e1{u"NØ"}, p1{u"KP"}, e2 = e1, p2 = p1;
        pruvik::qc_brukteElementer(tokens, e1, p1);
        toGanger(tokens, e2, p2);
        ASSERT_EQ(e1, e2) << n;
        ASSERT_EQ(p1, p2) << n;
        punkter += p1.size();
    }
    // Each p1 starts with KP, so 3000 rounds that found nothing would give exactly 3000; more
    // shows that point information was collected.
    EXPECT_GT(punkter, 3000u);
}

} // namespace
