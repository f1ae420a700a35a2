// The byte-wise sort of the double-geometry lists against std::sort, on the
// kinds of keys those lists hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PV_Sortering.h"

namespace {

struct Tilfelle {
    const char* navn;
    size_t antall;
    uint64_t (*nokkel)(std::mt19937_64&);
};

const Tilfelle TILFELLER[] = {
    {"tom", 0, [](std::mt19937_64& r) { return r(); }},
    {"faa", 100, [](std::mt19937_64& r) { return r(); }},
    {"tilfeldige", 200000, [](std::mt19937_64& r) { return r(); }},
    // A cell's hash above, a group number below, many alike.
    {"celler", 150000,
     [](std::mt19937_64& r) { return (r() % 5000) << 32 | (r() % 30000); }},
    // Pairs of group numbers: only the low bytes of each half differ.
    {"par", 150000, [](std::mt19937_64& r) { return (r() % 25000) << 32 | (r() % 25000); }},
    // Cells with the group number shifted up one and a flag lowest.
    {"celler_flagg", 150000,
     [](std::mt19937_64& r) { return (r() % 5000) << 32 | (r() % 30000) << 1 | (r() & 1); }},
    // Few differing bits, far apart and at the edges of the digits.
    {"spredte_biter", 20000,
     [](std::mt19937_64& r) {
         const uint64_t maske = uint64_t{1} << 63 | uint64_t{1} << 54 | uint64_t{1} << 43 | uint64_t{3} << 21 | 1;
         return (r() & maske) | uint64_t{0x0123456700000000ull};
     }},
    {"ett_hoyt_bit", 4000, [](std::mt19937_64& r) { return (r() & 1) << 63 | 0x5555; }},
    {"alle_like", 5000, [](std::mt19937_64&) { return uint64_t{0xABCDEF0123456789ull}; }},
    {"ytterpunkter", 3000,
     [](std::mt19937_64& r) {
         const uint64_t v[] = {0, ~uint64_t{0}, uint64_t{1} << 63, 1, uint64_t{0xFF} << 56};
         return v[r() % 5];
     }},
};

class PruvikSortering : public ::testing::TestWithParam<Tilfelle> {};

TEST_P(PruvikSortering, AsStdSort) {
    std::mt19937_64 r(42);
    std::vector<uint64_t> v(GetParam().antall);
    for (auto& n : v)
        n = GetParam().nokkel(r);
    std::vector<uint64_t> forventet = v;
    std::sort(forventet.begin(), forventet.end());
    pruvik::qc_sorterNokler(v);
    EXPECT_EQ(v, forventet);
}

TEST(PruvikSorteringAlene, SortedAndReversedInput) {
    std::vector<uint64_t> opp(10000), ned(10000);
    for (size_t i = 0; i < opp.size(); ++i) {
        opp[i] = i * 0x10001ull;
        ned[i] = (opp.size() - i) * 0x1000000001ull;
    }
    auto a = opp, b = ned;
    pruvik::qc_sorterNokler(a);
    pruvik::qc_sorterNokler(b);
    std::sort(ned.begin(), ned.end());
    EXPECT_EQ(a, opp);
    EXPECT_EQ(b, ned);
}

// Keys whose low halves rise in the order given, as the cells are filed
// group after group, and the same with one step down somewhere, against
// std::sort.
TEST(PruvikSorteringAlene, LowHalvesRisingOrNearly) {
    struct Lavt {
        const char* navn;
        size_t antall;
        size_t ned;       // the key whose low half steps down; none past the end
        bool sammeHoy;    // one high half for all
    };
    const Lavt tilfeller[] = {
        {"stiger", 120000, ~size_t{0}, false}, {"like_hoye", 5000, ~size_t{0}, true},
        {"ned_forst", 120000, 1, false},       {"ned_midt", 120000, 60000, false},
        {"ned_sist", 120000, 119999, false},   {"ned_like_hoye", 5000, 2500, true},
        {"smaa", 300, ~size_t{0}, false},      {"smaa_ned", 300, 150, false},
    };
    for (const auto& t : tilfeller) {
        std::mt19937_64 r(7);
        std::vector<uint64_t> v;
        uint32_t gruppe = 0;
        while (v.size() < t.antall) {
            // A group's own cells, sorted, as they are filed.
            const size_t start = v.size();
            for (size_t k = r() % 60; k > 0 && v.size() < t.antall; --k)
                v.push_back((t.sammeHoy ? 77 : r() % 50000) << 32 | gruppe);
            std::sort(v.begin() + static_cast<std::ptrdiff_t>(start), v.end());
            gruppe += static_cast<uint32_t>(r() % 3);
        }
        if (t.ned < v.size())
            v[t.ned] = (v[t.ned] & ~uint64_t{0xFFFFFFFF}) | (static_cast<uint32_t>(v[t.ned - 1]) / 2);
        std::vector<uint64_t> forventet = v;
        std::sort(forventet.begin(), forventet.end());
        pruvik::qc_sorterNokler(v);
        EXPECT_EQ(v, forventet) << t.navn;
    }
}

INSTANTIATE_TEST_SUITE_P(Nokler, PruvikSortering, ::testing::ValuesIn(TILFELLER),
                         [](const ::testing::TestParamInfo<Tilfelle>& i) { return std::string(i.param.navn); });

} // namespace
