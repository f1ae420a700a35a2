#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Avvik.h"
#include "Bandindeks.h"

namespace rvt {
namespace {

// What the index must find: a scan of the window.
std::vector<std::size_t> skann(const std::vector<double>& v, std::size_t fra, std::size_t til, double lo, double hi)
{
    std::vector<std::size_t> ut;
    for (std::size_t i = fra; i <= til && i < v.size(); ++i)
        if (v[i] > lo && v[i] < hi)
            ut.push_back(i);
    return ut;
}

TEST(Bandindeks, FindsWhatAScanOfTheWindowFinds)
{
    test::Tilfeldig tilfeldig(3);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Values on a coarse lattice (many equal), a few that are not numbers,
    // an infinity and both zeros.
    std::vector<double> v;
    for (int i = 0; i < 1000; ++i)
        v.push_back(std::round(tilfeldig.mellom(0.0, 40.0)) * 0.25);
    v[17] = nan;
    v[300] = nan;
    v[301] = inf;
    v[302] = -0.0;
    v[303] = 0.0;
    Bandindeks indeks;
    indeks.bygg(v);
    for (int n = 0; n < 3000; ++n) {
        std::size_t fra = static_cast<std::size_t>(tilfeldig.mellom(0, 1000));
        std::size_t til = static_cast<std::size_t>(tilfeldig.mellom(0, 1100));
        double lo = std::round(tilfeldig.mellom(-1.0, 11.0)) * 0.25;   // often equal to values
        double hi = lo + std::round(tilfeldig.mellom(-2.0, 20.0)) * 0.25;
        if (n % 50 == 0)
            lo = nan;
        if (n % 70 == 0)
            hi = inf;
        if (n % 90 == 0)
            lo = 0.0;
        std::vector<std::size_t> ut{999999};   // what was there stays
        indeks.finn(fra, til, lo, hi, ut);
        std::vector<std::size_t> forventet{999999};
        const auto s = skann(v, fra, til, lo, hi);
        forventet.insert(forventet.end(), s.begin(), s.end());
        ASSERT_EQ(ut, forventet) << fra << " " << til << " " << lo << " " << hi;
    }
    Bandindeks tom;
    tom.bygg({});
    std::vector<std::size_t> ut;
    tom.finn(0, 10, -inf, inf, ut);
    EXPECT_TRUE(ut.empty());
}

} // namespace
} // namespace rvt
