// Programs started from an argument vector, the running programs of a folder,
// UUIDs and the small process functions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "Process.h"
#include "Sync.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// Starts real programs and checks what the process functions report of them, with a temporary
// folder for each test to hold the programs and their output. The programs write to files there,
// which les reads back after the process has ended. To see whether a caller counts itself, the
// test binary is copied into the folder and started with a filter for one disabled test, which
// gets its orders through environment variables and answers in a file. UUIDs, the pause, the beep
// and the locks are tested without the folder.
class ProsessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two runs at once apart, and the test's name keeps the tests of one
        // run apart. A folder left by an earlier run with the same id is removed before use.
        mappe = fs::temp_directory_path() / ("tirbo-prosess-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mappe);
        fs::create_directories(mappe);
    }
    void TearDown() override { fs::remove_all(mappe); }
    // A file that can't be opened gives an empty string, so a program that wrote nothing shows up
    // as a failed comparison.
    std::string les(const fs::path& p) const
    {
        std::ifstream inn(p);
        std::stringstream ss;
        ss << inn.rdbuf();
        return ss.str();
    }
    fs::path mappe;
};

TEST_F(ProsessTest, KjorProgram)
{
    // The result tells success as 1 and failure as 0; it is not the exit code. With 2 as the
    // second argument the same exit 3 gives 1, as the call returns without the program's outcome.
    EXPECT_EQ(UT_KjorProgram({u"sh", u"-c", u"exit 3"}, 1, 1), 0);
    EXPECT_EQ(UT_KjorProgram({u"sh", u"-c", u"exit 0"}, 1, 1), 1);
    EXPECT_EQ(UT_KjorProgram({u"sh", u"-c", u"exit 3"}, 2, 1), 1); // not waited for
    EXPECT_EQ(UT_KjorProgram({u"finnes-ikke-program-xyz"}, 1, 1), 0);
    EXPECT_EQ(UT_KjorProgram({}, 1, 1), 0);
    // Arguments reach the program as they are: no shell reads them.
    const fs::path ut = mappe / "ut.txt";
    // The printf program uses its format again for each further argument, so three bars mean three
    // arguments: the space split nothing and $(ls) was not run. The last parameter names the file
    // that takes the output.
    EXPECT_EQ(UT_KjorProgram({u"printf", u"%s|", u"a b", u"$(ls)", u"æ;rm x"}, 1, 1, ut), 1);
    EXPECT_EQ(les(ut), "a b|$(ls)|æ;rm x|");
}

