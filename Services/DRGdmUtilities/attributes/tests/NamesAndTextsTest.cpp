// The fold table, locale-free message formatting, the message table and string_ex.
#include <gtest/gtest.h>

#include <clocale>

#include "DRGdmFormat.h"
#include "DRGdmMessages.h"
#include "DRGdmNames.h"
#include "TestModel.h"
#include "string_ex.h"

using t::L;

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
    EXPECT_TRUE(drgdm::equalNoCase("\x8A", "\xD4"));
    EXPECT_FALSE(drgdm::equalNoCase(std::string("A\0", 2), std::string("A\0", 2)));
}

TEST(Format, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma must not reach the messages.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(drgdm::format("( %f, %f )", {12.5, -3.0}), "( 12.500000, -3.000000 )");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(drgdm::format("%s=%ld%%", {"n", 42L}), "n=42%");
    EXPECT_EQ(drgdm::format("%04d|%-3s|%.2f", {7, "a", 2.345}), "0007|a  |2.35");
    EXPECT_EQ(drgdm::format("%s and %s", {"one"}), "one and ");
}

TEST(Messages, TableAndConflicts)
{
    EXPECT_EQ(std::string(drgdm::messageText(3)), "Feil punktindeks.");
    EXPECT_EQ(std::string(drgdm::messageText(41)), L("Egenskap %s mangler på første objekt."));
    EXPECT_EQ(drgdm::messageText(0), nullptr);
    EXPECT_EQ(drgdm::messageText(172), nullptr);

    ZdiConflictSet set;
    EXPECT_TRUE(DRGDM::addConflict(3, 21, 5, 7, nullptr, &set, "ignored"));
    EXPECT_TRUE(DRGDM::addConflict(37, 20, 0, 0, nullptr, &set, -99999.0));
    EXPECT_TRUE(DRGDM::addConflict(60, 0, 8, 0, nullptr, &set, 4L));
    EXPECT_FALSE(DRGDM::addConflict(172, 0, 0, 0, nullptr, &set));
    EXPECT_FALSE(DRGDM::addConflict(3, 0, 0, 0, nullptr, nullptr));
    const auto texts = t::texts(set);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Feil punktindeks.");
    EXPECT_EQ(set.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(set.getConflict(0)->getECode(), 5);
    EXPECT_EQ(set.getConflict(0)->getFeatureId(), 7);
    EXPECT_EQ(texts[1], "Z-koordinat har ekstrem verdi. ( -99999.000000 ):");
    EXPECT_EQ(texts[2], "\nForskjeller mellom punkt 1 og 4");
}

TEST(StringEx, TrimAndUnquote)
{
    struct Case {
        const char* operation;
        std::string input;
        std::string expected;
    };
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
