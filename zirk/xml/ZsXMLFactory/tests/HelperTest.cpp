// The character and number helpers over files.
#include <gtest/gtest.h>

#include <cmath>

#include "InterruptedWrite.h"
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

// Some hundred kilobytes through one helper; true when the helper says it went.
bool writeDocument(FileWriteHelper& out)
{
    if (out.openStream() != 1)
        return false;
    for (int i = 0; i < 10000; ++i) {
        out.writeString("<Punkt Id=\"ID");
        out.writeInt(i);
        out.writeString("\" x=\"");
        out.writeDouble(i * 0.5);
        out.writeString("\"/>\n");
    }
    out.closeStream();
    return out.isGood();
}

zs_test::DurableWriter helperWriter()
{
    zs_test::DurableWriter writer;
    writer.write = [](const std::string& path) {
        FileWriteHelper out(path);
        return writeDocument(out);
    };
    writer.refuse = [](const std::string& path) {
        FileWriteHelper out(path);
        if (out.openStream() != 1)
            return true;
        out.writeString("<Punkt Id=\"ID1\"/>\n");
        out.discardStream();
        out.closeStream();
        return out.isGood();
    };
    writer.name = "modell.xml";
    return writer;
}

TEST(XmlWriteHelper, AFullDiskLeavesTheOldFile)
{
    zs_test::checkFullDisk(helperWriter(), testFolder() / "full");
}

// The file is replaced whole when the stream closes, or stays as it was: a write that
// failed, a stream dropped, a stream opened twice and a writer killed all leave it.
TEST(XmlWriteHelper, TheFileIsReplacedWholeOrStays)
{
    zs_test::checkDurableWriter(helperWriter(), testFolder() / "durable");

    // Opened twice, the stream is failed: its close leaves the old file.
    const std::string file = testFile("old content");
    FileWriteHelper twice(file);
    ASSERT_EQ(twice.openStream(), 1);
    twice.writeString("new");
    EXPECT_EQ(twice.openStream(), 1);
    twice.closeStream();
    EXPECT_FALSE(twice.isGood());
    EXPECT_EQ(fileText(file), "old content");
    // A helper destroyed with its stream open leaves it too.
    {
        FileWriteHelper open(file);
        ASSERT_EQ(open.openStream(), 1);
        open.writeString("new");
    }
    EXPECT_EQ(fileText(file), "old content");
    // A mode of its own over whatever the old file had.
    FileWriteHelper secret(file);
    secret.setFileMode(0600);
    ASSERT_EQ(secret.openStream(), 1);
    secret.writeString("new");
    secret.closeStream();
    EXPECT_TRUE(secret.isGood());
    EXPECT_EQ(fileText(file), "new");
    EXPECT_EQ(zs_test::interrupted::modeOf(file), 0600u);
}

} // namespace
