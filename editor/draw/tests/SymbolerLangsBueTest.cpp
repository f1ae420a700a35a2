// Point symbols along arcs: the positions by repeat distance, height and
// width, the stop margin, and radii or steps of nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TegneTestBilde.h"

namespace {

using std::numbers::pi;

TEST(SymbolerLangsBue, Posisjoner)
{
    // Radius 10, a half circle anticlockwise from angle 0.
    // Repeat distance 5: at 0.5, 1.0, 1.5 ... radians while below pi.
    auto s = TR_SymbolerLangsBue(10, 0, pi, 2, 2, 5, 0);
    ASSERT_EQ(s.size(), 6u);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(s[i].vinkel, 0.5 * (i + 1), 1e-12);
    // Clockwise: the angles fall.
    s = TR_SymbolerLangsBue(-10, pi, -pi, 2, 2, 5, 0);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_NEAR(s[0].vinkel, pi - 0.5, 1e-12);
    // Following the arc (-998): the tangent; -999: the angle itself.
    s = TR_SymbolerLangsBue(10, 0, pi, 2, 4, 0, -998);
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s[0].vinkel, 0.1, 1e-12); // half of u / t
    EXPECT_NEAR(s[0].rotasjon, 0.1 + pi / 2, 1e-12);
    s = TR_SymbolerLangsBue(10, 0, pi, 2, 4, 0, -999);
    EXPECT_NEAR(s[0].vinkel, 0.2, 1e-12); // half of v / t
    EXPECT_NEAR(s[0].rotasjon, 0.2, 1e-12);
    // Without a repeat distance the last symbol keeps a third of a step
    // from the end.
    s = TR_SymbolerLangsBue(10, 0, 1.0, 3, 3, 0, -998);
    ASSERT_FALSE(s.empty());
    EXPECT_LE(s.back().vinkel, 1.0 - 0.1);
}

TEST(SymbolerLangsBue, IngentingUtenSteg)
{
    // An arc shorter than a third of the symbol gets none.
    EXPECT_TRUE(TR_SymbolerLangsBue(10, 0, 0.05, 2, 2, 0, -998).empty());
    // A radius or step of nothing never advances: none, and no endless loop.
    EXPECT_TRUE(TR_SymbolerLangsBue(0, 0, pi, 2, 2, 5, 0).empty());
    EXPECT_TRUE(TR_SymbolerLangsBue(10, 0, pi, 0, 0, 0, 0).empty());
    EXPECT_TRUE(TR_SymbolerLangsBue(10, 0, pi, 0, 0, 0, -999).empty());
    EXPECT_TRUE(TR_SymbolerLangsBue(std::nan(""), 0, pi, 2, 2, 0, 0).empty());
}

TEST(SymbolerLangsBue, TegnesPaaBuen)
{
    // A half circle over the top through (50, 100), (100, 150), (150, 100),
    // a symbol every 10 mm (37.8 m): 0.756 radians apart on radius 50.
    const std::string grupper = ".BUEP 1:\n..OBJTYPE Gjerde\n..NØ\n" + nø(50, 100) + nø(100, 150) + nø(150, 100);
    const std::string regler = ".GRUPPE-UTVALG Gjerde\n..VELG ..OBJTYPE = Gjerde\n..BRUK-REGEL Gjerde\n"
                               ".DEF-TEGNEREGEL Gjerde\n..TEGN-PUNKT\n...FARGE-RGB 0 160 0\n...SYMBOL SH 1\n"
                               "...DIMENSJON 2 2\n...PLASSERING 10\n";
    Tegning d(grupper, regler);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    int treff = 0;
    for (int i = 1; i <= 4; ++i) {
        // From either end: the positions are mirrored.
        const double v = pi - 0.756 * i, w = 0.756 * i;
        const int a1 = static_cast<int>(std::lround(100 + 50 * std::cos(v))),
                  n1 = static_cast<int>(std::lround(100 + 50 * std::sin(v)));
        const int a2 = static_cast<int>(std::lround(100 + 50 * std::cos(w))),
                  n2 = static_cast<int>(std::lround(100 + 50 * std::sin(w)));
        treff +=
            d.Tell(kGronn, a1 - 3, n1 - 3, a1 + 3, n1 + 3) > 0 || d.Tell(kGronn, a2 - 3, n2 - 3, a2 + 3, n2 + 3) > 0;
    }
    EXPECT_EQ(treff, 4);
    EXPECT_EQ(d.Tell(kGronn, 60, 60, 140, 125), 0);
    EXPECT_EQ(d.Tell(kGronn, 0, 1, 199, 90), 0);
}

} // namespace
