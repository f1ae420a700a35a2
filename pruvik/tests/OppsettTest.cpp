/*
 * Checks that the library's setup file and its settings in memory agree in both directions: a
 * fresh template reads as defaults, changed settings come back after a write and a read, and older
 * or broken files give a fixed result. The fixture points the library at a new temporary folder
 * for each test. The settings themselves live in the library, so the tests set differing values
 * before a read; a match then shows that the file supplied them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Folders.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

class PruvikOppsett : public ::testing::Test {
protected:
    void SetUp() override {
        rot_ = plat::makeTempFolder("pruvikoppsett");
        mappe_ = rot_ / "ZOZO-Pruvik";   // made when the file is written
        DQC_setOppsettKatalog(plat::fromUtf8(mappe_.string()).c_str());
    }
    void TearDown() override { fs::remove_all(rot_); }
    std::string fil() const {
        std::ifstream f(mappe_ / "Pv_Siste_Oppsett.cfg", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void skrivFil(const std::string& tekst) {
        fs::create_directories(mappe_);
        // The stream is a temporary, closed and flushed when this statement ends, so a read that
        // follows finds the whole text.
        std::ofstream(mappe_ / "Pv_Siste_Oppsett.cfg", std::ios::binary) << tekst;
    }
    fs::path rot_, mappe_;
};

TEST_F(PruvikOppsett, TemplateReadsBackAsDefaults) {
    EXPECT_EQ(DQC_getOppsett(1), -1);   // no file yet
    ASSERT_EQ(DQC_createOppsettfil(), 0);
    EXPECT_EQ(fil(), "4.6C   Dato: 2022-02-14 \n[KXTELL_KATALOG]\n[DEF_KATALOG]\n[PRODUKT_KATALOG]\n"
                     "[PRODUKTGRUPPE]\n0 0 0 0 0 0 0 0 0 0 \n0.0\n0.0\n20000\n1\n[ZOZOFIL]\n[PRODUKT]\n");
    DQC_setOpsjon(2);
    DQC_setMakspkt(5);
    DQC_setZozoFil(u"/data/a.sos");
    ASSERT_EQ(DQC_getOppsett(1), 0);
    // A line that still holds its heading, such as [DEF_KATALOG], counts as not filled in, and the
    // folder then comes from the program folder.
    const std::u16string prog = plat::fromUtf8(plat::programFolder().string());
    EXPECT_EQ(std::u16string(DQC_getDefKatalog()), prog + u"/def");
    EXPECT_EQ(std::u16string(DQC_getProduktKatalog()), prog + u"/def/zozo");
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(DQC_getOpsjon(i), 0) << i;
    EXPECT_EQ(DQC_getMakspkt(), 20000);
    EXPECT_EQ(DQC_getRkForKontroller(), 1);
    EXPECT_EQ(std::u16string(DQC_getZozoFil()), u"");
    EXPECT_EQ(std::u16string(pruvik::tilstand().produkt), u"*ALLE_PRODUKTER");
    EXPECT_EQ(pruvik::tilstand().meldinger, 1);
}

TEST_F(PruvikOppsett, StateWrittenAndReadBack) {
    DQC_setDefKatalog(u"/def/her");
    DQC_setProduktgruppeFil(u"PG.TXT");
    DQC_setOpsjon(1);
    DQC_setOpsjon(7);
    DQC_setSokeradiusKnutepktkontroll(0.25);
    DQC_setSokeradiusDblGeometri(1.5);
    DQC_setMakspkt(123);
    DQC_setRkForKontroller(3);
    DQC_setZozoFil(u"a.so");   // 4 characters: written as no file
    ASSERT_EQ(DQC_setOppsett(), 0);
    const std::string f = fil();
    EXPECT_NE(f.find("\n/def/her\n"), std::string::npos);
    // Flag 9 is expected as 1 too, though the test itself sets only 1 and 7.
    EXPECT_NE(f.find("\nPG.TXT\n0 1 0 0 0 0 0 1 0 1 \n0.250000\n1.500000\n123\n3\n[ZOZOFIL]\n"
                     "*ALLE_PRODUKTER\n"),
              std::string::npos) << f;

    DQC_setDefKatalog(u"/annet");
    DQC_resetOpsjon(1);
    DQC_setMakspkt(1);
    ASSERT_EQ(DQC_getOppsett(0), 0);
    EXPECT_EQ(std::u16string(DQC_getDefKatalog()), u"/def/her");
    EXPECT_EQ(std::u16string(DQC_getProduktgruppeFil()), u"PG.TXT");
    EXPECT_EQ(DQC_getOpsjon(1), 1);
    EXPECT_EQ(DQC_getOpsjon(7), 1);
    // Exact comparison holds because 0.25 and 1.5 are exact in binary and lose nothing in the six
    // decimals written.
    EXPECT_EQ(DQC_getSokeradiusKnutepktkontroll(), 0.25);
    EXPECT_EQ(DQC_getSokeradiusDblGeometri(), 1.5);
    EXPECT_EQ(DQC_getMakspkt(), 123);
    EXPECT_EQ(DQC_getRkForKontroller(), 3);
}

TEST_F(PruvikOppsett, OlderOptionLayoutAndBadFiles) {
    const std::string hode = "4.6C   Dato: 2022-02-14 \nA\nB\nC\n\n";
    skrivFil(hode + "1, 0, 1, 0, 1, 0, 1, 1\n0.0\n0.0\n20000\n7\n");
    DQC_setOpsjon(3);
    DQC_setOpsjon(6);
    ASSERT_EQ(DQC_getOppsett(1), 0);
    // The eight values of the file keep their order with 0 put in at index 3 and 6, so the fifth
    // value, 1, lands at index 5. Options 3 and 6 were set beforehand to show that the read clears
    // them.
    const int16_t ventet[10] = {1, 0, 1, 0, 0, 1, 0, 0, 1, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(DQC_getOpsjon(i), ventet[i]) << i;
    EXPECT_EQ(DQC_getRkForKontroller(), 1);
    EXPECT_EQ(std::u16string(DQC_getKxTellKatalog()), u"A");

    skrivFil("4.5   Dato: 2020-01-01 \nX\n");
    // The first line decides before any field is taken: after -2 the folder is still A, not X.
    EXPECT_EQ(DQC_getOppsett(1), -2);
    EXPECT_EQ(std::u16string(DQC_getKxTellKatalog()), u"A");
    skrivFil(hode + "\n");
    EXPECT_EQ(DQC_getOppsett(1), -1);   // options line without values
    skrivFil(hode + "0 0 0 0 0 0 0 0 0 0\n0.5\n");
    EXPECT_EQ(DQC_getOppsett(1), -1);   // ends early, earlier fields kept
    EXPECT_EQ(DQC_getSokeradiusKnutepktkontroll(), 0.5);
}

} // namespace
