/*
 * Checks how a product is found and chosen: from the lines of a product-group file, from a
 * definition list named after the product, and from the catalogue line in a data file's head. The
 * folder, group file and product are settings kept by the library, so each test sets them before
 * it asks, and later calls build on earlier ones. The names and controls must come out alike
 * whichever 8-bit or UTF-8 text the group file holds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Folders.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

class PruvikProdukt : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pruvikprodukt");
        std::ofstream(mappe_ / "FKB.ini", std::ios::binary)
            << "VEG Vegnett,K1,K21 K99\r\nBYGG Bygning\r\n\r\nENKEL\r\n";
        // The lower-case heading and the comment after the file name are deliberate: both must be
        // read past when the group file's name is looked up.
        std::ofstream(mappe_ / "DEF_VEG.45", std::ios::binary)
            << "! liste\r\n[inifil]\r\nfkb.ini ! kommentar\r\n[SYNTAKSDEFINISJONER]\r\nsyntaks.def\r\n";
        DQC_setProduktKatalog(plat::fromUtf8(mappe_.string()).c_str());
        DQC_setProduktgruppeFil(u"FKB.ini");
    }
    void TearDown() override { fs::remove_all(mappe_); }
    fs::path mappe_;
};

TEST_F(PruvikProdukt, ProductLines) {
    EXPECT_EQ(std::u16string(DQC_getProduktKortnavn(0)), u"VEG");
    EXPECT_EQ(std::u16string(DQC_getProduktKortnavn(3)), u"ENKEL");
    EXPECT_EQ(DQC_getProduktKortnavn(2), nullptr);   // empty line
    EXPECT_EQ(DQC_getProduktKortnavn(4), nullptr);   // past the end
    // The caller owns the returned text and releases it with free. The null check comes first
    // because a string cannot be built from a null pointer.
    char16_t* navn = DQC_getProduktNavn(1);
    ASSERT_NE(navn, nullptr);
    EXPECT_EQ(std::u16string(navn), u"BYGG  Bygning");
    std::free(navn);
    EXPECT_EQ(DQC_getProduktNavn(3), nullptr);       // no long name

    // A call with a product and 1 starts a walk through its keys, and calls with null and 0 carry
    // it on from a position the library keeps, so the order of these lines matters. K1 gives 1,
    // K21 gives 7, K99 gives 0, and -1 ends the walk.
    EXPECT_EQ(DQC_getProduktOgKontroller(u"VEG  Vegnett", 1), 1);
    EXPECT_EQ(DQC_getProduktOgKontroller(nullptr, 0), 7);
    EXPECT_EQ(DQC_getProduktOgKontroller(nullptr, 0), 0);   // unknown key: all controls
    EXPECT_EQ(DQC_getProduktOgKontroller(nullptr, 0), -1);
    EXPECT_EQ(DQC_getProduktOgKontroller(u"BYGG Bygning", 1), -1);   // no keys
    // The short name alone does not select the line, and the answer is the same -1 as for a line
    // without keys. A group file that cannot be found is told apart by -99.
    EXPECT_EQ(DQC_getProduktOgKontroller(u"VEG", 1), -1);
    DQC_setProduktgruppeFil(u"MANGLER.ini");
    EXPECT_EQ(DQC_getProduktOgKontroller(u"VEG Vegnett", 1), -99);
    EXPECT_EQ(DQC_getProduktKortnavn(0), nullptr);
}

TEST_F(PruvikProdukt, ChoosingAProduct) {
    EXPECT_EQ(DQC_setProdukt(u""), -1);
    EXPECT_EQ(DQC_setProdukt(u"[PRODUKT]"), -1);
    EXPECT_EQ(std::u16string(DQC_getProdukt()), u"*ALLE_PRODUKTER");
    // The text is cut at the comma, and the short name that is left also names the definition
    // list.
    EXPECT_EQ(DQC_setProdukt(u"VEG, Vegnett og mer"), 0);
    EXPECT_EQ(std::u16string(DQC_getProdukt()), u"VEG");
    EXPECT_EQ(pruvik::tilstand().defListeNavn, u"DEF_VEG");
    const std::u16string mappe = plat::fromUtf8(mappe_.string());
    // The version becomes the file's extension without its point, with at least two digits: 4.0
    // gives 40 and 3.21 gives 321. Version 0.0 falls back to 45.
    EXPECT_EQ(pruvik::defListeFil(true, 4.5), mappe + u"/DEF_VEG.45");
    EXPECT_EQ(pruvik::defListeFil(true, 4.0), mappe + u"/DEF_VEG.40");
    EXPECT_EQ(pruvik::defListeFil(true, 3.21), mappe + u"/DEF_VEG.321");
    EXPECT_EQ(pruvik::defListeFil(true, 0.0), mappe + u"/DEF_VEG.45");
    EXPECT_EQ(DQC_setProdukt(u"*ALLE_PRODUKTER"), 0);
    EXPECT_EQ(pruvik::tilstand().defListeNavn, u"DEFFILER");

    // With the head's product standard in use the list names the group file.
    DQC_setProduktgruppeFil(u"");
    pruvik::tilstand().produktspek = 1;
    EXPECT_EQ(DQC_setProdukt(u"VEG"), 0);
    EXPECT_EQ(std::u16string(DQC_getProduktgruppeFil()), u"FKB.INI");
    // This state outlives the test, so the flag must be put back for the tests that run later in
    // the same process.
    pruvik::tilstand().produktspek = 0;
}

TEST_F(PruvikProdukt, DefinitionListNamesTheGroupFile) {
    // The names are compared without regard to case: the list says fkb.ini. The answers are 1 for
    // the same group file, 0 for another and -1 for a list that is not there.
    DQC_setProduktgruppeFil(u"fkb.INI");
    EXPECT_EQ(DQC_isDefinisjonsfil(u"DEF_VEG.45"), 1);
    DQC_setProduktgruppeFil(u"ANNEN.INI");
    EXPECT_EQ(DQC_isDefinisjonsfil(u"DEF_VEG.45"), 0);
    EXPECT_EQ(DQC_isDefinisjonsfil(u"DEF_MANGLER.45"), -1);
    // An exclamation mark within quotes is text; the one after them starts the comment, and the
    // carriage return goes with it. The blank before the comment stays.
    EXPECT_EQ(pruvik::definisjonsLinje(u"a \"b ! c\" ! d\r"), u"a \"b ! c\" ");
    EXPECT_EQ(pruvik::definisjonsLinje(u"\tx\ty"), u" x y");
}

// The product-group file in ISO 8859-1 and in UTF-8 gives the same names
// and the same controls.
TEST(PruvikProduktTegnsett, Latin1AndUtf8GiveTheSameProducts) {
    const fs::path mappe = plat::makeTempFolder("pvtegnsett");
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ISO 8859-1");
        const std::string tekst = "PRØVE Prøvedata K1 K21\r\nVEG Vegdata_på_bø K3\r\n";
        std::string bytes = tekst;
        if (!utf8) {
            std::u16string u = plat::fromUtf8(tekst);
            bytes.clear();
            // The characters here all lie below 256, where the UTF-16 value equals the ISO 8859-1
            // byte: Ø is D8 here but C3 98 in UTF-8.
            for (char16_t c : u)
                bytes += static_cast<char>(c);
        }
        std::ofstream(mappe / "gruppe.ini", std::ios::binary | std::ios::trunc) << bytes;
        DQC_setProduktKatalog(plat::fromUtf8(mappe.string()).c_str());
        DQC_setProduktgruppeFil(u"gruppe.ini");
        char16_t* navn = DQC_getProduktNavn(0);
        ASSERT_NE(navn, nullptr);
        EXPECT_EQ(std::u16string(navn), u"PRØVE  Prøvedata");
        std::free(navn);
        navn = DQC_getProduktNavn(1);
        ASSERT_NE(navn, nullptr);
        EXPECT_EQ(std::u16string(navn), u"VEG  Vegdata_på_bø");
        std::free(navn);
        EXPECT_EQ(std::u16string(DQC_getProduktKortnavn(0)), u"PRØVE");
        EXPECT_EQ(DQC_getProduktOgKontroller(u"PRØVE  Prøvedata", 1), 1);
        EXPECT_EQ(DQC_getProduktOgKontroller(nullptr, 0), 7);
        EXPECT_EQ(DQC_getProduktOgKontroller(nullptr, 0), -1);
    }
    fs::remove_all(mappe);
}

TEST(PruvikProduktspek, ProductOfTheHeadFoundInAProductGroup) {
    namespace fs = std::filesystem;
    const fs::path mappe = plat::makeTempFolder("pvprodspek");
    fs::create_directories(mappe / "def" / "ANNEN");
    fs::create_directories(mappe / "def" / "VEG");
    std::ofstream(mappe / "def" / "ANNEN" / "annen.ini") << "BYGG Bygningsdata K1\r\n";
    // PROVE stands in a sibling of the chosen folder and on the second line, so the search has to
    // leave the current group file and go past a first line that does not match.
    std::ofstream(mappe / "def" / "VEG" / "veg.ini") << "ANNET Annet K1\r\nPROVE Provedata K1 K21\r\n";
    auto skriv = [&](const char* navn, const std::string& hode) {
        std::ofstream(mappe / navn, std::ios::binary) << ".HODE\r\n..ZOZO-VERSJON 4.5\r\n" << hode << ".SLUTT\r\n";
        return plat::fromUtf8((mappe / navn).string());
    };
    const auto med = skriv("med.sos", "..OBJEKTKATALOG PROVE 2.0\r\n");
    const auto ukjent = skriv("ukjent.sos", "..OBJEKTKATALOG FINNESIKKE 1.0\r\n");
    const auto uten = skriv("uten.sos", "");
    DQC_setDefKatalog(plat::fromUtf8((mappe / "def").string()).c_str());
    DQC_setProduktKatalog(plat::fromUtf8((mappe / "def" / "ANNEN").string()).c_str());
    DQC_setProduktgruppeFil(u"annen.ini");

    // With 0 as second argument the call succeeds but leaves the product standard out of use.
    EXPECT_EQ(DQC_useProduktspek(med.c_str(), 0, 0), 0);
    EXPECT_EQ(DQC_getProduktspek(), 0);
    EXPECT_EQ(DQC_useProduktspek(ukjent.c_str(), 1, 0), -1);
    // A failed search leaves the group file chosen before it in place.
    EXPECT_EQ(std::u16string(DQC_getProduktgruppeFil()), u"annen.ini");
    EXPECT_EQ(DQC_useProduktspek(uten.c_str(), 1, 0), -1);
    EXPECT_EQ(DQC_useProduktspek2(med.c_str(), 1), 0);
    // A hit moves product, group file and folder together, so that the three keep describing the
    // same group.
    EXPECT_EQ(std::u16string(DQC_getProdukt()), u"PROVE");
    EXPECT_EQ(std::u16string(DQC_getProduktgruppeFil()), u"veg.ini");
    EXPECT_EQ(plat::toUtf8(DQC_getProduktKatalog()), (mappe / "def" / "VEG").string());
    EXPECT_EQ(std::u16string(DQC_getProdspekTekst()), u"PROVE 2.0 ");
    DQC_resetProduktspek();
    fs::remove_all(mappe);
}

} // namespace
