/*
 * Checks the UTF-8 and UTF-16 conversions of Utf.h against expected values and against an outside
 * converter. Three tests walk tables of input and output: well-formed text both ways, broken
 * UTF-8, and lone surrogates. The last builds a long sample, has the iconv program convert it
 * through files in a temporary folder, and compares both directions with its output.
 */
#include <gtest/gtest.h>

#include "Process.h"
#include "TestSupport.h"
#include "Utf.h"

using namespace zs_test;

namespace {

// Builds the expected UTF-16 without using the code under test. For 0x1D11E the offset is 0xD11E;
// its upper bits 0x34 give 0xD834 and its low ten bits 0x11E give 0xDD1E.
std::u16string fromCodePoints(std::initializer_list<char32_t> cps) {
    std::u16string s;
    for (char32_t c : cps) {
        if (c >= 0x10000) {
            s += char16_t(0xD800 + ((c - 0x10000) >> 10));
            s += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            s += char16_t(c);
        }
    }
    return s;
}

} // namespace

TEST(Utf, WellFormedRoundTrips) {
    // The last row passes explicit lengths, since a plain literal would end at the NUL and the
    // test would no longer show that an embedded zero survives.
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"Bl\xC3\xA5\x62\xC3\xA6rsyltet\xC3\xB8y", u"Blåbærsyltetøy"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9D\x84\x9E", fromCodePoints({0x1D11E})},  // outside the BMP: a surrogate pair
        {"\xF4\x8F\xBF\xBF", fromCodePoints({0x10FFFF})},
        {"\xEF\xBF\xBF\xEE\x80\x80", fromCodePoints({0xFFFF, 0xE000})},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(plat::fromUtf8(utf8), utf16) << utf8;
        EXPECT_EQ(plat::toUtf8(utf16), utf8) << utf8;
    }
}

// One U+FFFD for each maximal ill-formed subpart.
TEST(Utf, IllFormedUtf8BecomesReplacement) {
    // A hex escape takes in every hex digit that follows, so a literal such as "\xE1\x80" "b" is
    // split to keep the b a letter.
    const std::pair<std::string, std::u16string> cases[] = {
        {"\x80", u"\uFFFD"},
        {"\xBF\x80", u"\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong lead
        {"\xC2", u"\uFFFD"},                                // cut at the end
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xFF", u"\uFFFD"},
        {"\xF1\x80\x80", u"\uFFFD"},                        // truncated 4-byte sequence
        {"\xE1\x80" "b", u"\uFFFDb"},
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    // PrintToString escapes the broken bytes, so a failure message stays readable.
    for (const auto& [utf8, utf16] : cases)
        EXPECT_EQ(plat::fromUtf8(utf8), utf16) << ::testing::PrintToString(utf8);
}

TEST(Utf, LoneSurrogatesBecomeReplacement) {
    // In the fourth row a high surrogate stands before a valid pair: one replacement is expected
    // and the pair must still convert.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"\xD800", "\xEF\xBF\xBD"},
        {u"a\xDC00" "b", "a\xEF\xBF\xBD" "b"},
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xD800\xD834\xDD1E", "\xEF\xBF\xBD\xF0\x9D\x84\x9E"},
        {u"x\xDBFF", "x\xEF\xBF\xBD"},
    };
    for (const auto& [utf16, utf8] : cases)
        EXPECT_EQ(plat::toUtf8(utf16), utf8);
}

// iconv converts a sample of every plane the same way.
TEST(Utf, AgreesWithIconv) {
    std::u16string text;
    // Steps of 7 and then 251 keep the sample small yet land many times in each plane of 0x10000
    // code points.
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 7 : 251)) {
        // Surrogate code points are no characters and have no valid UTF-8 form to compare.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        text += fromCodePoints({c});
    }
    TempDir dir;
    std::string le;
    for (char16_t u : text) {
        // Low byte first, whatever the host's byte order, to match the UTF-16LE named to iconv
        // below.
        le += char(u & 0xFF);
        le += char(u >> 8);
    }
    writeFile(dir / "in16", le);
    plat::SpawnOptions opt;
    opt.searchPath = true;
    opt.stdoutFile = dir / "out8";
    auto p = plat::Process::spawn({"iconv", "-f", "UTF-16LE", "-t", "UTF-8", (dir / "in16").string()}, opt);
    ASSERT_TRUE(p);
    // The output file is complete only after iconv has ended, so the wait must come before the
    // read.
    ASSERT_EQ(p->wait(), 0);
    const std::string viaIconv = readFile(dir / "out8");
    EXPECT_EQ(plat::toUtf8(text), viaIconv);
    EXPECT_EQ(plat::fromUtf8(viaIconv), text);
}
