/*
 * Checks the conversions between the suite's 8-bit character set, UTF-16, UTF-8 and ASCII
 * spellings, and the case-insensitive comparison. Where the set matches ISO 8859-10, the system's
 * iconv serves as an independent reference, run on a temporary file; the differing bytes and the
 * characters outside the set are checked against tables written by hand. Byte strings are built
 * from integers, and failures name the input in hex or as a number, since many of the bytes can't
 * be printed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Folders.h"
#include "RunTool.h"
#include "ZqStringConvert.h"

namespace {

// Takes ints because a value such as 0xC6 in a braced list of char would be a narrowing error
// where char is signed.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// The bytes 0x01..0x7F and 0xA0..0xFF, where the suite's set is ISO 8859-10
// but for 0xD1 and 0xF1.
std::string comparableBytes()
{
    // 127 low bytes and 96 high ones, 223 in all. The counters are int: an 8-bit counter would
    // wrap after 0xFF and the second loop would not end.
    std::string s;
    for (int b = 0x01; b < 0x80; ++b)
        s += static_cast<char>(b);
    for (int b = 0xA0; b <= 0xFF; ++b)
        s += static_cast<char>(b);
    return s;
}

std::optional<std::string> iconvFromLatin6(const std::string& input, const char* to)
{
    const auto folder = plat::makeTempFolder("zscommon-iconv-");
    const auto file = folder / "in";
    // The temporary stream is flushed and closed at the end of this statement, before iconv opens
    // the file.
    std::ofstream(file, std::ios::binary) << input;
    auto out = zstest::runTool({"iconv", "-f", "ISO-8859-10", "-t", to, file.string()});
    // The error_code overload keeps a failed clean-up from throwing and hiding the result of the
    // conversion.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return out;
}

TEST(ConvertString, AgreesWithIconvWhereTheSetsAgree)
{
    const std::string input = comparableBytes();
    const auto utf16 = iconvFromLatin6(input, "UTF-16LE");
    ASSERT_TRUE(utf16) << "iconv did not run";
    // UTF-16LE is written without a byte order mark, so 223 input bytes must give exactly 446; the
    // indexing by 2 * i below relies on that.
    ASSERT_EQ(utf16->size(), input.size() * 2);
    const std::u16string ours = convert_string(input);
    ASSERT_EQ(ours.size(), input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto b = static_cast<unsigned char>(input[i]);
        // Low byte first. The casts to unsigned char stop a byte such as 0xE5 from being
        // sign-extended into the high half.
        const char16_t theirs = static_cast<char16_t>(static_cast<unsigned char>((*utf16)[2 * i]) |
                                                      static_cast<unsigned char>((*utf16)[2 * i + 1]) << 8);
        SCOPED_TRACE(b);
        if (b == 0xD1)
            EXPECT_EQ(ours[i], u'\u0143');
        else if (b == 0xF1)
            EXPECT_EQ(ours[i], u'\u0144');
        else
            EXPECT_EQ(ours[i], theirs);
        // and back
        EXPECT_EQ(convert_string(std::u16string(1, ours[i])), std::string(1, input[i]));
    }

    const auto utf8 = iconvFromLatin6(input, "UTF-8");
    ASSERT_TRUE(utf8);
    std::string withoutDiffering = input;
    // iconv maps these two bytes to other letters, so they would spoil a comparison of whole
    // strings.
    std::erase_if(withoutDiffering, [](char c) { return c == '\xD1' || c == '\xF1'; });
    const auto utf8Part = iconvFromLatin6(withoutDiffering, "UTF-8");
    ASSERT_TRUE(utf8Part);
    EXPECT_EQ(convert_string_to_UTF8(withoutDiffering), *utf8Part);
    EXPECT_EQ(convert_string_from_UTF8(*utf8Part), withoutDiffering);
}

TEST(ConvertString, CharactersOutsideTheSet)
{
    // Narrowing is not one-to-one: two characters share 0xFF, and a unit without a byte becomes
    // '?'. U+0145, which ISO 8859-10 has at 0xD1, is refused because the suite keeps U+0143 there.
    const std::pair<char16_t, char> toNarrow[] = {
        {u'\u00C6', '\xC6'}, {u'\u0143', '\xD1'}, {u'\u0144', '\xF1'}, {u'\u0178', '\x9F'},
        {u'\u0145', '?'},    {u'\u20AC', '?'},    {u'\u0080', '?'},    {u'\u009F', '?'},
        {char16_t{0xD83D}, '?'},    {u'\uFFFF', '?'},    {u'\u0000', '\0'},
        // y with diaeresis, as the file base reads 0xFF, and the Latin-6 kra both go to 0xFF
        {u'\u00FF', '\xFF'},   {u'\u0138', '\xFF'},
    };
    for (const auto& [unit, byte] : toNarrow) {
        SCOPED_TRACE(static_cast<int>(unit));
        // The count constructor matters for U+0000: it gives a string of length 1, where a pointer
        // to the character would give an empty one.
        EXPECT_EQ(convert_string(std::u16string(1, unit)), std::string(1, byte));
    }
    // The emoji is two UTF-16 units, and each half is replaced on its own, hence two marks.
    EXPECT_EQ(convert_string(std::u16string(u"a\U0001F600b")), "a??b");
    EXPECT_EQ(convert_string(bytes({0xBD})), u"\u2015");
    EXPECT_EQ(convert_string(bytes({0x9F})), u"\u0178");
    // Stops short of 0x9F, the one byte of this range that has a character.
    for (int b = 0x80; b < 0x9F; ++b)
        EXPECT_EQ(convert_string(bytes({b})), u"?");
}

TEST(ConvertString, Utf8)
{
    EXPECT_EQ(convert_string_to_UTF8(bytes({0xE5})), bytes({0xC3, 0xA5}));
    EXPECT_EQ(convert_string_to_UTF8(bytes({0x9F, 0xD1})), "\u0178\u0143");
    EXPECT_EQ(convert_string_to_UTF8(bytes({0x80})), "?");
    // Malformed bytes vanish without a mark, while well-formed characters outside the set turn
    // into '?'. After a broken lead byte, reading goes on at the next byte, so the 'b' survives.
    const std::pair<std::string, std::string> fromUtf8[] = {
        {bytes({0xC3, 0xA5}), bytes({0xE5})},
        {bytes({0xFF}), ""},
        {"a" + bytes({0xC3}) + "b", "ab"},                    // truncated sequence
        {bytes({0xC0, 0xAF}), ""},                            // overlong '/'
        {bytes({0xE0, 0x80, 0xAF}), ""},                      // overlong
        {bytes({0xED, 0xA0, 0x80}), ""},                      // a surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), ""},                // above U+10FFFF
        {bytes({0xF0, 0x9F, 0x98, 0x80}), "??"},              // outside the set: two halves
        {"\u20AC", "?"},
        {"\u0143\u0145", bytes({0xD1}) + "?"},
        {"Bl\u00E5b\u00E6r", bytes({'B', 'l', 0xE5, 'b', 0xE6, 'r'})},
    };
    for (const auto& [in, out] : fromUtf8) {
        SCOPED_TRACE(zstest::toHex(in));
        EXPECT_EQ(convert_string_from_UTF8(in), out);
    }
}

TEST(ConvertString, NorwegianLettersToAsciiAndBack)
{
    EXPECT_EQ(convert_string_to_ASCII(bytes({0xC6, 'r', 0xF8})), "AEroe");
    // Only the six Norwegian letters are spelled out; 0xD1 passes through unchanged although it
    // isn't ASCII.
    EXPECT_EQ(convert_string_to_ASCII(bytes({0xC6, 0xD8, 0xC5, 0xE6, 0xF8, 0xE5, 0xD1})),
              "AEOEAAaeoeaa" + bytes({0xD1}));
    EXPECT_EQ(convert_string_from_ASCII("Kaare"), bytes({'K', 0xE5, 'r', 'e'}));
    // The way back can't tell a spelled-out letter from a real "oe", so a round trip may change
    // plain words.
    EXPECT_EQ(convert_string_from_ASCII("Poet"), bytes({'P', 0xF8, 't'}));
    EXPECT_EQ(convert_string_from_ASCII("AEOEAAaeoeaa"), bytes({0xC6, 0xD8, 0xC5, 0xE6, 0xF8, 0xE5}));
    // Pairs are taken from the left: the first two letters join and the third stays. The line
    // below shows that mixed case forms no pair.
    EXPECT_EQ(convert_string_from_ASCII("aaa"), bytes({0xE5, 'a'}));
    EXPECT_EQ(convert_string_from_ASCII("Ae aE"), "Ae aE");
}

TEST(ConvertString, CaseInsensitiveEquality)
{
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {bytes({0xC5, 's', 'e'}), bytes({0xE5, 'S', 'E'}), true},
        {bytes({0xC6, 0xD8}), bytes({0xE6, 0xF8}), true},
        {bytes({0xC5, 's'}), "As", false},
        {"abc", "abcd", false},
        {"", "", true},
        {"Hello", "hELLO", true},
        {"[", "{", false},                     // not letters, though 0x20 apart
        {bytes({0xC1}), bytes({0xE1}), false}, // only Æ, Ø and Å fold above 0x7F
        {bytes({0xD1}), bytes({0xF1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zstest::toHex(c.a) + " " + zstest::toHex(c.b));
        EXPECT_EQ(case_insensitive_string_equals(c.a, c.b), c.equal);
        // Swapped arguments must give the same answer, which also tries the shorter string on
        // either side.
        EXPECT_EQ(case_insensitive_string_equals(c.b, c.a), c.equal);
    }
}

TEST(ConvertString, TwReturnsTheBuffer)
{
    char buffer[4] = "abc";
    // EXPECT_EQ on char pointers compares addresses, not text; what the buffer holds afterwards is
    // not checked.
    EXPECT_EQ(_tw(buffer, "x"), buffer);
    EXPECT_EQ(_tw(buffer, u"x"), buffer);
}

} // namespace
