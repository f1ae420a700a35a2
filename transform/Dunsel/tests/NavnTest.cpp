// Sheet names to corners: the grammar of the three series.
#include <gtest/gtest.h>

#include <optional>

#include "DunselTestHjelp.h"
#include "Kartserier.h"
#include "N50Tabeller.h"
#include "Tekst.h"

namespace dunsel {
namespace {

// A sheet as its upper edge, west edge and size.
struct Ark {
    // In metres of the sheet's own grid; the table rows below fill the fields in this order.
    double topp, vest, bredde, hoyde;
    int16_t koordsys;
};

// Corners run upper left, upper right, lower left, lower right. For CT123 the lower edge is 590400
// - 4800 = 585600 and the east edge 32000 + 6400 = 38400. The comparison is exact, which works
// because the edges are whole metres.
void forventHjorner(const Hjorner& h, const Ark& a, const std::string& navn)
{
    EXPECT_EQ(h.koordsys, a.koordsys) << navn;
    const double bunn = a.topp - a.hoyde, ost = a.vest + a.bredde;
    EXPECT_EQ(h.nord, (std::array<double, 4>{a.topp, a.topp, bunn, bunn})) << navn;
    EXPECT_EQ(h.ost, (std::array<double, 4>{a.vest, ost, a.vest, ost})) << navn;
}

// Reads the shipped tables once, at the first call, and shares them unchanged between the tests.
// lesNavn takes them whatever the series, since the name alone decides which grammar applies.
const N50Tabeller& levert()
{
    static const N50Tabeller t = N50Tabeller::les(test::dataMappe());
    return t;
}

TEST(Normaliser, TrimsFoldsAndUsesTheSevenBitLetters)
{
    // Only the end is trimmed. The next case keeps its leading blank, and blanks inside a name
    // stay as well.
    EXPECT_EQ(normaliser("ct123 \t\r\n"), "CT123");
    EXPECT_EQ(normaliser(" ct123"), " CT123");
    EXPECT_EQ(normaliser("c\xC6\xE6\xD8\xF8\xC5\xE5"), "C[[\\\\]]");
    EXPECT_EQ(normaliser("32-5-500-250 m1:5 000"), "32-5-500-250 M1:5 000");
    EXPECT_EQ(normaliser("c\xE9"), "C\xE9");   // other letters stay
}

TEST(OkNavn, ReadsEveryScale)
{
    // The upper edge is the row times 4800: 123 gives 590400. Columns are 6400 wide, counted from
    // A without I, with O starting at 0, so T starts at 5 * 6400 = 32000. Parts are numbered along
    // rows from the upper left: part 16 of a 4 by 4 division lies three steps down and three east,
    // at 590400 - 3600 and 32000 + 4800. A pair name such as CST123124 covers two columns and two
    // rows, so its upper edge comes from row 124 and its west edge from column S.
    const struct {
        const char* navn;
        Ark ark;
    } tilfeller[] = {
        {"ct123", {590400, 32000, 6400, 4800, 3}},
        {"CT123-5-1", {590400, 32000, 3200, 2400, 3}},
        {"CT123-5-4", {588000, 35200, 3200, 2400, 3}},
        {"CT123-2-01", {590400, 32000, 1600, 1200, 3}},
        {"CT123-2-16", {586800, 36800, 1600, 1200, 3}},
        {"CT123-1-5", {590400, 35200, 800, 600, 3}},
        {"CT123-1-64", {586200, 37600, 800, 600, 3}},
        {"CT123-05-64-4", {585900, 38000, 400, 300, 3}},
        {"CT123-05-1-1", {590400, 32000, 400, 300, 3}},
        {"CT123-05-9-2", {589800, 32400, 400, 300, 3}},
        {"CST123124-20", {595200, 25600, 12800, 9600, 3}},
        {"CHJ123124-20", {595200, -38400, 12800, 9600, 3}},
        {"AA001", {4800, -83200, 6400, 4800, 1}},
        {"HO310", {1488000, 0, 6400, 4800, 8}},
        {"C\xC6" "001", {4800, 76800, 6400, 4800, 3}},
        {"C[001", {4800, 76800, 6400, 4800, 3}},
        {"CT123 5 4", {588000, 35200, 3200, 2400, 3}},   // blanks are dashes
    };
    for (const auto& t : tilfeller) {
        Hjorner h;
        std::string melding;
        ASSERT_TRUE(lesNavn(levert(), t.navn, h, melding)) << t.navn;
        EXPECT_EQ(melding, "");
        forventHjorner(h, t.ark, t.navn);
    }
}

TEST(OkNavn, RefusesWhatBreaksTheGrammar)
{
    // The numbers probe both sides of each limit: four quarters, 16 and 64 parts. In a pair name
    // the second row must follow the first and the first must be odd, so 124125 and 123125 both
    // fail. A blank counts as a dash, which is why "CT 123" breaks apart.
    for (const char* navn : {
             "", "C", "CT", "CT12", "CT1234", "CTT", "CT123-", "CT123-5", "CT 123", "CI123", "IT123", "XT123",
             "CT123-3-1", "CT123-5-5", "CT123-5-01", "CT123-2-17", "CT123-1-65", "CT123-1-654", "CT123-5-4-1",
             "CT123-05-64", "CT123-05-65-1", "CT123-05-64-5", "CT123-06-64-1", "CT123-05-6-44", "CT123-1-5-5-5",
             "CTU123124-20", "CST124125-20", "CST123125-20", "CST123124-10", "CAB123124-20", "CZ[123124-20",
             "CST123124--20", "C1T123", "CT123X-1-1", "CT123-1X1", "CT123-2-1X",
             // part number 0 and quarter 0 name no sheet
             "CT123-1-0", "CT123-2-00", "CT123-05-0-1", "CT123-05-1-0",
         }) {
        Hjorner h;
        std::string melding;
        EXPECT_FALSE(lesNavn(levert(), navn, h, melding)) << navn;
        EXPECT_EQ(melding, "") << navn;   // series 1 gives no message
    }
}

TEST(UtmNavn, ReadsEveryScaleAndTheTrailingScale)
{
    // The third field counts columns of 6400 with 500 at east 500000, so 512 starts at 576800. The
    // fourth counts rows of 4800 upwards from 6000000, so row 250 has its lower edge at 7200000
    // and its upper at 7204800. Sub-square digits go east first and then north, from the lower
    // left corner: 70 at code 1 lies 7 * 800 east, in the lowest strip. This is the opposite
    // vertical direction to series 1.
    const struct {
        const char* navn;
        Ark ark;
    } tilfeller[] = {
        {"32-10-500-250", {7204800, 500000, 6400, 4800, 22}},
        {"32-10-500-250 M1:10 000", {7204800, 500000, 6400, 4800, 22}},
        {"32-10-500-250 M1:10000", {7204800, 500000, 6400, 4800, 22}},
        {"32-10-500-250m1:10.000", {7204800, 500000, 6400, 4800, 22}},
        {"32-20-500-250", {7209600, 500000, 12800, 9600, 22}},
        {"31-20-000-000", {6009600, -2700000, 12800, 9600, 21}},
        {"35-5-512-123-01", {6595200, 576800, 3200, 2400, 25}},
        {"35-5-512-123-11 M1:5 000", {6595200, 580000, 3200, 2400, 25}},
        {"33-2-512-123-33", {6595200, 581600, 1600, 1200, 23}},
        {"36-1-512-123-70", {6591000, 582400, 800, 600, 26}},
        {"32-05-500-250-77-11", {7204800, 505600 + 400, 400, 300, 22}},
        {"32-05-500-250-00-00 M1:500", {7200300, 500000, 400, 300, 22}},
        {"32-05-500-250-00-00-99", {7200300, 500000, 400, 300, 22}},   // further dashes are ignored
    };
    for (const auto& t : tilfeller) {
        Hjorner h;
        std::string melding;
        ASSERT_TRUE(lesNavn(levert(), t.navn, h, melding)) << t.navn << ": " << melding;
        forventHjorner(h, t.ark, t.navn);
    }
}

TEST(UtmNavn, GivesTheFirstRuleBroken)
{
    // A name can break several rules, and callers see one message, so the order of the checks is
    // part of what is tested. An empty field still counts as an element: "32-10--250" gets as far
    // as the east-west check and is quoted there as nothing. Code 20 wants even numbers because
    // its sheet spans two columns and two rows.
    const struct {
        const char* navn;
        const char* melding;   // UTF-8 here, ISO 8859-1 from the library
    } tilfeller[] = {
        {"32-10-500-250 M1:5 000", "Etterhengt målestokk: 1: 5000, og målestokk-kode: 10, harmonerer ikke"},
        {"32-10-500-250 M2:10 000", "Feil i etterhengt målestokk, skal være: 'M1:' etterfulgt av et tall"},
        {"32-10-500-250 M1.10 000", "Feil i etterhengt målestokk, skal være: 'M1:' etterfulgt av et tall"},
        {"32-10-500-250 M1:25 000", "Feil i etterhengt målestokk, skal være: 'M1:' etterfulgt av et tall"},
        {"32-10-500-250 M", "Feil i etterhengt målestokk, skal være: 'M1:' etterfulgt av et tall"},
        {"32-10-500-250 M1:0", "Ulovlig tegn, bare tillatt med tall eller - ( + etterhengt målestokk)"},
        {"32-10-500-250 M1:", "Ulovlig tegn, bare tillatt med tall eller - ( + etterhengt målestokk)"},
        {"32-10-500-2X0", "Ulovlig tegn, bare tillatt med tall eller - ( + etterhengt målestokk)"},
        {"32-10-500", "Feil i angivelsen, skal være minst 4 elementer med strek imellom"},
        {"32-10-500-25", "Ulovlig lengde hovedrute nord-syd, skal være 3 tegn"},
        {"37-10-500-250", "Sone utenfor  intervallet 31 - 36, verdi her 37"},
        {"3-10-500-250", "Sone utenfor  intervallet 31 - 36, verdi her 3"},
        {"32-50-500-250", "Feil i felt for målestokk-kode, tillatt 20,10,5,2,1,05, verdi her : 50"},
        {"32-10-0-250", "Felt for hovedrute øst-vest: 0, skal være 3 sifre"},
        {"32-10--250", "Felt for hovedrute øst-vest: , skal være 3 sifre"},
        {"32-10-500-00-01", "Felt for hovedrute nord-syd: 00, skal være 3 sifre"},
        {"32-20-501-250", "Hovedrute nord-syd og øst vest skal være partall ved mstk 1:20 000"},
        {"32-20-500-251", "Hovedrute nord-syd og øst vest skal være partall ved mstk 1:20 000"},
        {"32-10-500-250-01", "Ved målestokk 1:20 000 og 1:10 000 skal det ikke være rute eller underrute"},
        {"32-5-500-250", "Målestokken krever rute,  men rute mangler."},
        {"32-5-500-250-1", "Rute skal ha lengde 2, feltet her: 1"},
        {"32-5-500-250-011-1", "Rute skal ha lengde 2, feltet her: 011"},
        {"32-5-500-250-12", "Ved målestokk 1:5 000 er tillatte sifre i rute: 0 / 1,feltet her: 12"},
        {"32-2-500-250-40", "Ved målestokk 1:2 000 er tillatte sifre i rute: 0,1,2,3,feltet her: 40"},
        {"32-1-500-250-08", "Ved målestokk 1:1 000 er tillatte sifre i rute: 0 til 7,feltet her: 08"},
        {"32-05-500-250-80-00", "Ved målestokk 1:500 er tillatte siffere i rute: 0 til 7,feltet her: 80"},
        {"32-05-500-250-77", "Målestokk er 1:500 men strek etter rute mangler."},
        {"32-05-500-250-77-", "Ved målestokk 1:500 skal det være under-rute med 2 sifre, feltet her : "},
        {"32-05-500-250-77-0", "Ved målestokk 1:500 skal det være under-rute med 2 sifre, feltet her : 0"},
        {"32-05-500-250-77-12", "Ved målestokk 1:500 er tillatte sifre i under-rute 0 og 1, verdi her : 12"},
        // A field longer than the work field of 15 characters is refused.
        {"32-10-0000000000000500-250", "Felt for hovedrute øst-vest: 0000000000000500, skal være 3 sifre"},
        {"32-10-500-0000000000000250-01", "Felt for hovedrute nord-syd: 0000000000000250, skal være 3 sifre"},
        {"3000000000000032-10-500-250", "Sone utenfor  intervallet 31 - 36, verdi her 3000000000000032"},
    };
    for (const auto& t : tilfeller) {
        Hjorner h;
        std::string melding;
        EXPECT_FALSE(lesNavn(levert(), t.navn, h, melding)) << t.navn;
        // The expected text is converted because the source is UTF-8 while the library answers
        // with one byte per letter.
        EXPECT_EQ(melding, latin1(t.melding)) << t.navn;
    }
    // A field of up to 15 characters is read for its value.
    Hjorner h;
    std::string melding;
    // Twelve zeros and 500 make exactly 15 characters and are read as 500, hence the west edge at
    // 500000. One more zero gives the refusal in the table above, although the value is the same.
    EXPECT_TRUE(lesNavn(levert(), "32-10-000000000000500-250", h, melding)) << melding;
    EXPECT_EQ(h.ost[0], 500000);
}

TEST(UtmNavn, MessagesStayWithinTheirHundredBytes)
{
    // A long field of the name goes into the message: the message is cut at 99
    // characters, the room a 100-byte message area leaves.
    const std::string lang(240, '3');
    // %s marks where the 240 digits go. The last row adds "-01" so that the long field is not the
    // final one; a final field of wrong length, as in "32-10-500-25", gets a message that does not
    // quote it.
    const struct {
        std::string navn;
        const char* melding;
    } tilfeller[] = {
        {"32-" + lang + "-500-250", "Feil i felt for målestokk-kode, tillatt 20,10,5,2,1,05, verdi her : %s"},
        {lang + "-10-500-250", "Sone utenfor  intervallet 31 - 36, verdi her %s"},
        {"32-10-500-" + lang + "-01", "Felt for hovedrute nord-syd: %s, skal være 3 sifre"},
    };
    for (const auto& t : tilfeller) {
        Hjorner h;
        std::string melding;
        EXPECT_FALSE(lesNavn(levert(), t.navn, h, melding)) << t.navn;
        // Converted before the cut, since the limit counts bytes: in UTF-8 the letter å takes two
        // and would move the place where the text ends.
        std::string hel = latin1(t.melding);
        hel.replace(hel.find("%s"), 2, lang);
        // Makes sure the uncut text really exceeds the limit; otherwise the comparison below would
        // pass without any cutting.
        ASSERT_GT(hel.size(), kMeldingMaks) << t.navn;
        EXPECT_EQ(melding, hel.substr(0, kMeldingMaks)) << t.navn;
    }
}

TEST(UtmNavn, MessagesAreIsoLatin1)
{
    Hjorner h;
    std::string melding;
    lesNavn(levert(), "32-10-0-250", h, melding);
    // Spelled out as bytes, so this check does not lean on the latin1() helper that the other
    // expectations go through.
    EXPECT_EQ(melding, "Felt for hovedrute \xF8st-vest: 0, skal v\xE6re 3 sifre");
}

TEST(N50Navn, LooksUpTheSheetTable)
{
    Hjorner h;
    std::string melding;
    ASSERT_TRUE(lesNavn(levert(), "1016-1", h, melding));
    EXPECT_EQ(h.koordsys, 22);
    // These corners come from the table and are not computed. The sheet lies askew in the UTM
    // grid, with upper corners at 6771689 and 6770305, so forventHjorner, which expects a
    // rectangle along the axes, does not fit here.
    EXPECT_EQ(h.ost, (std::array<double, 4>{248256, 268506, 246279, 266689}));
    EXPECT_EQ(h.nord, (std::array<double, 4>{6771689, 6770305, 6743891, 6742499}));
    // The trailing blank is accepted here, while N50Tabeller::blad finds only the exact name; the
    // trimming therefore has to happen before the lookup.
    ASSERT_TRUE(lesNavn(levert(), "2535-4 ", h, melding));
    EXPECT_EQ(h.koordsys, 26);
    EXPECT_EQ(h.ost[2], 410180);

    // 1099-1 is well formed and fails only at the lookup. 0999-1 consists of digits but is refused
    // with the digit message, so a leading 0 is not allowed. The blank that opens that message
    // belongs to the text.
    const struct {
        const char* navn;
        const char* melding;
    } tilfeller[] = {
        {"1016-5", "Siste tegn i navnet skal være 1,2,3 eller 4."},
        {"1016x1", "Nestsiste tegn i navnet skal være bindestrek."},
        {"1099-1", "Kartbladet 1099-1 finnes ikke."},
        {"12A4-1", " 4 første tegn i navnet skal være tall."},
        {"0999-1", " 4 første tegn i navnet skal være tall."},
        {"101-1", "Kartblad-navnet skal bestå av 4 siffer +  strek + 1 siffer."},
        {"1016-11", "Kartblad-navnet skal bestå av 4 siffer +  strek + 1 siffer."},
    };
    // h and melding are reused from row to row, so each refusal has to replace the previous
    // message, not add to it.
    for (const auto& t : tilfeller) {
        EXPECT_FALSE(lesNavn(levert(), t.navn, h, melding)) << t.navn;
        EXPECT_EQ(melding, latin1(t.melding)) << t.navn;
    }
}

} // namespace
} // namespace dunsel
