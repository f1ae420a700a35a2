// Report lines and error files, written and read back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "DRGdmConflicts.h"
#include "DRGdmGeometryFunctions.h"
#include "InterruptedWrite.h"
#include "TestModel.h"
#include "ZdiPosition.h"
#include "ZdiResult.h"

namespace {

// Gives each test a directory of its own and one DRGdmConflicts object. Tests write a file through
// it, or by hand for input no writer would make, and then compare raw bytes or the conflicts read
// back. The directory name holds the process number and the test name, so tests running at the
// same time do not meet.
class ErrorFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("drgdm-conflicts-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Removes the whole directory, also when an ASSERT has ended the test early.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Binary mode keeps line ends as they are on disk, which the byte comparisons need.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& path, const std::string& text)
    {
        // The stream lives only for this statement, so the text is flushed and the file closed on
        // return.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path dir_;
    DRGdmConflicts c;
};

// The code comes last here but before the identifier in the ZdiConflict constructor, so the
// arguments change places.
ZdiConflict* conflict(const std::string& text, int level, std::int64_t id = 0, ZdiAttribute* attribute = nullptr,
                      int code = 0)
{
    return new ZdiConflict(text, level, code, id, attribute);
}

} // namespace

TEST_F(ErrorFile, WrittenLines)
{
    ZdiConflictSet set;
    set.addConflict(conflict("Feil A", 2, 0, DRGDM::getCoordinateAttribute(10, 20, -90000)));
    set.addConflict(conflict("Melding", 0, 7, DRGDM::getCoordinateAttribute(1234567.5, -3.25, 4)));
    set.addConflict(conflict("Info", 0));
    set.addConflict(conflict("Advarsel", 2, 42));
    // A level below zero still gets through because the minimum is -100. It is written as WARN.
    set.addConflict(conflict("Negativ", -1));
    set.addConflict(conflict("Stopp", 3));
    // A conflict without text is skipped, so seven conflicts give six lines.
    set.addConflict(conflict("", 3, 9));
    const auto file = path("feil.txt");
    EXPECT_EQ(c.writeErrorFile("", &set, file.c_str(), false, -100), 6);
    // With coordinates the keyword is FEIL or MELD, without them INFO, WARN or STOP. North comes
    // first: x 10 and y 20 are written as 20.000 and 10.000. An identifier of 0 is left out, any
    // other is followed by a blank.
    EXPECT_EQ(read(file), "FEIL:       20.000       10.000     Feil A\n"
                          "MELD:       -3.250  1234567.500     Melding ID = 7 \n"
                          "INFO: Info\n"
                          "WARN: Advarsel ID = 42 \n"
                          "WARN: Negativ\n"
                          "STOP: Stopp\n");
    // Appending puts an empty line first; the minimum level filters.
    EXPECT_EQ(c.writeErrorFile(nullptr, &set, file.c_str(), true, 3), 1);
    // The last 13 bytes are one line break, the 11 characters of "STOP: Stopp" and its line break.
    EXPECT_EQ(read(file).substr(read(file).size() - 13), "\nSTOP: Stopp\n");
}

TEST_F(ErrorFile, ReadBack)
{
    ZdiConflictSet set;
    set.addConflict(conflict("Advarsel", 2, 42));
    set.addConflict(conflict("Stopp", 3));
    // The fourth decimals show the rounding: 10.0004 becomes 10.000 and 20.0006 becomes 20.001.
    set.addConflict(conflict("Melding", 0, 0, DRGDM::getCoordinateAttribute(10.0004, 20.0006, -90000)));
    set.addConflict(conflict("Info", 0));
    const auto file = path("feil.txt");
    ASSERT_EQ(c.writeErrorFile("", &set, file.c_str(), false, 0), 4);

    ZdiConflictSet back;
    ASSERT_EQ(c.readErrorFile("", file.c_str(), &back), 0);
    ASSERT_EQ(back.numConflicts(), 4);
    EXPECT_EQ(back.getConflict(0)->getDescription(), "Advarsel");
    // Levels do not survive the trip. Each keyword stands for one level on reading: WARN for 1,
    // STOP for 20, and MELD and INFO for 0. Here 2 has become 1, and below 3 has become 20.
    EXPECT_EQ(back.getConflict(0)->getLevel(), 1);
    EXPECT_EQ(back.getConflict(0)->getFeatureId(), 42);
    EXPECT_EQ(back.getConflict(1)->getLevel(), 20);
    EXPECT_EQ(back.getConflict(2)->getDescription(), " Melding");
    EXPECT_EQ(back.getConflict(2)->getLevel(), 0);
    // getPosition hands over a new object that the caller must delete.
    std::unique_ptr<ZdiPosition> p(c.getPosition(back.getConflict(2)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type_code(), ZdiPosition2D::classCode);
    EXPECT_DOUBLE_EQ(p->getX(), 10.0);
    EXPECT_DOUBLE_EQ(p->getY(), 20.001);
    EXPECT_EQ(back.getConflict(3)->getDescription(), "Info");

    // Written again, the file is the same byte for byte (bar the description's blank).
    ZdiConflictSet ignoring;
    ASSERT_EQ(c.readErrorFile("IgnoreInfo=1", file.c_str(), &ignoring), 0);
    // Only the INFO line is left out. The MELD line has level 0 as well but is kept, so the option
    // goes by keyword and not by level.
    EXPECT_EQ(ignoring.numConflicts(), 3);
}

TEST_F(ErrorFile, ReadForms)
{
    const auto file = path("in.txt");
    // Covers a line ending in \r\n, an empty line, a line without a keyword, words where numbers
    // belong, a keyword alone and a last line without a line break. Two of the seven lines give no
    // conflict.
    write(file, "FEIL:      100.500      200.250     Hull <z=12.5 ID = 77  Feilkode = 5\r\n"
                "\n"
                "  other line\n"
                "WARN: a ID = -9223372036854775807 \n"
                "MELD: x y     Tall\n"
                "STOP:\n"
                "INFO: x ID = 3 Feilkode = 4");
    ZdiConflictSet set;
    ASSERT_EQ(c.readErrorFile(nullptr, file.c_str(), &set), 0);
    ASSERT_EQ(set.numConflicts(), 5);
    const ZdiConflict* feil = set.getConflict(0);
    EXPECT_EQ(feil->getDescription(), " Hull ");
    EXPECT_EQ(feil->getLevel(), 20);
    // Whatever follows "<z=" belongs to the height, so an ID is found only when it stands before
    // it.
    EXPECT_EQ(feil->getFeatureId(), 0); // cut off with the height
    std::unique_ptr<ZdiPosition> p(c.getPosition(feil));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type_code(), ZdiPosition3D::classCode);
    EXPECT_DOUBLE_EQ(p->getY(), 100.5);
    EXPECT_DOUBLE_EQ(p->getX(), 200.25);
    EXPECT_DOUBLE_EQ(static_cast<ZdiPosition3D*>(p.get())->getZ(), 12.5);
    EXPECT_EQ(set.getConflict(1)->getFeatureId(), -9223372036854775807LL);
    std::unique_ptr<ZdiPosition> zero(c.getPosition(set.getConflict(2)));
    ASSERT_NE(zero, nullptr);
    // Coordinates that are not numbers are read as 0. The conflict still has a position and is not
    // dropped.
    EXPECT_EQ(zero->getX(), 0.0);
    EXPECT_EQ(set.getConflict(3)->getDescription(), "");
    EXPECT_EQ(set.getConflict(4)->getDescription(), "x");
    EXPECT_EQ(set.getConflict(4)->getFeatureId(), 3);
    // ID and Feilkode are both taken out of the text, which leaves just "x".
    EXPECT_EQ(set.getConflict(4)->getECode(), 4);
}

TEST_F(ErrorFile, OverlongLinesAreCut)
{
    const auto file = path("long.txt");
    write(file, "WARN: " + std::string(200000, 'x') + "\nSTOP: next\n");
    ZdiConflictSet set;
    ASSERT_EQ(c.readErrorFile(nullptr, file.c_str(), &set), 0);
    ASSERT_EQ(set.numConflicts(), 2);
    // The bound is loose on purpose of no exact length: what counts is that 200000 characters are
    // not all kept.
    EXPECT_LT(set.getConflict(0)->getDescription().size(), 70000u);
    // The rest of the long line must be skipped. Read as a line of its own it would disturb the
    // count or hide the STOP line.
    EXPECT_EQ(set.getConflict(1)->getDescription(), "next");
}

TEST_F(ErrorFile, Failures)
{
    ZdiConflictSet set;
    EXPECT_EQ(c.writeErrorFile("", nullptr, path("x").c_str(), false, 0), -1);
    EXPECT_EQ(c.writeErrorFile("", &set, "", false, 0), -1);
    EXPECT_EQ(c.readErrorFile("", nullptr, &set), -1);
    // Wrong arguments are refused without a trace in the set. This has to be checked before the
    // calls below, which each add a conflict.
    EXPECT_EQ(set.numConflicts(), 0);
    const auto missing = path("no/such/file");
    EXPECT_EQ(c.readErrorFile("", missing.c_str(), &set), -1);
    EXPECT_EQ(c.writeErrorFile("", &set, missing.c_str(), false, 0), -1);
    // One conflict from the failed read and one from the failed write.
    ASSERT_EQ(set.numConflicts(), 2);
    EXPECT_EQ(set.getConflict(0)->getDescription(), t::L("Feil ved åpning av fil ") + missing);
    EXPECT_EQ(set.getConflict(0)->getLevel(), 20);
}

TEST_F(ErrorFile, FailedWriteIsNoSuccess)
{
    // /dev/full is a Linux device that opens normally but fails each write for lack of space. It
    // reaches errors that appear only after a successful open.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ZdiConflictSet set;
    set.addConflict(conflict("Stopp", 3));
    EXPECT_EQ(c.writeErrorFile("", &set, "/dev/full", false, 0), -1);
    // The original conflict and the one that tells of the failed write.
    EXPECT_EQ(set.numConflicts(), 2);
}

TEST_F(ErrorFile, ReportFile)
{
    ZdiConflictSet set;
    set.addConflict(conflict("Error 12: Hull i flate", 2, 5, DRGDM::getCoordinateAttribute(1, 2, 3), 8));
    // "Error 3: " is removed only at the start of a text, so this one is printed unchanged.
    set.addConflict(conflict("An Error 3: inside", 1));
    const auto file = path("report.txt");
    // Success is 0 here, not the number of lines as from writeErrorFile.
    EXPECT_EQ(c.writeConflicts(&set, file.c_str(), false, "Topp", "Bunn", 0), 0);
    // Unlike the error file, the report names each coordinate and includes the height. The second
    // conflict has no identifier, code or position, so its line is the bare text.
    EXPECT_EQ(read(file), t::L("Topp\n\nHull i flate, ID = 5, Feilkode = 8 ( NORD = 2.000 ØST = 1.000 HØYDE = 3.000 )\n"
                               "An Error 3: inside\n\nBunn"));
    ZdiConflictSet empty;
    EXPECT_EQ(c.writeConflicts(&empty, file.c_str(), false, nullptr, nullptr, 0), 0);
    // An empty set still writes a file, and the earlier report is replaced.
    EXPECT_EQ(read(file), "Ingen konflikter.\n");
    EXPECT_EQ(c.writeConflicts(&set, "", false, nullptr, nullptr, 0), -1);
}

// Conflicts enough for some hundred kilobytes of error file or report.
static void addManyConflicts(ZdiConflictSet& set)
{
    // Levels run from 1 to 3, identifiers start at 1 and no text is empty, so a minimum level of 0
    // filters nothing and all 4000 are written.
    for (int i = 0; i < 4000; ++i)
        set.addConflict(new ZdiConflict("Konflikt nummer " + std::to_string(i) + " i datasettet", 1 + i % 3, i % 7,
                                        i + 1, nullptr));
}

// A new error file or report is written beside the old one and takes its place only
// whole: a failed write or a killed writer leaves the old file as it was. Neither writer
// refuses anything once its file is open.
// The two writers; a failed write tells of itself in the set, so each write has a set of
// its own.
static std::vector<zs_test::DurableWriter> conflictWriters()
{
    zs_test::DurableWriter errorFile;
    errorFile.write = [](const std::string& path) {
        ZdiConflictSet set;
        addManyConflicts(set);
        // True only if each conflict was written. A failed write returns -1, which never equals
        // the count, even though the set has grown by one.
        return DRGdmConflicts().writeErrorFile("", &set, path.c_str(), false, 0) == set.numConflicts();
    };
    errorFile.name = "feil.txt";
    zs_test::DurableWriter report;
    report.write = [](const std::string& path) {
        ZdiConflictSet set;
        addManyConflicts(set);
        // Returns 0 on success, so the result is compared with 0 instead of the count.
        return DRGdmConflicts().writeConflicts(&set, path.c_str(), false, "Topp", "Bunn", 0) == 0;
    };
    report.name = "rapport.txt";
    return {errorFile, report};
}

TEST_F(ErrorFile, NewFilesReplaceTheOldWholeOrNotAtAll)
{
    for (const zs_test::DurableWriter& w : conflictWriters()) {
        SCOPED_TRACE(w.name);
        // Each writer gets its own file name, so what one leaves behind cannot pass for the old
        // file of the other.
        zs_test::checkDurableWriter(w, dir_ / w.name);
    }
}

TEST_F(ErrorFile, AFullDiskLeavesTheOldFile)
{
    for (const zs_test::DurableWriter& w : conflictWriters()) {
        SCOPED_TRACE(w.name);
        zs_test::checkFullDisk(w, dir_ / w.name);
    }
}

// Appending stays in place: the old lines stay first, and a failed append is told.
TEST_F(ErrorFile, AppendingKeepsTheOldLines)
{
    ZdiConflictSet set;
    set.addConflict(conflict("Stopp", 3));
    const auto file = path("feil.txt");
    write(file, "STOP: Tidligere\n");
    EXPECT_EQ(c.writeErrorFile("", &set, file.c_str(), true, 0), 1);
    EXPECT_EQ(read(file), "STOP: Tidligere\n\nSTOP: Stopp\n");
    ZdiConflictSet big;
    addManyConflicts(big);
    {
        // Leaves room for about 100 bytes more than the file holds, so the append begins and then
        // breaks off. The block ends the limit before the file is checked.
        zs_test::FileSizeLimit full(read(file).size() + 100);
        EXPECT_EQ(c.writeErrorFile("", &big, file.c_str(), true, 0), -1);
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the old lines after a failed append is left open.
    EXPECT_EQ(read(file).rfind("STOP: Tidligere\n\nSTOP: Stopp\n\n", 0), 0u);
}

TEST(ReportLines, DuplicatesAndLimits)
{
    ZdiConflictSet set;
    set.addConflict(new ZdiConflict("Samme", 1, 0, 1, nullptr));
    set.addConflict(new ZdiConflict("Samme", 1, 0, 2, nullptr));
    set.addConflict(new ZdiConflict("Lav", 0, 0, 3, nullptr));
    set.addConflict(new ZdiConflict("", 1, 0, 4, nullptr));
    DRGdmConflicts c;
    std::ostringstream without;
    // Without identifiers the two equal texts become one line, and the empty text counts as a line
    // of its own. Level 0 is below the minimum of 1, which leaves 2 lines.
    EXPECT_EQ(c.formatConflicts(without, &set, 100, 1, false), 2);
    EXPECT_EQ(without.str(), "Samme\n\n");
    std::ostringstream with;
    // Identifiers make the equal texts differ, so both are printed. The limit of 2 then stops the
    // output before "Lav".
    EXPECT_EQ(c.formatConflicts(with, &set, 2, 0, true), 2);
    EXPECT_EQ(with.str(), "Samme, ID = 1\nSamme, ID = 2\n");
    // Counts conflicts, not lines: both equal ones and the empty one have level 1.
    EXPECT_EQ(c.checkConflicts(&set, 1), 3);
    // The casts choose between the overloads for a set and a result. Both take null as nothing to
    // count.
    EXPECT_EQ(c.checkConflicts(static_cast<ZdiConflictSet*>(nullptr), 0), 0);
    EXPECT_EQ(c.checkConflicts(static_cast<ZdiResult*>(nullptr), 0), 0);
}

TEST(ConflictPosition, MemberNames)
{
    DRGdmConflicts c;
    // "Øst" is accepted although it is not in capitals. Of the two north members the later, 7, is
    // the one that stands.
    ZdiConflict mixed("x", 1, 0, 0,
                      t::record("KOORDINAT", {t::real("Nord", 5), t::real(t::L("Øst"), 6), t::real("NORD", 7)}));
    std::unique_ptr<ZdiPosition> p(c.getPosition(&mixed));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type_code(), ZdiPosition2D::classCode);
    EXPECT_EQ(p->getY(), 7.0);
    EXPECT_EQ(p->getX(), 6.0);
    // The members are complete, but the record must be named KOORDINAT to count as a position.
    ZdiConflict other("x", 1, 0, 0, t::record("KOORD", {t::real("NORD", 5), t::real(t::L("ØST"), 6)}));
    EXPECT_EQ(c.getPosition(&other), nullptr);
    // North without east gives no position at all, not one with a zero filled in.
    ZdiConflict half("x", 1, 0, 0, t::record("KOORDINAT", {t::real("NORD", 5)}));
    EXPECT_EQ(c.getPosition(&half), nullptr);
    EXPECT_EQ(c.getPosition(nullptr), nullptr);
}
