// The uncovered strips after a pan: one band, a corner, opposite edges.
#include <gtest/gtest.h>

#include "Avdekket.h"
#include "VisTestHjelp.h"

using vistest::Flate;

TEST(Avdekket, EttBeltePaaHoyreSide)
{
    Flate f(200, 100, 0, 0, 3780);
    const ViHjorner forrige = ViHentHjorner(f.flate);
    ViPlasser(f.flate, -20, 0); // the content moves left by 20 pixels
    const cTegneomraader o = ViBeregnAvdekket(f.flate, forrige);
    EXPECT_FALSE(o.Alt());
    ASSERT_EQ(o.Omraader().size(), 1U);
    EXPECT_TRUE(o.Omriss().empty());
    const auto& q = o.Omraader()[0];
    // previous upper-right, new upper-right, new lower-right, previous lower-right
    EXPECT_NEAR(q[1].ost - q[0].ost, 20, 1.0);
    EXPECT_NEAR(q[2].ost - q[3].ost, 20, 1.0);
    EXPECT_NEAR(q[0].nord - q[3].nord, 100, 2.0);
}

TEST(Avdekket, HjorneGirToBelterOgSeksPunktsOmriss)
{
    Flate f(200, 100, 0, 0, 3780);
    const ViHjorner forrige = ViHentHjorner(f.flate);
    ViPlasser(f.flate, -30, 20); // window moves right and down
    const cTegneomraader o = ViBeregnAvdekket(f.flate, forrige);
    ASSERT_EQ(o.Omraader().size(), 2U);
    ASSERT_EQ(o.Omriss().size(), 6U);
    const ViHjorner n = ViHentHjorner(f.flate);
    // The horizontal band: full width, 20 m high, along the bottom.
    const auto& b = o.Omraader()[0];
    EXPECT_NEAR(b[1].ost - b[0].ost, 200, 2.0);
    EXPECT_NEAR(b[0].nord - b[3].nord, 20, 1.0);
    EXPECT_NEAR(b[2].nord, n[5], 1e-9); // new lower-right
    // The vertical band: 30 m wide down to the horizontal band.
    const auto& v = o.Omraader()[1];
    EXPECT_NEAR(v[1].ost - v[0].ost, 30, 1.0);
    EXPECT_NEAR(v[0].nord - v[2].nord, 80, 1.0);
    // The outline ends at the previous lower-right.
    EXPECT_NEAR(o.Omriss()[5].ost, forrige[4], 1e-9);
    EXPECT_NEAR(o.Omriss()[5].nord, forrige[5], 1e-9);
}

TEST(Avdekket, MotsatteKanterTegnerAlt)
{
    Flate f(200, 100, 0, 0, 3780);
    // The previous window lies inside this one: top and bottom uncovered.
    const ViHjorner forrige = {-50, 20, 50, 20, 50, -20, -50, -20};
    const cTegneomraader o = ViBeregnAvdekket(f.flate, forrige);
    EXPECT_TRUE(o.Alt());
    EXPECT_TRUE(o.Omraader().empty());
}

TEST(Avdekket, PanStriperIPiksler)
{
    using S = ViPikselStripe;
    struct Tilfelle {
        int32_t dx, dy;
        std::vector<S> striper;
    };
    const Tilfelle tabell[] = {
        {0, 0, {}},
        {20, 0, {S{0, 0, 20, 100}}},
        {-20, 0, {S{180, 0, 20, 100}}},
        {0, 10, {S{0, 0, 200, 10}}},
        {0, -10, {S{0, 90, 200, 10}}},
        // A corner: the column whole, the row beside it; no pixel twice.
        {30, -20, {S{0, 0, 30, 100}, S{30, 80, 170, 20}}},
        {-30, 20, {S{170, 0, 30, 100}, S{0, 0, 170, 20}}},
        {199, 99, {S{0, 0, 199, 100}, S{199, 0, 1, 99}}},
    };
    for (const Tilfelle& t : tabell) {
        const auto s = ViPanStriper(200, 100, t.dx, t.dy);
        ASSERT_TRUE(s.has_value()) << t.dx << "," << t.dy;
        EXPECT_EQ(*s, t.striper) << t.dx << "," << t.dy;
    }
    // A window or more: all of it.
    EXPECT_FALSE(ViPanStriper(200, 100, 200, 0).has_value());
    EXPECT_FALSE(ViPanStriper(200, 100, 0, -100).has_value());
    EXPECT_FALSE(ViPanStriper(0, 100, 0, 0).has_value());
}
