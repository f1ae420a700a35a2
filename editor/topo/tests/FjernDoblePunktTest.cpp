// Removal of consecutive double points from a group: the points that stay
// keep their heights, node points and point information, and the group
// read back from the file holds the result.
#include <gtest/gtest.h>

#include <string>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GP_Knutepunkt.h"
#include "TopoTestHjelp.h"

using namespace topotest;

TEST(FjernDoblePunkt, BeholderPunktinformasjon)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    // North east in units of 0.01; the first point repeated, a middle point
    // with its own attribute that moves down past the double, then its
    // double, and the last point (KP 5) on top of its predecessor.
    ASSERT_NE(b.Aapne("d.sos", {".KURVE 1:\r\n..NØ\r\n0 0 ...KP 3\r\n..NØ\r\n0 0\r\n100 0 ...MERKE A\r\n"
                                "..NØ\r\n100 0\r\n200 0\r\n..NØ\r\n200 0 ...KP 5",
                                ".LINJE 2:\r\n..NØ\r\n0 0\r\n500 0"}),
              nullptr);
    const auto g = b.Grupper();
    int16_t gi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    ASSERT_EQ(b.t.LC_RxGr(&g[0], LC_LES_RB, &gi, &n, &info), L_KURVE);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(FjernDoblePunkt(b.t, L_KURVE, &n, 0.01), 3);
    EXPECT_EQ(n, 3);

    // Read it back from the file, not the buffer.
    b.t.LC_RxGr(&g[1], LC_LES_RB, &gi, &n, &info);
    ASSERT_EQ(b.t.LC_RxGr(&g[0], LC_LES_ZOZO, &gi, &n, &info), L_KURVE);
    ASSERT_EQ(n, 3);
    const double forventet[3][2] = {{0, 0}, {0, 1}, {0, 2}};
    for (int32_t p = 1; p <= 3; ++p) {
        double e = 0.0, no = 0.0;
        b.t.LC_GetTK(p, &e, &no);
        EXPECT_DOUBLE_EQ(e, forventet[p - 1][0]) << p;
        EXPECT_DOUBLE_EQ(no, forventet[p - 1][1]) << p;
    }
    EXPECT_EQ(b.t.LC_GetKp(1), 3);
    EXPECT_EQ(b.t.LC_GetKp(3), 5);
    EXPECT_NE(std::u16string(b.t.LC_GetPi(2)).find(u"...MERKE A"), std::u16string::npos);

    // Nothing to remove: the group is left as it is.
    ASSERT_EQ(b.t.LC_RxGr(&g[1], LC_LES_RB, &gi, &n, &info), L_LINJE);
    EXPECT_EQ(FjernDoblePunkt(b.t, L_LINJE, &n, 0.01), 2);
    EXPECT_EQ(b.t.LC_GetEndret(), 0);
}
