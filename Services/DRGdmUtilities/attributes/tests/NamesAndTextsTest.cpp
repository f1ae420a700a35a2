// The fold table and string_ex.
#include <gtest/gtest.h>

#include "DRGdmNames.h"
#include "TestModel.h"
#include "string_ex.h"

using t::L;

// Folds single bytes and checks that each one is mapped exactly once. Chains are not followed:
// 0x81 gives 0x9A and stops there, although 0x9A has a mapping of its own.
TEST(NameFold, TableAsGiven)
{
    struct Case {
        unsigned char byte;
        unsigned char folded;
    };
    const Case cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {0xE0, 0xC0}, {0xF8, 0xD8}, {0xF7, 0xF7},
        {0xFE, 0xDE}, {0xFF, 0xDF}, {0x81, 0x9A}, {0x9A, 0x8A}, {0x8A, 0xD4}, {0xA4, 0xA5},
        {0xA0, 0xB7}, {0xD8, 0xD8}, {0x80, 0x80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drgdm::foldByte(c.byte), c.folded) << int(c.byte);
}

TEST(NameFold, EqualNoCase)
{
    EXPECT_TRUE(drgdm::equalNoCase(L("høyde"), L("HØYDE")));
    EXPECT_TRUE(drgdm::equalNoCase("tekst$streng", "TEKST$STRENG"));
    EXPECT_FALSE(drgdm::equalNoCase("TEKST", "TEKSTX"));
    // The table is not symmetric: 0x9A folds to 0x8A, which folds further to 0xD4.
    EXPECT_FALSE(drgdm::equalNoCase("\x9A", "\x8A"));
    // Both sides are folded once before they are compared. 0x8A becomes 0xD4, so the match also
    // needs 0xD4 to fold to itself.
    EXPECT_TRUE(drgdm::equalNoCase("\x8A", "\xD4"));
    // Text with an embedded NUL is unequal even to an identical copy. The explicit length 2 keeps
    // the NUL in the string.
    EXPECT_FALSE(drgdm::equalNoCase(std::string("A\0", 2), std::string("A\0", 2)));
}

TEST(StringEx, TrimAndUnquote)
{
    struct Case {
        const char* operation;
        // A std::string rather than a C string, so that a row can carry a trailing NUL.
        std::string input;
        std::string expected;
    };
    // trimLeft strips spaces and tabs but stops at a newline, while trim also drops a trailing CR,
    // LF or NUL. In unquote the outer pair goes first and doubled quotes inside then become one:
    // four double quotes leave two, which give one. Mismatched quotes leave the text alone.
    const Case cases[] = {
        {"trimLeft", "\n  a ", "\n  a "},
        {"trimLeft", " \t a ", "a "},
        {"trimLeft", " \t", ""},
        {"trimLeft", std::string("x\0", 2), std::string("x\0", 2)},
        {"trim", " a \r\n", "a"},
        {"trim", std::string(" a\0", 3), "a"},
        {"trim", " \t \t", ""},
        {"trimRight", " a \t\n", " a"},
        {"unquote", "  'O''Brien' ", "O'Brien"},
        {"unquote", "\n x", "\n x"},
        {"unquote", " a \r\n", "a"},
        {"unquote", std::string("x\0", 2), "x"},
        {"unquote", "\"text'", "\"text'"},
        {"unquote", "\"\"\"", "\""},
        {"unquote", "\"\"\"\"", "\""},
        {"unquote", "\"", ""},
        {"unquote", "''", ""},
        {"unquote", "\"a\"\"b\"\"\"\"c\"", "a\"b\"\"c"},
    };
    for (const Case& c : cases) {
        string_ex text(c.input);
        const std::string operation = c.operation;
        // The last branch takes every other name, so a misspelt operation in the table would run
        // unquote.
        if (operation == "trimLeft")
            text.trimLeft();
        else if (operation == "trimRight")
            text.trimRight();
        else if (operation == "trim")
            text.trim();
        else
            text.unquote();
        EXPECT_EQ(static_cast<std::string&>(text), c.expected) << operation << " of [" << c.input << "]";
    }
}