TEST_F(ProsessTest, KjorendeProgramIMappe)
{
    fs::create_directories(mappe / "bin");
    const fs::path sove = mappe / "bin" / "sove";
    // A copy is needed because the search goes by where the program's image lies, and /bin/sleep
    // is outside the folder.
    fs::copy_file("/bin/sleep", sove);
    std::ofstream(mappe / "data.txt") << "x";
    // The old entry shows that the call empties the map even when it finds nothing; data.txt is in
    // the folder but is not running.
    std::map<std::u16string, int32_t> program{{u"gammel", 9}};
    EXPECT_EQ(UT_KjorendeProgram(UT_FraPath(mappe), program, true), 0);
    EXPECT_TRUE(program.empty());

    auto p = plat::Process::spawn({sove.string(), "30"});
    ASSERT_TRUE(p);
    int32_t antall = 0;
    // Gives up after 100 tries 10 ms apart, about a second, so a child that never shows up fails
    // the test and does not hang it.
    for (int i = 0; i < 100 && antall == 0; ++i) { // until the child has its program image
        antall = UT_KjorendeProgram(UT_FraPath(mappe), program, true);
        if (antall == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(antall, 1);
    ASSERT_EQ(program.size(), 1u);
    // The key is the program's full path and the value how many processes run it.
    EXPECT_EQ(program.begin()->first, UT_FraPath(sove));
    EXPECT_EQ(program.begin()->second, 1);
    p->kill();
    p->wait();
    EXPECT_EQ(UT_KjorendeProgram(UT_FraPath(mappe / "finnes-ikke"), program, true), 0);
}

// The calling program, run from a folder of its own, does not count itself.
TEST_F(ProsessTest, KjorendeProgramUtenSegSelv)
{
    const fs::path kopi = mappe / "TirboFilTest";
    const fs::path original = fs::read_symlink("/proc/self/exe");
    fs::copy_file(original, kopi);
    fs::permissions(kopi, fs::perms::owner_all);
    for (const char* utenSelv : {"1", "0"}) {
        const fs::path ut = mappe / (std::string("ut") + utenSelv);
        // The copy lies away from the original's folder, so LD_LIBRARY_PATH names that folder for
        // shared libraries that are kept there.
        auto p = plat::Process::spawn({kopi.string(), "--gtest_also_run_disabled_tests",
                                       "--gtest_filter=Hjelper.DISABLED_TellSegSelv"},
                                      plat::SpawnOptions{{},
                                                         {"TIRBO_TELL_UT=" + ut.string(),
                                                          std::string("TIRBO_UTEN_SELV=") + utenSelv,
                                                          "LD_LIBRARY_PATH=" + original.parent_path().string()},
                                                         {},
                                                         {},
                                                         false});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->wait(), 0);
        // The first number is the count returned, the second the size of the map: leaving itself
        // out, the copy finds neither.
        EXPECT_EQ(les(ut), utenSelv[0] == '1' ? "0 0" : "1 1");
    }
}

// The DISABLED_ prefix keeps this out of an ordinary run; it is meant for the child process above,
// which gets both variables from its parent.
TEST(Hjelper, DISABLED_TellSegSelv)
{
    const char* ut = std::getenv("TIRBO_TELL_UT");
    ASSERT_NE(ut, nullptr);
    std::map<std::u16string, int32_t> program;
    const auto mappe = fs::read_symlink("/proc/self/exe").parent_path();
    const int32_t antall = UT_KjorendeProgram(UT_FraPath(mappe), program,
                                              std::string(std::getenv("TIRBO_UTEN_SELV")) == "1");
    std::ofstream(ut) << antall << " " << program.size();
}

TEST(UT_Uuid, FormOgTilfeldighet)
{
    std::set<std::u16string> sett;
    for (int i = 0; i < 100; ++i) {
        const std::u16string u = UT_NyUuid();
        ASSERT_EQ(u.size(), 36u);
        EXPECT_TRUE(UT_ErUuid(u));
        // In the form 8-4-4-4-12, index 14 starts the third group and holds the version, 4 for
        // random. Index 19 starts the fourth, where the variant bits 10 leave only 8, 9, a or b.
        EXPECT_EQ(u[14], u'4');
        EXPECT_NE(std::u16string(u"89ab").find(u[19]), std::u16string::npos);
        EXPECT_EQ(u.find_first_of(u"ABCDEF"), std::u16string::npos);
        sett.insert(u);
    }
    EXPECT_EQ(sett.size(), 100u);
    // The check is of form only: capitals pass, and so does a third group starting with D. Braces,
    // a missing digit, a plus for a hyphen and the letter G are refused.
    EXPECT_TRUE(UT_ErUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_FALSE(UT_ErUuid(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    EXPECT_FALSE(UT_ErUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964F"));
    EXPECT_FALSE(UT_ErUuid(u"6F9619FF-8B86-D011-B42D+00C04FC964FF"));
    EXPECT_FALSE(UT_ErUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964FG"));
}

TEST(UT_Prosess, PauseOgLaas)
{
    UT_Pause(1);
    EXPECT_EQ(UT_Beep(440, 0), 1);
    // A null lock is accepted and does nothing that the test can notice.
    UT_EnterCriticalSection(nullptr);
    UT_LeaveCriticalSection(nullptr);
    plat::CriticalSection cs;
    UT_EnterCriticalSection(&cs);
    UT_EnterCriticalSection(&cs); // recursive
    UT_LeaveCriticalSection(&cs);
    UT_LeaveCriticalSection(&cs);
    EXPECT_TRUE(cs.tryEnter());
    cs.leave();
}

} // namespace
