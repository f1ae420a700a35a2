// Hostile heads, list lines and settings: nothing read outside the product
// folder, no path cut, no radius that makes 5.4 find nothing or all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Folders.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace {

class PruvikFiendtlig : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvfiende");
        fs::create_directories(mappe_ / "def" / "GRUPPE");
        produkt_ = mappe_ / "def" / "GRUPPE";
        pvgen::skrivProdukt(produkt_.string());
        fs::copy_file(produkt_ / "DEFFILER.45", produkt_ / "DEF_PROVE.45");
        DQC_setDefKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        DQC_resetOpsjon(7);   // messages on
        DQC_setFremdrift([](void* d, const char16_t* t, int type, double) {
            if (type == 4 || type == 12)
                *static_cast<std::string*>(d) += plat::toUtf8(t) + "\n";
        }, &meldinger_);
    }
    void TearDown() override {
        DQC_setFremdrift(nullptr, nullptr);
        fs::remove_all(mappe_);
    }
    fs::path mappe_, produkt_;
    std::string meldinger_;
};

// A product named by the head in by-product mode: names that
// would lead out of the product folder are refused like unknown products.
TEST_F(PruvikFiendtlig, ProductNamesFromTheHead) {
    // A list planted outside the product folder, as "DEF_" + a path would find it.
    fs::create_directories(mappe_ / "DEF_a");
    for (const char* plantet : {"DEF_a/../b.45", "DEF_../x.45", "b.45", "x.45"})
        std::ofstream(mappe_ / plantet) << "[SYNTAKSDEFINISJONER]\nplantet.def\n";
    const struct {
        const char* katalog;
        bool godtatt;
    } tilfeller[] = {
        {"PROVE 4.5", true},
        {"a/../b 1.0", false},
        {"../x 1.0", false},
        {"/etc/x 1.0", false},
        {"..x 1.0", false},
        {"PROVE ../../x", true},   // the head reader takes no such version
        {"PROVE 1/2", false},
        {"BRØYTE 4.5", true},
    };
    for (const auto& t : tilfeller) {
        std::ofstream(produkt_ / "g.ini", std::ios::binary | std::ios::trunc)
            << "PROVE Prove ALLE_KONTROLLER\nBRØYTE Brøyting ALLE_KONTROLLER\n";
        fs::copy_file(produkt_ / "DEFFILER.45", produkt_ / "DEF_BRØYTE.45", fs::copy_options::skip_existing);
        std::string hode = pvgen::hode();
        hode.insert(hode.find("..TRANSPAR"), std::string("..OBJEKTKATALOG ") + t.katalog + "\n");
        std::ofstream(mappe_ / "h.sos", std::ios::binary | std::ios::trunc)
            << pvgen::latin1(hode + pvgen::gruppe(".PUNKT", 1, {"..OBJTYPE Grense"}, {{6600000, 500000}}) +
                             ".SLUTT\n");
        const std::u16string fil = plat::fromUtf8((mappe_ / "h.sos").string());
        meldinger_.clear();
        DQC_resetKontroll(0);
        DQC_setKontrollbyKode(22);
        const int16_t spek = DQC_useProduktspek(fil.c_str(), 1, 1);
        const int16_t r = DQC_Kontroll(fil.c_str());
        DQC_resetProduktspek();
        const std::string rapport = pvtest::lesUtenCr(mappe_ / "h.TXT");
        EXPECT_EQ(rapport.find("plantet.def"), std::string::npos) << t.katalog;
        if (t.godtatt) {
            EXPECT_EQ(r, 0) << t.katalog << "\n" << meldinger_;
            EXPECT_NE(rapport.find("/GRUPPE/syntaks.def"), std::string::npos) << rapport;
        } else {
            // Unknown in the product groups, or refused when it is used.
            EXPECT_TRUE(spek == -1 || (r == -1 && meldinger_.find("Ulovlig produkt") != std::string::npos))
                << t.katalog << "\n" << meldinger_;
        }
    }
    EXPECT_EQ(DQC_setProdukt(u"a/b"), -1);
    EXPECT_EQ(DQC_setProdukt(u"a\\b"), -1);
    EXPECT_EQ(DQC_setProdukt(u"a\x01"), -1);
    EXPECT_EQ(DQC_setProdukt(u"BRØYTE"), 0);
    EXPECT_EQ(std::u16string(DQC_getProdukt()), u"BRØYTE");
}

