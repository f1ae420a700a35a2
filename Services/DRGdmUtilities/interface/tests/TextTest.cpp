// The text helpers every part shares: lenient numbers, decimal and fixed-point text,
// case folding by table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "DRGdmFormat.h"
#include "DRGdmText.h"

namespace {

TEST(Text, LenientNumbers)
{
    // Starts as true, so the check below proves that the call itself wrote false.
    bool found = true;
    EXPECT_EQ(DRGdmText::leadingInt("  -12abc"), -12);
    EXPECT_EQ(DRGdmText::leadingInt("abc", &found), 0);
    EXPECT_FALSE(found);
    // Too large for 32 bits but not for 64, so this exercises the limit in leadingInt and not the
    // overflow path of leadingInt64.
    EXPECT_EQ(DRGdmText::leadingInt("99999999999"), 2147483647);
    EXPECT_EQ(DRGdmText::leadingInt("-99999999999"), INT32_MIN);
    // The one value that fits only because digits are accumulated as a negative number.
    EXPECT_EQ(DRGdmText::leadingInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(DRGdmText::leadingInt64("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(DRGdmText::leadingInt64("\v\f+20191224999999x"), 20191224999999);
    EXPECT_DOUBLE_EQ(DRGdmText::leadingDouble(" +2.5e2x"), 250.0);
    EXPECT_DOUBLE_EQ(DRGdmText::leadingDouble("-.5"), -0.5);
    // Too small for a double gives zero, too large gives infinity.
    EXPECT_EQ(DRGdmText::leadingDouble("1e-400"), 0.0);
    EXPECT_TRUE(std::isinf(DRGdmText::leadingDouble("1e400")));
    EXPECT_EQ(drgdm::fixed(2.5, 3), "2.500");
    EXPECT_EQ(drgdm::fixed(-0.5, 3), "-0.500");
    EXPECT_EQ(drgdm::fixed(3.14159, 3), "3.142");
    EXPECT_EQ(DRGdmText::decimal(-42), "-42");
}

TEST(Text, CaseFolding)
{
    EXPECT_TRUE(DRGdmText::equalNoCase("H\xD8YDE", "h\xF8yde"));
    // The same pair as above: 0xD8 and 0xF8 match only under the table rule.
    EXPECT_FALSE(DRGdmText::equalNoCaseAscii("H\xD8YDE", "h\xF8yde"));
    EXPECT_TRUE(DRGdmText::equalNoCaseAscii("Bygning", "BYGNING"));
    // The last byte, 0xF7, must come through unchanged.
    EXPECT_EQ(DRGdmText::toUpper("\xE6\xF8\xE5\xF7"), "\xC6\xD8\xC5\xF7");
}

} // namespace
