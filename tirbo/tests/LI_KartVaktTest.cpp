// Tables mapped from files whose pages another program cuts away: the pages
// read as empty entries and the table says it failed, on any thread, while
// a fault outside the guarded ranges still reaches the handler that was
// there before (or ends the process, where there was none).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LI_Blokktabell.h"
#include "LI_Karttabell.h"
#include "LI_RbKart.h"
#include "LI_StorMinne.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// An entry that does not divide the page, as the group table's.
struct Post {
    int64_t plass;
    int32_t neste;
    char fyll[124];
};
static_assert(sizeof(Post) == 136);

const Post TOM_POST = [] {
    Post p{};
    p.plass = -1;
    p.neste = -1;
    std::memset(p.fyll, 'x', sizeof p.fyll);
    return p;
}();
constexpr uint64_t TOM_TALL = 0x5A5A5A5A5A5A5A5Aull;

template <class T>
void skrivPoster(const fs::path& fil, const std::vector<T>& poster)
{
    skrivFil(fil, std::string_view(reinterpret_cast<const char*>(poster.data()), poster.size() * sizeof(T)));
}

// The file opened for mapping; closed when it goes (the mapping stays).
struct Fd {
    explicit Fd(const fs::path& fil) : fd(::open(fil.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

struct Kutt {
    const char* navn;
    double andel;  // of the file kept
};
const Kutt KUTT[] = {{"emptied", 0.0}, {"cut in a page", 0.37}, {"cut at a page", -1.0}};

size_t behold(const Kutt& k, size_t bytes)
{
    const size_t side = LI_SideStorrelse();
    return k.andel < 0 ? side * 2 : static_cast<size_t>(static_cast<double>(bytes) * k.andel);
}

} // namespace

// The file's bytes up to the cut, empty entries on the pages beyond (also
// for entries that span two pages, which keep the layout from the table's
// start), and the mark: read here and on another thread.
TEST(KartVakt, KuttetFilGirTommePosterOgMerke)
{
    TempKatalog tmp;
    const size_t ant = 300;
    std::vector<Post> poster(ant);
    for (size_t i = 0; i < ant; ++i) {
        poster[i].plass = static_cast<int64_t>(i) * 10;
        poster[i].neste = static_cast<int32_t>(i) + 1;
        std::memset(poster[i].fyll, 'a' + static_cast<int>(i % 20), sizeof poster[i].fyll);
    }
    for (const Kutt& k : KUTT) {
        for (const bool traad : {false, true}) {
            SCOPED_TRACE(std::string(k.navn) + (traad ? ", another thread" : ""));
            const fs::path fil = tmp / "Poster.Idx";
            skrivPoster(fil, poster);
            LI_BLOKKTABELL<Post> tab;
            {
                Fd f(fil);
                ASSERT_TRUE(tab.KartleggFil(f.fd, ant, &TOM_POST));
            }
            EXPECT_FALSE(tab.KartFeilet());
            const size_t bytes = ant * sizeof(Post), kept = behold(k, bytes);
            fs::resize_file(fil, kept);
            // The page that holds the new end stays the file's.
            const size_t side = LI_SideStorrelse();
            const size_t gyldig = (kept + side - 1) / side * side;
            std::vector<Post> lest(ant);
            auto les = [&] {
                for (size_t i = 0; i < ant; ++i)
                    std::memcpy(&lest[i], &tab[i], sizeof(Post));
            };
            if (traad)
                std::thread(les).join();
            else
                les();
            EXPECT_TRUE(tab.KartFeilet());
            EXPECT_TRUE(LI_KartVakt::NoenFeilet());
            for (size_t i = 0; i < ant; ++i) {
                const size_t fra = i * sizeof(Post), til = fra + sizeof(Post);
                if (til <= kept) {
                    EXPECT_EQ(std::memcmp(&lest[i], &poster[i], sizeof(Post)), 0) << i;
                } else if (fra >= gyldig) {
                    EXPECT_EQ(std::memcmp(&lest[i], &TOM_POST, sizeof(Post)), 0) << i;
                }
            }
            // Written to like the table's own memory.
            tab[ant - 1].neste = 7;
            EXPECT_EQ(tab[ant - 1].neste, 7);
        }
    }
}

// The mark stays with what was read from the mapping after the table moves
// into memory of its own; a table made anew has none.
TEST(KartVakt, MerketFolgerTabellen)
{
    TempKatalog tmp;
    const fs::path fil = tmp / "Tall.Idx";
    const size_t ant = 3 * LI_SideStorrelse() / sizeof(uint64_t);
    skrivPoster(fil, std::vector<uint64_t>(ant, 11));
    LI_KARTTABELL<uint64_t> tab;
    {
        Fd f(fil);
        ASSERT_TRUE(tab.KartleggFil(f.fd, ant, &TOM_TALL));
    }
    fs::resize_file(fil, 0);
    EXPECT_EQ(tab[ant / 2], TOM_TALL);
    EXPECT_TRUE(tab.KartFeilet());
    for (size_t i = 0; i < ant + 1; ++i)
        tab.push_back(1);
    EXPECT_TRUE(tab.KartFeilet());
    LI_KARTTABELL<uint64_t> flyttet = std::move(tab);
    EXPECT_TRUE(flyttet.KartFeilet());
    flyttet = {};
    EXPECT_FALSE(flyttet.KartFeilet());
}

// The ring buffer's map: a record under a page cut away reads as zeros and
// the map failed; one past a cut within its page reads zeros from the page
// that stays. Neither is taken for the file's, also where the record's own
// page stays and only the pages after it go (no system call asks the size
// for a record below the last page).
TEST(KartVakt, RingbufferKuttet)
{
    TempKatalog tmp;
    const fs::path fil = tmp / "Rb.Idx";
    const size_t side = LI_SideStorrelse();
    struct Tilfelle {
        const char* navn;
        size_t behold;
        size_t post;  // where the record read lies
        bool feilet;
    };
    const Tilfelle tilfeller[] = {{"cut at a page", side, 3 * side + 16, true},
                                  {"cut within the last page", 3 * side + 8, 3 * side + 16, false},
                                  {"cut within an earlier page", side + 8, side + 16, true},
                                  {"a record across a cut below the last page", 2 * side - 8, 2 * side - 16, true}};
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        skrivFil(fil, std::string(4 * side, 'r'));
        Fd f(fil);
        LI_RbKart kart(f.fd, 4 * side);
        ASSERT_TRUE(kart.Aktiv());
        const uint8_t* p = kart.Hent(c.post, 16);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[15], 'r');
        EXPECT_TRUE(kart.Holder(c.post, 16));
        fs::resize_file(fil, c.behold);
        EXPECT_EQ(p[15], 0);
        EXPECT_FALSE(kart.Holder(c.post, 16));
        EXPECT_EQ(kart.Feilet(), c.feilet);
        EXPECT_EQ(kart.Holder(0, 8), !c.feilet);
    }
}

