// Number reading, formatting, rounding and sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CTirboTjenesterOpptak.h"
#include "UT_Tall.h"

namespace {

// Copies the zero-terminated text into a string, so that EXPECT_EQ compares characters and not two
// pointers.
std::u16string sTallTest(const char16_t* t) { return t; }

TEST(UT_Les, Heltall)
{
    // neste is where the next read starts. A blank after the number is left standing ("  42 17"
    // gives 4), while another character that ends it is stepped over: the comma in "-7,8" gives 3,
    // the x in "+12x" gives 4.
    struct T {
        const char16_t* tekst;
        int resultat;
        int64_t verdi;
        int16_t neste;
    } tilfeller[] = {
        {u"  42 17", 1, 42, 4},
        {u"-7,8", 1, -7, 3},
        {u"    ", 0, 0, 0},
        {u"", 0, 0, 0},
        {u"+12x", 1, 12, 4},
        {u"99999", 1, 32767, 5}, // held at the limit of a short
        {u"-99999", 1, -32768, 6},
    };
    for (const auto& t : tilfeller) {
        // Start values no row expects: when nothing is read, the reader must still write 0 to
        // both.
        int16_t v = 99, neste = -1;
        EXPECT_EQ(UT_LesShort(t.tekst, 0, &neste, &v), t.resultat);
        EXPECT_EQ(v, t.verdi);
        EXPECT_EQ(neste, t.neste);
    }
    int32_t i = 0;
    int16_t neste = 0;
    EXPECT_EQ(UT_LesInt(u"2147483647 9999999999", 0, &neste, &i), 1);
    EXPECT_EQ(i, 2147483647);
    // neste goes in by value as the start and by address as the result, so the second read goes on
    // from where the first ended.
    EXPECT_EQ(UT_LesLong(u"2147483647 99999999999", neste, &neste, &i), 1);
    EXPECT_EQ(i, 2147483647);
    int64_t l = 0;
    // This is 2^53 + 1, which a double cannot hold; a reader that went by way of double would give
    // a neighbouring value.
    EXPECT_EQ(UT_LesHeltall64(u" 9007199254740993", 0, &neste, &l), 1);
    EXPECT_EQ(l, 9007199254740993LL);
}

TEST(UT_Les, Desimaltall)
{
    double v = 0;
    int16_t neste = 0;
    EXPECT_EQ(UT_LesDesimaltall(u"12,5;7", 0, &neste, u',', &v), 1);
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_EQ(neste, 5);
    // With a point as decimal sign the comma ends the number: 12 is read, and neste is 3, just
    // past the comma.
    EXPECT_EQ(UT_LesDesimaltall(u"12,5;7", 0, &neste, u'.', &v), 1);
    EXPECT_DOUBLE_EQ(v, 12.0);
    EXPECT_EQ(neste, 3);
    EXPECT_EQ(UT_LesDesimaltall(u" -1.5e3 x", 0, &neste, u'.', &v), 1);
    EXPECT_DOUBLE_EQ(v, -1500.0);
    EXPECT_EQ(UT_LesDesimaltall(u"   ", 0, &neste, u'.', &v), 0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(UT_TekstTilDesimaltall(u"3,25", u',', &v), 1);
    EXPECT_DOUBLE_EQ(v, 3.25);
    // Text without digits also gives 1, with the value 0, so the result alone does not tell a
    // number from a word.
    EXPECT_EQ(UT_TekstTilDesimaltall(u"abc", u'.', &v), 1);
    EXPECT_EQ(v, 0.0);
}

TEST(UT_Formater, TallOgHeltall)
{
    char16_t mal[64];
    // The width counts the terminating zero: 8 gives seven characters.
    EXPECT_EQ(UT_FormaterTall(3.14159, 2, u',', 8, mal), 1);
    EXPECT_EQ(sTallTest(mal), u"   3,14");
    EXPECT_EQ(UT_FormaterTall(1e40, 2, u'.', 8, mal), 0);
    EXPECT_EQ(sTallTest(mal), u"*******");
    EXPECT_EQ(UT_FormaterTall(-0.125, 2, u'.', 10, mal), 1);
    EXPECT_EQ(sTallTest(mal), u"    -0.12"); // round half to even, as printf
    // Too wide by less than 1e40: the last five characters of "123456.8" are kept and the result
    // is 0, where 1e40 gave stars.
    EXPECT_EQ(UT_FormaterTall(123456.789, 1, u'.', 6, mal), 0);
    EXPECT_EQ(sTallTest(mal), u"456.8");
    EXPECT_EQ(UT_FormaterHeltall(-42, 6, mal), 1);
    EXPECT_EQ(sTallTest(mal), u"  -42");
}

TEST(UT_TallMedSkille, Grupper)
{
    // The grouping gives way to room: with size 8 the seven digits and the zero fit just without
    // spaces, and with size 5 stars are written.
    struct T {
        int64_t verdi;
        size_t storrelse;
        const char16_t* ut;
    } tilfeller[] = {
        {1234567, 20, u"1 234 567"}, {1234567, 8, u"1234567"}, {1234567, 5, u"***"},
        {123, 20, u"123"},           {1000, 20, u"1 000"},     {-1234567, 20, u"-1 234 567"},
        {0, 20, u"0"},
    };
    for (const auto& t : tilfeller) {
        char16_t mal[32];
        UT_TallMedSkille(mal, t.storrelse, t.verdi);
        EXPECT_EQ(sTallTest(mal), sTallTest(t.ut)) << t.verdi << " " << t.storrelse;
    }
}

TEST(UT_Round, Avrunding)
{
    // Halves go upwards in UT_Round, but away from zero in UT_RoundDD and UT_RoundDI.
    EXPECT_EQ(UT_Round(-2.5), -2.0);
    EXPECT_EQ(UT_Round(2.5), 3.0);
    EXPECT_EQ(UT_RoundDD(-2.5), -3.0);
    EXPECT_EQ(UT_RoundDD(2.4), 2.0);
    EXPECT_EQ(UT_RoundDI(2.5), 3);
    EXPECT_EQ(UT_RoundDI(-2.5), -3);
    EXPECT_EQ(UT_RoundDL(-2147483648.0), INT32_MIN);
    EXPECT_EQ(UT_RoundDS(32767.4), 32767);
}

TEST(UT_Round, OverflytMeldesOgHoldesVedGrensen)
{
    CTirboTjenesterOpptak opptak;
    // Must stand before the calls, as their messages are looked for in opptak afterwards. Declared
    // last, it is destroyed before opptak.
    CTirboTjenesterOpptak::Installert inst(opptak);
    EXPECT_EQ(UT_RoundDS(40000.0), 32767);
    EXPECT_EQ(UT_RoundDS(-40000.0), -32768);
    EXPECT_EQ(UT_RoundDI(3e9), INT32_MAX);
    EXPECT_EQ(UT_RoundDL(std::nan("")), 0);
    const std::string logg = opptak.LoggTekst();
    EXPECT_NE(logg.find("UT_RoundDS: Kan ikke avrunde 40000.000 til short!\n"), std::string::npos);
    EXPECT_NE(logg.find("UT_RoundDI: Kan ikke avrunde 3000000000.000 til int!\n"), std::string::npos);
    EXPECT_NE(logg.find("UT_RoundDL: Kan ikke avrunde nan til long!\n"), std::string::npos);
}

TEST(UT_SortDouble, StigendeOgStabilForLikeVerdier)
{
    std::vector<double> v;
    for (int i = 11; i > 0; --i)
        v.push_back(i);
    UT_SortDouble(v.data(), static_cast<int16_t>(v.size()));
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));

    std::vector<double> tilfeldig;
    // A fixed seed gives the same numbers in each run. The unsigned product wraps at 2^32; the
    // first x is 3554416254, which gives 254 - 500 = -246.
    uint32_t x = 12345;
    for (int i = 0; i < 1000; ++i) {
        x = x * 1103515245u + 12345u;
        tilfeldig.push_back(static_cast<double>(x % 1000) - 500.0);
    }
    auto fasit = tilfeldig;
    std::sort(fasit.begin(), fasit.end());
    UT_SortDouble(tilfeldig.data(), static_cast<int16_t>(tilfeldig.size()));
    EXPECT_EQ(tilfeldig, fasit);
}

} // namespace
