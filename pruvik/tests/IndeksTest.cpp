/*
 * Runs a check of a small data file against a definition catalogue and questions the definition
 * indexes from inside that run. The lookups have to happen there, because the indexes are empty
 * again once DQC_Kontroll returns. The fixture therefore works on copies in a temporary folder,
 * and the test installs a stage whose object check calls back into the test body. What the run
 * leaves behind, the report and the emptied indexes, is examined afterwards. Key order is tested
 * by itself, without a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "Folders.h"
#include "PV_Indeks.h"
#include "PV_Kjoring.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"

namespace fs = std::filesystem;
using namespace pruvik;

namespace {

// Looks things up while the run's indexes stand.
struct Oppslag : Trinn {
    // Has to return void, since the ASSERT macros used in it expand to a plain return.
    std::function<void()> sjekk;
    int16_t objektkontroll() override {
        sjekk();
        return 0;
    }
};

class PruvikIndeks : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvindeks");
        fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / "def");
        fs::copy_file(fs::path(ZS_TESTDATA) / "med_def.sos", mappe_ / "med_def.sos");
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        // The selection of checks is library state that outlives a run, so it is cleared before
        // one is chosen. Code 22 is enough for the run to reach objektkontroll.
        DQC_resetKontroll(0);
        DQC_setKontrollbyKode(22);
    }
    void TearDown() override {
        settTrinn(nullptr);
        fs::remove_all(mappe_);
    }
    std::u16string sti(const char* navn) { return plat::fromUtf8((mappe_ / navn).string()); }
    fs::path mappe_;
};

TEST_F(PruvikIndeks, LookupsDuringARun) {
    auto t = std::make_unique<Oppslag>();
    bool kjort = false;
    t->sjekk = [&] {
        // Set before the first ASSERT: a failing ASSERT leaves this lambda but not the run, and
        // the flag must still tell that the stage was called.
        kjort = true;
        TokenListe l;
        ASSERT_EQ(qc_finnDefinisjon(IX_KODE, l, u".KODE", u"..MÅLEMETODE-82", 1), 1);
        EXPECT_EQ(l, (TokenListe{u".KODE", u"..MÅLEMETODE-82", u"\"Digitalisert på skjerm\"", u"2D"}));
        // Not exact, but equal in upper case.
        EXPECT_EQ(qc_finnDefinisjon(IX_KODE, l, u".KODE", u"målemetode-30", 1), 1);
        EXPECT_EQ(l[2], u"\"Landmålt\"");
        EXPECT_EQ(qc_finnDefinisjon(IX_KODE, l, u".KODE", u"..MÅLEMETODE-99", 1), 0);
        // Bare dots without a name are an error, -1, while a well-formed name that is not defined
        // gives 0.
        EXPECT_EQ(qc_finnDefinisjon(IX_KODE, l, u".KODE", u"..", 1), -1);
        EXPECT_EQ(qc_finnDefinisjon(4, l, u".KODE", u"..X", 1), 0);

        // The file's own definition comes first; 999 reaches the last one.
        ASSERT_EQ(qc_finnDefinisjon(IX_SYNTAKS, l, u".DEF", u"..NAVN", 1), 1);
        EXPECT_EQ(l, (TokenListe{u".DEF", u"..NAVN", u"T20", u"..EGEN", u"H3"}));
        // NAVN has two definitions, T20 and T40. A number past the last one is not a miss but
        // yields the last, so 999 returns 1 with T40.
        ASSERT_EQ(qc_finnDefinisjon(IX_SYNTAKS, l, u".DEF", u"..NAVN", 999), 1);
        EXPECT_EQ(l, (TokenListe{u".DEF", u"..NAVN", u"T40"}));
        EXPECT_EQ(qc_kjentNavn(IX_SYNTAKS, u"...OBJTYPE"), 1);
        // ..EGEN stands inside the definition of ..NAVN above, yet it does not count as a known
        // name of its own.
        EXPECT_EQ(qc_kjentNavn(IX_SYNTAKS, u"..EGEN"), 0);
        EXPECT_EQ(qc_kjentNavn(IX_OBJEKT, u"Veg"), 0);

        Objektdefinisjon veg;
        ASSERT_EQ(qc_lesObjektdefinisjon(u"Veg", veg), 1);
        EXPECT_EQ(veg.navn, u"Veg");
        EXPECT_EQ(veg.kommentar, u"Senterlinje for veg");
        EXPECT_EQ(veg.produkt, u"PROVE");
        EXPECT_EQ(veg.geometrityper, u"KURVE,LINJE");
        EXPECT_EQ(veg.avgrensesAv, u"Vegkant");
        ASSERT_EQ(veg.egenskaper.size(), 2u);
        EXPECT_EQ(veg.egenskaper[0].navn, u"..VNR");
        EXPECT_EQ(veg.egenskaper[0].type, u"H5");
        EXPECT_EQ(veg.egenskaper[0].min, 1);
        EXPECT_EQ(veg.egenskaper[0].max, 1);
        EXPECT_EQ(veg.egenskaper[0].f, u'E');
        EXPECT_EQ(veg.egenskaper[1].max, 99);
        EXPECT_EQ(veg.egenskaper[1].op, u"=");
        Objektdefinisjon fm;
        ASSERT_EQ(qc_lesObjektdefinisjon(u"Fastmerke", fm), 1);
        // The trailing blank is part of the value as it is read; it is not trimmed.
        EXPECT_EQ(fm.inkluder, u"Felles ");
        ASSERT_EQ(fm.egenskaper.size(), 1u);
        EXPECT_EQ(fm.egenskaper[0].min, 0);
        EXPECT_EQ(fm.egenskaper[0].op, u"<>");
        EXPECT_EQ(fm.egenskaper[0].intervall, u"(19000101,20991231)");
        EXPECT_EQ(qc_flerfoldighet(), 1);
        Objektdefinisjon ingen;
        EXPECT_EQ(qc_lesObjektdefinisjon(u"Bygning", ingen), 0);
    };
    settTrinn(std::move(t));
    ASSERT_EQ(DQC_Kontroll(sti("med_def.sos").c_str()), 0);
    // Without this the test would pass even if the stage were never called and no lookup made.
    EXPECT_TRUE(kjort);
    const std::string r = pvtest::lesAlt(mappe_ / "med_def.TXT");
    EXPECT_NE(r.find("    NAVN er definert 2 ganger.\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("  Objektdefinisjoner  " + (mappe_ / "def" / "objekter.def").string()),
              std::string::npos);
    EXPECT_NE(r.find("KxTell-filer          "), std::string::npos);
    // A doubled carriage return would mean that a finished line end had been converted once more.
    EXPECT_EQ(r.find("\r\r\n"), std::string::npos);
    // The indexes and the file's own definitions go with the file's run.
    EXPECT_TRUE(indeks(IX_SYNTAKS).empty());
    EXPECT_TRUE(indeks(IX_KODE).empty());
}

TEST_F(PruvikIndeks, KeysSortAsUnsignedCharacters) {
    std::vector<IndeksPost> v = {{u"Ø"}, {u"Z"}, {u"A"}};
    // Ø is 0xD8 and Z is 0x5A. Compared as signed bytes Ø would be -40 and come before A;
    // unsigned, the order is A, Z, Ø.
    std::sort(v.begin(), v.end(), nokkelMindre);
    EXPECT_EQ(v[0].nokkel, u"A");
    EXPECT_EQ(v[2].nokkel, u"Ø");
}

} // namespace