// Paths of 259 characters are whole, longer ones refused; never cut.
TEST_F(PruvikFiendtlig, PathsAtTheLimit) {
    // A folder deep enough that the file's whole path has the length asked for.
    auto fil = [&](size_t lengde) {
        const std::string start = (mappe_ / "").string();
        std::string sti = start;
        while (sti.size() + 60 < lengde)
            sti += std::string(49, 'd') + "/";
        fs::create_directories(sti);
        sti += std::string(lengde - sti.size() - 4, 'f') + ".sos";
        std::ofstream(sti, std::ios::binary)
            << pvgen::latin1(pvgen::hode() + pvgen::gruppe(".PUNKT", 1, {}, {{6600000, 500000}}) + ".SLUTT\n");
        return sti;
    };
    const std::string s259 = fil(259), s260 = fil(260);
    ASSERT_EQ(s259.size(), 259u);
    ASSERT_EQ(s260.size(), 260u);
    DQC_setKontrollbyKode(2);
    DQC_setProduktKatalog(plat::fromUtf8(produkt_.string()).c_str());
    EXPECT_EQ(DQC_Kontroll(plat::fromUtf8(s259).c_str()), 0);
    EXPECT_TRUE(fs::exists(s259.substr(0, 255) + ".kov"));
    EXPECT_EQ(DQC_Kontroll(plat::fromUtf8(s260).c_str()), -1);
    EXPECT_FALSE(fs::exists(s260.substr(0, 256) + ".kov"));

    // In a list: the long line is said and passed over, the whole one checked
    // and named whole in the message file.
    std::ofstream(mappe_ / "liste.txt") << s260 << "\n" << s259 << "\n";
    meldinger_.clear();
    EXPECT_EQ(DQC_Kontroll(plat::fromUtf8("@" + (mappe_ / "liste.txt").string()).c_str()), 0) << meldinger_;
    EXPECT_NE(meldinger_.find("Filnavnet er for langt og hoppes over: " + s260), std::string::npos) << meldinger_;
    EXPECT_TRUE(fs::exists(s259.substr(0, 255) + ".TXT"));

    // Setters refuse a longer text and clear the field.
    EXPECT_EQ(DQC_setProduktKatalog(plat::fromUtf8(std::string(260, 'k')).c_str()), -1);
    EXPECT_NE(plat::toUtf8(DQC_getProduktKatalog()), std::string(259, 'k'));
    EXPECT_EQ(DQC_setDefinisjonsfil(plat::fromUtf8(std::string(260, 'k')).c_str()), -1);
    EXPECT_EQ(std::u16string(DQC_getDefinisjonsfil()), u"");
    EXPECT_EQ(DQC_setOppsettKatalog(plat::fromUtf8(std::string(260, 'k')).c_str()), -1);
}

TEST_F(PruvikFiendtlig, RadiusOfDoubleGeometry) {
    const double uendelig = std::numeric_limits<double>::infinity();
    const struct {
        double inn, ut;
    } tilfeller[] = {{std::nan(""), 0}, {uendelig, 0}, {-uendelig, 0}, {-1, 0}, {0.5, 0.5}, {0, 0}};
    for (const auto& t : tilfeller) {
        EXPECT_EQ(DQC_setSokeradiusDblGeometri(t.inn), 0);
        EXPECT_EQ(DQC_getSokeradiusDblGeometri(), t.ut) << t.inn;
    }
}

// The set-up file is written into a folder that does not exist yet, however deep.
TEST_F(PruvikFiendtlig, SetUpFolderThreeLevelsDeep) {
    const fs::path dyp = mappe_ / "a" / "b" / "c";
    ASSERT_EQ(DQC_setOppsettKatalog(plat::fromUtf8(dyp.string()).c_str()), 0);
    EXPECT_EQ(DQC_setOppsett(), 0);
    EXPECT_TRUE(fs::exists(dyp / "Pv_Siste_Oppsett.cfg"));
}

} // namespace
