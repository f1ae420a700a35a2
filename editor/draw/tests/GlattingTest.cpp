// Smoothed curves: the pieces of blended parabolas, a step of nothing, and two
// curves that continue each other through a shared node point.
#include <gtest/gtest.h>

#include <cmath>

#include "GM_Geometri.h"
#include "TegneTestBilde.h"
#include "TegneTolk.h"

namespace {

TEST(Glatting, StykketGaarFraP1TilP2)
{
    const double p0[2] = {0, 0}, p1[2] = {10, 0}, p2[2] = {20, 0}, p3[2] = {30, 0};
    struct Tilfelle {
        double steg;
        size_t punkter;
    };
    // m = floor(10 / step) cut to 2..8, m + 2 points.
    for (const Tilfelle& c : {Tilfelle{100, 4}, Tilfelle{5, 4}, Tilfelle{2.5, 6}, Tilfelle{1, 10}, Tilfelle{0.01, 10},
                              Tilfelle{0, 10}, Tilfelle{-3, 10}}) {
        std::vector<double> a, n;
        TR_GlattStykke(p0, p1, p2, p3, c.steg, a, n);
        ASSERT_EQ(a.size(), c.punkter) << c.steg;
        EXPECT_DOUBLE_EQ(a.front(), 10);
        EXPECT_NEAR(a.back(), 20, 1e-9);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(n[i], 0, 1e-9); // straight stays straight
            if (i > 0) {
                EXPECT_GT(a[i], a[i - 1]);
            }
        }
    }
    // A bend is rounded: the middle of the piece lies off the chord.
    const double q0[2] = {0, 0}, q1[2] = {10, 0}, q2[2] = {20, 10}, q3[2] = {20, 20};
    std::vector<double> a, n;
    TR_GlattStykke(q0, q1, q2, q3, 1, a, n);
    const size_t m = a.size() / 2;
    EXPECT_GT(std::fabs((a[m] - 10) - (n[m] - 0)), 0.3);
}

// Direction (radians) of a piece's first or last segment.
double retning(const std::vector<double>& a, const std::vector<double>& n, bool slutt)
{
    const size_t i = slutt ? a.size() - 2 : 0;
    return GM_RetningRad(a[i], n[i], a[i + 1], n[i + 1]);
}

const std::string kGlattRegel = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                                ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 0.5\n"
                                "...GLATT 1\n...TYNN 0.1\n";

std::string kurve(int nr, const std::string& punkter)
{
    return ".KURVE " + std::to_string(nr) + ":\n..OBJTYPE Veg\n..NØ\n" + punkter;
}

// The smoothed pieces of group nr.
void glatt(Tegning& d, int32_t nr, std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& n)
{
    LC_BGR bgr{d.fil, nr};
    ASSERT_GE(d.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    const auto [fra, til] = d.regel->HentRegler(TR_Store(u"Veg"));
    ASSERT_NE(fra, til);
    ASSERT_TRUE(d.regel->GlattLinje(fra->second, 3780, a, n));
}

TEST(Glatting, GjennomFellesKnutepunkt)
{
    // Two curves meeting at (100, 100) with node number 1 on both ends: the
    // joint continues without a kink.
    const auto kp = [](int o, int n) { return std::to_string(n * 100) + " " + std::to_string(o * 100) + " ...KP 1\n"; };
    const std::string grupper = kurve(1, nø(20, 40) + nø(50, 60) + nø(80, 90) + kp(100, 100)) +
                                kurve(2, kp(100, 100) + "..NØ\n" + nø(130, 100) + nø(160, 80) + nø(190, 90));
    Tegning d(grupper, kGlattRegel);
    ASSERT_EQ(d.lest, 1);
    std::vector<std::vector<double>> a1, n1, a2, n2;
    glatt(d, 1, a1, n1);
    glatt(d, 2, a2, n2);
    ASSERT_EQ(a1.size(), 3u);
    ASSERT_EQ(a2.size(), 3u);
    EXPECT_NEAR(a1.back().back(), 100, 1e-6);
    EXPECT_NEAR(a2.front().front(), 100, 1e-6);
    EXPECT_NEAR(retning(a1.back(), n1.back(), true), retning(a2.front(), n2.front(), false), 0.06);

    // Without the node the ends run straight on: a kink at the joint.
    const std::string uten = kurve(1, nø(20, 40) + nø(50, 60) + nø(80, 90) + nø(100, 100)) +
                             kurve(2, nø(100, 100) + nø(130, 100) + nø(160, 80) + nø(190, 90));
    Tegning e(uten, kGlattRegel, 3780.0, "_uten");
    glatt(e, 1, a1, n1);
    glatt(e, 2, a2, n2);
    EXPECT_GT(std::fabs(retning(a1.back(), n1.back(), true) - retning(a2.front(), n2.front(), false)), 0.2);
    e.TegnAlle();
    EXPECT_GT(e.Tell(kRod, 0, 1, 199, 199), 100);
}

TEST(Glatting, TrePunkterOgStegNullTegnesUglattet)
{
    const std::string steg0 = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                              ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...GLATT 0\n";
    for (int i = 0; i < 2; ++i) {
        const bool treP = i == 0;
        Tegning d(kurve(1, nø(20, 20) + nø(100, 180) + nø(180, 20) + (treP ? "" : nø(190, 100))),
                  treP ? kGlattRegel : steg0, 3780.0, std::to_string(i));
        ASSERT_EQ(d.lest, 1);
        LC_BGR bgr{d.fil, 1};
        d.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        std::vector<std::vector<double>> a, n;
        const auto [fra, til] = d.regel->HentRegler(TR_Store(u"Veg"));
        ASSERT_NE(fra, til);
        EXPECT_FALSE(d.regel->GlattLinje(fra->second, 3780, a, n));
        // Drawn as the plain polyline: the sharp top at (100, 180) is reached.
        d.TegnAlle();
        EXPECT_GT(d.Tell(kRod, 98, 176, 102, 180), 0);
    }
}

} // namespace
