/*
 * Checks that numbers are read and written the same way whether the process uses the decimal point
 * or the comma. The tests go through the tables once for each locale, with a NumericLocale in
 * scope for each round, and compare plat's functions for narrow and wide text. The last two look
 * at the locale itself: formatting and scanning must leave it alone, while useCNumbers changes its
 * numeric part for good.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Number.h"
#include "NumericLocale.h"

using zs_test::NumericLocale;

namespace {

const char* const kLocales[] = {"C", NumericLocale::kNorsk};

} // namespace

// The same answers whatever LC_NUMERIC says: a Norwegian user's process has
// the decimal comma there.
TEST(Number, ReadsAndRefusesTheSameUnderEveryLocale)
{
    // One text and two readings: the whole text as a number, or none, and the number it begins
    // with together with the characters that took. Leading spaces count as used, trailing ones do
    // not: two spaces and the 18 characters of -6543210.123456789 make 20.
    struct Case {
        const char* text;
        std::optional<double> whole;  // parseDouble
        double leading;               // leadingDouble
        std::size_t used;
    };
    // An exponent without digits is given back, so "1e+" uses 1 character. Too small a number
    // becomes 0 and is accepted; one too large is refused as a whole, but as a leading number
    // gives infinity with its sign.
    const Case cases[] = {
        {"0", 0.0, 0.0, 1},
        {"77371428.57", 77371428.57, 77371428.57, 11},
        {"  -6543210.123456789 ", -6543210.123456789, -6543210.123456789, 20},
        {"+0.25", 0.25, 0.25, 5},
        {".5", 0.5, 0.5, 2},
        {"5.", 5.0, 5.0, 2},
        {"1e5", 1e5, 1e5, 3},
        {"-2.5E-3", -2.5e-3, -2.5e-3, 7},
        {"1.7976931348623157e308", 1.7976931348623157e308, 1.7976931348623157e308, 22},
        {"3.14159265358979323846264338327950288", 3.141592653589793, 3.141592653589793, 37},
        {"1e-400", 0.0, 0.0, 6},
        {"1e400", std::nullopt, HUGE_VAL, 5},
        {"-1e400", std::nullopt, -HUGE_VAL, 6},
        {"0.25,5", std::nullopt, 0.25, 4},
        {"100,5", std::nullopt, 100.0, 3},
        {"1 2", std::nullopt, 1.0, 1},
        {"1e", std::nullopt, 1.0, 1},
        {"1e+", std::nullopt, 1.0, 1},
        {"12abc", std::nullopt, 12.0, 2},
        {"abc", std::nullopt, 0.0, 0},
        {"", std::nullopt, 0.0, 0},
        {"   ", std::nullopt, 0.0, 0},
        {"-", std::nullopt, 0.0, 0},
        {".", std::nullopt, 0.0, 0},
        {"+-1", std::nullopt, 0.0, 0},
        {"inf", std::nullopt, 0.0, 0},
        {"nan", std::nullopt, 0.0, 0},
        {"0x10", std::nullopt, 0.0, 1},
        {"1,5", std::nullopt, 1.0, 1},
    };
    for (const char* name : kLocales) {
        NumericLocale l(name);
        ASSERT_TRUE(l.ok()) << name << " is missing: localedef -i nb_NO -f UTF-8 nb_NO.UTF-8";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " '" + c.text + "'");
            EXPECT_EQ(plat::parseDouble(c.text), c.whole);
            // A value no case expects, so a call that leaves it unset is noticed even where 0 is
            // right.
            std::size_t used = 99;
            const double v = plat::leadingDouble(c.text, &used);
            EXPECT_EQ(v, c.leading);
            EXPECT_EQ(used, c.used);
            // The wide forms read the same.
            std::u16string wide;
            // The table is plain ASCII, so each byte is one UTF-16 unit.
            for (const char* p = c.text; *p; ++p)
                wide.push_back(static_cast<char16_t>(*p));
            EXPECT_EQ(plat::parseDouble(wide), c.whole);
            EXPECT_EQ(plat::leadingDouble(wide), c.leading);
            // Where the C library's strtod in the "C" locale finds a decimal
            // number (not hexadecimal), it finds the same.
            if (std::string(name) == "C" && c.used > 0 && std::string(c.text).find('x') == std::string::npos) {
                // The cases without a number are left out because strtod also takes "inf" and
                // "nan", which leadingDouble refuses.
                char* end = nullptr;
                EXPECT_EQ(std::strtod(c.text, &end), c.leading);
                EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used);
            }
        }
        // A character beyond ASCII ends a wide number.
        EXPECT_EQ(plat::parseDouble(u"12\u00A0"), std::nullopt);
        EXPECT_EQ(plat::leadingDouble(u"12\u00B734"), 12.0);
    }
}

// What a user types into a field: the decimal comma and the point read
// alike, under every locale; a text that is no number, or that could mean
// two numbers, gives none.
TEST(Number, TypedNumbersTakeTheCommaAsWellAsThePoint)
{
    // One comma or one point may stand in the number, so "1,5e3" is 1500. With both, as in
    // "1,000.5", or with several commas, the text is refused rather than one of them taken for a
    // thousands separator.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"59.91", 59.91},
        {"59,91", 59.91},
        {" 10,75 ", 10.75},
        {"-0,5", -0.5},
        {"+3,", 3.0},
        {",25", 0.25},
        {"1,5e3", 1500.0},
        {"1600", 1600.0},
        {"1,000.5", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12,5 m", std::nullopt},
        {",", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"inf", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const char* name : kLocales) {
        NumericLocale l(name);
        ASSERT_TRUE(l.ok()) << name;
        for (const auto& [text, value] : cases) {
            EXPECT_EQ(plat::parseTypedDouble(text), value) << name << " '" << text << "'";
            const std::string s = text;
            EXPECT_EQ(plat::parseTypedDouble(std::u16string(s.begin(), s.end())), value) << name << " '" << text << "'";
        }
        // A no-break space is not trimmed as the plain spaces in the table are.
        EXPECT_EQ(plat::parseTypedDouble(u"2,5\u00A0"), std::nullopt);
    }
}

TEST(Number, IntegersUnderEveryLocale)
{
    // Holds both ends of the 64-bit range and the first number beyond it, which must give none and
    // not wrap round. A text that goes on after the digits, as "1.0" and "1e3" do, is no integer
    // even if its value is whole.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},
        {" 42 ", 42},
        {"+7", 7},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::nullopt},
        {"1.0", std::nullopt},
        {"1 000", std::nullopt},
        {"1e3", std::nullopt},
        {"+-1", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const char* name : kLocales) {
        NumericLocale l(name);
        ASSERT_TRUE(l.ok()) << name;
        for (const auto& [text, value] : cases) {
            EXPECT_EQ(plat::parseInt(text), value) << name << " '" << text << "'";
            const std::string s = text;
            EXPECT_EQ(plat::parseInt(std::u16string(s.begin(), s.end())), value) << name << " '" << text << "'";
        }
    }
}

TEST(Number, WritesAPointAndReadsBackUnderEveryLocale)
{
    // Among them are negative zero, the smallest normal number with a minus sign, the largest
    // double, and a sum that needs 17 digits to read back the same.
    const double values[] = {0.0, -0.0, 0.25, -1234567.891, 6600000.0, 77371428.571428571, 1e20, 1e-7,
                             -2.2250738585072014e-308, std::numeric_limits<double>::max(), 0.1 + 0.2};
    for (const char* name : kLocales) {
        NumericLocale l(name);
        ASSERT_TRUE(l.ok()) << name;
        for (double v : values) {
            SCOPED_TRACE(std::string(name) + " " + plat::formatShortest(v));
            const std::string shortest = plat::formatShortest(v);
            EXPECT_EQ(shortest.find(','), std::string::npos);
            // An ASSERT, as the next lines take the value out of the optional.
            ASSERT_TRUE(plat::parseDouble(shortest).has_value());
            EXPECT_EQ(*plat::parseDouble(shortest), v);
            // Negative zero equals zero, so the comparison above would not notice a lost sign.
            EXPECT_EQ(std::signbit(*plat::parseDouble(shortest)), std::signbit(v));
            // The largest double with 17 decimals has 309 digits before the point, 327 characters
            // in all, so a short fixed buffer would not do.
            for (int d : {0, 2, 6, 17}) {
                const std::string f = plat::formatFixed(v, d);
                EXPECT_EQ(f.find(','), std::string::npos) << f;
                EXPECT_EQ(plat::format("%.*f", d, v), f);
                ASSERT_TRUE(plat::parseDouble(f).has_value()) << f;
                // Rounding to d decimals moves a value by at most half a unit of the last one,
                // 0.005 for d = 2. The relative part allows for the last bits of large values.
                EXPECT_NEAR(*plat::parseDouble(f), v, std::fabs(v) * 1e-15 + 0.5 * std::pow(10.0, -d)) << f;
            }
        }
        EXPECT_EQ(plat::formatShortest(6600000.0), "6600000");
        EXPECT_EQ(plat::formatShortest(1e20), "1e+20");
        EXPECT_EQ(plat::formatShortest(0.1 + 0.2), "0.30000000000000004");
        EXPECT_EQ(plat::formatFixed(100.5, 6), "100.500000");
        // -0.125 and the 2.5 below are exact in binary and lie halfway between two results; such
        // ties go to the even digit, giving -0.12 and 2.
        EXPECT_EQ(plat::formatFixed(-0.125, 2), "-0.12");
        EXPECT_EQ(plat::formatFixed(2.5, 0), "2");
        EXPECT_EQ(plat::formatFixed(std::nan(""), 2), "nan");
        EXPECT_EQ(plat::formatFixed(-HUGE_VAL, 2), "-inf");
        EXPECT_EQ(plat::format("Sentrum;%f;%g;%.3e;%5.1f|%-6.2f|%d %s", 100.5, 0.0001, -12345.678, 2.25, 1.0,
                               -3, "x"),
                  "Sentrum;100.500000;0.0001;-1.235e+04;  2.2|1.00  |-3 x");
        double a = 0, b = 0;
        int n = 0;
        // Returns the number of fields filled, as sscanf does; the word in the pattern must match
        // and is not counted.
        EXPECT_EQ(plat::scan("PIXEL 0.25 -1.5e2 7", "PIXEL %lf %lf %d", &a, &b, &n), 3);
        EXPECT_EQ(a, 0.25);
        EXPECT_EQ(b, -150.0);
        EXPECT_EQ(n, 7);
    }
}

// The formatter and the scanner take the "C" locale for themselves and leave
// the process's as it was.
TEST(Number, LeavesTheProcessLocaleAlone)
{
    NumericLocale l(NumericLocale::kNorsk);
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(plat::format("%.1f", 0.5), "0.5");
    double v = 0;
    EXPECT_EQ(plat::scan("0.5", "%lf", &v), 1);
    char b[16];
    // The C library's own formatter still writes the comma after both calls, so the Norwegian
    // locale is in force as before.
    std::snprintf(b, sizeof b, "%.1f", 0.5);
    EXPECT_STREQ(b, "0,5");
}

TEST(Number, UseCNumbersResetsOnlyTheNumbers)
{
    // Kept as strings of our own, because a later setlocale may overwrite the text behind the
    // pointer it returned.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    const std::string collate = std::setlocale(LC_COLLATE, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, NumericLocale::kNorsk), nullptr);
    // A second category is changed as well, to show below that it keeps its Norwegian setting.
    ASSERT_NE(std::setlocale(LC_COLLATE, NumericLocale::kNorsk), nullptr);
    plat::useCNumbers();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), NumericLocale::kNorsk);
    // The locale belongs to the whole process, so both categories are put back for the tests that
    // follow.
    std::setlocale(LC_NUMERIC, numeric.c_str());
    std::setlocale(LC_COLLATE, collate.c_str());
}
