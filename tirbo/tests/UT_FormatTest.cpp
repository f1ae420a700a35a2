// The printf-style formatter, compared with the C library's own printf for the
// numeric conversions.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "NumericLocale.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"

namespace {

// Checks UT_Fmt's UTF-16 output against literals or, turned to UTF-8 by f8, against what snprintf
// writes for the same format and value. The comparison with snprintf runs while a NumericLocale
// object holds the "C" locale; a later test holds a Norwegian one and expects the decimal point to
// stay a full stop. The reference buffers take 127 characters and a terminator, so a new row has
// to give shorter text.
std::string f8(std::u16string_view f) { return UT_TilUtf8(f); }

TEST(UT_Format, TekstOgTegn)
{
    EXPECT_EQ(UT_Fmt(u"%s og %s", u"æ", "ø"), u"æ og ø");
    EXPECT_EQ(UT_Fmt(u"%S", std::string("\xE6")), u"æ"); // not UTF-8: the 8-bit set
    EXPECT_EQ(UT_Fmt(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abcdef"), u"[   ab][ab   ][ab]");
    EXPECT_EQ(UT_Fmt(u"%c%c", u'Ø', 'a'), u"Øa");
    EXPECT_EQ(UT_Fmt(u"100%%"), u"100%");
    EXPECT_EQ(UT_Fmt(u"%d %s"), u" ");                 // missing arguments print nothing
    EXPECT_EQ(UT_Fmt(u"%d", u"tekst"), u"tekst");       // a mismatched argument prints its value
    EXPECT_EQ(UT_Fmt(u"(%s)", 42), u"(42)");
    // The h modifier keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(UT_Fmt(u"%hd", 70000), u"4464");
    EXPECT_EQ(UT_Fmt(u"%u", -1), u"4294967295");
    EXPECT_EQ(UT_Fmt(u"%llu", -1LL), u"18446744073709551615");
}

// Only the count 1 itself takes the singular; 21 ends in 1 and still gets the plural.
TEST(UT_Format, AntallMedSubstantivISamsvar)
{
    struct T {
        int64_t antall;
        const char16_t* ventet;
    } tilfeller[] = {{0, u"0 grupper"}, {1, u"1 gruppe"}, {2, u"2 grupper"}, {21, u"21 grupper"}};
    for (const T& t : tilfeller)
        EXPECT_EQ(UT_Antall(t.antall, u"gruppe", u"grupper"), t.ventet) << t.antall;
}

TEST(UT_Format, SomPrintf)
{
    // The C library's printf in the "C" locale is the reference; the
    // process's own locale is put back afterwards.
    const zs_test::NumericLocale c("C");
    struct T {
        const char* format;
        double verdi;
    } flyt[] = {
        {"%.3f", 3.14159},  {"%10.2f", -2.5},  {"%-10.1f|", 2.25}, {"%010.3f", -3.5},
        {"%+.0f", 2.5},     {"%e", 12345.678}, {"%.2E", 0.000123}, {"%g", 0.0001},
        {"%g", 123456789.0}, {"%g", 100000.0}, {"%.3g", 2.0},      {"%#.3g", 2.0},
        {"%f", 1e20},       {"% .2f", 1.0},    {"%.0f", 0.5},      {"%5.1f", -0.04},
    };
    for (const auto& t : flyt) {
        char forventet[128];
        std::snprintf(forventet, sizeof forventet, t.format, t.verdi);
        // Widens the format one char at a time, which is right only while the formats are ASCII.
        const std::u16string f(t.format, t.format + std::string(t.format).size());
        EXPECT_EQ(f8(UT_Fmt(f, t.verdi)), forventet) << t.format;
    }
    struct H {
        const char* format;
        long long verdi;
    } hel[] = {
        {"%d", -42}, {"%5d|", 42}, {"%-5d|", 42}, {"%05d", -42}, {"%+d", 7}, {"% d", 7},
        {"%x", 255}, {"%#X", 255}, {"%o", 8}, {"%.4d", 12}, {"%lld", -9000000000LL}, {"%3.0d", 0},
    };
    for (const auto& t : hel) {
        char forventet[128];
        std::snprintf(forventet, sizeof forventet, t.format, t.verdi);
        const std::u16string f(t.format, t.format + std::string(t.format).size());
        EXPECT_EQ(f8(UT_Fmt(f, t.verdi)), forventet) << t.format;
    }
    // Each * takes an int ahead of its value: 4 and 7, 3 and 1, then 2 and 1.005, whose nearest
    // double lies just below 1.005 and so rounds to 1.00.
    EXPECT_EQ(UT_Fmt(u"%*d|%-*d|%.*f", 4, 7, 3, 1, 2, 1.005), u"   7|1  |1.00");
}

TEST(UT_Format, PunktumUansettLocale)
{
    const zs_test::NumericLocale norsk(zs_test::NumericLocale::kNorsk);
    // Without the locale in force the texts below would match anyway and prove nothing.
    ASSERT_TRUE(norsk.ok());
    EXPECT_EQ(UT_Fmt(u"%.3f;%g;%e;%s", 3.14159, 0.25, -12345.678, 1.5), u"3.142;0.25;-1.234568e+04;1.5");
}

} // namespace
