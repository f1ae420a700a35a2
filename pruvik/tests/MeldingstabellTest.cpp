/*
 * Tests the message table directly, without a control run: which codes have a text, how a
 * parameter is put into it, and where the finished text is sent. The fixture registers samle as
 * progress callback, so texts routed to the host end up in the shared list mottatt with their
 * type. Routing depends on tilstand().meldinger, which a test sets to 1 itself and TearDown sets
 * back to 0. The last test also lends the run a report file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Folders.h"
#include "PV_Kjoring.h"
#include "PV_Meldingstabell.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "Utf.h"

namespace {

struct Mottatt {
    std::u16string tekst;
    int type;
};
std::vector<Mottatt> mottatt;
void samle(void*, const char16_t* t, int type, double) { mottatt.push_back({t, type}); }

class PruvikMeldinger : public ::testing::Test {
protected:
    void SetUp() override {
        mottatt.clear();
        static int data;
        DQC_setFremdrift(samle, &data);
        DQC_setZozoFil(u"/data/veg.sos");
    }
    void TearDown() override {
        pruvik::tilstand().meldinger = 0;
        DQC_setFremdrift(nullptr, nullptr);
    }
};

TEST_F(PruvikMeldinger, TableHoldsEveryCodeOnce) {
    int antall = 0;
    // The comparison adds 1 for a code that has a format and 0 for one without, so antall becomes
    // the number of codes in use below 5000. A message added to the table changes this count here
    // and in the next test.
    for (int k = 0; k < 5000; ++k)
        antall += pruvik::meldingsMal(static_cast<int16_t>(k)) != nullptr;
    EXPECT_EQ(antall, 107);
    EXPECT_FALSE(pruvik::meldingTekst(1003, u"x"));
    EXPECT_EQ(*pruvik::meldingTekst(2001, nullptr), u"Feil: Inneholder koordinatsett.");
    EXPECT_EQ(*pruvik::meldingTekst(2000, nullptr), u"Feil: (null) mangler.");
}

// Every text of the table with parameters of every kind is the text the
// formatter makes of its format, cut at 2047 characters.
TEST_F(PruvikMeldinger, EveryTextAsTheFormatterMakesIt) {
    const std::u16string lang(3000, u'x');
    // The parameter with %s and %d must come out as it stands, not be read as a format, and the
    // one of 3000 characters forces the cut at 2047.
    const char16_t* const parametre[] = {nullptr, u"", u"7", u"a%sb%d", u"æøå ÆØÅ", u"  ", lang.c_str()};
    int sett = 0;
    for (int k = 0; k < 5000; ++k) {
        const char16_t* mal = pruvik::meldingsMal(static_cast<int16_t>(k));
        if (!mal)
            continue;
        ++sett;
        for (const char16_t* p : parametre) {
            std::u16string venter = UT_Fmt(mal, p ? p : u"(null)");
            venter.resize(std::min<size_t>(venter.size(), 2047));
            EXPECT_EQ(pruvik::meldingTekst(static_cast<int16_t>(k), p), venter) << k;
        }
    }
    EXPECT_EQ(sett, 107);
}

TEST_F(PruvikMeldinger, ParametersAndRouting) {
    // parameterTekst gets an untyped pointer and reads it by the code's own type: double for 1007,
    // int32_t for 2023, int16_t for 3005. The variable's type must therefore fit the code.
    const double v = 6;
    const auto p = pruvik::parameterTekst(1007, &v);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, u"6.0");
    const int32_t n = 3;
    EXPECT_EQ(*pruvik::parameterTekst(2023, &n), u"3");
    const int16_t m = 12;
    EXPECT_EQ(*pruvik::parameterTekst(3005, &m), u"12");
    EXPECT_FALSE(pruvik::parameterTekst(2000, &m));

    // Messages off: nothing routed.
    EXPECT_EQ(*pruvik::meldingTekst(2023, u"3"), u"Feil: 3 grupper har syntaksfeil.");
    EXPECT_TRUE(mottatt.empty());
    pruvik::tilstand().meldinger = 1;
    pruvik::meldingTekst(2023, u"3");
    ASSERT_EQ(mottatt.size(), 1u);
    // "Feil:" gives way to the name from DQC_setZozoFil without folder and extension:
    // /data/veg.sos becomes "veg: ".
    EXPECT_EQ(mottatt[0].tekst, u"veg:  3 grupper har syntaksfeil.");
    EXPECT_EQ(mottatt[0].type, 6);
    pruvik::meldingTekst(3001, u"4");
    EXPECT_EQ(mottatt.back().type, 7);
    mottatt.clear();
    pruvik::meldingTekst(2000, u"X");   // never routed
    EXPECT_TRUE(mottatt.empty());
}

TEST_F(PruvikMeldinger, FatalGoesToReportAndFatalList) {
    const auto mappe = plat::makeTempFolder("pruvikmelding");
    const auto rapport = mappe / "r.TXT";
    int16_t feil = 0;
    auto& k = pruvik::filKjoring();
    k.rapport = UT_OpenFile(plat::fromUtf8(rapport.string()).c_str(), u"", 1, 0, &feil);
    ASSERT_NE(k.rapport, nullptr);
    pruvik::tilstand().meldinger = 1;
    pruvik::meldingTekst(1018, nullptr);
    // Closing writes out the buffered text before the file is read back, and the shared pointer is
    // cleared so that no later message goes to a closed file.
    std::fclose(k.rapport);
    k.rapport = nullptr;
    std::ifstream f(rapport, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "FATAL FEIL:  For lite minne, kontroll avbrutt\r\n"
                       "--------------------------- Kontroll avbrutt! ------------------------------\r\n\r\n");
    ASSERT_EQ(k.fatalListe.size(), 1u);
    EXPECT_EQ(k.fatalListe[0], u"FATAL FEIL:  For lite minne, kontroll avbrutt");
    ASSERT_EQ(mottatt.size(), 1u);
    EXPECT_EQ(mottatt[0].type, 6);
    k.fatalListe.clear();
    std::filesystem::remove_all(mappe);
}

} // namespace
