// Dates: ZOZO and ISO forms, time zones converted to Norwegian local time,
// and the Norwegian summer-time rules checked against the system's zone
// database.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

#include "CTirboTjenesterOpptak.h"
#include "UT_Dato.h"
#include "UT_Tegnsett.h"

namespace {

std::u16string s(const char16_t* t) { return t; }

TEST(UT_Dato, Formater)
{
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 124, 1, 29 is 29 February 2024, a leap day.
    t.tm_year = 124;
    t.tm_mon = 1;
    t.tm_mday = 29;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(UT_DatoStreng(t), u"20240229");
    EXPECT_EQ(UT_KlokkeStreng(t), u"070509");
    EXPECT_EQ(UT_tmStructTilIsoStreng(t), u"2024-02-29 07:05:09");
    // Here the year is whole and the month counts from 1. The third value, 4, is the weekday (a
    // Thursday, with Sunday as 0) and does not show in the string.
    const UT_SYSTEMTID st{2024, 2, 4, 29, 7, 5, 9, 42};
    EXPECT_EQ(UT_SystemTidStreng(st), u"2024-02-29 07:05:09:042");
    EXPECT_EQ(UT_DagensDato().size(), 8u);
    EXPECT_EQ(UT_DagensDatoTid().size(), 14u);
    EXPECT_EQ(UT_DagensDatoTid().substr(0, 8), UT_DagensDato());
}

TEST(UT_DatoTilIso, Tabell)
{
    // Type 1 asks for the date alone and type 2 for the time as well, as far as the source has
    // one. storrelse must leave room for the terminator: "2020-06-15" is 10 characters, so 10 is
    // refused, and the form with a time is 19, so 19 is refused. A source of seven digits counts
    // as success but leaves the target as it was.
    struct T {
        const char16_t* kilde;
        int16_t type;
        size_t storrelse;
        bool resultat;
        const char16_t* ut;
    } tilfeller[] = {
        {u"20200615", 1, 30, true, u"2020-06-15"},
        {u"20200615101112", 2, 30, true, u"2020-06-15T10:11:12"},
        {u"20200615101112", 1, 30, true, u"2020-06-15"},
        {u"20200615101112123", 2, 30, true, u"2020-06-15T10:11:12.123"},
        {u"2020061510", 2, 30, true, u"2020-06-15T10"},
        {u"2020061", 1, 30, true, u"uendret"},
        {u"20200615", 1, 10, false, u"uendret"},
        {u"20200615101112", 2, 19, false, u"uendret"},
        {u"20200615101112123", 2, 20, false, u"uendret"},
    };
    for (const auto& t : tilfeller) {
        // Filled beforehand so that a call that writes nothing can be told from one that writes an
        // empty string.
        char16_t mal[40] = u"uendret";
        EXPECT_EQ(UT_DatoTilIso(t.kilde, mal, t.storrelse, t.type), t.resultat) << UT_TilUtf8(t.kilde);
        EXPECT_EQ(s(mal), s(t.ut)) << UT_TilUtf8(t.kilde);
    }
}

// Gives each test a fresh recording of the log. inst takes opptak by reference, so opptak must be
// declared first and is destroyed last.
class TolkDatoTid : public ::testing::Test {
protected:
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST_F(TolkDatoTid, UtenSoneBlirSiffer)
{
    std::u16string t = u"2020-06-15T10:11:12";
    EXPECT_TRUE(UT_TolkDatoTid(t));
    EXPECT_EQ(t, u"20200615101112");
    t = u"2020-06-15T10:11:12.5";
    EXPECT_TRUE(UT_TolkDatoTid(t));
    // The decimals follow the seconds without their point, so ".5" adds a single 5.
    EXPECT_EQ(t, u"202006151011125");
    EXPECT_TRUE(opptak.LoggTekst().empty());
}

TEST_F(TolkDatoTid, UlovligTegn)
{
    std::u16string t = u"2020-06-15X10";
    EXPECT_FALSE(UT_TolkDatoTid(t));
    EXPECT_EQ(t, u"2020-06-15X10");
    EXPECT_EQ(opptak.LoggTekst(), "Ulovlig tegn i datetime 2020-06-15X10 - 'X'\r\n");
}

TEST_F(TolkDatoTid, SonerTilNorskTidMedDato)
{
    // In June 10:11:12Z moves two hours to 12:11:12, in January one hour. An offset is first taken
    // back to UTC: 00:30 on 1 March at +05:30 is 19:00 UTC on 29 February, which is 20:00 in
    // Norway. At the spring change one second takes 01:59:59 to 03:00:00, and in autumn 02:59:59
    // is followed by 02:00:00.
    struct T {
        const char16_t* inn;
        const char16_t* ut;
    } tilfeller[] = {
        {u"2020-06-15T10:11:12Z", u"20200615121112"},
        {u"2020-01-15T10:11:12z", u"20200115111112"},
        {u"2020-06-15T23:30:00Z", u"20200616013000"},
        {u"2020-12-31T23:30:00Z", u"20210101003000"},
        {u"2020-06-15T10:00:00+02:00", u"20200615100000"},
        {u"2020-01-15T10:00:00+01:00", u"20200115100000"},
        {u"2020-01-15T10:00:00+0100", u"20200115100000"},
        {u"2020-01-15T10:00:00-05:00", u"20200115160000"},
        {u"2020-03-01T00:30:00+05:30", u"20200229200000"},
        {u"2020-06-15T10:11:12.25Z", u"2020061512111225"},
        // Across the changes to and from summer time.
        {u"2024-03-31T00:59:59Z", u"20240331015959"},
        {u"2024-03-31T01:00:00Z", u"20240331030000"},
        {u"2024-10-27T00:59:59Z", u"20241027025959"},
        {u"2024-10-27T01:00:00Z", u"20241027020000"},
        // A date without a time is not moved.
        {u"2020-06-15Z", u"20200615"},
        {u"2020-06-15-05:00", u"20200615"},
    };
    for (const auto& t : tilfeller) {
        std::u16string tekst = t.inn;
        EXPECT_TRUE(UT_TolkDatoTid(tekst)) << UT_TilUtf8(t.inn);
        EXPECT_EQ(tekst, s(t.ut)) << UT_TilUtf8(t.inn);
    }
}

TEST_F(TolkDatoTid, Advarsler)
{
    std::u16string t = u"2020-06-15T10:11:12Z";
    ASSERT_TRUE(UT_TolkDatoTid(t));
    EXPECT_EQ(opptak.LoggTekst(), "Advarsel! Justering av klokkeslett med hensyn til tidssone kan ha gitt "
                                  "ugyldig klokkeslett og dato for 2020-06-15T10:11:12Z \r\n");
    opptak.Tom();
    // +02:00 is Norway's own offset in June, so the clock does not move and no warning is due.
    t = u"2020-06-15T10:00:00+02:00";
    ASSERT_TRUE(UT_TolkDatoTid(t));
    EXPECT_TRUE(opptak.LoggTekst().empty());
    t = u"2020-06-15T23:00:00-05:00";
    ASSERT_TRUE(UT_TolkDatoTid(t));
    EXPECT_EQ(t, u"20200616060000");
    EXPECT_NE(opptak.LoggTekst().find("Advarsel! Justering"), std::string::npos);
    opptak.Tom();
    // Before 1970 summer time is left out: a June time in 1960 moves by one hour, and the warning
    // names the early year.
    t = u"1960-06-15T10:00:00Z";
    ASSERT_TRUE(UT_TolkDatoTid(t));
    EXPECT_EQ(t, u"19600615110000");
    EXPECT_NE(opptak.LoggTekst().find("(årstall tidligere enn 1970)"), std::string::npos);
}

TEST_F(TolkDatoTid, Feil)
{
    // An offset of one digit is refused, and the text stays as it came.
    std::u16string t = u"2020-01-01T10:00:00+1";
    EXPECT_FALSE(UT_TolkDatoTid(t));
    EXPECT_EQ(t, u"2020-01-01T10:00:00+1");
    EXPECT_EQ(opptak.LoggTekst(), "Feil under behandling av UTC-avvik for 2020-01-01T10:00:00+1\r\n");
    opptak.Tom();
    // Here the zone is in order but the date is not, so the failure comes at a later step and has
    // its own message.
    t = u"2020-1Z";
    EXPECT_FALSE(UT_TolkDatoTid(t));
    EXPECT_EQ(opptak.LoggTekst(), "Behandling av datetime 2020-1Z feilet under kopiering til tm-struct\r\n");
}

TEST_F(TolkDatoTid, BufferSomErForLiten)
{
    char16_t buf[32] = u"2020-06-15T10:11:12Z";
    EXPECT_TRUE(UT_TolkDatoTid(buf, 32));
    EXPECT_EQ(s(buf), u"20200615121112");
    // "2020-06" and its terminator fill the eight places exactly; the digits alone are shorter and
    // fit in the same buffer.
    char16_t kort[8] = u"2020-06";
    EXPECT_TRUE(UT_TolkDatoTid(kort, 8));
    EXPECT_EQ(s(kort), u"202006");
}

TEST(UT_UtcAvvik, Les)
{
    // Starting at -1 shows that the minutes are really set to 0 when the offset has none.
    int h = -1, m = -1;
    EXPECT_TRUE(UT_TolkUtcAvvik(u"05:30", &h, &m));
    EXPECT_EQ(h, 5);
    EXPECT_EQ(m, 30);
    EXPECT_TRUE(UT_TolkUtcAvvik(u"02", &h, &m));
    EXPECT_EQ(h, 2);
    EXPECT_EQ(m, 0);
    EXPECT_FALSE(UT_TolkUtcAvvik(u"1", &h, &m));
    EXPECT_FALSE(UT_TolkUtcAvvik(u"ab", &h, &m));
}

// Every change of Norwegian time from 1970 to 2037, as the zone database has
// them, on both sides of the change.
TEST(UT_NorskUtcAvvik, SomSonedatabasen)
{
    // Without zdump the shell's complaint goes to /dev/null and no line arrives, which ends in the
    // skip below.
    std::FILE* p = ::popen("zdump -v -c 1970,2038 Europe/Oslo 2>/dev/null", "r");
    ASSERT_NE(p, nullptr);
    char linje[256];
    int antall = 0;
    const char* maaneder = "JanFebMarAprMayJunJulAugSepOctNovDec";
    while (std::fgets(linje, sizeof linje, p)) {
        // "Europe/Oslo  Sun Mar 29 00:59:59 1981 UT = ... isdst=0 gmtoff=3600"
        std::istringstream in(linje);
        std::string sone, ukedag, mnd, klokke, ut;
        int dag = 0, aar = 0;
        in >> sone >> ukedag >> mnd >> dag >> klokke >> aar >> ut;
        const auto g = std::string(linje).find("gmtoff=");
        // Lines in another form, or outside the years tested, are passed over and not counted.
        if (ut != "UT" || g == std::string::npos || aar < 1970 || aar > 2037)
            continue;
        std::tm tm{};
        tm.tm_year = aar - 1900;
        // The names are three letters each, so the position divided by 3 is the month from 0:
        // "Mar" stands at 6 and gives 2.
        tm.tm_mon = static_cast<int>(std::string(maaneder).find(mnd) / 3);
        tm.tm_mday = dag;
        std::sscanf(klokke.c_str(), "%d:%d:%d", &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
        // timegm reads the fields as UTC whatever zone the test machine is set to; mktime would
        // not.
        const int64_t utc = ::timegm(&tm);
        // The 7 steps over "gmtoff=" to the seconds east of UTC.
        const int avvik = std::atoi(linje + g + 7);
        EXPECT_EQ(UT_NorskUtcAvvik(utc), avvik) << linje;
        ++antall;
    }
    ::pclose(p);
    // With nothing compared the test reports a skip, not a pass.
    if (antall == 0)
        GTEST_SKIP() << "zdump gives no Europe/Oslo data";
    // Two changes a year from 1980 to 2037, listed on both sides, make 58 x 4 = 232 lines, so a
    // count of 200 or less means the output was not understood.
    EXPECT_GT(antall, 200);
}

} // namespace
