// The exported conflict functions, through the shared library alone: boxes through a
// notify hook of the test, report and error files on disk, positions by full feature id.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../attributes/tests/TestModel.h"
#include "../../convert/tests/NotifyBoxes.h"
#include "DRGdmConflictExports.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessageBox.h"
#include "ZdiConflict.h"
#include "ZdiPosition.h"
#include "ZdiResult.h"

namespace {

// The item comes back as a raw pointer that the tests pass straight to addConflict and never
// delete. The third constructor argument is 0 for every item; id 0 and a null attribute are the
// defaults for a conflict without feature or position.
ZdiConflict* conflictExportItem(const std::string& text, int level, std::int64_t id = 0,
                                ZdiAttribute* attribute = nullptr)
{
    return new ZdiConflict(text, level, 0, id, attribute);
}

std::string conflictExportRead(const std::string& path)
{
    // Binary mode keeps the line ends byte for byte, so the tests can compare whole files. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConflictExportFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep two tests, or two runs at the same time, out of
        // each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("drgdm-conflict-exports-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so the directory goes with whatever the test has written.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(ConflictExportFiles, ErrorFileRoundTrip)
{
    ZdiConflictSet set;
    set.addConflict(conflictExportItem("Feil A", 21, 0, DRGDM::getCoordinateAttribute(10, 20, -90000)));
    set.addConflict(conflictExportItem("Advarsel", 2, 42));
    set.addConflict(conflictExportItem("Info", 0));
    const auto file = path("feil.txt");
    // The answer is the number of conflicts written: with -100 as the lowest level even the
    // information line of level 0 is among the three.
    EXPECT_EQ(DRGDM::writeErrorFile("", &set, file.c_str(), false, -100), 3);

    ZdiConflictSet back;
    EXPECT_EQ(DRGDM::readErrorFile("", file.c_str(), &back), 0);
    ASSERT_EQ(back.conflicts().size(), 3u);
    // The exact level does not survive the file: 21 comes back as 20, and the 2 of the next
    // conflict as 1. Only 0 returns as it was.
    EXPECT_EQ(back.getConflict(0)->getLevel(), 20);
    // The description is read from the 36th character on, the last of the five blanks.
    EXPECT_EQ(back.getConflict(0)->getDescription(), " Feil A");
    // The position is handed over to the caller, so it needs an owner here.
    const std::unique_ptr<ZdiPosition> position(DRGDM::getPostiton(back.getConflict(0)));
    ASSERT_NE(position, nullptr);
    EXPECT_DOUBLE_EQ(position->getX(), 10.0);
    EXPECT_DOUBLE_EQ(position->getY(), 20.0);
    EXPECT_EQ(back.getConflict(1)->getLevel(), 1);
    EXPECT_EQ(back.getConflict(1)->getFeatureId(), 42);
    EXPECT_EQ(back.getConflict(2)->getLevel(), 0);
    // A conflict read back without coordinates gives null, and so does a null conflict; callers
    // have to test the pointer before use.
    EXPECT_EQ(DRGDM::getPostiton(back.getConflict(1)), nullptr);
    EXPECT_EQ(DRGDM::getPostiton(nullptr), nullptr);

    // The "IgnoreInfo" option drops the information line.
    ZdiConflictSet noInfo;
    EXPECT_EQ(DRGDM::readErrorFile("IgnoreInfo=1", file.c_str(), &noInfo), 0);
    EXPECT_EQ(noInfo.conflicts().size(), 2u);
}

TEST_F(ConflictExportFiles, FailuresAndNullArguments)
{
    ZdiConflictSet set;
    const auto missing = path("no/such/dir/feil.txt");
    // The directory does not exist, so neither call can open the file. The set is the one to be
    // written as well as the one that takes the messages, and it holds two conflicts after the two
    // failures.
    EXPECT_EQ(DRGDM::writeErrorFile("", &set, missing.c_str(), false, 0), -1);
    EXPECT_EQ(DRGDM::readErrorFile("", missing.c_str(), &set), -1);
    ASSERT_EQ(set.conflicts().size(), 2u);
    EXPECT_EQ(set.getConflict(0)->getLevel(), 20);
    EXPECT_NE(set.getConflict(0)->getDescription().find(missing), std::string::npos);
    EXPECT_EQ(DRGDM::writeErrorFile("", nullptr, path("a").c_str(), false, 0), -1);
    EXPECT_EQ(DRGDM::readErrorFile("", path("a").c_str(), nullptr), -1);
    EXPECT_EQ(DRGDM::writeConflicts(&set, nullptr, false, nullptr, nullptr, 0), -1);
    // The casts choose between the overloads for a conflict set and a result. Null counts as no
    // conflicts here, while the reading and writing functions answer -1.
    EXPECT_EQ(DRGDM::checkConflicts(static_cast<ZdiConflictSet*>(nullptr), 0), 0);
    EXPECT_EQ(DRGDM::checkConflicts(static_cast<ZdiResult*>(nullptr), 0), 0);
    EXPECT_EQ(DRGDM::addPositionAttribute(nullptr, &set), -1);
}

TEST_F(ConflictExportFiles, ReportWithHeadAndCounts)
{
    ZdiConflictSet set;
    const auto file = path("rapport.txt");
    // An empty set is no failure: the report is still written, with the head, a blank line and the
    // sentence that there are no conflicts.
    EXPECT_EQ(DRGDM::writeConflicts(&set, file.c_str(), false, "Hode", nullptr, 0), 0);
    EXPECT_EQ(conflictExportRead(file), "Hode\n\nIngen konflikter.\n");

    set.addConflict(conflictExportItem("Error 12: Flate mangler", 20, 5));
    set.addConflict(conflictExportItem("Merknad", 0));
    // The second argument is the lowest level that counts: 1 takes only the error of level 20, 0
    // takes the remark as well.
    EXPECT_EQ(DRGDM::checkConflicts(&set, 1), 1);
    EXPECT_EQ(DRGDM::checkConflicts(&set, 0), 2);
    // With true the text is added behind the first report instead of replacing it. Level 1 leaves
    // out "Merknad", the leading "Error 12: " is cut from the description, and the feature id
    // follows as ", ID = 5". The tail ends the file without a line end.
    EXPECT_EQ(DRGDM::writeConflicts(&set, file.c_str(), true, nullptr, "Hale", 1), 0);
    EXPECT_EQ(conflictExportRead(file), "Hode\n\nIngen konflikter.\n\nFlate mangler, ID = 5\n\nHale");
}

TEST(ConflictExportBoxes, ShowAndDebugThroughTheNotifyHook)
{
    ZdiConflictSet set;
    set.addConflict(conflictExportItem("Samme", 3, 1));
    set.addConflict(conflictExportItem("Samme", 3, 2));
    // The hook answers No to every box, which showConflicts must hand back as answerNo.
    notifytest::Boxes boxes(plat::NotifyAnswer::No);
    EXPECT_EQ(DRGDM::showConflicts(&set, "Tittel", "Hode", nullptr, 0, 10, 0),
              drgdm::answerNo);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Tittel");
    // Two conflicts with the same text but ids 1 and 2 give one line in this box. The debug box
    // below prints the ids, so there the second one can be found.
    EXPECT_EQ(boxes.shown[0].text, "Hode\nSamme\n");

    DRGDM::debug(&set, nullptr, 10, 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "Debug info (ConflictSet)");
    EXPECT_NE(boxes.shown[1].text.find("Samme, ID = 2"), std::string::npos);

    // Nothing at the level: no box, answer 0.
    EXPECT_EQ(DRGDM::showConflicts(&set, "Tittel", nullptr, nullptr, 0, 10, 4), 0);
    DRGDM::debug(nullptr, nullptr, 10, 0);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(ConflictExportPositions, KeyedByTheFull64BitId)
{
    ZdiGeodataSet tree;
    auto first = t::feature({}, {t::point(new ZdiPosition2D(1, 2))});
    first->setPersistentID(7);
    auto second = t::feature({}, {t::point(new ZdiPosition2D(3, 4))});
    second->setPersistentID(0x100000007LL); // the same low 32 bits as the first
    // The tree takes the feature over, hence release; the ids must differ in more than the low
    // half for the lookup below to mean anything.
    tree.addComposite(first.release());
    tree.addComposite(second.release());
    ZdiConflictSet set;
    set.addConflict(conflictExportItem("a", 1, 0x100000007LL));
    set.addConflict(conflictExportItem("b", 1, 7));
    set.addConflict(conflictExportItem("c", 1, 99));
    // The answer counts the conflicts that got a position: two of three, as no feature has id 99.
    EXPECT_EQ(DRGDM::addPositionAttribute(&tree, &set), 2);
    const std::unique_ptr<ZdiPosition> a(DRGDM::getPostiton(set.getConflict(0)));
    const std::unique_ptr<ZdiPosition> b(DRGDM::getPostiton(set.getConflict(1)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Cut to 32 bits, both ids would be 7 and both conflicts would get the same feature. The x
    // values 3 and 1 show that each found its own.
    EXPECT_DOUBLE_EQ(a->getX(), 3.0);
    EXPECT_DOUBLE_EQ(b->getX(), 1.0);
    EXPECT_EQ(set.getConflict(2)->getAttribute(), nullptr);
}
