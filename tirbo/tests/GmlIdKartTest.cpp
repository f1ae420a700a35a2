// The reader's id map against the standard library's map: the same numbers
// for ids stored, stored again and never stored, across its growth, and its
// entries in the order their ids first came.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "GmlIdKart.h"

namespace {

TEST(GmlIdKart, SomStandardkartet)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> ord(0, 30000);
    GmlIdKart kart;
    std::unordered_map<std::u16string, int32_t> fasit;
    std::vector<std::u16string> rekkefolge;
    auto id = [](int n) {
        // Ids of every length, some sharing long beginnings, one empty.
        std::u16string s = n % 7 == 0 ? u"urn:uuid:0000-0000-0000-" : u"p";
        for (char c : std::to_string(n))
            s.push_back(static_cast<char16_t>(c));
        if (n % 11 == 0)
            s += u"æøå";
        return n == 0 ? std::u16string() : s;
    };
    for (int i = 0; i < 60000; ++i) {
        const std::u16string k = id(ord(rng));
        const int32_t snr = i % 3 == 0 ? -i : i;
        if (fasit.emplace(k, snr).second)
            rekkefolge.push_back(k);
        else
            fasit[k] = snr;
        kart.Sett(k, snr);
        const std::u16string spurt = id(ord(rng));
        const auto f = fasit.find(spurt);
        const int32_t* v = kart.Finn(spurt);
        ASSERT_EQ(v != nullptr, f != fasit.end()) << i;
        if (v) {
            ASSERT_EQ(*v, f->second) << i;
        }
    }
    ASSERT_EQ(kart.Antall(), fasit.size());
    size_t n = 0;
    kart.ForHver([&](std::u16string_view k, int32_t snr) {
        ASSERT_LT(n, rekkefolge.size());
        EXPECT_EQ(k, rekkefolge[n]);
        EXPECT_EQ(snr, fasit.at(rekkefolge[n]));
        ++n;
    });
    EXPECT_EQ(n, fasit.size());
    EXPECT_EQ(GmlIdKart().Finn(u"x"), nullptr);
}

// An id not stored is stored with 0; one stored is given as it is. Every
// store counts, a look-up does not.
TEST(GmlIdKart, FinnEllerLagOgVersjon)
{
    GmlIdKart kart;
    bool ny = false;
    const uint64_t v0 = kart.Versjon();
    int32_t& a = kart.FinnEllerLag(u"a", ny);
    EXPECT_TRUE(ny);
    EXPECT_EQ(a, 0);
    a = -4;
    EXPECT_GT(kart.Versjon(), v0);
    const uint64_t v1 = kart.Versjon();
    ASSERT_NE(kart.Finn(u"a"), nullptr);
    EXPECT_EQ(*kart.Finn(u"a"), -4);
    EXPECT_EQ(kart.Finn(u"b"), nullptr);
    EXPECT_EQ(kart.Versjon(), v1);
    EXPECT_EQ(kart.FinnEllerLag(u"a", ny), -4);
    EXPECT_FALSE(ny);
    kart.Sett(u"b", 7);
    EXPECT_GT(kart.Versjon(), v1);
    EXPECT_EQ(kart.Antall(), 2u);
}

} // namespace
