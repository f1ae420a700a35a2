// Geometry matching: points within the tolerance of background geometry,
// points already on a background vertex, the exact and the connected method,
// and circles that are never matched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "MRED_LikGeometri.h"
#include "TopoTestHjelp.h"

namespace {

// Points as (north, east) in hundredths.
std::string mrGruppe(const char* navn, int snr, const std::vector<std::pair<int, int>>& p, const std::string& gi = "")
{
    std::string s = std::string(navn) + " " + std::to_string(snr) + ":\r\n..OBJTYPE X" + gi;
    for (const auto& [n, e] : p)
        s += "\r\n..NØ\r\n" + std::to_string(n) + " " + std::to_string(e);
    return s;
}

struct MrTilfelle {
    const char* navn;
    std::vector<std::string> bakgrunn;
    int16_t metode;
    int32_t antall;
};

class MrTabell : public ::testing::TestWithParam<MrTilfelle> {};

TEST_P(MrTabell, Resultat)
{
    const MrTilfelle& t = GetParam();
    topotest::TestBase f, b;
    ASSERT_NE(f.Aapne("f.sos", {mrGruppe(".LINJE", 1, {{0, 0}, {0, 1000}}),
                                mrGruppe(".SIRKEL", 2, {{300, 300}}, "\r\n..RADIUS 1")}),
              nullptr);
    ASSERT_NE(b.Aapne("b.sos", t.bakgrunn), nullptr);
    MRED_VALG v;
    v.metode = t.metode;
    v.loggIkkeFunnet = true;
    const MRED_RESULTAT r = MRED_LikGeometri(f.t, b.t, v);
    EXPECT_EQ(r.antall, t.antall) << t.navn;
    const std::string fmg = topotest::LesFil(f.Sti("f.fmg"));
    size_t treff = 0, ikke = 0;
    for (size_t p = fmg.find("Gruppe finnes innenfor toleranse"); p != std::string::npos;
         p = fmg.find("Gruppe finnes innenfor toleranse", p + 1))
        ++treff;
    for (size_t p = fmg.find("Fant ikke gruppe"); p != std::string::npos; p = fmg.find("Fant ikke gruppe", p + 1))
        ++ikke;
    EXPECT_EQ(treff, static_cast<size_t>(t.antall)) << t.navn;
    // The circle of the foreground takes no part; a point on a vertex gets no line.
    EXPECT_EQ(treff + ikke, std::string(t.navn) == "lik" ? 1u : 2u) << t.navn;
}

INSTANTIATE_TEST_SUITE_P(
    Mr, MrTabell,
    ::testing::Values(
        // A parallel line 5 cm away: both points, with either method.
        MrTilfelle{"parallell eksakt", {mrGruppe(".LINJE", 9, {{5, -500}, {5, 1500}})}, 0, 2},
        MrTilfelle{"parallell konnektert", {mrGruppe(".LINJE", 9, {{5, -500}, {5, 1500}})}, 1, 2},
        // 1 cm away: closer than the unit x sqrt 2, listed only when exact.
        MrTilfelle{"naer eksakt", {mrGruppe(".LINJE", 9, {{1, -500}, {1, 1500}})}, 0, 2},
        MrTilfelle{"naer konnektert", {mrGruppe(".LINJE", 9, {{1, -500}, {1, 1500}})}, 1, 0},
        // A background vertex on the first point: that point is not listed.
        MrTilfelle{"lik", {mrGruppe(".LINJE", 9, {{0, 0}, {5, 1500}})}, 0, 1},
        // A circle through both points is never matched.
        MrTilfelle{"sirkel", {mrGruppe(".SIRKEL", 9, {{0, 500}}, "\r\n..RADIUS 5")}, 0, 0}));

TEST(MrLikGeometri, IngenBakgrunn)
{
    topotest::TestBase f, b;
    ASSERT_NE(f.Aapne("f.sos", {mrGruppe(".LINJE", 1, {{0, 0}, {0, 1000}})}), nullptr);
    ASSERT_NE(b.Aapne("b.sos", {}), nullptr);
    const MRED_RESULTAT r = MRED_LikGeometri(f.t, b.t, {});
    EXPECT_TRUE(r.ingenBakgrunn);
}

} // namespace
