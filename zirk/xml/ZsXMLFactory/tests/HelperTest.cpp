// The character and number helpers over files.
#include <gtest/gtest.h>

#include <cmath>

#include "ReadHelper.h"
#include "TestFile.h"
#include "WriteHelper.h"

namespace {

TEST(XmlReadHelper, CharactersBlanksAndNumbers)
{
    FileReadHelper in(testFile("  \r\n\t x  -42\"6543210.123457\"+7 12e3x1e"));
    ASSERT_EQ(in.openStream(), 1);
    EXPECT_EQ(in.getChar(), ' ');
    EXPECT_EQ(in.getNonBlankChar(), 'x');
    EXPECT_EQ(in.getInt(), -42);
    EXPECT_EQ(in.getChar(), '"');
    EXPECT_EQ(in.getDouble(), 6543210.123457);
    EXPECT_EQ(in.getNonBlankChar(), '"');
    EXPECT_EQ(in.getLong(), 7);
    EXPECT_EQ(in.getDouble(), 12000.0);
    EXPECT_EQ(in.getChar(), 'x');
    EXPECT_TRUE(in.isGood());
    // An exponent without digits is no number: the stream fails and stays failed.
    in.getDouble();
    EXPECT_FALSE(in.isGood());
    EXPECT_EQ(in.getChar(), '\0');
    EXPECT_EQ(in.peekChar(), -1);
}

TEST(XmlReadHelper, WindowsLineEndsAreOneLineFeedAndLinesAreCounted)
{
    FileReadHelper in(testFile("a\r\nb\rc\n\r\n"));
    ASSERT_EQ(in.openStream(), 1);
    EXPECT_EQ(in.lineNumber(), 1);
    std::string text;
    while (in.peekChar() >= 0)
        text.push_back(in.getChar());
    EXPECT_EQ(text, "a\nb\rc\n\n");
    EXPECT_EQ(in.lineNumber(), 4);
    EXPECT_TRUE(in.isGood());
    in.getChar();
    EXPECT_FALSE(in.isGood());
}

TEST(XmlReadHelper, FailuresMarkTheStream)
{
    FileReadHelper missing(testFolder().string() + "/none.xml");
    EXPECT_EQ(missing.openStream(), 0);
    EXPECT_FALSE(missing.isGood());

    FileReadHelper in(testFile("99999999999 abc"));
    ASSERT_EQ(in.openStream(), 1);
    EXPECT_EQ(in.openStream(), 1);
    EXPECT_FALSE(in.isGood());
    in.closeStream();
    ASSERT_EQ(in.openStream(), 1);
    EXPECT_TRUE(in.isGood());
    EXPECT_EQ(in.getInt(), 0);
    EXPECT_FALSE(in.isGood());
    in.closeStream();
    ASSERT_EQ(in.openStream(), 1);
    EXPECT_EQ(in.getInt64(), 99999999999);
    EXPECT_EQ(in.getInt(), 0);
    EXPECT_FALSE(in.isGood());
    in.closeStream();
    in.closeStream();
    EXPECT_FALSE(in.isGood());
}

TEST(XmlWriteHelper, NumberFormsAndTexts)
{
    const std::string file = testFile("old content");
    FileWriteHelper out(file);
    ASSERT_EQ(out.openStream(), 1);
    out.closeStream();
    EXPECT_EQ(fileText(file), "");

    ASSERT_EQ(out.openStream(), 1);
    for (const double d : {2.5, 0.5, -3.0, -0.1234567, 0.0000001, -1e-9, 1e20}) {
        out.writeDouble(d);
        out.writeChar(' ');
    }
    out.writeLong(-1);
    out.writeChar(' ');
    out.writeInt(2147483647);
    out.writeChar(' ');
    out.writeInt64(-9223372036854775807LL - 1);
    out.writeString(std::string("ab\0cd", 5));
    out.writeString("\n");
    out.closeStream();
    EXPECT_TRUE(out.isGood());
    EXPECT_EQ(fileText(file), "2.500000 0.500000 -3.000000 -0.123457 0.000000 -0.000000 "
                              "100000000000000000000.000000 -1 2147483647 "
                              "-9223372036854775808ab\n");
}

TEST(XmlWriteHelper, FailuresAreKept)
{
    FileWriteHelper nowhere(testFolder().string() + "/no/such/folder.xml");
    EXPECT_EQ(nowhere.openStream(), 0);
    EXPECT_FALSE(nowhere.isGood());
    EXPECT_NE(nowhere.errorText().find("cannot create"), std::string::npos);

    FileWriteHelper twice(testFile(""));
    ASSERT_EQ(twice.openStream(), 1);
    EXPECT_EQ(twice.openStream(), 1);
    EXPECT_FALSE(twice.isGood());
    twice.closeStream();
    twice.closeStream();
    EXPECT_FALSE(twice.isGood());

    // A full device: the write or the close fails, and it is told.
    FileWriteHelper full("/dev/full");
    if (full.openStream() == 1) {
        full.writeString(std::string(1 << 17, 'x'));
        full.closeStream();
        EXPECT_FALSE(full.isGood());
    }
}

} // namespace
