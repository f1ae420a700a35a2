/*
 * Runs a text through one cutting method of string_ex until nothing is left, and compares the
 * pieces and the remainder after the first cut with a table row. The row carries the method as a
 * lambda, so one loop serves words, quoted tokens and fields alike. Leading dots, cutBefore and a
 * null text are checked on their own, outside the table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TypeRegTest.h"
#include "string_ex.h"

namespace {

// Cuts pieces off the text until it is empty (at most eight) and returns them with
// what was left after the first cut.
struct CutCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    std::string text;
    std::function<std::string(string_ex&)> cut;
    std::vector<std::string> pieces;
    std::string restAfterFirst;
};

void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

class StringExCut : public testing::TestWithParam<CutCase> {};

TEST_P(StringExCut, CutsPiecesOffTheFront)
{
    const CutCase& c = GetParam();
    string_ex s(c.text);
    std::vector<std::string> pieces;
    std::string rest;
    // The first cut is made even on an empty text; the limit of eight ends the loop if a cut
    // removes nothing.
    for (int i = 0; i < 8 && (i == 0 || !s.empty()); ++i) {
        pieces.push_back(c.cut(s));
        if (i == 0)
            rest = s;
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(rest, c.restAfterFirst);
}

auto word = [](string_ex& s) { return s.nextWord(); };
auto blankToken = [](string_ex& s) { return s.nextToken(" "); };
auto commaToken = [](string_ex& s) { return s.nextToken(","); };
auto commaField = [](string_ex& s) { return s.nextField(","); };

// In "'a',b" the closing quote ends the token and leaves the comma, so the next cut gives an empty
// piece before "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, StringExCut,
    testing::Values(CutCase{"WordAfterBlanks", "  ABC, DEF", word, {"ABC", "DEF"}, " DEF"},
                    CutCase{"EmptyWordBetweenCommas", "A,,B", word, {"A", "", "B"}, ",B"},
                    CutCase{"BlankThenComma", "A , B", word, {"A", "", "B"}, ", B"},
                    CutCase{"BlanksOnly", " \t ", word, {""}, ""},
                    CutCase{"LineEndsStripped", "ABC\r\n", word, {"ABC"}, ""},
                    CutCase{"DoubledQuote", "'It''s' x", blankToken, {"It's", "x"}, " x"},
                    CutCase{"UnclosedQuote", "'abc", blankToken, {"abc"}, ""},
                    CutCase{"EmptyQuoted", "''", blankToken, {""}, ""},
                    CutCase{"QuotedBlank", "\"a b\"", blankToken, {"a b"}, ""},
                    CutCase{"SeparatorAfterQuote", "'a',b", commaToken, {"a", "", "b"}, ",b"},
                    CutCase{"TextAfterQuote", "'ab'cd", blankToken, {"ab", "cd"}, "cd"},
                    CutCase{"TabTrimmedFromField", "A\t B", blankToken, {"A", "B"}, "B"},
                    CutCase{"FieldKeepsInnerBlanks", "a b,c", commaField, {"a b", "c"}, "c"}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST(StringEx, DotsAndCutBefore)
{
    EXPECT_EQ(string_ex("..KVALITET").removeLeadingDots(), "KVALITET");
    EXPECT_EQ(string_ex("...").removeLeadingDots(), "");
    EXPECT_EQ(string_ex("").removeLeadingDots(), "");
    string_ex s(" 12 -5");
    EXPECT_EQ(s.cutBefore("-"), "12 ");
    EXPECT_EQ(s, "5");
    // With no separator left, the whole remainder is returned and the text becomes empty.
    EXPECT_EQ(s.cutBefore("-"), "5");
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(string_ex(static_cast<const char*>(nullptr)), "");
}

} // namespace
