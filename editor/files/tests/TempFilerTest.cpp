// The run's temporary folder and the clean-up of earlier runs' folders: a
// folder whose lock another process holds stays, however old; an old one
// without goes; links and loose files are never followed or touched.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppVerktoy.h"
#include "Folders.h"
#include "HL_Logg.h"
#include "KovlaTestHjelp.h"
#include "Process.h"
#include "TempFiler.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class TempFilerTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        rot = plat::makeTempFolder("TempFilerTest_") / "rot";
    }
    void TearDown() override
    {
        if (barn > 0) {
            ::kill(barn, SIGKILL);
            ::waitpid(barn, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(rot.parent_path(), ec);
    }

    // A process that locks the folder as a running editor does, until it is
    // killed.
    void holdIAnnenProsess(const fs::path& katalog)
    {
        int ror[2];
        ASSERT_EQ(::pipe(ror), 0);
        barn = ::fork();
        ASSERT_GE(barn, 0);
        if (barn == 0) {
            const int fd = ::open((katalog / TempFiler::kLasfil).c_str(), O_RDWR | O_CREAT, 0600);
            const char c = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 1 : 0;
            [[maybe_unused]] auto n = ::write(ror[1], &c, 1);
            for (;;)
                ::pause();
        }
        ::close(ror[1]);
        char c = 0;
        ASSERT_EQ(::read(ror[0], &c, 1), 1);
        ::close(ror[0]);
        ASSERT_EQ(c, 1);
    }

    fs::path rot;
    pid_t barn = -1;
};

TEST_F(TempFilerTest, EgenMappeLagesLaasesOgFjernes)
{
    TempFiler t(rot);
    ASSERT_TRUE(t.Init());
    struct stat s {};
    ASSERT_EQ(::lstat(rot.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    const fs::path katalog = UT_TilPath(t.HentKatalog());
    EXPECT_EQ(katalog.parent_path(), rot);
    EXPECT_EQ(katalog.filename().string().rfind(std::to_string(::getpid()) + "-", 0), 0u);
    EXPECT_TRUE(fs::exists(katalog / TempFiler::kLasfil));
    // The shell's temporary folder is this one.
    std::u16string hl;
    ASSERT_TRUE(HL_HentTempMappe(hl));
    EXPECT_EQ(hl, t.HentKatalog());
    EXPECT_EQ(HentTempKatalog(), t.HentKatalog() + u"/");
    // Held: another process sees it as a running editor's.
    const int fd = ::open((katalog / TempFiler::kLasfil).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);

    std::ofstream(katalog / "skrap.tmp") << "x";
    ASSERT_TRUE(t.Exit());
    EXPECT_FALSE(fs::exists(katalog));
    EXPECT_TRUE(fs::exists(rot));
    ASSERT_TRUE(HL_HentTempMappe(hl));
    EXPECT_NE(hl, t.HentKatalog());
}

TEST_F(TempFilerTest, GamleMapperUtenLaasRyddes)
{
    TempFiler t(rot);
    ASSERT_TRUE(t.Init());
    const fs::path gammel = rot / "4711-abcdef";
    const fs::path holdt = rot / "4712-ghijkl";
    fs::create_directories(gammel / "under");
    std::ofstream(gammel / "under" / "fil") << "x";
    fs::create_directories(holdt);
    holdIAnnenProsess(holdt);
    // Not a run's folder, a loose file, and a link to a folder outside.
    const fs::path annen = rot / "mitt";
    fs::create_directories(annen);
    std::ofstream(rot / "4713-mnopqr") << "fil";
    const fs::path ute = rot.parent_path() / "ute";
    fs::create_directories(ute);
    std::ofstream(ute / "viktig") << "x";
    fs::create_directory_symlink(ute, rot / "4714-stuvwx");

    const auto naa = std::chrono::system_clock::now();
    // Nine days on: all are young.
    ASSERT_TRUE(t.Rydd(naa + 24h * 9, false));
    EXPECT_TRUE(fs::exists(gammel));
    // Eleven days on: the unlocked one goes; the held one, this run's, the
    // others and the link with its target stay.
    ASSERT_TRUE(t.Rydd(naa + 24h * 11, false));
    EXPECT_FALSE(fs::exists(gammel));
    EXPECT_TRUE(fs::exists(holdt));
    EXPECT_TRUE(fs::exists(UT_TilPath(t.HentKatalog())));
    EXPECT_TRUE(fs::exists(annen));
    EXPECT_TRUE(fs::exists(rot / "4713-mnopqr"));
    EXPECT_TRUE(fs::is_symlink(rot / "4714-stuvwx"));
    EXPECT_TRUE(fs::exists(ute / "viktig"));

    // Once its editor has ended, the held one goes too.
    ::kill(barn, SIGKILL);
    ::waitpid(barn, nullptr, 0);
    barn = -1;
    ASSERT_TRUE(t.Rydd(naa + 24h * 11, false));
    EXPECT_FALSE(fs::exists(holdt));
    EXPECT_TRUE(t.Exit());
    EXPECT_TRUE(fs::exists(ute / "viktig"));
}

// A root that is a link (someone else's trap) stops the start.
TEST_F(TempFilerTest, RotSomErLenkeNektes)
{
    const fs::path mal = rot.parent_path() / "mal";
    fs::create_directories(mal);
    fs::create_directory_symlink(mal, rot);
    BoksOpptak bokser;
    TempFiler t(rot);
    EXPECT_FALSE(t.Init());
    EXPECT_TRUE(fs::is_empty(mal));
}

// The folder made on first use, when the program's temporary folders are
// not set, goes with what it holds when the process that made it ends; a
// child forked from that process and ending first leaves it.
TEST(EgenTempMappe, FjernesNaarProsessenSomLagdeDenSlutter)
{
    const fs::path mappe = plat::makeTempFolder("EgenTempMappe_");
    const fs::path ut = mappe / "ut.txt";
    auto p = plat::Process::spawn({fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                                   "--gtest_filter=EgenTempMappe.DISABLED_Hjelper"},
                                  plat::SpawnOptions{{}, {"ZS_EGEN_TEMP_UT=" + ut.string()}, {}, {}, false});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wait(), 0);
    std::ifstream inn(ut);
    std::string sti, etterBarnet;
    std::getline(inn, sti);
    std::getline(inn, etterBarnet);
    ASSERT_FALSE(sti.empty());
    EXPECT_EQ(fs::path(sti).filename().string().rfind("ZozoSkimra_", 0), 0u) << sti;
    EXPECT_EQ(etterBarnet, "1");
    EXPECT_FALSE(fs::exists(sti));
    std::error_code ec;
    fs::remove_all(mappe, ec);
}

TEST(EgenTempMappe, DISABLED_Hjelper)
{
    const char* ut = std::getenv("ZS_EGEN_TEMP_UT");
    ASSERT_NE(ut, nullptr);
    HL_SettTempMappe(u"");
    std::u16string katalog;
    ASSERT_TRUE(HL_HentTempMappe(katalog));
    const fs::path sti = UT_TilPath(katalog);
    fs::create_directories(sti / "arbeid");
    std::ofstream(sti / "arbeid" / "fil") << "x";
    const pid_t barn = ::fork();
    ASSERT_GE(barn, 0);
    if (barn == 0)
        std::exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(barn, &status, 0), barn);
    std::ofstream(ut) << sti.string() << "\n" << (fs::exists(sti / "arbeid" / "fil") ? "1" : "0") << "\n";
}

} // namespace
