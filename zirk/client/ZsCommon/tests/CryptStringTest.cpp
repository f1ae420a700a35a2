#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>

#include "ZqCryptString.h"

namespace {

constexpr std::size_t headerSize = 5;

bool printable(unsigned char c)
{
    return c >= 0x20 && c <= 0x7F;
}

std::size_t expectedLength(const std::string& plain)
{
    std::size_t length = headerSize;
    for (unsigned char c : plain)
        length += printable(c) ? 1 : 2;
    return length;
}

std::string scrambleAt(const std::string& plain, int64_t second)
{
    ZqCryptString s;
    s.SetStringAt(plain, second);
    return s.cryptedString;
}

std::string descramble(const std::string& form)
{
    return ZqCryptString(form).GetReadableString();
}

TEST(ZqCryptString, RoundTripOverRandomTextsAndClocks)
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(1, 64);
    std::uniform_int_distribution<int64_t> clock(0, int64_t{1} << 40);
    for (int round = 0; round < 400; ++round) {
        std::string plain(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : plain)
            c = static_cast<char>(byte(random));
        if (plain[0] == '\x01')
            plain[0] = 'x';  // such a text is taken for a scrambled form
        const std::string form = scrambleAt(plain, clock(random));
        SCOPED_TRACE(round);
        ASSERT_EQ(form.size(), expectedLength(plain));
        EXPECT_EQ(form[0], '\x01');
        EXPECT_EQ(descramble(form), plain);
    }
}

TEST(ZqCryptString, PrintableTextsKeepTheirLengthPlusHeaderAndBodyBand)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> printableByte(0x20, 0x7F);
    for (int round = 0; round < 200; ++round) {
        std::string plain(1 + static_cast<std::size_t>(round % 40), ' ');
        for (char& c : plain)
            c = static_cast<char>(printableByte(random));
        const std::string form = scrambleAt(plain, 1'700'000'000 + round * 977);
        ASSERT_EQ(form.size(), plain.size() + headerSize);
        for (std::size_t i = headerSize; i < form.size(); ++i) {
            const auto b = static_cast<unsigned char>(form[i]);
            EXPECT_GE(b, 0x20);
            EXPECT_LE(b, 0xDF);
            // body = key - plain, so the key byte is body + plain.
            const auto key = static_cast<unsigned char>(b + static_cast<unsigned char>(plain[i - headerSize]));
            EXPECT_GE(key, 0x9F);
        }
    }
}

TEST(ZqCryptString, OtherBytesTakeTwoBytes)
{
    std::string plain = "a\tb\nc";
    for (int b = 0x80; b <= 0xFF; ++b)
        plain += static_cast<char>(b);
    plain += std::string(1, '\0') + "end";
    const std::string form = scrambleAt(plain, 1'234'567'890);
    EXPECT_EQ(form.size(), headerSize + 6 + 2 * (2 + 128 + 1));
    EXPECT_EQ(descramble(form), plain);
}

TEST(ZqCryptString, EmptyTextHasMarkerAndFiller)
{
    std::set<std::size_t> lengths;
    for (int64_t second = 1'700'000'000; second < 1'700'000'000 + 2000; second += 7) {
        const std::string form = scrambleAt("", second);
        ASSERT_GE(form.size(), 7u);
        ASSERT_LE(form.size(), 27u);
        ASSERT_EQ(form.size() % 2, 1u);
        EXPECT_EQ(form.substr(5, 2), std::string("\x02\x01", 2));
        EXPECT_EQ(descramble(form), "");
        lengths.insert(form.size());
    }
    EXPECT_GT(lengths.size(), 5u) << "the filler should vary with the clock";

    ZqCryptString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetReadableString(), "");
    EXPECT_GE(fromNull.GetCryptedString().size(), 7u);
    ZqCryptString fromEmpty("");
    EXPECT_EQ(fromEmpty.GetReadableString(), "");
}

TEST(ZqCryptString, KeyDependsOnTheClockSecondOnly)
{
    const std::string plain = "ZIRK identity 0123456789";
    EXPECT_EQ(scrambleAt(plain, 1'700'000'123), scrambleAt(plain, 1'700'000'123));
    std::set<std::string> forms;
    for (int64_t second = 1'700'000'000; second < 1'700'000'050; ++second)
        forms.insert(scrambleAt(plain, second));
    EXPECT_GT(forms.size(), 40u);
    for (const auto& form : forms)
        EXPECT_EQ(descramble(form), plain);
}

TEST(ZqCryptString, ScrambledFormIsReadBackAndRenewed)
{
    const std::string form = scrambleAt("secret", 1'600'000'000);
    ZqCryptString again;
    EXPECT_EQ(again.SetStringAt(form, 1'600'000'000), 0);
    EXPECT_EQ(again.GetReadableString(), "secret");
    EXPECT_EQ(again.GetCryptedString(), form);

    again.SetStringAt(form, 1'600'000'001);
    EXPECT_EQ(again.GetReadableString(), "secret");
    EXPECT_NE(again.GetCryptedString(), form);
    EXPECT_EQ(descramble(again.GetCryptedString()), "secret");

    ZqCryptString copy(again);
    EXPECT_EQ(copy.GetCryptedString(), again.GetCryptedString());
    ZqCryptString assigned;
    assigned = again;
    EXPECT_EQ(assigned.GetReadableString(), "secret");
    EXPECT_EQ(assigned.cryptedString, again.cryptedString);
}

TEST(ZqCryptString, FirstElementOfValueOneMeansEmpty)
{
    // A body that starts with the element of the value 1 is the empty text,
    // whatever follows it.
    std::string form = scrambleAt("abc", 1'650'000'000).substr(0, headerSize);
    form += std::string("\x02\x01", 2) + "garbage";
    EXPECT_EQ(descramble(form), "");
    // Only the first element counts.
    std::string later = scrambleAt("abc", 1'650'000'000);
    later += std::string("\x02\x01", 2);
    EXPECT_EQ(descramble(later), std::string("abc\x01", 4));
}

TEST(ZqCryptString, MalformedFormsAreRefused)
{
    const std::string header = scrambleAt("x", 1'650'000'000).substr(0, headerSize);
    const std::string cases[] = {
        std::string("\x01", 1),
        std::string("\x01\x41\x42\x43", 4),
        header + std::string("\x02", 1),
        header + "A" + std::string("\x01", 1),
    };
    for (const auto& form : cases) {
        SCOPED_TRACE(form.size());
        ZqCryptString s;
        try {
            s.SetString(form);
            FAIL() << "accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid string position");
        }
        EXPECT_EQ(s.GetCryptedString(), form);
    }
    // A header alone is the empty text.
    EXPECT_EQ(descramble(header), "");
}

} // namespace