namespace {

sigjmp_buf g_Tilbake;
volatile sig_atomic_t g_Fanget = 0;

void egenHandler(int, siginfo_t*, void*)
{
    g_Fanget = g_Fanget + 1;
    siglongjmp(g_Tilbake, 1);
}

// A page wholly past the end of a file of one page, mapped with no guard.
volatile const char* utenVakt(const fs::path& fil)
{
    const size_t side = LI_SideStorrelse();
    skrivFil(fil, std::string(side, 'u'));
    Fd f(fil);
    void* p = ::mmap(nullptr, 2 * side, PROT_READ, MAP_PRIVATE, f.fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<const char*>(p) + side;
}

// Runs barn in a child; its end.
template <class F>
int iBarn(F&& barn)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(barn());
    int st = 0;
    ::waitpid(pid, &st, 0);
    return st;
}

} // namespace

// A handler installed before a guard (the sanitizer's, another library's)
// still gets the faults outside the guarded ranges, and not those inside.
// In a child: the handler goes with it.
TEST(KartVakt, FeilUtenforGaarTilForrigeHandler)
{
    TempKatalog tmp;
    const int st = iBarn([&] {
        struct sigaction s {};
        s.sa_sigaction = egenHandler;
        s.sa_flags = SA_SIGINFO;
        sigemptyset(&s.sa_mask);
        if (::sigaction(SIGBUS, &s, nullptr) != 0)
            return 10;
        const size_t ant = 2 * LI_SideStorrelse() / sizeof(uint64_t);
        skrivPoster(tmp / "Tall.Idx", std::vector<uint64_t>(ant, 3));
        LI_KARTTABELL<uint64_t> tab;
        {
            Fd f(tmp / "Tall.Idx");
            if (!tab.KartleggFil(f.fd, ant, &TOM_TALL))
                return 11;
        }
        fs::resize_file(tmp / "Tall.Idx", 0);
        if (tab[ant - 1] != TOM_TALL || g_Fanget != 0)
            return 12;
        volatile const char* ute = utenVakt(tmp / "Ute.Idx");
        if (!ute)
            return 13;
        if (sigsetjmp(g_Tilbake, 1) == 0)
            static_cast<void>(ute[0]);
        return g_Fanget == 1 ? 0 : 14;
    });
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << (WIFSIGNALED(st) ? strsignal(WTERMSIG(st)) : "exit " + std::to_string(WEXITSTATUS(st)));
}

// Where there was no handler, a fault outside the ranges ends the process
// by SIGBUS as it would have.
TEST(KartVakt, FeilUtenforUtenHandlerEnderProsessen)
{
    TempKatalog tmp;
    const int st = iBarn([&] {
        struct sigaction s {};
        s.sa_handler = SIG_DFL;
        sigemptyset(&s.sa_mask);
        ::sigaction(SIGBUS, &s, nullptr);
        skrivPoster(tmp / "Tall.Idx", std::vector<uint64_t>(512, 3));
        LI_KARTTABELL<uint64_t> tab;
        {
            Fd f(tmp / "Tall.Idx");
            if (!tab.KartleggFil(f.fd, 512))
                return 11;
        }
        volatile const char* ute = utenVakt(tmp / "Ute.Idx");
        if (!ute)
            return 13;
        static_cast<void>(ute[0]);
        return 0;
    });
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGBUS)
        << (WIFSIGNALED(st) ? strsignal(WTERMSIG(st)) : "exit " + std::to_string(WEXITSTATUS(st)));
}
