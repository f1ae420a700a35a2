// Departure directions at the ends of lines and arcs, against azimuths
// computed here from the points and from the arc's known centre.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "POL_Polylinje.h"
#include "TopoTestHjelp.h"

using namespace topotest;

namespace {

double azimut(double de, double dn)
{
    double g = std::atan2(de, dn) * 200.0 / std::numbers::pi;
    return g < 0.0 ? g + 400.0 : g;
}

// The smallest difference of two directions in gon.
double gonDiff(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 400.0);
    return std::min(d, 400.0 - d);
}

TEST(EndeRetning, LinjerOgBuer)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    // Line: the first point repeated (same after rounding), then south-east;
    // the end leaves towards north-west. Arc: a quarter circle of radius 100 m
    // round the origin, counter-clockwise from east to north.
    ASSERT_NE(b.Aapne("r.sos", {".LINJE 1:\r\n..NØ\r\n0 0\r\n0 0\r\n-300 400\r\n100 100",
                                ".BUEP 2:\r\n..NØ\r\n0 10000\r\n6000 8000\r\n10000 0",
                                ".LINJE 3:\r\n..NØ\r\n500 500\r\n500 500"}),
              nullptr);
    const auto g = b.t.LC_GetBase() ? std::vector<LC_BGR>(b.Grupper()) : std::vector<LC_BGR>{};
    ASSERT_EQ(g.size(), 3u);
    double r = 0.0;

    b.t.LC_RxGr(&g[0], LC_LES_RB, nullptr, nullptr, nullptr);
    ASSERT_TRUE(POL_EndeRetning(b.t, L_LINJE, 0.01, 1, &r));
    EXPECT_NEAR(r, azimut(4.0, -3.0), 1e-9);
    ASSERT_TRUE(POL_EndeRetning(b.t, L_LINJE, 0.01, 4, &r));
    EXPECT_NEAR(r, azimut(4.0 - 1.0, -3.0 - 1.0), 1e-9);

    b.t.LC_RxGr(&g[1], LC_LES_RB, nullptr, nullptr, nullptr);
    // The point aimed at lies 10 u / (2 pi r) radians into the arc.
    const double d = 10 * 0.01 / (2 * std::numbers::pi * 100.0);
    ASSERT_TRUE(POL_EndeRetning(b.t, L_BUEP, 0.01, 1, &r));
    EXPECT_NEAR(gonDiff(r, azimut(100 * std::cos(d) - 100, 100 * std::sin(d))), 0.0, 1e-4);
    EXPECT_LT(gonDiff(r, 0.0), 0.01);
    ASSERT_TRUE(POL_EndeRetning(b.t, L_BUEP, 0.01, 3, &r));
    EXPECT_NEAR(gonDiff(r, azimut(100 * std::sin(d), 100 * std::cos(d) - 100)), 0.0, 1e-4);
    EXPECT_LT(gonDiff(r, 100.0), 0.01);

    b.t.LC_RxGr(&g[2], LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_FALSE(POL_EndeRetning(b.t, L_LINJE, 0.01, 1, &r));
    EXPECT_NE(opptak.LoggTekst().find("har mindre enn 0.010000 utstrekning"), std::string::npos)
        << opptak.LoggTekst();
}

} // namespace
