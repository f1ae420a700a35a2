// Escaping, names and number forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "XMLText.h"

namespace {

TEST(XmlText, EscapingAndItsReverse)
{
    // The carriage return becomes a character reference, while the line feed, the tab and the byte
    // above 127 stand as they are.
    EXPECT_EQ(xmlEscapeText("a<b&\"'>\r\n\t\xE6"), "a&lt;b&amp;&quot;&apos;&gt;&#13;\n\t\xE6");
    // Replacement is a single pass: "&amp;lt;" gives "&lt;" and is not read again as "<".
    // References that are unknown, without digits, zero or above 255 stay as text.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"&amp;lt;", "&lt;"},  {"&lt;amp;", "<amp;"},     {"a &nbsp; b", "a &nbsp; b"},
        {"x&quot;", "x\""},    {"&apos;&gt;", "'>"},      {"&#13;&#x9;&#65;", "\r\tA"},
        {"&#0;&#256;&#;", "&#0;&#256;&#;"}, {"&", "&"}, {"a&b;c", "a&b;c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlUnescapeText(c.in), c.out) << c.in;
    std::string all;
    for (int i = 1; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    EXPECT_EQ(xmlUnescapeText(xmlEscapeText(all)), all);
}

// A text value stands as it is but for the double quote: what a peer writes unchanged
// reads as it meant, and every text but one holding "&quot;" itself comes back.
TEST(XmlText, TextsStandAsTheyAreButTheQuote)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"a<b>c", "a<b>c"},
        {"A & B", "A & B"},
        {"&amp;", "&amp;"},
        {"&lt;tag&gt;", "&lt;tag&gt;"},
        {"it's", "it's"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"\"", "&quot;"},
        {"line\rcr\nlf\t", "line\rcr\nlf\t"},
        // The reading helper takes CR LF for a line feed, as a reader in text mode does.
        {"crlf\r\n", "crlf\r\r\n"},
        {"\xE6\xF8\xE5 &#13;", "\xE6\xF8\xE5 &#13;"},
        {"&quo", "&quo"},
        {"&&quot;;", "&&quot;;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xmlQuoteText(c.text), c.written) << c.text;
        const std::string text = c.text;
        // Carriage returns are left out because "\r\n" is written as "\r\r\n", and it is the
        // reading helper that folds the last pair back into a line feed. This direct call does not
        // pass through it.
        if (text.find("&quot;") == std::string::npos && text.find('\r') == std::string::npos) {
            EXPECT_EQ(xmlUnquoteText(xmlQuoteText(text)), text);
        }
    }
    // The one text that does not come back: "&quot;" itself reads as the quote.
    EXPECT_EQ(xmlUnquoteText(xmlQuoteText("&quot;")), "\"");
    // In ascending order the line feed (10) comes before the carriage return (13), so no CR LF
    // pair arises and the text comes back without the reading helper.
    std::string all;
    for (int i = 1; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    EXPECT_EQ(xmlUnquoteText(xmlQuoteText(all)), all);
    // A bare double quote would end the attribute value early.
    EXPECT_EQ(xmlQuoteText(all).find('"'), std::string::npos);
}

TEST(XmlText, NamesIgnoreAsciiCaseOnly)
{
    EXPECT_TRUE(xmlNamesEqual("refSpatials", "REFSPATIALS"));
    EXPECT_FALSE(xmlNamesEqual("refSpatial", "refSpatials"));
    // These two bytes are the small and capital form of one letter in Latin-1, yet they stay
    // different: bytes above 127 are not folded.
    EXPECT_FALSE(xmlNamesEqual("\xE6", "\xC6"));
}

TEST(XmlText, Numbers)
{
    std::int32_t i = 0;
    EXPECT_TRUE(xmlParseInt32(" +12 ", i));
    EXPECT_EQ(i, 12);
    // One more than the largest 32-bit value.
    EXPECT_FALSE(xmlParseInt32("2147483648", i));
    EXPECT_FALSE(xmlParseInt32("1x", i));
    EXPECT_FALSE(xmlParseInt32("", i));
    // The three failed calls have left the earlier result in place.
    EXPECT_EQ(i, 12);
    std::int64_t l = 0;
    EXPECT_TRUE(xmlParseInt64("-9223372036854775808", l));
    double d = 0;
    EXPECT_TRUE(xmlParseDouble("6543210.123457", d));
    EXPECT_EQ(d, 6543210.123457);
    EXPECT_TRUE(xmlParseDouble("-inf", d));
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_TRUE(xmlParseDouble("nan", d));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_FALSE(xmlParseDouble("1,5", d));
    EXPECT_EQ(xmlFormatDouble(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(xmlFormatDouble(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(xmlFormatDouble(std::nan("")), "nan");
    EXPECT_EQ(xmlFormatDouble(-0.0), "-0.000000");
    // The largest double has 309 digits before the point; with the point and six decimals that
    // makes 316 characters, so a short fixed buffer would not hold it.
    EXPECT_EQ(xmlFormatDouble(std::numeric_limits<double>::max()).size(), 316u);
    bool b = false;
    EXPECT_TRUE(xmlParseBool(" TRUE", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(xmlParseBool("yes", b));
    std::int32_t id = 0;
    EXPECT_TRUE(xmlParseID("ID17", id));
    EXPECT_EQ(id, 17);
    EXPECT_TRUE(xmlParseID("ID-1", id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(xmlParseID("ID", id));
    EXPECT_FALSE(xmlParseID("X17", id));
    // Blanks around a plain number are accepted, as in " +12 ", but not between "ID" and its
    // digits.
    EXPECT_FALSE(xmlParseID("ID 17", id));
}

} // namespace
