// The group table's block table: entries keep their place and their values
// while the table grows past its small first block and past the large ones.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "LI_Blokktabell.h"
#include "LI_StorMinne.h"

#include <sys/mman.h>

namespace {

// Large entries give a first block of four entries: the table below has
// blocks of 4, 10, 10, ...
struct Stor {
    std::array<int32_t, 4096> verdi;
};

template <class Tab>
void fyll(Tab& tab, size_t antall)
{
    for (size_t i = tab.size(); i < antall; ++i)
        tab.emplace_back().verdi[0] = static_cast<int32_t>(i);
}

} // namespace

TEST(Blokktabell, PlassOgVerdiHolderGjennomVekst)
{
    LI_BLOKKTABELL<Stor, 10> tab;
    std::vector<const Stor*> plass;
    for (size_t i = 0; i < 57; ++i) {
        fyll(tab, i + 1);
        plass.push_back(&tab[i]);
    }
    ASSERT_EQ(tab.size(), 57u);
    for (size_t i = 0; i < 57; ++i) {
        EXPECT_EQ(&tab[i], plass[i]) << i;
        EXPECT_EQ(tab[i].verdi[0], static_cast<int32_t>(i)) << i;
    }
    EXPECT_EQ(&tab.back(), plass.back());
    size_t n = 0;
    for (const Stor& s : tab)
        EXPECT_EQ(s.verdi[0], static_cast<int32_t>(n++));
    EXPECT_EQ(n, 57u);
}

// Across the default blocks (64 kB first, then 4 MB) of small entries.
TEST(Blokktabell, StandardBlokkerOgResize)
{
    LI_BLOKKTABELL<int32_t> tab;
    const size_t antall = (size_t{4} << 20) / sizeof(int32_t) + 70000;
    tab.reserve(antall);
    for (size_t i = 0; i < antall; ++i)
        tab.push_back(static_cast<int32_t>(i));
    const int32_t* forste = &tab[0];
    const int32_t* grense = &tab[16384];
    for (size_t i : {size_t{0}, size_t{16383}, size_t{16384}, size_t{16385}, antall - 70000, antall - 1})
        EXPECT_EQ(tab[i], static_cast<int32_t>(i)) << i;

    // Shrinking keeps the blocks; growing again gives value-initialised entries.
    tab.resize(16380);
    tab.resize(16390);
    EXPECT_EQ(&tab[0], forste);
    EXPECT_EQ(&tab[16384], grense);
    EXPECT_EQ(tab[16379], 16379);
    EXPECT_EQ(tab[16380], 0);
    EXPECT_EQ(tab[16389], 0);
    tab.clear();
    EXPECT_TRUE(tab.empty());
}

// A buffer made resident ahead of its use: the pages up to a step past what
// is used, none past the buffer, the bytes already written kept, and a
// buffer at another place (moved) started afresh.
TEST(FyllForan, PagesAheadOfTheUseAndNoneBeyondTheBuffer)
{
    const size_t side = LI_SideStorrelse();
    const size_t sider = 258;
    // A mapping of its own, of common pages only: its pages are resident
    // only once asked for or touched.
    auto kartlegg = [&] {
        void* k = ::mmap(nullptr, sider * side, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(k, MAP_FAILED);
        ::madvise(k, sider * side, MADV_NOHUGEPAGE);
        return static_cast<unsigned char*>(k);
    };
    unsigned char* kart = kartlegg();
    ASSERT_NE(kart, MAP_FAILED);
#ifdef MADV_POPULATE_WRITE
    if (::madvise(kart + (sider - 1) * side, side, MADV_POPULATE_WRITE) != 0) {
        ::munmap(kart, sider * side);
        GTEST_SKIP() << "the system makes no pages resident when asked";
    }
    ::munmap(kart, sider * side);
    kart = kartlegg();
#else
    ::munmap(kart, sider * side);
    GTEST_SKIP() << "the system makes no pages resident when asked";
#endif
    // The pages of the mapping resident: for each, whether it is.
    auto inne = [&] {
        std::vector<unsigned char> v(sider);
        EXPECT_EQ(::mincore(kart, sider * side, v.data()), 0);
        std::vector<bool> r;
        for (const unsigned char c : v)
            r.push_back((c & 1) != 0);
        return r;
    };
    // The buffer starts 100 bytes into page 1 and ends 100 bytes into page 256.
    unsigned char* buf = kart + side + 100;
    const size_t plass = 255 * side;
    const size_t steg = size_t{64} << 10;  // the step, some pages
    LI_FyllForan fylt;
    struct Rad {
        size_t brukt;   // bytes about to be written
        size_t slutt;   // pages 1 up to this one (not it) resident
    };
    const std::vector<Rad> rader{
        {1, 2 + steg / side},                // a step past the first byte, to a page's end
        {steg, 2 + steg / side},             // within what was asked for: nothing more
        {steg + side, 3 + 2 * steg / side},  // a step past again
        {plass - side, 256},                 // up to the buffer's last whole page
        {plass, 256},                        // the page it ends in partly is not asked for
    };
    size_t skrevet = 0;
    for (const Rad& r : rader) {
        fylt.Foran(buf, r.brukt, plass);
        const std::vector<bool> v = inne();
        for (size_t s = 0; s < sider; ++s)
            EXPECT_EQ(v[s], s >= 1 && s < r.slutt) << r.brukt << " bytes used, page " << s;
        // Written as the buffer's user would, before the next step.
        for (; skrevet < r.brukt; ++skrevet)
            buf[skrevet] = static_cast<unsigned char>(skrevet * 7);
    }
    // Asked for again over what was written: no byte changed.
    LI_FyllForan igjen;
    igjen.Foran(buf, plass, plass);
    for (size_t i = 0; i < plass; ++i)
        ASSERT_EQ(buf[i], static_cast<unsigned char>(i * 7)) << i;
    // Moved to a fresh place: asked for again from its start.
    ::munmap(kart, sider * side);
    kart = kartlegg();
    ASSERT_NE(kart, MAP_FAILED);
    buf = kart + side;
    fylt.Foran(buf, 10, 4 * side);
    const std::vector<bool> v = inne();
    for (size_t s = 0; s < sider; ++s)
        EXPECT_EQ(v[s], s >= 1 && s <= 4) << "moved, page " << s;
    ::munmap(kart, sider * side);
}
