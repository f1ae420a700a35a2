// The group table's block table: entries keep their place and their values
// while the table grows past its small first block and past the large ones.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "LI_Blokktabell.h"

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
