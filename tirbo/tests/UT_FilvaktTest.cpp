// The watch of a file and its name: what other processes do to it is told
// by its kind, the base's own steps told to it are not, a write lease keeps
// another process's opening waiting until it is let go, and a child of a
// fork watches in an instance of its own without taking its parent's events.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "OtherProgram.h"
#include "TirboTestHjelp.h"
#include "UT_Filvakt.h"

namespace fs = std::filesystem;
using tirbotest::skrivFil;

namespace {

class Filvakt : public ::testing::Test {
protected:
    void SetUp() override
    {
        fil = tmp / "fil.sos";
        skrivFil(fil, "tekst\n");
        fd = ::open(fil.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
    }
    int kjor(const std::vector<std::string>& argv) { return othertest::wait(othertest::start(argv)); }

    tirbotest::TempKatalog tmp;
    fs::path fil;
    int fd = -1;
};

TEST_F(Filvakt, AndreProgramsGjerningSiesEtterArt)
{
    const std::string f = fil.string();
    const struct {
        const char* navn;
        std::vector<std::string> argv;
        unsigned art;
    } tilfeller[] = {
        {"a write in place", {"sh", "-c", "printf x >> \"$1\"", "sh", f}, UT_Filvakt::UT_VAKT_SKREVET},
        {"a copy over it", {"cp", (tmp / "annen").string(), f}, UT_Filvakt::UT_VAKT_SKREVET},
        {"a touch", {"touch", f}, UT_Filvakt::UT_VAKT_STATUS},
        {"a chmod", {"chmod", "600", f}, UT_Filvakt::UT_VAKT_STATUS},
        {"a save under the name", {"sh", "-c", "printf y > \"$1.ny\" && mv -f \"$1.ny\" \"$1\"", "sh", f},
         UT_Filvakt::UT_VAKT_NAVN},
        {"a removal", {"rm", "-f", f}, UT_Filvakt::UT_VAKT_NAVN},
        {"a move away", {"mv", f, (tmp / "flyttet").string()}, UT_Filvakt::UT_VAKT_NAVN},
    };
    skrivFil(tmp / "annen", "annen tekst\n");
    for (const auto& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        skrivFil(fil, "tekst\n");
        ::close(fd);
        fd = ::open(fil.c_str(), O_RDWR | O_CLOEXEC);
        UT_Filvakt vakt(fd, fil);
        ASSERT_TRUE(vakt.Virker());
        EXPECT_EQ(vakt.Blikk(true), 0u);
        // The base's own write, told before it is made, is no one else's.
        vakt.Egen(IN_MODIFY);
        ASSERT_EQ(::pwrite(fd, "T", 1, 0), 1);
        EXPECT_EQ(vakt.Blikk(true), 0u);
        ASSERT_EQ(kjor(c.argv), 0);
        EXPECT_NE(vakt.Blikk(true) & c.art, 0u) << vakt.Funn();
    }
}

TEST_F(Filvakt, EnAapningSomIngenHolderTellerIkke)
{
    UT_Filvakt vakt(fd, fil);
    ASSERT_TRUE(vakt.Virker());
    // A reader that has closed it again: nothing of it stands.
    ASSERT_EQ(kjor({"sh", "-c", "cat \"$1\" > /dev/null", "sh", fil.string()}), 0);
    EXPECT_EQ(vakt.Blikk(), 0u);
    // One that holds it open now.
    const pid_t holder = othertest::start({"sh", "-c", "exec 3<\"$1\"; sleep 30", "sh", fil.string()});
    ASSERT_GT(holder, 0);
    unsigned funn = 0;
    for (int i = 0; i < 200 && !(funn & UT_Filvakt::UT_VAKT_AAPNET); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        funn = vakt.Blikk();
    }
    ::kill(holder, SIGKILL);
    othertest::wait(holder);
    EXPECT_NE(funn & UT_Filvakt::UT_VAKT_AAPNET, 0u);
}

TEST_F(Filvakt, LeienHolderEnAnnenAapningTilbake)
{
    UT_Filvakt vakt(fd, fil);
    if (!vakt.TaLeie())
        GTEST_SKIP() << "no write lease on this file system";
    const auto start = std::chrono::steady_clock::now();
    const pid_t leser = othertest::start({"sh", "-c", "exec cat \"$1\" > /dev/null", "sh", fil.string()});
    ASSERT_GT(leser, 0);
    bool brutt = false;
    for (int i = 0; i < 500 && !brutt; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        brutt = vakt.LeieBrutt();
    }
    EXPECT_TRUE(brutt) << "the other opening asked for the file";
    // It waits while the lease is held.
    int st = 0;
    EXPECT_EQ(::waitpid(leser, &st, WNOHANG), 0) << "the other opening went on before the lease was let go";
    vakt.SlippLeie();
    EXPECT_EQ(othertest::wait(leser), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "not the kernel's time-out";
    // Its opening, once it went on, is seen.
    vakt.VentPaaAapning(2000);
    EXPECT_EQ(vakt.Blikk() & UT_Filvakt::UT_VAKT_SKREVET, 0u);
}

TEST_F(Filvakt, BarnetVokterISinEgenInstans)
{
    UT_Filvakt vakt(fd, fil);
    ASSERT_TRUE(vakt.Virker());
    const pid_t barn = ::fork();
    if (barn == 0) {
        // The parent's watch, in the child: made anew, and its events the
        // child's own reading of the queue.
        const int fd2 = ::open(fil.c_str(), O_RDWR | O_CLOEXEC);
        UT_Filvakt egen(fd2, fil);
        if (!egen.Virker())
            ::_exit(3);
        egen.Egen(IN_MODIFY);
        if (::pwrite(fd2, "B", 1, 1) != 1 || egen.Blikk() != 0)
            ::_exit(4);
        ::_exit(0);
    }
    EXPECT_EQ(othertest::wait(barn), 0);
    // The child's write is another process's to the parent, and the parent
    // still reads its own queue.
    EXPECT_NE(vakt.Blikk() & UT_Filvakt::UT_VAKT_SKREVET, 0u);
}

} // namespace
